/*
 * Keeps a triangle's vertex pointers, the circumcircle derived from them and, while linked, each
 * vertex's record of the cell. Every vertex or scale change recomputes the circumcircle. Link and
 * Unlink add the cell to its nodes' lists or drop it from them. A dying node calls ReleaseVertex
 * or ReleaseInteriorNode, and the destructor unregisters the cell from its remaining vertices and
 * interior nodes.
 */
#include "modeller/model/BackgroundCell.h"

#include <algorithm>
#include <cmath>

#include "modeller/model/FigureWriter.h"
#include "modeller/model/Geometry.h"
#include "modeller/model/Node.h"
#include "modeller/model/Renderer.h"

namespace brisel::model {

// linked_ starts true, so each vertex records this cell as it is set. The circumcircle only
// becomes real once the third vertex arrives.
CBackgroundCell::CBackgroundCell(CNode* a, CNode* b, CNode* c, const LengthScale& scale) : scale_(scale) {
    SetVertex(0, a);
    SetVertex(1, b);
    SetVertex(2, c);
}

// Going through SetVertex unregisters the cell from its vertices while it is linked; the interior
// nodes are told they no longer have an owner.
CBackgroundCell::~CBackgroundCell() {
    for (int i = 0; i < 3; ++i) SetVertex(i, nullptr);
    for (CNode* node : interiorNodes_) node->SetOwnerCell(nullptr);
}

bool CBackgroundCell::SetVertex(int index, CNode* node) {
    if (index < 0 || index > 2) return false;
    if (linked_) {
        if (vertices_[index]) vertices_[index]->RemoveCell(this);
        if (node) node->AddCell(this);
    }
    vertices_[index] = node;
    UpdateCircumcircle();
    return true;
}

void CBackgroundCell::SetScale(const LengthScale& scale) {
    scale_ = scale;
    UpdateCircumcircle();
}

void CBackgroundCell::UpdateCircumcircle() {
    centreX_ = 0.0;
    centreY_ = 0.0;
    // Resetting first means that a cell with a null vertex, or whose Circumcircle call fails,
    // keeps a squared radius of -1, so InCircumcircle is false for every point.
    radius2_ = -1.0;
    if (!vertices_[0] || !vertices_[1] || !vertices_[2]) return;
    double cx, cy, r2;
    if (Circumcircle(vertices_[0]->Position(), vertices_[1]->Position(), vertices_[2]->Position(),
                     cx, cy, r2, scale_)) {
        centreX_ = cx;
        centreY_ = cy;
        radius2_ = r2;
    }
}

void CBackgroundCell::GetCircumcircle(double& cx, double& cy, double& r2) const {
    cx = centreX_;
    cy = centreY_;
    r2 = radius2_;
}

bool CBackgroundCell::Contains(double x, double y) const {
    if (!vertices_[0] || !vertices_[1] || !vertices_[2]) return false;
    const GeoPoint p{x, y};
    const GeoPoint a = vertices_[0]->Position();
    const GeoPoint b = vertices_[1]->Position();
    const GeoPoint c = vertices_[2]->Position();
    return IsLeftOrOn(a, b, p, scale_) && IsLeftOrOn(b, c, p, scale_) && IsLeftOrOn(c, a, p, scale_);
}

bool CBackgroundCell::ContainmentBox(GeoPoint& low, GeoPoint& high) const {
    if (!vertices_[0] || !vertices_[1] || !vertices_[2]) return false;
    const GeoPoint v[3] = {vertices_[0]->Position(), vertices_[1]->Position(), vertices_[2]->Position()};
    double reach = 0.0;
    for (const GeoPoint& p : v) reach = std::max({reach, std::fabs(p.x), std::fabs(p.y)});
    // The three left values of a point, one for each edge, sum to twice the area; a point is
    // held when none is below -tolerance. Their rounding stays far below `slack` for points
    // within twice the vertices' reach of the origin, and the box must lie there (a point
    // further out lies further outside the triangle than its rounding can make up for).
    const double slack = 1e-12 * (2.0 * reach) * (2.0 * reach);
    // twice is the signed doubled area, positive only when the vertices run counter-clockwise; for
    // example, (0,0), (1,0), (0,1) gives 1.
    const double twice = (v[2].y - v[0].y) * v[1].x + (v[1].y - v[2].y) * v[0].x + (v[0].y - v[1].y) * v[2].x;
    if (!(twice - slack > 0.0)) return false;
    // In barycentric terms each coordinate is at least -t: the triangle grown 1 + 3t times.
    const double grown = 1.0 + 3.0 * (scale_.Area(1e-6) + slack) / (twice - slack);
    const GeoPoint g{(v[0].x + v[1].x + v[2].x) / 3.0, (v[0].y + v[1].y + v[2].y) / 3.0};
    const double pad = 1e-9 * reach;
    low = {g.x, g.y};
    high = {g.x, g.y};
    for (const GeoPoint& p : v) {
        const double x = g.x + grown * (p.x - g.x), y = g.y + grown * (p.y - g.y);
        low = {std::min(low.x, x - pad), std::min(low.y, y - pad)};
        high = {std::max(high.x, x + pad), std::max(high.y, y + pad)};
    }
    const double limit = 2.0 * reach;
    // A box reaching beyond twice the vertices' reach leaves the range where the slack bound
    // holds, so it is refused.
    return std::isfinite(grown) && low.x >= -limit && low.y >= -limit && high.x <= limit && high.y <= limit;
}

bool CBackgroundCell::InCircumcircle(double x, double y) const {
    const double dx = x - centreX_;
    const double dy = y - centreY_;
    // The comparison is strict, so a point exactly on the circle counts as outside.
    return dx * dx + dy * dy < radius2_;
}

bool CBackgroundCell::SharesEdge(const CBackgroundCell& other) const {
    int same = 0;
    for (CNode* mine : vertices_)
        for (CNode* theirs : other.vertices_)
            if (mine && mine == theirs) ++same;
    // Example: an edge cell whose two nodes both belong to a triangle shares an edge with it. Two
    // cells with the same three nodes count 3 and do not.
    return same == 2;
}

void CBackgroundCell::Link() {
    // Link and Unlink do nothing when the cell is already in that state, so nodes are never asked
    // twice.
    if (linked_) return;
    for (CNode* node : vertices_)
        if (node) node->AddCell(this);
    linked_ = true;
}

void CBackgroundCell::Unlink() {
    if (!linked_) return;
    for (CNode* node : vertices_)
        if (node) node->RemoveCell(this);
    linked_ = false;
}

void CBackgroundCell::AddInteriorNode(CNode* node) {
    interiorNodes_.push_back(node);
    node->SetOwnerCell(this);
}

void CBackgroundCell::Draw(Renderer& renderer, double scale) const {
    renderer.SetColor(1.0, 0.4, 0.4);
    for (int i = 0; i < 3; ++i) {
        const CNode* a = vertices_[i];
        const CNode* b = vertices_[(i + 1) % 3];
        // An edge cell, whose third vertex is null, draws only its first side.
        if (!a || !b) continue;
        const GeoPoint p = a->Position(), q = b->Position();
        renderer.DrawLine({scale * p.x, scale * p.y, 0.0}, {scale * q.x, scale * q.y, 0.0});
    }
}

void CBackgroundCell::ExportFig(std::string& out, double scale) const {
    for (int i = 0; i < 3; ++i) {
        const CNode* a = vertices_[i];
        const CNode* b = vertices_[(i + 1) % 3];
        if (!a || !b) continue;
        const GeoPoint p = a->Position(), q = b->Position();
        AppendFigPolyline(out, "2 1 0 1 1 0 100 1 -1 6.40 0 0 12 0 0 2\n", p.x, p.y, q.x, q.y,
                          scale);
    }
}

void CBackgroundCell::ReleaseVertex(const CNode* node) {
    bool changed = false;
    // The dying node is not asked to remove the cell. Every slot holding it is cleared, and the
    // circumcircle is redone once.
    for (CNode*& vertex : vertices_) {
        if (vertex == node) {
            vertex = nullptr;
            changed = true;
        }
    }
    if (changed) UpdateCircumcircle();
}

void CBackgroundCell::ReleaseInteriorNode(const CNode* node) {
    interiorNodes_.erase(std::remove(interiorNodes_.begin(), interiorNodes_.end(), node),
                         interiorNodes_.end());
}

}  // namespace brisel::model
