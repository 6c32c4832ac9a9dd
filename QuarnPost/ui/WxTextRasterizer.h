// The display's fonts for the frames the viewer's windows draw in software: each line of
// text is drawn by the toolkit in its font (face, weight, italic, underline, strike-out and
// size as chosen) onto a small bitmap, and its coverage goes to the canvas.
#pragma once

#include <map>
#include <string>

#include "QuarnPost/core/TextRasterizer.h"

namespace quarn::post {

class WxTextRasterizer final : public TextRasterizer {
public:
    Size Extent(const LogFont& font, const std::string& text) const override;
    TextImage Rasterize(const LogFont& font, const std::string& text) const override;

private:
    // A frame draws the same labels again and again: lines already drawn are kept, up to a
    // bound.
    const TextImage& Line(const LogFont& font, const std::string& text) const;
    mutable std::map<std::string, TextImage> lines_;
};

}  // namespace quarn::post
