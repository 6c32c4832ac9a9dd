#include "QuarnPost/core/PostCell.h"

namespace quarn::post {

void PostCell::SetScreenPoints(int x0, int y0, int x1, int y1, int x2, int y2) {
    points_[0] = PixelPoint{x0, y0};
    points_[1] = PixelPoint{x1, y1};
    points_[2] = PixelPoint{x2, y2};
}
void PostCell::Prepare() {}
int PostCell::ClipTest(int, int, int, int) const { return 0; }
void PostCell::Draw(Canvas&) const {}
void PostCell::DrawContourLines(Canvas&) {}
int PostCell::FillIntoDib(std::uint8_t*, int, int, int, int, int, int) const { return 0; }
bool PostCell::HitTest(int, int) const { return false; }
int PostCell::InterpolateNode(int, int, Node&) const { return 0; }
void PostCell::DrawAll(Canvas&, int, int, int, int) {}
void PostCell::DrawContours(Canvas&, int, int, int, int) {}
void PostCell::FillBands(Canvas&) const {}
int PostCell::FillPixels(Canvas&, int, int, int, int) const { return 0; }
void PostCell::SetEdgeStyle(int style, int width, ColorRef color) {
    edgeStyle_ = style;
    edgeWidth_ = width;
    edgeColor_ = color;
}
void PostCell::GetEdgeStyle(int& style, int& width, ColorRef& color) const {
    style = edgeStyle_;
    width = edgeWidth_;
    color = edgeColor_;
}
void PostCell::SetIdFont(const LogFont& font, ColorRef color) {
    idFont_ = font;
    idColor_ = color;
}
void PostCell::GetIdFont(LogFont& font, ColorRef& color) const {
    font = idFont_;
    color = idColor_;
}
void PostCell::SetContourLineStyle(int style, int width, ColorRef color) {
    contourStyle_ = style;
    contourWidth_ = width;
    contourColor_ = color;
}
void PostCell::GetContourLineStyle(int& style, int& width, ColorRef& color) const {
    style = contourStyle_;
    width = contourWidth_;
    color = contourColor_;
}
void PostCell::SetShowFlags(int showEdges, int showId) {
    showEdges_ = showEdges;
    showId_ = showId;
}
void PostCell::GetShowFlags(int& showEdges, int& showId) const {
    showEdges = showEdges_;
    showId = showId_;
}
void PostCell::SetContourFlags(int showContourLines, int fillContourZones) {
    showContourLines_ = showContourLines;
    fillContourZones_ = fillContourZones;
}
void PostCell::GetContourFlags(int& showContourLines, int& fillContourZones) const {
    showContourLines = showContourLines_;
    fillContourZones = fillContourZones_;
}

}  // namespace quarn::post
