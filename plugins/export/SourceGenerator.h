#pragma once

// The firmware C source generator of the export plug-in: turns a compiled data image into the
// RYN or RYN2 source template (descriptor arrays, register values, initialisation routine and the
// comment tables of bank 0).

#include "FileIo.h"
#include "TARVPlugIn.h"

#include <string>
#include <string_view>

namespace tarv {

// The whole source file for `image`, exactly as it is written to disk: every line ends with
// CR LF (the four lines of the RYN file header with CR CR LF). `ChipFamily` 0 selects the RYN
// template, any other value the RYN2 template. Descriptor arrays are written for banks
// 0 .. EnabledBanks-1, at most the eight banks the image holds. The image content is not checked:
// whatever bytes it holds are printed; names are read up to their terminator or the end of their
// 25-byte field.
std::string GenerateSource(const DataImage& image);

// Generates the source for `image` and replaces the file at `path` with it. Returns false, leaving
// any existing file as it was, when the image's ImageLength is below ImageSize or the file cannot
// be written.
bool WriteSourceFile(const DataImage& image, const std::string& path);

} // namespace tarv
