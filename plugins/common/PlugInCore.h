#pragma once

// What every plug-in's two exports share, in C++: the identity fill, the image check that starts
// an execute call, and the file-chooser seam behind which a plug-in's file dialog sits, so that
// everything but the dialog runs headless.

#include "TARVPlugIn.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

namespace tarv {

// Asks the user for the file to read or write; no value when the user cancels.
using TFileChooser = std::function<std::optional<std::string>()>;

// Fills `identity`: 0 without writing anything when it is null or its Size is below 344;
// otherwise Size 344, `flags`, the name and description cut to their fields and zero-padded, 1.
inline std::int32_t FillPlugInIdentity(PlugInIdentity* identity, std::uint32_t flags,
                                       const char* name, const char* description) {
    if (identity == nullptr || identity->Size < PlugInIdentitySize) {
        return 0;
    }
    const auto copyPadded = [](char* field, std::size_t size, const char* text) {
        const std::size_t n = ::strnlen(text, size);
        std::memcpy(field, text, n);
        std::memset(field + n, 0, size - n);
    };
    identity->Size = PlugInIdentitySize;
    identity->Flags = flags;
    copyPadded(identity->Name, PlugInNameSize, name);
    copyPadded(identity->Description, PlugInDescriptionSize, description);
    return 1;
}

// The check that opens every execute call: false, the image untouched, when it is null or its
// ImageLength is below ImageSize; otherwise ImageLength is set to ImageSize and true.
inline bool AcceptPlugInImage(DataImage* image) {
    if (image == nullptr || TARV_GetU32(image->ImageLength) < ImageSize) {
        return false;
    }
    TARV_SetU32(image->ImageLength, ImageSize);
    return true;
}

} // namespace tarv
