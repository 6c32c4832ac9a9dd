// The colour map of the contoured quantity and the legend bar that shows it. The ruler owns
// the contour levels: equally spaced values from its minimum to its maximum (in log10 for the
// logarithmic mode over a positive range), the top one exactly the maximum.
#pragma once

#include <climits>

#include <cstdint>
#include <vector>

#include "QuarnPost/core/Canvas.h"

namespace quarn::post {

class ColorRuler {
public:
    enum Style { kLineOnly = 0, kLeapedColor = 1, kSmoothColor = 2 };
    enum ScaleMode { kLinear = 0, kLogarithmic = 1 };

    ColorRuler();
    virtual ~ColorRuler() = default;

    // The range and the auto range both, then the levels.
    void SetValueRange(double minimum, double maximum);
    void SetAutoRange(double minimum, double maximum);
    void GetAutoRange(double& minimum, double& maximum) const;
    // The range := the auto range when auto scale is on.
    void ApplyAutoRange();
    void SetScale(int autoScale, int style, int scaleMode, int majorCount, int minorCount, double minimum,
                  double maximum);
    // Minimum and maximum are the auto range while auto scale is on.
    void GetScale(int& autoScale, int& style, int& scaleMode, int& majorCount, int& minorCount, double& minimum,
                  double& maximum) const;
    void SetDisplay(int left, int top, int width, int height, int withFrame, const LogFont& labelFont,
                    ColorRef labelColor);
    void GetDisplay(int& left, int& top, int& width, int& height, int& withFrame, LogFont& labelFont,
                    ColorRef& labelColor) const;
    // The labels' font and colour alone.
    void SetLabelFont(const LogFont& font, ColorRef color) {
        labelFont_ = font;
        labelColor_ = color;
    }
    int GetStyle() const { return style_; }
    void Offset(int dx, int dy);
    PixelPoint GetLocation() const { return PixelPoint{left_, top_}; }
    void SetLocation(PixelPoint p);
    Size GetSize() const { return Size{width_, height_}; }
    void SetSize(Size s);

    void ComputeLevels();

    // Blue, cyan, green, yellow, red, magenta from 0 to 1; outside (or NaN) clamped.
    static ColorRef ColorOfFraction(double t);
    static void ComponentsOfFraction(double t, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue);
    ColorRef GetColor(double value) const;
    // The same colour as bytes; runs for every filled pixel, so it allocates nothing.
    void GetColorComponents(double value, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) const;

    // `pictureRight` is the right edge of the picture: labels that would run beyond it go on
    // the bar's left side instead (or end at the edge when they fit there neither).
    void Draw(Canvas& dc, int pictureRight = INT_MAX) const;
    void DrawFrame(Canvas& dc) const;
    void DrawLabels(Canvas& dc, int pictureRight = INT_MAX) const;

    // What the cell painter and the tests read.
    double Minimum() const { return minimum_; }
    double Maximum() const { return maximum_; }
    double Range() const { return range_; }
    int ScaleModeOf() const { return scaleMode_; }
    int MajorCount() const { return majorCount_; }
    int MinorCount() const { return minorCount_; }
    int LevelCount() const { return levelCount_; }
    const std::vector<double>& Levels() const { return levels_; }

private:
    bool LogarithmicLevels() const;
    // Where a value lies from 0 (minimum) to 1 (maximum), by the scale mode; not clamped.
    double FractionOf(double value) const;
    // The value a colour is taken from: clamped, and in the leaped style moved to the middle
    // of its band. False when the line-only style finds no level equal to the value.
    bool ColorValue(double value, double& fraction) const;

    int style_ = kSmoothColor;
    int scaleMode_ = kLinear;
    double minimum_ = 0.0;
    double maximum_ = 1.0;
    double range_ = 1.0;
    int majorCount_ = 10;
    int minorCount_ = 1;
    int levelCount_ = 10;
    std::vector<double> levels_;
    double autoMinimum_ = 0.0;
    double autoMaximum_ = 0.0;
    int autoScale_ = 1;
    int left_ = 500;
    int top_ = 50;
    int width_ = 20;
    int height_ = 400;
    int withFrame_ = 0;
    LogFont labelFont_;
    ColorRef labelColor_ = 0;
};

}  // namespace quarn::post
