/*
 * Checks the version record both ways: a version is encoded, placed among other bytes in memory
 * and searched for again. The search tells apart a valid record, no marker at all, and a marker
 * without a valid record. The text form and the packing of the four numbers are checked on their
 * own.
 */
#include "VersionRecord.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarv {
namespace {

// Copies the parts, so the result stays valid after the arrays and temporaries behind the spans
// are gone.
std::vector<std::uint8_t> Bytes(std::initializer_list<std::span<const std::uint8_t>> parts) {
    std::vector<std::uint8_t> out;
    for (auto part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

TEST(VersionRecord, TextIsFourDecimalNumbers) {
    EXPECT_EQ(VersionText(TFixedFileVersion::FromWords(10, 0, 0, 0)), "10.0.0.0");
    EXPECT_EQ(VersionText(TFixedFileVersion::FromWords(2, 1, 0, 7)), "2.1.0.7");
    EXPECT_EQ(VersionText(TFixedFileVersion::FromWords(65535, 1, 65535, 300)), "65535.1.65535.300");
    const auto v = TFixedFileVersion::FromWords(2, 1, 0, 7);
    // Two 16-bit numbers share a word, the first in the upper half: 2 and 1 give 2 * 65536 + 1.
    EXPECT_EQ(v.FileVersionMS, 0x00020001u);
    EXPECT_EQ(v.FileVersionLS, 0x00000007u);
}

TEST(VersionRecord, FoundAnywhereInAFile) {
    const auto version = TFixedFileVersion::FromWords(10, 0, 513, 7);
    const auto record = EncodeVersionRecord(version);
    const std::vector<std::uint8_t> before(1000, 0x7f), after(3, 0);
    for (const auto& file : {Bytes({record}), Bytes({before, record, after})}) {
        TFixedFileVersion found;
        ASSERT_EQ(FindVersionRecord(file, found), TVersionScan::Found);
        EXPECT_EQ(found, version);
    }
}

TEST(VersionRecord, MarkersWithoutAValidRecordAreDamagedNotFound) {
    const auto record = EncodeVersionRecord(TFixedFileVersion::FromWords(1, 2, 3, 4));
    const std::span<const std::uint8_t> marker(record.data(), 8);
    // Byte 9 lies behind the 8-byte marker, so the marker stays whole and the result is Damaged,
    // not None.
    auto broken = record;
    broken[9] ^= 1; // a word no longer matches its complement

    TFixedFileVersion found = TFixedFileVersion::FromWords(9, 9, 9, 9);
    EXPECT_EQ(FindVersionRecord({}, found), TVersionScan::None);
    const std::vector<std::uint8_t> plain{'E', 'L', 'F', 0, 1, 2};
    EXPECT_EQ(FindVersionRecord(plain, found), TVersionScan::None);
    EXPECT_EQ(FindVersionRecord(Bytes({broken}), found), TVersionScan::Damaged);
    // A record cut off at the end of the file is never read past the end.
    EXPECT_EQ(FindVersionRecord(std::span(record.data(), record.size() - 1), found),
              TVersionScan::Damaged);
    EXPECT_EQ(FindVersionRecord(marker, found), TVersionScan::Damaged);
    // The failed searches above left the output at its earlier value.
    EXPECT_EQ(found, TFixedFileVersion::FromWords(9, 9, 9, 9));

    // A stray marker before the real record does not hide it.
    const auto good = TFixedFileVersion::FromWords(5, 6, 7, 8);
    // The search goes on past both bad candidates before it settles on a result.
    ASSERT_EQ(FindVersionRecord(Bytes({marker, broken, EncodeVersionRecord(good)}), found),
              TVersionScan::Found);
    EXPECT_EQ(found, good);
}

} // namespace
} // namespace tarv
