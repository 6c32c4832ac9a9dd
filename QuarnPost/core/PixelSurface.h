// A view of 32-bit BGRX pixels that a canvas paints on: the pixel buffer of a bitmap (whose
// rows run bottom-up in memory) or any other block of pixels. Row 0 is the top row; the
// surface owns nothing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quarn::post {

struct PixelSurface {
    std::uint8_t* top = nullptr;  // the first byte of row 0 (the top row)
    int width = 0;
    int height = 0;
    std::ptrdiff_t rowBytes = 0;  // from one row to the next one down; negative for bottom-up storage

    bool Contains(long long x, long long y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // 0x00RRGGBB as stored little-endian B, G, R, X. The caller keeps (x, y) inside.
    std::uint32_t* At(int x, int y) const {
        return reinterpret_cast<std::uint32_t*>(top + static_cast<std::ptrdiff_t>(y) * rowBytes +
                                                static_cast<std::ptrdiff_t>(x) * 4);
    }
};

}  // namespace quarn::post
