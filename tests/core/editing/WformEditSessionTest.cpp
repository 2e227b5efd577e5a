/*
 * Checks the waveform editing session by playing pointer gestures on a small in-memory waveform
 * and comparing both the returned outcome and the resulting model. A test fills the waveform with
 * points, derives its states and binds the session. It then presses, moves and releases, and reads
 * prompts, redraw mask, readout and change flags from the outcome. A refused release leaves the
 * session waiting, and only an answer to the error dialog ends that gesture. Saved bytes serve as
 * the measure of an unchanged waveform, while state views and record markers show how derivation
 * carried the state records along.
 */
#include "WformEditSession.h"

#include "ModelTestUtil.h"
#include "ProjectFile.h"
#include "WformSnapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace tarv {

// Lets gtest print a prompt when a comparison fails. It stands outside the unnamed namespace
// because argument-dependent lookup from inside gtest would not find it there.
std::ostream& operator<<(std::ostream& os, const TEditPrompt& p) {
    // A kind that is neither Warning nor Message prints as ErrorDialog, so a new kind would need
    // its own branch here. An error dialog with an Undo button reads ErrorDialog("text", Undo).
    const char* kind = p.Kind == TEditPromptKind::Warning   ? "Warning"
                       : p.Kind == TEditPromptKind::Message ? "Message"
                                                            : "ErrorDialog";
    return os << kind << "(\"" << p.Text << "\"" << (p.UndoButton ? ", Undo" : "") << ")";
}

namespace {

using test::AddPt;
using test::Markers;
using test::SetMarkers;
using test::Show;
using test::StateView;
using test::ViewStates;

using S = TWformEditSession;
constexpr int Ctrl0 = FirstCtrlBand;
constexpr int Ctrl1 = FirstCtrlBand + 1;
constexpr int Ctrl2 = FirstCtrlBand + 2;

// Warnings and messages are expected without an Undo button; only Err can ask for one.
TEditPrompt Warn(const char* text) {
    return {TEditPromptKind::Warning, text, false};
}
TEditPrompt Msg(std::string text) {
    return {TEditPromptKind::Message, std::move(text), false};
}
// The flag is part of what the tests check: a point just placed gives a dialog without Undo, a
// dragged point gives one with it.
TEditPrompt Err(const char* text, bool undo) {
    return {TEditPromptKind::ErrorDialog, text, undo};
}
using Prompts = std::vector<TEditPrompt>;

// IDLE takes the rest of the row, so its length follows from its column: Idle(3) expects
// CycleCount - 3 cycles. It has no hint text.
StateView Idle(int column) {
    return {"IDLE", column, CycleCount - column, false, ""};
}
// The hint is built from the length, with the singular for 1 only: St(1, 1, 3) is s1 in columns 1
// to 3 with the hint "3 cycles".
StateView St(int index, int column, int cycles) {
    return {std::string("s").append(std::to_string(index)), column, cycles, false,
            cycles == 1 ? "1 cycle" : std::to_string(cycles) + " cycles"};
}
// The hint stays "Indefinite" whatever the length. The length is 1 when the decision point is the
// last point, since IDLE then starts in the next column; with a later point it reaches up to that
// one, as in Decision(1, 3, 2) before a point in column 5.
StateView Decision(int index, int column, int cycles = 1) {
    return {std::string("s").append(std::to_string(index)), column, cycles, true, "Indefinite"};
}

// Pointer x on the graticule line of a column.
constexpr int X(int column) {
    // Tests add a few pixels to this to check snapping: X(7) + 10 and X(7) - 5 both belong to
    // column 7.
    return 85 + CycleWidth * column;
}

// Carries no level or data code. A test that needs a particular value calls AddPt itself and
// derives again.
struct PointAt {
    int Band;
    int Column;
};

class EditSession : public ::testing::Test {
protected:
    // Show gives the data band and the control bands their point in column 0 and leaves the
    // address and status bands empty. That is why tests expect one point more in a control band
    // than they add.
    void SetUp() override { Show(wf); }

    // Adds points besides the default column-0 ones, derives, and binds the session.
    void Start(const std::vector<PointAt>& points = {}) {
        for (const PointAt& p : points) {
            AddPt(wf, p.Band, p.Column);
        }
        // Derivation comes before Bind so that the session starts on a waveform whose states and
        // Terminator match its points. A test may call Start again: the new points join those
        // already there, and the session is bound afresh.
        wf.DeriveStates();
        s.Bind(&wf);
    }

    // Two equal results mean that everything a project file keeps of the waveform is the same.
    // Derived states are compared separately through ViewStates. A point still being placed is
    // held by the session and does not show up here.
    std::vector<std::uint8_t> Bytes() const {
        std::vector<std::uint8_t> out;
        SaveWform(out, wf);
        return out;
    }

