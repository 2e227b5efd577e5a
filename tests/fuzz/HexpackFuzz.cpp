// Fuzz target of HEXPACK's conversion: the first line of the input is a command line (its words
// separated by spaces or tabs, the source name "fuzz.hex" before them), the rest is the source
// file's bytes, Intel HEX or raw as the switches say. Whatever the program refuses is refused with
// its error; what it converts must give an output whose blocks hold exactly the bytes the source
// set, and the source must load the same however its reads are cut.

#include "FuzzChecks.h"
#include "Hexpack.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace tarv::hexpack;
using tarv::fuzz::Finding;

std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::size_t pos = 0;
    while (pos < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t", pos);
        if (start == std::string_view::npos) {
            break;
        }
        const std::size_t end = std::min(line.find_first_of(" \t", start), line.size());
        words.emplace_back(line.substr(start, end - start));
        pos = end;
    }
    return words;
}

// Loads `source` served in reads of at most `piece` bytes; the error text when loading fails.
std::optional<std::string> Load(const TSettings& settings, std::string_view source,
                                std::size_t piece, TImage& image) {
    std::size_t at = 0;
    try {
        LoadSource(
            settings,
            [&](char* buffer, std::size_t size) {
                const std::size_t n = std::min({size, piece, source.size() - at});
                if (n != 0) {
                    std::memcpy(buffer, source.data() + at, n);
                    at += n;
                }
                return n;
            },
            image);
    } catch (const THexpackError& e) {
        return e.Line();
    }
    return std::nullopt;
}

std::uint16_t Word(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) << 8 |
                                      static_cast<std::uint8_t>(bytes[at + 1]));
}

// The blocks of an IIC output, read back: each inside MemSize and after the one before, holding
// the image's bytes; plain blocks only present bytes, compressed ones no three absent in a row;
// each as long as its gap or size limit allows; together every present byte below MemSize; then
// the release-reset block when asked for.
void CheckIic(const TSettings& s, const TImage& image, const std::string& out,
              const TConversion& conversion) {
    const std::size_t header = IicHeaderLength(s.FirstByte());
    if (out.size() < header || std::memcmp(out.data(), s.Header.data(), header) != 0) {
        Finding("the IIC output does not start with its header");
    }
    std::size_t pos = s.ExternalRamLoader ? kLoaderFileSize : header;
    std::vector<std::uint8_t> covered(kImageSize, 0);
    std::size_t code = 0;
    std::uint32_t next = 0;
    bool released = false;
    while (pos + 4 <= out.size()) {
        const std::uint16_t length = Word(out, pos);
        if ((length & 0x8000) != 0) {
            const auto release = ReleaseResetBlock(s.FirstByte());
            if (!s.ReleaseReset || pos + release.size() != out.size() ||
                std::memcmp(out.data() + pos, release.data(), release.size()) != 0) {
                Finding("an IIC release-reset block out of place at offset " + std::to_string(pos));
            }
            released = true;
            break;
        }
        const std::uint32_t start = Word(out, pos + 2);
        if (length == 0 || length > kMaxBlockLength || start < next || start + length > s.MemSize ||
            pos + 4 + length > out.size()) {
            Finding("an IIC block of " + std::to_string(length) + " bytes at 0x" +
                    std::to_string(start) + " does not fit (offset " + std::to_string(pos) + ")");
        }
        if (std::memcmp(out.data() + pos + 4, image.Bytes.data() + start, length) != 0) {
            Finding("an IIC block does not hold the image's bytes");
        }
        for (std::uint32_t a = start; a < start + length; ++a) {
            const bool gap = image.Present[a] == 0;
            if (gap && (!s.Compressed || a == start ||
                        (image.Present[a + 1] == 0 && image.Present[a + 2] == 0))) {
                Finding("an IIC block holds an absent byte it should not, at " + std::to_string(a));
            }
            covered[a] = 1;
        }
        // A block ends at its size limit or where the next byte (plain) or the next three
        // (compressed) are absent.
        const std::uint32_t end = start + length;
        const bool endsAtGap =
            image.Present[end] == 0 &&
            (!s.Compressed || (image.Present[end + 1] == 0 && image.Present[end + 2] == 0));
        if (length != kMaxBlockLength && end != s.MemSize && !endsAtGap) {
            Finding("an IIC block ends before its gap, at " + std::to_string(end));
        }
        code += length;
        next = end;
        pos += 4 + length;
    }
    if (s.ReleaseReset != released || (!released && pos != out.size())) {
        Finding("the IIC output does not end with its last block or release-reset block");
    }
    for (std::uint32_t a = 0; a < s.MemSize; ++a) {
        if (image.Present[a] != 0 && covered[a] == 0) {
            Finding("a present byte at " + std::to_string(a) + " is in no IIC block");
        }
    }
    if (code != conversion.CodeBytes || out.size() != conversion.ByteCount) {
        Finding("the IIC byte counts do not match the output");
    }
}

