#pragma once

// The export plug-in's job without its GUI: the identity record and the execute sequence, with
// the file dialog behind a chooser function so that tests run it headless.

#include "PlugInCore.h"

namespace tarv {

// The plug-in's texts.
inline constexpr const char* ExportPlugInName = "Export to TARV.c file";
inline constexpr const char* ExportPlugInDescription =
    "Export TARV data to a new or existing TARV.c file";
inline constexpr const char* ExportDialogTitle = "Select a File to Export...";

// Fills `identity` for the export plug-in. Returns 0 and writes nothing when `identity` is null
// or its Size is below 344; otherwise sets Size 344, Flags PlugInExport, the zero-padded name and
// description, and returns 1.
int32_t GetExportIdentity(PlugInIdentity* identity);

// The export run: refuses a null image or one whose ImageLength is below ImageSize (0, image
// untouched); sets ImageLength to ImageSize; asks `chooseFile` for the target (0 on cancel);
// writes the source file (0 when that fails). Returns 1 when the file was written.
int32_t ExecuteExport(DataImage* image, const TFileChooser& chooseFile);

} // namespace tarv
