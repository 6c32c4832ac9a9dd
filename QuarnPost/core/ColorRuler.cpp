/*
 * Maps a quantity's value to a colour on a scale running blue, cyan, green, yellow, red, magenta,
 * and draws the ruler bar with its labels. The shown range comes from SetValueRange, or from
 * SetScale and ApplyAutoRange choosing the auto or the manual bounds. Each change of range or
 * counts recomputes levels_, the majorCount_ × minorCount_ + 1 level boundaries, spaced linearly
 * or logarithmically. ColorValue turns a value into a fraction of the range by the style, and
 * GetColor and GetColorComponents map that fraction to a colour. Draw paints the bar with the
 * maximum at the top, then the frame and the labels at the major levels.
 */
#include "QuarnPost/core/ColorRuler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace quarn::post {
namespace {

// Truncation toward zero kept to its low 8 bits, as a byte of a colour.
std::uint8_t ByteOf(double v) { return static_cast<std::uint8_t>(static_cast<long long>(v) & 0xFF); }

int Trunc(double v) { return static_cast<int>(v); }

}  // namespace

// levels_ must already hold levelCount_ + 1 entries when ComputeLevels writes them.
ColorRuler::ColorRuler() : levels_(static_cast<std::size_t>(levelCount_) + 1) { ComputeLevels(); }

// The auto range is set too, so ApplyAutoRange or an auto SetScale returns to these bounds.
void ColorRuler::SetValueRange(double minimum, double maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
    range_ = maximum_ - minimum_;
    autoMinimum_ = minimum;
    autoMaximum_ = maximum;
    ComputeLevels();
}

// Only stored; the shown range follows at the next ApplyAutoRange or auto SetScale.
void ColorRuler::SetAutoRange(double minimum, double maximum) {
    autoMinimum_ = minimum;
    autoMaximum_ = maximum;
}

void ColorRuler::GetAutoRange(double& minimum, double& maximum) const {
    minimum = autoMinimum_;
    maximum = autoMaximum_;
}

void ColorRuler::ApplyAutoRange() {
    // A manual range is left as set.
    if (!autoScale_) return;
    minimum_ = autoMinimum_;
    maximum_ = autoMaximum_;
    range_ = maximum_ - minimum_;
    ComputeLevels();
}

void ColorRuler::SetScale(int autoScale, int style, int scaleMode, int majorCount, int minorCount, double minimum,
                          double maximum) {
    autoScale_ = autoScale;
    if (autoScale_) {
        minimum_ = autoMinimum_;
        maximum_ = autoMaximum_;
    } else {
        minimum_ = minimum;
        maximum_ = maximum;
    }
    range_ = maximum_ - minimum_;
    style_ = style;
    scaleMode_ = scaleMode;
    // The settings dialog keeps both counts positive; a ruler without a level could not draw.
    majorCount_ = std::max(majorCount, 1);
    minorCount_ = std::max(minorCount, 1);
    levelCount_ = majorCount_ * minorCount_;
    // Resized for the new count before ComputeLevels writes into it.
    levels_.assign(static_cast<std::size_t>(levelCount_) + 1, 0.0);
    ComputeLevels();
}

void ColorRuler::GetScale(int& autoScale, int& style, int& scaleMode, int& majorCount, int& minorCount,
                          double& minimum, double& maximum) const {
    autoScale = autoScale_;
    style = style_;
    scaleMode = scaleMode_;
    majorCount = majorCount_;
    minorCount = minorCount_;
    // Under auto scale the caller gets the auto bounds rather than the current ones.
    minimum = autoScale_ ? autoMinimum_ : minimum_;
    maximum = autoScale_ ? autoMaximum_ : maximum_;
}

void ColorRuler::SetDisplay(int left, int top, int width, int height, int withFrame, const LogFont& labelFont,
                            ColorRef labelColor) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    withFrame_ = withFrame;
    labelFont_ = labelFont;
    labelColor_ = labelColor;
}

void ColorRuler::GetDisplay(int& left, int& top, int& width, int& height, int& withFrame, LogFont& labelFont,
                            ColorRef& labelColor) const {
    left = left_;
    top = top_;
    width = width_;
    height = height_;
    withFrame = withFrame_;
    labelFont = labelFont_;
    labelColor = labelColor_;
}

void ColorRuler::Offset(int dx, int dy) {
    left_ += dx;
    top_ += dy;
}

void ColorRuler::SetLocation(PixelPoint p) {
    left_ = p.x;
    top_ = p.y;
}

void ColorRuler::SetSize(Size s) {
    width_ = s.cx;
    height_ = s.cy;
}

bool ColorRuler::LogarithmicLevels() const {
    // Logarithmic spacing only where log10 is defined and increasing across the range; otherwise
    // the levels are linear even in a logarithmic mode.
    return scaleMode_ != kLinear && minimum_ > 0.0 && minimum_ < maximum_ && std::isfinite(maximum_);
}

