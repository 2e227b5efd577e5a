/*
 * Stores the chip as a list index: code 6 becomes index 4, a bad code is ignored and a bad index
 * deselects.
 */
#include "ChipSelection.h"

namespace tarv {

void TChipSelection::SetChipType(std::uint8_t code) {
    if (code >= ctRyn52 && code <= ctRyn2_128) {
        Index = code - 2;
    }
}

void TChipSelection::SetChipIndex(std::int32_t index) {
    Index = index >= 0 && index < kChipItemCount ? index : kNoItem;
}

} // namespace tarv
