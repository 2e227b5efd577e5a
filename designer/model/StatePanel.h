#pragma once

#include "StateRec.h"

#include <cstdint>
#include <string>

namespace tarv {

// One state of a waveform as the editor shows it: a panel on the States row. The panels of a
// waveform run left to right; the last one is always IDLE.
struct TStatePanel {
    std::int32_t Left = 0;  // editor pixels: the state's action point position + 8
    std::int32_t Width = 0; // editor pixels
    std::string Caption;    // "s0", "s1", ... or "IDLE"
    int Index = 0;          // position among the non-IDLE states; for IDLE their count
    std::string Hint;       // "Indefinite", "1 cycle", "4 cycles", ...; empty for IDLE
    TStateRec Rec;          // a new panel's record is zero-filled

    bool operator==(const TStatePanel&) const = default;
};

} // namespace tarv
