/* Compiles the plug-in interface header as C, so its layout assertions hold for C plug-ins too. */
#include "TARVPlugIn.h"

uint32_t TARV_HeaderCheckImageLength(const DataImage* image);

uint32_t TARV_HeaderCheckImageLength(const DataImage* image) {
    return TARV_GetU32(image->ImageLength);
}
