// Builds the sample project fifo/fifo.tvp: a RYN2 interface to a synchronous slave FIFO, made in a
// freshly started design document the way a user makes it in the Designer: a new project for the
// chip, the block diagram's dialogs, then each waveform tab edited with clicks on the band rows,
// the points' context menus and the decision, state and flow-state dialogs.
//
// Usage: MakeFifoSample PROJECT.tvp
// Exits 0 once the project is written, 1 (with the reason on standard error) when a step does not
// give what it should or the file cannot be written, 2 for a usage error.

#include "DesignDoc.h"
#include "EditorGeometry.h"
#include "StateEdit.h"
#include "TarvError.h"
#include "WformEditSession.h"
#include "WformMenus.h"

#include <cstdio>
#include <exception>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarv {
namespace {

// The CTL lines, named for the slave FIFO's strobes, and the RDY lines, named for its flags.
constexpr int SLRD = 0;   // read strobe, active low
constexpr int SLWR = 1;   // write strobe, active low
constexpr int SLOE = 2;   // output enable, active low
constexpr int PKTEND = 3; // packet end, active low
constexpr std::string_view CtlNames[] = {"SLRD", "SLWR", "SLOE", "PKTEND"};
constexpr int EMPTY = 0; // 1 while the FIFO holds no word
constexpr int FULL = 1;  // 1 while the FIFO takes no more words
constexpr std::string_view RdyNames[] = {"EMPTY", "FULL"};
// The slave's two FIFO address inputs.
constexpr int AdrLinesUsed = 2;

constexpr int ChipRyn2_100 = 4; // "VN RYN2 (100 pin)": 9 ADR, 6 RDY and 6 CTL lines
constexpr int Clk30MHz = 0;
constexpr std::string_view SlaveLabel = "Sync Slave FIFO";

constexpr int SingleRead = 0;
constexpr int SingleWrite = 1;
constexpr int FifoRead = 2;
constexpr int FifoWrite = 3;

[[noreturn]] void Fail(const std::string& what) {
    throw TTarvError(what);
}

// A decision as the "Specify Decision Point" dialog sets it: IF (A <func> B = 1) THEN GOTO
// BranchOn1 ELSE GOTO BranchOn0.
struct TDecision {
    std::string_view TermA;
    int LFunc = 0; // entry of TStatSpecEdit::LFuncEntries
    std::string_view TermB;
    int BranchOn1 = 0; // 0..6 s0..s6, 7 IDLE
    int BranchOn0 = 0;
    bool Loop = false;
};
constexpr int Idle = 7;
constexpr int LFuncAnd = 0;

// What the "Flow State Parameters" dialog is given.
struct TFlow {
    std::string_view TermA;
    std::string_view TermB;
    int LFunc = 0;          // entry of TFlowStateEdit::LFuncEntries
    unsigned Eq1Levels = 0; // CTL levels while the flow logic is 1 (bit n = line n high)
    unsigned Eq0Levels = 0; // and while it is 0
    int StrobeLine = 0;     // the master strobe, a CTL line
};
constexpr int LFuncNotAAndB = 3;

int EntryOf(const TTermList& list, std::string_view name) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == name) {
            return static_cast<int>(i);
        }
    }
    Fail("no term \"" + std::string(name) + "\" in the term list");
}

// One waveform tab as the user works it: clicks go through the editor's hit-test and its editing
// session, values through the points' context menus and the dialogs' rules.
class TTabEditor {
public:
    TTabEditor(TDesignDoc& doc, int wf) : Doc_(doc), Wf_(wf) {
        Doc_.SetActiveTab(FirstWformTab + wf);
        Session_.Bind(&Wform());
    }

    TWform& Wform() { return Doc_.BankMgr().CurrentWform(Wf_); }

