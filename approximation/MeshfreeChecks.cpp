// Checks of a meshfree block that stop it with a message before wrong numbers come out:
// nodes where phase groups meet without an interface, and cache records that are not the
// shape functions of their integration point.
#include <algorithm>
#include <cmath>
#include <string>

#include "kernel/BlockAnalysis.h"
#include "kernel/Reporter.h"
#include "kernel/ShapeCache.h"

namespace quarn {

namespace {

// How far a record may miss an identity of its basis, as a fraction of the size of the sum's
// terms. Round-off in the moment matrices leaves about 1e-15 on ordinary supports; a record
// of another point misses a linear field by a good part of the distance between the
// points, and a damaged value by its damage.
constexpr double kReproductionTolerance = 1e-6;

// A sum with the sum of the magnitudes of its terms.
struct Sum {
    double value = 0.0;
    double scale = 0.0;
    void Add(double term) {
        value += term;
        scale += std::fabs(term);
    }
    // True when the sum is `expected` to the tolerance (false for anything not a number).
    bool Is(double expected) const {
        return std::fabs(value - expected) <= kReproductionTolerance * std::max(scale, std::fabs(expected));
    }
};

// Whether the record `values` of `count` nodes reproduces 1 (and, with `linear`, x - xp and
// y - yp) at (xp, yp) as a value (`derivative` -1), an x derivative (0) or a y derivative (1).
bool Reproduces(const BlockAnalysis& block, const int* nodes, const double* values, int count, double xp, double yp,
                bool linear, int derivative) {
    Sum constant, x, y;
    for (int i = 0; i < count; ++i) {
        const Node* n = block.GetNode(nodes[i]);
        constant.Add(values[i]);
        x.Add(values[i] * (n->x - xp));
        y.Add(values[i] * (n->y - yp));
    }
    if (!constant.Is(derivative < 0 ? 1.0 : 0.0)) return false;
    if (!linear) return true;
    return x.Is(derivative == 0 ? 1.0 : 0.0) && y.Is(derivative == 1 ? 1.0 : 0.0);
}

}  // namespace

bool BlockAnalysis::OpenShapeCache(ShapeCacheReader& cache, int which) {
    return cache.Open(ShapeCacheNames(), which, GaussPointCount, NodeCount, MaxNodes, &CacheSupports);
}

bool BlockAnalysis::NextShapeRecord(ShapeCacheReader& cache, int k) {
    if (!cache.Next()) return false;
    // Moving least squares reproduces its basis (linear from three terms on), polynomial
    // interpolation at least the constant; radial interpolation has no such identity.
    const bool mls = MethodCode == MethodCodes::kMlsScan || MethodCode == MethodCodes::kMlsCandidates;
    const bool pim = MethodCode == MethodCodes::kPimScan || MethodCode == MethodCodes::kPimCandidates;
    if (!mls && !pim) return true;
    const bool linear = mls && BasisSize >= 3;
    const GaussPoint& p = *GetGaussPoint(k);
    const double* columns[3] = {cache.Values(), cache.Dx(), cache.Dy()};
    for (int c = 0; c < 3; ++c) {
        if (!(cache.Which() & (1 << c))) continue;
        if (!Reproduces(*this, cache.Nodes(), columns[c], cache.Count(), p.x, p.y, linear, c - 1))
            return cache.Fail(c + 1, "is corrupt: its record of integration point " + std::to_string(k + 1) +
                                         " holds no shape functions of that point");
    }
    return true;
}

bool BlockAnalysis::CheckPhaseInterfaces() {
    for (int k = 0; k < NodeCount; ++k) {
        const Node* node = GetNode(k);
        if (node->phase != Node::kPhaseBoundary) continue;
        const IndexList& cells = Model->NodeCells[static_cast<std::size_t>(node->number)];
        for (int c : cells) {
            const int phase = Model->Cells[static_cast<std::size_t>(c)].phase;
            if (Model->NodeInPhase(node, phase)) continue;
            int other = phase;
            for (int d : cells)
                if (Model->Cells[static_cast<std::size_t>(d)].phase != phase)
                    other = Model->Cells[static_cast<std::size_t>(d)].phase;
            Reportf("Error: file \"%s\": node %d is shared by phase groups %d and %d, but no phase interface "
                    "between them lists it; the meshfree supports stay within a phase group and would leave it out.\n",
                    Model->FileNames[AnalysisModel::kMeshFile].c_str(), node->number + 1, std::min(phase, other) + 1,
                    std::max(phase, other) + 1);
            return false;
        }
    }
    return true;
}

}  // namespace quarn
