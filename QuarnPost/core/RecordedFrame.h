// A shown frame held in memory, for the test doubles of the window: filled with one colour,
// marked through its surface, read back pixel by pixel.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "QuarnPost/core/Canvas.h"
#include "QuarnPost/core/PixelSurface.h"

namespace quarn::post {

struct RecordedFrame {
    // A frame of width x height filled with `color`.
    void Present(int width, int height, ColorRef color);
    // Its pixels as a surface; none before the first Present.
    std::optional<PixelSurface> Surface();
    // kInvalidColor outside the frame.
    ColorRef PixelAt(int x, int y) const;
    // The pixels of another colour than `background`: what marks cover.
    int PixelsOtherThan(ColorRef background) const;

    std::vector<std::uint32_t> pixels;  // top-down rows, 0x00RRGGBB
    int width = 0;
    int height = 0;
};

}  // namespace quarn::post