    // The result is sorted, so it says nothing about the order of the band's own list. Two points
    // in one column would give that column twice.
    std::vector<int> Columns(int band) const {
        std::vector<int> out;
        for (const auto& pt : wf.Band(band).ActPts()) {
            out.push_back(pt->Column());
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // Returns null when the column holds no point of the band. Many callers dereference the result
    // at once, so they must ask only for points they know to exist.
    TActPt* At(int band, int column) const { return wf.Band(band).FindAt(ApLeft(column)); }

    // The move between press and release matters although the pointer stays put: a press without a
    // move gets its column by another calculation, which can give a different column for the same
    // x.
    TEditOutcome Place(int band, int column) {
        s.PressBand(band, X(column));
        s.Move(X(column));
        return s.Release(X(column));
    }

    // Returns the outcome of the release only. What the press reports, such as a lifted clock
    // mark, is lost, so tests that need it call PressPoint themselves. The point may be deleted by
    // the release, so the reference can be dead afterwards.
    TEditOutcome Drag(TActPt& pt, int column) {
        s.PressPoint(pt);
        s.Move(X(column));
        return s.Release(X(column));
    }

    // The waveform is declared before the session, so it is destroyed after it and the pointer the
    // session holds stays valid for the session's whole life.
    TWform wf;
    TWformEditSession s;
};

// ---- Deleting

TEST_F(EditSession, DeleteDerivesAgainAndRedrawsOnlyWhenAsked) {
    Start({{Ctrl0, 2}, {Ctrl1, 5}});
    // Columns 0, 2 and 5 give s0, s1 and IDLE, hence three markers. They show which record
    // survives when the number of states changes.
    SetMarkers(wf, {11, 22, 99});

    TEditOutcome out = s.DeleteActPt(*At(Ctrl1, 5), false);
    EXPECT_TRUE(out.Prompts.empty());
    EXPECT_EQ(out.RedrawBands, 0);
    EXPECT_TRUE(out.StatesChanged);
    EXPECT_TRUE(out.ModelChanged);
    EXPECT_FALSE(out.ClockMarksChanged);
    EXPECT_EQ(ViewStates(wf), (std::vector<StateView>{{"s0", 0, 2, false, "2 cycles"}, Idle(2)}));
    // s0 keeps its record, IDLE its own; the record of s1 is gone.
    EXPECT_EQ(Markers(wf), (std::vector<int>{11, 99}));

    // Only the points in column 0 remain, so IDLE starts at 0 and the record of s0 goes as well.
    // With the second argument true the outcome names the band to draw.
    out = s.DeleteActPt(*At(Ctrl0, 2), true);
    EXPECT_EQ(out.RedrawBands, TBandMask(1u << Ctrl0));
    EXPECT_EQ(ViewStates(wf), (std::vector<StateView>{Idle(0)}));
    EXPECT_EQ(Markers(wf), (std::vector<int>{99}));
}

TEST_F(EditSession, DeleteTrailingDecisionPointTakesTerminatorAndMark) {
    Start({{Ctrl0, 2}, {StatusBand, 4}});
    ASSERT_TRUE(s.ClockMarks().Marked(4));
    ASSERT_NE(wf.Terminator(), nullptr);
    // The session now holds a pointer to the very point that is deleted next. Unless the deletion
    // clears it, a later menu command would use a dead point.
    s.SetMenuPt(At(StatusBand, 4)->AsStatus());

    const TEditOutcome out = s.DeleteActPt(*At(StatusBand, 4), false);
    EXPECT_TRUE(out.ClockMarksChanged);
    EXPECT_FALSE(s.ClockMarks().Marked(4));
    EXPECT_EQ(s.MenuPt(), nullptr);
    EXPECT_EQ(wf.Terminator(), nullptr);
    EXPECT_EQ(out.RedrawBands, 0);
    EXPECT_EQ(ViewStates(wf), (std::vector<StateView>{{"s0", 0, 2, false, "2 cycles"}, Idle(2)}));
}

TEST_F(EditSession, DeleteOfAPointNotInItsBandSaysSoAndStillAppliesIdleRules) {
    Start({{Ctrl0, 3}});
    // The right-most data point fetches the next FIFO data at IDLE, which the IDLE rules refuse.
    AddPt(wf, DataBand, 3, DataCodes::ActivateNext);
    wf.DeriveStates();
    // The name set here is what the message below must end with. The session takes it by the band
    // index of the point, although the point belongs to another waveform.
    s.SetBandName(Ctrl2, "RD#");

    TWform other;
    Show(other);
    TActPt* foreign = AddPt(other, Ctrl2, 4);
    const TEditOutcome out = s.DeleteActPt(*foreign, true);
    EXPECT_EQ(out.Prompts, (Prompts{Msg("AP not found in band: RD#")}));
    EXPECT_EQ(At(DataBand, 3)->AsData()->DataCode, DataCodes::ActivateSame);
    EXPECT_EQ(out.RedrawBands, TBandMask(1u << DataBand));
    // The IDLE rules changed a data code but no position, so the states are left as they were even
    // though a band must be drawn again.
    EXPECT_FALSE(out.StatesChanged);
    EXPECT_EQ(other.Band(Ctrl2).ActPts().size(), 2u);

    // The Terminator belongs to no band.
    const auto before = Bytes();
    // Adds a decision point right of column 3 to the existing points. Being last, it brings a
    // Terminator with it.
    Start({{StatusBand, 5}});
    const auto withDecision = Bytes();
    const TEditOutcome term = s.DeleteActPt(*wf.Terminator(), true);
    EXPECT_EQ(term.Prompts, (Prompts{Msg("AP not found in band: ")}));
    EXPECT_EQ(Bytes(), withDecision);
    // Makes sure that the second Start really altered the waveform, so that the comparison above
    // does not pass for an empty reason.
    EXPECT_NE(before, withDecision);
}

TEST_F(EditSession, DeleteThatLeavesAnAddressPointAtIdleWarnsAfterwards) {
    Start({{AddrBand, 2}, {Ctrl0, 4}});
    // With column 4 gone, column 2 is the last position and so becomes IDLE, where an address
    // point may not stand. It is deleted too, which leaves column 0 alone, and both bands need
    // drawing.
    const TEditOutcome out = s.DeleteActPt(*At(Ctrl0, 4), true);
    EXPECT_EQ(out.Prompts, (Prompts{Warn(TWform::AddrDeletedWarning)}));
    EXPECT_EQ(out.RedrawBands, TBandMask(1u << Ctrl0 | 1u << AddrBand));
    EXPECT_TRUE(wf.Band(AddrBand).Empty());
    EXPECT_EQ(ViewStates(wf), (std::vector<StateView>{Idle(0)}));
}

TEST_F(EditSession, ClockRowIsMarkedFromTheModel) {
    Start({{StatusBand, 2}, {Ctrl0, 3}, {StatusBand, 6}});
    for (int c = 0; c < CycleCount; ++c) {
        EXPECT_EQ(s.ClockMarks().Marked(c), c == 2 || c == 6) << c;
    }
    // Marking again from unchanged points reports no change, so a caller may do it freely without
    // causing a redraw.
    EXPECT_FALSE(s.RemarkClockRow().ClockMarksChanged);

    // The decision menu's Delete: the point goes without a band redraw, then the row is marked
    // again from the points.
    TEditOutcome out = s.DeleteActPt(*At(StatusBand, 2), false);
    // Append joins both outcomes, so the flag is checked for the pair, whichever of the two calls
    // cleared the mark.
    out.Append(s.RemarkClockRow());
    EXPECT_TRUE(out.ClockMarksChanged);
    for (int c = 0; c < CycleCount; ++c) {
        EXPECT_EQ(s.ClockMarks().Marked(c), c == 6) << c;
    }

    // Another waveform: its own marks only.
    TWform other;
    Show(other);
    AddPt(other, StatusBand, 9);
    other.DeriveStates();
    // Binding replaces the marks as a whole: column 6 of the first waveform must not stay marked.
    s.Bind(&other);
    for (int c = 0; c < CycleCount; ++c) {
        EXPECT_EQ(s.ClockMarks().Marked(c), c == 9) << c;
    }
}

// ---- Placing

struct NewValueCase {
    int Band;
    std::uint8_t RightMost; // value of the band's right-most point
    std::uint8_t Expected;
};

TEST_F(EditSession, NewPointTakesItsValueFromTheBandsRightMostPoint) {
    // The new point takes the opposite of the right-most one. For control points only High gives
    // Low, so TriState gives High. For data points the activating codes give DeactivateSame and
    // the deactivating ones ActivateSame, so the Crc and Next variants are not carried over.
    const NewValueCase cases[] = {
        {Ctrl0, CtlLevels::High, CtlLevels::Low},
        {Ctrl0, CtlLevels::Low, CtlLevels::High},
        {Ctrl0, CtlLevels::TriState, CtlLevels::High},
        {DataBand, DataCodes::ActivateSame, DataCodes::DeactivateSame},
        {DataBand, DataCodes::ActivateCrc, DataCodes::DeactivateSame},
        {DataBand, DataCodes::DeactivateSame, DataCodes::ActivateSame},
        {DataBand, DataCodes::DeactivateNext, DataCodes::ActivateSame},
    };
    for (const NewValueCase& c : cases) {
        TWform w;
        Show(w);
        // The right-most point decides, not the first.
        TActPt* right = AddPt(w, c.Band, 6, c.RightMost);
        // This point is added later but stands further left and has a different value. A session
        // that read the last point of the list instead of the right-most one would give the wrong
        // value.
        AddPt(w, c.Band, 3, c.RightMost == 1 ? 2 : 1);
        if (TCtrlActPt* ctrl = right->AsCtrl()) {
            ctrl->Level = c.RightMost;
        }
        w.DeriveStates();
        TWformEditSession e;
        e.Bind(&w);
        // The value is settled at the press, before any move, so it can be read from the session's
        // own point while the waveform does not have it yet.
        e.PressBand(c.Band, X(8));
        ASSERT_NE(e.MovingPt(), nullptr);
        const TActPt& pt = *e.MovingPt();
        const std::uint8_t value = pt.AsCtrl() ? pt.AsCtrl()->Level : pt.AsData()->DataCode;
        EXPECT_EQ(value, c.Expected) << "band " << c.Band << " right-most " << int(c.RightMost);
        // Once placed, its band is drawn again, which gives a control point its output bit.
        e.Move(X(8));
        const TEditOutcome out = e.Release(X(8));
        // The point is looked up again after the release, since a release may also delete the
        // point it was handed.
        const TActPt* placed = w.Band(c.Band).FindAt(ApLeft(8));
        ASSERT_NE(placed, nullptr);
        EXPECT_NE(out.RedrawBands & (1u << c.Band), 0u);
        if (const TCtrlActPt* ctrl = placed->AsCtrl()) {
            EXPECT_EQ(ctrl->OutputBit, c.Expected == CtlLevels::High ? 1 : 0);
        }
    }
}

// Redrawing a band puts its list in horizontal order, the order a project file keeps its points
// in: points placed or dragged out of order are stored from left to right.
TEST_F(EditSession, RedrawnBandsKeepTheirPointsInHorizontalOrder) {
    Start();
    // Reads the list as it stands, without the sorting that Columns does; sorting would hide the
    // very thing this test is about.
    const auto listed = [this](int band) {
        std::vector<int> out;
        for (const auto& pt : wf.Band(band).ActPts()) {
            out.push_back(pt->Column());
        }
        return out;
    };
    // The point in column 6 also keeps IDLE to the right of the address points placed below. At
    // IDLE they would be deleted instead of listed.
    Place(Ctrl0, 6);
    Place(Ctrl0, 3);
    EXPECT_EQ(listed(Ctrl0), (std::vector<int>{0, 3, 6}));
    Place(AddrBand, 4);
    Place(AddrBand, 2);
    EXPECT_EQ(listed(AddrBand), (std::vector<int>{2, 4}));
    Place(StatusBand, 5);
    Place(StatusBand, 1);
    EXPECT_EQ(listed(StatusBand), (std::vector<int>{1, 5}));
    // The point crosses its neighbour in column 3, so its place in the list must change too, not
    // only its Left.
    Drag(*At(Ctrl0, 6), 1);
    EXPECT_EQ(listed(Ctrl0), (std::vector<int>{0, 1, 3}));
}

TEST_F(EditSession, PressOnABandRowStartsPlacingAndMovesSnapToColumns) {
    Start({{Ctrl0, 2}});
    const auto before = Bytes();
    const auto states = ViewStates(wf);

    // A press does not snap: for x 200 the point gets Left 192, which is on no column, while the
    // readout already names cycle 4. The first move brings it onto a column.
    TEditOutcome out = s.PressBand(StatusBand, 200);
    EXPECT_TRUE(s.Placing());
    EXPECT_FALSE(s.Snapped());
    ASSERT_NE(s.NewPt(), nullptr);
    // The reference stays good through the moves below, because a move changes this same object.
    const TActPt& pt = *s.NewPt();
    EXPECT_TRUE(pt.IsDecision());
    EXPECT_EQ(pt.Left, 192);
    EXPECT_EQ(pt.Top, ActPtTop(StatusBand));
    EXPECT_EQ(pt.Width, DecisionPtWidth);
    EXPECT_EQ(pt.Height, DecisionPtHeight);
    EXPECT_EQ(pt.AsStatus()->ReExecute, 1);
    EXPECT_EQ(out.Readout.Indicator, TReadoutChange::Show);
    EXPECT_EQ(out.Readout.Cycle, 4);

    out = s.Move(X(7) + 10);
    EXPECT_TRUE(s.Snapped());
    EXPECT_EQ(pt.Left, ApLeft(7));
    EXPECT_TRUE(out.MovingPtChanged);
    EXPECT_EQ(out.Readout.Cycle, 7);
    EXPECT_EQ(out.Readout.DeltaT, TReadoutChange::Show);
    EXPECT_EQ(out.Readout.DeltaTCycles, 5); // from the point in column 2
    // Within the same column nothing moves.
    EXPECT_FALSE(s.Move(X(7) - 5).MovingPtChanged);

    // Until the release the waveform is untouched and other presses are ignored.
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(ViewStates(wf), states);
    EXPECT_FALSE(s.PressBand(Ctrl1, X(3)).MovingPtChanged);
    EXPECT_FALSE(s.PressPoint(*At(Ctrl0, 2)).MovingPtChanged);
    EXPECT_FALSE(s.Dragging());
}

// One placing gesture with its expected end. Points are added to the default ones, and States is
// what the waveform must show afterwards whether the point stayed or went.
struct PlaceCase {
    const char* Name;
    std::vector<PointAt> Points;
    int Band;
    int PressX;
    bool Moved; // one move to PressX before the release
    Prompts Shown;
    int Column; // of the placed point; -1: it is gone
    std::vector<StateView> States;
};

// Gives gtest a readable name for a failing case; without it the parameter would be printed as raw
// bytes.
void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.Name;
}

// The fixture already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class PlaceRelease : public EditSession, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(PlaceRelease, OutcomeFollowsTheRules) {
    const PlaceCase& c = GetParam();
    Start(c.Points);
    const auto before = Bytes();
    const auto columnsBefore = Columns(c.Band);
    s.PressBand(c.Band, c.PressX);
    if (c.Moved) {
        s.Move(c.PressX);
    }
    const TEditOutcome out = s.Release(c.PressX);
    EXPECT_EQ(out.Prompts, c.Shown);
    // Whatever became of the point, the gesture is over: the session may keep no pointer to it and
    // the cycle indicator is hidden.
    EXPECT_FALSE(s.Placing());
    EXPECT_EQ(s.MovingPt(), nullptr);
    EXPECT_EQ(s.NewPt(), nullptr);
    EXPECT_EQ(out.Readout.Indicator, TReadoutChange::Hide);
    // A refused point must leave no trace, neither in the band nor in the saved bytes.
    if (c.Column < 0) {
        EXPECT_EQ(Columns(c.Band), columnsBefore);
        EXPECT_EQ(Bytes(), before);
    } else {
        // The expected columns are the old ones plus the new one, so a case fails too if placing
        // disturbs another point of the band.
        auto expected = columnsBefore;
        expected.push_back(c.Column);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Columns(c.Band), expected);
        EXPECT_TRUE(out.ModelChanged);
        EXPECT_TRUE(out.StatesChanged);
        EXPECT_NE(out.RedrawBands & (1u << c.Band), 0u);
        const TActPt* pt = At(c.Band, c.Column);
        ASSERT_NE(pt, nullptr);
        EXPECT_TRUE(pt->Visible);
    }
    EXPECT_EQ(ViewStates(wf), c.States);
}

