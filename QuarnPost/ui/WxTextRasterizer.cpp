/*
 * Renders single lines of text with wxWidgets into 8-bit coverage masks and caches them by font
 * and text. Draw measures the line in the chosen font on a 1×1 probe bitmap and clamps the size.
 * It then draws the text white on black into a bitmap of that size and keeps each pixel's
 * brightest channel as coverage. Extent and Rasterize both go through Line, so measuring a line
 * also caches its image.
 */
#include "QuarnPost/ui/WxTextRasterizer.h"

#include <algorithm>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "QuarnPost/ui/DcCanvas.h"

namespace quarn::post {

namespace {

// When this many lines are kept, the next new line first empties the whole cache.
constexpr std::size_t kKeptLines = 4096;
// The largest line drawn: wider or taller text is cut there.
constexpr int kMaxLineWidth = 8192;
constexpr int kMaxLineHeight = 2048;

// Newlines separate the face and the text from the numeric fields, so fonts that differ in any
// field give different keys for the same text.
std::string KeyOf(const LogFont& font, const std::string& text) {
    return font.faceName + '\n' + std::to_string(font.height) + ' ' + std::to_string(font.weight) + ' ' +
           std::to_string(font.italic) + std::to_string(font.underline) + std::to_string(font.strikeOut) + '\n' +
           text;
}

TextImage Draw(const LogFont& font, const std::string& text) {
    TextImage image;
    wxBitmap probe(1, 1, 24);
    wxMemoryDC dc(probe);
    DcCanvas canvas(dc);
    canvas.SelectFont(font);
    const Size extent = canvas.GetTextExtent(text);
    wxCoord w = 0, h = 0, descent = 0;
    dc.GetTextExtent(wxString::FromUTF8(text), &w, &h, &descent);
    image.width = std::clamp(extent.cx, 0, kMaxLineWidth);
    image.height = std::clamp(extent.cy, 0, kMaxLineHeight);
    // The ascent is the toolkit's line height minus its descent, kept within 0 .. the image
    // height.
    image.ascent = std::clamp(h - descent, 0, image.height);
    // Empty text, or a zero-sized extent, gives a 0 × 0 image with no coverage.
    if (image.width == 0 || image.height == 0) {
        image.width = image.height = 0;
        return image;
    }
    wxBitmap line(image.width, image.height, 24);
    dc.SelectObject(line);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    canvas.SetTextColor(Rgb(255, 255, 255));
    canvas.SetBkMode(BkMode::Transparent);
    canvas.SetTextAlign(kAlignLeft | kAlignTop);
    canvas.TextOut(Point{0, 0}, text);
    dc.SelectObject(wxNullBitmap);
    const wxImage drawn = line.ConvertToImage();
    const unsigned char* rgb = drawn.GetData();
    image.coverage.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    // White on black: any channel's light is ink (smoothing may tint the edges).
    for (std::uint8_t& c : image.coverage) {
        c = std::max({rgb[0], rgb[1], rgb[2]});
        rgb += 3;
    }
    return image;
}

}  // namespace

const TextImage& WxTextRasterizer::Line(const LogFont& font, const std::string& text) const {
    const std::string key = KeyOf(font, text);
    if (const auto it = lines_.find(key); it != lines_.end()) return it->second;
    // Dropping every entry keeps the cache within kKeptLines lines.
    if (lines_.size() >= kKeptLines) lines_.clear();
    return lines_.emplace(key, Draw(font, text)).first->second;
}

Size WxTextRasterizer::Extent(const LogFont& font, const std::string& text) const {
    const TextImage& line = Line(font, text);
    return Size{line.width, line.height};
}

TextImage WxTextRasterizer::Rasterize(const LogFont& font, const std::string& text) const { return Line(font, text); }

}  // namespace quarn::post
