// Fuzz target of the source generator: any bytes, cut or zero-padded to the 2478 bytes of a data
// image, as the image the export plug-in writes a source for. The importer then reads that source
// back: a RYN2 one is refused, a RYN one gives back the fields the importer reads.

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
    tarv::fuzz::CheckSourceRoundTrip(image);
    return 0;
}
