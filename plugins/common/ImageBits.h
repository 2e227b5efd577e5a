#pragma once

// The bit layout of the descriptor columns, the flow-state registers and the InitData bytes: the
// one definition the compiler writes, the image loader reads back, the generator prints and the
// flow-state dialog edits.

#include "TARVPlugIn.h"

#include <cstdint>

namespace tarv::imagebits {

// ---- Opcode

inline constexpr std::uint8_t OpDecision = 0x01;
inline constexpr std::uint8_t OpDataActive = 0x02;
inline constexpr std::uint8_t OpNextData = 0x04;
inline constexpr std::uint8_t OpIncAddr = 0x08;
inline constexpr std::uint8_t OpIntTrigger = 0x10;
inline constexpr std::uint8_t OpSingleData = 0x20; // RYN2: the single-data variant of bits 1..2
inline constexpr std::uint8_t OpUnused = 0xC0;     // bits 7..6: no action point sets them
// What a column does not take over from the one before it (a carry).
inline constexpr std::uint8_t OpNoCarry = OpDecision | OpIncAddr | OpNextData | OpSingleData;
// What the IDLE state's own column loses once IDLE has been moved to column 7 (or computed there).
inline constexpr std::uint8_t OpIdleCleared = OpDecision | OpIncAddr;

// ---- LenBr of a decision column: re-execute flag, then the THEN and ELSE states (7 = IDLE)

inline constexpr std::uint8_t LenBrKept = 0x40; // bit 6: a decision point leaves it as it was

constexpr std::uint8_t PackBranch(unsigned reExecute, unsigned branchOn1, unsigned branchOn0) {
    return static_cast<std::uint8_t>(((reExecute & 1) << 7) | ((branchOn1 & 7) << 3) |
                                     (branchOn0 & 7));
}
constexpr unsigned ReExecuteOf(std::uint8_t lenBr) {
    return lenBr >> 7;
}
constexpr unsigned BranchOn1Of(std::uint8_t lenBr) {
    return (lenBr >> 3) & 7;
}
constexpr unsigned BranchOn0Of(std::uint8_t lenBr) {
    return lenBr & 7;
}

// ---- LFun and FLOWLOGIC: logic function (0 AND, 1 OR, 2 XOR, 3 !A AND B), terms A and B

constexpr std::uint8_t PackLogic(unsigned lfunc, unsigned termA, unsigned termB) {
    return static_cast<std::uint8_t>(((lfunc & 3) << 6) | ((termA & 7) << 3) | (termB & 7));
}
constexpr unsigned LFuncOf(std::uint8_t lfun) {
    return lfun >> 6;
}
constexpr unsigned TermAOf(std::uint8_t lfun) {
    return (lfun >> 3) & 7;
}
constexpr unsigned TermBOf(std::uint8_t lfun) {
    return lfun & 7;
}

// ---- Output: the level of CTL n in bit n; with tri-statable lines only CTL0..CTL3 exist and
// bit n + 4 drives CTL n (0 = high impedance)

inline constexpr unsigned TristateCtlLines = 4;

constexpr std::uint8_t OutLevel(unsigned line) {
    return static_cast<std::uint8_t>(1u << line);
}
constexpr std::uint8_t OutEnable(unsigned line) {
    return static_cast<std::uint8_t>(0x10u << line);
}
// Every tri-statable line driven low; a column starts from this (or 0 without tri-state).
inline constexpr std::uint8_t OutAllDrivenLow = 0xF0;

// ---- Flow-state registers (RYN2). FLOWLOGIC packs as LFun; FLOWEQ0CTL and FLOWEQ1CTL as Output.

// FLOWSTB: SLAVE, RDYASYNC, CTLTOGL, SUSTAIN, and the strobe pin in bits 2..0 (an RDY term with
// SLAVE, else a CTL line).
inline constexpr std::uint8_t FlowStbSlave = 0x80;
inline constexpr std::uint8_t FlowStbRdyAsync = 0x40;
inline constexpr std::uint8_t FlowStbCtlTogl = 0x20;
inline constexpr std::uint8_t FlowStbSustain = 0x10;
inline constexpr unsigned FlowStbPinBits = 3; // bits 2..0

// FLOWHOLDOFF: the hold-off period in bits 7..4, HOSTATE, the hold-off CTL line in bits 2..0.
inline constexpr unsigned FlowHoldOffPeriodShift = 4;
inline constexpr unsigned FlowHoldOffPeriodBits = 4;
inline constexpr std::uint8_t FlowHoldOffHoState = 0x08;
inline constexpr unsigned FlowHoldOffPinBits = 3; // bits 2..0

// The state record keeps FLOWSTBEDGE (rising, falling) in bits 1..0 of one byte and the
// FLOWHOLDTIME index (0 "0", 1 "0.5", 2 "1") above them; the compiler splits the two.
inline constexpr std::uint8_t FlowStbEdgeRising = 0x01;
inline constexpr std::uint8_t FlowStbEdgeFalling = 0x02;
inline constexpr std::uint8_t FlowStbEdgeMask = FlowStbEdgeRising | FlowStbEdgeFalling;
inline constexpr unsigned FlowHoldTimeShift = 2;
inline constexpr unsigned FlowHoldTimeBits = 6;

// ---- The IDLE column as compilation leaves it

inline constexpr int IdleColumn = ImageStateColumns - 1; // 7
inline constexpr std::uint8_t IdleLenBr = 7;
inline constexpr std::uint8_t IdleLFun = 0x3F;

// ---- InitData

// [0] READY / TARVREADYCFG.
inline constexpr std::uint8_t ReadyIntReadyInit = 0x80;
inline constexpr std::uint8_t ReadySyncRdy = 0x40;
inline constexpr std::uint8_t ReadyRdy5IsTcx = 0x20;
// [1] CTLOUTCFG / TARVCTLCFG: tri-statable lines, and the open-drain lines in bits 5..0.
inline constexpr std::uint8_t CtlCfgTristatable = 0x80;
constexpr std::uint8_t CtlCfgOpenDrain(unsigned line) {
    return static_cast<std::uint8_t>(1u << line);
}
// [2] IDLE_CS / TARVIDLECS: the data bus is driven while idle.
inline constexpr std::uint8_t IdleCsDriven = 0x01;
// [4] IFCONFIG.
inline constexpr std::uint8_t IfcIntClk = 0x80;
inline constexpr std::uint8_t IfcFreq48 = 0x40;
inline constexpr std::uint8_t IfcClkOut = 0x20;
inline constexpr std::uint8_t IfcInvert = 0x10;
inline constexpr std::uint8_t IfcAsync = 0x08;
inline constexpr std::uint8_t IfcGState = 0x04; // debug output; the RYN source shows it as 16 BIT
inline constexpr std::uint8_t IfcIfCfg = 0x02;  // bits 1..0 = binary 10
// [5] WFSELECT / TARVWFSELECT: the waveform 0..3 that each transfer kind (0 Single Read,
// 1 Single Write, 2 FIFO Read, 3 FIFO Write) runs, two bits each.
inline constexpr unsigned WfSelectShift[ImageWformCount] = {4, 6, 0, 2};

constexpr std::uint8_t WfSelectBits(unsigned kind, unsigned wave) {
    return static_cast<std::uint8_t>((wave & 3) << WfSelectShift[kind]);
}
constexpr unsigned WfSelectOf(std::uint8_t wfSelect, unsigned kind) {
    return (wfSelect >> WfSelectShift[kind]) & 3;
}

} // namespace tarv::imagebits