    // A click on the empty part of a band row, on the graticule line of `column`: places a point.
    TActPt& Place(int band, int column) {
        const int x = GraticuleLineX(column);
        const THit hit = HitAt(x, band);
        if (hit.Kind != THitKind::BandRow || hit.Index != band) {
            Fail(Where(band, column) + ": the click does not land on the empty band row");
        }
        Check(Session_.PressBand(band, x), band, column);
        TEditOutcome out = Session_.Release(x);
        Check(out, band, column);
        if (out.DecisionDialogPt != nullptr) {
            PlacedDecision_ = out.DecisionDialogPt;
        }
        return PointAt(band, column);
    }

    // Places a decision point and answers the dialog that opens with it.
    void PlaceDecision(int column, const TDecision& d) {
        PlacedDecision_ = nullptr;
        TActPt& pt = Place(StatusBand, column);
        if (PlacedDecision_ != &pt) {
            Fail(Where(StatusBand, column) + ": no decision dialog for the placed point");
        }
        const TRdyLinesConfig& rdy = Doc_.Config().Rdy();
        TStatSpecEdit dialog;
        dialog.SetTermLists(rdy);
        dialog.Show(*PlacedDecision_, rdy);
        dialog.Values.TermA = EntryOf(dialog.TermList(), d.TermA);
        dialog.Values.LFunc = d.LFunc;
        dialog.Values.TermB = EntryOf(dialog.TermList(), d.TermB);
        dialog.Values.BranchOn1 = d.BranchOn1;
        dialog.Values.BranchOn0 = d.BranchOn0;
        dialog.Values.Loop = d.Loop;
        dialog.Store(*PlacedDecision_, rdy);
        PlacedDecision_ = nullptr;
    }

    // The control point in `column` of CTL line `line` gets `level` from its menu, unless it
    // already shows it.
    void SetLevel(int line, int column, std::uint8_t level) {
        const int band = FirstCtrlBand + line;
        TActPt& pt = PointAt(band, column);
        if (pt.AsCtrl()->Level == level) {
            return;
        }
        const TMenuItemId item = level == CtlLevels::High  ? TMenuItemId::High
                                 : level == CtlLevels::Low ? TMenuItemId::Low
                                                           : TMenuItemId::TriState;
        RunMenu(pt, item, band, column);
        if (pt.AsCtrl()->Level != level) {
            Fail(Where(band, column) + ": the menu did not set the level");
        }
    }

    // The data point in `column` gets `code` from its menu: first the activity, then the
    // transfer.
    void SetData(int column, std::uint8_t code) {
        TActPt& pt = PointAt(DataBand, column);
        const bool active = DataCodes::IsActive(code);
        if (DataCodes::IsActive(pt.AsData()->DataCode) != active) {
            RunMenu(pt, active ? TMenuItemId::Activate : TMenuItemId::Deactivate, DataBand, column);
        }
        if (pt.AsData()->DataCode != code) {
            const int kind = (code - 1) / 2;
            const TMenuItemId transfer[] = {TMenuItemId::SameData, TMenuItemId::NextFifoData,
                                            TMenuItemId::SglData, TMenuItemId::CrcData};
            RunMenu(pt, transfer[kind], DataBand, column);
        }
        if (pt.AsData()->DataCode != code) {
            Fail(Where(DataBand, column) + ": the menu did not set the data code");
        }
    }

