/*
 * Converts firmware from Intel HEX or raw binary into a flat binary, an IIC image or A51 source
 * text. RunHexpack drives it: arguments become settings, the source is loaded into an image, and
 * ConvertImage builds the whole output in a string before it is written. The image pairs its bytes
 * with a map of the addresses that were loaded, and ScanBlocks turns that map into the blocks that
 * both the IIC and A51 outputs use. Problems with the input or the switches travel as
 * THexpackError up to RunHexpack, which prints them and returns 2.
 */
#include "Hexpack.h"

#include "EepromLoaderCode.h"
#include "FileIo.h"
#include "Format.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <new>
#include <ostream>

namespace tarv::hexpack {

namespace {

constexpr const char* kInvalidSwitch = "Invalid command line switch.";
constexpr const char* kInvalidHex = "The input file is not a valid hex file.";
constexpr const char* kCannotOpenInput = "Unable to open input file.";
constexpr const char* kCannotCreateOutput = "Unable to create output file.";
constexpr const char* kCannotWriteOutput = "Unable to write output file.";
constexpr const char* kBadFirstByte = "Unrecognized first byte.  Must be even values B0-BA.";
constexpr const char* kCodelessMismatch =
    "File type mismatch.  Attempted to put code in a codeless PROM type.";

// Bit 1 of the first byte decides: 0xB0, 0xB4 and 0xC0 have it clear and may hold no code, while
// 0xB2, 0xB6 and 0xC2 have it set.
bool CodelessPromType(std::uint8_t firstByte) {
    return (firstByte & 0x02) == 0;
}

// The C library's base-0 conversion: decimal, 0x hexadecimal, leading-0 octal; the digits that
// do not belong to the number are ignored, no digits read 0.
unsigned long ReadNumber(const std::string& text) {
    // strtol clamps a number that is too large instead of failing, and the cast wraps a negative
    // one. Callers keep only the low 8 or 16 bits, so "-1" ends up as 0xFF in a byte field.
    return static_cast<unsigned long>(std::strtol(text.c_str(), nullptr, 0));
}

// Value of a hexadecimal digit, or -1.
constexpr std::array<std::int8_t, 256> MakeHexTable() {
    std::array<std::int8_t, 256> table{};
    for (auto& v : table) {
        // The -1 left in every entry that is not a digit is what lets HexByte spot bad input by
        // its sign.
        v = -1;
    }
    for (int c = '0'; c <= '9'; ++c) {
        table[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(c - '0');
    }
    for (int c = 'a'; c <= 'f'; ++c) {
        table[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(c - 'a' + 10);
        table[static_cast<std::size_t>(c - 'a' + 'A')] = static_cast<std::int8_t>(c - 'a' + 10);
    }
    return table;
}
constexpr std::array<std::int8_t, 256> kHexValue = MakeHexTable();

// The byte of two hexadecimal digits at p, or -1 when either is not one. The caller has checked
// that both characters lie inside the line.
int HexByte(const char* p) {
    const int hi = kHexValue[static_cast<unsigned char>(p[0])];
    const int lo = kHexValue[static_cast<unsigned char>(p[1])];
    // -1 has all its bits set, so the OR is negative when either digit is bad. For "3F" the result
    // is 3 << 4 | 15 = 0x3F.
    return (hi | lo) < 0 ? -1 : (hi << 4) | lo;
}

// Both words go out high byte first: length 0x0123 at start 0x1000 becomes 01 23 10 00.
void AppendBlockHead(std::string& out, std::uint16_t length, std::uint16_t start) {
    out.push_back(static_cast<char>(length >> 8));
    out.push_back(static_cast<char>(length & 0xFF));
    out.push_back(static_cast<char>(start >> 8));
    out.push_back(static_cast<char>(start & 0xFF));
}

struct TFileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using TFilePtr = std::unique_ptr<std::FILE, TFileCloser>;

// Writes `size` bytes to an open output file and closes it.
bool WriteAndClose(TFilePtr file, const void* data, std::size_t size) {
    const bool written = size == 0 || std::fwrite(data, 1, size, file.get()) == size;
    // The close is checked as well as the write, since buffered bytes may fail only when fclose
    // flushes them. release() hands the file over, so the deleter does not close it a second time.
    // The file is closed even after a short write.
    return std::fclose(file.release()) == 0 && written;
}

// "-" always starts a switch group. "/" does too, except in an absolute path: an argument with a
// further "/" or one that names an existing file (not a folder) is the source, so "/E" and "/"
// stay switch groups while "/home/me/fw.hex" can be converted.
bool IsSwitchGroup(const std::string& arg) {
    if (arg.empty() || (arg[0] != '-' && arg[0] != '/')) {
        return false;
    }
    if (arg[0] == '-') {
        return true;
    }
    if (arg.find('/', 1) != std::string::npos) {
        return false;
    }
    // The error_code overload reports a failed lookup without throwing, so a name that does not
    // exist simply counts as a switch group.
    std::error_code ignored;
    const std::filesystem::file_status status = std::filesystem::status(arg, ignored);
    return !std::filesystem::exists(status) || std::filesystem::is_directory(status);
}

// If localtime fails, a zeroed date is formatted. strftime returns 0 when the text does not fit
// the buffer, and the result is then an empty string.
std::string LocalDateText(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (const std::tm* t = std::localtime(&now)) {
        local = *t;
    }
    char buffer[128];
    const std::size_t n = std::strftime(buffer, sizeof buffer, format, &local);
    return std::string(buffer, n);
}

} // namespace

// Messages with their own prefix already carry "Error:" and a line feed, so they are returned
// unchanged; the others get both here.
std::string THexpackError::Line() const {
    return OwnPrefix ? std::string(what()) : "Error: " + std::string(what()) + "\n";
}

// Each argument is either the source, where the last one given wins, or a group of letters read
// from left to right in either case. A later switch overrides what an earlier one set in the same
// field. A lone "-" is a group without letters and changes nothing.
TCommandLine ParseCommandLine(std::span<const std::string> args) {
    TCommandLine result;
    TSettings& s = result.Settings;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!IsSwitchGroup(arg)) {
            s.HasSource = true;
            s.SourceName = arg;
            continue;
        }
        for (std::size_t j = 1; j < arg.size(); ++j) {
            const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(arg[j])));
            const char following =
                j + 1 < arg.size()
                    ? static_cast<char>(std::toupper(static_cast<unsigned char>(arg[j + 1])))
                    : '\0';
            // A value switch takes the next argument and ends its group.
            bool valueTaken = false;
            auto value = [&]() -> const std::string& {
                if (i + 1 >= args.size()) {
                    throw THexpackError(Format("The -%c switch needs a value.", letter));
                }
                valueTaken = true;
                return args[++i];
            };
            switch (letter) {
            case 'A':
                s.OutputType = TOutputType::A51;
                break;
            case 'B':
                if (following == 'I') {
                    s.InputType = TInputType::RawBinary;
                    ++j;
                } else {
                    s.OutputType = TOutputType::Bix;
                }
                break;
            case 'C':
                // Header byte 7 reaches an IIC file only when the header is longer than 7 bytes,
                // which IicHeaderLength gives for 0xB4, 0xB6, 0xC0 and 0xC2.
                s.Header[7] = static_cast<std::uint8_t>(ReadNumber(value()));
                break;
            case 'E':
                // The three flags stay set when a later switch picks another output type. After
                // "-E -A", for instance, the A51 text is still built from compressed blocks.
                s.OutputType = TOutputType::Iic;
                s.ReleaseReset = true;
                s.Compressed = true;
                s.ExternalRamLoader = true;
                break;
            case 'F':
                s.Header[0] = static_cast<std::uint8_t>(ReadNumber(value()));
                break;
            case 'H':
            case '?':
                // Help ends the parsing at once, so a bad switch further along is not reported.
                result.ShowUsage = true;
                return result;
            case 'I':
                s.OutputType = TOutputType::Iic;
                s.ReleaseReset = true;
                if (following == 'C') {
                    s.Compressed = true;
                    ++j;
                }
                break;
            case 'M':
                // The mask keeps the limit to 16 bits: 0x2000 stays 8192, while 0x10000 wraps to
                // 0.
                s.MemSize = static_cast<std::uint32_t>(ReadNumber(value()) & 0xFFFF);
                break;
            case 'O':
                s.HasOutputName = true;
                s.OutputName = value();
                break;
            case 'P': {
                const unsigned long id = ReadNumber(value());
                // Ids are stored low byte first: 0x1234 puts 0x34 in byte 3 and 0x12 in byte 4.
                // The vendor id below follows the same order in bytes 1 and 2.
                s.Header[3] = static_cast<std::uint8_t>(id & 0xFF);
                s.Header[4] = static_cast<std::uint8_t>((id >> 8) & 0xFF);
                break;
            }
            case 'R':
                s.ReleaseReset = true;
                break;
            case 'S':
                s.HasSymbol = true;
                s.Symbol = value();
                break;
            case 'V': {
                const unsigned long id = ReadNumber(value());
                s.Header[1] = static_cast<std::uint8_t>(id & 0xFF);
                s.Header[2] = static_cast<std::uint8_t>((id >> 8) & 0xFF);
                break;
            }
            default:
                throw THexpackError(kInvalidSwitch);
            }
            if (valueTaken) {
                break;
            }
        }
    }
    return result;
}