// States follow from the distinct columns in use. With a point in column 4 and one placed in
// column 1, the positions 0, 1 and 4 give s0 for 1 cycle, s1 for 3 and IDLE from 4. A decision
// point in column 3 that comes last puts IDLE in column 4, which is why an address point placed
// there is refused.
INSTANTIATE_TEST_SUITE_P(
    EditSession, PlaceRelease,
    ::testing::Values(
        PlaceCase{"DataColumn0IsRedundant",
                  {},
                  DataBand,
                  X(0),
                  true,
                  {Warn(S::RedundantActPt)},
                  -1,
                  {Idle(0)}},
        PlaceCase{"DecisionOnDecisionIsRedundant",
                  {{StatusBand, 3}, {Ctrl0, 5}},
                  StatusBand,
                  X(3),
                  true,
                  {Warn(S::RedundantDecision)},
                  -1,
                  {St(0, 0, 3), Decision(1, 3, 2), Idle(5)}},
        // Never moved: the column of Left + 2 (x - 6), so x = 107 lands in column 0...
        PlaceCase{"UnmovedPressLeftOfColumnOneStaysInColumnZero",
                  {{Ctrl1, 4}},
                  Ctrl0,
                  107,
                  false,
                  {Warn(S::RedundantActPt)},
                  -1,
                  {St(0, 0, 4), Idle(4)}},
        // ...while a move to the same x snaps to the column under the pointer.
        PlaceCase{"MovedPressGoesToTheColumnUnderThePointer",
                  {{Ctrl1, 4}},
                  Ctrl0,
                  107,
                  true,
                  {},
                  1,
                  {St(0, 0, 1), St(1, 1, 3), Idle(4)}},
        PlaceCase{"UnmovedPressOneFurtherReachesColumnOne",
                  {{Ctrl1, 4}},
                  Ctrl0,
                  108,
                  false,
                  {},
                  1,
                  {St(0, 0, 1), St(1, 1, 3), Idle(4)}},
        PlaceCase{"AddressPointAtIdleIsDeleted",
                  {{Ctrl0, 3}},
                  AddrBand,
                  X(3),
                  true,
                  {Warn(S::AddrAtIdleDeleted)},
                  -1,
                  {St(0, 0, 3), Idle(3)}},
        PlaceCase{"AddressPointOnTheTerminatorColumnIsAtIdle",
                  {{StatusBand, 3}},
                  AddrBand,
                  X(4),
                  true,
                  {Warn(S::AddrAtIdleDeleted)},
                  -1,
                  {St(0, 0, 3), Decision(1, 3), Idle(4)}},
        PlaceCase{"AddressPointBeforeIdleStays",
                  {{Ctrl0, 3}},
                  AddrBand,
                  X(1),
                  true,
                  {},
                  1,
                  {St(0, 0, 1), St(1, 1, 2), Idle(3)}},
        PlaceCase{"PointRightOfTrailingDecisionEndsIt",
                  {{StatusBand, 3}},
                  Ctrl0,
                  X(6),
                  true,
                  {},
                  6,
                  {St(0, 0, 3), Decision(1, 3, 3), Idle(6)}}));

