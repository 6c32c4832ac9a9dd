/*
 * Writes numbers into a string with the bytes of printf's fixed-width fields. Finite reals go
 * through to_chars, get an uppercase exponent letter and are padded with spaces on the left.
 * Whatever to_chars cannot produce falls back to snprintf.
 */
#include "kernel/TextFields.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace quarn {

namespace {

void AppendPadded(std::string& out, const char* text, std::size_t length, int width) {
    // Pads only on the left, as printf without flags does; a text longer than the width is
    // appended whole, never cut.
    if (width > 0 && length < static_cast<std::size_t>(width)) out.append(static_cast<std::size_t>(width) - length, ' ');
    out.append(text, length);
}

void AppendPrintf(std::string& out, double v, int width, int precision) {
    // The first call, with no buffer, only measures, so the second fills a buffer of exactly that
    // length plus the terminator.
    const int n = std::snprintf(nullptr, 0, "%*.*E", width, precision, v);
    if (n <= 0) return;
    std::vector<char> text(static_cast<std::size_t>(n) + 1);
    std::snprintf(text.data(), text.size(), "%*.*E", width, precision, v);
    out.append(text.data(), static_cast<std::size_t>(n));
}

}  // namespace

void AppendScientific(std::string& out, double v, int width, int precision) {
    char text[64];
    // Starts as an error, so the printf path is taken whenever to_chars is not called.
    std::to_chars_result r{text, std::errc::value_too_large};
    // Both convert exactly and round to nearest, ties to even: the same digits. printf
    // keeps its own words for infinities and not-a-numbers, and long precisions.
    if (std::isfinite(v)) r = std::to_chars(text, text + sizeof text, v, std::chars_format::scientific, precision);
    if (r.ec != std::errc()) {
        AppendPrintf(out, v, width, precision);
        return;
    }
    for (char* c = text; c != r.ptr; ++c)
        if (*c == 'e') *c = 'E';
    AppendPadded(out, text, static_cast<std::size_t>(r.ptr - text), width);
}

void AppendInteger(std::string& out, int v, int width) {
    char text[16];
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, v);
    AppendPadded(out, text, static_cast<std::size_t>(r.ptr - text), width);
}

}  // namespace quarn