std::string UsageText() {
    std::string text;
    auto line = [&text](std::string_view l) {
        text.append(l);
        text.push_back('\n');
    };
    line("");
    line("HEXPACK [-AEIBRH?] [-IC] [-S symbol] [-M memsize] [-C Config0Byte] [-F firstByte] "
         "[-O filename] [-X] Source");
    line("");
    line("   Source - Input filename");
    line("   A      - Output file in the A51 file format");
    line("   B      - Output file in the BIX (raw binary) format (Default)");
    line("   BI     - Input file in the BIX (raw binary) format (hex is default)");
    line("   C      - Config0 BYTE for QT4400 and RYN2 (Default = 0x04)");
    line("   E      - Create .IIC file for External RAM. Prepends 0x200 byte loader that");
    // Only the high byte is printed and the text supplies the "00", so the line is right only
    // while the loader address is a multiple of 0x100.
    line(Format("            loads at 0x%x00", kLoaderAddress >> 8));
    line("   F      - First byte (0xB0, 0xB2, 0xB6, 0xC0, 0xC2) (Default = 0xB2)");
    line("   H|?    - Display this help screen");
    line("   I      - Output file in the IIC file format (sets -R)");
    line("   IC     - Output Compressed IIC file (sets -R)");
    line("   M      - Max Memory(RAM) limit for firmware. (Default=8k)");
    line("   O      - Output filename");
    line(Format("   P      - Product ID (Default = 0x%04X)", kDefaultProductId));
    line("   R      - Append bootload block to release reset");
    line("   S      - Public symbol name for linking");
    line(Format("   V      - Vendor ID (Default = 0x%04X) ", kDefaultVendorId));
    return text;
}