void ColorRuler::ComputeLevels() {
    const int n = levelCount_;
    if (LogarithmicLevels()) {
        const double low = std::log10(minimum_);
        // Example: minimum 1, maximum 1000 and 3 levels give a step of 1 decade and levels 1, 10,
        // 100, 1000.
        const double step = (std::log10(maximum_) - low) / n;
        levels_[0] = minimum_;
        for (int i = 1; i <= n; ++i) levels_[static_cast<std::size_t>(i)] = std::pow(10.0, low + i * step);
    } else {
        const double step = (maximum_ - minimum_) / n;
        for (int i = 0; i <= n; ++i) levels_[static_cast<std::size_t>(i)] = minimum_ + i * step;
    }
    // The last level is set to the maximum exactly, so rounding in the steps cannot leave it
    // short.
    levels_[static_cast<std::size_t>(n)] = maximum_;
}

void ColorRuler::ComponentsOfFraction(double t, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) {
    // NaN and negative fractions become 0 (blue), and those above 1 become 1.
    if (!(t >= 0.0)) t = 0.0;
    if (t > 1.0) t = 1.0;
    // d rises by 255 over each band of 0.2 in t: t = 0.1 gives d = 127.5 and green 127.
    const double d = 1275.0 * t;
    if (t < 0.2) {
        red = 0;
        green = ByteOf(d);
        blue = 255;
    } else if (t < 0.4) {
        red = 0;
        green = 255;
        blue = ByteOf(510.0 - d);
    } else if (t < 0.6) {
        red = ByteOf(d - 510.0);
        green = 255;
        blue = 0;
    } else if (t < 0.8) {
        red = 255;
        green = ByteOf(1020.0 - d);
        blue = 0;
    } else {
        red = 255;
        green = 0;
        blue = ByteOf(d - 1020.0);
    }
}

ColorRef ColorRuler::ColorOfFraction(double t) {
    std::uint8_t r = 0, g = 0, b = 0;
    ComponentsOfFraction(t, r, g, b);
    return Rgb(r, g, b);
}

double ColorRuler::FractionOf(double value) const {
    if (LogarithmicLevels()) {
        const double low = std::log10(minimum_);
        return (std::log10(value) - low) / (std::log10(maximum_) - low);
    }
    return (value - minimum_) / range_;
}

bool ColorRuler::ColorValue(double value, double& fraction) const {
    // With a range of zero, every value gets the colour of fraction 0 rather than a division by
    // zero.
    if (range_ == 0.0) {
        fraction = 0.0;
        return true;
    }
    // A value exactly on a level takes that level's fraction i/n, the colour Draw gives that line.
    if (style_ == kLineOnly) {
        for (int i = 0; i <= levelCount_; ++i) {
            if (levels_[static_cast<std::size_t>(i)] == value) {
                fraction = static_cast<double>(i) / levelCount_;
                return true;
            }
        }
        // A value on no level (the lines never ask for one) takes its smooth colour.
    }
    value = std::clamp(value, minimum_, maximum_);
    // Leaped colour: a value is moved to the middle of its band (the geometric mean on logarithmic
    // levels), so the whole band shares one colour. With levels 0, 10, 20, the value 13 becomes 15
    // and its fraction 0.75. The maximum itself is below no upper level, so it keeps fraction 1.
    if (style_ == kLeapedColor) {
        const bool logarithmic = LogarithmicLevels();
        for (int i = 1; i <= levelCount_; ++i) {
            const double upper = levels_[static_cast<std::size_t>(i)];
            if (value < upper) {
                const double lower = levels_[static_cast<std::size_t>(i - 1)];
                value = logarithmic ? std::sqrt(lower * upper) : (lower + upper) * 0.5;
                break;
            }
        }
    }
    fraction = FractionOf(value);
    return true;
}

ColorRef ColorRuler::GetColor(double value) const {
    double fraction = 0.0;
    ColorValue(value, fraction);
    return ColorOfFraction(fraction);
}

void ColorRuler::GetColorComponents(double value, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) const {
    double fraction = 0.0;
    ColorValue(value, fraction);
    ComponentsOfFraction(fraction, red, green, blue);
}

