/*
 * Exercises the ADR, RDY and CTL line settings directly, without a document or a dialog. A test
 * builds its own settings object, gives it a line count, makes edits and reads the result back
 * through row queries, name lists and configuration bytes. The count has to come before the edits,
 * because it decides which rows exist and puts their ticks back to the default. The byte buffers
 * are filled with 0xAA first, so one array comparison proves both what was written and what was
 * left alone.
 */
#include "AddrLinesConfig.h"
#include "CtrlLinesConfig.h"
#include "RdyLinesConfig.h"
#include "TarvError.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace tarv {
namespace {

// A byte no rule writes: it shows which bytes of a caller's buffer were left alone.
constexpr std::uint8_t K = 0xAA;

// N is the full row capacity (9 for ADR, 8 for RDY, 6 for CTL), not the chip's line count, so a
// buffer may be larger than what gets written.
template <std::size_t N> using Bytes = std::array<std::uint8_t, N>;

// ---- ADR ---------------------------------------------------------------------------------------

TEST(AddrLines, CountRebuildsTheListAllEnabled) {
    TAddrLinesConfig adr;
    adr.SetAdrLineCount(9, true);
    EXPECT_TRUE(adr.SetAdrLineEnabled(2, false));
    EXPECT_EQ(adr.CountEnabledAdrLines(), 8);
    // A new count discards earlier ticks: 8 of 9 lines were enabled before it, and 6 of 6 are
    // after it.
    adr.SetAdrLineCount(6, false);
    EXPECT_EQ(adr.GetAdrLineCount(), 6);
    EXPECT_FALSE(adr.IsAdrLineSelectable());
    EXPECT_EQ(adr.CountEnabledAdrLines(), 6);
    EXPECT_FALSE(adr.SetAdrLineEnabled(2, false)); // a RYN chip's list cannot be ticked
    EXPECT_TRUE(adr.IsAdrLineEnabled(2));
    EXPECT_EQ(TAddrLinesConfig::AdrItemText(8), "ADR8");
    EXPECT_THROW(adr.SetAdrLineCount(10, true), TTarvError);
    // An index outside the list throws even though this list cannot be ticked, while index 2 above
    // was merely refused with false.
    EXPECT_THROW(adr.SetAdrLineEnabled(9, true), TTarvError);
}

TEST(AddrLines, EnableBytesCoverOnlyTheChipsLines) {
    TAddrLinesConfig adr;
    adr.SetAdrLineCount(6, false);
    adr.SetAdrLineEnables(Bytes<9>{1, 0, 7, 0, 1, 1, 0, 0, 0});
    Bytes<9> out;
    out.fill(K);
    // The return value is the number of bytes written, so bytes 6 to 8 must still hold the filler.
    EXPECT_EQ(adr.GetAdrLineEnables(out), 6);
    EXPECT_EQ(out, (Bytes<9>{1, 0, 1, 0, 1, 1, K, K, K}));
    EXPECT_EQ(adr.CountEnabledAdrLines(), 4);

    // Bytes beyond the count are not read: 6 lines stay 6 lines.
    adr.SetAdrLineEnables(Bytes<9>{0, 0, 0, 0, 0, 0, 1, 1, 1});
    EXPECT_EQ(adr.CountEnabledAdrLines(), 0);

    // "Enable All" and "Disable All" work on a list the user cannot tick.
    adr.EnableAllAdrLines(true);
    EXPECT_EQ(adr.CountEnabledAdrLines(), 6);
    adr.EnableAllAdrLines(false);
    EXPECT_EQ(adr.CountEnabledAdrLines(), 0);
}

TEST(AddrLines, EmptySelectableListOfTheSmallRyn2) {
    TAddrLinesConfig adr;
    adr.SetAdrLineCount(0, true);
    Bytes<9> out;
    out.fill(K);
    EXPECT_EQ(adr.GetAdrLineEnables(out), 0);
    EXPECT_EQ(out, (Bytes<9>{K, K, K, K, K, K, K, K, K}));
    // Whether the list can be ticked is stored apart from the count, so it stays true with no
    // lines at all.
    EXPECT_TRUE(adr.IsAdrLineSelectable());
}

// ---- RDY ---------------------------------------------------------------------------------------

std::vector<std::string> Names(const TRdyNameList& list) {
    // The order is fixed: row names 0 to 5, then the FIFO-flag name at 6 and the internal ready
    // name at 7.
    return {list.begin(), list.end()};
}

TEST(RdyLines, CountShowsRowsResetsNamesOnceAndInternalNamesAlways) {
    TRdyLinesConfig rdy;
    rdy.SetRdyLineCount(6);
    // The reset flag is clear after a count, so a later count keeps the row names unless the flag
    // is set again.
    EXPECT_FALSE(rdy.ResetRdyNames());
    for (int i = 0; i < 6; ++i) {
        const TRdyLnRow& r = rdy.Row(i);
        EXPECT_TRUE(r.Visible && r.BoxVisible && r.Ticked && r.NameVisible) << i;
        EXPECT_EQ(r.Name, "RDY" + std::to_string(i));
    }
    rdy.SetRdyName(1, "Busy");
    rdy.SetFifoFlagName("Full");
    rdy.SetIntReadyName("Mine");
    rdy.SetIntReadyInit(false);
    rdy.SetRdyLineEnabled(3, false);

    rdy.SetRdyLineCount(6); // the flag is clear: row names survive
    EXPECT_EQ(rdy.RdyName(1), "Busy");
    // The names survive but the ticks do not. The two internal names and the initial ready value
    // also return to their defaults, so a caller who wants to keep them must set them again after
    // a count.
    EXPECT_TRUE(rdy.IsRdyLineEnabled(3));
    EXPECT_EQ(rdy.FifoFlagName(), "FIFOFlag");
    EXPECT_EQ(rdy.IntReadyName(), "IntReady");
    EXPECT_TRUE(rdy.IntReadyInit());

    rdy.SetResetRdyNames(true);
    rdy.SetRdyLineCount(6);
    EXPECT_EQ(rdy.RdyName(1), "RDY1");
    // Six is the highest count and 5 the last row index; anything beyond throws instead of being
    // clamped.
    EXPECT_THROW(rdy.SetRdyLineCount(7), TTarvError);
    EXPECT_THROW(rdy.Row(6), TTarvError);
}

TEST(RdyLines, TwoLineChipSubstitutesTcxForRdy5) {
    TRdyLinesConfig rdy;
    rdy.SetRdyLineCount(2);
    // Nothing in the test asked for the substitution: a count of 2 turns it on by itself and hides
    // its check box.
    EXPECT_TRUE(rdy.Rdy5IsTcx());
    EXPECT_FALSE(rdy.IsTcxBoxVisible());
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(rdy.Row(i).Visible, i < 2) << i;
        // Row 5 is enabled without being visible, because it carries the TCXpire input. Code that
        // looks for active inputs must test the tick and not the visibility.
        EXPECT_EQ(rdy.IsRdyLineEnabled(i), i < 2 || i == 5) << i;
    }
    EXPECT_FALSE(rdy.Row(5).BoxUsable);
    // The full list keeps its eight entries whatever the count, so hidden rows still hold their
    // positions in it.
    EXPECT_EQ(Names(rdy.GetRdyNames()),
              (std::vector<std::string>{"RDY0", "RDY1", "RDY2", "RDY3", "RDY4", "TCXpire",
                                        "FIFOFlag", "IntReady"}));
    // Decision terms: the enabled rows, then the two internal inputs.
    EXPECT_EQ(rdy.GetRdyTermNames(),
              (std::vector<std::string>{"RDY0", "RDY1", "TCXpire", "FIFOFlag", "IntReady"}));

