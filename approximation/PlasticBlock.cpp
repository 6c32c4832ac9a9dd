// What the plastic analysis asks of a meshfree block: nodal displacement updates, the
// stress update of every stress point with its return-mapping forces, internal forces and
// the residual streamed from the shape-function cache, and nodal values from the stress
// points.
#include <cmath>
#include <limits>

#include "kernel/BlockAnalysis.h"
#include "kernel/ShapeCache.h"

namespace quarn {

namespace {

// w B^T s of one point added to out: out(2k) += w (sxx dx_k + sxy dy_k),
// out(2k + 1) += w (sxy dx_k + syy dy_k).
void AddPointForces(const ShapeCacheReader& cache, double w, const double s[3], std::vector<double>& out) {
    // Each cache record lists Count() support nodes with their shape derivatives; node k's x and y
    // equations sit at 2k and 2k + 1, and s is ordered sxx, syy, sxy. For example, w = 1, dx =
    // 0.5, dy = 0 and s = {2, 1, 3} add 1 to out(2k) and 1.5 to out(2k + 1).
    const int* nodes = cache.Nodes();
    const double* dx = cache.Dx();
    const double* dy = cache.Dy();
    for (int i = 0; i < cache.Count(); ++i) {
        const std::size_t e = 2 * static_cast<std::size_t>(nodes[i]);
        out[e] += w * (s[0] * dx[i] + s[2] * dy[i]);
        out[e + 1] += w * (s[2] * dx[i] + s[1] * dy[i]);
    }
}

// Displacement and strain (engineering shear) at a point from nodal values v (2 per node).
template <class Value>
void PointIncrement(const ShapeCacheReader& cache, Value v, double u[2], double strain[3]) {
    const int* nodes = cache.Nodes();
    const double* phi = cache.Values();
    const double* dx = cache.Dx();
    const double* dy = cache.Dy();
    // Zeroed first because the loop only adds; v is called as v(node, component), 0 for x and 1
    // for y.
    u[0] = u[1] = strain[0] = strain[1] = strain[2] = 0.0;
    for (int i = 0; i < cache.Count(); ++i) {
        const double vx = v(nodes[i], 0), vy = v(nodes[i], 1);
        u[0] += phi[i] * vx;
        u[1] += phi[i] * vy;
        strain[0] += dx[i] * vx;
        strain[1] += dy[i] * vy;
        // Engineering shear, dux/dy + duy/dx, with no factor one half.
        strain[2] += dx[i] * vy + dy[i] * vx;
    }
}

}  // namespace

// v holds two entries per node in node order and must have at least 2 NodeCount of them.
void BlockAnalysis::AddNodalDisplacements(const std::vector<double>& v) {
    for (int k = 0; k < NodeCount; ++k) {
        Node* n = GetNode(k);
        n->ux += v[2 * static_cast<std::size_t>(k)];
        n->uy += v[2 * static_cast<std::size_t>(k) + 1];
    }
}

void BlockAnalysis::GetNodalDisplacements(std::vector<double>& v) const {
    v.resize(2 * static_cast<std::size_t>(NodeCount));
    for (int k = 0; k < NodeCount; ++k) {
        const Node* n = GetNode(k);
        v[2 * static_cast<std::size_t>(k)] = n->ux;
        v[2 * static_cast<std::size_t>(k) + 1] = n->uy;
    }
}

// Displacements are set to base + v rather than incremented, so successive trials from one saved
// state never compound.
void BlockAnalysis::SetNodalDisplacements(const std::vector<double>& base, const std::vector<double>& v) {
    for (int k = 0; k < NodeCount; ++k) {
        Node* n = GetNode(k);
        n->ux = base[2 * static_cast<std::size_t>(k)] + v[2 * static_cast<std::size_t>(k)];
        n->uy = base[2 * static_cast<std::size_t>(k) + 1] + v[2 * static_cast<std::size_t>(k) + 1];
    }
}

void BlockAnalysis::ClearNodalResults() {
    for (int k = 0; k < NodeCount; ++k) GetNode(k)->ClearResults();
}

void BlockAnalysis::ClearStiffness() { Skyline.ClearValues(); }

bool BlockAnalysis::UpdateStressPoints(const std::vector<GaussPoint>& start, const std::vector<double>& du,
                                       std::vector<double>& out) {
    // Cleared because the forces of all points are summed into out.
    std::fill(out.begin(), out.end(), 0.0);
    ShapeCacheReader cache;
    // kAll because PointIncrement reads the shape values as well as the derivatives.
    if (!OpenShapeCache(cache, shape_cache::kAll)) return false;
    auto increment = [&du](int k, int c) { return du[2 * static_cast<std::size_t>(k) + static_cast<std::size_t>(c)]; };
    for (int k = 0; k < GaussPointCount; ++k) {
        if (!NextShapeRecord(cache, k)) return false;
        GaussPoint& p = *GetGaussPoint(k);
        // Each point restarts from its saved state, so every trial displacement du is measured
        // from the same converged state.
        p = start[static_cast<std::size_t>(k)];
        const BlockMaterial& m = *GetMaterial(p.material);
        double u[2], de[3];
        PointIncrement(cache, increment, u, de);
        const Matrix& d = m.GetElasticMatrix();
        double trial[3];
        // Elastic predictor: the saved stress plus D times the strain increment.
        for (int r = 0; r < 3; ++r) trial[r] = (r == 0 ? p.sxx : r == 1 ? p.syy : p.sxy) +
                                               d[r][0] * de[0] + d[r][1] * de[1] + d[r][2] * de[2];
        double returned[3] = {trial[0], trial[1], trial[2]};
        // Reset so that a point of an elastic material keeps the trial stress, a zero multiplier
        // and a zero jump.
        p.state = 0;
        p.plasticMultiplier = 0.0;
        if (m.IsPlastic()) {
            double back[3] = {p.bxx, p.byy, p.bxy};
            // The returned stress and back stress are arrays the call updates in place; the back
            // stress is stored on the point after it.
            p.state = m.UpdateStressPoint(p.plasticStrain, p.yieldRadius, returned, back, &p.plasticMultiplier);
            p.SetBackStress(back[0], back[1], back[2]);
        }
        p.AddDisplacement(u[0], u[1]);
        p.AddStrain(de[0], de[1], de[2]);
        p.SetStress(returned[0], returned[1], returned[2]);
        // The stress removed by the return mapping, turned into nodal forces w B^T jump and summed
        // into out.
        const double jump[3] = {trial[0] - returned[0], trial[1] - returned[1], trial[2] - returned[2]};
        AddPointForces(cache, p.weight, jump, out);
    }
    // Any failed record read returns false at once; otherwise the result is whatever Finish
    // reports for the whole pass.
    return cache.Finish();
}

// Adds without clearing, so the caller must zero out first, as Residual does.
bool BlockAnalysis::InternalForces(std::vector<double>& out) {
    ShapeCacheReader cache;
    if (!OpenShapeCache(cache, shape_cache::kDerivatives)) return false;
    for (int k = 0; k < GaussPointCount; ++k) {
        if (!NextShapeRecord(cache, k)) return false;
        const GaussPoint& p = *GetGaussPoint(k);
        const double s[3] = {p.sxx, p.syy, p.sxy};
        AddPointForces(cache, p.weight, s, out);
    }
    return cache.Finish();
}

double BlockAnalysis::Residual(const std::vector<double>& external, std::vector<double>& out) {
    std::fill(out.begin(), out.end(), 0.0);
    // NaN marks a failed cache read; the callers test the norm for finiteness.
    if (!InternalForces(out)) return std::numeric_limits<double>::quiet_NaN();
    // Penalty forces join the internal forces before the subtraction, so both are balanced by the
    // external load.
    AddPenaltyForces(out);
    double sum = 0.0;
    for (std::size_t e = 0; e < out.size(); ++e) {
        // out becomes external minus internal and penalty forces: external {3, 0} against {1, 0}
        // leaves {2, 0}, norm 2.
        out[e] = external[e] - out[e];
        sum += out[e] * out[e];
    }
    return std::sqrt(sum);
}

void BlockAnalysis::ExtrapolateToNodes() {
    std::vector<int> count(static_cast<std::size_t>(NodeCount), 0);
    for (int c = 0; c < CellCount; ++c) {
        const Cell& cell = *GetCell(c);
        const GaussPoint* pts[3] = {GetGaussPoint(3 * c), GetGaussPoint(3 * c + 1), GetGaussPoint(3 * c + 2)};
        for (int j = 0; j < 3; ++j) {
            // The linear field through the three points, taken at vertex j (point j is nearest it).
            auto at = [&](double GaussPoint::*field) {
                // The weights 5/3 and -1/3 sum to 1, so a constant field c gives c at every
                // vertex; values 1, 0, 0 give 5/3 at vertex j.
                return (5.0 / 3.0) * (pts[j]->*field) - (1.0 / 3.0) * (pts[(j + 1) % 3]->*field + pts[(j + 2) % 3]->*field);
            };
            // EquationOrder turns the vertex's node number into the index GetNode takes.
            const int k = EquationOrder[static_cast<std::size_t>(cell.vertices[j]->number)];
            Node* n = GetNode(k);
            n->exx += at(&GaussPoint::exx);
            n->eyy += at(&GaussPoint::eyy);
            n->gxy += at(&GaussPoint::gxy);
            n->sxx += at(&GaussPoint::sxx);
            n->syy += at(&GaussPoint::syy);
            n->sxy += at(&GaussPoint::sxy);
            // Counts the cells that contributed to each node, for averaging below.
            ++count[static_cast<std::size_t>(k)];
        }
    }
    for (int k = 0; k < NodeCount; ++k) {
        const int m = count[static_cast<std::size_t>(k)];
        // A node that no cell touches is left as it was instead of being divided by zero.
        if (m == 0) continue;
        Node* n = GetNode(k);
        // A node shared by m cells gets the mean of its m extrapolated values.
        for (double* v : {&n->exx, &n->eyy, &n->gxy, &n->sxx, &n->syy, &n->sxy}) *v /= m;
    }
}

bool BlockAnalysis::AccumulatePointStrains() {
    ShapeCacheReader cache;
    if (!OpenShapeCache(cache, shape_cache::kAll)) return false;
    // Reads the whole current nodal field, not an increment.
    auto displacement = [this](int k, int c) {
        const Node* n = GetNode(k);
        return c == 0 ? n->ux : n->uy;
    };
    for (int k = 0; k < GaussPointCount; ++k) {
        if (!NextShapeRecord(cache, k)) return false;
        GaussPoint& p = *GetGaussPoint(k);
        double u[2], strain[3];
        PointIncrement(cache, displacement, u, strain);
        // Adds rather than sets, so a second call adds the same displacement and strain again.
        p.AddDisplacement(u[0], u[1]);
        p.AddStrain(strain[0], strain[1], strain[2]);
    }
    return cache.Finish();
}

}  // namespace quarn
