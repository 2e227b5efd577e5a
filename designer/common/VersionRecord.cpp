/*
 * Builds a version record that is embedded in the program file, and searches the bytes of a file
 * for such a record. MakeRecord fixes the layout for both the embedded record and
 * EncodeVersionRecord, and FindVersionRecord must read the same layout back. The inverted copy of
 * the version bytes lets the scan tell a real record from a chance or damaged marker.
 */
#include "VersionRecord.h"

#include <algorithm>
#include <functional>

namespace tarv {

namespace {

constexpr std::size_t MarkerSize = 8;
constexpr std::size_t WordsSize = 8;

// The marker is followed by four 16-bit words, low byte first, then the complement of those eight
// bytes. A build number of 260 (0x0104) is stored as 04 01 and its check bytes are fb fe.
constexpr TVersionRecordBytes MakeRecord(const TFixedFileVersion& v) {
    TVersionRecordBytes r{0x7f, 'T', 'A', 'R', 'V', 'V', 'E', 'R'};
    const std::uint16_t words[4] = {v.Major(), v.Minor(), v.Release(), v.Build()};
    for (std::size_t i = 0; i < 4; ++i) {
        r[MarkerSize + 2 * i] = static_cast<std::uint8_t>(words[i]);
        r[MarkerSize + 2 * i + 1] = static_cast<std::uint8_t>(words[i] >> 8);
    }
    for (std::size_t i = 0; i < WordsSize; ++i) {
        r[MarkerSize + WordsSize + i] = static_cast<std::uint8_t>(~r[MarkerSize + i]);
    }
    return r;
}

static_assert(TARV_VERSION_MAJOR <= 0xffff && TARV_VERSION_MINOR <= 0xffff &&
                  TARV_VERSION_RELEASE <= 0xffff && TARV_VERSION_BUILD <= 0xffff,
              "each version number must fit 16 bits");

constexpr TFixedFileVersion Built = TFixedFileVersion::FromWords(
    TARV_VERSION_MAJOR, TARV_VERSION_MINOR, TARV_VERSION_RELEASE, TARV_VERSION_BUILD);

} // namespace

} // namespace tarv

// This program file's record. Nothing reads it in memory: the scanner finds it in the file. Its
// plain C name is what tarv_version's users ask the linker for, so that each program file that
// links the library carries it.
extern "C" [[gnu::used]] const tarv::TVersionRecordBytes tarv_program_version_record =
    tarv::MakeRecord(tarv::Built);

namespace tarv {

TVersionRecordBytes EncodeVersionRecord(const TFixedFileVersion& version) {
    return MakeRecord(version);
}

TVersionScan FindVersionRecord(std::span<const std::uint8_t> bytes, TFixedFileVersion& version) {
    const auto* markerBegin = tarv_program_version_record.data();
    const std::boyer_moore_horspool_searcher searcher(markerBegin, markerBegin + MarkerSize);
    TVersionScan result = TVersionScan::None;
    auto from = bytes.begin();
    while (true) {
        const auto hit = std::search(from, bytes.end(), searcher);
        if (hit == bytes.end()) {
            return result;
        }
        // A marker was seen, so the answer can no longer be None; it stays Damaged unless a valid
        // record turns up here or later.
        result = TVersionScan::Damaged;
        const auto offset = static_cast<std::size_t>(hit - bytes.begin());
        // A marker too near the end has no room for a whole record and must not be read further.
        if (bytes.size() - offset >= VersionRecordSize) {
            const auto* r = bytes.data() + offset;
            bool valid = true;
            for (std::size_t i = 0; i < WordsSize && valid; ++i) {
                // The complement is computed as an int; without the cast it would be negative and
                // equal no byte.
                valid =
                    r[MarkerSize + WordsSize + i] == static_cast<std::uint8_t>(~r[MarkerSize + i]);
            }
            if (valid) {
                auto word = [r](std::size_t i) {
                    return static_cast<std::uint16_t>(r[MarkerSize + 2 * i] |
                                                      r[MarkerSize + 2 * i + 1] << 8);
                };
                // The caller's version is written only here, so None and Damaged leave it
                // unchanged. The first valid record wins.
                version = TFixedFileVersion::FromWords(word(0), word(1), word(2), word(3));
                return TVersionScan::Found;
            }
        }
        // Moving on by one byte, not by a whole record, still finds a record that starts inside
        // the rejected bytes.
        from = hit + 1;
    }
}

TFixedFileVersion BuiltVersion() {
    return Built;
}

std::string VersionText(const TFixedFileVersion& version) {
    return std::to_string(version.Major()) + '.' + std::to_string(version.Minor()) + '.' +
           std::to_string(version.Release()) + '.' + std::to_string(version.Build());
}

} // namespace tarv