    // A chip with six lines shows the check box again with its tick as it was.
    rdy.SetRdyLineCount(6);
    EXPECT_TRUE(rdy.IsTcxBoxVisible());
    EXPECT_TRUE(rdy.Rdy5IsTcx());
    EXPECT_EQ(rdy.RdyName(5), "TCXpire");
}

TEST(RdyLines, TcxRuleLocksRow5AndUnlocksItKeepingTheName) {
    TRdyLinesConfig rdy;
    rdy.SetRdyLineCount(6);
    // Row 5 is unticked first, so the tick seen after the rule is switched on can come from the
    // rule alone.
    rdy.SetRdyLineEnabled(5, false);
    rdy.SetRdy5IsTcx(true);
    EXPECT_EQ(rdy.RdyName(5), "TCXpire");
    EXPECT_TRUE(rdy.IsRdyLineEnabled(5));
    // The locked row answers false and keeps its tick; this is a refusal and not an error.
    EXPECT_FALSE(rdy.SetRdyLineEnabled(5, false));
    EXPECT_TRUE(rdy.IsRdyLineEnabled(5));

    // Switching the rule off releases the lock but does not bring back the name RDY5.
    rdy.SetRdy5IsTcx(false);
    EXPECT_EQ(rdy.RdyName(5), "TCXpire");
    EXPECT_TRUE(rdy.SetRdyLineEnabled(5, false));
    EXPECT_FALSE(rdy.IsRdyLineEnabled(5));
}

