#include "BandLevels.h"

#include "ModelTestUtil.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace tarv {

std::ostream& operator<<(std::ostream& os, const TLevelSegment& s) {
    return os << "{" << s.X0 << ".." << s.X1 << " y " << s.Y << " t " << s.Thickness
              << (s.Shape == TLevelShape::Bar ? " bar" : " line") << " colour "
              << static_cast<int>(s.Colour) << "}";
}

namespace {

using namespace tarv::test;
using C = TEditorColour;

constexpr int Ctrl0 = FirstCtrlBand;

// A point's level runs to the centre of the next point: column c is at 29 + 29c in the row.
constexpr int Centre(int column) {
    return 29 + CycleWidth * column;
}

TLevelSegment High(int x0, int x1, C colour = C::Blue) {
    return {x0, x1, 1, 2, TLevelShape::Line, colour};
}
TLevelSegment Low(int x0, int x1, C colour = C::Blue) {
    return {x0, x1, 15, 2, TLevelShape::Line, colour};
}
TLevelSegment Tri(int x0, int x1) {
    return {x0, x1, 8, 8, TLevelShape::Bar, C::Gray};
}

struct Pt {
    int Column;
    std::uint8_t Value;
};

struct LevelCase {
    const char* Name;
    int Band;
    std::vector<Pt> Points; // besides the shown waveform's column-0 point, whose value is first
    std::vector<TLevelSegment> Expected;
    bool Error = false;
};

void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << c.Name;
}

class Levels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(Levels, FollowTheBandsPoints) {
    const LevelCase& c = GetParam();
    TWform wf;
    Show(wf);
    TActPt* first = wf.Band(c.Band).RightMost();
    for (std::size_t i = 0; i < c.Points.size(); ++i) {
        const Pt& p = c.Points[i];
        if (i == 0 && first != nullptr && p.Column == 0) {
            if (TDataActPt* d = first->AsData()) {
                d->DataCode = p.Value;
            } else {
                first->AsCtrl()->Level = p.Value;
            }
            continue;
        }
        AddPt(wf, c.Band, p.Column, p.Value);
    }
    TBandLevels levels;
    BandLevels(wf.Band(c.Band), levels);
    EXPECT_EQ(levels.Segments, c.Expected);
    if (c.Error) {
        ASSERT_NE(levels.Error, nullptr);
        EXPECT_STREQ(levels.Error, "Unrecognized CtrlActPt Property.");
    } else {
        EXPECT_EQ(levels.Error, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bands, Levels,
    ::testing::Values(
        // A fresh waveform: low data before cycle 0 and after.
        LevelCase{"FreshData", DataBand, {}, {Low(0, 29, C::Fuchsia), Low(29, 617, C::Fuchsia)}},
        LevelCase{"FreshCtrl", Ctrl0, {}, {Low(0, 29), Low(29, 617)}},
        // The IDLE level before cycle 0 is the right-most point's.
        LevelCase{"DataIdleHigh",
                  DataBand,
                  {{0, 2}, {3, 1}},
                  {High(0, 29, C::Fuchsia), Low(29, Centre(3), C::Fuchsia),
                   High(Centre(3), 617, C::Fuchsia)}},
        // Each new data item (codes 3..8) shows in the other colour; codes 1 and 2 keep it.
        LevelCase{"DataItemsAlternate",
                  DataBand,
                  {{0, 1}, {2, 3}, {4, 2}, {6, 4}, {8, 7}, {9, 6}},
                  {Low(0, 29, C::Fuchsia), High(29, Centre(2), C::Fuchsia),
                   High(Centre(2), Centre(4), C::Yellow), Low(Centre(4), Centre(6), C::Yellow),
                   Low(Centre(6), Centre(8), C::Fuchsia), High(Centre(8), Centre(9), C::Yellow),
                   Low(Centre(9), 617, C::Fuchsia)}},
        LevelCase{
            "CtrlLevels",
            Ctrl0,
            {{0, 3}, {3, 2}, {5, 1}},
            {Tri(0, 29), Low(29, Centre(3)), High(Centre(3), Centre(5)), Tri(Centre(5), 617)}},
        // A bad level stops the drawing at its point.
        LevelCase{"CtrlBadLevelStops",
                  Ctrl0,
                  {{0, 3}, {2, 7}, {4, 2}},
                  {High(0, 29), Low(29, Centre(2))},
                  true},
        LevelCase{"CtrlBadIdleLevel", Ctrl0, {{0, 3}, {2, 9}}, {}, true},
        // Addr and Status rows show only their points.
        LevelCase{"Addr", AddrBand, {{2, 0}}, {}}, LevelCase{"Status", StatusBand, {{2, 0}}, {}}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.Name); });

TEST(BandLevels, EmptyBandIsOneLineAlongTheBottom) {
    TWform wf; // never shown: no points at all
    TBandLevels levels;
    BandLevels(wf.Band(Ctrl0 + 2), levels);
    EXPECT_EQ(levels.Segments, (std::vector<TLevelSegment>{Low(0, 617)}));
    BandLevels(wf.Band(DataBand), levels);
    EXPECT_EQ(levels.Segments, (std::vector<TLevelSegment>{Low(0, 617, C::Fuchsia)}));
}

// The points are drawn by Left whatever their list order; redrawing puts the list in that order
// and gives each drawn control point its output bit.
TEST(RedrawBand, SortsTheBandAndSetsOutputBitsOfDrawnPoints) {
    TWform wf;
    Show(wf);
    AddPt(wf, Ctrl0, 5, CtlLevels::TriState)->AsCtrl()->OutputBit = 9;
    AddPt(wf, Ctrl0, 2, CtlLevels::High)->AsCtrl()->OutputBit = 9;
    wf.Band(Ctrl0).RightMost()->AsCtrl()->OutputBit = 9;
    wf.Band(Ctrl0).ActPts()[0]->AsCtrl()->OutputBit = 9;

    TBandLevels unsorted;
    BandLevels(wf.Band(Ctrl0), unsorted);
    EXPECT_EQ(wf.Band(Ctrl0).ActPts()[1]->Column(), 5); // drawing alone changes nothing

    TBandLevels levels;
    RedrawBand(wf, Ctrl0, levels);
    EXPECT_EQ(levels.Segments, unsorted.Segments);
    std::vector<int> columns;
    std::vector<int> bits;
    for (const auto& pt : wf.Band(Ctrl0).ActPts()) {
        columns.push_back(pt->Column());
        bits.push_back(pt->AsCtrl()->OutputBit);
    }
    EXPECT_EQ(columns, (std::vector<int>{0, 2, 5}));
    EXPECT_EQ(bits, (std::vector<int>{0, 1, 1}));

    // From a bad level on nothing is drawn and no output bit is set.
    wf.Band(Ctrl0).ActPts()[1]->AsCtrl()->Level = 4;
    for (const auto& pt : wf.Band(Ctrl0).ActPts()) {
        pt->AsCtrl()->OutputBit = 9;
    }
    RedrawBand(wf, Ctrl0, levels);
    EXPECT_NE(levels.Error, nullptr);
    bits.clear();
    for (const auto& pt : wf.Band(Ctrl0).ActPts()) {
        bits.push_back(pt->AsCtrl()->OutputBit);
    }
    EXPECT_EQ(bits, (std::vector<int>{0, 9, 9}));
}

TEST(StatePanelColour, ByIndexFlowStateAndIdle) {
    TWform wf;
    Show(wf);
    AddPt(wf, Ctrl0, 2);
    AddPt(wf, Ctrl0, 3);
    AddPt(wf, StatusBand, 4);
    AddPt(wf, StatusBand, 6);
    wf.DeriveStates(); // s0, s1, s2 (decision), s3, s4 (decision), IDLE
    ASSERT_EQ(wf.States().size(), 6u);
    wf.States()[4]->Rec.FlowState |= TStateRec::FlowStateBit;
    const std::vector<C> expected{C::White, C::Silver, C::White, C::Silver, C::Yellow, C::SkyBlue};
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(StatePanelColour(wf, k), expected[k]) << "state " << k;
    }
    // Only a decision state shows as the flow state.
    wf.States()[1]->Rec.FlowState |= TStateRec::FlowStateBit;
    EXPECT_EQ(StatePanelColour(wf, 1), C::Silver);
}

