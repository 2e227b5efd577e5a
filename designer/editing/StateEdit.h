#pragma once

#include "ActPt.h"
#include "CtrlLinesConfig.h"
#include "RdyLinesConfig.h"
#include "StateRec.h"
#include "Wform.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The rules of the decision point, state properties, duration and flow-state dialogs. Each class
// holds what its dialog's controls show (plain values the dialog reads and writes), fills them
// from the decision point or state record being edited and stores them back on OK. A list
// selection of -1 means no entry is selected.
namespace tarv {

// What a term list offers: the names of the enabled RDY lines in line order, then the FIFO-flag
// and internal-ready names.
using TTermList = std::vector<std::string>;

TTermList MakeTermList(const TRdyLinesConfig& rdy);

// The entry of a term list showing RDY term `term` (0..7): the entry whose text is entry `term` of
// the eight-name RDY list. -1 when no entry has it or the term is outside 0..7.
int TermListEntry(const TTermList& list, const TRdyLinesConfig& rdy, int term);

// ---- Decision point dialog ("Specify Decision Point")

struct TStatSpecValues {
    int TermA = 0;     // entry of the TermA list
    int LFunc = 0;     // entry of the logic function list
    int TermB = 0;     // entry of the TermB list
    int BranchOn1 = 0; // entry of the THEN list
    int BranchOn0 = 0; // entry of the ELSE list
    bool Loop = false; // "LOOP  ( Re-Execute )"

    bool operator==(const TStatSpecValues&) const = default;
};

class TStatSpecEdit {
public:
    static constexpr std::string_view Caption = "Specify Decision Point";
    // Index = LFunc; the last one is (not A) AND B.
    static constexpr std::array<std::string_view, 4> LFuncEntries{"= 1   AND", "= 1   OR",
                                                                  "= 1   XOR", "= 0   AND"};
    // Index = state number; 7 is IDLE.
    static constexpr std::array<std::string_view, 8> BranchEntries{"S0", "S1", "S2", "S3",
                                                                   "S4", "S5", "S6", "IDLE"};

    // Fills both term lists and selects entry 0 in all five lists.
    void SetTermLists(const TRdyLinesConfig& rdy);
    const TTermList& TermList() const { return Terms; }

    // Shows a decision point: its terms by name, the other fields by index (no selection for a
    // value the list does not have).
    void Show(const TStatusActPt& pt, const TRdyLinesConfig& rdy);

    // OK: the selected term names back into indexes of the RDY name list, the other selections
    // and the check box into the point. A list without a selection, or a name the RDY list no
    // longer has, leaves its field as it was. Returns whether a field changed.
    bool Store(TStatusActPt& pt, const TRdyLinesConfig& rdy) const;

    TStatSpecValues Values;

private:
    TTermList Terms;
};

// ---- State properties dialog

// What OK of the state properties did.
struct TStatePropsOutcome {
    bool Applied = false; // false: the state no longer exists and nothing was written
    bool Changed = false; // the state's record differs from before
    int StateIndex = 0;
};

class TStatePropsEdit {
public:
    static constexpr std::string_view CaptionSuffix = " Properties";

    // Fills the dialog for state `stateIndex` of the waveform. None for IDLE or an index that is
    // no state.
    static std::optional<TStatePropsEdit> Open(const TWform& wform, int stateIndex);

    // "Use as the Flow State" clicked: the flow parameters button follows the box.
    void SetFlowStateChecked(bool on) { FlowStateChecked = on; }
    bool FlowParamsEnabled() const { return FlowStateChecked; }

    // OK: the edited record replaces the state's, with IntTrigger from its box, FlowState bit 7
    // from the flow-state box and bits 2..0 the state's index; then the states are labelled again.
    TStatePropsOutcome Accept(TWform& wform) const;

    std::string Caption;     // the state's caption followed by " Properties"
    std::string StateName;   // the state's caption ("s2")
    int StateIndex = 0;      // position of the state among the waveform's states
    TStateRec EditRec;       // the copy the duration and flow-state dialogs work on
    bool IntTrigger = false; // "Generate Interrupt"
    bool FlowStateEnabled = false;
    bool FlowStateChecked = false;
    bool DurationEnabled = false;
};

// The one-flow-state-per-waveform rule: whether a state other than `stateIndex` (IDLE not
// counted) is already a flow state.
bool HasOtherFlowState(const TWform& wform, int stateIndex);

// ---- Duration dialog ("State Duration")

class TStateDurationEdit {
public:
    static constexpr std::string_view CaptionSuffix = " Duration";
    static constexpr int MinDuration = 1;
    static constexpr int MaxDuration = 256;

