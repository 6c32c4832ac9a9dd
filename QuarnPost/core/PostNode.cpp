/*
 * Draws one node of the loaded step on a canvas: its symbol, its one-based number and its vector
 * arrow. The view first gives it the node record, the screen point, the arrow scale and the
 * styles, then calls Draw and DrawVector. Each drawing method selects its own pen, brush, font or
 * modes and then restores the previous ones in reverse order, so the canvas comes back as it went
 * in. GetVector picks the pair of components that DrawVector hands to the arrow scale.
 */
#include "QuarnPost/core/PostNode.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "QuarnPost/core/ArrowScale.h"

namespace quarn::post {
namespace {

// Narrows a long long to int, clamping at the int limits; for example INT_MAX + 1 becomes INT_MAX.
int Saturated(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

}  // namespace

void PostNode::SetShowFlags(int showSymbol, int showId) {
    showSymbol_ = showSymbol;
    showId_ = showId;
}
void PostNode::GetShowFlags(int& showSymbol, int& showId) const {
    showSymbol = showSymbol_;
    showId = showId_;
}
void PostNode::SetSymbol(int shape, int size, int backgroundFlag, int penWidth, ColorRef foreground, ColorRef fill) {
    symbolShape_ = shape;
    symbolSize_ = size;
    backgroundFlag_ = backgroundFlag;
    penWidth_ = penWidth;
    foreground_ = foreground;
    fill_ = fill;
}
void PostNode::GetSymbol(int& shape, int& size, int& backgroundFlag, int& penWidth, ColorRef& foreground,
                         ColorRef& fill) const {
    shape = symbolShape_;
    size = symbolSize_;
    backgroundFlag = backgroundFlag_;
    penWidth = penWidth_;
    foreground = foreground_;
    fill = fill_;
}
void PostNode::SetIdFont(int offsetX, int offsetY, const LogFont& font, ColorRef color) {
    idOffset_ = PixelPoint{offsetX, offsetY};
    idFont_ = font;
    idColor_ = color;
}
void PostNode::GetIdFont(int& offsetX, int& offsetY, LogFont& font, ColorRef& color) const {
    offsetX = idOffset_.x;
    offsetY = idOffset_.y;
    font = idFont_;
    color = idColor_;
}
bool PostNode::IsInside(int left, int top, int right, int bottom) const {
    return point_.x >= left && point_.x <= right && point_.y >= top && point_.y <= bottom;
}
void PostNode::Draw(Canvas& dc) const {
    // The symbol goes on top of the number where the two overlap.
    if (showId_) DrawId(dc);
    if (showSymbol_) DrawSymbol(dc);
}

void PostNode::DrawSymbol(Canvas& dc) const {
    // Integer halving: a size of 5 gives a = 2, so the box runs from x - 2 to x + 2. The sums are
    // done in long long, so they cannot overflow before Saturated clamps them.
    const long long a = symbolSize_ / 2;
    // The box leaves out its right and bottom edges, so a symbol covers 2a x 2a pixels.
    const Rect box{Saturated(point_.x - a), Saturated(point_.y - a), Saturated(point_.x + a),
                   Saturated(point_.y + a)};
    const Pen oldPen = dc.SelectPen(Pen{PenStyle::Solid, penWidth_, foreground_});
    const Brush oldBrush = dc.SelectBrush(Brush::Solid(fill_));
    // The background flag picks an opaque or transparent background mode while the symbol is
    // drawn.
    const BkMode oldMode = dc.SetBkMode(backgroundFlag_ ? BkMode::Opaque : BkMode::Transparent);
    // Any shape other than a circle or a square, kPixel included, sets just the one pixel in the
    // foreground colour.
    if (symbolShape_ == kCircle)
        dc.Ellipse(box);
    else if (symbolShape_ == kSquare)
        dc.Rectangle(box);
    else
        dc.SetPixel(Point{static_cast<double>(point_.x), static_cast<double>(point_.y)}, foreground_);
    // Restores in the reverse order of the selections above.
    dc.SetBkMode(oldMode);
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

void PostNode::DrawId(Canvas& dc) const {
    // Without a node record there is no number to print.
    if (!node_) return;
    char text[32];
    // Prints the stored number plus one, so node 0 shows as 1. The widening keeps the + 1 from
    // overflowing an int.
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(node_->number) + 1);
    const LogFont oldFont = dc.SelectFont(idFont_);
    const ColorRef oldColor = dc.SetTextColor(idColor_);
    const BkMode oldMode = dc.SetBkMode(BkMode::Transparent);
    const unsigned oldAlign = dc.SetTextAlign(kAlignLeft | kAlignTop);
    dc.TextOut(Point{static_cast<double>(point_.x) + idOffset_.x, static_cast<double>(point_.y) + idOffset_.y}, text);
    dc.SetTextAlign(oldAlign);
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColor);
    dc.SelectFont(oldFont);
}

void PostNode::DrawVector(Canvas& dc) const {
    // No arrow is drawn without both the record and the scale.
    if (!node_ || !arrowScale_) return;
    double vx = 0.0, vy = 0.0;
    GetVector(vx, vy);
    // The model's y axis points up, the screen's down.
    arrowScale_->DrawArrow(point_.x, point_.y, vx, -vy, dc);
}

void PostNode::GetVector(double& vx, double& vy) const {
    vx = 0.0;
    vy = 0.0;
    if (!node_) return;
    // Kind 2 reads the vx, vy fields, 3 the ax, ay fields and 4 the fx, fy fields; kind 1 and
    // every other value fall to ux, uy.
    switch (vectorKind_) {
        case 2:
            vx = node_->vx;
            vy = node_->vy;
            break;
        case 3:
            vx = node_->ax;
            vy = node_->ay;
            break;
        case 4:
            vx = node_->fx;
            vy = node_->fy;
            break;
        default:
            vx = node_->ux;
            vy = node_->uy;
            break;
    }
}

}  // namespace quarn::post