// Cuts the name at its first dot, not its last: "a.b/fw.v2.hex" gives "a.b/fw.iic" for the IIC
// type. The search starts after the last slash, so dots in folder names stay. A name without a dot
// is kept whole and just gets the extension.
std::string DerivedOutputName(std::string_view source, TOutputType type) {
    const std::size_t slash = source.find_last_of('/');
    const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    const std::size_t dot = source.find('.', nameStart);
    std::string name(source.substr(0, dot));
    switch (type) {
    case TOutputType::Bix:
        return name + ".bix";
    case TOutputType::Iic:
        return name + ".iic";
    case TOutputType::A51:
        return name + ".a51";
    }
    return name;
}

namespace {

// Loads one line of Intel HEX; false after the end record. A record is ":", count (2 digits),
// address (4), type (2) and 2 x count data digits; the checksum after them is not read.
bool LoadRecord(const char* line, std::size_t length, std::uint32_t memSize, TImage& image) {
    // Nine characters are the colon and the eight header digits. This test has to come first,
    // because the HexByte calls below read those positions unchecked.
    if (length < 9 || line[0] != ':') {
        throw THexpackError(kInvalidHex);
    }
    const int count = HexByte(line + 1);
    const int addrHi = HexByte(line + 3);
    const int addrLo = HexByte(line + 5);
    const int type = HexByte(line + 7);
    // The sign tests stand before the length test, so a bad count is never converted to an
    // unsigned size. A count of 0x10 needs 9 + 32 = 41 characters; anything after the data, such
    // as the checksum or a carriage return, is ignored.
    if (count < 0 || addrHi < 0 || addrLo < 0 || type < 0 ||
        length < 9 + 2 * static_cast<std::size_t>(count)) {
        throw THexpackError(kInvalidHex);
    }
    const std::uint32_t address = static_cast<std::uint32_t>(addrHi << 8 | addrLo);
    const char* data = line + 9;
    // Every data digit is checked before a byte is stored, so a malformed record leaves nothing of
    // itself in the image and the loads below need no test.
    for (int i = 0; i < count; ++i) {
        if (HexByte(data + 2 * i) < 0) {
            throw THexpackError(kInvalidHex);
        }
    }

    switch (type) {
    case 0x00: {
        // The sum is at most 0xFFFF + 0xFF, so it cannot overflow 32 bits. With a limit of 0x2000,
        // 16 bytes at 0x1FF0 end exactly on it and are accepted, while the same record at 0x1FF1
        // is refused.
        if (address + static_cast<std::uint32_t>(count) > memSize) {
            throw THexpackError(
                Format("Error:  Input image too big for output file size.  Addr = 0x%x, "
                       "len = 0x%x.\n",
                       address, count),
                true);
        }
        std::uint8_t* bytes = image.Bytes.data() + address;
        for (int i = 0; i < count; ++i) {
            bytes[i] = static_cast<std::uint8_t>(HexByte(data + 2 * i));
        }
        // The marks, not the byte values, tell ScanBlocks what was loaded, so a loaded zero still
        // counts as code. A later record for the same address silently replaces the earlier bytes.
        std::memset(image.Present.data() + address, 1, static_cast<std::size_t>(count));
        break;
    }
    case 0x01:
        return false;
    case 0x02:   // extended segment address: base = value * 16
    case 0x04: { // extended linear address: base = value << 16
        if (count != 2) {
            throw THexpackError(kInvalidHex);
        }
        const int base = HexByte(data) << 8 | HexByte(data + 2);
        // A zero base leaves addresses as they are, so such a record is accepted and has no
        // effect.
        if (base != 0) {
            // A non-zero base moves what follows off the image's 16-bit addresses.
            throw THexpackError(
                Format("Extended address record with a non-zero base (type %02X, value "
                       "0x%04X): the image holds 16-bit addresses only.",
                       type, base));
        }
        break;
    }
    case 0x03: // start addresses: nothing to load
    case 0x05:
        break;
    default:
        throw THexpackError(kInvalidHex);
    }
    return true;
}

// The longest line prefix a record can use: ":", count, address, type and 255 data bytes.
constexpr std::size_t kLongestRecord = 9 + 2 * 255;

// Puts Intel HEX lines together from the pieces of a source as they arrive and loads each, up to
// the end record. Only the first kLongestRecord + 1 characters of a line are kept (no record
// reaches further), so any input, however long its lines, is loaded in bounded memory.
class THexLoader {
public:
    THexLoader(std::uint32_t memSize, TImage& image) : MemSize(memSize), Image(image) {
        Line.reserve(kLongestRecord + 1);
    }