void ColorRuler::Draw(Canvas& dc, int pictureRight) const {
    const int n = levelCount_;
    // The height of one band in pixels; the row positions are truncated.
    const double h = static_cast<double>(height_) / n;
    const int right = left_ + width_;
    const Pen oldPen = dc.SelectPen(Pen{PenStyle::Solid, 1, 0});
    const Brush oldBrush = dc.SelectBrush(Brush::Solid(0));
    if (style_ == kLineOnly) {
        for (int r = 0; r <= n; ++r) {
            const int y = Trunc(top_ + r * h);
            // Line r = 0 at the top takes fraction 1, the maximum's colour; the bottom line takes
            // the minimum's.
            dc.SelectPen(Pen{PenStyle::Solid, 1, ColorOfFraction(1.0 - static_cast<double>(r) / n)});
            dc.Line(Point{static_cast<double>(left_), static_cast<double>(y)},
                    Point{static_cast<double>(right), static_cast<double>(y)});
        }
    } else if (style_ == kLeapedColor) {
        for (int r = 0; r < n; ++r) {
            const int y = Trunc(top_ + r * h);
            const ColorRef c = ColorOfFraction(1.0 - (r + 0.5) / n);
            dc.SelectPen(Pen{PenStyle::Solid, 1, c});
            dc.SelectBrush(Brush::Solid(c));
            // Each band is one row taller than its start so that truncation leaves no gap; the
            // next band paints over the overlap.
            dc.Rectangle(Rect{left_, y, right, Trunc(h + y + 1)});
        }
    } else {
        // Smooth: one line per pixel row, height_ + 1 rows so that both ends are drawn.
        for (int p = 0; p <= height_; ++p) {
            const double y = static_cast<double>(top_) + p;
            dc.SelectPen(Pen{PenStyle::Solid, 1, ColorOfFraction(1.0 - static_cast<double>(p) / height_)});
            dc.Line(Point{static_cast<double>(left_), y}, Point{static_cast<double>(right), y});
        }
    }
    dc.SelectPen(oldPen);
    dc.SelectBrush(oldBrush);
    // The frame is drawn after the colours so that it lies on top; line-only rulers have none.
    if (style_ != kLineOnly && withFrame_) DrawFrame(dc);
    DrawLabels(dc, pictureRight);
}

void ColorRuler::DrawFrame(Canvas& dc) const {
    const Pen oldPen = dc.SelectPen(Pen{PenStyle::Solid, 1, Rgb(0, 0, 0)});
    const double left = left_, top = top_, right = left_ + width_, bottom = top_ + height_;
    dc.MoveTo(Point{left, top});
    dc.LineTo(Point{left, bottom});
    dc.LineTo(Point{right, bottom});
    dc.LineTo(Point{right, top});
    dc.LineTo(Point{left, top});
    const double major = static_cast<double>(height_) / majorCount_;
    const int k = width_ / 4;
    // Ticks only at the inner major levels: the top and bottom lie on the frame.
    for (int i = 1; i < majorCount_; ++i) {
        const double y = Trunc(top_ + i * major);
        dc.Line(Point{left, y}, Point{left + k, y});
        dc.Line(Point{right - k + 1, y}, Point{right, y});
    }
    dc.SelectPen(oldPen);
}

void ColorRuler::DrawLabels(Canvas& dc, int pictureRight) const {
    const LogFont oldFont = dc.SelectFont(labelFont_);
    const ColorRef oldColor = dc.SetTextColor(labelColor_);
    const BkMode oldMode = dc.SetBkMode(BkMode::Transparent);
    const unsigned oldAlign = dc.SetTextAlign(kAlignLeft | kAlignTop);
    const double major = static_cast<double>(height_) / majorCount_;
    // A label offset of 0.6 times the font height; it takes the height's sign, so a negative
    // (character) height lifts the labels.
    const int o = Trunc(labelFont_.height * 0.6);
    std::vector<std::string> texts;
    long long widest = 0;
    // Label i is level i × minorCount_, so i = majorCount_ is the last level, the maximum.
    for (int i = 0; i <= majorCount_; ++i) {
        char text[64];
        std::snprintf(text, sizeof text, "%13.4e", levels_[static_cast<std::size_t>(i * minorCount_)]);
        texts.emplace_back(text);
        // All labels are measured first so that they share one x.
        widest = std::max<long long>(widest, dc.GetTextExtent(text).cx);
    }
    // Right of the bar; in a large font near the picture's right edge, left of it.
    long long x = static_cast<long long>(left_) + width_ + 2;
    // Example: bar at left 700 and width 30, widest 90, picture right 800: 732 + 90 > 800, so x =
    // 608; below 0 they end at the picture's edge instead.
    if (x + widest > pictureRight) {
        x = static_cast<long long>(left_) - 2 - widest;
        if (x < 0) x = static_cast<long long>(pictureRight) - widest;
    }
    // Label i is placed i major bands up from the bottom, matching the top-is-maximum bar.
    for (int i = 0; i <= majorCount_; ++i)
        dc.TextOut(Point{static_cast<double>(x), static_cast<double>(Trunc(top_ + height_ - i * major + o))},
                   texts[static_cast<std::size_t>(i)]);
    dc.SetTextAlign(oldAlign);
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColor);
    dc.SelectFont(oldFont);
}

}  // namespace quarn::post
