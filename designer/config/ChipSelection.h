#pragma once

#include "ChipTable.h"

#include <cstdint>
#include <string_view>

namespace tarv {

// The chip the project targets: the selected item of the "Device" list.
class TChipSelection {
public:
    // Item -1 means nothing selected (code 0, "UNKNOWN CHIP").
    static constexpr std::int32_t kNoItem = -1;

    TChipSelection() = default;

    TChipType GetChipType() const { return ChipCodeOfIndex(Index); }
    // Codes 2..7 select item code - 2; any other code leaves the selection as it is.
    void SetChipType(std::uint8_t code);
    bool IsRyn2Chip() const { return Info().Ryn2; }
    std::string_view GetChipName() const { return Info().PackageText; }
    std::string_view GetPartNumber() const { return Info().PartNumber; }

    // The raw item index, as the project file stores it. An index outside 0..5 selects nothing.
    std::int32_t ChipIndex() const { return Index; }
    void SetChipIndex(std::int32_t index);

    const TChipInfo& Info() const { return ChipInfoOf(GetChipType()); }

    bool operator==(const TChipSelection&) const = default;

private:
    std::int32_t Index = kInitialChipIndex;
};

} // namespace tarv
