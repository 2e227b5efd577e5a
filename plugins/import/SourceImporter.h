#pragma once

// The source importer of the import plug-in: reads a firmware C source written in the RYN template
// back into a data image. It does not parse C; it looks for the marker texts the template writes
// and reads names and hexadecimal values from the lines that carry them. Only bank 0's
// descriptors, the bank 0 waveform names, the CTL/RDY/flag names and the seven configuration bytes
// are read.

#include "TARVPlugIn.h"

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

namespace tarv {

// Reads a text line by line (line ends removed: LF, and a CR just before it) and finds marker
// texts in it. After a successful search it remembers where the match is in the current line.
class TSourceScanner {
public:
    explicit TSourceScanner(std::istream& in) : in_(in) {}

    // Goes back to the start of the text and reads lines until one contains `text` (case-sensitive,
    // anywhere in the line). True when found; that line becomes current and the match is
    // remembered. False at the end of the text. Removes any limit set by LimitTo.
    bool FindFromStart(std::string_view text);

    // Continues the search: when the current line is empty the match is forgotten; when a match is
    // known, `text` is first looked for in the rest of the current line after that match; then the
    // following lines are read until one contains it. False at the end of the text (or of the
    // limit).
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
// does not give; after a failure the image may be partly written.
bool ReadSource(std::istream& in, DataImage& image);

// ReadSource over a text held in memory.
bool ReadSourceText(std::string_view text, DataImage& image);

// ReadSource over the file at `path`; false when it is not a plain file or cannot be read.
bool ReadSourceFile(const std::string& path, DataImage& image);

} // namespace tarv
