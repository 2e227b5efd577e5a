/*
 * Converts a state to and from a fixed-size byte record, using 32-bit little-endian integers and
 * single bytes at explicit offsets. Both directions check the buffer size before touching it, and
 * they must agree on every offset. Values are carried as they are, without range checks.
 */
#include "StateRec.h"

#include "LeBytes.h"
#include "TARVPlugIn.h"
#include "TarvError.h"

#include <algorithm>

namespace tarv {

using detail::GetI32;
using detail::PutI32;

// ---- TStateRec

void TStateRec::Encode(std::span<std::uint8_t> out) const {
    if (out.size() < Size) {
        throw TTarvError("State record buffer too small.");
    }
    std::uint8_t* p = out.data();
    // The fields leave gaps, such as 13..15 and 37..39, which would otherwise keep whatever the
    // caller's buffer held.
    std::fill_n(p, Size, std::uint8_t{0});
    // The low byte goes first: a StartCycle of 300 is stored as 2C 01 00 00.
    PutI32(p + 0, StartCycle);
    PutI32(p + 4, Cycles);
    p[8] = DataMode;
    p[9] = IncAddr;
    p[10] = Decision;
    p[11] = SglBit;
    p[12] = IntTrigger;
    PutI32(p + 16, Duration);
    PutI32(p + 20, LFunc);
    PutI32(p + 24, TermB);
    PutI32(p + 28, BranchOn1);
    PutI32(p + 32, BranchOn0);
    p[36] = ReExecute;
    // The levels start at 40 and FlowState sits at 46, so there is room for six; a longer array
    // would run into the flow fields.
    std::copy(CtlLevel.begin(), CtlLevel.end(), p + 40);
    p[46] = FlowState;
    p[47] = FlowLogic;
    p[48] = FlowEq0Ctl;
    p[49] = FlowEq1Ctl;
    p[50] = FlowStb;
    p[51] = FlowHoldOff;
    p[52] = FlowStbEdge;
    p[53] = LongDuration;
}

std::array<std::uint8_t, TStateRec::Size> TStateRec::Encode() const {
    std::array<std::uint8_t, Size> bytes;
    Encode(bytes);
    return bytes;
}

TStateRec TStateRec::Decode(std::span<const std::uint8_t> in) {
    if (in.size() < Size) {
        throw TTarvError("State record truncated.");
    }
    const std::uint8_t* p = in.data();
    TStateRec r;
    r.StartCycle = GetI32(p + 0);
    r.Cycles = GetI32(p + 4);
    r.DataMode = p[8];
    r.IncAddr = p[9];
    r.Decision = p[10];
    r.SglBit = p[11];
    r.IntTrigger = p[12];
    r.Duration = GetI32(p + 16);
    r.LFunc = GetI32(p + 20);
    r.TermB = GetI32(p + 24);
    r.BranchOn1 = GetI32(p + 28);
    r.BranchOn0 = GetI32(p + 32);
    r.ReExecute = p[36];
    // The count comes from the destination array, so this copy cannot write past it.
    std::copy_n(p + 40, r.CtlLevel.size(), r.CtlLevel.begin());
    r.FlowState = p[46];
    r.FlowLogic = p[47];
    r.FlowEq0Ctl = p[48];
    r.FlowEq1Ctl = p[49];
    r.FlowStb = p[50];
    r.FlowHoldOff = p[51];
    r.FlowStbEdge = p[52];
    r.LongDuration = p[53];
    return r;
}

} // namespace tarv
