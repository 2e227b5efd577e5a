/*
 * Checks where the waveform editor's parts lie in pixels and what the mouse position means there.
 * The tests build on one another: first the fixed rectangles, then the lookups from a coordinate
 * to a band, column or cell, then hit testing on a small waveform, and last the clock periods and
 * the readouts. Most are tables of coordinates at the first and last pixel of a span, so a shift
 * of one pixel fails. HitTest says what lies under the pointer, and At turns that hit into a
 * readout.
 */
#include "EditorGeometry.h"

#include "ModelTestUtil.h"
#include "TarvError.h"

#include <gtest/gtest.h>

namespace tarv {
namespace {

using G = TEditorGeometry;
using test::AddPt;
using test::Show;

TEST(EditorGeometry, TheLayout) {
    // What names the row in a failure message. The rectangles are left, top, width, height, and
    // columns repeat every 29 pixels, so clock cell 19 starts at 85 + 19 * 29 = 636 and graticule
    // column 19 at 72 + 19 * 29 = 623.
    struct TCase {
        const char* What;
        TRect Rect;
        TRect Expected;
    };
    const TCase cases[] = {
        {"clock row", G::ClockRow, {80, 5, 588, 16}},
        {"clock cell 0", G::ClockCell(0), {85, 5, 29, 16}},
        {"clock cell 19", G::ClockCell(19), {636, 5, 29, 16}},
        {"graticule 0", G::Graticule(0), {72, 21, 29, 310}},
        {"graticule 19", G::Graticule(19), {623, 21, 29, 310}},
        {"States row", G::StatesRow, {85, 25, 617, 16}},
        {"left IDLE marker", G::LeftIdleMarker, {56, 25, 31, 17}},
        {"Data row", G::BandRow(DataBand), {56, 64, 617, 16}},
        {"Status row", G::BandRow(StatusBand), {56, 123, 617, 16}},
        {"Ctrl5 row", G::BandRow(8), {56, 303, 617, 16}},
        {"indicator", G::Indicator, {56, 4, 24, 17}},
        {"settings strip", G::SettingsStrip, {4, 364, 660, 65}},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(c.Rect, c.Expected) << c.What;
    }
    // The settings strip ends exactly at the client's bottom, 364 + 65 = 429, while the States row
    // (85 + 617 = 702) and the band rows (56 + 617 = 673) run past its right edge at 668.
    EXPECT_EQ(G::Client, (TRect{0, 0, 668, 429}));
    EXPECT_EQ((TPixel{G::DeltaTGroup.Left, G::DeltaTGroup.Top}), (TPixel{8, 368}));
    EXPECT_EQ(G::StatesLabel, (TPixel{14, 25}));
    for (int c = 0; c < CycleCount; ++c) {
        // The line stands 13 pixels inside its graticule column, not on the column's left edge. It
        // passes through the middle of a 15-pixel point picture: the one in column 0 covers x = 78
        // to 92, with its centre at 85.
        EXPECT_EQ(GraticuleLineX(c), 85 + 29 * c);
    }
    const char* labels[] = {" Data", " Addr", "Status", "Ctrl0", "Ctrl1",
                            "Ctrl2", "Ctrl3", "Ctrl4",  "Ctrl5"};
    for (int b = 0; b < BandCount; ++b) {
        EXPECT_EQ(G::BandLabel(b), (TPixel{10, BandTop(b)}));
        EXPECT_STREQ(G::DefaultBandLabel(b), labels[b]);
    }
    // An index one past the last band gives empty text.
    EXPECT_STREQ(G::DefaultBandLabel(9), "");
}

TEST(EditorGeometry, RowsColumnsAndCellsOfAPosition) {
    // A row covers 16 pixels from its top, so Data takes y = 64 to 79 and Ctrl5 takes 303 to 318.
    // The gaps between rows and negative positions belong to no band.
    const std::pair<int, int> bands[] = {{63, NoBand},  {64, DataBand},    {79, DataBand},
                                         {80, NoBand},  {123, StatusBand}, {318, 8},
                                         {319, NoBand}, {-5, NoBand}};
    for (auto [y, band] : bands) {
        EXPECT_EQ(G::BandAtY(y), band) << "y = " << y;
    }
    // Twenty columns of 29 pixels start at x = 72, so the last one ends at 651 and 652 is already
    // outside.
    const std::pair<int, int> columns[] = {{71, -1}, {72, 0},   {100, 0},
                                           {101, 1}, {651, 19}, {652, -1}};
    for (auto [x, column] : columns) {
        EXPECT_EQ(G::GraticuleColumnAt(x), column) << "x = " << x;
    }
    struct TCell {
        int X, Y, Cell;
    };
    // Clock cells are shifted 13 pixels right of the graticule columns: they start at x = 85 and
    // end at 664. The row spans y = 5 to 20, and a position above or below it hits no cell even
    // when x fits.
    const TCell cells[] = {{84, 10, -1},  {85, 10, 0},   {113, 10, 0}, {114, 10, 1},
                           {664, 20, 19}, {665, 10, -1}, {90, 4, -1},  {90, 21, -1}};
    for (const TCell& c : cells) {
        EXPECT_EQ(G::ClockCellAt(c.X, c.Y), c.Cell) << c.X << ", " << c.Y;
    }
}

// A shown waveform with a data point in column 2 and a trailing decision point in column 4
// (whose Terminator stands in column 5).
class GeometryFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Show(Wf);
        Data2 = AddPt(Wf, DataBand, 2, DataCodes::ActivateSame);
        Decision4 = AddPt(Wf, StatusBand, 4);
        // States and the Terminator come from the points, so this has to follow both AddPt calls.
        // The assertion below stops a test from running when the Terminator is missing.
        Wf.DeriveStates();
        ASSERT_NE(Wf.Terminator(), nullptr);
    }
    TWform Wf;
    // Both pointers refer to points held by Wf, so they are good for as long as Wf keeps those
    // points.
    TActPt* Data2 = nullptr;
    TActPt* Decision4 = nullptr;
};

