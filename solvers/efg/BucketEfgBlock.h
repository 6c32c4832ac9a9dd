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
    // The kernel's penalty terms keep the kernel's forms, which under the bucket search take
    // the same plain weights and give the same values.
    int MlsShapeAtPoint(double x, double y, const int* nodes, int n, double* phi, double* phix, double* phiy, int m);
    // A point on the boundary with `sides` is seen from those sides of the material.
    int MlsValuesAtPoint(double x, double y, const int* nodes, int n, double* phi, int m,
                         const MaterialSides& sides = {});
    int MlsShapeAtNode(const Node& node, const int* nodes, int n, double* phi, double* phix, double* phiy, int m);

    // The block driver of this program: the meshfree preparation with the bucket grid always
    // built, this block's cache and its load assembly (penalty terms first). False after a
    // message; the block is then not fit to be solved. (It hides the finite-element
    // Prepare, which this block never takes.)
    bool Prepare();

    // The operations below find supports by scanning the block's nodes against their radii
    // and take this block's shape functions. Each stops at the first point whose support or
    // shape functions fail, after a line naming the point, and returns false (0).

    // An integration point's support, in its phase, by the scan of the block's nodes, and
    // this block's shape functions there: what the cache and the slender cells' stiffness
    // points take (OwnIntegrationShapes).
    BucketEfgBlock();
    // A zeroed force vector of the skyline's size, then penalty terms of the prescribed nodes
    // and segments, distributed loads, point loads and, with gravity on, the body force (read
    // from the cache). The penalty terms also go into the store, which must be allocated.
    bool AssembleLoads();
    // Every distributed load over four points per segment (per part of it, SegmentPieces),
    // each point's traction spread over its support by the shape values seen from the
    // segment's side of the material (SegmentSites).
    bool AssembleDistributedLoads(std::vector<double>& force);
    // Every point load at its node's position and site (NodeSite) through AddPointLoad.
    bool AssemblePointLoads(std::vector<double>& force);
    // (fx, fy) at (x, y) shared among the point's support nodes (of the site's body, the
    // loaded node's) by their shape values seen from the site's side, which do not
    // interpolate: the loaded node keeps only its share.
    bool AddPointLoad(double x, double y, double fx, double fy, std::vector<double>& force, const LoadSite& site = {});
    // Strain and stress of every node from the shape functions at the node; a node on a phase
    // boundary takes its support from every phase, any other node from its own.
    bool NodalStressFromShape();
    // Displacement, strain and stress = d strain at (x, y) over the support from every phase
    // (of `body`, when the point's is known); all outputs 0.0 when it returns 0.
    int PointSolution(double x, double y, double u[2], double strain[3], double stress[3], const Matrix& d,
                      int body = kAnyBody);
    // The node-based estimate of the kernel with this block's point solution at the
    // centroids; 1, 0 or -1 as there (or kEstimateFailed). The block ratio stays in ErrorRatio.
    int ErrorEstimate();

protected:
    // The integration points from the cache first: the estimate needs their energies.
    bool RecoverFromSolution() override { return !Meshfree || (PointStressFromCache() && NodalStressFromShape()); }

private:
    // Work arrays of one support, MaxNodes entries each, kept between calls.
    std::vector<int> support_;
    std::vector<double> phi_, phix_, phiy_;
    void SizeSupport();

    // The shared core; `at` is the node of the node form (its weights measure from it), and
    // phix and phiy are null for the values alone.
    int MlsAt(double x, double y, const Node* at, const int* nodes, int n, double* phi, double* phix, double* phiy,
              int m, const MaterialSides& sides = {});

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
