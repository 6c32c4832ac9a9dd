/*
 * Draws rubber-band marks by building a fresh software canvas over the surface for each call. The
 * canvas is set to XOR mode, with a one-pixel solid pen in kXorMarkColor and a null brush.
 */
#include "QuarnPost/core/XorMarks.h"

#include "QuarnPost/core/SoftwareCanvas.h"

namespace quarn::post {
namespace {

SoftwareCanvas XorCanvas(const PixelSurface& surface) {
    SoftwareCanvas canvas(surface);
    canvas.SetXorMode(true);
    canvas.SelectPen(Pen{PenStyle::Solid, 1, kXorMarkColor});
    // The null brush leaves the interiors untouched, so only the outlines flip.
    canvas.SelectBrush(Brush::Null());
    return canvas;
}

}  // namespace

void XorLine(const PixelSurface& surface, Point a, Point b) { XorCanvas(surface).Line(a, b); }
void XorRectangle(const PixelSurface& surface, const Rect& box) { XorCanvas(surface).Rectangle(box); }
void XorEllipse(const PixelSurface& surface, const Rect& box) { XorCanvas(surface).Ellipse(box); }
void XorTriangle(const PixelSurface& surface, Point a, Point b, Point c) {
    XorCanvas(surface).Polygon({a, b, c});
}

}  // namespace quarn::post