TEST_F(GeometryFixture, PointAtFindsTheShownPictureUnderThePointer) {
    // Data point: 15 x 15 at (136, 65); decision point: 14 x 16 at (194, 124).
    struct TCase {
        int X, Y;
        const TActPt* Expected;
    };
    // Right and bottom edges are exclusive: the data point covers x = 136 to 150, and 151 misses.
    // The decision picture reaches y = 139, one pixel below its row, which ends at 138, and still
    // counts as hit there.
    const TCase cases[] = {
        {136, 65, Data2},
        {150, 79, Data2},
        {151, 65, nullptr},
        {136, 80, nullptr},
        {194, 124, Decision4},
        {207, 139, Decision4},
        {208, 124, nullptr},
        {194, 140, nullptr},
        {ApLeft(5), ActPtTop(StatusBand), nullptr}, // the Terminator is never shown
        {ApLeft(0) + 3, ActPtTop(FirstCtrlBand) + 3, Wf.Band(FirstCtrlBand).RightMost()},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(G::PointAt(Wf, c.X, c.Y), c.Expected) << c.X << ", " << c.Y;
    }
    // A row that is not shown, a hidden point and a disabled one are not hit.
    EXPECT_EQ(G::PointAt(Wf, 140, 70, AllBandsMask & ~(1u << DataBand)), nullptr);
    // The masked-row check above left the point itself visible, and here all rows are shown again,
    // so each condition is seen to block the hit by itself.
    Data2->Visible = false;
    EXPECT_EQ(G::PointAt(Wf, 140, 70), nullptr);
    Decision4->Enabled = false;
    EXPECT_EQ(G::PointAt(Wf, 200, 130), nullptr);
}

