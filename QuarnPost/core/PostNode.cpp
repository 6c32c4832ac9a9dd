#include "QuarnPost/core/PostNode.h"

#include "QuarnPost/core/ArrowScale.h"

namespace quarn::post {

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
void PostNode::Draw(Canvas&) const {}
void PostNode::DrawSymbol(Canvas&) const {}
void PostNode::DrawId(Canvas&) const {}
void PostNode::DrawVector(Canvas&) const {}
void PostNode::GetVector(double& vx, double& vy) const {
    vx = 0.0;
    vy = 0.0;
}

}  // namespace quarn::post
