/*
 * Turns the text of a RYN source file back into a data image by searching for marker texts line by
 * line. ReadSourceFile loads the bytes, ReadSourceText wraps them in a stream, and ReadSource runs
 * the name block and then the array block over one shared scanner. Each block starts with a
 * rewind, so blocks may stand in any order, but inside a block the scanner only moves forward and
 * entries must follow the order of the searches. Values go into the image as they are found, so a
 * failed run can leave it partly changed.
 */
#include "SourceImporter.h"

#include "FileIo.h"
#include "ImageFields.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <streambuf>
#include <vector>

namespace tarv {

namespace {

// Only the lower-case x belongs to a run; an upper-case X ends it.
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
    // The view handed back points into the scanner's line buffer, so it must be used before the
    // next search reads another line.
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
    // The view has no terminator of its own, which strtoll needs, hence the copy.
    const std::string copy(run);
    // Saturating comes before the cut to one byte and changes the result: "0x1FF" gives 0xFF, but
    // "0x123456780" first becomes 0x7FFFFFFF and so gives 0xFF, not 0x80. A run without a leading
    // digit, such as "x", gives 0.
    const long long value = std::min(std::strtoll(copy.c_str(), nullptr, 16), LongMax32);
    return static_cast<std::uint8_t>(value & 0xFF);
}

// A read-only stream over text in memory, so that the scanner reads it where it is. Reading
// never writes through the buffer's pointers.
class TTextBuffer : public std::streambuf {
public:
    // The whole text becomes the read area at once, so the end of that area is the end of the
    // stream. The text must outlive this buffer.
    explicit TTextBuffer(std::string_view text) {
        char* begin = const_cast<char*>(text.data());
        setg(begin, begin, begin + text.size());
    }

protected:
    // The base class refuses every seek, so without this override the rewind in FindFromStart
    // would fail. The end position itself is a valid target.
    pos_type seekoff(off_type off, std::ios_base::seekdir dir,
                     std::ios_base::openmode which) override {
        const off_type size = egptr() - eback();
        const off_type base = dir == std::ios_base::beg   ? 0
                              : dir == std::ios_base::cur ? gptr() - eback()
                                                          : size;
        if ((which & std::ios_base::in) == 0 || base + off < 0 || base + off > size) {
            return pos_type(off_type(-1));
        }
        setg(eback(), eback() + base + off, egptr());
        return pos_type(base + off);
    }
    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override {
        return seekoff(off_type(pos), std::ios_base::beg, which);
    }
};

// A label ending in a digit, such as "// Wave 2" or "// RDY5".
std::string Label(std::string_view prefix, int digit) {
    std::string label(prefix);
    // Holds for 0 to 9 only, as a single character is appended.
    label.push_back(static_cast<char>('0' + digit));
    return label;
}

} // namespace

// ---- TSourceScanner --------------------------------------------------------------------------

bool TSourceScanner::ReadLine() {
    // Reads one line of any length. A line of 2500 characters arrives as pieces of 1023, 1023 and
    // 454; what exceeds the limit is still consumed, so the next call starts on a new line.
    line_.clear();
    // The line is read in pieces, of which only the first MaxSourceLineBytes characters are kept.
    char piece[1024];
    std::size_t length = 0;
    bool read = false;
    while (!atEnd_) {
        in_.getline(piece, sizeof piece);
        const auto got = static_cast<std::size_t>(in_.gcount());
        read = read || got > 0;
        // A good stream extracted the line feed too; a full piece leaves the line unfinished.
        const std::size_t stored = in_.good() ? got - 1 : got;
        const bool unfinished = in_.fail() && !in_.eof() && got == sizeof piece - 1;
        line_.append(piece, std::min(stored, MaxSourceLineBytes - line_.size()));
        length += stored;
        if (unfinished) {
            // A full piece sets the fail bit, which would block the next getline.
            in_.clear();
            continue;
        }
        atEnd_ = !in_.good();
        break;
    }
    // An empty line still counts its line feed, so nothing extracted means the end of the text.
    if (!read) {
        atEnd_ = true;
        Forget();
        return false;
    }
    // In a line that was cut, the last character kept is not the end of the line, so a carriage
    // return there stays.
    if (length == line_.size() && !line_.empty() && line_.back() == '\r') {
        line_.pop_back();
    }
    // The line holding the limit text is still returned and searched; FindNext stops before
    // reading the one after it.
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
    // The error bits left by reaching the end must go first, or the seek would fail.
    in_.clear();
    in_.seekg(0);
    atEnd_ = in_.fail();
    return FindNext(text);
}