    // Fills the dialog from the record of the state named `stateName`.
    void Show(std::string_view stateName, const TStateRec& rec);
    // "Calculate Duration from Waveform Diagram" clicked.
    void SetCalcDuration(bool on) { CalcDuration = on; }
    bool DurationSpinEnabled() const { return !CalcDuration; }
    // OK: Duration from the spin edit, LongDuration 1 when the duration is entered by hand.
    void Store(TStateRec& rec) const;

    std::string Caption;
    bool CalcDuration = true;
    int Duration = MinDuration; // kept to 1..256 as the spin edit does
};

// ---- Flow-state dialog ("Flow State Parameters")

// An entry of a pin list: the name shown and the line it stands for.
struct TPinEntry {
    std::string Name;
    int Line = 0; // CTL line number, or RDY row for the SLAVE strobe list

    bool operator==(const TPinEntry&) const = default;
};

struct TFlowStateValues {
    // "Flow Logic"
    int TermA = 0;                // entry of the term lists
    int LFunc = 0;                // "AND", "OR", "XOR", "(~A) AND B"
    int TermB = 0;                //
    std::array<bool, 6> Eq1Ctl{}; // THEN: CTL0..CTL5
    std::array<bool, 4> Eq1Ts{};  // THEN: "Enable output" of CTL0..CTL3
    std::array<bool, 6> Eq0Ctl{}; // ELSE
    std::array<bool, 4> Eq0Ts{};  //
    // "Strobe"
    bool Slave = false;
    bool RdyAsync = false;
    bool CtlTogl = false;
    bool Sustain = false;
    bool Rising = false;  // "RISING EDGE"
    bool Falling = false; // "FALLING EDGE"
    int StrobePin = 0;    // entry of StrobePinList()
    int StrobeHalfPeriod = 2;
    // "Hold-Off"
    bool HoState = false;
    int HoCtl = 0;    // entry of HoCtlList()
    int HoPeriod = 0; // clocks
    int HoldTime = 0; // entry of HoldTimeEntries

    bool operator==(const TFlowStateValues&) const = default;
};

class TFlowStateEdit {
public:
    static constexpr std::string_view Caption = "Flow State Parameters";
    static constexpr std::array<std::string_view, 4> LFuncEntries{"AND", "OR", "XOR", "(~A) AND B"};
    static constexpr std::array<std::string_view, 3> HoldTimeEntries{"0", "0.5", "1"};
    // The spin edits hold what their fields can: the hold-off period has four bits, the half
    // period one byte.
    static constexpr int MinHoPeriod = 0;
    static constexpr int MaxHoPeriod = 15;
    static constexpr int MinHalfPeriod = 2;
    static constexpr int MaxHalfPeriod = 255;

    // Fills the lists and captions from the line configuration: both term lists; the CTL names
    // as captions of the twelve CTL boxes, a line's boxes shown when its configuration byte is not
    // 0; the hold-off and strobe pin lists with the names of those lines; the "Enable output"
    // boxes of CTL0..CTL3 shown likewise and usable only when the lines can be tri-stated.
    void SetFlowLists(const TRdyLinesConfig& rdy, const TCtrlLinesConfig& ctl);

    const TTermList& TermList() const { return Terms; }
    const std::string& CtlCaption(int line) const { return CtlNames.at(line); }
    bool CtlBoxVisible(int line) const { return CtlShown.at(line); }
    bool TsBoxVisible(int line) const { return CtlShown.at(line); } // lines 0..3
    bool TsBoxEnabled() const { return Tristatable; }
    const std::vector<TPinEntry>& HoCtlList() const { return CtlPins; }
    // With SLAVE the enabled RDY names (the term list without its last two entries), else the
    // hold-off list.
    const std::vector<TPinEntry>& StrobePinList() const { return Values.Slave ? RdyPins : CtlPins; }
    bool SustainEnabled() const { return !Values.Slave; }
    bool CtlToglEnabled() const { return !Values.Slave; }
    bool RdyAsyncEnabled() const { return Values.Slave; }

    // "SLAVE" clicked: the strobe pin list changes with it and keeps the selected entry when the
    // new list is long enough, else entry 0.
    void SetSlave(bool on);

    // Shows a state record.
    void Show(const TStateRec& rec, const TRdyLinesConfig& rdy);
    // OK: stores the controls into the record. A list without a selection leaves its bits as
    // they were; the CTL pins are stored as the line numbers of the chosen entries.
    void Store(TStateRec& rec, const TRdyLinesConfig& rdy) const;

    TFlowStateValues Values;

private:
    TTermList Terms;
    std::array<std::string, kMaxCtlLines> CtlNames;
    std::array<bool, kMaxCtlLines> CtlShown{};
    bool Tristatable = false;
    std::vector<TPinEntry> CtlPins;
    std::vector<TPinEntry> RdyPins;
};

} // namespace tarv
