#include "ImportPlugInCore.h"

#include "SourceImporter.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace tarv {

namespace {

// Copies `text` into a field of `size` bytes: at most `size` characters, the rest zero.
void CopyPadded(char* field, std::size_t size, const char* text) {
    std::memset(field, 0, size);
    std::memcpy(field, text, std::min(size, std::strlen(text)));
}

} // namespace

std::int32_t FillImportIdentity(PlugInIdentity* identity) {
    if (identity == nullptr || identity->Size < PlugInIdentitySize) {
        return 0;
    }
    identity->Size = PlugInIdentitySize;
    identity->Flags = PlugInImport;
    CopyPadded(identity->Name, PlugInNameSize, ImportPlugInName);
    CopyPadded(identity->Description, PlugInDescriptionSize, ImportPlugInDescription);
    return 1;
}

std::int32_t ExecuteImport(DataImage* image, const TImportFileChooser& chooseFile) {
    if (image == nullptr || TARV_GetU32(image->ImageLength) < ImageSize) {
        return 0;
    }
    TARV_SetU32(image->ImageLength, ImageSize);
    try {
        const std::optional<std::string> path = chooseFile ? chooseFile() : std::nullopt;
        if (!path) {
            return 0;
        }
        return ReadSourceFile(*path, *image) ? 1 : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace tarv