TEST_F(EditSession, PlacingKeepsStateRecordsWithTheirIndexes) {
    Start({{Ctrl0, 3}, {Ctrl1, 5}});
    SetMarkers(wf, {11, 22, 99});
    wf.States()[0]->Rec.IntTrigger = 1;
    Place(Ctrl2, 1);
    EXPECT_EQ(ViewStates(wf),
              (std::vector<StateView>{St(0, 0, 1), St(1, 1, 2), St(2, 3, 2), Idle(5)}));
    // Records belong to indexes, not to columns. Column 1 splits the old s0, so the record 22 that
    // covered columns 3 and 4 now sits on s1 in columns 1 and 2. The new s2 starts with an empty
    // record, and IDLE keeps 99 although its index moved from 2 to 3.
    EXPECT_EQ(Markers(wf), (std::vector<int>{11, 22, 0, 99}));
    EXPECT_EQ(wf.States()[0]->Rec.IntTrigger, 1);
    EXPECT_EQ(wf.States()[1]->Rec.IntTrigger, 0);
}

TEST_F(EditSession, PlacedDecisionPointMarksItsColumnAndAsksForTheDialog) {
    Start({{Ctrl0, 2}});
    const TEditOutcome out = Place(StatusBand, 2);
    EXPECT_TRUE(out.Prompts.empty());
    TActPt* pt = At(StatusBand, 2);
    ASSERT_NE(pt, nullptr);
    EXPECT_EQ(out.DecisionDialogPt, pt->AsStatus());
    EXPECT_EQ(pt->AsStatus()->BranchOn1, 1);
    EXPECT_EQ(pt->AsStatus()->BranchOn0, 1);
    EXPECT_TRUE(out.ClockMarksChanged);
    EXPECT_TRUE(s.ClockMarks().Marked(2));
    ASSERT_NE(wf.Terminator(), nullptr);
    // The decision point is last, so the Terminator stands one column to its right and IDLE begins
    // there.
    EXPECT_EQ(wf.Terminator()->Left, ApLeft(3));
    EXPECT_EQ(ViewStates(wf), (std::vector<StateView>{St(0, 0, 2), Decision(1, 2), Idle(3)}));
    // Placing only hands the point out for the dialog. The menu point stays unset until the caller
    // sets it.
    EXPECT_EQ(s.MenuPt(), nullptr);
}