TEST(EditorDrawing, BandRowColoursAndPointPictures) {
    const C rows[BandCount] = {C::Silver, C::MediumGray, C::MoneyGreen, C::Silver, C::Silver,
                               C::Silver, C::Silver,     C::Silver,     C::Silver};
    for (int band = 0; band < BandCount; ++band) {
        EXPECT_EQ(BandRowColour(band), rows[band]) << "band " << band;
    }
    struct Case {
        int Band;
        TPointPicture Fixed;
        TPointPicture Moving;
    };
    const Case cases[] = {
        {DataBand, TPointPicture::ActPtFixed, TPointPicture::ActPtUnFix},
        {AddrBand, TPointPicture::AdrPtFixed, TPointPicture::AdrPtUnFix},
        {StatusBand, TPointPicture::DecPtFixed, TPointPicture::DecPtUnFix},
        {Ctrl0 + 5, TPointPicture::ActPtFixed, TPointPicture::ActPtUnFix},
    };
    for (const Case& c : cases) {
        const auto pt = MakeActPt(c.Band);
        EXPECT_EQ(PointPicture(*pt, false), c.Fixed) << "band " << c.Band;
        EXPECT_EQ(PointPicture(*pt, true), c.Moving) << "band " << c.Band;
    }
    TWform wf;
    Show(wf);
    AddPt(wf, StatusBand, 3);
    wf.DeriveStates();
    ASSERT_NE(wf.Terminator(), nullptr);
    EXPECT_EQ(PointPicture(*wf.Terminator(), false), TPointPicture::None);
}

} // namespace
} // namespace tarv
