/*
 * Translates between stored records of a waveform and the plain values a dialog's controls hold.
 * Each Show turns term numbers and packed bit fields into list positions, and the matching Store
 * turns them back and merges them into the existing record, so a list without a selection leaves
 * its part alone. The term and pin lists must be filled first, because both directions look names
 * and lines up in them. State properties work on a copy of the record, which reaches the waveform
 * only through Accept.
 */
#include "StateEdit.h"

#include "ImageBits.h"

#include "NameText.h"

#include <algorithm>

namespace tarv {

namespace {

// -1, the mark for no selection, fails for every size, and entry 0 fails on an empty list. The
// sign test comes first so that the cast only meets non-negative values.
bool IsEntry(int entry, std::size_t size) {
    return entry >= 0 && static_cast<std::size_t>(entry) < size;
}

// A stored value the list cannot show becomes no selection: with four entries 3 stays 3 and 5
// becomes -1. Store then skips the field, so the odd value survives an OK.
int EntryOrNone(int value, std::size_t size) {
    return IsEntry(value, size) ? value : -1;
}

int ClampTo(int value, int lo, int hi) {
    return std::clamp(value, lo, hi);
}

// The RDY term a selected entry stands for: the position of its text in the RDY name list.
// -1 when nothing is selected or the name is no longer in the list.
int TermOfEntry(const std::vector<std::string>& names, int entry, const TRdyLinesConfig& rdy) {
    if (!IsEntry(entry, names.size())) {
        return -1;
    }
    // The lookup goes by text because the list leaves out disabled lines, so an entry's position
    // is not its term number.
    return rdy.IndexOfRdyName(names[static_cast<std::size_t>(entry)]);
}

int PinEntryOfLine(const std::vector<TPinEntry>& pins, int line) {
    // The first entry with the line wins. A line that is not listed, such as a CTL line whose
    // boxes are hidden, gives -1.
    const auto it = std::find_if(pins.begin(), pins.end(),
                                 [line](const TPinEntry& p) { return p.Line == line; });
    return it == pins.end() ? -1 : static_cast<int>(it - pins.begin());
}

// Touches only the bits of the mask: 0x81 with mask 0x80 and on = false becomes 0x01.
constexpr std::uint8_t WithMask(std::uint8_t value, std::uint8_t mask, bool on) {
    return static_cast<std::uint8_t>(on ? (value | mask) : (value & ~mask));
}

// Reads width bits starting at shift: Field(0xB4, 4, 4) is 0xB, so 11.
constexpr int Field(std::uint8_t value, unsigned shift, unsigned width) {
    return static_cast<int>((value >> shift) & ((1U << width) - 1U));
}

constexpr std::uint8_t WithField(std::uint8_t value, int shift, unsigned width, unsigned field) {
    // The mask also trims the new field, so an oversized value cannot spill into neighbouring
    // bits; it wraps instead. For shift 0 and width 3, 0xF8 with field 2 gives 0xFA, while field 9
    // would be stored as 1.
    const unsigned mask = ((1U << width) - 1U) << shift;
    return static_cast<std::uint8_t>((value & ~mask) | ((field << shift) & mask));
}

} // namespace

TTermList MakeTermList(const TRdyLinesConfig& rdy) {
    return rdy.GetRdyTermNames();
}

int TermListEntry(const TTermList& list, const TRdyLinesConfig& rdy, int term) {
    // The range is checked before the name is fetched, so RdyNameOfTerm only sees valid terms.
    if (term < 0 || term >= kRdyNameCount) {
        return -1;
    }
    const std::string& name = rdy.RdyNameOfTerm(term);
    // Names match regardless of case, and with duplicate names the first entry is the one shown.
    const auto it = std::find_if(list.begin(), list.end(), [&name](const std::string& entry) {
        return SameTextIgnoringCase(entry, name);
    });
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// ---- TStatSpecEdit

void TStatSpecEdit::SetTermLists(const TRdyLinesConfig& rdy) {
    Terms = MakeTermList(rdy);
    // The selections restart at entry 0 because old positions may mean other names in the new
    // list. Loop keeps its value until Show sets it.
    Values.TermA = 0;
    Values.LFunc = 0;
    Values.TermB = 0;
    Values.BranchOn1 = 0;
    Values.BranchOn0 = 0;
}

void TStatSpecEdit::Show(const TStatusActPt& pt, const TRdyLinesConfig& rdy) {
    Values.TermA = TermListEntry(Terms, rdy, pt.TermA);
    Values.LFunc = EntryOrNone(pt.LFunc, LFuncEntries.size());
    Values.TermB = TermListEntry(Terms, rdy, pt.TermB);
    Values.BranchOn1 = EntryOrNone(pt.BranchOn1, BranchEntries.size());
    Values.BranchOn0 = EntryOrNone(pt.BranchOn0, BranchEntries.size());
    Values.Loop = pt.ReExecute != 0;
}

bool TStatSpecEdit::Store(TStatusActPt& pt, const TRdyLinesConfig& rdy) const {
    // Taken before the first write, so the result reports a real difference and not merely that
    // fields were assigned.
    const TActionPoint before = SnapshotActPt(pt);
    if (const int term = TermOfEntry(Terms, Values.TermA, rdy); term >= 0) {
        pt.TermA = term;
    }
    if (IsEntry(Values.LFunc, LFuncEntries.size())) {
        pt.LFunc = Values.LFunc;
    }
    if (const int term = TermOfEntry(Terms, Values.TermB, rdy); term >= 0) {
        pt.TermB = term;
    }
    if (IsEntry(Values.BranchOn1, BranchEntries.size())) {
        pt.BranchOn1 = Values.BranchOn1;
    }
    if (IsEntry(Values.BranchOn0, BranchEntries.size())) {
        pt.BranchOn0 = Values.BranchOn0;
    }
    pt.ReExecute = Values.Loop ? 1 : 0;
    return !(SnapshotActPt(pt) == before);
}

// ---- TStatePropsEdit

bool HasOtherFlowState(const TWform& wform, int stateIndex) {
    const auto& states = wform.States();
    // The last state is IDLE and is left out: with four states only 0 to 2 are looked at. Writing
    // k + 1 < size also keeps an empty list from wrapping below zero.
    for (std::size_t k = 0; k + 1 < states.size(); ++k) {
        if (static_cast<int>(k) != stateIndex && states[k]->Rec.IsFlowState()) {
            return true;
        }
    }
    return false;
}

namespace {

// The state panel `index` when it is a state other than IDLE.
TStatePanel* EditableState(const TWform& wform, int index) {
    const auto& states = wform.States();
    // The + 1 shuts out IDLE at the end: with four states, index 2 is accepted and 3 is not. The
    // pointer returned still belongs to the waveform.
    if (index < 0 || static_cast<std::size_t>(index) + 1 >= states.size()) {
        return nullptr;
    }
    return states[static_cast<std::size_t>(index)].get();
}

} // namespace

std::optional<TStatePropsEdit> TStatePropsEdit::Open(const TWform& wform, int stateIndex) {
    const TStatePanel* panel = EditableState(wform, stateIndex);
    if (panel == nullptr) {
        return std::nullopt;
    }
    TStatePropsEdit edit;
    edit.StateName = panel->Caption;
    edit.Caption = panel->Caption;
    edit.Caption += CaptionSuffix;
    edit.StateIndex = stateIndex;
    edit.EditRec = panel->Rec;
    edit.IntTrigger = panel->Rec.IntTrigger != 0;
    const bool decision = panel->Rec.Decision != 0;
    // Only a decision state can become the flow state, and only while no other state is one. The
    // box still shows the state's own bit when it is disabled.
    edit.FlowStateEnabled = decision && !HasOtherFlowState(wform, stateIndex);
    edit.FlowStateChecked = panel->Rec.IsFlowState();
    edit.DurationEnabled = !decision;
    return edit;
}

TStatePropsOutcome TStatePropsEdit::Accept(TWform& wform) const {
    TStatePropsOutcome out;
    out.StateIndex = StateIndex;
    // The state is looked up again by index because the waveform may have lost it since Open. In
    // that case the outcome keeps Applied false.
    TStatePanel* panel = EditableState(wform, StateIndex);
    if (panel == nullptr) {
        return out;
    }
    TStateRec rec = EditRec;
    rec.IntTrigger = IntTrigger ? 1 : 0;
    // A box the user could not change keeps the state's own flow bit: no second flow state.
    const bool flow = FlowStateEnabled ? FlowStateChecked : panel->Rec.IsFlowState();
    rec.FlowState = WithMask(rec.FlowState, TStateRec::FlowStateBit, flow);
    // Only the low three bits take the index; those between them and the flow bit are kept. Flow
    // state 2 with the middle bits clear gives 0x82.
    rec.FlowState = WithField(rec.FlowState, 0, 3, static_cast<unsigned>(StateIndex));
    out.Applied = true;
    // The comparison has to come before the assignment below, which would make both records equal.
    out.Changed = !(rec == panel->Rec);
    panel->Rec = rec;
    wform.LabelStates();
    return out;
}

// ---- TStateDurationEdit

void TStateDurationEdit::Show(std::string_view stateName, const TStateRec& rec) {
    Caption.assign(stateName);
    Caption += CaptionSuffix;
    Duration = ClampTo(rec.Duration, MinDuration, MaxDuration);
    CalcDuration = rec.LongDuration == 0;
}

void TStateDurationEdit::Store(TStateRec& rec) const {
    // The duration is written even when it is to be calculated; LongDuration alone tells the two
    // cases apart, as Show reads it.
    rec.Duration = ClampTo(Duration, MinDuration, MaxDuration);
    rec.LongDuration = CalcDuration ? 0 : 1;
}

// ---- TFlowStateEdit

void TFlowStateEdit::SetFlowLists(const TRdyLinesConfig& rdy, const TCtrlLinesConfig& ctl) {
    Terms = MakeTermList(rdy);
    RdyPins.clear();
    // Line holds the RDY row, so with row 1 disabled the second entry stands for row 2 or a later
    // one.
    for (int row = 0; row < kMaxRdyLines; ++row) {
        if (rdy.IsRdyLineEnabled(row)) {
            RdyPins.push_back({rdy.RdyName(row), row});
        }
    }
    std::array<std::uint8_t, kCtlConfigBytes> cfg{};
    ctl.GetCtlLineConfig(cfg);
    Tristatable = ctl.IsTristatable();
    CtlPins.clear();
    for (int line = 0; line < kMaxCtlLines; ++line) {
        // Every line gets its caption, but only lines with a nonzero configuration byte enter the
        // pin list. List positions and CTL numbers therefore differ once a line is hidden.
        CtlNames[line] = ctl.CtlName(line);
        CtlShown[line] = cfg[line] != 0;
        if (CtlShown[line]) {
            CtlPins.push_back({CtlNames[line], line});
        }
    }
    Values.TermA = 0;
    Values.TermB = 0;
}

void TFlowStateEdit::SetSlave(bool on) {
    const int previous = Values.StrobePin;
    // Must be set before the size is read, since StrobePinList picks its list by this flag.
    Values.Slave = on;
    const std::size_t size = StrobePinList().size();
    // The size is cast to int so that -1 compares as smaller and stays -1. Entry 4 on a new list
    // of three falls back to 0, and on an empty list to -1.
    if (previous < static_cast<int>(size)) {
        Values.StrobePin = previous;
    } else {
        Values.StrobePin = size > 0 ? 0 : -1;
    }
}

void TFlowStateEdit::Show(const TStateRec& rec, const TRdyLinesConfig& rdy) {
    TFlowStateValues& v = Values;
    v.TermA = TermListEntry(Terms, rdy, static_cast<int>(imagebits::TermAOf(rec.FlowLogic)));
    v.TermB = TermListEntry(Terms, rdy, static_cast<int>(imagebits::TermBOf(rec.FlowLogic)));
    v.LFunc = static_cast<int>(imagebits::LFuncOf(rec.FlowLogic));
    for (int n = 0; n < kMaxCtlLines; ++n) {
        const std::uint8_t level = imagebits::OutLevel(static_cast<unsigned>(n));
        v.Eq1Ctl[n] = (rec.FlowEq1Ctl & level) != 0;
        v.Eq0Ctl[n] = (rec.FlowEq0Ctl & level) != 0;
    }
    // Without tri-state lines these bits carry CTL levels, so they are not read as enables and the
    // Ts values stay as they were.
    if (Tristatable) {
        for (unsigned n = 0; n < imagebits::TristateCtlLines; ++n) {
            v.Eq1Ts[n] = (rec.FlowEq1Ctl & imagebits::OutEnable(n)) != 0;
            v.Eq0Ts[n] = (rec.FlowEq0Ctl & imagebits::OutEnable(n)) != 0;
        }
    }
    v.HoCtl = PinEntryOfLine(CtlPins, Field(rec.FlowHoldOff, 0, imagebits::FlowHoldOffPinBits));
    v.HoState = (rec.FlowHoldOff & imagebits::FlowHoldOffHoState) != 0;
    v.HoPeriod =
        Field(rec.FlowHoldOff, imagebits::FlowHoldOffPeriodShift, imagebits::FlowHoldOffPeriodBits);
    v.HoldTime = EntryOrNone(
        Field(rec.FlowStbEdge, imagebits::FlowHoldTimeShift, imagebits::FlowHoldTimeBits),
        HoldTimeEntries.size());
    v.Sustain = (rec.FlowStb & imagebits::FlowStbSustain) != 0;
    v.CtlTogl = (rec.FlowStb & imagebits::FlowStbCtlTogl) != 0;
    v.RdyAsync = (rec.FlowStb & imagebits::FlowStbRdyAsync) != 0;
    // Selects the pin list that the strobe lookup below relies on. The entry it picks is
    // provisional and is replaced there.
    SetSlave((rec.FlowStb & imagebits::FlowStbSlave) != 0);
    if (v.Slave) {
        // With SLAVE the field holds a RDY term number, so it is matched by name. A term outside
        // the enabled RDY lines shows as no selection.
        const std::string& name =
            rdy.RdyNameOfTerm(Field(rec.FlowStb, 0, imagebits::FlowStbPinBits));
        const auto it = std::find_if(RdyPins.begin(), RdyPins.end(), [&name](const TPinEntry& p) {
            return SameTextIgnoringCase(p.Name, name);
        });
        v.StrobePin = it == RdyPins.end() ? -1 : static_cast<int>(it - RdyPins.begin());
    } else {
        v.StrobePin = PinEntryOfLine(CtlPins, Field(rec.FlowStb, 0, imagebits::FlowStbPinBits));
    }
    v.Rising = (rec.FlowStbEdge & imagebits::FlowStbEdgeRising) != 0;
    v.Falling = (rec.FlowStbEdge & imagebits::FlowStbEdgeFalling) != 0;
    v.StrobeHalfPeriod = ClampTo(rec.FlowStbHPeriod(), MinHalfPeriod, MaxHalfPeriod);
}

void TFlowStateEdit::Store(TStateRec& rec, const TRdyLinesConfig& rdy) const {
    const TFlowStateValues& v = Values;
    // Each of these three steps replaces one part of FlowLogic and repacks the other two from the
    // record as the previous step left it, so a skipped one keeps its old bits.
    if (const int term = TermOfEntry(Terms, v.TermA, rdy); term >= 0) {
        rec.FlowLogic =
            imagebits::PackLogic(imagebits::LFuncOf(rec.FlowLogic), static_cast<unsigned>(term),
                                 imagebits::TermBOf(rec.FlowLogic));
    }
    if (const int term = TermOfEntry(Terms, v.TermB, rdy); term >= 0) {
        rec.FlowLogic =
            imagebits::PackLogic(imagebits::LFuncOf(rec.FlowLogic),
                                 imagebits::TermAOf(rec.FlowLogic), static_cast<unsigned>(term));
    }
    if (IsEntry(v.LFunc, LFuncEntries.size())) {
        rec.FlowLogic =
            imagebits::PackLogic(static_cast<unsigned>(v.LFunc), imagebits::TermAOf(rec.FlowLogic),
                                 imagebits::TermBOf(rec.FlowLogic));
    }

    // Runs over CTL4 and CTL5 too, so it must precede the output enables; the other way round,
    // those levels would overwrite enable bits.
    for (int n = 0; n < kMaxCtlLines; ++n) {
        const std::uint8_t level = imagebits::OutLevel(static_cast<unsigned>(n));
        rec.FlowEq1Ctl = WithMask(rec.FlowEq1Ctl, level, v.Eq1Ctl[n]);
        rec.FlowEq0Ctl = WithMask(rec.FlowEq0Ctl, level, v.Eq0Ctl[n]);
    }
    if (Tristatable) {
        // The output enables share bits 4..7 with CTL4 and CTL5, which tri-statable lines lack.
        for (unsigned n = 0; n < imagebits::TristateCtlLines; ++n) {
            rec.FlowEq1Ctl = WithMask(rec.FlowEq1Ctl, imagebits::OutEnable(n), v.Eq1Ts[n]);
            rec.FlowEq0Ctl = WithMask(rec.FlowEq0Ctl, imagebits::OutEnable(n), v.Eq0Ts[n]);
        }
    }

    if (IsEntry(v.HoCtl, CtlPins.size())) {
        rec.FlowHoldOff =
            WithField(rec.FlowHoldOff, 0, imagebits::FlowHoldOffPinBits,
                      static_cast<unsigned>(CtlPins[static_cast<std::size_t>(v.HoCtl)].Line));
    }
    rec.FlowHoldOff = WithMask(rec.FlowHoldOff, imagebits::FlowHoldOffHoState, v.HoState);
    // Clamped before packing because the field has four bits: 16 would be cut to 0, whereas the
    // clamp makes it 15.
    rec.FlowHoldOff = WithField(
        rec.FlowHoldOff, imagebits::FlowHoldOffPeriodShift, imagebits::FlowHoldOffPeriodBits,
        static_cast<unsigned>(ClampTo(v.HoPeriod, MinHoPeriod, MaxHoPeriod)));

    if (IsEntry(v.HoldTime, HoldTimeEntries.size())) {
        rec.FlowStbEdge = WithField(rec.FlowStbEdge, imagebits::FlowHoldTimeShift,
                                    imagebits::FlowHoldTimeBits, static_cast<unsigned>(v.HoldTime));
    }
    rec.FlowStb = WithMask(rec.FlowStb, imagebits::FlowStbSustain, v.Sustain);
    rec.FlowStb = WithMask(rec.FlowStb, imagebits::FlowStbCtlTogl, v.CtlTogl);
    rec.FlowStb = WithMask(rec.FlowStb, imagebits::FlowStbRdyAsync, v.RdyAsync);
    rec.FlowStb = WithMask(rec.FlowStb, imagebits::FlowStbSlave, v.Slave);
    const std::vector<TPinEntry>& pins = StrobePinList();
    if (IsEntry(v.StrobePin, pins.size())) {
        const TPinEntry& pin = pins[static_cast<std::size_t>(v.StrobePin)];
        // Mirrors Show: a SLAVE pin is stored as the position of its name in the RDY name list, a
        // CTL pin as its line number. If the name has gone from the list, the old pin bits stay.
        const int line = v.Slave ? rdy.IndexOfRdyName(pin.Name) : pin.Line;
        if (line >= 0) {
            rec.FlowStb =
                WithField(rec.FlowStb, 0, imagebits::FlowStbPinBits, static_cast<unsigned>(line));
        }
    }
    rec.FlowStbEdge = WithMask(rec.FlowStbEdge, imagebits::FlowStbEdgeRising, v.Rising);
    rec.FlowStbEdge = WithMask(rec.FlowStbEdge, imagebits::FlowStbEdgeFalling, v.Falling);
    // The clamp keeps the value within one byte, so the cast loses nothing.
    rec.FlowStbHPeriod() =
        static_cast<std::uint8_t>(ClampTo(v.StrobeHalfPeriod, MinHalfPeriod, MaxHalfPeriod));
}

} // namespace tarv