// Seven positions besides column 0: s0..s6 and IDLE, the most a waveform holds.
const std::vector<PointAt> Full = {{Ctrl0, 1}, {Ctrl0, 3},  {Ctrl1, 5}, {Ctrl0, 7},
                                   {Ctrl1, 9}, {Ctrl0, 11}, {Ctrl1, 13}};

TEST_F(EditSession, PlacingANinthPositionOffersDeleteOnly) {
    // The dialog offers no Undo here, but an Undo answer must still work. A placed point has no
    // earlier position to return to, so both answers remove it and give the same waveform.
    for (const TErrAnswer answer : {TErrAnswer::Delete, TErrAnswer::Undo}) {
        TWform w;
        Show(w);
        for (const PointAt& p : Full) {
            AddPt(w, p.Band, p.Column);
        }
        w.DeriveStates();
        std::vector<std::uint8_t> before;
        SaveWform(before, w);
        const auto states = ViewStates(w);
        TWformEditSession e;
        e.Bind(&w);

        // Column 0 and the seven others already make eight positions, so a point in the free
        // column 15 is the ninth.
        e.PressBand(Ctrl2, X(15));
        e.Move(X(15));
        TEditOutcome out = e.Release(X(15));
        EXPECT_EQ(out.Prompts, (Prompts{Err(S::TooManyStates, false)}));
        EXPECT_TRUE(out.ErrorDialogPending());
        EXPECT_TRUE(e.AnswerPending());
        // Waiting for the answer: the point is in the waveform, gestures are ignored.
        EXPECT_EQ(w.Band(Ctrl2).ActPts().size(), 2u);
        EXPECT_FALSE(e.PressBand(Ctrl2, X(16)).MovingPtChanged);

        out = e.AnswerErrorDialog(answer);
        EXPECT_TRUE(out.Prompts.empty());
        EXPECT_FALSE(e.AnswerPending());
        EXPECT_NE(out.RedrawBands & (1u << Ctrl2), 0u);
        std::vector<std::uint8_t> after;
        SaveWform(after, w);
        EXPECT_EQ(after, before);
        EXPECT_EQ(ViewStates(w), states);
    }
}

TEST_F(EditSession, PlacingRightOfATrailingDecisionPointCountsWithoutItsTerminator) {
    // Six positions besides column 0 and a decision point last: its Terminator is the eighth.
    Start({{Ctrl0, 1}, {Ctrl0, 3}, {Ctrl1, 5}, {Ctrl0, 7}, {Ctrl1, 9}, {StatusBand, 11}});
    ASSERT_EQ(wf.CountPositions(), 8);
    // The new point ends the decision state, so the Terminator in column 12 goes as column 14
    // comes. The count stays at eight; counting both would wrongly refuse the point.
    const TEditOutcome out = Place(Ctrl2, 14);
    EXPECT_TRUE(out.Prompts.empty());
    EXPECT_EQ(wf.CountPositions(), 8);
    EXPECT_EQ(wf.Terminator(), nullptr);
    EXPECT_EQ(ViewStates(wf).back(), Idle(14));
}

// ---- Dragging

TEST_F(EditSession, ColumnZeroLevelPointsCannotBeDragged) {
    Start({{Ctrl0, 3}});
    const auto before = Bytes();
    for (int band : {DataBand, Ctrl0, Ctrl1}) {
        TActPt* pt = At(band, 0);
        ASSERT_NE(pt, nullptr);
        const TEditOutcome press = s.PressPoint(*pt);
        EXPECT_FALSE(press.MovingPtChanged);
        // Keep, not Hide: a press that starts no drag has no say over the readout.
        EXPECT_EQ(press.Readout.Indicator, TReadoutChange::Keep);
        EXPECT_FALSE(s.Dragging());
        // The rest of the gesture must do nothing either, since the press took hold of no point.
        EXPECT_FALSE(s.Move(X(6)).MovingPtChanged);
        const TEditOutcome release = s.Release(X(6));
        EXPECT_TRUE(release.Prompts.empty());
        EXPECT_FALSE(release.ModelChanged);
    }
    EXPECT_EQ(Bytes(), before);
}

TEST_F(EditSession, ClickOnAPointChangesNothing) {
    Start({{Ctrl0, 2}, {StatusBand, 4}});
    const auto before = Bytes();
    for (TActPt* pt : {At(Ctrl0, 2), At(StatusBand, 4)}) {
        s.PressPoint(*pt);
        // Released a few pixels off the point's line and without a move, so no new column may be
        // worked out from the pointer.
        const TEditOutcome out = s.Release(X(pt->Column()) + 3);
        EXPECT_TRUE(out.Prompts.empty());
        EXPECT_FALSE(out.ModelChanged);
        EXPECT_FALSE(s.Dragging());
    }
    // Pressing a decision point lifts its mark, so a plain click has to put it back on release.
    EXPECT_TRUE(s.ClockMarks().Marked(4));
    EXPECT_EQ(Bytes(), before);
}

TEST_F(EditSession, DragMovesOnlySetLeft) {
    Start({{Ctrl0, 2}, {Ctrl1, 4}, {Ctrl0, 6}});
    SetMarkers(wf, {1, 2, 3, 99});
    const auto states = ViewStates(wf);
    TActPt& pt = *At(Ctrl0, 2);

    TEditOutcome out = s.PressPoint(pt);
    EXPECT_TRUE(s.Dragging());
    EXPECT_TRUE(s.Snapped());
    EXPECT_EQ(s.StartLeft(), ApLeft(2));
    EXPECT_EQ(s.MovingPt(), &pt);
    EXPECT_EQ(out.Readout.Indicator, TReadoutChange::Show);
    EXPECT_EQ(out.Readout.Cycle, 2);

    // Across the point in column 4 and beyond: no derivation while the button is down.
    for (int column : {3, 5, 8}) {
        out = s.Move(X(column));
        EXPECT_EQ(pt.Left, ApLeft(column));
        EXPECT_FALSE(out.StatesChanged);
        EXPECT_EQ(out.Readout.Cycle, column);
        EXPECT_EQ(ViewStates(wf), states);
    }
    EXPECT_EQ(out.Readout.DeltaTCycles, 2); // from column 6
    // The starting place is kept through all moves, whatever column the point passes.
    EXPECT_EQ(s.StartLeft(), ApLeft(2));

    // The release derives once, and the records stay with their indexes.
    out = s.Release(X(8));
    EXPECT_TRUE(out.Prompts.empty());
    EXPECT_TRUE(out.StatesChanged);
    EXPECT_TRUE(out.ModelChanged);
    EXPECT_EQ(out.Readout.Indicator, TReadoutChange::Hide);
    EXPECT_FALSE(s.Dragging());
    EXPECT_EQ(ViewStates(wf),
              (std::vector<StateView>{St(0, 0, 4), St(1, 4, 2), St(2, 6, 2), Idle(8)}));
    EXPECT_EQ(Markers(wf), (std::vector<int>{1, 2, 3, 99}));
}

