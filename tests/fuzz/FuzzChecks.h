#pragma once

// What the fuzz targets check beyond "no crash, no sanitizer report": a design the document holds
// compiles, and the project file it writes reads back as the same project. A broken check is a
// finding: it is described on standard error and the run ends with abort(), which libFuzzer keeps
// as a crash input and which fails the corpus replay.

#include <string>

namespace tarv {

class TDesignDoc;

namespace fuzz {

[[noreturn]] void Finding(const std::string& what);

// `doc` holds an accepted design (read from a project file or rebuilt from an image). Compiles
// it, writes its project file and reads that file into a second document started as the program
// starts: the file must be accepted, must write back byte for byte, and must compile to the same
// result and image. A TTarvError from compiling `doc` itself is a reported error, not a finding.
void CheckCompileAndReadBack(TDesignDoc& doc);

} // namespace fuzz
} // namespace tarv
