#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace tarv {

inline constexpr int kMaxAdrLines = 9;

// The ADR address outputs: how many the chip has, whether the user may choose them, and which
// are enabled.
class TAddrLinesConfig {
public:
    TAddrLinesConfig() = default; // empty list, not selectable

    // Rebuilds the list with count lines (0..9), all enabled; the user may change them only when
    // selectable. Throws TTarvError for a count outside 0..9.
    void SetAdrLineCount(int count, bool selectable);
    int GetAdrLineCount() const { return Count; }
    bool IsAdrLineSelectable() const { return Selectable; }

    // Writes bytes 0..count-1 (1 enabled, 0 not) and leaves the others as they were.
    int GetAdrLineEnables(std::span<std::uint8_t, kMaxAdrLines> out) const;
    // Line i is enabled when byte i is not 0, for i below the count; other bytes are not read.
    void SetAdrLineEnables(std::span<const std::uint8_t, kMaxAdrLines> in);
    int CountEnabledAdrLines() const;

    // Line i (below the count) ticked or not. Throws TTarvError for a line that does not exist.
    bool IsAdrLineEnabled(int line) const;
    // A user's tick: refused (false) while the list is not selectable.
    bool SetAdrLineEnabled(int line, bool on);
    // "Enable All" (true) and "Disable All" (false); they work also when the list is not
    // selectable.
    void EnableAllAdrLines(bool on);

    // The list item text of line i: "ADR" and the decimal index.
    static std::string AdrItemText(int line);

    bool operator==(const TAddrLinesConfig&) const = default;

private:
    int Count = 0;
    bool Selectable = false;
    std::array<bool, kMaxAdrLines> Enabled{};
};

} // namespace tarv