TEST_F(GeometryFixture, PanelAtFindsTheStateUnderX) {
    // s0 columns 0..2, s1 2..4, s2 the decision state 4..5, IDLE from column 5 to x = 666.
    const auto& s = Wf.States();
    // The table below indexes up to s[3], so a wrong count must end the test here.
    ASSERT_EQ(s.size(), 4u);
    // A panel starts at 86 + 29 times its first column and runs up to the next one: s1 starts at
    // 86 + 58 = 144, s2 at 202 and IDLE at 231.
    const std::pair<int, const TStatePanel*> cases[] = {
        {85, nullptr},     {86, s[0].get()},  {143, s[0].get()}, {144, s[1].get()},
        {202, s[2].get()}, {231, s[3].get()}, {665, s[3].get()}, {666, nullptr},
    };
    for (auto [x, panel] : cases) {
        EXPECT_EQ(G::PanelAt(Wf, x), panel) << "x = " << x;
    }
}

TEST_F(GeometryFixture, HitTestTakesTheTopmostThing) {
    constexpr TBandMask NoAddr = AllBandsMask & ~(1u << AddrBand);
    struct TCase {
        int X, Y;
        TBandMask Rows;
        bool Graticule;
        THitKind Kind;
        // The band, column or clock cell, depending on Kind; -1 for the other kinds. Points and
        // state panels are identified by the hit's pointers, checked after the loop.
        int Index;
    };
    // Several things overlap at most of these positions. At (140, 70) the data point, the Data row
    // and graticule column 2 all lie under the pointer and the point wins; at (120, 70), between
    // two points, the row wins over the graticule.
    const TCase cases[] = {
        {140, 70, AllBandsMask, true, THitKind::Point, -1},
        {120, 70, AllBandsMask, true, THitKind::BandRow, DataBand},
        {660, 310, AllBandsMask, true, THitKind::BandRow, 8},  // right of the graticule
        {120, 85, AllBandsMask, true, THitKind::Graticule, 1}, // between two rows
        {120, 85, AllBandsMask, false, THitKind::Background, -1},
        {120, 100, NoAddr, true, THitKind::Graticule, 1}, // a hidden row
        {120, 100, NoAddr, false, THitKind::Background, -1},
        {86, 41, AllBandsMask, true, THitKind::StatePanel, -1}, // over the IDLE marker's edge
        {60, 30, AllBandsMask, true, THitKind::IdleMarker, -1},
        {667, 30, AllBandsMask, true, THitKind::StatesRow, -1},
        {90, 10, AllBandsMask, true, THitKind::ClockCell, 0},
        {82, 10, AllBandsMask, true, THitKind::ClockRow, -1},
        {60, 10, AllBandsMask, true, THitKind::Indicator, -1},
        {10, 400, AllBandsMask, true, THitKind::SettingsStrip, -1},
        {2, 400, AllBandsMask, true, THitKind::Background, -1},
        {10, 70, AllBandsMask, true, THitKind::Background, -1}, // a band label
        {-1, 70, AllBandsMask, true, THitKind::Outside, -1},
        {100, 429, AllBandsMask, true, THitKind::Outside, -1},
    };
    for (const TCase& c : cases) {
        const THit hit = G::HitTest(&Wf, c.Rows, c.Graticule, c.X, c.Y);
        EXPECT_EQ(hit.Kind, c.Kind) << c.X << ", " << c.Y;
        EXPECT_EQ(hit.Index, c.Index) << c.X << ", " << c.Y;
    }
    EXPECT_EQ(G::HitTest(&Wf, AllBandsMask, true, 140, 70).Point, Data2);
    EXPECT_EQ(G::HitTest(&Wf, AllBandsMask, true, 200, 30).Panel, Wf.States()[1].get());
    // With no waveform bound only the rows are there.
    EXPECT_EQ(G::HitTest(nullptr, AllBandsMask, true, 140, 70).Kind, THitKind::BandRow);
    // x = 200 lies on panel s1 when the waveform is given, as checked above; without one the row
    // beneath it shows through.
    EXPECT_EQ(G::HitTest(nullptr, AllBandsMask, true, 200, 30).Kind, THitKind::StatesRow);
}

