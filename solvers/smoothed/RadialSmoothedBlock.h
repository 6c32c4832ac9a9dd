// The block of the radial edge-smoothed analysis: the point-interpolation edge-smoothed
// block whose boundary points take radial point interpolation values (a multiquadric basis
// with linear terms) over their cell's support list, and points on the body's boundary the
// linear values of their triangle alone. The basis's shape parameter follows the mean cell
// area, which the block's own extraction sums, and, where a support is much finer than that
// (a graded mesh, fans of slender cells), the support's own spacing.
#pragma once

#include <array>
#include <unordered_map>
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
    // PointRpimValues, with the inverted moment matrix of the point's support taken from an
    // earlier point of the same support where there was one; values that miss the linear
    // field (ReproducesLinearField) end the run.
    bool PointValues(const BoundaryPoint& p, int* nodes, int& count, double* phi) override;
    // The assembly of QuadraticSmoothedBlock. The moment matrix depends on the support
    // alone, and all the points of a cell that are flagged alike share their support (a
    // dozen points for most cells), so each support's matrix is built and inverted once,
    // kept while points of it remain, and then freed.
    bool AssembleDomains() override;

private:
    // Where the moment matrix of a support measures from, the centre of the support's
    // bounding box, along which axes and in what length: the characteristic length dc (1
    // should the block have no area), or, for a support whose own spacing (the spread of its
    // nodes, or the spacing of its closest three where that is less) is below dc by more than
    // kFinestSpacing (a mesh graded towards a spot, a face split finer than the rest, a face
    // cut into fans of slender cells), kFinestSpacing times that spacing; the shape parameter
    // is less again for a run that much finer than the support's spread (a fan's run beside
    // its apex). A support up to kLongestSupport times as long as wide (its nodes' spreads
    // along their principal axes) is measured along x and y; a longer one along its principal
    // axes, its width stretched until it is that long, so that the multiquadric, whose shape
    // parameter is several dc, does not lie flat across it.
    static constexpr double kLongestSupport = 4.0;
    static constexpr double kFinestSpacing = 2.0;
    struct Frame {
        double x = 0.0, y = 0.0, length = 1.0;
        // The characteristic length in the frame's unit: the shape parameter is this times
        // alpha_c (1, but for a block without area and for a fan's run).
        double spacing = 1.0;
        // Rows of the turn into the frame's axes, the second times the stretch across.
        double ux = 1.0, uy = 0.0, vx = 0.0, vy = 1.0;
        double U(double px, double py) const { return (ux * (px - x) + uy * (py - y)) / length; }
        double V(double px, double py) const { return (vx * (px - x) + vy * (py - y)) / length; }
    };
    Frame SupportFrame(const int* nodes, int n);
    // The spacing of the closest three of the n nodes: the least distance from a node to the
    // second nearest of the others, in the frame `f` (on its scale, its stretch across
    // included); infinite where no three nodes lie apart.
    double RunSpacing(const Frame& f, const int* nodes, int n);
    // A moment matrix inverted for one support, in the support's frame, both kept while
    // points of that support remain.
    struct KeptInverse {
        std::vector<int> nodes;
        Frame frame;
        std::vector<double> inverse;
        bool invertible = false;
    };
    // The values of RpimValues; with `kept`, the frame and inverse are taken from it, or
    // built and left in it when it holds none yet.
    int Interpolate(double x, double y, const int* nodes, int n, KeptInverse* kept, double* phi, double* phix,
                    double* phiy);
    // Builds the moment matrix of the support in `moment`, in its frame `f`, and inverts it
    // in place; false when it is singular.
    bool InvertMoment(const int* nodes, int n, const Frame& f, std::vector<double>& moment);
    // Whether the values phi of the n nodes at p reproduce 1, x and y, which they do but for
    // the rounding of a moment matrix that can be inverted, but only just: their sums against 1
    // and against the nodes' offsets from p (in units of the farthest node's) to the limit
    // of the meshfree programs' shape functions. Else one line says where, by how much and
    // what to do, and the result is false.
    bool ReproducesLinearField(const BoundaryPoint& p, const int* nodes, int n, const double* phi) const;
    // A point's support by its cell and flag.
    static long SupportKey(const BoundaryPoint& p) { return 2L * p.cell + (p.flag ? 1 : 0); }

    // The moment matrix and the right-hand sides, kept between points so that a point
    // allocates nothing once they have grown to the largest support.
    std::vector<double> moment_, rhs_, rhsX_, rhsY_;
    std::vector<int> pivotRow_, pivotColumn_;
    // The support's nodes in its frame, while RunSpacing measures them.
    std::vector<std::array<double, 2>> placed_;
    // While the domains are assembled: the points of each support still to come (by
    // SupportKey), and the inverses of the supports in use.
    std::vector<int> pointsToCome_;
    std::unordered_map<long, KeptInverse> kept_;
};

}  // namespace quarn