    // False once the end record was loaded: the rest of the source is not read.
    bool Feed(std::string_view piece) {
        const char* p = piece.data();
        const char* const end = p + piece.size();
        while (p < end) {
            const auto* newline =
                static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
            const char* const stop = newline != nullptr ? newline : end;
            // Line never grows past kLongestRecord + 1, so this unsigned difference cannot wrap.
            // Once it reaches 0, the rest of the line is skipped.
            const std::size_t room = kLongestRecord + 1 - Line.size();
            Line.append(p, std::min(room, static_cast<std::size_t>(stop - p)));
            // Testing each piece makes a file that is not hex fail at once instead of at its next
            // line feed. An empty line passes here but is refused by LoadRecord, which wants at
            // least nine characters.
            if (!Line.empty() && Line[0] != ':') {
                throw THexpackError(kInvalidHex);
            }
            if (newline == nullptr) {
                // The unfinished line stays in Line for the next call, so pieces must arrive in
                // order. ":0000" followed by "0001FF" and a line feed loads as one end record.
                break;
            }
            if (!LoadRecord(Line.data(), Line.size(), MemSize, Image)) {
                return false;
            }
            Line.clear();
            p = newline + 1;
        }
        return true;
    }

    // At the end of the source: a last line without a line feed.
    void Finish() {
        // Line is empty here when the source ended with a line feed. An end record is not
        // required: a source that stops without one is accepted.
        if (!Line.empty()) {
            LoadRecord(Line.data(), Line.size(), MemSize, Image);
        }
    }

private:
    const std::uint32_t MemSize;
    // Not owned: the image must outlive the loader, which writes straight into it.
    TImage& Image;
    std::string Line;
};

} // namespace

