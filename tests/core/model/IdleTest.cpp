/*
 * Checks what happens to action points that stand where IDLE begins, and how data codes and
 * control levels pass between waveforms through a TIdleConfig. DeriveStates runs before
 * ApplyIdleRules to settle where IDLE begins. The rules turn data codes 3 and 4 there into 1 and 2
 * and delete address points, and they apply again after a deletion because IDLE may then begin
 * further left. GetIdleConfig reads the rightmost points of the data and control bands, and
 * ApplyIdleConfig writes to those points and notifies the observer.
 */
#include "ModelTestUtil.h"
#include "Wform.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tarv {
namespace {

using test::AddPt;
using test::Show;
using test::StateView;
using test::ViewStates;

constexpr int Ctrl0 = FirstCtrlBand;

struct DataRuleCase {
    std::uint8_t Code;
    bool AtIdle;
    std::uint8_t Expected;
};

TEST(IdleRules, DataPointAtIdleStopsFetchingNextFifoData) {
    const DataRuleCase cases[] = {{3, true, 1}, {4, true, 2}, {1, true, 1},  {2, true, 2},
                                  {5, true, 5}, {8, true, 8}, {3, false, 3}, {4, false, 4}};
    for (const DataRuleCase& c : cases) {
        TWform wf;
        Show(wf);
        TActPt* data = AddPt(wf, DataBand, 4, c.Code);
        // A control point at column 6 moves the start of IDLE there, so the data point at column 4
        // no longer touches it and keeps its code.
        if (!c.AtIdle) {
            AddPt(wf, Ctrl0, 6);
        }
        wf.DeriveStates();
        const TIdleRulesResult r = wf.ApplyIdleRules();
        EXPECT_EQ(data->AsData()->DataCode, c.Expected) << "code " << int(c.Code);
        // The flag reports a real change only: code 1 at IDLE stays 1 and gives false.
        EXPECT_EQ(r.DataCodeChanged, c.Code != c.Expected);
        EXPECT_FALSE(r.Warning.has_value());
    }
}

TEST(IdleRules, AddressPointAtIdleIsDeletedWithWarning) {
    TWform wf;
    Show(wf);
    TActPt* early = AddPt(wf, AddrBand, 2);
    AddPt(wf, Ctrl0, 3);
    TActPt* late = AddPt(wf, AddrBand, 5);
    wf.DeriveStates();
    // Positions 0, 2, 3 and 5 give four states, with IDLE beginning at the late address point.
    ASSERT_EQ(wf.States().size(), 4u);

    const TIdleRulesResult r = wf.ApplyIdleRules();
    EXPECT_EQ(r.AddrPtsDeleted, 1);
    ASSERT_TRUE(r.Warning.has_value());
    EXPECT_EQ(*r.Warning,
              "Address Action Point Deleted; Can't Locate Address Action Point Adjacent to Idle "
              "State.");
    ASSERT_EQ(wf.Band(AddrBand).ActPts().size(), 1u);
    EXPECT_EQ(wf.Band(AddrBand).ActPts()[0].get(), early);
    // The point has left its band, so the old pointer serves only for comparison with the entries
    // of the waveform's list.
    EXPECT_EQ(std::find(wf.ActPts().begin(), wf.ActPts().end(), late), wf.ActPts().end());
    EXPECT_EQ(ViewStates(wf), (std::vector<StateView>{{"s0", 0, 2, false, "2 cycles"},
                                                      {"s1", 2, 1, false, "1 cycle"},
                                                      {"IDLE", 3, 17, false, ""}}));
}

TEST(IdleRules, EachAddressPointThatEndsUpAtIdleGoes) {
    TWform wf;
    Show(wf);
    AddPt(wf, AddrBand, 2);
    AddPt(wf, AddrBand, 5);
    wf.DeriveStates();
    // Without the column-5 point IDLE begins at column 2, where the other one stands.
    const TIdleRulesResult r = wf.ApplyIdleRules();
    EXPECT_EQ(r.AddrPtsDeleted, 2);
    // Show puts no address point in column 0, so the band is empty once both are gone, and the
    // single state left is IDLE.
    EXPECT_TRUE(wf.Band(AddrBand).Empty());
    EXPECT_EQ(wf.States().size(), 1u);
}

TEST(IdleRules, DeletingAnAddressPointAppliesTheRulesAgain) {
    TWform wf;
    Show(wf);
    TActPt* data = AddPt(wf, DataBand, 3, DataCodes::ActivateNext);
    AddPt(wf, AddrBand, 5);
    wf.DeriveStates();

    const TIdleRulesResult r = wf.ApplyIdleRules();
    EXPECT_EQ(r.AddrPtsDeleted, 1);
    // With the address point gone, IDLE begins at the data point, which may not fetch there.
    EXPECT_EQ(data->AsData()->DataCode, DataCodes::ActivateSame);
    EXPECT_TRUE(r.DataCodeChanged);
    EXPECT_EQ(ViewStates(wf), (std::vector<StateView>{{"s0", 0, 3, false, "3 cycles"},
                                                      {"IDLE", 3, 17, false, ""}}));
}

TEST(IdleRules, AddressPointBeforeIdleStays) {
    TWform wf;
    Show(wf);
    AddPt(wf, AddrBand, 2);
    AddPt(wf, Ctrl0, 4);
    wf.DeriveStates();
    const TIdleRulesResult r = wf.ApplyIdleRules();
    EXPECT_EQ(r.AddrPtsDeleted, 0);
    EXPECT_FALSE(r.Warning.has_value());
    EXPECT_EQ(wf.Band(AddrBand).ActPts().size(), 1u);
}

TEST(IdleConfig, RightMostPointsOrDefaults) {
    TWform empty;
    EXPECT_EQ(empty.GetIdleConfig(), TIdleConfig{});

    TWform wf;
    Show(wf);
    AddPt(wf, DataBand, 2, DataCodes::ActivateSgl);
    AddPt(wf, Ctrl0 + 1, 3, CtlLevels::High);
    AddPt(wf, Ctrl0 + 4, 1, CtlLevels::TriState);
    TIdleConfig expected;
    // Each band is read at its own rightmost point, so the one at column 1 counts although other
    // bands reach further right. Control bands with no added point give 3.
    expected.DataCode = DataCodes::ActivateSgl;
    expected.CtlLevel = {3, 2, 3, 3, 1, 3};
    EXPECT_EQ(wf.GetIdleConfig(), expected);
}

// The receiving point takes only whether the data bus is driven; its transfer kind stays.
TEST(IdleConfig, DataPointTakesActivityAndKeepsItsTransferKind) {
    struct Case {
        std::uint8_t Receiving;
        std::uint8_t Source;
        std::uint8_t Expected;
    };
    // The codes form the pairs 1-2, 3-4, 5-6 and 7-8. The receiving code fixes the pair, and the
    // source picks its odd or even member: receiving 4 with source 1 gives 3, receiving 7 with
    // source 2 gives 8.
    const Case cases[] = {
        {2, 3, 1}, // leaving a FIFO tab on "Next FIFO Data" activates without fetching
        {2, 4, 2}, {1, 4, 2}, {1, 1, 1}, {4, 1, 3}, {3, 2, 4}, {6, 5, 5},
        {5, 8, 6}, {7, 2, 8}, {8, 3, 7}, {0, 1, 1}, // a code outside 1..8 counts as same data
    };
    for (const Case& c : cases) {
        TWform wf;
        Show(wf);
        wf.Band(DataBand).RightMost()->AsData()->DataCode = c.Receiving;
        TIdleConfig config;
        config.DataCode = c.Source;
        wf.ApplyIdleConfig(config);
        EXPECT_EQ(wf.Band(DataBand).RightMost()->AsData()->DataCode, c.Expected)
            << "receiving " << int(c.Receiving) << " source " << int(c.Source);
    }
}

struct BandLog : TWformObserver {
    std::vector<int> Bands;
    void OnBandChanged(TWform& /*wform*/, int band) override { Bands.push_back(band); }
};

TEST(IdleConfig, ControlLevelsGoToRightMostPointOfNonEmptyBands) {
    TWform wf;
    wf.PrepareForShow(AllBandsMask);
    TActPt* firstCtrl0 = wf.Band(Ctrl0).RightMost();
    TActPt* lastCtrl0 = AddPt(wf, Ctrl0, 5, CtlLevels::Low);
    // Ctrl5 emptied: it has nothing to receive.
    wf.RemoveActPt(wf.Band(Ctrl0 + 5).RightMost());
    BandLog log;
    // Attached after the setup, so that the log holds just what ApplyIdleConfig reports.
    wf.SetObserver(&log);

    TIdleConfig config;
    config.CtlLevel = {CtlLevels::High, CtlLevels::TriState, 3, 3, 3, CtlLevels::High};
    wf.ApplyIdleConfig(config);

    EXPECT_EQ(lastCtrl0->AsCtrl()->Level, CtlLevels::High);
    EXPECT_EQ(lastCtrl0->AsCtrl()->OutputBit, 1);
    EXPECT_EQ(firstCtrl0->AsCtrl()->Level, CtlLevels::Low);
    EXPECT_EQ(wf.Band(Ctrl0 + 1).RightMost()->AsCtrl()->Level, CtlLevels::TriState);
    EXPECT_TRUE(wf.Band(Ctrl0 + 5).Empty());
    // The data band comes first, then the control bands in order; band 8, emptied above, is not
    // reported.
    EXPECT_EQ(log.Bands, (std::vector<int>{DataBand, 3, 4, 5, 6, 7}));
    // No point could take the High meant for the empty last band, so its slot reads 3.
    EXPECT_EQ(wf.GetIdleConfig().CtlLevel, (std::array<std::uint8_t, 6>{2, 1, 3, 3, 3, 3}));
}

} // namespace
} // namespace tarv
