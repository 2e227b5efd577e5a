/*
 * Checks the image, then asks for a path, then passes both to ReadSourceFile, whose result is
 * reduced to 1 or 0; a std::exception from the chooser or the reader also ends as 0.
 */
#include "ImportPlugInCore.h"

#include "SourceImporter.h"

#include <exception>

namespace tarv {

std::int32_t FillImportIdentity(PlugInIdentity* identity) {
    return FillPlugInIdentity(identity, PlugInImport, ImportPlugInName, ImportPlugInDescription);
}

std::int32_t ExecuteImport(DataImage* image, const TFileChooser& chooseFile) {
    if (!AcceptPlugInImage(image)) {
        return 0;
    }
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
