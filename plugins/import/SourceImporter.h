#pragma once

// Reads a RYN firmware source written by the generator back into a data image. The generator puts
// every value on a line with a fixed marker ("// CTL 2", "/* LenBr */"), so the importer finds the
// markers and reads the names and hex values after them; the C around them is never parsed. It
// fills bank 0's descriptors and waveform names, the line names and InitData.

#include "TARVPlugIn.h"

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

namespace tarv {

// The largest source file the importer reads. A source the generator writes is 18 to 26 KB;
// anything far larger is no such source, and reading it whole would only cost memory.
inline constexpr std::size_t MaxSourceFileBytes = 1024 * 1024;

// The longest line the scanner keeps. The generator's lines are under 100 characters; of a longer
// line only the first this many characters are kept and searched, so a line of any length costs
// no more memory than this.
inline constexpr std::size_t MaxSourceLineBytes = 4096;

// Reads a text line by line (line ends removed: LF, and a CR just before it) and finds marker
// texts in it. After a successful search it remembers where the match is in the current line.
class TSourceScanner {
public:
    explicit TSourceScanner(std::istream& in) : in_(in) {}

    // Rewinds and stops at the first line that contains `text`, remembering where. False at the
    // end of the text. Clears any LimitTo.
    bool FindFromStart(std::string_view text);

    // Searches on from the last match: the rest of its line first (an empty line has none), then
    // the following lines. False at the end of the text or of the limit.
    bool FindNext(std::string_view text);

    // Ends the following FindNext searches at the first line read from now on that contains
    // `endText` (that line is still searched). FindFromStart removes the limit.
    void LimitTo(std::string_view endText);

    const std::string& CurrentLine() const { return line_; }
    bool HasMatch() const { return matchPos_ != std::string::npos; }
    // Position of the remembered match in the current line (npos when none).
    std::size_t MatchPos() const { return matchPos_; }
    // Position just after the remembered match (npos when none).
    std::size_t MatchEnd() const { return matchEnd_; }

private:
    bool ReadLine();
    void Forget() {
        matchPos_ = std::string::npos;
        matchEnd_ = std::string::npos;
    }

    std::istream& in_;
    std::string line_;
    std::size_t matchPos_ = std::string::npos;
    std::size_t matchEnd_ = std::string::npos;
    bool atEnd_ = false;
    std::string limit_;
    bool limited_ = false;
    bool limitReached_ = false;
};

// Size of a name field of the image (24 characters and a terminating zero).
inline constexpr std::size_t NameFieldSize = ImageNameSize;

// Finds `label` with FindNext and stores the name that follows the first "=" of that line: the text
// after it without leading spaces, at most 9 characters, without trailing spaces. The whole field
// is rewritten (unused bytes 0). False when the label or the "=" is missing.
bool ReadName(TSourceScanner& scanner, std::string_view label, char (&field)[NameFieldSize]);

// The same for a CTL line, where the drive word follows the name: the name is the text after the
// first "=" less one following blank, at most 8 characters, trimmed of spaces on both sides.
bool ReadCtlName(TSourceScanner& scanner, std::string_view label, char (&field)[NameFieldSize]);

// Finds `label` with FindNext and reads `count` hexadecimal values from the rest of that line into
// `dest`: each value is the longest run of the characters "0123456789xABCDEFabcdef", converted as
// the C library's base-16 strtol does with a 32-bit long (an optional "0x" prefix; a value above
// 0x7FFFFFFF saturates to 0x7FFFFFFF), of which the low 8 bits are stored; commas and spaces
// separate the values. False when the label is missing or the line holds fewer values. Values
// stored before a failure stay.
bool ReadValues(TSourceScanner& scanner, std::string_view label, std::uint8_t* dest,
                std::size_t count);

// The names: waveform names of bank 0, CTL names, RDY names, FIFO-flag and internal-ready names.
// Requires the "// TARV Initialization" and "// Data Bus Width" lines; a missing block heading
// skips that block.
bool ReadNames(TSourceScanner& scanner, DataImage& image);

// The four descriptors of bank 0 from the WaveData array, then InitData.
bool ReadArrays(TSourceScanner& scanner, DataImage& image);

// The whole import: ChipFamily 0, EnabledBanks 1, then the names, the arrays and the RYN routine
// heading. True only if all three succeed. ImageLength is not touched, nor is anything the source
// does not give; after a failure the image may be partly written. Running out of memory is no
// answer about the text: it throws std::bad_alloc.
bool ReadSource(std::istream& in, DataImage& image);

// ReadSource over a text held in memory, read where it is.
bool ReadSourceText(std::string_view text, DataImage& image);

// What ReadSourceFile made of a file.
struct TSourceFileResult {
    enum TStatus {
        Imported,
        Unreadable, // missing, unreadable or not a regular file (a FIFO, a device)
        Refused,    // far larger than a source, or not a source the importer can read
    };
    TStatus Status = Imported;
    std::string Reason; // why, in a few words, when not imported
    explicit operator bool() const { return Status == Imported; }
};

// ReadSource over the regular file at `path`, of at most MaxSourceFileBytes.
TSourceFileResult ReadSourceFile(const std::string& path, DataImage& image);

} // namespace tarv
