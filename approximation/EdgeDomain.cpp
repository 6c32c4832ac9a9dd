#include "approximation/EdgeDomain.h"

#include <cmath>

#include "approximation/SmoothedStrain.h"
#include "kernel/Cell.h"
#include "kernel/Matrix.h"
#include "kernel/Node.h"

namespace quarn {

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
    ThirdAreaDerivatives(*firstCell_, gx, gy);
    for (int i = 0; i < 3; ++i) {
        bx[i] = gx[i];
        by[i] = gy[i];
    }
    bx[3] = by[3] = 0.0;
    if (!secondCell_) return firstCell_->area * kSmoothingThird;
    ThirdAreaDerivatives(*secondCell_, gx, gy);
    for (int i = 0; i < 3; ++i) {
        const Node* v = secondCell_->vertices[i];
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
