#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace tarv {

// The record of one state: 56 bytes, little-endian, stored raw in project files.
//
//   0 StartCycle   4 Cycles   8 DataMode   9 IncAddr   10 Decision   11 SglBit   12 IntTrigger
//  13..15 reserved   16 Duration   20 LFunc   24 TermB   28 BranchOn1   32 BranchOn0
//  36 ReExecute   37..39 reserved   40 CtlLevel[6]   46 FlowState   47 FlowLogic   48 FlowEq0Ctl
//  49 FlowEq1Ctl   50 FlowStb   51 FlowHoldOff   52 FlowStbEdge   53 LongDuration/FlowStbHPeriod
//  54..55 reserved
// Reserved bytes are written as 0 and ignored when read.
struct TStateRec {
    static constexpr std::size_t Size = 56;
    static constexpr std::uint8_t FlowStateBit = 0x80; // FlowState bit 7: the state is a flow state
    static constexpr std::uint8_t FlowIndexMask = 0x07; // FlowState bits 2..0: the state's index

    std::int32_t StartCycle = 0; // image loader only
    std::int32_t Cycles = 0;     // drawn width in cycles
    std::uint8_t DataMode = 0;   // image loader only
    std::uint8_t IncAddr = 0;    // image loader only
    std::uint8_t Decision = 0;   // a decision point begins the state
    std::uint8_t SglBit = 0;     // image loader only
    std::uint8_t IntTrigger = 0;
    std::int32_t Duration = 0; // a non-decision state's length; TermA of a decision for the loader
    std::int32_t LFunc = 0;
    std::int32_t TermB = 0;
    std::int32_t BranchOn1 = 0;
    std::int32_t BranchOn0 = 0;
    std::uint8_t ReExecute = 0;
    std::array<std::uint8_t, 6> CtlLevel{};
    std::uint8_t FlowState = 0;
    std::uint8_t FlowLogic = 0;
    std::uint8_t FlowEq0Ctl = 0;
    std::uint8_t FlowEq1Ctl = 0;
    std::uint8_t FlowStb = 0;
    std::uint8_t FlowHoldOff = 0;
    std::uint8_t FlowStbEdge = 0; // bits 1..0 strobe edge, bits 7..2 hold time index
    // Byte 53: LongDuration for a non-decision state, FlowStbHPeriod for a decision flow state.
    std::uint8_t LongDuration = 0;

    std::uint8_t& FlowStbHPeriod() { return LongDuration; }
    std::uint8_t FlowStbHPeriod() const { return LongDuration; }
    bool IsFlowState() const { return (FlowState & FlowStateBit) != 0; }

    // Writes the 56 bytes to the start of `out`; throws TTarvError when `out` is shorter.
    void Encode(std::span<std::uint8_t> out) const;
    std::array<std::uint8_t, Size> Encode() const;

    // Reads the first 56 bytes of `in`; throws TTarvError when `in` is shorter.
    static TStateRec Decode(std::span<const std::uint8_t> in);

    bool operator==(const TStateRec&) const = default;
};

// A state record on its own, built by the image loader from one descriptor column.
struct TWfState {
    TStateRec Rec;
};

} // namespace tarv
