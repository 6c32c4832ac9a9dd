// The finite-element block driver: profile, loads, triangle stiffness and the
// elimination of prescribed displacements.
#include <algorithm>
#include <cmath>

#include "kernel/BlockAnalysis.h"
#include "kernel/Matrix.h"

namespace quarn {

void BlockAnalysis::Prepare() {
    ExtractBlock();
    NodeBoundingBox();
    RenumberNodes();
    BuildGlobalToLocal();
    MakeBlockFileNames();
    ComputeProfile();
    AllocateSkyline();
    // Loads first, stiffness next, so that the elimination sees both complete.
    AssembleLoads();
    AssembleStiffness();
    ApplyDisplacementConditions();
}

void BlockAnalysis::ComputeProfile() {
    ProfileMinNode.assign(static_cast<std::size_t>(NodeCount), -1);
    for (int c = 0; c < CellCount; ++c) {
        const Cell* cell = GetCell(c);
        int local[3];
        for (int i = 0; i < 3; ++i) local[i] = EquationOrder[static_cast<std::size_t>(cell->vertices[i]->number)];
        const int m = std::min({local[0], local[1], local[2]});
        for (int v : local) {
            int& entry = ProfileMinNode[static_cast<std::size_t>(v)];
            if (entry == -1 || m < entry) entry = m;
        }
    }
    // A node that no cell couples stands alone; the model's set-up refuses such nodes,
    // so this only keeps the profile well formed.
    for (int k = 0; k < NodeCount; ++k)
        if (ProfileMinNode[static_cast<std::size_t>(k)] == -1) ProfileMinNode[static_cast<std::size_t>(k)] = k;
}

void BlockAnalysis::AllocateSkyline() { Skyline.Allocate(NodeCount, ProfileMinNode.data()); }

double& BlockAnalysis::ProfileEntry(int r, int s) { return Skyline.Entry(r, s); }

void BlockAnalysis::AssembleLoads() {
    Force.assign(static_cast<std::size_t>(Skyline.EquationCount()), 0.0);
    AssembleDistributedLoads(Force);
    AssemblePointLoads(Force);
}

void BlockAnalysis::AddNodalForce(const Node* node, double fx, double fy, std::vector<double>& force) {
    const std::size_t e = static_cast<std::size_t>(EquationOf(node));
    force[e] += fx;
    force[e + 1] += fy;
}

void BlockAnalysis::AssembleDistributedLoads(std::vector<double>& force) {
    double tx = 0.0, ty = 0.0;
    for (const DistributedLoad& load : DistributedLoads) {
        const Node* s = load.GetStartNode();
        const Node* e = load.GetEndNode();
        const double length = load.Length();
        double x[2], y[2], w[2];
        load.GaussPoints(2, x, y, w);
        for (int i = 0; i < 2; ++i) {
            // A point computed on a vertical or horizontal segment can fall an ulp outside
            // its box; it still lies on the segment.
            if (!load.InterpolateLinear(x[i], y[i], tx, ty)) load.InterpolateNearest(x[i], y[i], tx, ty);
            const double ds = std::hypot(x[i] - s->x, y[i] - s->y);
            const double de = std::hypot(x[i] - e->x, y[i] - e->y);
            AddNodalForce(s, de * w[i] * tx / length, de * w[i] * ty / length, force);
            AddNodalForce(e, ds * w[i] * tx / length, ds * w[i] * ty / length, force);
        }
    }
}

void BlockAnalysis::AssemblePointLoads(std::vector<double>& force) {
    for (const IntensiveLoad& load : PointLoads) AddNodalForce(load.node, load.fx, load.fy, force);
}

void BlockAnalysis::AssembleStiffness() {
    Matrix ke(6, 6);
    for (int c = 0; c < CellCount; ++c) {
        const Cell* cell = GetCell(c);
        int numbers[3];
        cell->ElementStiffness(GetMaterial(cell->material)->GetElasticMatrix(), numbers, ke);
        int eq[6];
        for (int v = 0; v < 3; ++v) {
            eq[2 * v] = 2 * EquationOrder[static_cast<std::size_t>(numbers[v])];
            eq[2 * v + 1] = eq[2 * v] + 1;
        }
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j <= i; ++j) ProfileEntry(eq[i], eq[j]) += ke[i][j];
    }
}

