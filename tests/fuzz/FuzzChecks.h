#pragma once

// What the fuzz targets check beyond "no crash, no sanitizer report": a design the document holds
// compiles, and the project file it writes reads back as the same project. A broken check is a
// finding: it is described on standard error and the run ends with abort(), which libFuzzer keeps
// as a crash input and which fails the corpus replay.

#include "TARVPlugIn.h"

#include <string>

namespace tarv {

class TDesignDoc;

namespace fuzz {

[[noreturn]] void Finding(const std::string& what);

// `doc` holds an accepted design (read from a project file or rebuilt from an image). Compiles
// it, writes its project file and reads that file into a second document started as the program
// starts: the file must be accepted, must write back byte for byte, and must compile to the same
// result and image. Each of its waveforms restored from a snapshot must save as before. A
// TTarvError from compiling `doc` itself is a reported error, not a finding.
void CheckCompileAndReadBack(TDesignDoc& doc);

// `image` is any image. Generates its source and imports that into a cleared image: a RYN2
// source must be refused; a RYN source must be accepted exactly when it has a bank's arrays
// (EnabledBanks not 0) and give back ChipFamily 0, EnabledBanks 1, bank 0's descriptors,
// InitData and, unless a name holds a line feed or "//" that would be read as a line or a marker
// of its own, the names as the source shows them (8 characters, spaces trimmed), nothing else.
void CheckSourceRoundTrip(const DataImage& image);

// `image` is what the importer made of a cleared image and a source it accepted: ChipFamily 0,
// EnabledBanks 1, ImageLength kept, every byte outside bank 0's descriptors and wave names,
// InitData and the name fields still 0, and no name longer than the importer keeps.
void CheckImportedImage(const DataImage& image);

} // namespace fuzz
} // namespace tarv
