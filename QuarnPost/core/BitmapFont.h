// A small bitmap font of our own for pictures drawn without a display: glyphs of 5 x 7 dots for
// ASCII 32-126 in a cell of 6 x 10 (a column of space on the right, the baseline under the
// eighth row, two rows for descenders), drawn at a whole-number scale chosen from a font height.
#pragma once

#include <cstdint>
#include <string>

namespace quarn::post {

struct LogFont;

namespace bitmapfont {

constexpr int kCellWidth = 6;
constexpr int kCellHeight = 10;
constexpr int kAscent = 8;  // rows above the baseline
constexpr int kGlyphRows = 7;

struct Glyph {
    const std::uint8_t* rows;  // kGlyphRows rows, bit 4 the leftmost dot
    int top;                   // the cell row of the first glyph row
};

// The glyph of a character; characters outside 32-126 show as '?'.
Glyph GlyphOf(char c);
// The scale for a font: its height (cell or character height alike) over 10, rounded, at
// least 1, at most 64.
int ScaleOf(const LogFont& font);

}  // namespace bitmapfont
}  // namespace quarn::post
