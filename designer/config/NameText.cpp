#include "NameText.h"

namespace tarv {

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
    if (out.size() > maxLen) {
        out.resize(maxLen);
    }
    return out;
}

} // namespace tarv
