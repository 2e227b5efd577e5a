/*
 * Keeps one on/off flag per address output and a count that says how many of the nine slots exist.
 * SetAdrLineCount comes first: it ticks every line below the count, and the other members loop or
 * check against that count. Only the single-line tick obeys Selectable; the bulk setters overwrite
 * the flags regardless.
 */
#include "AddrLinesConfig.h"

#include "TarvError.h"

namespace tarv {

void TAddrLinesConfig::SetAdrLineCount(int count, bool selectable) {
    if (count < 0 || count > kMaxAdrLines) {
        throw TTarvError("ADR line count " + std::to_string(count) + " is outside 0..9.");
    }
    Count = count;
    Selectable = selectable;
    // Slots at or beyond the count go back to false, because the defaulted operator== compares all
    // nine and leftovers would make equal lists differ.
    Enabled.fill(false);
    for (int i = 0; i < count; ++i) {
        Enabled[i] = true;
    }
}

int TAddrLinesConfig::GetAdrLineEnables(std::span<std::uint8_t, kMaxAdrLines> out) const {
    for (int i = 0; i < Count; ++i) {
        out[i] = Enabled[i] ? 1 : 0;
    }
    return Count;
}

void TAddrLinesConfig::SetAdrLineEnables(std::span<const std::uint8_t, kMaxAdrLines> in) {
    for (int i = 0; i < Count; ++i) {
        Enabled[i] = in[i] != 0;
    }
}

int TAddrLinesConfig::CountEnabledAdrLines() const {
    int n = 0;
    for (int i = 0; i < Count; ++i) {
        n += Enabled[i] ? 1 : 0;
    }
    return n;
}

bool TAddrLinesConfig::IsAdrLineEnabled(int line) const {
    if (line < 0 || line >= Count) {
        throw TTarvError("ADR line " + std::to_string(line) + " does not exist.");
    }
    return Enabled[line];
}

bool TAddrLinesConfig::SetAdrLineEnabled(int line, bool on) {
    if (line < 0 || line >= Count) {
        throw TTarvError("ADR line " + std::to_string(line) + " does not exist.");
    }
    // The range check runs first, so a bad line throws even on a list the user cannot change.
    if (!Selectable) {
        return false;
    }
    Enabled[line] = on;
    return true;
}

void TAddrLinesConfig::EnableAllAdrLines(bool on) {
    for (int i = 0; i < Count; ++i) {
        Enabled[i] = on;
    }
}

std::string TAddrLinesConfig::AdrItemText(int line) {
    return "ADR" + std::to_string(line);
}

} // namespace tarv
