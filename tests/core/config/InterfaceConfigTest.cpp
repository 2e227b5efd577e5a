/*
 * Exercises TInterfaceConfig as the owner of chip, clock, bus, line and label state, mostly from
 * the state that FirstShow leaves. A chip change selects an index and then commits it, which
 * reruns the clock rules and sets up the bus and lines again while edited names stay. NewProject
 * puts names, clock and label back to their defaults. GetHeader and ApplyHeader turn the whole
 * state into a flat record and back, with the chip in the record deciding how many line entries
 * count.
 */
#include "InterfaceConfig.h"
#include "TarvError.h"

#include <gtest/gtest.h>

#include <string>

namespace tarv {
namespace {

template <std::size_t N> using Bytes = std::array<std::uint8_t, N>;

// A started designer: creation, then the first showing with the initial chip.
TInterfaceConfig Started() {
    TInterfaceConfig cfg;
    cfg.FirstShow();
    return cfg;
}

// The user picks another chip and accepts it.
void ChangeChip(TInterfaceConfig& cfg, int index) {
    // Selecting the index does not by itself rerun the clock layouts or set up the lines again;
    // the commit does, so the two calls belong together and in this order.
    cfg.SetChipIndex(index);
    cfg.CommitChipChange();
}

TEST(InterfaceConfig, CreationAndFirstShow) {
    TInterfaceConfig cfg;
    EXPECT_EQ(cfg.GetSlaveLabel(), "FIFO");
    EXPECT_EQ(cfg.GetChipType(), ctRyn2_100);
    EXPECT_TRUE(cfg.Rdy().ResetRdyNames());
    EXPECT_TRUE(cfg.Ctl().ResetCtlNames());
    EXPECT_FALSE(cfg.Ctl().IsTristatable());
    // The initial chip has nine ADR lines, but they are not set up until FirstShow applies the
    // selection.
    EXPECT_EQ(cfg.Adr().GetAdrLineCount(), 0);

    cfg.FirstShow();
    EXPECT_EQ(cfg.GetSlaveLabel(), "Un-named");
    EXPECT_EQ(cfg.Adr().CountEnabledAdrLines(), 9);
    EXPECT_EQ(cfg.Rdy().GetRdyLineCount(), 6);
    EXPECT_EQ(cfg.Ctl().GetCtlLineCount(), 6);
    EXPECT_EQ(cfg.Ctl().CtlName(5), "CTL5");
    EXPECT_FALSE(cfg.Rdy().ResetRdyNames());
    EXPECT_TRUE(cfg.UseUpperBus());
    EXPECT_EQ(cfg.GetClkSettings(), (TClkSettings{1, 1, 0, 1, 5, 0}));
}

TEST(InterfaceConfig, ChipChangeRunsTheClockRulesOfTheNewFamily) {
    struct {
        const char* Name;
        // Chip index, not chip code: 0 and 2 are RYN packages, 3 and 5 are RYN2, and -1 selects
        // nothing and is treated like RYN.
        int To;
        TClkSettings Before, After;
        const char* Caption;
    } const cases[] = {
        {"RYN2 internal 30 MHz to RYN", 2, {1, 1, 1, 0, 12, 1}, {1, 0, 0, 1, 12, 0}, "XCLK"},
        {"RYN2 external to RYN", 0, {0, 1, 1, 0, 12, 1}, {0, 0, 0, 1, 12, 0}, "XCLK"},
        {"RYN2 internal to RYN2", 3, {1, 1, 1, 0, 12, 1}, {1, 1, 1, 0, 12, 1}, "IFCLK"},
        {"RYN2 external to RYN2", 5, {0, 1, 1, 0, 20, 1}, {0, 1, 1, 0, 20, 1}, "IFCLK"},
        {"to no chip", -1, {1, 1, 1, 0, 12, 1}, {1, 0, 0, 1, 12, 0}, "XCLK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TInterfaceConfig cfg = Started();
        // Set while the initial RYN2 chip is selected, so every option is accepted and any reset
        // seen below comes from the chip change. In the second case IfClkOut goes from 1 to 0 and
        // ClkFreqIdx from 0 to 1 although the clock stays external; the 12 MHz survives.
        cfg.SetClkSettings(c.Before);
        ChangeChip(cfg, c.To);
        EXPECT_EQ(cfg.GetClkSettings(), c.After);
        EXPECT_EQ(cfg.Clk().SourceCaption(), c.Caption);
        EXPECT_EQ(cfg.Clk().Controls().ExtGroupVisible, c.After.IntClk == 0);
    }
}

TEST(InterfaceConfig, ChipChangeReappliesBusAndLines) {
    TInterfaceConfig cfg = Started();
    ChangeChip(cfg, 0);
    EXPECT_FALSE(cfg.IsUpperBusPresent());
    EXPECT_FALSE(cfg.UseUpperBus());
    EXPECT_EQ(cfg.Adr().GetAdrLineCount(), 0);

    ChangeChip(cfg, 1);
    EXPECT_TRUE(cfg.UseUpperBus());
    // These edits separate what a chip change keeps from what it sets up afresh: the names stay,
    // while the upper bus choice, the RDY enable and the ADR enables are all switched on again.
    cfg.SetUseUpperBus(false);
    cfg.Rdy().SetRdyName(0, "Full");
    cfg.Rdy().SetRdyLineEnabled(1, false);
    cfg.Ctl().SetCtlName(0, "Wr");
    cfg.Adr().EnableAllAdrLines(false);

    ChangeChip(cfg, 4);
    EXPECT_TRUE(cfg.UseUpperBus());
    EXPECT_EQ(cfg.Rdy().RdyName(0), "Full");
    EXPECT_EQ(cfg.Ctl().CtlName(0), "Wr");
    EXPECT_TRUE(cfg.Rdy().IsRdyLineEnabled(1));
    EXPECT_EQ(cfg.Adr().CountEnabledAdrLines(), 9);

    // The small RYN2: 2 RDY lines with TCX, 3 CTL lines keeping tri-state, an empty ADR list the
    // user could change.
    cfg.Ctl().SetTristatable(true);
    ChangeChip(cfg, 3);
    EXPECT_TRUE(cfg.Rdy().Rdy5IsTcx());
    // Row 5 reads as the TCX signal even though this chip has just two RDY lines, so this name
    // does not depend on the line count.
    EXPECT_EQ(cfg.Rdy().RdyName(5), "TCXpire");
    EXPECT_TRUE(cfg.Ctl().IsTristatable());
    EXPECT_TRUE(cfg.Adr().IsAdrLineSelectable());
    ChangeChip(cfg, 5);
    // Tri-state was kept on the way to the three-line chip but is dropped on moving to this one
    // with six CTL lines.
    EXPECT_FALSE(cfg.Ctl().IsTristatable());
}

TEST(InterfaceConfig, NewProjectResetsNamesClockAndLabel) {
    for (const int index : {0, 4}) {
        SCOPED_TRACE("index " + std::to_string(index));
        TInterfaceConfig cfg = Started();
        // An external clock at 33 MHz makes the reset visible: for index 0 the source must return
        // to internal and the frequency to 5.
        cfg.SetClkSettings({0, 0, 1, 0, 33, 1});
        cfg.Rdy().SetRdyName(2, "x");
        cfg.Ctl().SetCtlName(2, "y");
        cfg.EditSlaveLabel("Drive");
        // Names survive a chip change, so the default names checked below must come from
        // NewProject itself.
        ChangeChip(cfg, index);
        cfg.NewProject();
        EXPECT_EQ(cfg.Rdy().RdyName(2), "RDY2");
        EXPECT_EQ(cfg.Ctl().CtlName(2), "CTL2");
        EXPECT_EQ(cfg.GetSlaveLabel(), "Un-named");
        const TClkSettings expected =
            cfg.IsRyn2Chip() ? kNewProjectClkSettings : TClkSettings{1, 0, 0, 1, 5, 0};
        EXPECT_EQ(cfg.GetClkSettings(), expected);
    }
}

TEST(InterfaceConfig, SlaveLabel) {
    TInterfaceConfig cfg;
    cfg.EditSlaveLabel("A slave label of 24 ch");
    // The 22 characters typed come back as the first 19. The restored label further down keeps all
    // 23 of its characters and loses just the line end, so SetSlaveLabel does not apply this cut.
    EXPECT_EQ(cfg.GetSlaveLabel(), "A slave label of 24");
    cfg.EditSlaveLabel("");
    // An empty label is kept and not replaced by "Un-named".
    EXPECT_EQ(cfg.GetSlaveLabel(), "");
    cfg.SetSlaveLabel("Restored from a project\r\n");
    EXPECT_EQ(cfg.GetSlaveLabel(), "Restored from a project");
}

TEST(InterfaceConfig, LineStatesOfTheBlockDiagram) {
    TInterfaceConfig cfg = Started();
    cfg.Rdy().SetRdyLineEnabled(1, false);
    cfg.Ctl().SetCtlDrive(2, TCtlDrive::OpenDrain);
    cfg.Ctl().SetCtlLineEnabled(2, false); // disabled open drain: byte 0x10
    cfg.Adr().SetAdrLineEnabled(8, false);

    const TLineStates rdy = cfg.LineStates(TSigGroup::Rdy);
    EXPECT_EQ(rdy.Count, 6);
    EXPECT_FALSE(rdy.Enabled[1]);
    EXPECT_TRUE(rdy.Enabled[5]);
    const TLineStates ctl = cfg.LineStates(TSigGroup::Ctl);
    // The byte 0x10 is not zero, yet the line counts as disabled: bit 0 carries the enable and
    // 0x10 the open drain, so testing the whole byte for non-zero would give the wrong answer.
    EXPECT_FALSE(ctl.Enabled[2]);
    EXPECT_TRUE(ctl.Enabled[3]);
    const TLineStates adr = cfg.LineStates(TSigGroup::Adr);
    EXPECT_EQ(adr.Count, 9);
    EXPECT_FALSE(adr.Enabled[8]);

    try {
        cfg.LineStates(static_cast<TSigGroup>(3));
        ADD_FAILURE() << "no error";
    } catch (const TTarvError& e) {
        EXPECT_STREQ(e.what(), "Unrecognized Signal Group Designation.");
    }
}

// The clock line follows the clock dialog: at the start its "IFCLK Output" is ticked, so the
// internal clock is drawn as driven out.
TEST(InterfaceConfig, TheClockLineOfTheBlockDiagram) {
    TInterfaceConfig cfg = Started();
    EXPECT_TRUE(cfg.ClockLine().Internal);
    EXPECT_TRUE(cfg.ClockLine().Output);
    cfg.Clk().SetIfClkOut(false);
    // Output needs both the internal source and the tick, so clearing the tick is enough to turn
    // it off.
    EXPECT_FALSE(cfg.ClockLine().Output);
    cfg.Clk().SetIfClkOut(true);
    cfg.SelectClkSource(TClkSource::External);
    EXPECT_FALSE(cfg.ClockLine().Internal);
    EXPECT_FALSE(cfg.ClockLine().Output) << "the external clock line has no output form";
    cfg.SelectClkSource(TClkSource::Internal);
    EXPECT_TRUE(cfg.ClockLine().Output) << "the tick stayed while the clock was external";

    ChangeChip(cfg, 2); // "VN RYN (128 pin)": no clock output
    EXPECT_TRUE(cfg.ClockLine().Internal);
    EXPECT_FALSE(cfg.ClockLine().Output);
}

TEST(InterfaceConfig, HeaderRoundTrip) {
    TInterfaceConfig cfg = Started();
    // The chip comes first because a chip change enables the lines and the upper bus again, which
    // would undo the edits that follow.
    ChangeChip(cfg, 5);
    cfg.EditSlaveLabel("SRAM");
    cfg.SetClkSettings({0, 1, 1, 0, 20, 1});
    cfg.Adr().SetAdrLineEnables(Bytes<9>{1, 0, 1, 0, 1, 0, 1, 0, 1});
    cfg.Rdy().SetRdy5IsTcx(true);
    cfg.Rdy().SetSyncRdy(true);
    cfg.Rdy().SetRdyLineEnabled(0, false);
    cfg.Rdy().SetRdyName(1, "Ack");
    cfg.Rdy().SetIntReadyName("Go");
    cfg.Rdy().SetIntReadyInit(false);
    cfg.Ctl().SetCtlDrive(3, TCtlDrive::OpenDrain);
    cfg.Ctl().SetCtlLineEnabled(1, false);
    cfg.Ctl().SetCtlName(0, "nOE");
    cfg.SetUseUpperBus(false);

    const TConfigHeader h = cfg.GetHeader();
    EXPECT_EQ(h.ChipIndex, 5);
    EXPECT_EQ(h.IntClk, 0);
    EXPECT_EQ(h.ExtClk, 1);
    EXPECT_EQ(h.InvertIfClk, 1);
    EXPECT_EQ(h.InvertIfClkCopy, 1);
    // Byte 0 is the disabled RDY0 and byte 7 the initial state set to false by SetIntReadyInit;
    // neither of the last two bytes is a line enable.
    EXPECT_EQ(h.RdyConfig, (Bytes<8>{0, 1, 1, 1, 1, 1, 1, 0}));
    // Byte 3 is 0x11, enabled (0x01) plus open drain (0x10); byte 1 is the disabled line.
    EXPECT_EQ(h.CtlConfig, (Bytes<6>{1, 0, 1, 0x11, 1, 1}));
    EXPECT_EQ(h.RdyNames[5], "TCXpire");
    EXPECT_EQ(h.RdyNames[7], "Go");

    // Starts on index 4 with default settings, so equality with h shows that ApplyHeader also
    // switches the chip and replaces each edited value.
    TInterfaceConfig back = Started();
    back.ApplyHeader(h);
    EXPECT_EQ(back.GetHeader(), h);
    EXPECT_EQ(back.Clk().SourceCaption(), "IFCLK");
    EXPECT_EQ(back.Adr().CountEnabledAdrLines(), 5);
}

TEST(InterfaceConfig, HeaderOfASmallChipWritesZerosBeyondItsLines) {
    TInterfaceConfig cfg = Started();
    ChangeChip(cfg, 3);
    cfg.Ctl().SetTristatable(true);
    const TConfigHeader h = cfg.GetHeader();
    EXPECT_EQ(h.AdrEnables, (Bytes<9>{}));
    // Two RDY lines fill bytes 0 and 1, and bytes 2 to 5 are zero; the last two bytes are written
    // whatever the line count is.
    EXPECT_EQ(h.RdyConfig, (Bytes<8>{1, 1, 0, 0, 0, 0, 1, 1}));
    EXPECT_EQ(h.CtlConfig, (Bytes<6>{1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(h.Tristatable, 1);
    EXPECT_EQ(h.Rdy5IsTcx, 1);
    // The name lists are not shortened to the chip's lines, unlike the enable bytes, which are
    // zeroed.
    EXPECT_EQ(h.RdyNames.size(), 8u);
    EXPECT_EQ(h.CtlNames[5], "CTL5");
}

TEST(InterfaceConfig, ApplyHeaderUsesTheChipsRulesAndOnlyItsLines) {
    TConfigHeader h = Started().GetHeader();
    h.ChipIndex = 3; // 2 RDY, 3 CTL, no ADR
    h.IntClk = 1;
    h.ExtClk = 0;
    h.InvertIfClk = 0;
    h.InvertIfClkCopy = 1; // the copy is not applied
    // Above the range, so it is expected back as 48 without an error.
    h.ExtClkMHz = 100;
    h.AdrEnables = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    h.RdyConfig = {0, 1, 0, 0, 0, 0, 0, 1};
    h.RdyNames = {"r0", "r1", "r2", "r3", "r4", "r5", "ff", "ir"};
    // Three CTL lines take the first three bytes: open drain, disabled, enabled. The 0x11 entries
    // after them must be ignored, and GetHeader writes those places as 0.
    h.CtlConfig = {0x11, 0, 0x01, 0x11, 0x11, 0x11};
    h.CtlNames = {"c0", "c1", "c2", "c3", "c4", "c5"};

    TInterfaceConfig cfg = Started();
    cfg.ApplyHeader(h);
    EXPECT_EQ(cfg.GetClkSettings(), (TClkSettings{1, 1, 0, 1, 48, 0}));
    EXPECT_FALSE(cfg.Rdy().IsRdyLineEnabled(0));
    EXPECT_TRUE(cfg.Rdy().IsRdyLineEnabled(1));
    const TRdyNameList names = cfg.Rdy().GetRdyNames();
    EXPECT_EQ(names[1], "r1");
    EXPECT_EQ(names[2], "RDY2"); // a row the chip lacks keeps its name
    EXPECT_EQ(names[5], "TCXpire");
    // Row 6 is taken from the header although the chip has two RDY lines, because it is not one of
    // the counted lines.
    EXPECT_EQ(names[6], "ff");
    EXPECT_TRUE(cfg.Ctl().IsCtlOpenDrain(0));
    EXPECT_FALSE(cfg.Ctl().IsCtlLineEnabled(1));
    EXPECT_EQ(cfg.Ctl().CtlName(3), "CTL3");
    EXPECT_EQ(cfg.GetHeader().CtlConfig, (Bytes<6>{0x11, 0, 1, 0, 0, 0}));

    // A RYN project: whatever the file says, the internal options follow the RYN rules, also for
    // an external clock.
    for (const std::uint8_t intClk : {1, 0}) {
        h.ChipIndex = 2;
        h.IntClk = intClk;
        // One of the two source flags is set and the other cleared, since both or neither would
        // read as external.
        h.ExtClk = intClk ? 0 : 1;
        h.IfClkOut = 1;
        h.InvertIfClk = 1;
        h.ClkFreqIdx = 0;
        // The same object is loaded again, so each header has to override what the previous one
        // left. IfClkOut 1, InvertIfClk 1 and ClkFreqIdx 0 come back as 0, 0 and 1 for either
        // source.
        cfg.ApplyHeader(h);
        EXPECT_EQ(cfg.GetClkSettings(), (TClkSettings{intClk, 0, 0, 1, 48, 0}));
        EXPECT_EQ(cfg.Clk().SourceCaption(), "XCLK");
    }
}

} // namespace
} // namespace tarv