TEST(EditorGeometry, ClockPeriodsAndCycleTimes) {
    // The period is 1000000 / MHz in whole picoseconds, for example 1000000 / 48 = 20833. The
    // table includes both ends of the accepted range, 5 and 48 MHz.
    const std::pair<int, std::int32_t> periods[] = {{48, 20833}, {30, 33333}, {5, 200000},
                                                    {11, 90909}, {23, 43478}, {7, 142857}};
    for (auto [mhz, ps] : periods) {
        TEditorGeometry g;
        // The frequency sits in the upper 16 bits of the clock word. The low bit is set too, and
        // must not make the clock inverted.
        g.SetClock(static_cast<std::uint32_t>(mhz) << 16 | 1);
        EXPECT_EQ(g.PeriodPs(), ps) << mhz << " MHz";
        EXPECT_EQ(g.CycleTimes()[0], 0);
        // Cycle times are multiples of the whole-number period, so at 48 MHz cycle 19 is at 19 *
        // 20833 = 395827 ps, not at the 395833 that exact division would give.
        EXPECT_EQ(g.CycleTimes()[19], 19 * ps);
        EXPECT_FALSE(g.ClockInverted());
    }

    // Bits 8..15 tell an inverted clock; bits 0..7 do not count.
    TEditorGeometry g;
    g.SetClock(48u << 16 | 0x8000);
    EXPECT_TRUE(g.ClockInverted());
    g.SetClock(48u << 16 | 0x00FF);
    EXPECT_FALSE(g.ClockInverted());

    // Refused frequencies change nothing.
    g.SetClock(30u << 16 | 0x0100);
    for (std::uint32_t mhz : {0u, 4u, 49u, 0xFFFFu}) {
        try {
            g.SetClock(mhz << 16);
            // Reached when SetClock does not throw; the state checks below then still run.
            ADD_FAILURE() << mhz << " MHz was accepted";
        } catch (const TTarvError& e) {
            EXPECT_STREQ(e.what(), "Clk Frequency Out of Range.");
        }
        EXPECT_EQ(g.PeriodPs(), 33333);
        EXPECT_EQ(g.CycleTimes()[3], 3 * 33333);
        EXPECT_TRUE(g.ClockInverted());
    }
}

TEST(EditorGeometry, DeltaTText) {
    struct TCase {
        int MHz;
        int Cycles;
        const char* Text;
    };
    // The text is in nanoseconds, rounded to the nearest: 3 * 20833 = 62499 ps gives 62, while
    // 90909 ps gives 91 and 2 * 33333 = 66666 ps gives 67.
    const TCase cases[] = {
        {48, 3, "   62"}, // 62.499 ns, right-aligned in five characters
        {48, 0, "    0"}, {11, 1, "   91"}, {30, 2, "   67"},
        {5, 20, " 4000"}, // right of the grid: more cycles than the clock row has cells
        {5, 34, " 6800"},
    };
    for (const TCase& c : cases) {
        TEditorGeometry g;
        g.SetClock(static_cast<std::uint32_t>(c.MHz) << 16);
        EXPECT_EQ(g.DeltaTText(c.Cycles), c.Text) << c.MHz << " MHz, " << c.Cycles << " cycles";
    }
    EXPECT_EQ(TEditorGeometry().DeltaTText(5), "    0") << "no clock yet";
    EXPECT_EQ(IndicatorText(0), "t0");
    EXPECT_EQ(IndicatorText(19), "t19");
}

