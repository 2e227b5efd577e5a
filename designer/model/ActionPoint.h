#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace tarv {

// Snapshot of one action point: 60 bytes, little-endian. Used to copy waveforms, by the project
// file and by the image loader.
//
//   0 tag (0x00527294 when written, ignored when read)   4 BandIndex   8 Left   12 Top
//  16 Width   20 Height   24 Enabled   25 Visible   26 Transparent   27 reserved
//  28 DataCode (band 0) or Level (bands 3..8)   29..31 reserved   32 OutputBit (bands 3..8)
//  36 TermA   40 LFunc   44 TermB   48 BranchOn1   52 BranchOn0   56 ReExecute (band 2)
//  57..59 reserved
// Reserved bytes are written as 0 and ignored when read.
struct TActionPoint {
    static constexpr std::size_t Size = 60;
    static constexpr std::uint32_t RecordTag = 0x00527294;

    std::int32_t BandIndex = 0;
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    bool Enabled = false;
    bool Visible = false;
    bool Transparent = false;
    std::uint8_t Value = 0; // DataCode of a data point, Level of a control point, else 0
    std::int32_t OutputBit = 0;
    std::int32_t TermA = 0;
    std::int32_t LFunc = 0;
    std::int32_t TermB = 0;
    std::int32_t BranchOn1 = 0;
    std::int32_t BranchOn0 = 0;
    std::uint8_t ReExecute = 0;

    // Writes the 60 bytes to the start of `out`; throws TTarvError when `out` is shorter.
    void Encode(std::span<std::uint8_t> out) const;
    std::array<std::uint8_t, Size> Encode() const;

    // Reads the first 60 bytes of `in`; throws TTarvError when `in` is shorter.
    static TActionPoint Decode(std::span<const std::uint8_t> in);

    bool operator==(const TActionPoint&) const = default;
};

} // namespace tarv
