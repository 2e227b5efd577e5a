#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tarv {

// Chip code: 0 when no package is selected, 2..7 for the six packages.
enum TChipType : std::uint8_t {
    ctNone = 0,
    ctRyn52 = 2,
    ctRyn80 = 3,
    ctRyn128 = 4,
    ctRyn2_56 = 5,
    ctRyn2_100 = 6,
    ctRyn2_128 = 7,
};

// Everything the rest of the configuration derives from one chip code.
struct TChipInfo {
    TChipType Code;
    std::string_view ItemText;    // item of the "Device" selection list
    std::string_view PackageText; // lower label of the chip block
    std::string_view PartNumber;  // upper label of the chip block
    bool Ryn2;                    // RYN2 family (else RYN)
    int AdrLines;
    bool AdrSelectable; // the user may tick ADR lines on and off
    int RdyLines;
    int CtlLines;
    bool UpperBus; // "Data [15:8]" exists
};

inline constexpr std::string_view kRynPartNumber = "VN9Q631xx";
inline constexpr std::string_view kRyn2PartNumber = "VN9Q65520";

inline constexpr int kChipItemCount = 6;
inline constexpr int kInitialChipIndex = 4; // "VN RYN2 (100 pin)"
inline constexpr std::string_view kChipDialogCaption = "Select Chip (Package)";
inline constexpr std::string_view kChipGroupCaption = "Device";

// The six packages in selection-list order; item i has code i + 2.
inline constexpr std::array<TChipInfo, kChipItemCount> kChipTable{{
    {ctRyn52, "VN RYN (52 pin)", "RYN (52 Pin)", kRynPartNumber, false, 0, false, 6, 6, false},
    {ctRyn80, "VN RYN (80 pin)", "RYN (80 Pin)", kRynPartNumber, false, 1, false, 6, 6, true},
    {ctRyn128, "VN RYN (128 pin)", "RYN (128 Pin)", kRynPartNumber, false, 6, false, 6, 6, true},
    {ctRyn2_56, "VN RYN2 (56 pin)", "RYN2 (56 Pin)", kRyn2PartNumber, true, 0, true, 2, 3, true},
    {ctRyn2_100, "VN RYN2 (100 pin)", "RYN2 (100 Pin)", kRyn2PartNumber, true, 9, true, 6, 6, true},
    {ctRyn2_128, "VN RYN2 (128 pin)", "RYN2 (128 Pin)", kRyn2PartNumber, true, 9, true, 6, 6, true},
}};

// What a code outside 2..7 gives: no lines, RYN rules, the upper bus drawn.
inline constexpr TChipInfo kNoChip{ctNone, "",  "UNKNOWN CHIP", kRynPartNumber, false, 0, false, 0,
                                   0,      true};

// Code of a selection-list index: 0..5 -> 2..7, anything else -> 0.
constexpr TChipType ChipCodeOfIndex(std::int32_t index) {
    return index >= 0 && index < kChipItemCount ? static_cast<TChipType>(index + 2) : ctNone;
}

constexpr const TChipInfo& ChipInfoOf(std::uint8_t code) {
    return code >= 2 && code <= 7 ? kChipTable[code - 2] : kNoChip;
}

constexpr bool IsRyn2Code(std::uint8_t code) {
    return ChipInfoOf(code).Ryn2;
}

} // namespace tarv
