#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarv {

// Names are 8-bit (Latin-1) text, one byte per character.
inline constexpr std::size_t kRdyNameMaxLen = 8; // RDY rows and the two internal status inputs
inline constexpr std::size_t kCtlNameMaxLen = 6;
inline constexpr std::size_t kSlaveLabelMaxLen = 19;

// A name without the bytes that would break a line of the project file (CR, LF, NUL).
std::string CleanName(std::string_view text);
// A name as an edit limited to maxLen characters lets it be typed: cleaned, then cut.
std::string TypedName(std::string_view text, std::size_t maxLen);
// Names compared as the name lists compare them: equal ignoring Latin-1 case.
bool SameTextIgnoringCase(std::string_view a, std::string_view b);

} // namespace tarv