TEST_F(EditSession, DragReleaseAppliesTheIdleRules) {
    // The data point fetching the next FIFO data moves to IDLE.
    Start({{Ctrl0, 5}});
    TActPt* data = AddPt(wf, DataBand, 2, DataCodes::ActivateNext);
    wf.DeriveStates();
    TEditOutcome out = Drag(*data, 7);
    EXPECT_EQ(data->AsData()->DataCode, DataCodes::ActivateSame);
    EXPECT_NE(out.RedrawBands & (1u << DataBand), 0u);
    EXPECT_EQ(ViewStates(wf).back(), Idle(7));

    // An address point dragged to IDLE goes, with the model's warning.
    TActPt* addr = AddPt(wf, AddrBand, 3);
    wf.DeriveStates();
    // Column 7 is already the last position, so the address point lands at IDLE. Dragging gives
    // the model's own warning here, not the AddrAtIdleDeleted text used when a new address point
    // is placed.
    out = Drag(*addr, 7);
    EXPECT_EQ(out.Prompts, (Prompts{Warn(TWform::AddrDeletedWarning)}));
    EXPECT_TRUE(wf.Band(AddrBand).Empty());
    EXPECT_EQ(ViewStates(wf), (std::vector<StateView>{St(0, 0, 5), St(1, 5, 2), Idle(7)}));
}

// An address point dragged to a new position right of every other one stands at IDLE: the IDLE
// rules delete it before the positions are counted, so there are not too many of them.
TEST_F(EditSession, AddressPointDraggedPastTheLastPositionGoesBeforeTheCount) {
    Start({{Ctrl0, 1},
           {Ctrl0, 2},
           {Ctrl0, 3},
           {Ctrl0, 4},
           {Ctrl0, 5},
           {Ctrl0, 6},
           {Ctrl0, 7},
           {AddrBand, 3}});
    ASSERT_EQ(wf.CountPositions(), 8);
    const auto states = ViewStates(wf);
    // Column 3 is also held by a control point, so moving the address point away frees no position
    // and column 9 would be the ninth. Since the point is deleted first, no dialog appears and the
    // states stay the same.
    TEditOutcome out = Drag(*At(AddrBand, 3), 9);
    EXPECT_EQ(out.Prompts, (Prompts{Warn(TWform::AddrDeletedWarning)}));
    EXPECT_FALSE(s.AnswerPending());
    EXPECT_FALSE(s.Dragging());
    EXPECT_TRUE(wf.Band(AddrBand).Empty());
    EXPECT_EQ(ViewStates(wf), states);
}

// A drag that must end in the error dialog. The last field is the number of positions left once
// the Delete answer has removed the dragged point.
struct ConflictCase {
    const char* Name;
    int Band;
    int From;
    int To;
    Prompts Shown;
    int PositionsAfterDelete;
};

