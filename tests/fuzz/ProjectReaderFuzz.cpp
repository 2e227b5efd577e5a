// Fuzz target of the project reader: any bytes as a project file opened by a freshly started
// Designer. A refused file must be refused with a TTarvError; an accepted one must compile and
// write a file that reads back as the same project.

#include "DesignDoc.h"
#include "FuzzChecks.h"
#include "TarvError.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tarv::TDesignDoc doc;
    doc.FirstShow();
    try {
        doc.ReadProjectBytes(std::span<const std::uint8_t>(data, size));
    } catch (const tarv::TTarvError&) {
        return 0; // a damaged file, refused with its reason
    }
    tarv::fuzz::CheckCompileAndReadBack(doc);
    return 0;
}
