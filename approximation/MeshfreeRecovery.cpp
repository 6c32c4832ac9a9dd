// Displacements, strains and stresses of a solved meshfree block: at the integration points
// from the cache, at the nodes and at any point from their own shape functions.
#include <algorithm>

#include "kernel/BlockAnalysis.h"
#include "kernel/Reporter.h"
#include "kernel/ShapeCache.h"

namespace quarn {

// Displacement is the sum of phi times each node's (ux, uy), strain is the sum of the shape
// derivatives times the same values, and stress is d times strain; phix and phiy are always read,
// while phi may be null.
void BlockAnalysis::FieldFromShape(int count, const int* nodes, const double* phi, const double* phix,
                                   const double* phiy, const Matrix& d, double u[2], double strain[3],
                                   double stress[3]) const {
    u[0] = u[1] = 0.0;
    strain[0] = strain[1] = strain[2] = 0.0;
    for (int i = 0; i < count; ++i) {
        const Node* n = GetNode(nodes[i]);
        // With phi null the displacement stays (0, 0), as NodeFieldFromShape passes it, since a
        // node keeps its own ux and uy.
        if (phi) {
            u[0] += phi[i] * n->ux;
            u[1] += phi[i] * n->uy;
        }
        strain[0] += phix[i] * n->ux;
        strain[1] += phiy[i] * n->uy;
        // Engineering shear: dux/dy + duy/dx, so a pure rotation of the support adds nothing here.
        strain[2] += phiy[i] * n->ux + phix[i] * n->uy;
    }
    // d is read as a 3 x 3 row-major matrix acting on (exx, eyy, gxy); row 2 gives the shear
    // stress.
    for (int r = 0; r < 3; ++r) stress[r] = d[r][0] * strain[0] + d[r][1] * strain[1] + d[r][2] * strain[2];
}

// Writes the strains and stresses of the node from its own derivatives and its own material,
// leaving its displacement untouched.
void BlockAnalysis::NodeFieldFromShape(Node& node, int count, const int* nodes, const double* phix,
                                       const double* phiy) const {
    double u[2], strain[3], stress[3];
    FieldFromShape(count, nodes, nullptr, phix, phiy, GetMaterial(node.material)->GetElasticMatrix(), u, strain,
                   stress);
    node.exx = strain[0];
    node.eyy = strain[1];
    node.gxy = strain[2];
    node.sxx = stress[0];
    node.syy = stress[1];
    node.sxy = stress[2];
}

// The point buffers are shared by PointSolution and NodalStressFromShape and hold one slot per
// support node; a MaxNodes of zero or below still leaves one slot each.
void BlockAnalysis::SizePointBuffers() {
    const std::size_t capacity = static_cast<std::size_t>(std::max(MaxNodes, 1));
    penaltyNodes_.resize(capacity);
    penaltyValues_.resize(capacity);
    pointDx_.resize(capacity);
    pointDy_.resize(capacity);
}

// Outputs are zeroed first, so a failed shape evaluation returns 0 with zero fields; the node and
// value buffers are overwritten on every call.
int BlockAnalysis::PointSolution(const GaussPoint& point, double u[2], double strain[3], double stress[3],
                                 const Matrix& d) {
    u[0] = u[1] = 0.0;
    for (int r = 0; r < 3; ++r) strain[r] = stress[r] = 0.0;
    SizePointBuffers();
    std::vector<int>& nodes = penaltyNodes_;
    std::vector<double>& phi = penaltyValues_;
    int count = 0;
    const int ok = MeshfreeShapeAtPoint(point, false, nodes.data(), count, phi.data(), pointDx_.data(),
                                        pointDy_.data());
    if (!ok) return 0;
    FieldFromShape(count, nodes.data(), phi.data(), pointDx_.data(), pointDy_.data(), d, u, strain, stress);
    return 1;
}

// Reads one cache record per integration point, in the order of the points, so the cache must have
// been written in that same order.
bool BlockAnalysis::PointStressFromCache() {
    ShapeCacheReader cache;
    if (!OpenShapeCache(cache, shape_cache::kAll)) return false;
    for (int k = 0; k < GaussPointCount; ++k) {
        GaussPoint& p = *GetGaussPoint(k);
        // Cleared before the read, so a point whose record fails keeps no stale results; points
        // before it keep their new ones.
        p.ClearResults();
        if (!NextShapeRecord(cache, k)) return false;
        double u[2], strain[3], stress[3];
        FieldFromShape(cache.Count(), cache.Nodes(), cache.Values(), cache.Dx(), cache.Dy(),
                       GetMaterial(p.material)->GetElasticMatrix(), u, strain, stress);
        p.SetDisplacement(u[0], u[1]);
        p.SetStrain(strain[0], strain[1], strain[2]);
        p.SetStress(stress[0], stress[1], stress[2]);
    }
    return cache.Finish();
}

// Stops at the first node whose support or shape fails, leaving earlier nodes set and NodeShapes
// holding only their rows.
bool BlockAnalysis::NodalStressFromShape() {
    if (MethodCode < MethodCodes::kMlsScan || MethodCode > MethodCodes::kPimCandidates) {
        Reportf("Error: the method code %d has no meshfree shape functions; the codes are 1 to 6.\n", MethodCode);
        return false;
    }
    SizePointBuffers();
    std::vector<int>& nodes = penaltyNodes_;
    std::vector<double>& phi = penaltyValues_;
    // Odd codes search around the node's coordinates; even codes take the support from the node's
    // own lists.
    const bool scan = MethodCode % 2 == 1;
    long supportSum = 0;
    NodeShapes.Clear();
    for (int k = 0; k < NodeCount; ++k) {
        Node* node = GetNode(k);
        node->exx = node->eyy = node->gxy = 0.0;
        node->sxx = node->syy = node->sxy = 0.0;
        int count = 0;
        // A node on a phase boundary belongs to both sides; any other keeps to its phase.
        if (node->phase == Node::kPhaseBoundary) {
            if (scan)
                FindSupportNodesOfPoint(node->x, node->y, nodes.data(), count, BodyOf(node));
            else
                FindSupportNodesOfNode(node->number, nodes.data(), count);
        } else if (scan) {
            FindSupportNodesOfPointInPhase(node->x, node->y, node->phase, nodes.data(), count, BodyOf(node));
        } else {
            FindSupportNodesOfNodeInPhase(node->number, node->phase, nodes.data(), count);
        }
        // A support smaller than the basis is refused before any shape function is tried.
        int ok = count >= BasisSize;
        double* px = pointDx_.data();
        double* py = pointDy_.data();
        if (ok) {
            // The codes fall into three ranges in order: MLS up to kMlsCandidates, RPIM up to
            // kRpimCandidates, PIM above that.
            if (MethodCode <= MethodCodes::kMlsCandidates)
                ok = MlsShapeAtNode(*node, nodes.data(), count, phi.data(), px, py, BasisSize);
            else if (MethodCode <= MethodCodes::kRpimCandidates)
                ok = RpimShapeAtNode(*node, nodes.data(), count, phi.data(), px, py);
            else
                ok = PimShapeAtNode(*node, nodes.data(), count, phi.data(), px, py);
        }
        if (!ok) {
            // Node numbers are reported one-based.
            Reportf("Error: the strains at node %d cannot be recovered.\n", node->number + 1);
            return false;
        }
        supportSum += count;
        NodeFieldFromShape(*node, count, nodes.data(), px, py);
        // Only the values are kept, one row per node in node order, matching the order of the
        // loop.
        NodeShapes.Append(count, nodes.data(), phi.data());
    }
    // With no nodes the mean is 0 rather than a division by zero.
    MeanSupportSize = NodeCount > 0 ? static_cast<double>(supportSum) / NodeCount : 0.0;
    return true;
}

}  // namespace quarn
