/*
 * Converts an action point to and from a fixed 60-byte record, with each field at an explicit
 * offset, so the bytes do not depend on how the compiler lays out the struct. Encode and Decode
 * must use the same offsets.
 */
#include "ActionPoint.h"

#include "LeBytes.h"
#include "TARVPlugIn.h"
#include "TarvError.h"

#include <algorithm>

namespace tarv {

using detail::GetI32;
using detail::PutI32;

// ---- TActionPoint

void TActionPoint::Encode(std::span<std::uint8_t> out) const {
    if (out.size() < Size) {
        throw TTarvError("Action point record buffer too small.");
    }
    std::uint8_t* p = out.data();
    // Clears the gaps at 27, 29..31 and 57..59, so equal points give equal bytes; anything in the
    // buffer past the record is left untouched.
    std::fill_n(p, Size, std::uint8_t{0});
    TARV_SetU32(p + 0, RecordTag);
    PutI32(p + 4, BandIndex);
    PutI32(p + 8, Left);
    PutI32(p + 12, Top);
    PutI32(p + 16, Width);
    PutI32(p + 20, Height);
    p[24] = Enabled ? 1 : 0;
    p[25] = Visible ? 1 : 0;
    p[26] = Transparent ? 1 : 0;
    p[28] = Value;
    PutI32(p + 32, OutputBit);
    PutI32(p + 36, TermA);
    PutI32(p + 40, LFunc);
    PutI32(p + 44, TermB);
    PutI32(p + 48, BranchOn1);
    PutI32(p + 52, BranchOn0);
    p[56] = ReExecute;
}

std::array<std::uint8_t, TActionPoint::Size> TActionPoint::Encode() const {
    // Left uninitialised because the call below overwrites every byte.
    std::array<std::uint8_t, Size> bytes;
    Encode(bytes);
    return bytes;
}

TActionPoint TActionPoint::Decode(std::span<const std::uint8_t> in) {
    if (in.size() < Size) {
        throw TTarvError("Action point record truncated.");
    }
    const std::uint8_t* p = in.data();
    TActionPoint r;
    // Reading starts at offset 4, so a record with a different tag decodes just the same.
    r.BandIndex = GetI32(p + 4);
    r.Left = GetI32(p + 8);
    r.Top = GetI32(p + 12);
    r.Width = GetI32(p + 16);
    r.Height = GetI32(p + 20);
    // Any non-zero byte reads as true, so a flag stored as 2 is written back as 1.
    r.Enabled = p[24] != 0;
    r.Visible = p[25] != 0;
    r.Transparent = p[26] != 0;
    r.Value = p[28];
    r.OutputBit = GetI32(p + 32);
    r.TermA = GetI32(p + 36);
    r.LFunc = GetI32(p + 40);
    r.TermB = GetI32(p + 44);
    r.BranchOn1 = GetI32(p + 48);
    r.BranchOn0 = GetI32(p + 52);
    r.ReExecute = p[56];
    return r;
}

} // namespace tarv