TEST(RdyLines, RowRules) {
    TRdyLinesConfig rdy;
    rdy.SetRdyLineCount(6);
    rdy.SetRdyLineEnabled(2, false);
    // Whether a name can be edited follows the tick of its own row: row 2 is locked while row 1 is
    // not.
    EXPECT_FALSE(rdy.Row(2).NameEditable());
    EXPECT_TRUE(rdy.Row(1).NameEditable());
    // Rows the chip lacks have no box to tick.
    rdy.SetRdyLineCount(2);
    EXPECT_FALSE(rdy.SetRdyLineEnabled(3, true));
    EXPECT_FALSE(rdy.IsRdyLineEnabled(3));
}

TEST(RdyLines, ConfigBytesWriteOnlyTheChipsRows) {
    // Bytes 0 to 5 are the row ticks, byte 6 is a constant 1 and byte 7 is the initial ready
    // value. With a count of 2, byte 5 keeps its filler although row 5 is enabled as TCXpire; with
    // a count of 0 just the last two bytes are written.
    struct {
        int Count;
        Bytes<8> Expected;
    } const cases[] = {
        {6, {1, 0, 1, 1, 1, 1, 1, 0}},
        {2, {1, 0, K, K, K, K, 1, 0}},
        {0, {K, K, K, K, K, K, 1, 0}},
    };
    for (const auto& c : cases) {
        TRdyLinesConfig rdy;
        rdy.SetRdyLineCount(c.Count);
        if (c.Count > 0) {
            rdy.SetRdyLineEnabled(1, false);
        }
        rdy.SetIntReadyInit(false);
        Bytes<8> out;
        out.fill(K);
        rdy.GetRdyLineConfig(out);
        EXPECT_EQ(out, c.Expected) << "count " << c.Count;
    }
}

TEST(RdyLines, SetConfigReadsOnlyRowsBelowTheCount) {
    TRdyLinesConfig rdy;
    rdy.SetRdyLineCount(6);
    rdy.SetRdyLineCount(2);
    const TRdyNameList names{"a", "b", "c", "d", "e", "f", "Flag", "Rdy"};
    // Of the eight names, the first two and the last two are taken, because rows 2 to 5 lie at or
    // above the count. The 3 in byte 1 counts as ticked and is written back as 1.
    rdy.SetRdyLineConfig(Bytes<8>{0, 3, 1, 1, 1, 1, 0, 0}, names);
    EXPECT_FALSE(rdy.IsRdyLineEnabled(0));
    EXPECT_TRUE(rdy.IsRdyLineEnabled(1));
    EXPECT_FALSE(rdy.IsRdyLineEnabled(2));
    EXPECT_EQ(Names(rdy.GetRdyNames()), (std::vector<std::string>{"a", "b", "RDY2", "RDY3", "RDY4",
                                                                  "TCXpire", "Flag", "Rdy"}));
    EXPECT_FALSE(rdy.IntReadyInit());
    // Byte 6 is not read and is always 1 on the way out.
    Bytes<8> out{};
    rdy.GetRdyLineConfig(out);
    // The zeros at 2 to 5 are the buffer's own initial values, since those rows are not written.
    EXPECT_EQ(out, (Bytes<8>{0, 1, 0, 0, 0, 0, 1, 0}));
}

TEST(RdyLines, IndexOfRdyName) {
    TRdyLinesConfig rdy;
    rdy.SetRdyLineCount(6);
    rdy.SetRdyName(2, "Busy");
    // Rows 2 and 4 now differ in case alone; a search for "busy" has to return the lower index, 2.
    rdy.SetRdyName(4, "BUSY");
    rdy.SetRdyName(3, "\xC4pfel"); // Latin-1 capital A with diaeresis
    struct {
        const char* Text;
        int Index;
    } const cases[] = {
        {"RDY0", 0}, {"rdy5", 5}, {"busy", 2},   {"fifoflag", 6}, {"INTREADY", 7},
        {"RDY", -1}, {"", -1},    {"Busy ", -1}, {"\xE4PFEL", 3},
    };
    // The whole name must match apart from case: "RDY" is no prefix match and the trailing space
    // in "Busy " counts. Case folding also covers Latin-1, where 0xC4 and 0xE4 are the same
    // letter.
    for (const auto& c : cases) {
        EXPECT_EQ(rdy.IndexOfRdyName(c.Text), c.Index) << c.Text;
    }
    // A row carrying the FIFO-flag name comes first.
    rdy.SetRdyName(1, "FIFOFLAG");
    EXPECT_EQ(rdy.IndexOfRdyName("fifoflag"), 1);
    // An empty name matches the empty text.
    rdy.SetIntReadyName("");
    EXPECT_EQ(rdy.IndexOfRdyName(""), 7);
}