    // A click on state `index`'s panel: "Use as the Flow State", then "Configure Flow State".
    void MakeFlowState(int index, const TFlow& f) {
        std::optional<TStatePropsEdit> props = TStatePropsEdit::Open(Wform(), index);
        if (!props || !props->FlowStateEnabled) {
            Fail(Name() + ": state " + std::to_string(index) + " cannot be the flow state");
        }
        props->SetFlowStateChecked(true);

        const TRdyLinesConfig& rdy = Doc_.Config().Rdy();
        TFlowStateEdit flow;
        flow.SetFlowLists(rdy, Doc_.Config().Ctl());
        flow.Show(props->EditRec, rdy);
        TFlowStateValues& v = flow.Values;
        v.TermA = EntryOf(flow.TermList(), f.TermA);
        v.LFunc = f.LFunc;
        v.TermB = EntryOf(flow.TermList(), f.TermB);
        for (int n = 0; n < kMaxCtlLines; ++n) {
            v.Eq1Ctl[n] = flow.CtlBoxVisible(n) && ((f.Eq1Levels >> n) & 1u) != 0;
            v.Eq0Ctl[n] = flow.CtlBoxVisible(n) && ((f.Eq0Levels >> n) & 1u) != 0;
        }
        flow.SetSlave(false);
        v.StrobePin = PinEntry(flow.StrobePinList(), f.StrobeLine);
        v.Rising = true;
        v.Falling = false;
        v.StrobeHalfPeriod = TFlowStateEdit::MinHalfPeriod;
        v.HoCtl = PinEntry(flow.HoCtlList(), f.StrobeLine);
        v.HoState = false;
        v.HoPeriod = 0;
        v.HoldTime = 0;
        flow.Store(props->EditRec, rdy);

        if (!props->Accept(Wform()).Applied) {
            Fail(Name() + ": the state properties were not applied");
        }
    }

private:
    std::string Name() const {
        return "\"" + std::string(Doc_.TabCaption(FirstWformTab + Wf_)) + "\"";
    }
    std::string Where(int band, int column) const {
        return Name() + " band " + std::to_string(band) + " column " + std::to_string(column);
    }

    THit HitAt(int x, int band) {
        const int y = BandTop(band) + BandHeight / 2;
        return TEditorGeometry::HitTest(&Wform(), Doc_.BandRows(Wf_), Doc_.ShowGrid(), x, y);
    }

    // The point the pointer finds on the graticule line of `column` in `band`'s row.
    TActPt& PointAt(int band, int column) {
        const THit hit = HitAt(GraticuleLineX(column), band);
        if (hit.Kind != THitKind::Point || hit.Point == nullptr || hit.Point->BandIndex() != band ||
            hit.Point->Column() != column) {
            Fail(Where(band, column) + ": no point there");
        }
        return *hit.Point;
    }

    void RunMenu(TActPt& pt, TMenuItemId item, int band, int column) {
        const TMenuFlags flags{Doc_.Config().IsRyn2Chip(), Doc_.Config().Ctl().IsTristatable()};
        const std::optional<TWformMenu> menu = OpenActPtMenu(Wform(), pt, flags);
        const TMenuItem* entry = menu ? menu->Item(item) : nullptr;
        if (entry == nullptr || !entry->Visible || !entry->Enabled) {
            Fail(Where(band, column) + ": the menu does not offer the item");
        }
        Check(RunMenuItem(Session_, *menu, item), band, column);
    }

    // Every step of the sample is one the editor accepts without a word.
    void Check(const TEditOutcome& out, int band, int column) const {
        if (!out.Prompts.empty()) {
            Fail(Where(band, column) + ": the editor says \"" + out.Prompts.front().Text + "\"");
        }
    }

    static int PinEntry(const std::vector<TPinEntry>& pins, int line) {
        for (std::size_t i = 0; i < pins.size(); ++i) {
            if (pins[i].Line == line) {
                return static_cast<int>(i);
            }
        }
        Fail("CTL line " + std::to_string(line) + " is not in the pin list");
    }

    TDesignDoc& Doc_;
    int Wf_;
    TWformEditSession Session_;
    TStatusActPt* PlacedDecision_ = nullptr;
};

// ---- The block diagram

