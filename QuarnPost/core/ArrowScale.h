// Vector arrows of the nodes and their legend: a vector whose magnitude is the reference value
// is drawn with the scale length in pixels, with a filled head.
#pragma once

#include "QuarnPost/core/Canvas.h"

namespace quarn::post {

class ArrowScale {
public:
    ArrowScale() = default;
    virtual ~ArrowScale() = default;

    // The reference value becomes the auto reference when auto scale is set.
    void SetScale(int autoScale, int locationX, int locationY, int scaleLength, int scaleWidth, double referenceValue,
                  const LogFont& labelFont, ColorRef labelColor);
    void GetScale(int& autoScale, int& locationX, int& locationY, int& scaleLength, int& scaleWidth,
                  double& referenceValue, LogFont& labelFont, ColorRef& labelColor) const;
    // The legend label's font and colour alone.
    void SetLabelFont(const LogFont& font, ColorRef color) {
        labelFont_ = font;
        labelColor_ = color;
    }
    // Head length >= 0 in pixels, < 0 in percent of the arrow's length.
    void SetArrowStyle(int headLength, int lineStyle, int lineWidth, ColorRef color);
    void GetArrowStyle(int& headLength, int& lineStyle, int& lineWidth, ColorRef& color) const;
    // The reference value and the auto reference both.
    void SetReferenceValue(double magnitude);
    void SetAutoReference(double magnitude) { autoReference_ = magnitude; }
    double GetAutoReference() const { return autoReference_; }
    void ApplyAutoScale();
    void Offset(int dx, int dy);
    void SetLength(int scaleLength) { scaleLength_ = scaleLength; }
    int GetLength() const { return scaleLength_; }
    void SetLocation(PixelPoint p) { location_ = p; }
    PixelPoint GetLocation() const { return location_; }
    double ReferenceValue() const { return referenceValue_; }
    // Arrows are drawn only while the reference value is positive and finite.
    bool CanDrawArrows() const;

    // One arrow from (x, y); the vector in screen directions (y down).
    void DrawArrow(int x, int y, double vx, double vy, Canvas& dc) const;
    void DrawLegend(Canvas& dc) const;

private:
    int lineWidth_ = 1;
    int lineStyle_ = 0;
    ColorRef color_ = Rgb(255, 0, 0);
    PixelPoint location_;
    int headLength_ = -10;
    int scaleLength_ = 100;
    int scaleWidth_ = 5;
    double referenceValue_ = 1.0;
    double autoReference_ = 1.0;
    int autoScale_ = 1;
    LogFont labelFont_;
    ColorRef labelColor_ = 0;
};

}  // namespace quarn::post