TEST(RdyLines, TypedNamesKeepTheLimitAndStayOnOneLine) {
    TRdyLinesConfig rdy;
    rdy.SetRdyLineCount(6);
    rdy.SetRdyName(0, "ABCDEFGHIJ");
    // Line breaks go before the cut to 8 characters: "FifoFlagXYZ" becomes "FifoFlag". Cutting
    // first would leave "FifoFl".
    rdy.SetFifoFlagName("Fifo\r\nFlagXYZ");
    EXPECT_EQ(rdy.RdyName(0), "ABCDEFGH");
    EXPECT_EQ(rdy.FifoFlagName(), "FifoFlag");
    // Restored names are taken as stored, without the line breaks.
    TRdyNameList names{"LongerThanEight", "b\n", "c", "d", "e", "f", "g", "h"};
    rdy.SetRdyLineConfig(Bytes<8>{1, 1, 1, 1, 1, 1, 1, 1}, names);
    EXPECT_EQ(rdy.RdyName(0), "LongerThanEight");
    EXPECT_EQ(rdy.RdyName(1), "b");
}

// ---- CTL ---------------------------------------------------------------------------------------

TEST(CtrlLines, CountShowsRowsAsCmosAndForcesTristateNoAboveFour) {
    struct {
        int Count;
        bool TristateBefore, TristateAfter;
    } const cases[] = {
        {6, true, false}, {5, true, false}, {3, true, true}, {0, true, true}, {6, false, false}};
    for (const auto& c : cases) {
        TCtrlLinesConfig ctl;
        // Four is the highest count that leaves the tri-state choice alone, so the starting value
        // can be set here before the count under test is applied.
        ctl.SetCtlLineCount(4);
        ctl.SetTristatable(c.TristateBefore);
        ctl.SetCtlLineCount(c.Count);
        EXPECT_EQ(ctl.IsTristatable(), c.TristateAfter) << c.Count;
        for (int i = 0; i < 6; ++i) {
            const TCtlLnRow& r = ctl.Row(i);
            const bool on = i < c.Count;
            // The five display flags of a row move together: all true below the count, all false
            // from the count upwards.
            const std::array<bool, 5> shown{r.Visible, r.BoxVisible, r.Ticked, r.NameVisible,
                                            r.DriveVisible};
            EXPECT_EQ(shown, (std::array<bool, 5>{on, on, on, on, on})) << "row " << i;
            if (on) {
                EXPECT_EQ(r.Drive, TCtlDrive::Cmos);
                EXPECT_EQ(r.Name, "CTL" + std::to_string(i));
            }
        }
    }
    TCtrlLinesConfig ctl;
    EXPECT_THROW(ctl.SetCtlLineCount(-1), TTarvError);
}

TEST(CtrlLines, NamesResetOnlyWithTheFlag) {
    TCtrlLinesConfig ctl;
    ctl.SetCtlLineCount(6);
    // CTL names are cut to 6 characters, shorter than the 8 of RDY names.
    ctl.SetCtlName(0, "Strobe9");
    EXPECT_EQ(ctl.CtlName(0), "Strobe");
    ctl.SetCtlLineCount(3);
    EXPECT_EQ(ctl.CtlName(0), "Strobe");
    ctl.SetResetCtlNames(true);
    ctl.SetCtlLineCount(3);
    EXPECT_EQ(ctl.CtlName(0), "CTL0");
    // The count has used up the flag, so one request gives one reset.
    EXPECT_FALSE(ctl.ResetCtlNames());
}