void LoadIntelHex(std::string_view text, std::uint32_t memSize, TImage& image) {
    THexLoader loader(memSize, image);
    // Once Feed has returned false the end record has been handled, and nothing is left for
    // Finish.
    if (loader.Feed(text)) {
        loader.Finish();
    }
}

// The reader returns how many bytes it delivered, and 0 means the end of the source. Short reads
// are fine in both branches, because raw input is gathered in a loop and THexLoader accepts pieces
// of any size.
void LoadSource(const TSettings& settings, const TSourceReader& read, TImage& image) {
    if (settings.InputType == TInputType::RawBinary) {
        // The buffer is as large as the memory limit, so raw input beyond it is left unread
        // without an error, whereas a hex record past the limit is refused.
        std::string data(settings.MemSize, '\0');
        std::size_t got = 0;
        while (got < data.size()) {
            const std::size_t n = read(data.data() + got, data.size() - got);
            if (n == 0) {
                break;
            }
            got += n;
        }
        LoadRawBinary({reinterpret_cast<const std::uint8_t*>(data.data()), got}, settings.MemSize,
                      image);
        return;
    }
    THexLoader loader(settings.MemSize, image);
    char buffer[16384];
    std::size_t n;
    while ((n = read(buffer, sizeof buffer)) > 0) {
        if (!loader.Feed({buffer, n})) {
            return;
        }
    }
    loader.Finish();
}

// Raw data starts at address 0, and every byte copied is marked as present, zeros included.
// ScanBlocks therefore sees one unbroken run and splits it only at the block length limit.
void LoadRawBinary(std::span<const std::uint8_t> data, std::uint32_t memSize, TImage& image) {
    const std::size_t n = std::min<std::size_t>(data.size(), memSize);
    std::copy_n(data.begin(), n, image.Bytes.begin());
    std::memset(image.Present.data(), 1, n);
}

// Gives blocks in rising address order that do not overlap, each from 1 to kMaxBlockLength bytes
// long. Because a block holds at least one byte, the scan always moves forward. An image with
// nothing loaded gives an empty list.
std::vector<TBlock> ScanBlocks(const TImage& image, std::uint32_t memSize, bool compressed) {
    std::vector<TBlock> blocks;
    const std::uint8_t* present = image.Present.data();
    std::uint32_t at = 0;
    while (at < memSize) {
        // The search is for the value 1 exactly, so loaders must mark addresses with 1 and not
        // with some other non-zero value.
        const void* next = std::memchr(present + at, 1, memSize - at);
        if (next == nullptr) {
            break;
        }
        const auto start =
            static_cast<std::uint32_t>(static_cast<const std::uint8_t*>(next) - present);
        // A run longer than the limit is split, and the next block then begins right where this
        // one ended.
        const std::uint32_t limit =
            std::min<std::uint32_t>(memSize, start + static_cast<std::uint32_t>(kMaxBlockLength));
        std::uint32_t end = start + 1;
        // Compressed mode carries gaps of one or two unloaded addresses inside a block, which
        // saves the four-byte head of a new one, and stops at three in a row. With bytes at 0 to 3
        // and at 6, the result is one block of length 7; with the last byte at 7 instead, the
        // first block ends after 4 bytes and a second starts at 7.
        if (compressed) {
            // Present stays readable two bytes past the image (its guard bytes).
            while (end < limit && (present[end] | present[end + 1] | present[end + 2]) != 0) {
                ++end;
            }
        } else {
            while (end < limit && present[end] != 0) {
                ++end;
            }
        }
        blocks.push_back(
            {static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(end - start)});
        at = end;
    }
    return blocks;
}

// Says how many bytes of Header go in front of the blocks, and also validates the first byte: a
// value outside these six ends the IIC output with an error.
std::size_t IicHeaderLength(std::uint8_t firstByte) {
    switch (firstByte) {
    case 0xB0:
    case 0xB2:
        return 7;
    case 0xB4:
    case 0xB6:
        return 9;
    case 0xC0:
    case 0xC2:
        return 8;
    default:
        throw THexpackError(kBadFirstByte);
    }
}

