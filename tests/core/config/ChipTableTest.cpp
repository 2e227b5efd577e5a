/*
 * Runs nine chip indexes, six real packages and three that select nothing, through
 * TInterfaceConfig and compares the codes, texts and line counts that result. A selection works in
 * two steps: SetChipIndex settles the chip code and its texts, and ApplyChipSelection then carries
 * the choice into the ADR, RDY, CTL and upper bus state. The later tests use TChipSelection by
 * itself, then ChipLineCount with a group value outside the three named ones.
 */
#include "ChipSelection.h"
#include "InterfaceConfig.h"

#include <gtest/gtest.h>

#include <string>

namespace tarv {
namespace {

struct ChipRow {
    std::int32_t Index;
    // Index plus 2 for a listed chip, so index 3 gives code 5; 0 when nothing is selected.
    int Code;
    const char* Item;
    const char* Package;
    const char* PartNumber;
    bool Ryn2;
    int Adr;
    // Cannot be derived from the line count: index 3 has no ADR lines and still expects true.
    bool AdrSelectable;
    int Rdy;
    int Ctl;
    bool UpperBus;
};

// Index -1 and indexes past the list select nothing.
const ChipRow kRows[] = {
    {0, 2, "VN RYN (52 pin)", "RYN (52 Pin)", "VN9Q631xx", false, 0, false, 6, 6, false},
    {1, 3, "VN RYN (80 pin)", "RYN (80 Pin)", "VN9Q631xx", false, 1, false, 6, 6, true},
    {2, 4, "VN RYN (128 pin)", "RYN (128 Pin)", "VN9Q631xx", false, 6, false, 6, 6, true},
    {3, 5, "VN RYN2 (56 pin)", "RYN2 (56 Pin)", "VN9Q65520", true, 0, true, 2, 3, true},
    {4, 6, "VN RYN2 (100 pin)", "RYN2 (100 Pin)", "VN9Q65520", true, 9, true, 6, 6, true},
    {5, 7, "VN RYN2 (128 pin)", "RYN2 (128 Pin)", "VN9Q65520", true, 9, true, 6, 6, true},
    {-1, 0, "", "UNKNOWN CHIP", "VN9Q631xx", false, 0, false, 0, 0, true},
    {6, 0, "", "UNKNOWN CHIP", "VN9Q631xx", false, 0, false, 0, 0, true},
    {-7, 0, "", "UNKNOWN CHIP", "VN9Q631xx", false, 0, false, 0, 0, true},
};

TEST(ChipTable, EveryIndexGivesItsCodeTextsAndLines) {
    for (const ChipRow& row : kRows) {
        SCOPED_TRACE("index " + std::to_string(row.Index));
        TInterfaceConfig cfg;
        cfg.SetChipIndex(row.Index);
        EXPECT_EQ(cfg.GetChipType(), row.Code);
        EXPECT_EQ(cfg.GetChipName(), row.Package);
        EXPECT_EQ(cfg.GetPartNumber(), row.PartNumber);
        EXPECT_EQ(cfg.IsRyn2Chip(), row.Ryn2);
        EXPECT_EQ(ChipInfoOf(cfg.GetChipType()).ItemText, row.Item);
        // An index that selects nothing is not kept: 6 and -7 both read back as kNoItem.
        EXPECT_EQ(cfg.ChipIndex(), row.Code == 0 ? TChipSelection::kNoItem : row.Index);

        cfg.ApplyChipSelection();
        EXPECT_EQ(cfg.Adr().GetAdrLineCount(), row.Adr);
        EXPECT_EQ(cfg.Adr().IsAdrLineSelectable(), row.AdrSelectable);
        EXPECT_EQ(cfg.Rdy().GetRdyLineCount(), row.Rdy);
        EXPECT_EQ(cfg.Ctl().GetCtlLineCount(), row.Ctl);
        EXPECT_EQ(cfg.IsUpperBusPresent(), row.UpperBus);
        EXPECT_EQ(cfg.UseUpperBus(), row.UpperBus);
        for (TSigGroup g : {TSigGroup::Adr, TSigGroup::Rdy, TSigGroup::Ctl}) {
            EXPECT_EQ(cfg.LineStates(g).Count, ChipLineCount(g, cfg.GetChipType()));
        }
    }
}

TEST(ChipTable, StartsWithTheRyn2HundredPinPackage) {
    const TChipSelection chip;
    EXPECT_EQ(chip.ChipIndex(), 4);
    EXPECT_EQ(chip.GetChipType(), ctRyn2_100);
    EXPECT_EQ(chip.Info().ItemText, "VN RYN2 (100 pin)");
}

TEST(ChipTable, SetChipTypeSelectsOnlyKnownCodes) {
    TChipSelection chip;
    for (int code = 2; code <= 7; ++code) {
        chip.SetChipType(static_cast<std::uint8_t>(code));
        EXPECT_EQ(chip.ChipIndex(), code - 2);
        EXPECT_EQ(chip.GetChipType(), code);
    }
    for (int code : {0, 1, 8, 9, 255}) {
        // Index 1 is set again before each code, so a rejected code must leave it standing. Even
        // 0, the code reported for no chip, does not clear the selection.
        chip.SetChipIndex(1);
        chip.SetChipType(static_cast<std::uint8_t>(code));
        EXPECT_EQ(chip.ChipIndex(), 1) << "code " << code;
    }
}

TEST(ChipTable, LineCountsOfOtherGroupValuesAreZero) {
    // An unknown group counts as 0 here, whereas TInterfaceConfig::LineStates throws for the same
    // value.
    EXPECT_EQ(ChipLineCount(static_cast<TSigGroup>(3), ctRyn2_100), 0);
}

} // namespace
} // namespace tarv
