// Draws one background triangle of the loaded step: its edges and number, the contour lines
// of the shown quantity across it, and the filled contour picture, written straight into the
// 32-bit pixels of the frame's bitmap. It also answers which cell lies under a screen point
// and what the values there are. The view aims one object at every cell in turn.
#pragma once

#include <cstdint>

#include "QuarnPost/core/Canvas.h"

namespace quarn::post {

class Cell;
class ColorRuler;
class Node;

class PostCell {
public:
    PostCell() = default;
    virtual ~PostCell() = default;

    void SetCell(const Cell* cell) { cell_ = cell; }
    void SetRuler(const ColorRuler* ruler) { ruler_ = ruler; }
    void SetQuantity(int code) { quantity_ = code; }
    int GetQuantity() const { return quantity_; }
    // The vertices' screen positions in the cell's own order.
    void SetScreenPoints(int x0, int y0, int x1, int y1, int x2, int y2);

    // LoadValues, SortByValue, ComputePlane, ComputeSlopes.
    void Prepare();
    // 0 wholly outside [left, right) x [top, bottom), 1 partly, 2 wholly inside.
    int ClipTest(int left, int top, int right, int bottom) const;
    void Draw(Canvas& dc) const;
    void DrawContourLines(Canvas& dc);
    // Fills the triangle into the pixels of a 32-bit bottom-up bitmap of width x height;
    // gives the clip code.
    int FillIntoDib(std::uint8_t* bits, int width, int height, int left, int top, int right, int bottom) const;
    bool HitTest(int x, int y) const;
    // The interpolated nodal values at a screen point into `node`: 1 inside, 0 outside
    // (the node untouched).
    int InterpolateNode(int x, int y, Node& node) const;

    // The whole picture of the cell through a canvas alone, by the contour flags.
    void DrawAll(Canvas& dc, int left, int top, int right, int bottom);
    void DrawContours(Canvas& dc, int left, int top, int right, int bottom);
    void FillBands(Canvas& dc) const;
    int FillPixels(Canvas& dc, int left, int top, int right, int bottom) const;

    void SetEdgeStyle(int style, int width, ColorRef color);
    void GetEdgeStyle(int& style, int& width, ColorRef& color) const;
    void SetIdFont(const LogFont& font, ColorRef color);
    void GetIdFont(LogFont& font, ColorRef& color) const;
    void SetContourLineStyle(int style, int width, ColorRef color);
    void GetContourLineStyle(int& style, int& width, ColorRef& color) const;
    void SetShowFlags(int showEdges, int showId);
    void GetShowFlags(int& showEdges, int& showId) const;
    void SetContourFlags(int showContourLines, int fillContourZones);
    void GetContourFlags(int& showContourLines, int& fillContourZones) const;

    // The per-cell scratch state, for the tests.
    const double* Values() const { return values_; }
    const PixelPoint* Points() const { return points_; }

private:
    void LoadValues();
    void SortByValue();
    int ComputePlane();
    void ComputeSlopes();
    // The crossings of pixel row y (column x) with the triangle's edges: false when there are
    // none, else the smallest and largest.
    bool RowSpan(long long y, long long& x0, long long& x1) const;
    bool ColumnSpan(long long x, long long& y0, long long& y1) const;
    double PlaneValue(double x, double y) const;
    void FillRowSpan(std::uint8_t* bits, int width, int height, long long y, long long xa, long long xb) const;
    void DrawEdges(Canvas& dc) const;
    void DrawId(Canvas& dc) const;
    // The three numbers of the point's side tests (twice the sub-triangles' signed areas);
    // true when the point lies in the triangle or on its edges.
    bool Weights(int x, int y, double d[3]) const;

    const Cell* cell_ = nullptr;         // not owned: a record of the document
    const ColorRuler* ruler_ = nullptr;  // not owned: the view's
    int quantity_ = 32;
    double values_[3] = {0.0, 0.0, 0.0};
    PixelPoint points_[3];
    double plane_[3] = {0.0, 0.0, 0.0};  // constant, x coefficient, y coefficient
    bool planeValid_ = false;            // false for a triangle of no area on the screen
    double inverseSlopes_[3] = {1e10, 1e10, 1e10};  // dx/dy of the edges 0-1, 1-2, 2-0
    double slopes_[3] = {1e10, 1e10, 1e10};         // dy/dx
    int showEdges_ = 1;
    int showId_ = 0;
    int edgeStyle_ = 0;
    int edgeWidth_ = 1;
    LogFont idFont_;
    ColorRef edgeColor_ = Rgb(0, 255, 0);
    ColorRef idColor_ = 0;
    int showContourLines_ = 0;
    int fillContourZones_ = 1;
    int contourStyle_ = 0;
    int contourWidth_ = 1;
    ColorRef contourColor_ = Rgb(128, 0, 0);
};

}  // namespace quarn::post