// The A51 text: CR LF lines, and as many db values as its byte count says.
void CheckA51(const std::string& out, const TConversion& conversion) {
    std::size_t values = 0;
    std::size_t pos = 0;
    while (pos < out.size()) {
        const std::size_t end = out.find("\r\n", pos);
        if (end == std::string::npos) {
            Finding("the A51 text ends without CR LF");
        }
        const std::string_view line(out.data() + pos, end - pos);
        if (line.starts_with("\t\tdb\t")) {
            values += 1 + static_cast<std::size_t>(std::count(line.begin(), line.end(), ','));
        }
        pos = end + 2;
    }
    if (values != conversion.ByteCount || !out.ends_with("\t\tend\r\n")) {
        Finding("the A51 text holds " + std::to_string(values) + " db values, its count says " +
                std::to_string(conversion.ByteCount));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = input.find('\n');
    const std::string_view source =
        lineEnd == std::string_view::npos ? std::string_view() : input.substr(lineEnd + 1);
    std::vector<std::string> args = Words(input.substr(0, lineEnd));
    args.insert(args.begin(), "fuzz.hex");

    TCommandLine commandLine;
    try {
        commandLine = ParseCommandLine(args);
        if (!ReadyToConvert(commandLine)) {
            return 0;
        }
    } catch (const THexpackError&) {
        return 0;
    }
    const TSettings& s = commandLine.Settings;

    // Read as the program reads a file, and again in small reads that cut lines anywhere.
    TImage image;
    const std::optional<std::string> error = Load(s, source, source.size() + 1, image);
    TImage cut;
    const std::optional<std::string> cutError = Load(s, source, 1 + size % 31, cut);
    if (error != cutError || image.Bytes != cut.Bytes || image.Present != cut.Present) {
        Finding("the source loads differently when its reads are cut");
    }
    if (error) {
        return 0;
    }
    if (s.InputType == TInputType::RawBinary) {
        const std::size_t n = std::min<std::size_t>(source.size(), s.MemSize);
        const std::string_view loaded(reinterpret_cast<const char*>(image.Bytes.data()), n);
        if (loaded != source.substr(0, n) ||
            std::count(image.Present.begin(), image.Present.end(), 1) != static_cast<long>(n)) {
            Finding("a raw source is not loaded as its first MemSize bytes");
        }
    }

    std::string out;
    std::ostringstream console;
    TConversion conversion;
    try {
        conversion = ConvertImage(s, image, OutputName(s), out, console);
    } catch (const THexpackError&) {
        return 0;
    }
    switch (s.OutputType) {
    case TOutputType::Bix:
        if (out.size() != s.MemSize || conversion.ByteCount != s.MemSize ||
            std::memcmp(out.data(), image.Bytes.data(), out.size()) != 0) {
            Finding("the BIX output is not the image's first MemSize bytes");
        }
        break;
    case TOutputType::Iic:
        CheckIic(s, image, out, conversion);
        break;
    case TOutputType::A51:
        CheckA51(out, conversion);
        break;
    }
    return 0;
}