TEST(CtrlLines, TristateRuleOnASixLineChip) {
    TCtrlLinesConfig ctl;
    ctl.SetCtlLineCount(6);
    ASSERT_TRUE(ctl.SetCtlDrive(0, TCtlDrive::OpenDrain));
    ASSERT_TRUE(ctl.SetCtlDrive(4, TCtlDrive::OpenDrain));
    // Row 2 is unticked beforehand to show that neither switching tri-state on nor switching it
    // off touches its tick.
    ctl.SetCtlLineEnabled(2, false);

    ctl.SetTristatable(true);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(ctl.Row(i).Drive, TCtlDrive::Cmos) << i;
        EXPECT_FALSE(ctl.IsOpenDrainUsable(i)) << i;
    }
    EXPECT_FALSE(ctl.Row(4).Visible || ctl.Row(4).BoxVisible || ctl.Row(5).Visible);
    EXPECT_FALSE(ctl.SetCtlLineEnabled(4, true));
    EXPECT_FALSE(ctl.SetCtlDrive(1, TCtlDrive::OpenDrain));
    Bytes<6> out;
    out.fill(K);
    EXPECT_EQ(ctl.GetCtlLineConfig(out), 6);
    // Six bytes are still written: rows 4 and 5 are hidden and unticked but belong to the chip, so
    // they give 0 rather than filler.
    EXPECT_EQ(out, (Bytes<6>{1, 1, 0, 1, 0, 0}));

    ctl.SetTristatable(false);
    EXPECT_TRUE(ctl.Row(4).Visible && ctl.IsCtlLineEnabled(4) && ctl.IsCtlLineEnabled(5));
    EXPECT_TRUE(ctl.IsOpenDrainUsable(0));
    EXPECT_FALSE(ctl.IsOpenDrainUsable(2)); // still unticked
    ctl.GetCtlLineConfig(out);
    // Rows 4 and 5 come back ticked, but the open drain choices made on rows 0 and 4 are lost:
    // both bytes are 0x01 and not 0x11.
    EXPECT_EQ(out, (Bytes<6>{1, 1, 0, 1, 1, 1}));
}

TEST(CtrlLines, TristateOnAThreeLineChipLeavesRows4And5Alone) {
    TCtrlLinesConfig ctl;
    ctl.SetCtlLineCount(3);
    ctl.SetTristatable(true);
    // Switching tri-state off brings back rows 4 and 5 on a six-line chip; here it must not create
    // rows the chip lacks.
    ctl.SetTristatable(false);
    EXPECT_FALSE(ctl.Row(4).Visible);
    EXPECT_FALSE(ctl.IsCtlLineEnabled(4));
    ctl.SetTristatable(true);
    ctl.SetCtlLineCount(3); // the choice survives a chip with at most 4 lines
    EXPECT_TRUE(ctl.IsTristatable());
    EXPECT_FALSE(ctl.IsOpenDrainUsable(0));
}

TEST(CtrlLines, RowEnableRule) {
    TCtrlLinesConfig ctl;
    ctl.SetCtlLineCount(6);
    ctl.SetCtlLineEnabled(1, false);
    EXPECT_FALSE(ctl.IsNameEditable(1));
    EXPECT_FALSE(ctl.IsCmosUsable(1));
    EXPECT_FALSE(ctl.IsOpenDrainUsable(1));
    // The drive of an unticked row cannot be changed, and the refusal is reported by the return
    // value.
    EXPECT_FALSE(ctl.SetCtlDrive(1, TCtlDrive::OpenDrain));
    EXPECT_TRUE(ctl.IsNameEditable(0) && ctl.IsCmosUsable(0) && ctl.IsOpenDrainUsable(0));
}

TEST(CtrlLines, ConfigBytes) {
    TCtrlLinesConfig ctl;
    ctl.SetCtlLineCount(3);
    const TCtlNameList names{"a", "b", "c", "d", "e", "f"};
    // Bit 0 enables, bit 4 selects open drain, other bits are ignored; rows 3..5 are not read.
    ctl.SetCtlLineConfig(Bytes<6>{0x11, 0x10, 0xEE, 0x11, 0x11, 0x11}, names);
    EXPECT_TRUE(ctl.IsCtlLineEnabled(0) && ctl.IsCtlOpenDrain(0));
    // Enable and drive are independent bits: 0x10 keeps open drain on a line that is off, and 0xEE
    // has both bits clear.
    EXPECT_TRUE(!ctl.IsCtlLineEnabled(1) && ctl.IsCtlOpenDrain(1));
    EXPECT_TRUE(!ctl.IsCtlLineEnabled(2) && !ctl.IsCtlOpenDrain(2));
    EXPECT_FALSE(ctl.IsCtlLineEnabled(3));
    const TCtlNameList expected{"a", "b", "c", "CTL3", "CTL4", "CTL5"};
    EXPECT_EQ(ctl.GetCtlNames(), expected);

    Bytes<6> out;
    out.fill(K);
    EXPECT_EQ(ctl.GetCtlLineConfig(out), 3);
    // The ignored bits are not stored, so 0xEE is written back as 0x00.
    EXPECT_EQ(out, (Bytes<6>{0x11, 0x10, 0x00, K, K, K}));
}

} // namespace
} // namespace tarv
