/*
 * Forms the smoothed derivative terms of a node smoothing domain, and from them its stiffness, its
 * centre node's strain and stress, and its energy. The domain holds pointers to its centre, its
 * support nodes and its cells. Domain order puts the centre first and then the support nodes, and
 * FindNode, GetNodeNumbers, the sums and the stiffness rows all follow it. DerivativeSums feeds
 * both the stiffness and the strain recovery.
 */
#include "solvers/smoothed/NodeDomain.h"

#include <cmath>
#include <cstddef>

#include "kernel/Cell.h"
#include "kernel/Matrix.h"
#include "kernel/Node.h"

namespace quarn {

namespace {

// The double nearest 1/3, as every smoothed coefficient is weighted.
constexpr double kThird = 0.3333333333333333;

}  // namespace

int NodeDomain::FindNode(const Node* n) const {
    if (n == centre_) return 0;
    // This is a linear scan, so building a domain with m support nodes takes on the order of m
    // squared comparisons.
    for (std::size_t i = 0; i < support_.size(); ++i)
        if (support_[i] == n) return static_cast<int>(i) + 1;
    return -1;
}

int NodeDomain::AddSupportNode(Node* n) {
    if (!n) return -1;
    // There is no duplicate check; NodeSmoothedModel::BuildNodeCellLists calls FindNode before
    // adding.
    support_.push_back(n);
    return static_cast<int>(support_.size()) - 1;
}

int NodeDomain::AddCell(Cell* c) {
    if (!c) return -1;
    cells_.push_back(c);
    return static_cast<int>(cells_.size()) - 1;
}

int NodeDomain::GetNodeNumbers(int* numbers) const {
    // numbers must hold GetNodeCount() entries, and the centre must already be set.
    numbers[0] = centre_->number;
    for (std::size_t i = 0; i < support_.size(); ++i) numbers[i + 1] = support_[i]->number;
    return GetNodeCount();
}

void NodeDomain::DerivativeSums(NodeDomainSums& sums) const {
    const std::size_t n = static_cast<std::size_t>(GetNodeCount());
    sums.x.assign(n, 0.0);
    sums.y.assign(n, 0.0);
    for (const Cell* c : cells_) {
        const Node* v0 = c->vertices[0];
        const Node* v1 = c->vertices[1];
        const Node* v2 = c->vertices[2];
        // Divided by 2A, then multiplied by A and the factor, so that the area cancels
        // whatever its size.
        const double a = c->area, twoA = 2.0 * a;
        // Each entry is vertex j's linear shape-function derivative times A/3. For the triangle
        // (0,0), (1,0), (0,1), A = 0.5 and gx = {-1/6, 1/6, 0}.
        const double gx[3] = {(v1->y - v2->y) / twoA * a * kThird, (v2->y - v0->y) / twoA * a * kThird,
                              (v0->y - v1->y) / twoA * a * kThird};
        const double gy[3] = {(v1->x - v2->x) / twoA * a * -kThird, (v2->x - v0->x) / twoA * a * -kThird,
                              (v0->x - v1->x) / twoA * a * -kThird};
        for (int j = 0; j < 3; ++j) {
            // Every vertex of each cell must be the centre or a support node, so that FindNode
            // gives a valid slot.
            const std::size_t at = static_cast<std::size_t>(FindNode(c->vertices[j]));
            sums.x[at] += gx[j];
            sums.y[at] += gy[j];
        }
    }
}

void NodeDomain::NodeDomainStiffness(const Matrix& d, int* nodes, Matrix& k, NodeDomainSums& sums) const {
    DerivativeSums(sums);
    const int n = GetNodeNumbers(nodes);
    // Each B carries a factor 1/area, so B^T D B times area leaves one division by area.
    const double area = centre_->area;
    const double* bx = sums.x.data();
    const double* by = sums.y.data();
    const double* d0 = d[0];
    const double* d1 = d[1];
    const double* d2 = d[2];
    for (int i = 0; i < n; ++i) {
        // Rows x and y of node i's B^T times D.
        const double ax[3] = {bx[i] * d0[0] + by[i] * d2[0], bx[i] * d0[1] + by[i] * d2[1],
                              bx[i] * d0[2] + by[i] * d2[2]};
        const double ay[3] = {by[i] * d1[0] + bx[i] * d2[0], by[i] * d1[1] + bx[i] * d2[1],
                              by[i] * d1[2] + bx[i] * d2[2]};
        double* kx = k[2 * i];
        double* ky = k[2 * i + 1];
        for (int j = 0; j < n; ++j) {
            // With B_j = [bx 0; 0 by; by bx], these are the four entries coupling node i's x and y
            // rows to node j's x and y columns.
            kx[2 * j] = (ax[0] * bx[j] + ax[2] * by[j]) / area;
            kx[2 * j + 1] = (ax[1] * by[j] + ax[2] * bx[j]) / area;
            ky[2 * j] = (ay[0] * bx[j] + ay[2] * by[j]) / area;
            ky[2 * j + 1] = (ay[1] * by[j] + ay[2] * bx[j]) / area;
        }
    }
}

void NodeDomain::NodeDomainStrainStress(const Matrix& d, NodeDomainSums& sums) const {
    DerivativeSums(sums);
    double e[3] = {sums.x[0] * centre_->ux, sums.y[0] * centre_->uy,
                   sums.y[0] * centre_->ux + sums.x[0] * centre_->uy};
    for (std::size_t i = 0; i < support_.size(); ++i) {
        const Node* v = support_[i];
        e[0] += sums.x[i + 1] * v->ux;
        e[1] += sums.y[i + 1] * v->uy;
        e[2] += sums.y[i + 1] * v->ux + sums.x[i + 1] * v->uy;
    }
    Node& c = *centre_;
    c.exx = e[0] / c.area;
    c.eyy = e[1] / c.area;
    c.gxy = e[2] / c.area;
    c.sxx = d[0][0] * c.exx + d[0][1] * c.eyy + d[0][2] * c.gxy;
    c.syy = d[1][0] * c.exx + d[1][1] * c.eyy + d[1][2] * c.gxy;
    c.sxy = d[2][0] * c.exx + d[2][1] * c.eyy + d[2][2] * c.gxy;
}

double NodeDomain::Energy() const {
    const Node& c = *centre_;
    // The absolute value keeps a domain from lowering the summed energy.
    return std::fabs(0.5 * (c.sxx * c.exx + c.syy * c.eyy + c.sxy * c.gxy)) * c.area;
}

}  // namespace quarn
