#include "SourceImporter.h"

#include "ImageFields.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tarv {

namespace {

constexpr std::string_view HexRunChars = "0123456789xABCDEFabcdef";

bool IsCommaOrSpace(char c) {
    return c == ',' || c == ' ';
}

std::string_view SkipCommasAndSpaces(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && IsCommaOrSpace(s[i])) {
        ++i;
    }
    return s.substr(i);
}

std::string_view TrimLeadingSpaces(std::string_view s) {
    const std::size_t first = s.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : s.substr(first);
}

std::string_view TrimTrailingSpaces(std::string_view s) {
    const std::size_t last = s.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view() : s.substr(0, last + 1);
}

// The text after the first "=" of the scanner's current line; false when there is none.
bool TextAfterEquals(const TSourceScanner& scanner, std::string_view& text) {
    const std::string& line = scanner.CurrentLine();
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) {
        return false;
    }
    text = std::string_view(line).substr(eq + 1);
    return true;
}

// The largest value of a 32-bit signed long, where the base-16 conversion saturates.
constexpr long long LongMax32 = 0x7FFFFFFF;

// A run of hexadecimal-looking characters converted as strtol(run, nullptr, 16) does with a 32-bit
// long: an optional "0x" prefix, the hex digits up to the first other character, and any value
// above 0x7FFFFFFF saturated to 0x7FFFFFFF. The width of long where this is built does not matter.
std::uint8_t ConvertHexRun(std::string_view run) {
    const std::string copy(run);
    const long long value = std::min(std::strtoll(copy.c_str(), nullptr, 16), LongMax32);
    return static_cast<std::uint8_t>(value & 0xFF);
}

// A label ending in a digit, such as "// Wave 2" or "// RDY5".
std::string Label(std::string_view prefix, int digit) {
    std::string label(prefix);
    label.push_back(static_cast<char>('0' + digit));
    return label;
}

} // namespace

// ---- TSourceScanner --------------------------------------------------------------------------

bool TSourceScanner::ReadLine() {
    if (atEnd_ || !std::getline(in_, line_)) {
        atEnd_ = true;
        line_.clear();
        Forget();
        return false;
    }
    if (!line_.empty() && line_.back() == '\r') {
        line_.pop_back();
    }
    if (limited_ && line_.find(limit_) != std::string::npos) {
        limitReached_ = true;
    }
    return true;
}

bool TSourceScanner::FindFromStart(std::string_view text) {
    limited_ = false;
    limitReached_ = false;
    line_.clear();
    Forget();
    in_.clear();
    in_.seekg(0);
    atEnd_ = in_.fail();
    return FindNext(text);
}

bool TSourceScanner::FindNext(std::string_view text) {
    if (line_.empty()) {
        Forget();
    }
    if (HasMatch()) {
        const std::size_t pos = line_.find(text, matchEnd_);
        if (pos != std::string::npos) {
            matchPos_ = pos;
            matchEnd_ = pos + text.size();
            return true;
        }
    }
    while (!limitReached_ && ReadLine()) {
        const std::size_t pos = line_.find(text);
        if (pos != std::string::npos) {
            matchPos_ = pos;
            matchEnd_ = pos + text.size();
            return true;
        }
    }
    Forget();
    return false;
}

void TSourceScanner::LimitTo(std::string_view endText) {
    limit_.assign(endText);
    limited_ = true;
    limitReached_ = false;
}

// ---- Names and values ------------------------------------------------------------------------

bool ReadName(TSourceScanner& scanner, std::string_view label, char (&field)[NameFieldSize]) {
    std::string_view text;
    if (!scanner.FindNext(label) || !TextAfterEquals(scanner, text)) {
        return false;
    }
    text = TrimLeadingSpaces(text);
    text = TrimTrailingSpaces(text.substr(0, 9));
    SetImageName(field, text);
    return true;
}

