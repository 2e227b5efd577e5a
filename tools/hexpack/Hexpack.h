#pragma once

// HEXPACK: converts an Intel HEX (or raw binary) firmware image for the HALO-USB
// microcontrollers into a raw binary image (BIX), a serial-EEPROM boot image (IIC) or an A51
// assembler source. The converter works on one 64 KiB image and a parallel map of the bytes
// the input set.

#include "TarvError.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarv::hexpack {

// Default USB IDs written into the IIC header: the open test vendor/product pair, which belongs
// to no company's product.
inline constexpr std::uint16_t kDefaultVendorId = 0x1209;
inline constexpr std::uint16_t kDefaultProductId = 0x0001;

inline constexpr std::size_t kImageSize = 65536;
inline constexpr std::uint32_t kDefaultMemSize = 0x2000;
inline constexpr std::uint8_t kDefaultFirstByte = 0xB2;
inline constexpr std::uint8_t kDefaultConfig0 = 0x04;
inline constexpr std::size_t kMaxBlockLength = 1023;

// The external-RAM loader of -E: its code sits at 0x1E00 and its sequence fills the EEPROM up to
// this many bytes; the firmware blocks follow.
inline constexpr std::uint16_t kLoaderAddress = 0x1E00;
inline constexpr std::uint16_t kLoaderEnd = 0x1FFF;
inline constexpr std::size_t kLoaderFileSize = 512;

inline constexpr std::string_view kBanner =
    "Intel Hex file to HALO-USB Binary file conversion utility";

// Every failure of a run. `Line()` is what goes to standard error: "Error: " and the text, or the
// text as it is for the messages that carry their own "Error:  " prefix.
class THexpackError : public TTarvError {
public:
    explicit THexpackError(const std::string& text, bool ownPrefix = false)
        : TTarvError(text), OwnPrefix(ownPrefix) {}
    std::string Line() const;

private:
    bool OwnPrefix;
};

enum class TOutputType { Bix, Iic, A51 };
enum class TInputType { IntelHex, RawBinary };

// What the command line asks for.
struct TSettings {
    TOutputType OutputType = TOutputType::Bix;
    TInputType InputType = TInputType::IntelHex;
    std::uint32_t MemSize = kDefaultMemSize; // 0..0xFFFF
    bool HasSource = false;
    std::string SourceName;
    bool HasOutputName = false; // without -O the name is derived from the source name
    std::string OutputName;
    bool HasSymbol = false;
    std::string Symbol;
    bool ReleaseReset = false;
    bool Compressed = false;
    bool ExternalRamLoader = false;
    // IIC header record: first byte, vendor ID, product ID, device ID (little-endian), Config0, 0.
    std::array<std::uint8_t, 9> Header = {kDefaultFirstByte,
                                          kDefaultVendorId & 0xFF,
                                          kDefaultVendorId >> 8,
                                          kDefaultProductId & 0xFF,
                                          kDefaultProductId >> 8,
                                          0x00,
                                          0x00,
                                          kDefaultConfig0,
                                          0x00};

    std::uint8_t FirstByte() const { return Header[0]; }
};

struct TCommandLine {
    TSettings Settings;
    bool ShowUsage = false; // H or ?: print the usage text and stop
};

// Reads the switches and the source name (program name excluded). Throws THexpackError for an
// unknown switch or a value switch without its value.
TCommandLine ParseCommandLine(std::span<const std::string> args);

// The usage text, lines ending in '\n', starting with its empty line.
std::string UsageText();

// The output name formed from the source: its file name up to the first "." and the extension
// of the output type. The folder part is kept as it is.
std::string DerivedOutputName(std::string_view source, TOutputType type);

// The 64 KiB image and the map of the bytes the input set. `Present` carries two guard bytes past
// the end that stay 0.
struct TImage {
    TImage() : Bytes(kImageSize, 0xAA), Present(kImageSize + 2, 0) {}
    std::vector<std::uint8_t> Bytes;
    std::vector<std::uint8_t> Present;
};

// Loads Intel HEX text (the file's whole contents). Data records must end at or below memSize.
void LoadIntelHex(std::string_view text, std::uint32_t memSize, TImage& image);
// Loads raw bytes from address 0, at most memSize of them.
void LoadRawBinary(std::span<const std::uint8_t> data, std::uint32_t memSize, TImage& image);

// Reads the next bytes of a source into `buffer` (at most `size`); 0 at its end. Throws
// THexpackError when the source cannot be read.
using TSourceReader = std::function<std::size_t(char* buffer, std::size_t size)>;

// Loads a source as it is read, as the settings' input type says: Intel HEX up to its end record
// in bounded memory however long its lines, or raw bytes, at most MemSize of them.
void LoadSource(const TSettings& settings, const TSourceReader& read, TImage& image);

struct TBlock {
    std::uint16_t Start;
    std::uint16_t Length;
    bool operator==(const TBlock&) const = default;
};

// The blocks of the image below memSize, each at most 1023 bytes. Compressed blocks bridge gaps
// of one or two absent bytes.
std::vector<TBlock> ScanBlocks(const TImage& image, std::uint32_t memSize, bool compressed);

// IIC header length for a first byte; throws for a first byte that has none.
std::size_t IicHeaderLength(std::uint8_t firstByte);
// The 5-byte block that releases the processor from reset.
std::array<std::uint8_t, 5> ReleaseResetBlock(std::uint8_t firstByte);
// The loader sequence of -E: jump block, code block, release-reset block (without the zero fill).
std::vector<std::uint8_t> LoaderSequence();

// Output contents. Each appends to `out` as it goes, so that on an error `out` holds what was
// produced before it; `codeBytes` receives the sum of the block lengths.
void BuildIic(const TSettings& settings, const TImage& image, std::string& out,
              std::size_t& codeBytes, std::ostream& console);
// BuildA51 returns the byte count of the blocks it embeds: 5 per block plus its length, plus 1.
std::size_t BuildA51(const TSettings& settings, const TImage& image, std::string_view outputName,
                     std::string_view dateText, std::string_view timeText, std::string& out);

// The checks a run makes on its command line before it opens any file. False when the run only
// shows the usage text; throws THexpackError for settings it cannot convert with.
bool ReadyToConvert(const TCommandLine& commandLine);

// The output file's name: the -O value, else the name derived from the source.
std::string OutputName(const TSettings& settings);

// What the completion lines report: "Bytes written" (not printed when 0) and "Total Code Bytes".
struct TConversion {
    std::size_t ByteCount = 0;
    std::size_t CodeBytes = 0;
};

// Converts a loaded image into the output file's contents, appended to `out` as they are made, so
// that after a THexpackError `out` holds what an output written as a stream keeps (a named file
// keeps what it held before the run). BIX is the first MemSize bytes of the
// image; the A51 header carries the current local date and time.
TConversion ConvertImage(const TSettings& settings, const TImage& image,
                         std::string_view outputName, std::string& out, std::ostream& console);

// A whole run: banner, switches, loading, output file (a named file is replaced whole once it is
// written; a pipe or a device is written as a stream), completion lines. Returns the exit code
// (0 success or usage, 2 error). Messages go to `out` (standard output) and `err`.
int RunHexpack(std::span<const std::string> args, std::ostream& out, std::ostream& err);

} // namespace tarv::hexpack
