#include "approximation/EdgeDomain.h"

#include <cmath>

#include "kernel/Cell.h"
#include "kernel/Matrix.h"
#include "kernel/Node.h"

namespace quarn {

namespace {

// The double nearest 1/3, as every smoothed coefficient is weighted.
constexpr double kThird = 0.3333333333333333;

// Shape-function derivatives of the cell times a third of its area: divided by 2A, then
// multiplied by A and the factor, so that the area cancels whatever its size or sign.
void WeightedDerivatives(const Cell& c, double gx[3], double gy[3]) {
    const Node* v0 = c.vertices[0];
    const Node* v1 = c.vertices[1];
    const Node* v2 = c.vertices[2];
    const double a = c.area, twoA = 2.0 * a;
    gx[0] = (v1->y - v2->y) / twoA * a * kThird;
    gx[1] = (v2->y - v0->y) / twoA * a * kThird;
    gx[2] = (v0->y - v1->y) / twoA * a * kThird;
    gy[0] = (v1->x - v2->x) / twoA * a * -kThird;
    gy[1] = (v2->x - v0->x) / twoA * a * -kThird;
    gy[2] = (v0->x - v1->x) / twoA * a * -kThird;
}

}  // namespace

int EdgeDomain::GetDomainNodes(int nodes[4]) const {
    for (int i = 0; i < 3; ++i) nodes[i] = firstCell_->vertices[i]->number;
    if (!secondCell_) return 3;
    for (const Node* v : secondCell_->vertices)
        if (v != firstCell_->vertices[0] && v != firstCell_->vertices[1] && v != firstCell_->vertices[2])
            nodes[3] = v->number;
    return 4;
}

double EdgeDomain::DerivativeSums(double bx[4], double by[4]) const {
    double gx[3], gy[3];
    WeightedDerivatives(*firstCell_, gx, gy);
    for (int i = 0; i < 3; ++i) {
        bx[i] = gx[i];
        by[i] = gy[i];
    }
    bx[3] = by[3] = 0.0;
    if (!secondCell_) return firstCell_->area * kThird;
    WeightedDerivatives(*secondCell_, gx, gy);
    for (int i = 0; i < 3; ++i) {
        const Node* v = secondCell_->vertices[i];
        int at = 3;
        for (int j = 0; j < 3; ++j)
            if (v == firstCell_->vertices[j]) at = j;
        bx[at] += gx[i];
        by[at] += gy[i];
    }
    return (secondCell_->area + firstCell_->area) * kThird;
}

void EdgeDomain::SmoothedStiffness(const Matrix& d, int nodes[4], Matrix& k) {
    double bx[4], by[4];
    area = DerivativeSums(bx, by);
    const int n = GetDomainNodes(nodes);
    const double* d0 = d[0];
    const double* d1 = d[1];
    const double* d2 = d[2];
    for (int i = 0; i < n; ++i) {
        // Rows x and y of node i's B^T times D (times the area, divided out below).
        const double ax[3] = {bx[i] * d0[0] + by[i] * d2[0], bx[i] * d0[1] + by[i] * d2[1],
                              bx[i] * d0[2] + by[i] * d2[2]};
        const double ay[3] = {by[i] * d1[0] + bx[i] * d2[0], by[i] * d1[1] + bx[i] * d2[1],
                              by[i] * d1[2] + bx[i] * d2[2]};
        double* kx = k[2 * i];
        double* ky = k[2 * i + 1];
        for (int j = 0; j < n; ++j) {
            kx[2 * j] = (ax[0] * bx[j] + ax[2] * by[j]) / area;
            kx[2 * j + 1] = (ax[1] * by[j] + ax[2] * bx[j]) / area;
            ky[2 * j] = (ay[0] * bx[j] + ay[2] * by[j]) / area;
            ky[2 * j + 1] = (ay[1] * by[j] + ay[2] * bx[j]) / area;
        }
    }
}

void EdgeDomain::SmoothedStrainStress(const Matrix& d) {
    double bx[4], by[4];
    const double ad = DerivativeSums(bx, by);
    int nodes[4];
    const int n = GetDomainNodes(nodes);
    const Cell* cells[2] = {firstCell_, secondCell_};
    // The displacements in domain-node order: the first cell's vertices, then the fourth node.
    const Node* at[4] = {firstCell_->vertices[0], firstCell_->vertices[1], firstCell_->vertices[2], nullptr};
    if (n == 4)
        for (const Node* v : cells[1]->vertices)
            if (v->number == nodes[3]) at[3] = v;
    double e[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < n; ++i) {
        e[0] += bx[i] * at[i]->ux / ad;
        e[1] += by[i] * at[i]->uy / ad;
        e[2] += (by[i] * at[i]->ux + bx[i] * at[i]->uy) / ad;
    }
    exx = e[0];
    eyy = e[1];
    gxy = e[2];
    sxx = d[0][0] * exx + d[0][1] * eyy + d[0][2] * gxy;
    syy = d[1][0] * exx + d[1][1] * eyy + d[1][2] * gxy;
    sxy = d[2][0] * exx + d[2][1] * eyy + d[2][2] * gxy;
}

double EdgeDomain::Energy() const { return std::fabs(0.5 * (sxx * exx + syy * eyy + sxy * gxy)); }

}  // namespace quarn
