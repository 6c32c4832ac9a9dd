/*
 * Shared arithmetic of strain smoothing over linear triangles. Callers sum ThirdAreaDerivatives
 * over the triangles that touch a smoothing domain, per domain node. They then pass those sums and
 * the domain area to SmoothedStiffnessFromSums for the domain's stiffness, and to
 * SmoothedStrainFromSums for its strain. StressFromStrain turns that strain into stress through
 * the same D.
 */
#include "approximation/SmoothedStrain.h"

#include <cmath>

#include "kernel/Cell.h"
#include "kernel/Matrix.h"
#include "kernel/Node.h"

namespace quarn {

void ThirdAreaDerivatives(const Cell& c, double gx[3], double gy[3]) {
    const Node* v0 = c.vertices[0];
    const Node* v1 = c.vertices[1];
    const Node* v2 = c.vertices[2];
    const double a = c.area, twoA = 2.0 * a;
    // Shape function 0's x-derivative is (y1 - y2) / 2A. For corners (0,0), (1,0), (0,1) with area
    // 0.5 this gives (0 - 1) / 1 * 0.5 / 3 = -1/6.
    gx[0] = (v1->y - v2->y) / twoA * a * kSmoothingThird;
    gx[1] = (v2->y - v0->y) / twoA * a * kSmoothingThird;
    gx[2] = (v0->y - v1->y) / twoA * a * kSmoothingThird;
    gy[0] = (v1->x - v2->x) / twoA * a * -kSmoothingThird;
    gy[1] = (v2->x - v0->x) / twoA * a * -kSmoothingThird;
    gy[2] = (v0->x - v1->x) / twoA * a * -kSmoothingThird;
}

void SmoothedStiffnessProduct(const double* bx, const double* by, int n, const Matrix& d, Matrix& k,
                              double scale) {
    const double* d0 = d[0];
    const double* d1 = d[1];
    const double* d2 = d[2];
    for (int i = 0; i < n; ++i) {
        // Rows x and y of node i's B^T times D.
        const double xi = bx[i] * scale, yi = by[i] * scale;
        // Row x of B^T is [bx, 0, by], so its product with D mixes rows 0 and 2 of D. Row y, [0,
        // by, bx], mixes rows 1 and 2.
        const double ax[3] = {xi * d0[0] + yi * d2[0], xi * d0[1] + yi * d2[1], xi * d0[2] + yi * d2[2]};
        const double ay[3] = {yi * d1[0] + xi * d2[0], yi * d1[1] + xi * d2[1], yi * d1[2] + xi * d2[2]};
        double* kx = k[2 * i];
        double* ky = k[2 * i + 1];
        for (int j = 0; j < n; ++j) {
            const double xj = bx[j] * scale, yj = by[j] * scale;
            kx[2 * j] = ax[0] * xj + ax[2] * yj;
            kx[2 * j + 1] = ax[1] * yj + ax[2] * xj;
            ky[2 * j] = ay[0] * xj + ay[2] * yj;
            ky[2 * j + 1] = ay[1] * yj + ay[2] * xj;
        }
    }
}

void SmoothedStiffnessFromSums(const double* bx, const double* by, int n, double area, const Matrix& d, Matrix& k) {
    // Scaling each B by 1/sqrt|area| divides the product by |area| once: for area 4 the factor is
    // 0.5 per side, 0.25 in all. A negative area needs the sign flip below to match division by
    // the signed area.
    SmoothedStiffnessProduct(bx, by, n, d, k, 1.0 / std::sqrt(std::fabs(area)));
    if (area < 0.0)
        for (int r = 0; r < 2 * n; ++r) {
            double* row = k[r];
            for (int s = 0; s < 2 * n; ++s) row[s] = -row[s];
        }
}

void SmoothedStrainFromSums(const double* bx, const double* by, const double* ux, const double* uy, int n,
                            double area, double strain[3]) {
    double e[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < n; ++i) {
        e[0] += bx[i] * ux[i] / area;
        e[1] += by[i] * uy[i] / area;
        e[2] += (by[i] * ux[i] + bx[i] * uy[i]) / area;
    }
    for (int i = 0; i < 3; ++i) strain[i] = e[i];
}

void StressFromStrain(const Matrix& d, const double strain[3], double stress[3]) {
    for (int r = 0; r < 3; ++r) stress[r] = d[r][0] * strain[0] + d[r][1] * strain[1] + d[r][2] * strain[2];
}

}  // namespace quarn
