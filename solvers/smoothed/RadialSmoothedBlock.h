// The block of the radial edge-smoothed analysis: the point-interpolation edge-smoothed
// block whose boundary points take radial point interpolation values (a multiquadric basis
// with linear terms) over their cell's support list, and points on the body's boundary the
// linear values of their triangle alone. The basis's shape parameter follows the mean cell
// area, which the block's own extraction sums.
#pragma once

#include <vector>

#include "solvers/smoothed/QuadraticSmoothedBlock.h"

namespace quarn {

class RadialSmoothedBlock : public QuadraticSmoothedBlock {
public:
    // The kernel's extraction, then BlockArea: the sum of the signed areas of the block's
    // cells, counted afresh on every extraction.
    void ExtractBlock() override;

    // Side of the equilateral triangle of the mean cell area, BlockArea over the model's
    // cell count: the characteristic length dc of the basis.
    double CharacteristicLength() const;

    // Radial point interpolation values at (x, y) over n block-local nodes: one value per
    // node, with their x and y derivatives when phix and phiy are given. The multiquadric
    // (r^2 + c^2)^q has c = dc alpha_c; the three linear terms make the values reproduce
    // any linear field. Returns 1, or 0 after "Error: not invertible\n" with every value
    // 0.0 when the moment matrix is singular (fewer than three nodes, two nodes on one
    // place, nodes on one line).
    int RpimValues(double x, double y, const int* nodes, int n, double* phi, double* phix = nullptr,
                   double* phiy = nullptr);
    // RpimValues for the boundary point (x, y) of a domain in `cell` (model number); a
    // singular moment matrix adds a line naming the point and the cell, and the caller
    // ends the run.
    int PointRpimValues(double x, double y, int cell, const int* nodes, int n, double* phi);

    double BlockArea = 0.0;

    // Room for every node of a grown support list, however many the growth reaches.
    int SupportCapacity() const override { return 20; }

protected:
    // A point on the body's boundary (flagged): its triangle's three vertices, so that the
    // boundary carries the linear field of its edges. Any other point: its cell's list.
    bool FindSupportNodesOfGaussPoint(const BoundaryPoint& p, int* nodes, int& count) override;
    bool PointValues(const BoundaryPoint& p, int* nodes, int& count, double* phi) override {
        return PointRpimValues(p.x, p.y, p.cell, nodes, count, phi) != 0;
    }

private:
    // The moment matrix and the right-hand sides, kept between points so that a point
    // allocates nothing once they have grown to the largest support.
    std::vector<double> moment_, rhs_, rhsX_, rhsY_;
    std::vector<int> pivotRow_, pivotColumn_;
};

}  // namespace quarn
