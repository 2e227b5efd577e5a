#pragma once

// The version record compiled into each of our program files, and the scanner that finds it in
// a file's bytes.
//
// The record is 24 bytes: an 8-byte marker, the four 16-bit version words (major, minor,
// release, build) little-endian, and the bitwise complement of those 8 bytes, which tells a real
// record from the marker's bytes turning up elsewhere in a file.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace tarv {

// The two 32-bit file-version words: major and minor in the most significant word, release and
// build in the least significant one, each in 16 bits.
struct TFixedFileVersion {
    std::uint32_t FileVersionMS = 0;
    std::uint32_t FileVersionLS = 0;

    static constexpr TFixedFileVersion FromWords(std::uint16_t major, std::uint16_t minor,
                                                 std::uint16_t release, std::uint16_t build) {
        return {static_cast<std::uint32_t>(major) << 16 | minor,
                static_cast<std::uint32_t>(release) << 16 | build};
    }
    constexpr std::uint16_t Major() const {
        return static_cast<std::uint16_t>(FileVersionMS >> 16);
    }
    constexpr std::uint16_t Minor() const { return static_cast<std::uint16_t>(FileVersionMS); }
    constexpr std::uint16_t Release() const {
        return static_cast<std::uint16_t>(FileVersionLS >> 16);
    }
    constexpr std::uint16_t Build() const { return static_cast<std::uint16_t>(FileVersionLS); }
    bool operator==(const TFixedFileVersion&) const = default;
};

inline constexpr std::size_t VersionRecordSize = 24;
using TVersionRecordBytes = std::array<std::uint8_t, VersionRecordSize>;

// The record's bytes for a version.
TVersionRecordBytes EncodeVersionRecord(const TFixedFileVersion& version);

enum class TVersionScan {
    Found,   // a valid record; the first one in the bytes is taken
    None,    // no marker at all
    Damaged, // a marker, but no valid record after any of them
};

// Looks for a version record in a file's bytes.
TVersionScan FindVersionRecord(std::span<const std::uint8_t> bytes, TFixedFileVersion& version);

// The version this program was built with, the one its own record carries.
TFixedFileVersion BuiltVersion();

// "major.minor.release.build" in decimal: 2.1.0.7.
std::string VersionText(const TFixedFileVersion& version);

} // namespace tarv
