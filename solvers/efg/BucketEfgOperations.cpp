// The block operations of the bucket-search element-free Galerkin program that take its own
// shape functions: the cache, the force vector, the nodal and point recovery and the
// estimate. A support that falls short or a moment matrix that cannot be inverted stops the
// operation: going on would spread loads or recover stresses with values of no meaning.
#include <algorithm>
#include <array>
#include <cstddef>

#include "kernel/Node.h"
#include "kernel/Reporter.h"
#include "kernel/ShapeCache.h"
#include "solvers/efg/BucketEfgBlock.h"

namespace quarn {

// The arrays hold at least one entry, so their data pointers refer to storage even when MaxNodes
// is 0 or less; a support search must write no more than this many nodes.
void BucketEfgBlock::SizeSupport() {
    const std::size_t capacity = static_cast<std::size_t>(std::max(MaxNodes, 1));
    support_.resize(capacity);
    phi_.resize(capacity);
    phix_.resize(capacity);
    phiy_.resize(capacity);
}

bool BucketEfgBlock::Prepare() {
    // The true asks the meshfree preparation for the bucket grid, and the lambda hands it this
    // block's own load assembly, which it runs in place of the finite-element one.
    return PrepareMeshfreeWith(true, [this] { return AssembleLoads(); });
}

// --- integration points -----------------------------------------------------------------

BucketEfgBlock::BucketEfgBlock() {
    // The count starts at zero for each point, and the search keeps to the point's phase and the
    // body of its cell; the shape functions are formed only when the search succeeded, and their 1
    // or 0 becomes the result.
    OwnIntegrationShapes = [this](const GaussPoint& p, int* nodes, int& count, double* phi, double* phix,
                                  double* phiy) {
        count = 0;
        return FindSupportNodesOfPointInPhase(p.x, p.y, p.phase, nodes, count, BodyOfCell(p.cell)) &&
               MlsShapeAtPoint(p.x, p.y, nodes, count, phi, phix, phiy, BasisSize);
    };
}

// --- loads ------------------------------------------------------------------------------

bool BucketEfgBlock::AssembleLoads() {
    // The force vector is rebuilt from zeros at the skyline's size on every call; the first part
    // that fails returns false and leaves the vector partly filled.
    Force.assign(static_cast<std::size_t>(Skyline.EquationCount()), 0.0);
    if (!ApplyPenaltyNodes(PenaltyFactor, Force) || !ApplyPenaltySegments(PenaltyFactor, Force)) return false;
    if (!AssembleDistributedLoads(Force) || !AssemblePointLoads(Force)) return false;
    // The body force is added only when gravity is on; otherwise the loads end here with success.
    return Model->GravityFlag == 0 || AssembleBodyForce(Force);
}

bool BucketEfgBlock::AssembleDistributedLoads(std::vector<double>& force) {
    // The support arrays are resized first, since MaxNodes may have changed since the last call.
    SizeSupport();
    double tx = 0.0, ty = 0.0;
    std::vector<double> x, y, w;
    for (const DistributedLoad& load : DistributedLoads) {
        const std::array<LoadSite, 2> sites = SegmentSites(load);
        // The point arrays are reused from load to load; the count returned says how many of their
        // entries belong to this load.
        const std::size_t points = static_cast<std::size_t>(load.GaussPoints(4, SegmentPieces(load), x, y, w));
        for (std::size_t j = 0; j < points; ++j) {
            // A point computed on a vertical or horizontal segment can fall an ulp outside
            // its box; it still lies on the segment.
            if (!load.InterpolateLinear(x[j], y[j], tx, ty)) load.InterpolateNearest(x[j], y[j], tx, ty);
            // The first half of the points takes the first site and the rest the second: with 8
            // points, j 0 to 3 take site 0 and j 4 to 7 site 1; with 5 points, j 0 to 2 take site
            // 0.
            const LoadSite& site = sites[2 * j < points ? 0 : 1];
            int count = 0;
            if (!FindSupportNodesOfPoint(x[j], y[j], support_.data(), count, site.body) ||
                !MlsValuesAtPoint(x[j], y[j], support_.data(), count, phi_.data(), BasisSize, site.sides)) {
                Reportf("Error: the distributed load at (%g, %g) cannot be spread over its support.\n", x[j], y[j]);
                return false;
            }
            for (int i = 0; i < count; ++i) {
                const std::size_t ii = static_cast<std::size_t>(i);
                // Each node has two entries, x at the even one and y at the odd one: node 5 adds
                // to entries 10 and 11.
                const std::size_t e = 2 * static_cast<std::size_t>(support_[ii]);
                // The traction at the point, weighted by the node's shape value and the point's
                // integration weight.
                force[e] += tx * phi_[ii] * w[j];
                force[e + 1] += ty * phi_[ii] * w[j];
            }
        }
    }
    return true;
}

bool BucketEfgBlock::AssemblePointLoads(std::vector<double>& force) {
    for (const IntensiveLoad& load : PointLoads)
        if (!AddPointLoad(load.node->x, load.node->y, load.fx, load.fy, force, NodeSite(load.node))) return false;
    return true;
}

bool BucketEfgBlock::AddPointLoad(double x, double y, double fx, double fy, std::vector<double>& force,
                                  const LoadSite& site) {
    SizeSupport();
    int count = 0;
    if (!FindSupportNodesOfPoint(x, y, support_.data(), count, site.body) ||
        !MlsValuesAtPoint(x, y, support_.data(), count, phi_.data(), BasisSize, site.sides)) {
        Reportf("Error: the point load at (%g, %g) cannot be spread over its support.\n", x, y);
        return false;
    }
    for (int i = 0; i < count; ++i) {
        const std::size_t ii = static_cast<std::size_t>(i);
        const std::size_t e = 2 * static_cast<std::size_t>(support_[ii]);
        // Unlike a distributed load, there is no integration weight: the whole force is shared out
        // by the shape values alone.
        force[e] += fx * phi_[ii];
        force[e + 1] += fy * phi_[ii];
    }
    return true;
}

// --- recovery ---------------------------------------------------------------------------

bool BucketEfgBlock::NodalStressFromShape() {
    SizeSupport();
    long supportSum = 0;
    // One entry is appended per node, in node order, so entry k belongs to node k once all nodes
    // have succeeded.
    NodeShapes.Clear();
    for (int k = 0; k < NodeCount; ++k) {
        Node* node = GetNode(k);
        // The fields are cleared before the search, so a node that fails keeps zeros.
        node->exx = node->eyy = node->gxy = 0.0;
        node->sxx = node->syy = node->sxy = 0.0;
        int count = 0;
        // A node on a phase boundary belongs to both sides; any other keeps to its phase.
        const int found = node->phase == Node::kPhaseBoundary
                              ? FindSupportNodesOfPoint(node->x, node->y, support_.data(), count, BodyOf(node))
                              : FindSupportNodesOfPointInPhase(node->x, node->y, node->phase, support_.data(), count,
                                                               BodyOf(node));
        if (!found ||
            !MlsShapeAtNode(*node, support_.data(), count, phi_.data(), phix_.data(), phiy_.data(), BasisSize)) {
            // Node numbers are printed counting from 1.
            Reportf("Error: the strains at node %d at (%g, %g) cannot be recovered.\n", node->number + 1, node->x,
                    node->y);
            return false;
        }
        supportSum += count;
        NodeFieldFromShape(*node, count, support_.data(), phix_.data(), phiy_.data());
        NodeShapes.Append(count, support_.data(), phi_.data());
    }
    // For supports of 10, 12 and 14 nodes, the mean is 36 / 3 = 12.0; a block with no nodes gets
    // 0.0.
    MeanSupportSize = NodeCount > 0 ? static_cast<double>(supportSum) / NodeCount : 0.0;
    return true;
}

int BucketEfgBlock::PointSolution(double x, double y, double u[2], double strain[3], double stress[3],
                                  const Matrix& d, int body) {
    // The outputs are zeroed first, so a failed search or shape leaves them all 0.0.
    u[0] = u[1] = 0.0;
    for (int r = 0; r < 3; ++r) strain[r] = stress[r] = 0.0;
    SizeSupport();
    int count = 0;
    if (!FindSupportNodesOfPoint(x, y, support_.data(), count, body) ||
        !MlsShapeAtPoint(x, y, support_.data(), count, phi_.data(), phix_.data(), phiy_.data(), BasisSize)) {
        Reportf("Error: the shape functions at (%g, %g) cannot be formed.\n", x, y);
        return 0;
    }
    FieldFromShape(count, support_.data(), phi_.data(), phix_.data(), phiy_.data(), d, u, strain, stress);
    return 1;
}

// --- the estimate -----------------------------------------------------------------------

int BucketEfgBlock::ErrorEstimate() {
    double ratio = 0.0;
    // The ratio filled here is not used; each centroid's solution is taken over the support from
    // the body of its cell.
    return EstimateFromCentroids(ratio, [this](const GaussPoint& centroid, double u[2], double strain[3],
                                               double stress[3], const Matrix& d) {
        return PointSolution(centroid.x, centroid.y, u, strain, stress, d, BodyOfCell(centroid.cell));
    });
}

}  // namespace quarn
