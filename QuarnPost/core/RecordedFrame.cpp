/*
 * Holds a frame as one 32-bit word per pixel in top-down rows, converting from ColorRef's byte
 * order to 0x00RRGGBB on the way in and back again when a pixel is read.
 */
#include "QuarnPost/core/RecordedFrame.h"

#include <cstddef>

namespace quarn::post {

void RecordedFrame::Present(int w, int h, ColorRef color) {
    width = w;
    height = h;
    // ColorRef holds red in its low byte; the frame holds 0x00RRGGBB.
    const std::uint32_t px = (RedOf(color) << 16) | (GreenOf(color) << 8) | BlueOf(color);
    pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), px);
}

std::optional<PixelSurface> RecordedFrame::Surface() {
    if (width <= 0 || height <= 0) return std::nullopt;
    PixelSurface s;
    // The rows run top down with no padding, so the vector's start is the surface's top row and
    // each row is width * 4 bytes.
    s.top = reinterpret_cast<std::uint8_t*>(pixels.data());
    s.width = width;
    s.height = height;
    s.rowBytes = static_cast<std::ptrdiff_t>(width) * 4;
    return s;
}

ColorRef RecordedFrame::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return kInvalidColor;
    const std::uint32_t px =
        pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    return Rgb((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
}

int RecordedFrame::PixelsOtherThan(ColorRef background) const {
    int n = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) n += PixelAt(x, y) != background;
    return n;
}

}  // namespace quarn::post