namespace {

// For every prescribed node k (block-local numbers), the later nodes g whose profile starts
// at or above it (ProfileMinNode[g] <= k < g): the nodes whose columns reach k's rows. Found
// in one sweep over the nodes, so that the elimination visits only them: later[k] holds them
// in ascending order from start[k] on (both indexed by the position of k in `prescribed`).
struct LaterCouplings {
    std::vector<int> prescribed;  // ascending, each once
    std::vector<int> start;       // prescribed.size() + 1 offsets into later
    std::vector<int> later;

    LaterCouplings(const std::vector<int>& profileMinNode, int n, std::vector<int> nodes) : prescribed(std::move(nodes)) {
        std::sort(prescribed.begin(), prescribed.end());
        prescribed.erase(std::unique(prescribed.begin(), prescribed.end()), prescribed.end());
        start.assign(prescribed.size() + 1, 0);
        // The prescribed nodes in [ProfileMinNode[g], g), as positions in `prescribed`.
        auto range = [this, &profileMinNode](int g) {
            const auto lo = std::lower_bound(prescribed.begin(), prescribed.end(), profileMinNode[static_cast<std::size_t>(g)]);
            const auto hi = std::lower_bound(lo, prescribed.end(), g);
            return std::make_pair(lo - prescribed.begin(), hi - prescribed.begin());
        };
        for (int g = 0; g < n; ++g) {
            const auto [lo, hi] = range(g);
            for (auto i = lo; i < hi; ++i) ++start[static_cast<std::size_t>(i) + 1];
        }
        for (std::size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
        later.resize(static_cast<std::size_t>(start.back()));
        std::vector<int> fill(start.begin(), start.end() - 1);
        for (int g = 0; g < n; ++g) {
            const auto [lo, hi] = range(g);
            for (auto i = lo; i < hi; ++i) later[static_cast<std::size_t>(fill[static_cast<std::size_t>(i)]++)] = g;
        }
    }

    // The later nodes coupled to prescribed node k.
    std::pair<const int*, const int*> Of(int k) const {
        const std::size_t i =
            static_cast<std::size_t>(std::lower_bound(prescribed.begin(), prescribed.end(), k) - prescribed.begin());
        return {later.data() + start[i], later.data() + start[i + 1]};
    }
};

}  // namespace

void BlockAnalysis::ApplyDisplacementConditions() {
    std::vector<double>& f = Force;
    std::vector<int> prescribedNodes;
    prescribedNodes.reserve(static_cast<std::size_t>(EliminatedConstraints.Count()));
    for (const IntensiveDisplacement& rec : EliminatedConstraints)
        prescribedNodes.push_back(EquationOrder[static_cast<std::size_t>(rec.node->number)]);
    const LaterCouplings couplings(ProfileMinNode, NodeCount, std::move(prescribedNodes));
    for (const IntensiveDisplacement& rec : EliminatedConstraints) {
        const int k = EquationOrder[static_cast<std::size_t>(rec.node->number)];
        const int fx = 2 * k, fy = fx + 1;
        const int p = ProfileMinNode[static_cast<std::size_t>(k)];
        const bool px = rec.PrescribesX(), py = rec.PrescribesY();
        auto eliminate = [&](int col, double value, int row) {
            double& kv = ProfileEntry(row, col);
            f[static_cast<std::size_t>(row)] -= value * kv;
            kv = 0.0;
        };
        // Couplings with another node: rows of earlier nodes in this node's columns, or
        // this node's rows in the columns of later nodes.
        auto eliminateCouplings = [&](int other) {
            const int r = 2 * other;
            if (px) {
                eliminate(fx, rec.ux, r);
                eliminate(fx, rec.ux, r + 1);
            }
            if (py) {
                eliminate(fy, rec.uy, r);
                eliminate(fy, rec.uy, r + 1);
            }
        };
        for (int m = p; m < k; ++m) eliminateCouplings(m);
        // Later nodes reach this node's equations only when their profile starts at or above it.
        const auto [first, last] = couplings.Of(k);
        for (const int* g = first; g != last; ++g) eliminateCouplings(*g);
        // The node's own pair.
        double& kxy = ProfileEntry(fx, fy);
        if (px && !py) f[static_cast<std::size_t>(fy)] -= rec.ux * kxy;
        if (py && !px) f[static_cast<std::size_t>(fx)] -= rec.uy * kxy;
        if (px) {
            ProfileEntry(fx, fx) = 1.0;
            f[static_cast<std::size_t>(fx)] = rec.ux;
        }
        if (py) {
            ProfileEntry(fy, fy) = 1.0;
            f[static_cast<std::size_t>(fy)] = rec.uy;
        }
        kxy = 0.0;
    }
}

}  // namespace quarn
