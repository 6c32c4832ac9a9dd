// Draws one node of the loaded step: its symbol, its number and its vector arrow.
#pragma once

#include "QuarnPost/core/Canvas.h"
#include "QuarnPost/core/Node.h"

namespace quarn::post {

class ArrowScale;

class PostNode : public Node {
public:
    enum Shape { kPixel = 0, kCircle = 1, kSquare = 2 };

    PostNode() = default;
    ~PostNode() override = default;

    void SetNode(const Node* node) { node_ = node; }
    void SetScreenPoint(int x, int y) { point_ = PixelPoint{x, y}; }
    void SetArrowScale(const ArrowScale* scale) { arrowScale_ = scale; }
    void SetVectorKind(int kind) { vectorKind_ = kind; }
    void SetShowFlags(int showSymbol, int showId);
    void GetShowFlags(int& showSymbol, int& showId) const;
    void SetSymbol(int shape, int size, int backgroundFlag, int penWidth, ColorRef foreground, ColorRef fill);
    void GetSymbol(int& shape, int& size, int& backgroundFlag, int& penWidth, ColorRef& foreground,
                   ColorRef& fill) const;
    void SetIdFont(int offsetX, int offsetY, const LogFont& font, ColorRef color);
    void GetIdFont(int& offsetX, int& offsetY, LogFont& font, ColorRef& color) const;

    // The screen point within the rectangle, all four edges included.
    bool IsInside(int left, int top, int right, int bottom) const;
    void Draw(Canvas& dc) const;
    void DrawSymbol(Canvas& dc) const;
    void DrawId(Canvas& dc) const;
    void DrawVector(Canvas& dc) const;
    void GetVector(double& vx, double& vy) const;

private:
    const Node* node_ = nullptr;        // not owned: a record of the document
    const ArrowScale* arrowScale_ = nullptr;  // not owned: the view's
    PixelPoint point_;
    int showSymbol_ = 1;
    int showId_ = 0;
    int symbolSize_ = 2;
    int symbolShape_ = kPixel;
    int backgroundFlag_ = 0;
    int penWidth_ = 1;
    ColorRef foreground_ = 0;
    ColorRef fill_ = 0;
    PixelPoint idOffset_{2, 2};
    LogFont idFont_;
    ColorRef idColor_ = 0;
    int vectorKind_ = 1;
};

}  // namespace quarn::post
