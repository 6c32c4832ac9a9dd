/*
 * Builds the smoothing domain of one edge from the one or two cells that share it. DerivativeSums
 * adds each cell's shape-function derivatives into four slots, in the order GetDomainNodes lists
 * the nodes, and the stiffness and strain methods turn those sums into the smoothed strain through
 * the shared smoothed-strain helpers. BoundaryGaussPoints instead walks the domain's closed
 * outline of edge ends and cell centroids. Energy reads the strain and stress that
 * SmoothedStrainStress stores, so that call comes first.
 */
#include "approximation/EdgeDomain.h"

#include <cmath>

#include "approximation/SmoothedStrain.h"
#include "kernel/Cell.h"
#include "kernel/Matrix.h"
#include "kernel/Node.h"

namespace quarn {

namespace {

struct Point2 {
    double x, y;
};

Point2 Centroid(const Cell& c) {
    const Node& a = *c.vertices[0];
    const Node& b = *c.vertices[1];
    const Node& d = *c.vertices[2];
    return {(a.x + b.x + d.x) * kSmoothingThird, (a.y + b.y + d.y) * kSmoothingThird};
}

}  // namespace

int EdgeDomain::BoundaryGaussPoints(int k, std::vector<BoundaryPoint>& points) const {
    // The 15-digit abscissae, not the double nearest 1/sqrt(3): the results are pinned to them.
    static constexpr double kTwoPoints[2] = {-0.577350269189626, 0.577350269189626};
    static constexpr double kTwoWeights[2] = {1.0, 1.0};
    static constexpr double kOnePoint[1] = {0.0};
    static constexpr double kOneWeight[1] = {2.0};
    if (k != 1) k = 2;
    const double* xi = k == 1 ? kOnePoint : kTwoPoints;
    const double* w = k == 1 ? kOneWeight : kTwoWeights;

    const Point2 s{startNode_->x, startNode_->y};
    const Point2 e{endNode_->x, endNode_->y};
    const Point2 c1 = Centroid(*firstCell_);
    // Each side runs from p to q; its points lie at m + (m - r) xi about its midpoint m.
    struct Side {
        Point2 p, q, r;
        int cell;
        int flag;
    };
    // The sides chain head to tail, each q being the next side's p: s, c1, e, c2 with a neighbour,
    // and e, s, c1 without one, so the outline closes.
    Side sides[4];
    int sideCount = 0;
    double domainArea = 0.0;
    if (secondCell_) {
        const Point2 c2 = Centroid(*secondCell_);
        domainArea = (firstCell_->area + secondCell_->area) * kSmoothingThird;
        sides[0] = {c1, e, e, firstCell_->number, 0};
        sides[1] = {s, c1, c1, firstCell_->number, 0};
        sides[2] = {c2, s, s, secondCell_->number, 0};
        sides[3] = {e, c2, c2, secondCell_->number, 0};
        sideCount = 4;
    } else {
        domainArea = firstCell_->area * kSmoothingThird;
        sides[0] = {e, s, s, firstCell_->number, 1};
        sides[1] = {c1, e, e, firstCell_->number, 0};
        sides[2] = {s, c1, c1, firstCell_->number, 0};
        sideCount = 3;
    }

    points.resize(static_cast<std::size_t>(sideCount * k));
    std::size_t at = 0;
    for (int i = 0; i < sideCount; ++i) {
        const Side& side = sides[i];
        const double dx = side.q.x - side.p.x;
        const double dy = side.q.y - side.p.y;
        const double length = std::sqrt(dx * dx + dy * dy);
        const double mx = (side.p.x + side.q.x) / 2.0;
        const double my = (side.p.y + side.q.y) / 2.0;
        for (int g = 0; g < k; ++g, ++at) {
            BoundaryPoint& pt = points[at];
            // Since r is q, m - r is minus half the side: xi = -0.577 puts the point 0.211 of the
            // side from q, xi = 0.577 the same distance from p, and xi = 0 at the midpoint.
            pt.x = mx + (mx - side.r.x) * xi[g];
            pt.y = my + (my - side.r.y) * xi[g];
            pt.cell = side.cell;
            // The length cancels, leaving wx = -dy w / (2 area). For a side with dx = 2, dy = 0
            // over a domain of area 1, each of two points gets wy = 2 * 1 * 0.5 = 1, and the
            // single point with weight 2 gets 2, the whole side.
            pt.wx = (length / domainArea) * (-dy / length) * (w[g] * 0.5);
            pt.wy = (length / domainArea) * (dx / length) * (w[g] * 0.5);
            pt.flag = side.flag;
        }
    }
    return static_cast<int>(at);
}

int EdgeDomain::GetDomainNodes(int nodes[4]) const {
    for (int i = 0; i < 3; ++i) nodes[i] = firstCell_->vertices[i]->number;
    if (!secondCell_) return 3;
    // Only the second cell's vertex off the shared edge goes to slot 3, since the edge's two ends
    // are already among the first three.
    for (const Node* v : secondCell_->vertices)
        if (v != firstCell_->vertices[0] && v != firstCell_->vertices[1] && v != firstCell_->vertices[2])
            nodes[3] = v->number;
    return 4;
}

double EdgeDomain::DerivativeSums(double bx[4], double by[4]) const {
    double gx[3], gy[3];
    ThirdAreaDerivatives(*firstCell_, gx, gy);
    for (int i = 0; i < 3; ++i) {
        bx[i] = gx[i];
        by[i] = gy[i];
    }
    bx[3] = by[3] = 0.0;
    // Without a second cell, slot 3 stays zero and the area is the first cell's share alone.
    if (!secondCell_) return firstCell_->area * kSmoothingThird;
    ThirdAreaDerivatives(*secondCell_, gx, gy);
    for (int i = 0; i < 3; ++i) {
        const Node* v = secondCell_->vertices[i];
        // A shared vertex adds into the first cell's slot for it, so the contributions of both
        // cells sum there; the one vertex that matches none lands in slot 3.
        int at = 3;
        for (int j = 0; j < 3; ++j)
            if (v == firstCell_->vertices[j]) at = j;
        bx[at] += gx[i];
        by[at] += gy[i];
    }
    return (secondCell_->area + firstCell_->area) * kSmoothingThird;
}

void EdgeDomain::SmoothedStiffness(const Matrix& d, int nodes[4], Matrix& k) {
    double bx[4], by[4];
    // The area member, which the error estimate multiplies by Energy, is set here only;
    // SmoothedStrainStress does not set it.
    area = DerivativeSums(bx, by);
    SmoothedStiffnessFromSums(bx, by, GetDomainNodes(nodes), area, d, k);
}

void EdgeDomain::SmoothedStrainStress(const Matrix& d) {
    double bx[4], by[4];
    const double ad = DerivativeSums(bx, by);
    // The displacements in domain-node order: the first cell's vertices, then the second
    // cell's vertex off the edge.
    double ux[4], uy[4];
    for (int i = 0; i < 3; ++i) {
        ux[i] = firstCell_->vertices[i]->ux;
        uy[i] = firstCell_->vertices[i]->uy;
    }
    const int n = GetNodeCount();
    // The fourth displacement comes from the same off-edge vertex as slot 3 of the sums, which
    // keeps ux and uy aligned with bx and by.
    if (n == 4)
        for (const Node* v : secondCell_->vertices)
            if (v != firstCell_->vertices[0] && v != firstCell_->vertices[1] && v != firstCell_->vertices[2]) {
                ux[3] = v->ux;
                uy[3] = v->uy;
            }
    double strain[3], stress[3];
    SmoothedStrainFromSums(bx, by, ux, uy, n, ad, strain);
    StressFromStrain(d, strain, stress);
    exx = strain[0];
    eyy = strain[1];
    gxy = strain[2];
    sxx = stress[0];
    syy = stress[1];
    sxy = stress[2];
}

double EdgeDomain::Energy() const { return std::fabs(0.5 * (sxx * exx + syy * eyy + sxy * gxy)); }

}  // namespace quarn
