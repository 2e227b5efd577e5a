/*
 * The image is checked before the chooser is called, so a refused image never brings up a dialog,
 * and source text is generated only once a non-empty path is known.
 */
#include "ExportPlugIn.h"

#include "SourceGenerator.h"

namespace tarv {

int32_t GetExportIdentity(PlugInIdentity* identity) {
    return FillPlugInIdentity(identity, PlugInExport, ExportPlugInName, ExportPlugInDescription);
}

int32_t ExecuteExport(DataImage* image, const TFileChooser& chooseFile) {
    if (!AcceptPlugInImage(image)) {
        return 0;
    }
    const std::optional<std::string> path = chooseFile ? chooseFile() : std::nullopt;
    if (!path || path->empty()) {
        return 0;
    }
    return WriteSourceFile(*image, *path) ? 1 : 0;
}

} // namespace tarv
