// What the result view asks of the window around it: the client rectangle, the screen's
// vertical resolution for point sizes, a repaint that happens before the call returns, and a
// repaint of the section curve window. The wx view and the console renderer each give their
// own; tests record the calls.
#pragma once

#include "QuarnPost/core/Canvas.h"

namespace quarn::post {

class ViewHost {
public:
    virtual ~ViewHost() = default;
    // The view's client area in its own pixels, (0, 0) at the top left.
    virtual Rect ClientRect() const = 0;
    // Pixels per logical inch along y of the window's device.
    virtual int LogPixelsY() const { return 96; }
    // Invalidates the whole client area without erasing it and paints it at once.
    virtual void RepaintNow() = 0;
    // The section curve window redraws its curve.
    virtual void InvalidateCurveView() = 0;
};

// A client area set by the test; every repaint and curve invalidation is counted.
class RecordingViewHost : public ViewHost {
public:
    Rect ClientRect() const override { return client; }
    int LogPixelsY() const override { return logPixelsY; }
    void RepaintNow() override { ++repaints; }
    void InvalidateCurveView() override { ++curveInvalidations; }

    Rect client{0, 0, 800, 600};
    int logPixelsY = 96;
    int repaints = 0;
    int curveInvalidations = 0;
};

}  // namespace quarn::post
