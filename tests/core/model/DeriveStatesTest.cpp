/*
 * Checks how a TWform cuts its 20-column grid into states: every distinct action point position
 * starts a state, and the last one, IDLE, runs to the grid's end. The tests place points, call
 * DeriveStates, then read the states, their records and the Terminator, an extra point that closes
 * a decision state when the decision point is the rightmost. After adding or moving points they
 * call DeriveStates themselves, while DeleteActPt brings the states up to date on its own. Records
 * keep their settings by state index, so some tests hold a reference to one across derivations.
 */
#include "ModelTestUtil.h"
#include "Wform.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <vector>

namespace tarv {
namespace {

using test::AddPt;
using test::Markers;
using test::SetMarkers;
using test::Show;
using test::StateView;
using test::ViewStates;

constexpr int Ctrl0 = FirstCtrlBand;
constexpr int Ctrl1 = FirstCtrlBand + 1;

struct PointAt {
    int Band;
    int Column;
};

// One table row. A StateView gives caption, start column, width in columns, whether it is a
// decision state, and the hint text.
struct DeriveCase {
    const char* Name;
    std::vector<PointAt> Points; // besides the default column-0 points
    std::vector<StateView> States;
    int TerminatorColumn; // -1: none
};

// Keeps the test names readable.
void PrintTo(const DeriveCase& c, std::ostream* os) {
    *os << c.Name;
}

class DeriveStatesTable : public ::testing::TestWithParam<DeriveCase> {};

TEST_P(DeriveStatesTable, StatesFollowThePositions) {
    const DeriveCase& c = GetParam();
    TWform wf;
    Show(wf);
    for (const PointAt& p : c.Points) {
        AddPt(wf, p.Band, p.Column);
    }
    wf.DeriveStates();
    EXPECT_EQ(ViewStates(wf), c.States);
    if (c.TerminatorColumn < 0) {
        EXPECT_EQ(wf.Terminator(), nullptr);
    } else {
        // A null Terminator must end the test here, because the next line dereferences it.
        ASSERT_NE(wf.Terminator(), nullptr);
        EXPECT_EQ(wf.Terminator()->Left, ApLeft(c.TerminatorColumn));
        EXPECT_EQ(wf.ActPts().back(), wf.Terminator());
    }
    // A second derivation changes nothing.
    wf.DeriveStates();
    EXPECT_EQ(ViewStates(wf), c.States);
}

// A state's width is the distance to the next position, or to column 20 for IDLE. With points at
// 0, 2 and a decision at 4, the Terminator goes to 5, which gives widths 2, 2, 1 and 15. An inner
// decision gets none, because the next point already ends its state. A decision in column 19 puts
// the Terminator at 20, so IDLE still exists but has width 0.
INSTANTIATE_TEST_SUITE_P(
    Positions, DeriveStatesTable,
    ::testing::Values(DeriveCase{"DefaultsOnly", {}, {{"IDLE", 0, 20, false, ""}}, -1},
                      DeriveCase{"ControlPointsIn0_2_5",
                                 {{Ctrl0, 2}, {Ctrl1, 5}},
                                 {{"s0", 0, 2, false, "2 cycles"},
                                  {"s1", 2, 3, false, "3 cycles"},
                                  {"IDLE", 5, 15, false, ""}},
                                 -1},
                      DeriveCase{"TrailingDecisionGetsTerminator",
                                 {{Ctrl0, 2}, {StatusBand, 4}},
                                 {{"s0", 0, 2, false, "2 cycles"},
                                  {"s1", 2, 2, false, "2 cycles"},
                                  {"s2", 4, 1, true, "Indefinite"},
                                  {"IDLE", 5, 15, false, ""}},
                                 5},
                      DeriveCase{"InnerDecisionHasNoTerminator",
                                 {{StatusBand, 2}, {Ctrl0, 4}},
                                 {{"s0", 0, 2, false, "2 cycles"},
                                  {"s1", 2, 2, true, "Indefinite"},
                                  {"IDLE", 4, 16, false, ""}},
                                 -1},
                      DeriveCase{"DecisionInLastColumnLeavesZeroWidthIdle",
                                 {{StatusBand, 19}},
                                 {{"s0", 0, 19, false, "19 cycles"},
                                  {"s1", 19, 1, true, "Indefinite"},
                                  {"IDLE", 20, 0, false, ""}},
                                 20},
                      DeriveCase{"PointsOfSeveralBandsShareOnePosition",
                                 {{AddrBand, 1}, {Ctrl0, 1}, {Ctrl1, 1}},
                                 {{"s0", 0, 1, false, "1 cycle"}, {"IDLE", 1, 19, false, ""}},
                                 -1}),
    [](const auto& info) { return std::string(info.param.Name); });

// Without a state panel DeriveStates creates neither states nor a Terminator, even though the
// decision point is the rightmost.
TEST(DeriveStates, NeedsAPanelToDoAnything) {
    TWform wf;
    AddPt(wf, DataBand, 0);
    AddPt(wf, StatusBand, 3);
    wf.DeriveStates();
    EXPECT_TRUE(wf.States().empty());
    EXPECT_EQ(wf.Terminator(), nullptr);
    // The panel and derivation come with the first show.
    wf.PrepareForShow(AllBandsMask);
    EXPECT_EQ(wf.States().size(), 3u);
    EXPECT_NE(wf.Terminator(), nullptr);
}

TEST(DeriveStates, LabelsUseDurationAndLongDuration) {
    TWform wf;
    Show(wf);
    AddPt(wf, Ctrl0, 1);
    AddPt(wf, Ctrl0, 4);
    wf.DeriveStates();
    TStateRec& s1 = wf.States()[1]->Rec;
    s1.LongDuration = 1;
    s1.Duration = 40;
    // Refreshes the hints from the records without deriving again, so s1 now shows its Duration of
    // 40 and not its 3 columns.
    wf.LabelStates(); // as after the duration dialog
    EXPECT_EQ(wf.States()[1]->Hint, "40 cycles");
    wf.DeriveStates();
    EXPECT_EQ(wf.States()[0]->Hint, "1 cycle");
    // Cycles follows the drawn width, 4 - 1 = 3, while a Duration marked by LongDuration survives
    // the derivation.
    EXPECT_EQ(s1.Cycles, 3);
    EXPECT_EQ(s1.Duration, 40);
    EXPECT_EQ(wf.States()[1]->Hint, "40 cycles");
    EXPECT_EQ(wf.States()[1]->Index, 1);
    EXPECT_EQ(wf.States()[2]->Caption, "IDLE");
}

// Records belong to state indexes, not to positions.
TEST(DeriveStates, RecordsStayWithStateIndexes) {
    TWform wf;
    Show(wf);
    AddPt(wf, Ctrl0, 3);
    AddPt(wf, Ctrl1, 5);
    wf.DeriveStates();
    SetMarkers(wf, {0xA, 0xB, 0x1D});

    // Splits s0 and makes four states out of three. Index 1 now covers columns 1 to 3 yet keeps B,
    // and the zero record goes to index 2, not to the state that begins at the new point.
    AddPt(wf, DataBand, 1);
    wf.DeriveStates();
    EXPECT_EQ(ViewStates(wf), (std::vector<StateView>{{"s0", 0, 1, false, "1 cycle"},
                                                      {"s1", 1, 2, false, "2 cycles"},
                                                      {"s2", 3, 2, false, "2 cycles"},
                                                      {"IDLE", 5, 15, false, ""}}));
    // A and B shift right in time; the last state before IDLE is new; IDLE keeps its record.
    EXPECT_EQ(Markers(wf), (std::vector<int>{0xA, 0xB, 0, 0x1D}));
}

TEST(DeriveStates, NewStateAfterTriggerStateIsZeroFilled) {
    TWform wf;
    Show(wf);
    AddPt(wf, Ctrl0, 3);
    wf.DeriveStates();
    wf.States()[0]->Rec.IntTrigger = 1;

    AddPt(wf, Ctrl1, 1);
    wf.DeriveStates();
    ASSERT_EQ(wf.States().size(), 3u);
    EXPECT_EQ(wf.States()[0]->Rec.IntTrigger, 1);
    EXPECT_EQ(wf.States()[0]->Rec.Cycles, 1);
    // Everything but the width fields stays zero (3 - 1 = 2 columns), so a trigger copied over
    // from s0 would fail the comparison.
    TStateRec expected;
    expected.Cycles = 2;
    expected.Duration = 2;
    EXPECT_EQ(wf.States()[1]->Rec, expected);
}

TEST(DeriveStates, DeletingTrailingDecisionDropsTerminatorAndLaterRecords) {
    TWform wf;
    Show(wf);
    AddPt(wf, Ctrl0, 2);
    TActPt* decision = AddPt(wf, StatusBand, 4);
    wf.DeriveStates();
    SetMarkers(wf, {1, 2, 3, 9});

    // No DeriveStates follows, because DeleteActPt has already updated the states and the
    // Terminator. Four states shrink to two, and IDLE keeps marker 9 although its index drops from
    // 3 to 1.
    const TDeleteResult result = wf.DeleteActPt(decision);
    EXPECT_TRUE(result.Found);
    EXPECT_EQ(wf.Terminator(), nullptr);
    EXPECT_EQ(wf.CountPositions(), 2);
    EXPECT_EQ(ViewStates(wf), (std::vector<StateView>{{"s0", 0, 2, false, "2 cycles"},
                                                      {"IDLE", 2, 18, false, ""}}));
    EXPECT_EQ(Markers(wf), (std::vector<int>{1, 9}));

    // s1 and s2 are gone for good: the states that take their places start from zero.
    AddPt(wf, Ctrl1, 4);
    AddPt(wf, Ctrl1, 6);
    wf.DeriveStates();
    EXPECT_EQ(Markers(wf), (std::vector<int>{1, 0, 0, 9}));
}

TEST(DeriveStates, StateThatStopsBeingADecisionLosesFlowBitAndLongDuration) {
    TWform wf;
    Show(wf);
    AddPt(wf, Ctrl0, 1);
    TActPt* decision = AddPt(wf, StatusBand, 2);
    AddPt(wf, Ctrl0, 4);
    wf.DeriveStates();
    TStateRec& s2 = wf.States()[2]->Rec;
    ASSERT_EQ(s2.Decision, 1);
    s2.FlowState = TStateRec::FlowStateBit | 2;
    // This accessor and LongDuration name the same byte, so LongDuration is now 5 as well. In a
    // plain state that value would count as a long duration, so it has to be cleared when the
    // decision leaves.
    s2.FlowStbHPeriod() = 5;
    s2.FlowLogic = 0x42;

    // The decision point moves right: index 2 now begins at the column-4 control point.
    wf.MoveActPt(*decision, ApLeft(5));
    // Positions are now 0, 1, 4, 5 and the Terminator at 6, so index 2 turns from a decision state
    // into a plain one and index 3 gets a new record.
    wf.DeriveStates();
    EXPECT_EQ(ViewStates(wf)[2], (StateView{"s2", 4, 1, false, "1 cycle"}));
    EXPECT_EQ(s2.FlowState, 2);
    EXPECT_EQ(s2.LongDuration, 0);
    EXPECT_EQ(s2.Duration, 1);
    EXPECT_EQ(s2.FlowLogic, 0x42); // the other flow parameters stay
    EXPECT_EQ(ViewStates(wf)[3], (StateView{"s3", 5, 1, true, "Indefinite"}));
    EXPECT_EQ(wf.States()[3]->Rec.FlowState, 0);
}

// The flow bit is cleared in a plain state whatever it was before, whereas the long duration is
// cleared only when the state has just stopped being a decision state.
TEST(DeriveStates, NonDecisionStateNeverKeepsFlowBit) {
    TWform wf;
    Show(wf);
    AddPt(wf, Ctrl0, 3);
    wf.DeriveStates();
    // As a damaged file could hold it: a plain state marked as flow state, with a long duration.
    TStateRec& s0 = wf.States()[0]->Rec;
    s0.FlowState = TStateRec::FlowStateBit | 1;
    s0.LongDuration = 1;
    s0.Duration = 30;
    wf.DeriveStates();
    EXPECT_EQ(s0.FlowState, 1);
    EXPECT_EQ(s0.LongDuration, 1); // it was no decision state, so its long duration is kept
    EXPECT_EQ(s0.Duration, 30);
}

TEST(DeriveStates, RecordsLoadedWithPanelsAreLaidOutAgain) {
    TWform wf;
    TStateRec a;
    a.IntTrigger = 1;
    wf.AppendStatePanel(999, 5, a); // stored places need not match the points
    wf.AppendStatePanel(1, 2, TStateRec{});
    // Show is not called here, so there are no default points and the column-0 position has to be
    // added by hand.
    AddPt(wf, DataBand, 0);
    AddPt(wf, Ctrl0, 6);
    wf.DeriveStates();
    EXPECT_EQ(ViewStates(wf), (std::vector<StateView>{{"s0", 0, 6, false, "6 cycles"},
                                                      {"IDLE", 6, 14, false, ""}}));
    EXPECT_EQ(wf.States()[0]->Rec.IntTrigger, 1);
}

TEST(CountPositions, CountsDistinctLeftsWithTheTerminator) {
    TWform wf;
    Show(wf);
    EXPECT_EQ(wf.CountPositions(), 1);
    for (int c = 1; c <= 6; ++c) {
        AddPt(wf, Ctrl0, c);
    }
    AddPt(wf, Ctrl1, 3); // a shared position
    EXPECT_EQ(wf.CountPositions(), 7);
    TActPt* decision = AddPt(wf, StatusBand, 7);
    // AddPt does not build the Terminator, so the decision point adds just one position.
    // RebuildTerminator then adds the one at column 8.
    EXPECT_EQ(wf.CountPositions(), 8);
    wf.RebuildTerminator();
    EXPECT_EQ(wf.CountPositions(), 9); // 7 states and IDLE no longer fit
    wf.DeleteActPt(decision);
    AddPt(wf, Ctrl0, 7);
    wf.DeriveStates();
    EXPECT_EQ(wf.CountPositions(), 8);
    EXPECT_EQ(wf.States().size(), 8u); // s0..s6 and IDLE
    AddPt(wf, Ctrl0, 9);
    EXPECT_EQ(wf.CountPositions(), 9);
}

TEST(Terminator, IsListedOnlyInTheWaveformAndNeverDuplicated) {
    TWform wf;
    Show(wf);
    TActPt* decision = AddPt(wf, StatusBand, 3);
    // Repeats both calls that can create the Terminator, so that a leftover from an earlier round
    // would show up in the count below.
    for (int i = 0; i < 3; ++i) {
        wf.DeriveStates();
        wf.RebuildTerminator();
    }
    const TActPt* term = wf.Terminator();
    ASSERT_NE(term, nullptr);
    EXPECT_EQ(std::count(wf.ActPts().begin(), wf.ActPts().end(), term), 1);
    EXPECT_TRUE(term->IsTerminator());
    EXPECT_EQ(term->BandIndex(), NoBand);
    EXPECT_FALSE(term->Visible);
    EXPECT_FALSE(term->Enabled);
    for (int b = 0; b < BandCount; ++b) {
        for (const auto& pt : wf.Band(b).ActPts()) {
            EXPECT_NE(pt.get(), term);
        }
    }
    // It is no band's point, so it cannot be deleted as one.
    EXPECT_FALSE(wf.RemoveActPt(wf.Terminator()));
    // A point further right makes the decision an inner one.
    AddPt(wf, Ctrl0, 6);
    wf.DeriveStates();
    EXPECT_EQ(wf.Terminator(), nullptr);
    // Beyond the column-6 point the decision is rightmost again, so the Terminator comes back at
    // column 8 + 1 = 9.
    wf.MoveActPt(*decision, ApLeft(8));
    wf.DeriveStates();
    ASSERT_NE(wf.Terminator(), nullptr);
    EXPECT_EQ(wf.Terminator()->Left, ApLeft(9));
    wf.Clear();
    EXPECT_EQ(wf.Terminator(), nullptr);
    EXPECT_TRUE(wf.ActPts().empty());
}

TEST(WformQueries, PositionsPointsAndStates) {
    TWform wf;
    Show(wf);
    AddPt(wf, Ctrl0, 2);
    TActPt* decision = AddPt(wf, StatusBand, 5);
    wf.DeriveStates();
    // The queries take a state's left edge, which lies 8 pixels right of the point's Left:
    // ApLeft(5) is 223, so at5 is 231.
    const int at5 = ApLeft(5) + StateLeftOffset;

    EXPECT_TRUE(wf.IsDecisionAt(at5));
    EXPECT_FALSE(wf.IsDecisionAt(at5 - StateLeftOffset)); // compares Left + 8
    EXPECT_FALSE(wf.IsDecisionAt(ApLeft(2) + StateLeftOffset));
    EXPECT_TRUE(wf.HasActPtAt(ApLeft(2) + StateLeftOffset));
    EXPECT_TRUE(wf.HasActPtAt(ApLeft(6) + StateLeftOffset)); // the Terminator
    EXPECT_FALSE(wf.HasActPtAt(ApLeft(3) + StateLeftOffset));

    EXPECT_EQ(wf.StateIndexAt(at5), 2);
    EXPECT_EQ(wf.StateIndexAt(ApLeft(6) + StateLeftOffset), 3); // IDLE
    // Only an exact edge matches. A miss returns 0, which is also the index of s0, so the result
    // alone cannot tell the two apart.
    EXPECT_EQ(wf.StateIndexAt(at5 + 1), 0);

    struct Case {
        int x;
        int cycles;
    };
    // The result is the distance to the nearest point strictly left of x, divided by 29 and
    // rounded down. ApLeft(4) + 28 is 222 and the column-2 point is at 136, so 86 / 29 gives 2.
    const Case cycles[] = {{ApLeft(0), 0},     // nothing left of it
                           {ApLeft(0) + 1, 0}, // 1 pixel
                           {ApLeft(1), 1},      {ApLeft(2), 2},
                           {ApLeft(2) + 1, 0},                   // the column-2 point is nearest
                           {ApLeft(4) + 28, 2}, {ApLeft(9), 3}}; // from the Terminator
    for (const Case& c : cycles) {
        EXPECT_EQ(wf.CyclesSinceLeft(c.x), c.cycles) << "x = " << c.x;
    }
    // A point 1000 pixels or more to the left counts as none (only a damaged file puts one there).
    TWform far;
    AddPt(far, Ctrl0, 0)->Left = -400;
    // 599 + 400 = 999 pixels still count and give 34 whole columns; one pixel more reaches the
    // limit.
    EXPECT_EQ(far.CyclesSinceLeft(599), 34);
    EXPECT_EQ(far.CyclesSinceLeft(600), 0);

    EXPECT_FALSE(wf.AtIdle(*decision)); // the Terminator stands right of it
    const TActPt* ctrl = wf.Band(Ctrl0).RightMost();
    EXPECT_FALSE(wf.AtIdle(*ctrl));
    // This also drops the Terminator, so IDLE now begins at the column-2 point.
    wf.DeleteActPt(decision);
    EXPECT_TRUE(wf.AtIdle(*wf.Band(Ctrl0).RightMost()));
}

} // namespace
} // namespace tarv
