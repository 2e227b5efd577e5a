#pragma once

// The bit layout of the descriptor columns and of the InitData bytes, as the compiler writes them
// and the image loader reads them back.

#include "TARVPlugIn.h"

#include <cstdint>

namespace tarv::imagebits {

// Opcode bits.
inline constexpr std::uint8_t OpDecision = 0x01;
inline constexpr std::uint8_t OpDataActive = 0x02;
inline constexpr std::uint8_t OpNextData = 0x04;
inline constexpr std::uint8_t OpIncAddr = 0x08;
inline constexpr std::uint8_t OpIntTrigger = 0x10;
inline constexpr std::uint8_t OpSingleData = 0x20;
inline constexpr std::uint8_t OpUnused = 0xC0; // bits 7..6: no action point sets them
// What a column does not take over from the one before it (a carry).
inline constexpr std::uint8_t OpNoCarry = OpDecision | OpIncAddr | OpNextData | OpSingleData;
// What the IDLE state's own column loses once IDLE has been moved to column 7 (or computed there).
inline constexpr std::uint8_t OpIdleCleared = OpDecision | OpIncAddr;

// The IDLE column as compilation leaves it.
inline constexpr int IdleColumn = ImageStateColumns - 1; // 7
inline constexpr std::uint8_t IdleLenBr = 7;
inline constexpr std::uint8_t IdleLFun = 0x3F;

// InitData[0] (READY / TARVREADYCFG).
inline constexpr std::uint8_t ReadyIntReadyInit = 0x80;
inline constexpr std::uint8_t ReadySyncRdy = 0x40;
inline constexpr std::uint8_t ReadyRdy5IsTcx = 0x20;
// InitData[1] (CTLOUTCFG / TARVCTLCFG) bit 7; bits 5..0 are the open-drain lines.
inline constexpr std::uint8_t CtlCfgTristatable = 0x80;
// InitData[4] (IFCONFIG).
inline constexpr std::uint8_t IfcIntClk = 0x80;
inline constexpr std::uint8_t IfcFreq48 = 0x40;
inline constexpr std::uint8_t IfcClkOut = 0x20;
inline constexpr std::uint8_t IfcInvert = 0x10;
inline constexpr std::uint8_t IfcAsync = 0x08;
inline constexpr std::uint8_t IfcGState = 0x04;
inline constexpr std::uint8_t IfcIfCfg = 0x02; // bits 1..0 = binary 10

} // namespace tarv::imagebits