// Shaped like any other block: the length word 0x8001, which is 1 with the top bit set, then a
// start address and a single data byte of 0. Only the address depends on the first byte.
std::array<std::uint8_t, 5> ReleaseResetBlock(std::uint8_t firstByte) {
    if (firstByte == 0xC2) {
        return {0x80, 0x01, 0xE6, 0x00, 0x00};
    }
    return {0x80, 0x01, 0x7F, 0x92, 0x00};
}

std::vector<std::uint8_t> LoaderSequence() {
    std::vector<std::uint8_t> seq;
    // The size is the sum of three blocks: a 4-byte head with the 3-byte jump, a 4-byte head with
    // the loader code, and the 5-byte release block.
    seq.reserve(4 + 3 + 4 + kEepromLoaderCode.size() + 5);
    // A jump to the loader at the reset vector.
    seq.insert(seq.end(),
               {0x00, 0x03, 0x00, 0x00, 0x02, kLoaderAddress >> 8, kLoaderAddress & 0xFF});
    seq.insert(seq.end(), {static_cast<std::uint8_t>(kEepromLoaderCode.size() >> 8),
                           static_cast<std::uint8_t>(kEepromLoaderCode.size() & 0xFF),
                           kLoaderAddress >> 8, kLoaderAddress & 0xFF});
    seq.insert(seq.end(), kEepromLoaderCode.begin(), kEepromLoaderCode.end());
    // This release block takes the 0xC2 form whatever first byte the settings hold; the one at the
    // end of the file follows the settings.
    const auto release = ReleaseResetBlock(0xC2);
    seq.insert(seq.end(), release.begin(), release.end());
    return seq;
}

// Appends the header, the optional loader area, the firmware blocks and the optional release
// block, in that order. The output string must be empty on entry, because the loader padding is
// measured from its size.
void BuildIic(const TSettings& settings, const TImage& image, std::string& out,
              std::size_t& codeBytes, std::ostream& console) {
    codeBytes = 0;
    // Looking up the length first means that an unknown first byte throws before anything has been
    // appended.
    const std::size_t headerLength = IicHeaderLength(settings.FirstByte());
    out.append(reinterpret_cast<const char*>(settings.Header.data()), headerLength);

    if (settings.ExternalRamLoader) {
        // Both ends of the range are included. A single loaded byte in it is enough to refuse the
        // image, since firmware and loader would claim the same address.
        for (std::uint32_t a = kLoaderAddress; a <= kLoaderEnd; ++a) {
            if (image.Present[a] != 0) {
                throw THexpackError(
                    Format("Error:  Code image overlaps EEPROM loader at address 0x%x\n", a), true);
            }
        }
        static const std::vector<std::uint8_t> sequence = LoaderSequence();
        // Header, loader and zero padding together come to exactly kLoaderFileSize bytes, so the
        // firmware blocks begin at the same file offset whatever the header length is.
        const std::size_t room = kLoaderFileSize - out.size();
        const std::size_t n = std::min(room, sequence.size());
        out.append(reinterpret_cast<const char*>(sequence.data()), n);
        out.append(room - n, '\0');
    }

    const std::vector<TBlock> blocks = ScanBlocks(image, settings.MemSize, settings.Compressed);
    std::size_t total = 0;
    for (const TBlock& b : blocks) {
        // Each block costs its data plus a 4-byte head: blocks of 16 and 3 bytes need 20 + 7 = 27.
        // The 5 added below leaves room for the release block.
        total += 4 + b.Length;
    }
    out.reserve(out.size() + total + 5);
    for (const TBlock& b : blocks) {
        AppendBlockHead(out, b.Length, b.Start);
        out.append(reinterpret_cast<const char*>(image.Bytes.data() + b.Start), b.Length);
        // Counts block data only, without heads, loader or release block. Gap bytes inside
        // compressed blocks are included.
        codeBytes += b.Length;
    }

    // ReadyToConvert refuses a named source with such a type earlier on; this test also covers
    // callers that come straight to BuildIic. The blocks are already in the output by now, and the
    // console line gives the address just past the last one in hexadecimal.
    if (!blocks.empty() && CodelessPromType(settings.FirstByte())) {
        console << Format("%x\n", blocks.back().Start + blocks.back().Length);
        throw THexpackError(kCodelessMismatch);
    }
    if (settings.ReleaseReset) {
        const auto release = ReleaseResetBlock(settings.FirstByte());
        out.append(reinterpret_cast<const char*>(release.data()), release.size());
    }
}

