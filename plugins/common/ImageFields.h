#pragma once

// C++ access to the fields of the data image that are not plain bytes: the 32-bit words and the
// 25-byte name fields. The byte rows (descriptors, flow states, InitData) are read and written
// through the DataImage struct itself, whose every offset the plug-in header checks.

#include "TARVPlugIn.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace tarv {

inline constexpr std::size_t ImageNameMaxChars = ImageNameSize - 1; // 24

// All 2478 bytes zero, then ImageLength = 2478: the state every plug-in call starts from.
inline void ClearImage(DataImage& image) {
    std::memset(&image, 0, sizeof image);
    TARV_SetU32(image.ImageLength, ImageSize);
}

inline std::uint32_t GetImageLength(const DataImage& image) {
    return TARV_GetU32(image.ImageLength);
}
inline void SetImageLength(DataImage& image, std::uint32_t length) {
    TARV_SetU32(image.ImageLength, length);
}

// 0 RYN family, 1 RYN2 family; a reader takes any non-zero value as RYN2.
inline std::uint32_t GetChipFamily(const DataImage& image) {
    return TARV_GetU32(image.ChipFamily);
}
inline void SetChipFamily(DataImage& image, std::uint32_t family) {
    TARV_SetU32(image.ChipFamily, family);
}

// A name field's text: up to its terminator, or all 25 bytes when an image from elsewhere has
// none. Never reads outside the field.
inline std::string_view ImageNameText(const char (&field)[ImageNameSize]) {
    std::size_t n = 0;
    while (n < ImageNameSize && field[n] != '\0') {
        ++n;
    }
    return std::string_view(field, n);
}

// Writes at most 24 characters of `name` and zero-fills the rest of the field.
inline void SetImageName(char (&field)[ImageNameSize], std::string_view name) {
    const std::size_t n = name.size() < ImageNameMaxChars ? name.size() : ImageNameMaxChars;
    std::memset(field, 0, ImageNameSize);
    if (n != 0) {
        std::memcpy(field, name.data(), n);
    }
}

// Entry `term` (0..7) of the RDY name list: RDY0..RDY5, the FIFO flag, the internal ready.
inline std::string_view ImageRdyListName(const DataImage& image, unsigned term) {
    if (term < ImageRdyNameCount) {
        return ImageNameText(image.RdyName[term]);
    }
    return term == 6 ? ImageNameText(image.FifoFlagName) : ImageNameText(image.IntReadyName);
}

} // namespace tarv
