#include "ExportPlugIn.h"

#include "SourceGenerator.h"

#include <cstring>

namespace tarv {

namespace {

// Copies at most `size` bytes of `text` into `field` and zero-fills the rest.
void CopyPadded(char* field, size_t size, const char* text) {
    const size_t n = ::strnlen(text, size);
    std::memcpy(field, text, n);
    std::memset(field + n, 0, size - n);
}

} // namespace

int32_t GetExportIdentity(PlugInIdentity* identity) {
    if (identity == nullptr || identity->Size < PlugInIdentitySize) {
        return 0;
    }
    identity->Size = PlugInIdentitySize;
    identity->Flags = PlugInExport;
    CopyPadded(identity->Name, PlugInNameSize, ExportPlugInName);
    CopyPadded(identity->Description, PlugInDescriptionSize, ExportPlugInDescription);
    return 1;
}

int32_t ExecuteExport(DataImage* image, const TFileChooser& chooseFile) {
    if (image == nullptr || TARV_GetU32(image->ImageLength) < ImageSize) {
        return 0;
    }
    TARV_SetU32(image->ImageLength, ImageSize);
    const std::optional<std::string> path = chooseFile ? chooseFile() : std::nullopt;
    if (!path || path->empty()) {
        return 0;
    }
    return WriteSourceFile(*image, *path) ? 1 : 0;
}

} // namespace tarv
