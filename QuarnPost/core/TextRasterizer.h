// Text in a font of the display, for the canvas that paints in software: the toolkit shapes
// and smooths the glyphs into a coverage mask, the canvas aligns, turns, clips and blends it
// in the text colour. Without one the canvas draws its own bitmap font.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "QuarnPost/core/Canvas.h"

namespace quarn::post {

// A line of text as coverage: row 0 the top of the line, 0 no ink, 255 full ink.
struct TextImage {
    int width = 0;
    int height = 0;
    int ascent = 0;  // rows above the baseline
    std::vector<std::uint8_t> coverage;  // width x height, row by row
};

class TextRasterizer {
public:
    virtual ~TextRasterizer() = default;
    // The line's width and height in the font (its escapement aside).
    virtual Size Extent(const LogFont& font, const std::string& text) const = 0;
    // The line drawn unturned; empty when there is nothing to draw.
    virtual TextImage Rasterize(const LogFont& font, const std::string& text) const = 0;
};

}  // namespace quarn::post
