#pragma once

#include <array>
#include <cstdint>

namespace tarv {

// The values a waveform has in IDLE: the data code of its right-most data point and the level of
// the right-most point of each control band.
struct TIdleConfig {
    std::uint8_t DataCode = 2;
    std::array<std::uint8_t, 6> CtlLevel{3, 3, 3, 3, 3, 3}; // Ctrl0..Ctrl5

    bool operator==(const TIdleConfig&) const = default;
};

} // namespace tarv
