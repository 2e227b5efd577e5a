/*
 * Byte-wise helpers for Latin-1 names: one strips the line-breaking bytes, one also applies a
 * typing limit, and one compares two texts through the case fold without changing either.
 */
#include "NameText.h"

namespace tarv {

namespace {

// Latin-1 case folding: A-Z and the accented capitals (except the multiplication sign).
unsigned char FoldCase(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
        // In Latin-1 a capital lies 0x20 below its small letter: 0x41 becomes 0x61 and 0xC9
        // becomes 0xE9.
        return static_cast<unsigned char>(c + 0x20);
    }
    return c;
}

} // namespace

bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(static_cast<unsigned char>(a[i])) !=
            FoldCase(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::string CleanName(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c != '\r' && c != '\n' && c != '\0') {
            out.push_back(c);
        }
    }
    return out;
}

std::string TypedName(std::string_view text, std::size_t maxLen) {
    std::string out = CleanName(text);
    // Cutting after cleaning keeps removed bytes from using up the limit: "AB\r\nCD" with maxLen 4
    // gives "ABCD".
    if (out.size() > maxLen) {
        out.resize(maxLen);
    }
    return out;
}

} // namespace tarv