// Searches on from the end of the last match in the same line, then through the following lines. A
// failed search has used up the lines it passed, so only FindFromStart can reach them again.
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

// Applies to lines read from now on, not to the current one. It must follow FindFromStart, which
// lifts any limit.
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
    // Spaces inside a name survive: "  Sngl Wr   " gives "Sngl Wr".
    text = TrimTrailingSpaces(text.substr(0, 9));
    SetImageName(field, text);
    return true;
}

bool ReadCtlName(TSourceScanner& scanner, std::string_view label, char (&field)[NameFieldSize]) {
    std::string_view text;
    if (!scanner.FindNext(label) || !TextAfterEquals(scanner, text)) {
        return false;
    }
    // A second column, the drive type, follows the name, so the eight-character field is cut out
    // by position before trimming. With a blank name and "CMOS" behind it, the field is all spaces
    // and the name comes out empty; trimming first would take "CMOS" as the name.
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
    // Starting behind the label keeps the letters and digits of the label out of the values.
    std::string_view rest = std::string_view(scanner.CurrentLine()).substr(scanner.MatchEnd());
    rest = SkipCommasAndSpaces(rest);
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t runLength = rest.find_first_not_of(HexRunChars);
        if (runLength == std::string_view::npos) {
            runLength = rest.size();
        }
        // The line ended too early or holds some other character where a value is due. Values
        // already stored in dest stay there.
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
    // The generator writes the bus width line only for RYN, so requiring it turns away RYN2 files
    // before any name is stored.
    if (!scanner.FindFromStart("// TARV Initialization") ||
        !scanner.FindNext("// Data Bus Width")) {
        return false;
    }
    TARVBankImage& bank0 = image.BankImage[0];
    // A missing heading skips its names and keeps those in the image, but a heading with an entry
    // missing fails the import.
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
    // Bank 0's array has no number in its name, so "WaveData1[128]" does not match.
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
        // The rows must stand in this order, since each search starts where the last one ended.
        // Unlike a missing waveform marker, a row that is not found fails the import.
        if (!ReadValues(scanner, "/* LenBr */", d.LenBr, ImageStateColumns) ||
            !ReadValues(scanner, "/* Opcode*/", d.Opcode, ImageStateColumns) ||
            !ReadValues(scanner, "/* Output*/", d.Output, ImageStateColumns) ||
            !ReadValues(scanner, "/* LFun  */", d.LFun, ImageStateColumns)) {
            return false;
        }
    }
    // Rewinding also lifts the limit, which would otherwise stop the search at the end of the
    // waveform array.
    return scanner.FindFromStart("const char xdata InitData[7]") &&
           ReadValues(scanner, "/* Regs  */", image.InitData, ImageInitDataBytes);
}

bool ReadSource(std::istream& in, DataImage& image) {
    // Both fields are set before anything is read and keep these values even if the import fails.
    TARV_SetU32(image.ChipFamily, 0);
    image.EnabledBanks = 1;
    TSourceScanner scanner(in);
    // The spelling matters: the RYN routine is written as "TarvInit(void)", the RYN2 one with
    // spaces inside the parentheses, which does not match.
    return ReadNames(scanner, image) && ReadArrays(scanner, image) &&
           scanner.FindFromStart("TarvInit(void)");
}

bool ReadSourceText(std::string_view text, DataImage& image) {
    TTextBuffer buffer(text);
    std::istream in(&buffer);
    return ReadSource(in, image);
}

TSourceFileResult ReadSourceFile(const std::string& path, DataImage& image) {
    std::vector<std::uint8_t> bytes;
    std::string reason;
    std::uintmax_t size = 0;
    if (!ReadRegularFile(path, MaxSourceFileBytes, bytes, reason, &size)) {
        // The size starts at 0, so a failure that reports no size counts as unreadable rather than
        // too large.
        if (size > MaxSourceFileBytes) {
            return {TSourceFileResult::Refused,
                    "it holds " + std::to_string(size) + " bytes, more than the " +
                        std::to_string(MaxSourceFileBytes) + " a TARV source file may have"};
        }
        return {TSourceFileResult::Unreadable, reason};
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!ReadSourceText(text, image)) {
        return {TSourceFileResult::Refused,
                "it is not a RYN TARV source file the importer can read"};
    }
    return {};
}

} // namespace tarv
