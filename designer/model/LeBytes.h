#pragma once

#include "TARVPlugIn.h"

#include <cstdint>

// Signed 32-bit little-endian fields, on top of the plug-in header's unsigned helpers.
namespace tarv::detail {

inline void PutI32(std::uint8_t* p, std::int32_t v) {
    TARV_SetU32(p, static_cast<std::uint32_t>(v));
}

inline std::int32_t GetI32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(TARV_GetU32(p));
}

} // namespace tarv::detail
