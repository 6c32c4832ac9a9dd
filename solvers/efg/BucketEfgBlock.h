// The block of the bucket-search element-free Galerkin analysis. Its moving-least-squares
// shape functions take the plain cubic-spline weights of each support node's own radius,
// whatever the search mode, and invert the moment matrix as a full m x m Matrix by the
// symmetric method, so any basis size works.
#pragma once

#include <vector>

#include "kernel/BlockAnalysis.h"
#include "kernel/Matrix.h"

namespace quarn {

class BucketEfgBlock : public BlockAnalysis {
public:
    // One value per support node (block-local numbers, n of them) at (x, y), or at the node
    // with its x and y derivatives, over the first m basis terms. Returns 1, or 0 when the
    // moment matrix cannot be inverted: the inversion has then reported "Error: not
    // invertible\n", every output is 0.0 and the caller decides what the failure means.
    int MlsShapeAtPoint(double x, double y, const int* nodes, int n, double* phi, double* phix, double* phiy, int m);
    int MlsValuesAtPoint(double x, double y, const int* nodes, int n, double* phi, int m);
    int MlsShapeAtNode(const Node& node, const int* nodes, int n, double* phi, double* phix, double* phiy, int m);

private:
    // The shared core; `at` is the node of the node form (its weights measure from it), and
    // phix and phiy are null for the values alone.
    int MlsAt(double x, double y, const Node* at, const int* nodes, int n, double* phi, double* phix, double* phiy,
              int m);

    // Work storage kept between calls, so that an evaluation allocates little once it has
    // grown to the largest support; no result carries over from one call to the next.
    struct MlsScratch {
        std::vector<double> w, wx, wy;
        std::vector<double> p0, p0x, p0y, gamma, gammaX, gammaY;
        Matrix basis;                     // P, n x m
        Matrix b, bx, by;                 // P^T W and its derivatives, m x n
        Matrix a, ax, ay;                 // moment matrix and its derivatives, m x m
        Matrix ainv, ainvX, ainvY, product;
    };
    MlsScratch mls_;
};

}  // namespace quarn
