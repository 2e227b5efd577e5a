#pragma once

// Compares two data images byte for byte and names the first offset where they differ.

#include "TARVPlugIn.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

namespace tarv::test {

inline void ExpectSameImage(const DataImage& actual, const DataImage& expected) {
    const auto* a = reinterpret_cast<const std::uint8_t*>(&actual);
    const auto* e = reinterpret_cast<const std::uint8_t*>(&expected);
    for (std::size_t i = 0; i < sizeof(DataImage); ++i) {
        if (a[i] != e[i]) {
            ADD_FAILURE() << "first difference at image offset " << i << ": got " << int(a[i])
                          << ", expected " << int(e[i]);
            return;
        }
    }
}

} // namespace tarv::test