// Writes assembler text that defines the blocks as db data under the public symbol. Each block is
// a 0xA5 marker, start, length and data, and a 0x5A byte closes the list. Start comes before
// length here, the reverse of the IIC block head. The result is the number of bytes the db lines
// define, not the length of the text.
std::size_t BuildA51(const TSettings& settings, const TImage& image, std::string_view outputName,
                     std::string_view dateText, std::string_view timeText, std::string& out) {
    const std::string rule = ";;" + std::string(86, '-');
    auto line = [&out](std::string_view text) {
        out.append(text);
        out.append("\r\n");
    };
    const std::string& symbol = settings.Symbol;
    line(rule);
    line(";; File:\t" + std::string(outputName));
    line(";; Source:\t" + settings.SourceName);
    line(";; Date:\t" + std::string(dateText) + " at " + std::string(timeText));
    line(rule);
    line(symbol + "_seg\tsegment\tcode");
    line("\t\trseg\t" + symbol + "_seg");
    line("public\t\t" + symbol);
    line(symbol + ":");

    const std::vector<TBlock> blocks = ScanBlocks(image, settings.MemSize, settings.Compressed);
    char cell[16];
    std::size_t byteCount = 1; // the end marker
    for (const TBlock& b : blocks) {
        // The 5 stands for the marker and the two 16-bit words. A lone block of 20 bytes gives 1 +
        // 25 = 26.
        byteCount += 5 + b.Length;
        line(Format("\t\t; Type = %02xH, Start = %04xH, Length = %04xH", 0xA5, b.Start, b.Length));
        // Three digits give each byte a leading zero, as in 0a5H, because the assembler takes a
        // number that starts with a letter for a name.
        line(Format("\t\tdb\t%03xH,%03xH,%03xH,%03xH,%03xH", 0xA5, b.Start >> 8, b.Start & 0xFF,
                    b.Length >> 8, b.Length & 0xFF));
        // Data goes out 16 bytes to a line, so a block of 20 bytes takes one full line and one of
        // 4.
        for (std::size_t i = 0; i < b.Length; i += 16) {
            const std::size_t n = std::min<std::size_t>(16, b.Length - i);
            out.append("\t\tdb\t");
            for (std::size_t k = 0; k < n; ++k) {
                const int len = std::snprintf(cell, sizeof cell, k == 0 ? "%03xH" : ",%03xH",
                                              image.Bytes[b.Start + i + k]);
                out.append(cell, static_cast<std::size_t>(len));
            }
            out.append("\r\n");
        }
        line("");
    }
    line(Format("\t\tdb\t%03xH\t\t;End of blocks", 0x5A));
    line("\t\tend");
    return byteCount;
}

// False asks for the help text and is not an error; settings that contradict each other throw
// instead. Without a source, only a codeless first byte can go on, as in "-F 0xB0 -I -O id.iic",
// which yields a header and the release block. With any other first byte and no source, the help
// is shown.
bool ReadyToConvert(const TCommandLine& commandLine) {
    if (commandLine.ShowUsage) {
        return false;
    }
    const TSettings& s = commandLine.Settings;
    if (s.HasSource) {
        if (CodelessPromType(s.FirstByte())) {
            throw THexpackError(kCodelessMismatch);
        }
    } else if (!CodelessPromType(s.FirstByte())) {
        return false;
    }
    // OutputName derives a missing name from the source, so at least one of the two has to be
    // given.
    if (!s.HasSource && !s.HasOutputName) {
        throw THexpackError("No source file and no output file name (-O filename) given.");
    }
    // BuildA51 uses the symbol for the segment name, the public declaration and the label.
    if (s.OutputType == TOutputType::A51 && !s.HasSymbol) {
        throw THexpackError("The A51 output needs a public symbol name (-S symbol).");
    }
    return true;
}