void ConfigureInterface(TDesignDoc& doc) {
    // File New with the 100-pin RYN2 package: enough CTL lines for the four strobes.
    TChipSelection chip;
    chip.SetChipIndex(ChipRyn2_100);
    doc.NewProject(chip);

    doc.CommitSlaveLabel(SlaveLabel);

    // The internal clock at 30 MHz, driven out on IFCLK: the FIFO is clocked from it.
    TClkConfig clk = doc.Config().Clk();
    clk.SelectClkSource(TClkSource::Internal, true);
    clk.SetClkFreqIdx(Clk30MHz);
    clk.SetIfClkOut(true);
    clk.SetInvertClk(false);
    doc.CommitClockDialog(clk);

    // ADR0 and ADR1 select one of the slave's FIFOs; the rest are not used.
    TAddrLinesConfig adr = doc.Config().Adr();
    adr.EnableAllAdrLines(false);
    for (int line = 0; line < AdrLinesUsed; ++line) {
        adr.SetAdrLineEnabled(line, true);
    }
    doc.CommitAddrLinesDialog(adr);

    // RDY0 and RDY1 carry the flags, sampled in step with IFCLK, which clocks them.
    TRdyLinesConfig rdy = doc.Config().Rdy();
    for (int row = 0; row < kMaxRdyLines; ++row) {
        const bool used = row < static_cast<int>(std::size(RdyNames));
        if (used) {
            rdy.SetRdyName(row, RdyNames[row]);
        }
        rdy.SetRdyLineEnabled(row, used);
    }
    rdy.SetSyncRdy(true);
    doc.CommitRdyLinesDialog(rdy);

    // CTL0..CTL3 drive the strobes (CMOS, never tri-stated); CTL4 and CTL5 are not used.
    TCtrlLinesConfig ctl = doc.Config().Ctl();
    ctl.SetTristatable(false);
    for (int row = 0; row < kMaxCtlLines; ++row) {
        const bool used = row < static_cast<int>(std::size(CtlNames));
        if (used) {
            ctl.SetCtlName(row, CtlNames[row]);
            ctl.SetCtlDrive(row, TCtlDrive::Cmos);
        }
        ctl.SetCtlLineEnabled(row, used);
    }
    doc.CommitCtrlLinesDialog(ctl);

    // One bank; the state number is not put out on the debug pins.
    TProjectProperties props = doc.ProjectProperties();
    props.EnabledBanks = 1;
    props.DebugOutput = false;
    doc.CommitProjectProperties(props);
}

// ---- The waveforms of bank 0. Every one starts in column 0 with the strobes high and ends in
// IDLE at column 2 with the strobes high and the data bus released, so the bank agrees on IDLE.

// Column 0 of every waveform: the strobes high, SLOE as given.
void StrobesHighAt0(TTabEditor& ed, std::uint8_t sloe) {
    ed.SetLevel(SLRD, 0, CtlLevels::High);
    ed.SetLevel(SLWR, 0, CtlLevels::High);
    ed.SetLevel(SLOE, 0, sloe);
    ed.SetLevel(PKTEND, 0, CtlLevels::High);
}

// s0: SLOE low, the FIFO drives the bus. s1: SLRD low, the word sampled and the FIFO advanced.
void DrawSingleRead(TDesignDoc& doc) {
    TTabEditor ed(doc, SingleRead);
    StrobesHighAt0(ed, CtlLevels::Low);
    ed.SetData(0, DataCodes::DeactivateSame);
    ed.Place(FirstCtrlBand + SLRD, 1); // low after high
    ed.Place(FirstCtrlBand + SLRD, 2); // high again in IDLE
    ed.Place(FirstCtrlBand + SLOE, 2); // high after low
    ed.Place(DataBand, 1);
    ed.Place(DataBand, 2);
    ed.SetData(1, DataCodes::ActivateSame);
    ed.SetData(2, DataCodes::DeactivateSame);
}

