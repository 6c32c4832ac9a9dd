// Rubber-band marks drawn over the presented copy of a frame: every pixel of the mark is
// XOR-ed with RGB(255, 0, 255), so drawing the same mark again restores the copy exactly.
// The marks are one-pixel solid outlines by the software canvas's rules.
#pragma once

#include "QuarnPost/core/Canvas.h"
#include "QuarnPost/core/PixelSurface.h"

namespace quarn::post {

constexpr ColorRef kXorMarkColor = Rgb(255, 0, 255);

void XorLine(const PixelSurface& surface, Point a, Point b);
void XorRectangle(const PixelSurface& surface, const Rect& box);
void XorEllipse(const PixelSurface& surface, const Rect& box);
void XorTriangle(const PixelSurface& surface, Point a, Point b, Point c);

}  // namespace quarn::post
