// Fuzz target of the image loader: any bytes, cut or zero-padded to the 2478 bytes of a data image,
// as the image an import plug-in returns to a freshly started Designer. The design rebuilt from
// it must compile and write a project file that reads back as the same project.

#include "DesignDoc.h"
#include "FuzzChecks.h"
#include "TARVPlugIn.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DataImage image;
    std::memset(&image, 0, sizeof image);
    if (size != 0) {
        std::memcpy(&image, data, std::min(size, sizeof image));
    }
    tarv::TDesignDoc doc;
    doc.FirstShow();
    doc.LoadFromImage(image);
    tarv::fuzz::CheckCompileAndReadBack(doc);
    return 0;
}
