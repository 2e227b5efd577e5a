// Fuzz target of the source importer: any bytes as the C source file the import plug-in reads
// into the cleared image the host hands it. A refused file is simply refused; an accepted one
// must give a well-formed image, and that image's own source must import as the same image.

#include "FuzzChecks.h"
#include "ImageFields.h"
#include "SourceImporter.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DataImage image;
    tarv::ClearImage(image);
    if (!tarv::ReadSourceText({reinterpret_cast<const char*>(data), size}, image)) {
        return 0;
    }
    tarv::fuzz::CheckImportedImage(image);
    tarv::fuzz::CheckSourceRoundTrip(image);
    return 0;
}
