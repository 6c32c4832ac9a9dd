#include "QuarnPost/core/ArrowScale.h"

#include <cmath>

namespace quarn::post {

void ArrowScale::SetScale(int autoScale, int locationX, int locationY, int scaleLength, int scaleWidth,
                          double referenceValue, const LogFont& labelFont, ColorRef labelColor) {
    autoScale_ = autoScale;
    location_ = PixelPoint{locationX, locationY};
    scaleLength_ = scaleLength;
    scaleWidth_ = scaleWidth;
    referenceValue_ = autoScale ? autoReference_ : referenceValue;
    labelFont_ = labelFont;
    labelColor_ = labelColor;
}
void ArrowScale::GetScale(int& autoScale, int& locationX, int& locationY, int& scaleLength, int& scaleWidth,
                          double& referenceValue, LogFont& labelFont, ColorRef& labelColor) const {
    autoScale = autoScale_;
    locationX = location_.x;
    locationY = location_.y;
    scaleLength = scaleLength_;
    scaleWidth = scaleWidth_;
    referenceValue = referenceValue_;
    labelFont = labelFont_;
    labelColor = labelColor_;
}
void ArrowScale::SetArrowStyle(int headLength, int lineStyle, int lineWidth, ColorRef color) {
    headLength_ = headLength;
    lineStyle_ = lineStyle;
    lineWidth_ = lineWidth;
    color_ = color;
}
void ArrowScale::GetArrowStyle(int& headLength, int& lineStyle, int& lineWidth, ColorRef& color) const {
    headLength = headLength_;
    lineStyle = lineStyle_;
    lineWidth = lineWidth_;
    color = color_;
}
void ArrowScale::SetReferenceValue(double magnitude) {
    referenceValue_ = magnitude;
    autoReference_ = magnitude;
}
void ArrowScale::ApplyAutoScale() {
    if (autoScale_) referenceValue_ = autoReference_;
}
void ArrowScale::Offset(int dx, int dy) {
    location_.x += dx;
    location_.y += dy;
}
bool ArrowScale::CanDrawArrows() const { return std::isfinite(referenceValue_) && referenceValue_ > 0.0; }
void ArrowScale::DrawArrow(int, int, double, double, Canvas&) const {}
void ArrowScale::DrawLegend(Canvas&) const {}

}  // namespace quarn::post