TEST(EditorGeometry, ReadoutsOverTheBandRowsTheGraticuleAndTheClockRow) {
    TWform wf;
    Show(wf); // points in column 0 only

    // Band rows: the column under x, one less left of its Left + 14, never below 0; Delta T from
    // the nearest point on the left.
    const std::pair<int, int> cycles[] = {{56, 0},  {85, 0},  {86, 0},   {101, 0},  {102, 0},
                                          {114, 0}, {115, 1}, {636, 18}, {637, 19}, {672, 19}};
    for (auto [x, cycle] : cycles) {
        const TReadout r = G::OverBandRow(wf, x);
        EXPECT_EQ(r.Indicator, TReadoutChange::Show) << "x = " << x;
        EXPECT_EQ(r.Cycle, cycle) << "x = " << x;
        EXPECT_EQ(r.DeltaT, TReadoutChange::Show) << "x = " << x;
        // Whole cycles from the left edge of the column-0 point, rounded down. Positions at or
        // left of that edge have no point before them and give 0.
        EXPECT_EQ(r.DeltaTCycles, x > ApLeft(0) ? (x - ApLeft(0)) / CycleWidth : 0) << "x = " << x;
    }
    EXPECT_EQ(G::OverBandRow(wf, 170).DeltaTCycles, 3);

    // Graticule: the column, one less left of x = 15 within it, hidden below 0; Delta T stays.
    struct TGrat {
        int X;
        TReadoutChange Indicator;
        int Cycle;
    };
    // The change comes one pixel later than over a band row: column 0 shows from 72 + 15 = 87 and
    // column 1 from 101 + 15 = 116. Left of 87 the column would be -1, so the indicator is hidden.
    const TGrat grats[] = {{72, TReadoutChange::Hide, 0},  {86, TReadoutChange::Hide, 0},
                           {87, TReadoutChange::Show, 0},  {101, TReadoutChange::Show, 0},
                           {116, TReadoutChange::Show, 1}, {651, TReadoutChange::Show, 19}};
    for (const TGrat& c : grats) {
        const TReadout r = G::OverGraticule(c.X);
        EXPECT_EQ(r.Indicator, c.Indicator) << "x = " << c.X;
        EXPECT_EQ(r.Cycle, c.Cycle) << "x = " << c.X;
        EXPECT_EQ(r.DeltaT, TReadoutChange::Keep) << "x = " << c.X;
    }

    EXPECT_EQ(G::OverClockCell(7), (TReadout{TReadoutChange::Show, 7, TReadoutChange::Keep, 0}));
    EXPECT_EQ(G::OverBackground(), (TReadout{TReadoutChange::Hide, 0, TReadoutChange::Hide, 0}));
}

TEST_F(GeometryFixture, ReadoutsFollowWhatLiesUnderThePointer) {
    // A point moved to column 7 shows its column and the cycles from the nearest point left of
    // its place (the decision point's Terminator in column 5), not from itself.
    TActPt* moving = AddPt(Wf, FirstCtrlBand, 7, CtlLevels::High);
    EXPECT_EQ(G::AtColumn(Wf, 7), (TReadout{TReadoutChange::Show, 7, TReadoutChange::Show, 2}));
    // Takes the extra point out again so that the cases below see just the fixture's points.
    Wf.DeleteActPt(moving);

    // The readout expected over things that leave both the indicator and Delta T as they were.
    const TReadout keep{};
    struct TCase {
        int X, Y;
        TReadout Expected;
    };
    // In the first case x = 170 is in column 3, which starts at 159, but left of 159 + 14 = 173,
    // so cycle 2 shows. Delta T counts from the data point at 136: (170 - 136) / 29 gives 1.
    const TCase cases[] = {
        {170, 70, {TReadoutChange::Show, 2, TReadoutChange::Show, 1}}, // Data row, column 3
        {140, 70, keep},                                               // the data point
        {200, 30, keep},                                               // a state panel
        {60, 30, keep},                                                // the IDLE marker
        {60, 10, keep},                                                // the indicator
        {10, 400, keep},                                               // the settings strip
        {120, 85, {TReadoutChange::Show, 1, TReadoutChange::Keep, 0}}, // graticule column 1
        {90, 10, {TReadoutChange::Show, 0, TReadoutChange::Keep, 0}},  // clock cell 0
        {2, 200, G::OverBackground()},
    };
    for (const TCase& c : cases) {
        const THit hit = G::HitTest(&Wf, AllBandsMask, true, c.X, c.Y);
        EXPECT_EQ(G::At(hit, &Wf, c.X), c.Expected) << c.X << ", " << c.Y;
    }
    // Without a waveform the cycle is still worked out from x, but there is no point to measure
    // from, so Delta T shows 0.
    const THit row = G::HitTest(nullptr, AllBandsMask, true, 170, 70);
    EXPECT_EQ(G::At(row, nullptr, 170),
              (TReadout{TReadoutChange::Show, 2, TReadoutChange::Show, 0}));
}

} // namespace
} // namespace tarv