std::string OutputName(const TSettings& settings) {
    return settings.HasOutputName ? settings.OutputName
                                  : DerivedOutputName(settings.SourceName, settings.OutputType);
}

// The output string has to start empty, since the IIC branch reports its final size as the byte
// count. The IIC branch is also the only one that fills in CodeBytes.
TConversion ConvertImage(const TSettings& settings, const TImage& image,
                         std::string_view outputName, std::string& out, std::ostream& console) {
    TConversion result;
    switch (settings.OutputType) {
    case TOutputType::Bix:
        // The flat binary covers the whole memory limit, however little was loaded: a limit of
        // 0x2000 gives a file of 8192 bytes.
        out.append(reinterpret_cast<const char*>(image.Bytes.data()), settings.MemSize);
        result.ByteCount = settings.MemSize;
        break;
    case TOutputType::Iic:
        BuildIic(settings, image, out, result.CodeBytes, console);
        result.ByteCount = out.size();
        break;
    case TOutputType::A51:
        result.ByteCount =
            BuildA51(settings, image, outputName, LocalDateText("%x"), LocalDateText("%X"), out);
        break;
    }
    return result;
}

// Returns 0 after a conversion or the help text and 2 after an error. Only THexpackError and
// bad_alloc are caught, so other exceptions pass on to the caller.
int RunHexpack(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    out << kBanner << '\n';
    try {
        const TCommandLine commandLine = ParseCommandLine(args);
        if (!ReadyToConvert(commandLine)) {
            out << UsageText();
            return 0;
        }
        const TSettings& s = commandLine.Settings;
        const std::string outputName = OutputName(s);

        TImage image;
        if (s.HasSource) {
            TFilePtr input(std::fopen(s.SourceName.c_str(), "rb"));
            if (!input) {
                throw THexpackError(kCannotOpenInput);
            }
            LoadSource(
                s,
                [&input](char* buffer, std::size_t size) {
                    const std::size_t n = std::fread(buffer, 1, size, input.get());
                    // A count of 0 can mean the end or a failure. LoadSource takes it as the end,
                    // so a failure has to be thrown from here.
                    if (n == 0 && std::ferror(input.get())) {
                        throw THexpackError(kCannotOpenInput); // a folder, or a read that failed
                    }
                    return n;
                },
                image);
        }

        // A pipe or a device is written as it is opened. Any other name gets a new file that
        // replaces it only once all of it is written, so a failed run, or another run writing
        // the same name at the same time, never leaves part of an output behind.
        TFilePtr stream;
        TFileReplacement replacement;
        // The source has been loaded completely by this point, so an input error leaves the output
        // target untouched.
        if (IsStreamTarget(outputName)) {
            stream.reset(std::fopen(outputName.c_str(), "wb"));
            if (!stream) {
                throw THexpackError(kCannotCreateOutput);
            }
        } else if (!replacement.Open(outputName, TFlush::No)) {
            throw THexpackError(kCannotCreateOutput);
        }
        std::string content;
        TConversion conversion;
        try {
            conversion = ConvertImage(s, image, outputName, content, out);
        } catch (const THexpackError&) {
            // A stream keeps what was produced before the error; a replacement is dropped.
            if (stream) {
                WriteAndClose(std::move(stream), content.data(), content.size());
            }
            throw;
        }
        // The stream is tested before it is moved from. For a replacement, a failed Write skips
        // the Commit.
        const bool written = stream
                                 ? WriteAndClose(std::move(stream), content.data(), content.size())
                                 : replacement.Write(content) && replacement.Commit();
        if (!written) {
            throw THexpackError(kCannotWriteOutput);
        }

        // The counts are left out when nothing was produced, as for a flat binary with a memory
        // limit of 0.
        if (conversion.ByteCount != 0) {
            out << Format("%zu Bytes written.\n", conversion.ByteCount);
            out << Format("Total Code Bytes = %zu\n", conversion.CodeBytes);
        }
        out << "Conversion completed successfully.\n";
        return 0;
    } catch (const THexpackError& e) {
        // Flushing first keeps the banner and console text ahead of the error when both streams go
        // to the same place.
        out.flush();
        err << e.Line();
        return 2;
    } catch (const std::bad_alloc&) {
        out.flush();
        err << "Error: Out of memory.\n";
        return 2;
    }
}

} // namespace tarv::hexpack
