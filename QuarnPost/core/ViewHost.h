// What the result view asks of the window around it: the client rectangle, the screen's
// vertical resolution for point sizes, a repaint that happens before the call returns, a
// repaint of the section curve window, and the system's font and colour choosers. The wx view
// and the console renderer each give their own; tests record the calls.
#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "QuarnPost/core/Canvas.h"
#include "QuarnPost/core/TextRasterizer.h"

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
    // The font chooser (screen fonts with their effects) opened on `choice`: true with the
    // chosen font and colour in it, false on Cancel with it untouched. A host without a
    // chooser answers Cancel.
    virtual bool ChooseFont(FontChoice& /*choice*/) { return false; }
    // The colour chooser opened on `color`: true with the chosen colour in it, false on
    // Cancel with it untouched.
    virtual bool ChooseColor(ColorRef& /*color*/) { return false; }
    // The display's fonts for the frames drawn for the window; null where there is no
    // display, and the canvas draws its bitmap font.
    virtual const TextRasterizer* ScreenText() const { return nullptr; }
};

// The next scripted answer of a test double's chooser: an empty answer, or none left, is
// Cancel.
template <typename T>
bool TakeScriptedAnswer(std::deque<std::optional<T>>& answers, T& out) {
    if (answers.empty()) return false;
    const std::optional<T> answer = answers.front();
    answers.pop_front();
    if (!answer) return false;
    out = *answer;
    return true;
}

// A client area set by the test; every repaint and curve invalidation is counted. The
// choosers record what they were opened on and give the scripted answers in order: an empty
// answer, or none left, is Cancel.
class RecordingViewHost : public ViewHost {
public:
    Rect ClientRect() const override { return client; }
    int LogPixelsY() const override { return logPixelsY; }
    void RepaintNow() override { ++repaints; }
    void InvalidateCurveView() override { ++curveInvalidations; }
    bool ChooseFont(FontChoice& choice) override {
        fontRequests.push_back(choice);
        return TakeScriptedAnswer(fontAnswers, choice);
    }
    bool ChooseColor(ColorRef& color) override {
        colorRequests.push_back(color);
        return TakeScriptedAnswer(colorAnswers, color);
    }

    Rect client{0, 0, 800, 600};
    int logPixelsY = 96;
    int repaints = 0;
    int curveInvalidations = 0;
    std::deque<std::optional<FontChoice>> fontAnswers;
    std::deque<std::optional<ColorRef>> colorAnswers;
    std::vector<FontChoice> fontRequests;
    std::vector<ColorRef> colorRequests;
};

}  // namespace quarn::post
