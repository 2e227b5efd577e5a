#include "StateEdit.h"
#include "InterfaceConfig.h"
#include "ModelTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarv {
namespace {

using test::AddPt;
using test::Show;
using Names = std::vector<std::string>;

constexpr int Ryn52Index = 0;   // 6 RDY, 6 CTL
constexpr int Ryn2_56Index = 3; // 2 RDY (RDY5 is TCXpire), 3 CTL

TInterfaceConfig WithChip(int index) {
    TInterfaceConfig cfg;
    cfg.FirstShow();
    cfg.SetChipIndex(index);
    cfg.CommitChipChange();
    return cfg;
}

TEST(TermLists, EnabledRdyNamesInLineOrderThenTheInternalNames) {
    TInterfaceConfig ryn = WithChip(Ryn52Index);
    ryn.Rdy().SetRdyLineEnabled(2, false);
    const TRdyLinesConfig& r = ryn.Rdy();
    EXPECT_EQ(MakeTermList(r),
              (Names{"RDY0", "RDY1", "RDY3", "RDY4", "RDY5", "FIFOFlag", "IntReady"}));

    // The 2-line chip lists its substituted RDY5 too: its box is ticked and locked.
    const TInterfaceConfig ryn2 = WithChip(Ryn2_56Index);
    const TTermList list2 = MakeTermList(ryn2.Rdy());
    EXPECT_EQ(list2, (Names{"RDY0", "RDY1", "TCXpire", "FIFOFlag", "IntReady"}));

    // A stored term is shown by the entry with its name, none when it is not listed.
    struct Case {
        const TRdyLinesConfig* Rdy;
        int Term;
        int Entry;
    };
    const TTermList list = MakeTermList(r);
    const Case cases[] = {{&r, 0, 0}, {&r, 2, -1}, {&r, 3, 2},  {&r, 6, 5},
                          {&r, 7, 6}, {&r, 8, -1}, {&r, -1, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(TermListEntry(list, *c.Rdy, c.Term), c.Entry) << "term " << c.Term;
    }
    EXPECT_EQ(TermListEntry(list2, ryn2.Rdy(), 5), 2);
    EXPECT_EQ(TermListEntry(list2, ryn2.Rdy(), 2), -1);
}

TEST(StatSpecEdit, ShowsTermsByNameAndStoresTheirRdyIndexes) {
    TInterfaceConfig cfg = WithChip(Ryn52Index);
    cfg.Rdy().SetRdyLineEnabled(2, false);
    TStatSpecEdit dlg;
    dlg.SetTermLists(cfg.Rdy());
    EXPECT_EQ(dlg.Values, TStatSpecValues{}); // entry 0 everywhere

    TStatusActPt pt;
    pt.TermA = 6;
    pt.LFunc = 2;
    pt.TermB = 3;
    pt.BranchOn1 = 4;
    pt.BranchOn0 = 7;
    pt.ReExecute = 0;
    dlg.Show(pt, cfg.Rdy());
    EXPECT_EQ(dlg.Values, (TStatSpecValues{5, 2, 2, 4, 7, false}));

    dlg.Values = {0, 3, 3, 1, 7, true}; // RDY0, "= 0   AND", RDY4, S1, IDLE, loop
    EXPECT_EQ(TStatSpecEdit::LFuncEntries[3], "= 0   AND");
    EXPECT_TRUE(dlg.Store(pt, cfg.Rdy()));
    EXPECT_EQ(pt.TermA, 0);
    EXPECT_EQ(pt.LFunc, 3);
    EXPECT_EQ(pt.TermB, 4);
    EXPECT_EQ(pt.BranchOn1, 1);
    EXPECT_EQ(pt.BranchOn0, 7);
    EXPECT_EQ(pt.ReExecute, 1);
    EXPECT_FALSE(dlg.Store(pt, cfg.Rdy())); // the same values again change nothing
}

TEST(StatSpecEdit, ValuesTheListsDoNotHaveShowNoSelectionAndAreKept) {
    TInterfaceConfig cfg = WithChip(Ryn2_56Index);
    TStatSpecEdit dlg;
    dlg.SetTermLists(cfg.Rdy());
    TStatusActPt pt;
    pt.TermA = 2; // RDY2: no such line on this chip
    pt.LFunc = 9;
    pt.TermB = 7;
    pt.BranchOn1 = -1;
    pt.BranchOn0 = 8;
    dlg.Show(pt, cfg.Rdy());
    EXPECT_EQ(dlg.Values, (TStatSpecValues{-1, -1, 4, -1, -1, true}));
    EXPECT_FALSE(dlg.Store(pt, cfg.Rdy()));
    EXPECT_EQ(pt.TermA, 2);
    EXPECT_EQ(pt.LFunc, 9);
    EXPECT_EQ(pt.BranchOn0, 8);

    // Names are matched as the RDY list matches them: ignoring case, the first of equal names.
    cfg.Rdy().SetRdyName(1, "fifoflag");
    dlg.SetTermLists(cfg.Rdy());
    pt.TermA = 6;
    dlg.Show(pt, cfg.Rdy());
    EXPECT_EQ(dlg.Values.TermA, 1); // entry 1 reads "fifoflag"
    dlg.Store(pt, cfg.Rdy());
    EXPECT_EQ(pt.TermA, 1);
}

// s0, s1, s2 (decision), s3, s4 (decision, two columns), IDLE from column 6.
void BuildDecisionWform(TWform& wf) {
    Show(wf);
    AddPt(wf, FirstCtrlBand, 1, CtlLevels::High);
    AddPt(wf, StatusBand, 2);
    AddPt(wf, FirstCtrlBand, 3, CtlLevels::Low);
    AddPt(wf, StatusBand, 4);
    AddPt(wf, FirstCtrlBand, 6, CtlLevels::High);
    wf.DeriveStates();
    ASSERT_EQ(wf.States().size(), 6u);
}

TEST(StatePropsEdit, OneFlowStatePerWaveform) {
    TWform wf;
    BuildDecisionWform(wf);
    wf.States()[2]->Rec.FlowState = TStateRec::FlowStateBit | 2;
    wf.States()[5]->Rec.FlowState = TStateRec::FlowStateBit; // IDLE does not count

    struct Case {
        int State;
        const char* Caption;
        bool FlowEnabled;
        bool FlowChecked;
        bool DurationEnabled;
    };
    const Case cases[] = {
        {2, "s2 Properties", true, true, false},   // the flow state itself
        {4, "s4 Properties", false, false, false}, // another decision state
        {3, "s3 Properties", false, false, true},  // no decision
        {0, "s0 Properties", false, false, true},
    };
    for (const Case& c : cases) {
        const auto dlg = TStatePropsEdit::Open(wf, c.State);
        ASSERT_TRUE(dlg);
        EXPECT_EQ(dlg->Caption, c.Caption);
        EXPECT_EQ(dlg->FlowStateEnabled, c.FlowEnabled) << c.Caption;
        EXPECT_EQ(dlg->FlowStateChecked, c.FlowChecked) << c.Caption;
        EXPECT_EQ(dlg->FlowParamsEnabled(), c.FlowChecked) << c.Caption;
        EXPECT_EQ(dlg->DurationEnabled, c.DurationEnabled) << c.Caption;
    }
    EXPECT_FALSE(TStatePropsEdit::Open(wf, 5)); // IDLE
    EXPECT_FALSE(TStatePropsEdit::Open(wf, -1));

    // A box the user cannot use changes nothing, whatever a view puts in it.
    auto s4 = TStatePropsEdit::Open(wf, 4);
    s4->SetFlowStateChecked(true);
    s4->Accept(wf);
    EXPECT_FALSE(wf.States()[4]->Rec.IsFlowState());

    // Once s2 stops being the flow state, s4 may become it.
    auto s2 = TStatePropsEdit::Open(wf, 2);
    s2->SetFlowStateChecked(false);
    EXPECT_FALSE(s2->FlowParamsEnabled());
    s2->Accept(wf);
    EXPECT_EQ(wf.States()[2]->Rec.FlowState, 2);
    s4 = TStatePropsEdit::Open(wf, 4);
    EXPECT_TRUE(s4->FlowStateEnabled);
    s4->SetFlowStateChecked(true);
    const TStatePropsOutcome out = s4->Accept(wf);
    EXPECT_TRUE(out.Applied);
    EXPECT_TRUE(out.Changed);
    EXPECT_EQ(wf.States()[4]->Rec.FlowState, TStateRec::FlowStateBit | 4);
}

TEST(StatePropsEdit, OkWritesTheRecordInterruptAndStateIndexThenRelabels) {
    TWform wf;
    BuildDecisionWform(wf);
    TStateRec& s3 = wf.States()[3]->Rec;
    s3.FlowState = 0x78; // bits 6..3 are kept, bits 2..0 become the index
    auto dlg = TStatePropsEdit::Open(wf, 3);
    EXPECT_EQ(dlg->StateName, "s3");
    EXPECT_FALSE(dlg->IntTrigger);

    // The duration dialog on the working copy: the example of a state set to 40 cycles.
    TStateDurationEdit dur;
    dur.Show(dlg->StateName, dlg->EditRec);
    EXPECT_EQ(dur.Caption, "s3 Duration");
    EXPECT_TRUE(dur.CalcDuration);
    EXPECT_FALSE(dur.DurationSpinEnabled());
    EXPECT_EQ(dur.Duration, 1);
    dur.SetCalcDuration(false);
    dur.Duration = 40;
    dur.Store(dlg->EditRec);
    EXPECT_EQ(dlg->EditRec.Duration, 40);
    EXPECT_EQ(dlg->EditRec.LongDuration, 1);
    EXPECT_EQ(wf.States()[3]->Rec.Duration, 1); // only OK of the properties writes back

    dlg->IntTrigger = true;
    const TStatePropsOutcome out = dlg->Accept(wf);
    EXPECT_TRUE(out.Applied && out.Changed);
    EXPECT_EQ(s3.IntTrigger, 1);
    EXPECT_EQ(s3.FlowState, 0x7B);
    EXPECT_EQ(s3.Duration, 40);
    EXPECT_EQ(wf.States()[3]->Hint, "40 cycles");

    // Unchanged values: applied, nothing changed. A state that has gone: nothing applied.
    EXPECT_FALSE(TStatePropsEdit::Open(wf, 3)->Accept(wf).Changed);
    auto gone = TStatePropsEdit::Open(wf, 4);
    TWform fewer;
    Show(fewer);
    EXPECT_FALSE(gone->Accept(fewer).Applied);
}

TEST(StateDurationEdit, SpinKeepsItsRangeAndCalculatedDurationClearsLongDuration) {
    struct Case {
        std::int32_t Duration;
        std::uint8_t Long;
        int Shown;
        bool Calc;
    };
    for (const Case& c : {Case{0, 0, 1, true}, Case{300, 1, 256, false}, Case{17, 1, 17, false}}) {
        TStateRec rec;
        rec.Duration = c.Duration;
        rec.LongDuration = c.Long;
        TStateDurationEdit dlg;
        dlg.Show("s0", rec);
        EXPECT_EQ(dlg.Duration, c.Shown);
        EXPECT_EQ(dlg.CalcDuration, c.Calc);
        dlg.SetCalcDuration(true);
        dlg.Store(rec);
        EXPECT_EQ(rec.Duration, c.Shown);
        EXPECT_EQ(rec.LongDuration, 0);
    }
}

// A 6-line chip with only RDY0 and RDY1 enabled.
TInterfaceConfig TwoRdyLines() {
    TInterfaceConfig cfg = WithChip(Ryn52Index);
    for (int row = 2; row < kMaxRdyLines; ++row) {
        cfg.Rdy().SetRdyLineEnabled(row, false);
    }
    return cfg;
}

TEST(FlowStateEdit, ListsFollowTheLineConfiguration) {
    TInterfaceConfig cfg = WithChip(Ryn2_56Index);
    cfg.Ctl().SetCtlName(1, "WE");
    TFlowStateEdit dlg;
    dlg.SetFlowLists(cfg.Rdy(), cfg.Ctl());
    EXPECT_EQ(dlg.TermList(), (Names{"RDY0", "RDY1", "TCXpire", "FIFOFlag", "IntReady"}));
    EXPECT_EQ(dlg.CtlCaption(1), "WE");
    EXPECT_EQ(dlg.CtlCaption(4), "CTL4");
    for (int line = 0; line < kMaxCtlLines; ++line) {
        EXPECT_EQ(dlg.CtlBoxVisible(line), line < 3) << line;
    }
    EXPECT_EQ(dlg.HoCtlList(), (std::vector<TPinEntry>{{"CTL0", 0}, {"WE", 1}, {"CTL2", 2}}));
    EXPECT_FALSE(dlg.TsBoxEnabled());
    cfg.Ctl().SetTristatable(true);
    dlg.SetFlowLists(cfg.Rdy(), cfg.Ctl());
    EXPECT_TRUE(dlg.TsBoxVisible(2));
    EXPECT_FALSE(dlg.TsBoxVisible(3));
    EXPECT_TRUE(dlg.TsBoxEnabled());

    // Tri-state on a 6-line chip hides CTL4 and CTL5.
    TInterfaceConfig six = WithChip(Ryn52Index);
    six.Ctl().SetTristatable(true);
    dlg.SetFlowLists(six.Rdy(), six.Ctl());
    EXPECT_EQ(dlg.HoCtlList().size(), 4u);
    EXPECT_FALSE(dlg.CtlBoxVisible(4));
}

TEST(FlowStateEdit, SlaveSwitchesTheStrobeListAndKeepsTheEntryWhenItFits) {
    const TInterfaceConfig cfg = TwoRdyLines();
    TFlowStateEdit dlg;
    dlg.SetFlowLists(cfg.Rdy(), cfg.Ctl());
    dlg.Show(TStateRec{}, cfg.Rdy());
    EXPECT_TRUE(dlg.SustainEnabled() && dlg.CtlToglEnabled() && !dlg.RdyAsyncEnabled());
    EXPECT_EQ(dlg.StrobePinList().size(), 6u);

    dlg.Values.StrobePin = 3;
    dlg.SetSlave(true);
    EXPECT_EQ(dlg.StrobePinList(), (std::vector<TPinEntry>{{"RDY0", 0}, {"RDY1", 1}}));
    EXPECT_EQ(dlg.Values.StrobePin, 0);
    EXPECT_TRUE(!dlg.SustainEnabled() && !dlg.CtlToglEnabled() && dlg.RdyAsyncEnabled());

    dlg.Values.StrobePin = 1;
    dlg.SetSlave(false);
    EXPECT_EQ(dlg.Values.StrobePin, 1);
    EXPECT_EQ(dlg.StrobePinList()[1].Name, "CTL1");
}

TEST(FlowStateEdit, CtlPinsAreStoredAndShownAsLineNumbers) {
    TInterfaceConfig cfg = WithChip(Ryn52Index);
    cfg.Ctl().SetCtlLineEnabled(1, false); // CTL1 leaves the pin lists
    TFlowStateEdit dlg;
    dlg.SetFlowLists(cfg.Rdy(), cfg.Ctl());
    ASSERT_EQ(dlg.HoCtlList()[1], (TPinEntry{"CTL2", 2}));

    TStateRec rec;
    dlg.Show(rec, cfg.Rdy());
    dlg.Values.HoCtl = 1;
    dlg.Values.StrobePin = 3; // CTL4
    dlg.Store(rec, cfg.Rdy());
    EXPECT_EQ(rec.FlowHoldOff & 7, 2);
    EXPECT_EQ(rec.FlowStb & 7, 4);

    // Shown by line; a line that is not in the list shows no entry and is kept.
    rec.FlowHoldOff = 3;
    rec.FlowStb = 1;
    dlg.Show(rec, cfg.Rdy());
    EXPECT_EQ(dlg.Values.HoCtl, 2);
    EXPECT_EQ(dlg.Values.StrobePin, -1);
    dlg.Store(rec, cfg.Rdy());
    EXPECT_EQ(rec.FlowStb & 7, 1);

    // With SLAVE the strobe pin is an RDY term, stored by its name's place in the RDY list.
    const TInterfaceConfig two = TwoRdyLines();
    dlg.SetFlowLists(two.Rdy(), two.Ctl());
    rec.FlowStb = 0x80 | 1;
    dlg.Show(rec, two.Rdy());
    EXPECT_TRUE(dlg.Values.Slave);
    EXPECT_EQ(dlg.Values.StrobePin, 1);
    dlg.Values.StrobePin = 0;
    dlg.Store(rec, two.Rdy());
    EXPECT_EQ(rec.FlowStb, 0x80);
    rec.FlowStb = 0x80 | 6; // the FIFO flag is no strobe pin
    dlg.Show(rec, two.Rdy());
    EXPECT_EQ(dlg.Values.StrobePin, -1);
}

TEST(FlowStateEdit, StoresEveryFieldInItsBits) {
    const TInterfaceConfig cfg = TwoRdyLines();
    TFlowStateEdit dlg;
    dlg.SetFlowLists(cfg.Rdy(), cfg.Ctl());
    TStateRec rec;
    rec.FlowStb = 0x08;    // bit 3 has no control and is kept
    rec.FlowEq1Ctl = 0xC0; // so are bits 7..6 without tri-state
    dlg.Show(rec, cfg.Rdy());
    TFlowStateValues& v = dlg.Values;
    EXPECT_EQ(TFlowStateEdit::LFuncEntries[3], "(~A) AND B");
    v.TermA = 2; // FIFOFlag
    v.LFunc = 3;
    v.TermB = 1; // RDY1
    v.Eq1Ctl = {true, false, false, false, false, true};
    v.Eq0Ctl = {false, true, true, false, true, false};
    v.Eq1Ts = {true, true, true, true}; // not stored without tri-state
    v.Sustain = true;
    v.RdyAsync = true;
    v.Rising = true;
    v.StrobePin = 5;
    v.StrobeHalfPeriod = 300;
    v.HoState = true;
    v.HoCtl = 2;
    v.HoPeriod = 16;
    v.HoldTime = 2;
    dlg.Store(rec, cfg.Rdy());
    EXPECT_EQ(rec.FlowLogic, (3 << 6) | (6 << 3) | 1);
    EXPECT_EQ(rec.FlowEq1Ctl, 0xC0 | 0x21);
    EXPECT_EQ(rec.FlowEq0Ctl, 0x16);
    EXPECT_EQ(rec.FlowStb, 0x40 | 0x10 | 0x08 | 5);
    EXPECT_EQ(rec.FlowHoldOff, (15 << 4) | 0x08 | 2); // 16 does not fit: the spin stops at 15
    EXPECT_EQ(rec.FlowStbEdge, (2 << 2) | 1);
    EXPECT_EQ(rec.FlowStbHPeriod(), 255);

    // Everything stored shows again as it was entered, and storing it again changes nothing.
    TFlowStateEdit again;
    again.SetFlowLists(cfg.Rdy(), cfg.Ctl());
    again.Show(rec, cfg.Rdy());
    TFlowStateValues expected = v;
    expected.Eq1Ts = {};
    expected.HoPeriod = 15;
    expected.StrobeHalfPeriod = 255;
    EXPECT_EQ(again.Values, expected);
    TStateRec copy = rec;
    again.Store(copy, cfg.Rdy());
    EXPECT_EQ(copy, rec);

    // A half period below the spin's minimum shows as 2; a hold-time index beyond the list shows
    // no entry and is kept.
    rec.FlowStbHPeriod() = 0;
    rec.FlowStbEdge = (5 << 2) | 2;
    again.Show(rec, cfg.Rdy());
    EXPECT_EQ(again.Values.StrobeHalfPeriod, 2);
    EXPECT_EQ(again.Values.HoldTime, -1);
    again.Store(rec, cfg.Rdy());
    EXPECT_EQ(rec.FlowStbEdge, (5 << 2) | 2);
}

TEST(FlowStateEdit, OutputEnablesOverrideCtl4AndCtl5WhenTristatable) {
    TInterfaceConfig cfg = WithChip(Ryn52Index);
    cfg.Ctl().SetTristatable(true);
    TFlowStateEdit dlg;
    dlg.SetFlowLists(cfg.Rdy(), cfg.Ctl());
    TStateRec rec;
    rec.FlowEq1Ctl = 0xA3; // CTL0, CTL1, enables of CTL1 and CTL3
    rec.FlowEq0Ctl = 0x50;
    dlg.Show(rec, cfg.Rdy());
    TFlowStateValues& v = dlg.Values;
    EXPECT_EQ(v.Eq1Ts, (std::array<bool, 4>{false, true, false, true}));
    EXPECT_EQ(v.Eq0Ts, (std::array<bool, 4>{true, false, true, false}));

    v.Eq1Ctl = {true, false, true, false, true, true}; // CTL4 and CTL5 boxes hidden here
    v.Eq1Ts = {false, false, true, false};
    v.Eq0Ts = {true, true, true, true};
    dlg.Store(rec, cfg.Rdy());
    EXPECT_EQ(rec.FlowEq1Ctl, 0x40 | 0x05);
    EXPECT_EQ(rec.FlowEq0Ctl, 0xF0);
}

} // namespace
} // namespace tarv
