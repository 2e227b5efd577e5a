#pragma once

// printf-style formatting into a std::string. The format attribute lets the compiler check every
// call's arguments against its format string, so a missing or mistyped argument is a build error.

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <string>

namespace tarv {

// Appends `format` with the arguments in `args` to `out`.
inline void AppendFormatV(std::string& out, const char* format, std::va_list args) {
    char buffer[256];
    std::va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    if (n >= 0 && static_cast<std::size_t>(n) < sizeof buffer) {
        out.append(buffer, static_cast<std::size_t>(n));
    } else if (n >= 0) {
        const std::size_t at = out.size();
        out.resize(at + static_cast<std::size_t>(n));
        std::vsnprintf(out.data() + at, static_cast<std::size_t>(n) + 1, format, again);
    }
    va_end(again);
}

[[gnu::format(printf, 2, 3)]] inline void AppendFormat(std::string& out, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    AppendFormatV(out, format, args);
    va_end(args);
}

[[gnu::format(printf, 1, 2)]] inline std::string Format(const char* format, ...) {
    std::string text;
    std::va_list args;
    va_start(args, format);
    AppendFormatV(text, format, args);
    va_end(args);
    return text;
}

} // namespace tarv