bool ReadCtlName(TSourceScanner& scanner, std::string_view label, char (&field)[NameFieldSize]) {
    std::string_view text;
    if (!scanner.FindNext(label) || !TextAfterEquals(scanner, text)) {
        return false;
    }
    if (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    text = TrimTrailingSpaces(TrimLeadingSpaces(text.substr(0, 8)));
    SetImageName(field, text);
    return true;
}

bool ReadValues(TSourceScanner& scanner, std::string_view label, std::uint8_t* dest,
                std::size_t count) {
    if (!scanner.FindNext(label)) {
        return false;
    }
    std::string_view rest = std::string_view(scanner.CurrentLine()).substr(scanner.MatchEnd());
    rest = SkipCommasAndSpaces(rest);
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t runLength = rest.find_first_not_of(HexRunChars);
        if (runLength == std::string_view::npos) {
            runLength = rest.size();
        }
        if (runLength == 0) {
            return false;
        }
        dest[i] = ConvertHexRun(rest.substr(0, runLength));
        rest = SkipCommasAndSpaces(rest.substr(runLength));
    }
    return true;
}

// ---- The blocks of the file ------------------------------------------------------------------

bool ReadNames(TSourceScanner& scanner, DataImage& image) {
    if (!scanner.FindFromStart("// TARV Initialization") ||
        !scanner.FindNext("// Data Bus Width")) {
        return false;
    }
    TARVBankImage& bank0 = image.BankImage[0];
    if (scanner.FindFromStart("// TARV Wave Names")) {
        for (int w = 0; w < ImageWformCount; ++w) {
            if (!ReadName(scanner, Label("// Wave ", w), bank0.WaveName[w])) {
                return false;
            }
        }
    }
    if (scanner.FindFromStart("// TARV Ctrl Outputs")) {
        for (int n = 0; n < ImageCtlNameCount; ++n) {
            if (!ReadCtlName(scanner, Label("// CTL ", n), image.CtlName[n])) {
                return false;
            }
        }
    }
    if (!scanner.FindFromStart("// TARV Rdy Inputs")) {
        return true;
    }
    for (int n = 0; n < ImageRdyNameCount; ++n) {
        if (!ReadName(scanner, Label("// RDY", n), image.RdyName[n])) {
            return false;
        }
    }
    return ReadName(scanner, "// FIFOFlag", image.FifoFlagName) &&
           ReadName(scanner, "// IntReady", image.IntReadyName);
}

bool ReadArrays(TSourceScanner& scanner, DataImage& image) {
    if (!scanner.FindFromStart("const char xdata WaveData[128]")) {
        return false;
    }
    // Bank 0's waveforms are looked for inside its own array only, so that a missing marker
    // cannot make the rows of a later bank's array pass for bank 0's.
    scanner.LimitTo("};");
    for (int w = 0; w < ImageWformCount; ++w) {
        if (!scanner.FindNext(Label("// Wave ", w))) {
            break; // this waveform and the later ones stay as they are
        }
        TARVWaveDescriptor& d = image.BankImage[0].WaveDescriptor[w];
        if (!ReadValues(scanner, "/* LenBr */", d.LenBr, ImageStateColumns) ||
            !ReadValues(scanner, "/* Opcode*/", d.Opcode, ImageStateColumns) ||
            !ReadValues(scanner, "/* Output*/", d.Output, ImageStateColumns) ||
            !ReadValues(scanner, "/* LFun  */", d.LFun, ImageStateColumns)) {
            return false;
        }
    }
    return scanner.FindFromStart("const char xdata InitData[7]") &&
           ReadValues(scanner, "/* Regs  */", image.InitData, ImageInitDataBytes);
}

bool ReadSource(std::istream& in, DataImage& image) {
    TARV_SetU32(image.ChipFamily, 0);
    image.EnabledBanks = 1;
    try {
        TSourceScanner scanner(in);
        return ReadNames(scanner, image) && ReadArrays(scanner, image) &&
               scanner.FindFromStart("TarvInit(void)");
    } catch (const std::exception&) {
        return false; // a line too long to hold in memory, or a failing stream
    }
}

bool ReadSourceText(std::string_view text, DataImage& image) {
    std::istringstream in{std::string(text)};
    return ReadSource(in, image);
}

bool ReadSourceFile(const std::string& path, DataImage& image) {
    // Only plain files: a FIFO would block the open and a device could stream without end.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    return ReadSource(in, image);
}

} // namespace tarv