// s0: the word driven onto the bus. s1: SLWR low, the FIFO takes it.
void DrawSingleWrite(TDesignDoc& doc) {
    TTabEditor ed(doc, SingleWrite);
    StrobesHighAt0(ed, CtlLevels::High);
    ed.SetData(0, DataCodes::ActivateSame);
    ed.Place(FirstCtrlBand + SLWR, 1);
    ed.Place(FirstCtrlBand + SLWR, 2);
    ed.Place(DataBand, 2);
    ed.SetData(2, DataCodes::DeactivateSame);
}

// s0: SLOE low; IDLE at once when EMPTY. s1, the flow state: SLRD low, a word each clock, until
// EMPTY.
void DrawFifoRead(TDesignDoc& doc) {
    TTabEditor ed(doc, FifoRead);
    StrobesHighAt0(ed, CtlLevels::Low);
    ed.SetData(0, DataCodes::DeactivateSame);
    ed.Place(FirstCtrlBand + SLRD, 1);
    ed.Place(FirstCtrlBand + SLRD, 2);
    ed.Place(FirstCtrlBand + SLOE, 2);
    ed.Place(DataBand, 1);
    ed.Place(DataBand, 2);
    ed.SetData(1, DataCodes::ActivateNext);
    ed.SetData(2, DataCodes::DeactivateSame);
    ed.PlaceDecision(0, {RdyNames[EMPTY], LFuncAnd, RdyNames[EMPTY], Idle, 1, false});
    ed.PlaceDecision(1, {RdyNames[EMPTY], LFuncAnd, RdyNames[EMPTY], Idle, 1, true});
    const unsigned high = 1u << SLRD | 1u << SLWR | 1u << PKTEND; // SLOE low throughout
    ed.MakeFlowState(1, {RdyNames[EMPTY], kDefaultIntReadyName, LFuncNotAAndB, high & ~(1u << SLRD),
                         high, SLRD});
}

// s0: the first word driven; IDLE at once when FULL. s1, the flow state: SLWR low, a word each
// clock, until FULL.
void DrawFifoWrite(TDesignDoc& doc) {
    TTabEditor ed(doc, FifoWrite);
    StrobesHighAt0(ed, CtlLevels::High);
    ed.SetData(0, DataCodes::ActivateSame);
    ed.Place(FirstCtrlBand + SLWR, 1);
    ed.Place(FirstCtrlBand + SLWR, 2);
    ed.Place(DataBand, 1);
    ed.Place(DataBand, 2);
    ed.SetData(1, DataCodes::ActivateNext);
    ed.SetData(2, DataCodes::DeactivateSame);
    ed.PlaceDecision(0, {RdyNames[FULL], LFuncAnd, RdyNames[FULL], Idle, 1, false});
    ed.PlaceDecision(1, {RdyNames[FULL], LFuncAnd, RdyNames[FULL], Idle, 1, true});
    const unsigned high = 1u << SLRD | 1u << SLWR | 1u << SLOE | 1u << PKTEND;
    ed.MakeFlowState(
        1, {RdyNames[FULL], kDefaultIntReadyName, LFuncNotAAndB, high & ~(1u << SLWR), high, SLWR});
}

void BuildFifoSample(TDesignDoc& doc) {
    doc.FirstShow();
    ConfigureInterface(doc);
    DrawSingleRead(doc);
    DrawSingleWrite(doc);
    DrawFifoRead(doc);
    DrawFifoWrite(doc);
    // Back to the block diagram: leaving the last tab gives its IDLE to the other waveforms.
    doc.SetActiveTab(BlockDiagramTab);
    const TCompileResult compiled = doc.CompileImage();
    if (!compiled.Ok()) {
        Fail("the sample does not compile: " + compiled.Message);
    }
}

} // namespace
} // namespace tarv

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '\0') {
        std::fprintf(stderr, "usage: MakeFifoSample PROJECT.tvp\n");
        return 2;
    }
    try {
        tarv::TDesignDoc doc;
        tarv::BuildFifoSample(doc);
        doc.SaveAs(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "MakeFifoSample: %s\n", e.what());
        return 1;
    }
    return 0;
}
