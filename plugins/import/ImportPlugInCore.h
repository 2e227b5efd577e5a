#pragma once

// The GUI-free half of the import plug-in's two exports: the identity record and the execute
// sequence with the file chooser as a seam, so that everything but the dialog runs headless.

#include "PlugInCore.h"

namespace tarv {

// The plug-in's texts.
inline constexpr const char* ImportDialogTitle = "Select the HALO-USB RYN TARV.c File to Import...";
inline constexpr const char* ImportPlugInName = "Import older HALO-USB RYN TARV.c file";
inline constexpr const char* ImportPlugInDescription =
    "Import TARV data from an older HALO-USB RYN TARV.c file";

// Fills the identity record: 0 without writing anything when `identity` is null or its Size is
// below 344; otherwise Size 344, Flags PlugInImport, the name and description zero-padded, 1.
std::int32_t FillImportIdentity(PlugInIdentity* identity);

// The execute sequence: 0 without touching the image when it is null or its ImageLength is below
// 2478; otherwise ImageLength is set to 2478, the chooser asks for the file (cancel: 0) and the
// file is read into the image (1 on success, 0 on any failure).
std::int32_t ExecuteImport(DataImage* image, const TFileChooser& chooseFile);

} // namespace tarv
