#include "ActPt.h"
#include "ActionPoint.h"
#include "StateRec.h"
#include "TarvError.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace tarv {
namespace {

// A decision-band record with every field set, so that each offset shows.
constexpr std::array<std::uint8_t, 60> ActionPointBytes = {
    0x94, 0x72, 0x52, 0x00, // tag
    0x02, 0x00, 0x00, 0x00, // BandIndex 2
    0xA5, 0x00, 0x00, 0x00, // Left 165
    0xFF, 0xFF, 0xFF, 0xFF, // Top -1
    0x0E, 0x00, 0x00, 0x00, // Width 14
    0x10, 0x00, 0x00, 0x00, // Height 16
    0x01, 0x01, 0x00, 0x00, // Enabled, Visible, Transparent, reserved
    0x03, 0x00, 0x00, 0x00, // value byte 3, reserved
    0x01, 0x00, 0x00, 0x00, // OutputBit 1
    0x05, 0x00, 0x00, 0x00, // TermA 5
    0x03, 0x00, 0x00, 0x00, // LFunc 3
    0x07, 0x00, 0x00, 0x00, // TermB 7
    0x04, 0x03, 0x02, 0x01, // BranchOn1 0x01020304
    0x06, 0x00, 0x00, 0x00, // BranchOn0 6
    0x01, 0x00, 0x00, 0x00, // ReExecute 1, reserved
};

TActionPoint FixtureActionPoint() {
    TActionPoint r;
    r.BandIndex = 2;
    r.Left = 165;
    r.Top = -1;
    r.Width = 14;
    r.Height = 16;
    r.Enabled = true;
    r.Visible = true;
    r.Transparent = false;
    r.Value = 3;
    r.OutputBit = 1;
    r.TermA = 5;
    r.LFunc = 3;
    r.TermB = 7;
    r.BranchOn1 = 0x01020304;
    r.BranchOn0 = 6;
    r.ReExecute = 1;
    return r;
}

TEST(ActionPointRecord, EncodesTheFixtureBytes) {
    EXPECT_EQ(FixtureActionPoint().Encode(), ActionPointBytes);
}

TEST(ActionPointRecord, DecodeIgnoresTagAndReservedBytes) {
    std::array<std::uint8_t, 60> bytes = ActionPointBytes;
    EXPECT_EQ(TActionPoint::Decode(bytes), FixtureActionPoint());
    bytes[0] = bytes[1] = bytes[2] = bytes[3] = 0xEE;
    bytes[27] = bytes[29] = bytes[31] = bytes[57] = bytes[59] = 0xEE;
    const TActionPoint decoded = TActionPoint::Decode(bytes);
    EXPECT_EQ(decoded, FixtureActionPoint());
    // Written again, the tag is back and the reserved bytes are 0.
    EXPECT_EQ(decoded.Encode(), ActionPointBytes);
}

TEST(ActionPointRecord, ShortBuffersAreRefused) {
    const std::vector<std::uint8_t> shortIn(59, 0);
    EXPECT_THROW(TActionPoint::Decode(shortIn), TTarvError);
    std::vector<std::uint8_t> shortOut(59, 0);
    EXPECT_THROW(FixtureActionPoint().Encode(shortOut), TTarvError);
    // A longer buffer is fine: only its first 60 bytes are used.
    std::vector<std::uint8_t> longer(ActionPointBytes.begin(), ActionPointBytes.end());
    longer.push_back(0xAB);
    EXPECT_EQ(TActionPoint::Decode(longer), FixtureActionPoint());
}

TEST(ActionPointRecord, SnapshotWritesTheValuesOfThePointKind) {
    std::unique_ptr<TActPt> data = MakeActPt(DataBand);
    data->AsData()->DataCode = 7;
    data->Transparent = true;
    TActionPoint r = SnapshotActPt(*data);
    EXPECT_EQ(r.BandIndex, DataBand);
    EXPECT_EQ(r.Value, 7);
    EXPECT_TRUE(r.Transparent);
    EXPECT_EQ(r.OutputBit, 0);
    EXPECT_EQ(r.ReExecute, 0);

    std::unique_ptr<TActPt> ctrl = MakeActPt(5);
    ctrl->AsCtrl()->Level = 1;
    ctrl->AsCtrl()->OutputBit = 1;
    r = SnapshotActPt(*ctrl);
    EXPECT_EQ(r.BandIndex, 5);
    EXPECT_EQ(r.Top, ActPtTop(5));
    EXPECT_EQ(r.Value, 1);
    EXPECT_EQ(r.OutputBit, 1);

    std::unique_ptr<TActPt> dec = MakeActPt(StatusBand);
    TStatusActPt& s = *dec->AsStatus();
    s.TermA = 1;
    s.LFunc = 2;
    s.TermB = 3;
    s.BranchOn1 = 4;
    s.BranchOn0 = 5;
    r = SnapshotActPt(*dec);
    EXPECT_EQ(r.Value, 0);
    EXPECT_EQ(r.Width, DecisionPtWidth);
    EXPECT_EQ(r.Height, DecisionPtHeight);
    EXPECT_EQ(r.TermA, 1);
    EXPECT_EQ(r.LFunc, 2);
    EXPECT_EQ(r.TermB, 3);
    EXPECT_EQ(r.BranchOn1, 4);
    EXPECT_EQ(r.BranchOn0, 5);
    EXPECT_EQ(r.ReExecute, 1); // a new decision point loops
}

// The output bit a control point's record carries follows its level whenever the band is drawn:
// tri-state and high drive the line (1), low does not (0); a level outside 1..3 leaves the bit.
TEST(ActionPointRecord, TheOutputBitFollowsTheLevel) {
    struct TCase {
        std::uint8_t Level;
        std::int32_t Before;
        std::int32_t After;
    };
    const TCase cases[] = {
        {CtlLevels::TriState, 0, 1},
        {CtlLevels::High, 0, 1},
        {CtlLevels::Low, 1, 0},
        {CtlLevels::TriState, 1, 1},
        {0, 1, 1},
        {4, 0, 0},
    };
    for (const TCase& c : cases) {
        TCtrlActPt pt(FirstCtrlBand);
        pt.Level = c.Level;
        pt.OutputBit = c.Before;
        pt.UpdateOutputBit();
        EXPECT_EQ(SnapshotActPt(pt).OutputBit, c.After)
            << "level " << int(c.Level) << ", bit before " << c.Before;
    }
}

constexpr std::array<std::uint8_t, 56> StateRecBytes = {
    0x03, 0x00, 0x00, 0x00,             // StartCycle 3
    0x28, 0x00, 0x00, 0x00,             // Cycles 40
    0x05, 0x01, 0x01, 0x01,             // DataMode 5, IncAddr, Decision, SglBit
    0x01, 0x00, 0x00, 0x00,             // IntTrigger, reserved
    0xFE, 0xFF, 0xFF, 0xFF,             // Duration -2
    0x02, 0x00, 0x00, 0x00,             // LFunc 2
    0x04, 0x00, 0x00, 0x00,             // TermB 4
    0x07, 0x00, 0x00, 0x00,             // BranchOn1 7
    0x00, 0x01, 0x00, 0x00,             // BranchOn0 256
    0x01, 0x00, 0x00, 0x00,             // ReExecute, reserved
    0x02, 0x03, 0x01, 0x00, 0x02, 0x03, // CtlLevel
    0x83, 0x11, 0x22, 0x33,             // FlowState, FlowLogic, FlowEq0Ctl, FlowEq1Ctl
    0x44, 0x55, 0x66, 0x77,             // FlowStb, FlowHoldOff, FlowStbEdge, LongDuration
    0x00, 0x00,                         // reserved
};

TStateRec FixtureStateRec() {
    TStateRec r;
    r.StartCycle = 3;
    r.Cycles = 40;
    r.DataMode = 5;
    r.IncAddr = 1;
    r.Decision = 1;
    r.SglBit = 1;
    r.IntTrigger = 1;
    r.Duration = -2;
    r.LFunc = 2;
    r.TermB = 4;
    r.BranchOn1 = 7;
    r.BranchOn0 = 256;
    r.ReExecute = 1;
    r.CtlLevel = {2, 3, 1, 0, 2, 3};
    r.FlowState = 0x83;
    r.FlowLogic = 0x11;
    r.FlowEq0Ctl = 0x22;
    r.FlowEq1Ctl = 0x33;
    r.FlowStb = 0x44;
    r.FlowHoldOff = 0x55;
    r.FlowStbEdge = 0x66;
    r.LongDuration = 0x77;
    return r;
}

TEST(StateRecord, EncodesAndDecodesTheFixtureBytes) {
    EXPECT_EQ(FixtureStateRec().Encode(), StateRecBytes);
    EXPECT_EQ(TStateRec::Decode(StateRecBytes), FixtureStateRec());
    EXPECT_EQ(FixtureStateRec().FlowStbHPeriod(), 0x77); // byte 53 has two names
    EXPECT_TRUE(FixtureStateRec().IsFlowState());
}

TEST(StateRecord, ReservedBytesAreDroppedAndShortBuffersRefused) {
    std::array<std::uint8_t, 56> bytes = StateRecBytes;
    bytes[13] = bytes[15] = bytes[37] = bytes[39] = bytes[54] = bytes[55] = 0xEE;
    EXPECT_EQ(TStateRec::Decode(bytes).Encode(), StateRecBytes);
    EXPECT_EQ(TStateRec{}.Encode(), (std::array<std::uint8_t, 56>{}));
    const std::vector<std::uint8_t> shortIn(55, 0);
    EXPECT_THROW(TStateRec::Decode(shortIn), TTarvError);
}

} // namespace
} // namespace tarv