// A gesture dropped before its release (lost pointer, Escape, another waveform shown) leaves the
// waveform as it was before the press, the clock marks included; Reset, meant for contents
// replaced under the editor, would leave a dragged point where the pointer took it.
TEST_F(EditSession, CancelledGestureLeavesTheWaveformAsBefore) {
    struct Case {
        const char* Name;
        int Band; // pressed band row (placing) or the band of the dragged point
        int From; // column of the dragged point; -1: placing
        int To;   // column the pointer moved to
    };
    const Case cases[] = {
        {"placing a control point", Ctrl1, -1, 9},
        {"placing a decision point", StatusBand, -1, 9},
        {"dragging to a free column", Ctrl0, 2, 9},
        {"dragging onto a point of its band", Ctrl0, 2, 5},
        {"dragging the trailing decision point", StatusBand, 6, 3},
        {"dragging the data point past IDLE", DataBand, 4, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts from fresh points. Clearing takes away those the session knew, so Start
        // has to bind it again before the next gesture.
        wf.Clear();
        Show(wf);
        Start({{Ctrl0, 2}, {Ctrl0, 5}, {StatusBand, 6}, {DataBand, 4}});
        const std::vector<std::uint8_t> before = Bytes();
        // A copy, not a reference: the session changes its own marks during the gesture.
        const TClockMarks marks = s.ClockMarks();
        if (c.From < 0) {
            s.PressBand(c.Band, X(c.To));
        } else {
            s.PressPoint(*At(c.Band, c.From));
        }
        s.Move(X(c.To));

        const TEditOutcome out = s.CancelGesture();
        EXPECT_TRUE(out.Prompts.empty());
        EXPECT_FALSE(s.Placing() || s.Dragging() || s.AnswerPending());
        EXPECT_EQ(s.MovingPt(), nullptr);
        EXPECT_EQ(Bytes(), before);
        EXPECT_EQ(s.ClockMarks(), marks);
    }
}

// While the error dialog waits, its answer decides: cancelling changes nothing.
TEST_F(EditSession, CancelWaitsForAPendingAnswer) {
    Start({{Ctrl0, 2}, {Ctrl0, 5}});
    ASSERT_TRUE(Drag(*At(Ctrl0, 2), 5).ErrorDialogPending());
    // These bytes hold the refused position with two points in column 5, not the waveform from
    // before the press.
    const std::vector<std::uint8_t> waiting = Bytes();
    EXPECT_EQ(s.CancelGesture().Prompts, Prompts{});
    EXPECT_TRUE(s.AnswerPending());
    EXPECT_EQ(Bytes(), waiting);
    // The answer still finds the dragged point and its old column, so the ignored cancel has not
    // lost what Undo needs.
    s.AnswerErrorDialog(TErrAnswer::Undo);
    EXPECT_EQ(Columns(Ctrl0), (std::vector<int>{0, 2, 5}));
}

// Dragging onto a point of the same band, and past the position limit: Undo gives back the
// waveform as it was, Delete removes the point.
TEST_F(EditSession, DragRefusalsAnswerUndoAndDelete) {
    // The start has eight positions, columns 0 to 7. Column 3 is held by the control point alone,
    // so deleting that point leaves seven. The other dragged points share their column with a
    // point of another band: the position survives their removal and eight remain. For the same
    // reason, dragging them to column 15 makes a ninth.
    const ConflictCase cases[] = {
        {"onto another point", Ctrl0, 3, 5, {Err(S::CannotMove, true)}, 7},
        {"onto another address point", AddrBand, 2, 4, {Err(S::CannotMove, true)}, 8},
        {"a ninth position", Ctrl2, 2, 15, {Err(S::TooManyStates, true)}, 8},
        {"the data point to a ninth position", DataBand, 7, 15, {Err(S::TooManyStates, true)}, 8},
        {"a decision point to a ninth position",
         StatusBand,
         4,
         15,
         {Err(S::TooManyStates, true)},
         8},
    };
    for (const ConflictCase& c : cases) {
        for (const TErrAnswer answer : {TErrAnswer::Undo, TErrAnswer::Delete}) {
            SCOPED_TRACE(std::string(c.Name) +
                         (answer == TErrAnswer::Undo ? " / Undo" : " / Delete"));
            TWform w;
            Show(w);
            // Positions in columns 0..7 except 6; data fetching next FIFO data at IDLE.
            for (const PointAt& p : std::vector<PointAt>{{Ctrl0, 3},
                                                         {Ctrl0, 5},
                                                         {AddrBand, 2},
                                                         {AddrBand, 4},
                                                         {Ctrl1, 1},
                                                         {Ctrl2, 2},
                                                         {StatusBand, 4},
                                                         {Ctrl1, 7}}) {
                AddPt(w, p.Band, p.Column);
            }
            AddPt(w, DataBand, 7, DataCodes::ActivateNext);
            w.DeriveStates();
            ASSERT_EQ(w.CountPositions(), 7);
            // Filling the gap in column 6 brings the waveform to the limit, so any further column
            // is one too many.
            AddPt(w, Ctrl1, 6);
            w.DeriveStates();
            ASSERT_EQ(w.CountPositions(), 8);
            for (std::size_t k = 0; k < w.States().size(); ++k) {
                // Gives every state record its own number, 10 for s0 up to 17 for IDLE at index 7,
                // so that a record landing on another state would be noticed.
                w.States()[k]->Rec.StartCycle = static_cast<int>(10 + k);
            }
            std::vector<std::uint8_t> before;
            SaveWform(before, w);
            const auto states = ViewStates(w);
            TWformEditSession e;
            e.Bind(&w);
            const TClockMarks marks = e.ClockMarks();

            TActPt* pt = w.Band(c.Band).FindAt(ApLeft(c.From));
            ASSERT_NE(pt, nullptr);
            const std::size_t count = w.Band(c.Band).ActPts().size();
            e.PressPoint(*pt);
            e.Move(X(c.To));
            TEditOutcome out = e.Release(X(c.To));
            EXPECT_EQ(out.Prompts, c.Shown);
            EXPECT_TRUE(e.AnswerPending());
            EXPECT_EQ(e.MovingPt(), nullptr);
            // The dragged point is hidden only when it lies on top of another of its band. With
            // too many positions it stands alone in its column and stays in view.
            EXPECT_EQ(e.HiddenPt(), c.Shown[0].Text == S::CannotMove ? pt : nullptr);
            // Nothing derived; the IDLE rules have run (the data point moved to IDLE stops
            // fetching the next FIFO data) and Undo gives their change back.
            EXPECT_EQ(ViewStates(w), states);
            EXPECT_EQ(w.Band(DataBand).RightMost()->AsData()->DataCode,
                      c.Band == DataBand ? DataCodes::ActivateSame : DataCodes::ActivateNext);
            // The decision point in column 4 has its mark unless it is the one dragged.
            EXPECT_EQ(e.ClockMarks().Marked(4), c.Band != StatusBand);
            EXPECT_FALSE(e.ClockMarks().Marked(15));
            // A second release while the dialog waits is ignored: it neither asks again nor moves
            // the point.
            EXPECT_TRUE(e.Release(X(c.To)).Prompts.empty());

            out = e.AnswerErrorDialog(answer);
            EXPECT_FALSE(e.AnswerPending());
            EXPECT_FALSE(e.Dragging());
            EXPECT_NE(out.RedrawBands & (1u << c.Band), 0u);
            EXPECT_TRUE(out.StatesChanged);
            // Undo moves the same object back, so pt may still be read. After Delete the object is
            // gone, and the other branch must look only at the band.
            if (answer == TErrAnswer::Undo) {
                std::vector<std::uint8_t> after;
                SaveWform(after, w);
                EXPECT_EQ(after, before);
                EXPECT_EQ(ViewStates(w), states);
                EXPECT_EQ(e.ClockMarks(), marks);
                EXPECT_EQ(pt->Left, ApLeft(c.From));
            } else {
                EXPECT_EQ(w.Band(c.Band).ActPts().size(), count - 1);
                EXPECT_EQ(w.Band(c.Band).FindAt(ApLeft(c.From)), nullptr);
                EXPECT_EQ(w.CountPositions(), c.PositionsAfterDelete);
                EXPECT_EQ(w.States().back()->Rec.StartCycle, 17); // IDLE keeps its record
                EXPECT_EQ(e.ClockMarks().Marked(4), c.Band != StatusBand);
            }
        }
    }
}

TEST_F(EditSession, DecisionPointDraggedOntoAnotherIsDeleted) {
    Start({{StatusBand, 2}, {StatusBand, 5}, {Ctrl0, 7}});
    TActPt& moving = *At(StatusBand, 2);
    TEditOutcome out = s.PressPoint(moving);
    EXPECT_TRUE(out.ClockMarksChanged);
    EXPECT_FALSE(s.ClockMarks().Marked(2));
    s.Move(X(5));
    out = s.Release(X(5));
    // Two decision points in one column need no question: the dragged one is deleted with a
    // warning, where other bands open the error dialog. From here on the reference taken above is
    // dead.
    EXPECT_EQ(out.Prompts, (Prompts{Warn(S::RedundantDecision)}));
    EXPECT_EQ(Columns(StatusBand), (std::vector<int>{5}));
    // The point it landed on keeps its mark.
    EXPECT_TRUE(s.ClockMarks().Marked(5));
    EXPECT_FALSE(s.ClockMarks().Marked(2));
    EXPECT_EQ(ViewStates(wf), (std::vector<StateView>{St(0, 0, 5), Decision(1, 5, 2), Idle(7)}));
}

TEST_F(EditSession, DraggedDecisionPointTakesMarkAndTerminatorAlong) {
    Start({{Ctrl0, 2}, {StatusBand, 4}});
    TActPt& pt = *At(StatusBand, 4);
    s.PressPoint(pt);
    s.Move(X(9));
    // The mark left with the press; the Terminator waits for the release.
    EXPECT_FALSE(s.ClockMarks().Marked(4));
    EXPECT_EQ(wf.Terminator()->Left, ApLeft(5));
    const TEditOutcome out = s.Release(X(9));
    EXPECT_TRUE(out.ClockMarksChanged);
    EXPECT_TRUE(s.ClockMarks().Marked(9));
    EXPECT_EQ(wf.Terminator()->Left, ApLeft(10));
    EXPECT_EQ(ViewStates(wf),
              (std::vector<StateView>{St(0, 0, 2), St(1, 2, 7), Decision(2, 9), Idle(10)}));

    // Back in front of a control point: no Terminator.
    AddPt(wf, Ctrl1, 12);
    wf.DeriveStates();
    Drag(pt, 3);
    EXPECT_EQ(wf.Terminator(), nullptr);
    EXPECT_TRUE(s.ClockMarks().Marked(3));
    EXPECT_FALSE(s.ClockMarks().Marked(9));
}

TEST_F(EditSession, DragThatLeavesADecisionPointLastCountsItsTerminator) {
    // Eight positions; the decision point in column 12 is not the last one.
    Start({{Ctrl0, 2},
           {Ctrl0, 4},
           {Ctrl1, 6},
           {Ctrl0, 8},
           {Ctrl1, 10},
           {StatusBand, 12},
           {Ctrl2, 14}});
    ASSERT_EQ(wf.CountPositions(), 8);
    // Moving the last point to a new column in front makes the decision point last: with its
    // Terminator that is a ninth position.
    const TEditOutcome out = Drag(*At(Ctrl2, 14), 1);
    EXPECT_EQ(out.Prompts, (Prompts{Err(S::TooManyStates, true)}));
    s.AnswerErrorDialog(TErrAnswer::Undo);
    EXPECT_EQ(wf.CountPositions(), 8);
    EXPECT_EQ(Columns(Ctrl2), (std::vector<int>{0, 14}));
}

TEST_F(EditSession, GuardsReportWithoutChangingTheModel) {
    Start({{Ctrl0, 3}, {Ctrl0, 5}});
    // No dialog is waiting, so either answer gets a message and touches nothing.
    EXPECT_EQ(s.AnswerErrorDialog(TErrAnswer::Undo).Prompts, (Prompts{Msg(S::NotRelocating)}));
    EXPECT_EQ(s.AnswerErrorDialog(TErrAnswer::Delete).Prompts, (Prompts{Msg(S::NotRelocating)}));

    // The dragged point left its band while the button was down.
    s.PressPoint(*At(Ctrl0, 3));
    s.Move(X(8));
    // The points vanish without a Bind or Reset, while the session still remembers the dragged
    // one. The release has to look for it in the band before using it.
    wf.Clear();
    Show(wf);
    const auto before = Bytes();
    TEditOutcome out = s.Release(X(8));
    EXPECT_EQ(out.Prompts, (Prompts{Msg(S::MovedNotFound)}));
    EXPECT_FALSE(s.Dragging());
    EXPECT_EQ(Bytes(), before);

    // The same while the error dialog waits.
    Start({{Ctrl0, 3}, {Ctrl0, 5}});
    out = Drag(*At(Ctrl0, 3), 5);
    ASSERT_TRUE(out.ErrorDialogPending());
    wf.Clear();
    Show(wf);
    out = s.AnswerErrorDialog(TErrAnswer::Undo);
    EXPECT_EQ(out.Prompts, (Prompts{Msg(S::MovedNotFound)}));
    EXPECT_FALSE(s.AnswerPending());
    // Clear and Show give the default points again, so the bytes taken earlier are still the right
    // ones to compare with.
    EXPECT_EQ(Bytes(), before);

    // A point of another waveform cannot be dragged.
    TWform other;
    Show(other);
    TActPt* foreign = AddPt(other, Ctrl0, 4);
    // Same band and a valid column are not enough: the point has to be found in the bound waveform
    // itself.
    EXPECT_FALSE(s.PressPoint(*foreign).MovingPtChanged);
    EXPECT_FALSE(s.Dragging());
}

TEST_F(EditSession, BadInputIsIgnored) {
    // No waveform bound.
    TActPt* pt = AddPt(wf, Ctrl0, 3);
    // Start has not been called, so the session has no waveform. Each entry point has to cope with
    // that by itself.
    EXPECT_FALSE(s.PressBand(Ctrl0, X(5)).MovingPtChanged);
    EXPECT_FALSE(s.PressPoint(*pt).MovingPtChanged);
    EXPECT_FALSE(s.Move(X(5)).MovingPtChanged);
    EXPECT_FALSE(s.Release(X(5)).ModelChanged);
    EXPECT_FALSE(s.DeleteActPt(*pt, true).ModelChanged);
    EXPECT_FALSE(s.Placing() || s.Dragging());

    Start();
    const auto before = Bytes();
    for (int band : {NoBand, BandCount, 1000}) {
        EXPECT_FALSE(s.PressBand(band, X(5)).MovingPtChanged);
    }
    // An unknown band has an empty name, so a caller can ask for a name without checking the index
    // first.
    EXPECT_EQ(s.BandName(BandCount), "");
    // A pointer far outside the editor lands in the first or the last column.
    s.PressBand(Ctrl1, INT_MAX);
    EXPECT_TRUE(s.Release(INT_MAX).Prompts.empty());
    // Both ends are now occupied, column 0 by the default point and the last column by the one
    // just placed, so each attempt must be redundant. Each x is tried without and with a move,
    // because the two ways find the column differently.
    for (const int x : {INT_MIN, INT_MAX}) {
        s.PressBand(Ctrl1, x);
        EXPECT_EQ(s.Release(x).Prompts, (Prompts{Warn(S::RedundantActPt)})) << x;
        s.PressBand(Ctrl1, X(5));
        s.Move(x);
        EXPECT_EQ(s.Release(x).Prompts, (Prompts{Warn(S::RedundantActPt)})) << x;
    }
    EXPECT_EQ(Columns(Ctrl1), (std::vector<int>{0, 19}));
    EXPECT_NE(Bytes(), before);
}

TEST_F(EditSession, ResetAfterARestoreForgetsTheGestureAndMarksAgain) {
    Start({{Ctrl0, 3}});
    const TWformSnapshot snapshot(wf);
    const auto before = Bytes();

    const TEditOutcome placed = Place(StatusBand, 5);
    // Besides the drag begun below, the session now remembers a menu point that the snapshot does
    // not contain.
    s.SetMenuPt(placed.DecisionDialogPt);
    ASSERT_TRUE(s.ClockMarks().Marked(5));
    // Undo while a drag runs: the points are rebuilt from the snapshot.
    s.PressPoint(*At(Ctrl0, 3));
    s.Move(X(8));
    snapshot.Restore(wf);
    // Restoring replaces the points, so both remembered ones are dead. Reset has to come right
    // after it, before another call to the session could use them.
    const TEditOutcome out = s.Reset();
    EXPECT_TRUE(out.ClockMarksChanged);
    EXPECT_FALSE(s.Dragging());
    EXPECT_EQ(s.MenuPt(), nullptr);
    // The snapshot was taken before the decision point was placed, so no column may stay marked.
    EXPECT_EQ(s.ClockMarks(), TClockMarks{});
    // The button comes up after the restore. With the drag forgotten, this late release must not
    // move a point of the restored waveform.
    EXPECT_TRUE(s.Release(X(8)).Prompts.empty());
    EXPECT_EQ(Bytes(), before);
}

} // namespace
} // namespace tarv
