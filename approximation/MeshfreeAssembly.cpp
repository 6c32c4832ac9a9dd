// The meshfree block of the element-free Galerkin programs: the shape functions of every
// integration point go once into the block's cache files, and the profile, the stiffness
// and the body force are streamed from there. Prescribed displacements are imposed by
// penalty terms, because meshfree shape functions do not pass through the nodal values;
// the penalty part of the store is saved so that the plastic iterations can rebuild it.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <vector>

#include "kernel/BlockAnalysis.h"
#include "kernel/Reporter.h"
#include "kernel/ShapeCache.h"
#include "approximation/ShapeFunctions.h"

namespace quarn {

namespace {

bool RecoverAfterSolve(BlockAnalysis& block) { return block.PointStressFromCache() && block.NodalStressFromShape(); }

// The 2 x 2 block B(i)^T D B(j) of two support nodes, B(k) = [[dx_k, 0], [0, dy_k], [dy_k, dx_k]].
inline void NodePairBlock(const Matrix& d, double xi, double yi, double xj, double yj, double out[2][2]) {
    // D B(j), column by column.
    double db[3][2];
    for (int p = 0; p < 3; ++p) {
        db[p][0] = d[p][0] * xj + d[p][2] * yj;
        db[p][1] = d[p][1] * yj + d[p][2] * xj;
    }
    out[0][0] = xi * db[0][0] + yi * db[2][0];
    out[0][1] = xi * db[0][1] + yi * db[2][1];
    out[1][0] = yi * db[1][0] + xi * db[2][0];
    out[1][1] = yi * db[1][1] + xi * db[2][1];
}

// Spreads a traction given along each distributed load over the supports of the load's four
// Gauss points (of each of its parts, SegmentPieces). The support is the point's own
// (searchPoint) or that of the segment's end node nearer the point; `traction` gives the
// value at a point and `values` the shape functions there, seen from the segment's side of
// the material (and may narrow the support); `what` names the traction in the error.
template <class Traction, class Values>
bool SpreadSegmentTractions(BlockAnalysis& block, std::vector<double>& force, bool searchPoint, Traction traction,
                            Values values, const char* what) {
    std::vector<int> nodes(static_cast<std::size_t>(block.MaxNodes));
    std::vector<double> phi(static_cast<std::size_t>(block.MaxNodes));
    std::vector<double> xs, ys, ws;
    for (const DistributedLoad& load : block.DistributedLoads) {
        const std::array<LoadSite, 2> sites = block.LoadSites(load);
        const int points = load.GaussPoints(4, block.SegmentPieces(load), xs, ys, ws);
        for (int j = 0; j < points; ++j) {
            const double x = xs[static_cast<std::size_t>(j)], y = ys[static_cast<std::size_t>(j)];
            const double w = ws[static_cast<std::size_t>(j)];
            double tx = 0.0, ty = 0.0;
            traction(load, x, y, tx, ty);
            const LoadSite& site = sites[2 * j < points ? 0 : 1];
            // On a crack's face the end that stands alone (the tip) has both faces around it.
            const Node* end = site.face ? site.face : 2 * j < points ? load.GetStartNode() : load.GetEndNode();
            int count = 0;
            bool found = false;
            if (site.cell >= 0) {
                // As in PenaltyValuesAtPoint: where the cell's own support cannot form the
                // values, the site's without the cell serve.
                ReportCapture quiet;
                found = block.LoadPointSupport(x, y, site, nodes.data(), count) &&
                        values(x, y, end, site.sides, nodes.data(), count, phi.data());
            }
            if (!found) {
                count = 0;
                if (searchPoint) {
                    found = block.FindSupportNodesOfPoint(x, y, nodes.data(), count, site.body);
                } else {
                    block.FindSupportNodesOfNode(end->number, nodes.data(), count);
                    found = count >= block.BasisSize;
                }
                found = found && values(x, y, end, site.sides, nodes.data(), count, phi.data());
            }
            if (!found) {
                Reportf("Error: the %s at (%g, %g) cannot be spread over its support.\n", what, x, y);
                return false;
            }
            for (int i = 0; i < count; ++i) {
                const std::size_t e = 2 * static_cast<std::size_t>(nodes[static_cast<std::size_t>(i)]);
                force[e] += phi[static_cast<std::size_t>(i)] * w * tx;
                force[e + 1] += phi[static_cast<std::size_t>(i)] * w * ty;
            }
        }
    }
    return true;
}

// Hands each term of the penalty forces at the present displacements to `add`, with the
// equation it acts on: the saved penalty stiffness is one triangle, so an off-diagonal term
// acts on both of its equations.
template <class Add>
void ForEachPenaltyForce(const BlockAnalysis& block, Add add) {
    const auto u = [&block](int e) {
        const Node* n = block.GetNode(e / 2);
        return e % 2 == 0 ? n->ux : n->uy;
    };
    for (const BlockAnalysis::PenaltyEntry& e : block.SavedPenaltyTerms) {
        add(static_cast<std::size_t>(e.column), e.value * u(e.row));
        if (e.row != e.column) add(static_cast<std::size_t>(e.row), e.value * u(e.column));
    }
}

}  // namespace

std::array<std::string, 4> BlockAnalysis::ShapeCacheNames() const {
    return {BlockFileNames[kShapeSupports], BlockFileNames[kShapeValues], BlockFileNames[kShapeDx],
            BlockFileNames[kShapeDy]};
}

bool BlockAnalysis::PrepareMeshfree() {
    return PrepareMeshfreeWith(SearchMode != SearchModes::kCandidateLists,
                               [this] { return AssembleLoadsMeshfree() && ApplyPenaltyConditions(); });
}

bool BlockAnalysis::PrepareSupports(bool buckets) {
    ExtractBlock();
    if (NodeCount < 1) {
        Reportf("Error: block %s has no nodes.\n", Name.c_str());
        return false;
    }
    if (!CheckPhaseInterfaces()) return false;
    NodeBoundingBox();
    RenumberNodes();
    BuildGlobalToLocal();
    FindBodies();
    MakeBlockFileNames();
    FindSharedPlaces();
    Meshfree = true;
    meshfreeRecovery_ = &RecoverAfterSolve;
    profileFault_ = false;
    if (buckets && !BuildBuckets()) return false;
    CollectCornerNodes();
    if (!FindIrregularNodes()) {
        Reportf("Error: block %s cannot be analysed: the support of a node falls short.\n", Name.c_str());
        return false;
    }
    return true;
}

bool BlockAnalysis::PrepareMeshfreeWith(bool buckets, const std::function<bool()>& assembleLoads) {
    PreparationTimes = MeshfreeTimes();
    auto clock = std::chrono::steady_clock::now();
    auto lap = [&clock](double& seconds) {
        const auto now = std::chrono::steady_clock::now();
        seconds = std::chrono::duration<double>(now - clock).count();
        clock = now;
    };
    if (!PrepareSupports(buckets)) return false;
    lap(PreparationTimes.search);
    if (!WriteShapeCache() || !FindSlenderCells()) return false;
    lap(PreparationTimes.cache);
    if (!ComputeProfileFromCache()) return false;
    AllocateSkyline();
    lap(PreparationTimes.profile);
    if (!assembleLoads()) return false;
    // The store holds the penalty terms alone at this moment.
    PenaltyTerms();
    lap(PreparationTimes.loads);
    const bool ok = AssembleStiffnessFromCache(true);
    lap(PreparationTimes.stiffness);
    return ok;
}

// --- the cache ------------------------------------------------------------------------

bool BlockAnalysis::WriteShapeCache() {
    if (MethodCode < MethodCodes::kMlsScan || MethodCode > MethodCodes::kPimCandidates) {
        Reportf("Error: the method code %d has no meshfree shape functions; the codes are 1 to 6.\n", MethodCode);
        return false;
    }
    if (MaxNodes < BasisSize) {
        Reportf("Error: a support of at most %d nodes cannot carry %d basis terms.\n", MaxNodes, BasisSize);
        return false;
    }
    ShapeCacheWriter writer;
    if (!writer.Open(ShapeCacheNames(), shape_cache::kAll, &CacheSupports)) return false;
    const std::size_t capacity = static_cast<std::size_t>(MaxNodes);
    std::vector<int> nodes(capacity);
    std::vector<double> phi(capacity), phix(capacity), phiy(capacity);
    for (int k = 0; k < GaussPointCount; ++k) {
        const GaussPoint& p = *GetGaussPoint(k);
        int count = 0;
        if (!IntegrationPointShape(p, nodes.data(), count, phi.data(), phix.data(), phiy.data())) {
            Reportf("Error: the shape functions of integration point %d at (%g, %g) in cell %d cannot be formed.\n",
                    k + 1, p.x, p.y, p.cell + 1);
            return false;
        }
        if (!writer.Write(count, nodes.data(), phi.data(), phix.data(), phiy.data())) return false;
    }
    return writer.Close();
}

int BlockAnalysis::IntegrationPointShape(const GaussPoint& point, int* nodes, int& count, double* phi, double* phix,
                                         double* phiy) {
    if (OwnIntegrationShapes) return OwnIntegrationShapes(point, nodes, count, phi, phix, phiy);
    return MeshfreeShapeAtPoint(point, true, nodes, count, phi, phix, phiy);
}

int BlockAnalysis::MeshfreeShapeAtPoint(const GaussPoint& p, bool inPhase, int* nodes, int& count, double* phi,
                                        double* phix, double* phiy) {
    count = 0;
    int found = 0;
    switch (MethodCode) {
    case MethodCodes::kMlsScan:
    case MethodCodes::kRpimScan:
    case MethodCodes::kPimScan:
        found = inPhase ? FindSupportNodesOfPointInPhase(p.x, p.y, p.phase, nodes, count, BodyOfCell(p.cell))
                        : FindSupportNodesOfPoint(p.x, p.y, nodes, count, BodyOfCell(p.cell));
        break;
    case MethodCodes::kMlsCandidates:
    case MethodCodes::kRpimCandidates:
    case MethodCodes::kPimCandidates:
        found = inPhase ? FindSupportNodesOfGaussPointInPhase(&p, p.phase, nodes, count)
                        : FindSupportNodesOfGaussPoint(&p, nodes, count);
        break;
    default:
        return 0;  // no meshfree approximation: an empty support
    }
    if (!found) return 0;
    if (MethodCode <= MethodCodes::kMlsCandidates)
        return MlsShapeAtPoint(p.x, p.y, nodes, count, phi, phix, phiy, BasisSize);
    if (MethodCode <= MethodCodes::kRpimCandidates) return RpimShape(p.x, p.y, nodes, count, phi, phix, phiy);
    return PimShape(p.x, p.y, nodes, count, phi, phix, phiy);
}

// --- profile and stiffness --------------------------------------------------------------

bool BlockAnalysis::ComputeProfileFromCache() {
    ProfileMinNode.assign(static_cast<std::size_t>(NodeCount), -1);
    auto couple = [this](const int* nodes, int count) {
        if (count < 1) return;
        const int m = *std::min_element(nodes, nodes + count);
        for (int i = 0; i < count; ++i) {
            int& entry = ProfileMinNode[static_cast<std::size_t>(nodes[i])];
            if (entry == -1 || m < entry) entry = m;
        }
    };
    ShapeCacheReader cache;
    if (!OpenShapeCache(cache, 0)) return false;
    for (int k = 0; k < GaussPointCount; ++k) {
        if (!NextShapeRecord(cache, k)) return false;
        couple(cache.Nodes(), cache.Count());
    }
    if (!cache.Finish()) return false;
    // The points of a finely integrated cell are placed as its stiffness is assembled, after
    // the profile: every node that reaches the cell stands in for their supports.
    if (HasFinerCells()) {
        std::vector<int> reaching;
        for (int k = 0; k < CellCount; ++k) {
            const Cell& cell = *GetCell(k);
            if (!IsFinerCell(LocalCellMap[static_cast<std::size_t>(k)])) continue;
            NodesReachingCell(cell, reaching);
            couple(reaching.data(), static_cast<int>(reaching.size()));
        }
    }
    // A penalty term couples the whole support of its point, which no integration point
    // need couple.
    std::vector<int> nodes(static_cast<std::size_t>(MaxNodes));
    auto penaltySupport = [&](double x, double y, const LoadSite& site) {
        int count = 0;
        if (!LoadPointSupport(x, y, site, nodes.data(), count)) {
            // Amid slender cells the nodes that reach the point are few for the same cause as a
            // support whose moment matrix cannot be inverted there.
            if (approx::HeldBySlenderCell(*this, x, y))
                Reportf("Error: the prescribed displacement at (%g, %g) has too few support nodes; %s.\n", x, y,
                        approx::SlenderCellsAdvice());
            else
                Reportf("Error: the prescribed displacement at (%g, %g) has too few support nodes.\n", x, y);
            return false;
        }
        couple(nodes.data(), count);
        return true;
    };
    for (const IntensiveDisplacement& rec : PenaltyConstraints)
        if (!penaltySupport(rec.node->x, rec.node->y, NodeSite(rec.node))) return false;
    std::vector<double> x, y, w;
    for (const DistributedDisplacement& seg : SegmentConstraints) {
        const std::array<LoadSite, 2> sites = SegmentSites(seg);
        const int points = seg.GaussPoints(4, SegmentPieces(seg), x, y, w);
        for (int j = 0; j < points; ++j)
            if (!penaltySupport(x[static_cast<std::size_t>(j)], y[static_cast<std::size_t>(j)],
                                sites[2 * j < points ? 0 : 1]))
                return false;
    }
    for (int k = 0; k < NodeCount; ++k)
        if (ProfileMinNode[static_cast<std::size_t>(k)] == -1) {
            Reportf("Error: node %d lies in the support of no integration point, so the stiffness does not hold it.\n",
                    GetModelNodeNumber(k) + 1);
            return false;
        }
    return true;
}

bool BlockAnalysis::AddToProfile(int r, int s, double v) {
    const int row = std::min(r, s), column = std::max(r, s);
    if (row < Skyline.FirstRow(column)) {
        if (!profileFault_)
            Reportf("Error: the stiffness couples node %d with node %d outside its profile.\n",
                    GetModelNodeNumber(column / 2) + 1, GetModelNodeNumber(row / 2) + 1);
        profileFault_ = true;
        return false;
    }
    Skyline.Entry(r, s) += v;
    return true;
}

void BlockAnalysis::GaussPointStiffnessMatrix(const Matrix& d, int n, const double* dndx, const double* dndy,
                                              Matrix& out) {
    if (out.Rows() != 2 * n || out.Cols() != 2 * n) out = Matrix(2 * n, 2 * n);
    double block[2][2];
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            NodePairBlock(d, dndx[i], dndy[i], dndx[j], dndy[j], block);
            for (int a = 0; a < 2; ++a)
                for (int b = 0; b < 2; ++b) out[2 * i + a][2 * j + b] = block[a][b];
        }
}

bool BlockAnalysis::AddGaussPointStiffness(const GaussPoint& point, int n, const int* nodes, const double* dndx,
                                           const double* dndy) {
    // A point flagged plastic takes the elastoplastic tangent of its state and last return.
    BlockMaterial& m = *GetMaterial(point.material);
    const double stress[3] = {point.sxx, point.syy, point.sxy};
    const double back[3] = {point.bxx, point.byy, point.bxy};
    const Matrix& d = point.state != 0 && m.IsPlastic()
                          ? m.ElastoplasticMatrix(point.plasticStrain, stress, back, point.plasticMultiplier)
                          : m.GetElasticMatrix();
    // The weight's square root taken into both derivatives, not the weight after their
    // product: the product of two derivatives overflows in a model 1e-150 across, a
    // derivative times a length stays of order one in every unit.
    const double root = std::sqrt(std::fabs(point.weight)), sign = point.weight < 0.0 ? -1.0 : 1.0;
    scaledDx_.resize(static_cast<std::size_t>(n));
    scaledDy_.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        scaledDx_[static_cast<std::size_t>(i)] = dndx[i] * root;
        scaledDy_[static_cast<std::size_t>(i)] = dndy[i] * root;
    }
    double* values = Skyline.Values();
    const long* diag = Skyline.DiagonalAddresses();
    double block[2][2];
    for (int i = 0; i < n; ++i) {
        const int ki = nodes[i];
        for (int j = 0; j <= i; ++j) {
            const int kj = nodes[j];
            const int high = std::max(ki, kj), low = std::min(ki, kj);
            if (low < ProfileMinNode[static_cast<std::size_t>(high)]) return AddToProfile(2 * ki, 2 * kj, 0.0);
            NodePairBlock(d, scaledDx_[static_cast<std::size_t>(i)], scaledDy_[static_cast<std::size_t>(i)],
                          scaledDx_[static_cast<std::size_t>(j)], scaledDy_[static_cast<std::size_t>(j)], block);
            // Rows 2i + a, columns 2j + b of the local matrix with 2j + b <= 2i + a.
            for (int a = 0; a < 2; ++a)
                for (int b = 0; b < 2; ++b) {
                    if (j == i && b > a) continue;
                    values[skyline::Position(diag, 2 * ki + a, 2 * kj + b)] += sign * block[a][b];
                }
        }
    }
    return true;
}

bool BlockAnalysis::AssembleStiffnessFromCache(bool slenderCellsFinely) {
    ShapeCacheReader cache;
    if (!OpenShapeCache(cache, shape_cache::kDerivatives)) return false;
    for (int k = 0; k < GaussPointCount; ++k) {
        if (!NextShapeRecord(cache, k)) return false;
        const GaussPoint& p = *GetGaussPoint(k);
        if (slenderCellsFinely && IsFinerCell(p.cell)) continue;
        if (!AddGaussPointStiffness(p, cache.Count(), cache.Nodes(), cache.Dx(), cache.Dy())) return false;
        if (!slenderCellsFinely || uniformStrainDefect_.empty()) continue;
        for (int i = 0; i < cache.Count(); ++i) {
            const std::size_t e = 2 * static_cast<std::size_t>(cache.Nodes()[i]);
            uniformStrainDefect_[e] += cache.Dx()[i] * p.weight;
            uniformStrainDefect_[e + 1] += cache.Dy()[i] * p.weight;
        }
    }
    if (!cache.Finish()) return false;
    return !slenderCellsFinely || AssembleFinerStiffness();
}

// --- loads ------------------------------------------------------------------------------

bool BlockAnalysis::AssembleLoadsMeshfree() {
    Force.assign(static_cast<std::size_t>(Skyline.EquationCount()), 0.0);
    if (!AssembleDistributedLoadsMeshfree(Force) || !AssemblePointLoadsMeshfree(Force)) return false;
    return Model->GravityFlag == 0 || AssembleBodyForce(Force);
}

bool BlockAnalysis::AssembleDistributedLoadsMeshfree(std::vector<double>& force) {
    const auto traction = [](const DistributedLoad& load, double x, double y, double& tx, double& ty) {
        // A point computed on a vertical or horizontal segment can fall an ulp outside its
        // box; it still lies on the segment.
        if (!load.InterpolateLinear(x, y, tx, ty)) load.InterpolateNearest(x, y, tx, ty);
    };
    const auto values = [this](double x, double y, const Node*, const MaterialSides& sides, int* nodes, int& count,
                               double* phi) { return MlsValuesAtPoint(x, y, nodes, count, phi, BasisSize, sides) != 0; };
    return SpreadSegmentTractions(*this, force, SearchMode != SearchModes::kCandidateLists, traction, values,
                                  "distributed load");
}

bool BlockAnalysis::AssemblePointLoadsMeshfree(std::vector<double>& force) {
    for (const IntensiveLoad& load : PointLoads)
        if (!AddPointLoadMeshfree(load.node->x, load.node->y, load.fx, load.fy, force, NodeSite(load.node)))
            return false;
    return true;
}

bool BlockAnalysis::AddPointLoadMeshfree(double x, double y, double fx, double fy, std::vector<double>& force,
                                         const LoadSite& site) {
    // On the loaded node's parameter alone, the force would work on a value the
    // approximation does not take there: at a held node it would strain the body while the
    // penalty holds the displacement at the node still.
    int count = 0;
    if (!PenaltyValuesAtPoint(x, y, site, count)) {
        Reportf("Error: the point load at (%g, %g) cannot be spread over its support.\n", x, y);
        return false;
    }
    for (int i = 0; i < count; ++i) {
        const std::size_t e = 2 * static_cast<std::size_t>(penaltyNodes_[static_cast<std::size_t>(i)]);
        const double phi = penaltyValues_[static_cast<std::size_t>(i)];
        force[e] += fx * phi;
        force[e + 1] += fy * phi;
    }
    return true;
}

bool BlockAnalysis::AssembleBenchmarkTractions(std::vector<double>& force, int functionType) {
    if (MethodCode < MethodCodes::kMlsScan || MethodCode > MethodCodes::kPimCandidates) {
        Reportf("Error: the method code %d has no meshfree shape functions; the codes are 1 to 6.\n", MethodCode);
        return false;
    }
    const auto traction = [functionType](const DistributedLoad& load, double x, double y, double& tx, double& ty) {
        if (!load.PrescribedTraction(x, y, tx, ty, functionType)) load.InterpolateNearest(x, y, tx, ty);
    };
    // Odd codes search the point's support, even ones take the nearer end node's; the point
    // interpolations then give the values of that end node, moving least squares those of
    // the point.
    const auto values = [this](double x, double y, const Node* end, const MaterialSides& sides, int* nodes, int& count,
                               double* phi) {
        if (MethodCode <= MethodCodes::kMlsCandidates)
            return MlsValuesAtPoint(x, y, nodes, count, phi, BasisSize, sides) != 0;
        if (MethodCode <= MethodCodes::kRpimCandidates) return RpimValuesAtNode(*end, nodes, count, phi) != 0;
        return PimValuesAtNode(*end, nodes, count, phi) != 0;
    };
    return SpreadSegmentTractions(*this, force, MethodCode % 2 == 1, traction, values, "benchmark traction");
}

bool BlockAnalysis::AssembleBodyForce(std::vector<double>& force) {
    BodyForce.assign(force.size(), 0.0);
    ShapeCacheReader cache;
    if (!OpenShapeCache(cache, shape_cache::kValues)) return false;
    const double g = Model->Gravity, dx = Model->GravityX, dy = Model->GravityY;
    for (int k = 0; k < GaussPointCount; ++k) {
        if (!NextShapeRecord(cache, k)) return false;
        const GaussPoint& p = *GetGaussPoint(k);
        const double f = GetMaterial(p.material)->GetDensity() * p.weight * g;
        const int* nodes = cache.Nodes();
        const double* phi = cache.Values();
        for (int i = 0; i < cache.Count(); ++i) {
            const std::size_t e = 2 * static_cast<std::size_t>(nodes[i]);
            BodyForce[e] += f * dx * phi[i];
            BodyForce[e + 1] += f * dy * phi[i];
        }
    }
    if (!cache.Finish()) return false;
    for (std::size_t e = 0; e < force.size(); ++e) force[e] += BodyForce[e];
    return true;
}

// --- penalty constraints ----------------------------------------------------------------

namespace {

// Where records give one direction of a node different values, the eliminated list keeps the
// first of them, and the console says so; the penalty terms hold that value too, or a corner
// where two lines disagree would settle between them.
class KeptValues {
public:
    KeptValues(const IntensiveDisplacementList& eliminated, std::size_t nodeCount) : kept_(nodeCount, nullptr) {
        for (const IntensiveDisplacement& r : eliminated) kept_[static_cast<std::size_t>(r.node->number)] = &r;
    }

    // (ux, uy) prescribed at `node` in the directions of `type`, each direction the node's
    // eliminated record holds taking its value.
    void Settle(const Node* node, int type, double& ux, double& uy) const {
        const IntensiveDisplacement* k = kept_[static_cast<std::size_t>(node->number)];
        if (!k) return;
        if ((type == ConstraintTypes::kX || type == ConstraintTypes::kXY) && k->PrescribesX()) ux = k->ux;
        if ((type == ConstraintTypes::kY || type == ConstraintTypes::kXY) && k->PrescribesY()) uy = k->uy;
    }

    // The segment with the kept values at its two ends.
    DistributedDisplacement Settled(const DistributedDisplacement& seg) const {
        DistributedDisplacement held = seg;
        Settle(held.GetStartNode(), held.type, held.ux0, held.uy0);
        Settle(held.GetEndNode(), held.type, held.ux1, held.uy1);
        return held;
    }

private:
    std::vector<const IntensiveDisplacement*> kept_;  // by model node number
};

// Calls add(segment, ec, nearStart, x, y, weight) at the four Gauss points of every
// prescribed segment (of each of its parts, SegmentPieces), the segment carrying the kept
// values at its ends; nearStart tells the points of its first half. A point's weight is its
// Gauss weight over the segment's length, so that a segment's terms add up to the factor as
// a node's one term does: the stiffness does not change with the unit of length, and so
// neither does how firmly a line holds against it.
template <class Add>
bool ForEachSegmentPenaltyPoint(const BlockAnalysis& block, const KeptValues& kept, Add add) {
    std::vector<double> x, y, w;
    for (const DistributedDisplacement& seg : block.SegmentConstraints) {
        const double ec = std::min(block.GetMaterial(seg.GetStartNode()->material)->GetYoungsModulus(),
                                   block.GetMaterial(seg.GetEndNode()->material)->GetYoungsModulus());
        const DistributedDisplacement held = kept.Settled(seg);
        const double length = held.Length();
        const int points = held.GaussPoints(4, block.SegmentPieces(seg), x, y, w);
        for (int j = 0; j < points; ++j) {
            const std::size_t k = static_cast<std::size_t>(j);
            if (!add(held, ec, j, 2 * j < points, x[k], y[k], w[k] / length)) return false;
        }
    }
    return true;
}

}  // namespace

bool BlockAnalysis::ApplyPenaltyConditions() {
    return ApplyPenaltyNodes(PenaltyFactor, Force) && ApplyPenaltySegments(PenaltyFactor, Force);
}

bool BlockAnalysis::ApplyPenaltyNodes(double factor, std::vector<double>& force) {
    const KeptValues kept(EliminatedConstraints, Model->Nodes.size());
    for (const IntensiveDisplacement& rec : PenaltyConstraints) {
        const double ec = GetMaterial(rec.node->material)->GetYoungsModulus();
        double ux = rec.ux, uy = rec.uy;
        kept.Settle(rec.node, rec.type, ux, uy);
        if (!AddPenaltyAtNode(rec.node, ec, rec.type, ux, uy, factor, force)) return false;
    }
    return true;
}

bool BlockAnalysis::ApplyPenaltySegments(double factor, std::vector<double>& force) {
    const KeptValues kept(EliminatedConstraints, Model->Nodes.size());
    // The sites of the segment whose points these are, found at the first of its four points.
    std::array<LoadSite, 2> sites;
    return ForEachSegmentPenaltyPoint(
        *this, kept,
        [&](const DistributedDisplacement& seg, double ec, int j, bool nearStart, double x, double y, double weight) {
            double ux = 0.0, uy = 0.0;
            // A point an ulp outside the segment's box still lies on it.
            if (!seg.InterpolateLinear(x, y, ux, uy)) seg.InterpolateNearest(x, y, ux, uy);
            if (j == 0) sites = SegmentSites(seg);
            return AddPenaltyAtPoint(x, y, ec, seg.type, ux, uy, factor * weight, force, sites[nearStart ? 0 : 1]);
        });
}

bool BlockAnalysis::ApplyPenaltySegmentsAtNodes(double factor, std::vector<double>& force, int functionType) {
    const KeptValues kept(EliminatedConstraints, Model->Nodes.size());
    return ForEachSegmentPenaltyPoint(
        *this, kept,
        [&](const DistributedDisplacement& seg, double ec, int, bool nearStart, double, double, double weight) {
            // The term holds the node, so it takes the node's value: a field the function
            // gives is then held exactly wherever it is linear.
            const Node* node = nearStart ? seg.GetStartNode() : seg.GetEndNode();
            double ux = 0.0, uy = 0.0;
            if (!seg.PrescribedDisplacement(node->x, node->y, ux, uy, functionType))
                seg.InterpolateNearest(node->x, node->y, ux, uy);
            return AddPenaltyAtNode(node, ec, seg.type, ux, uy, factor * weight, force);
        });
}

bool BlockAnalysis::PenaltyValuesAtPoint(double x, double y, const LoadSite& site, int& count) {
    SizePointBuffers();
    const auto formed = [&](const LoadSite& at) {
        count = 0;
        return LoadPointSupport(x, y, at, penaltyNodes_.data(), count) &&
               MlsValuesAtPoint(x, y, penaltyNodes_.data(), count, penaltyValues_.data(), BasisSize, at.sides);
    };
    if (site.cell >= 0) {
        // Where the boundary hides too much of the cell's own support at the point, the values
        // the site has without the cell serve, as they did before the cell was integrated
        // finely; SpreadSegmentTractions falls back at the same points.
        ReportCapture quiet;
        if (formed(site)) return true;
    }
    LoadSite plain = site;
    plain.cell = -1;
    return formed(plain);
}

std::array<LoadSite, 2> BlockAnalysis::LoadSites(const Segment& segment) {
    std::array<LoadSite, 2> sites = SegmentSites(segment);
    // Where the cell beside the edge is integrated finely from its own candidates, a load along
    // the edge takes that cell's support and shape functions: the stiffness beside the edge
    // then holds every field the load can do work on. Taken from the end nodes' lists, the load
    // reached fields that the cell's points barely strain (the faces of a crack cut into fans
    // of slender cells moved by 3 to 70 times what the finite elements give).
    if (HasFinerCells() && PointsTakeCellCandidates()) {
        const int beside =
            Model->NeighbourCellAcross(segment.GetStartNode()->number, segment.GetEndNode()->number, -1);
        if (beside >= 0 && IsFinerCell(beside)) sites[0].cell = sites[1].cell = beside;
    }
    return sites;
}

LoadSite BlockAnalysis::NodeSite(const Node* node) {
    LoadSite site;
    site.body = BodyOf(node);
    const BoundaryNode* b = node->IsOnBoundary() ? FindBoundaryNode(node) : nullptr;
    if (!b) return site;
    if (OnCrackFace(node)) site.face = node;
    if (site.face || !b->IsShared()) {
        site.sides.push_back(b->OwnSector().Middle());
    } else {
        for (const CornerSector& s : b->sectors) site.sides.push_back(s.Middle());
    }
    return site;
}

std::array<LoadSite, 2> BlockAnalysis::SegmentSites(const Segment& segment) {
    LoadSite site;
    const Node* start = segment.GetStartNode();
    const Node* end = segment.GetEndNode();
    site.body = BodyOf(start);
    // The material lies to the left of the direction of the loop that runs along the segment.
    if (const BoundaryNode* b = LoopMemberToward(start, end))
        site.sides.push_back(b->next == end ? MaterialSide{-b->eny, b->enx} : MaterialSide{b->epy, -b->epx});
    std::array<LoadSite, 2> sites = {site, site};
    sites[0].face = CrackFaceNode(segment, true);
    sites[1].face = CrackFaceNode(segment, false);
    return sites;
}

bool BlockAnalysis::AddPenaltyAtNode(const Node* node, double ec, int type, double ux, double uy, double factor,
                                     std::vector<double>& force) {
    return AddPenaltyAtPoint(node->x, node->y, ec, type, ux, uy, factor, force, NodeSite(node));
}

bool BlockAnalysis::AddPenaltyAtPoint(double x, double y, double ec, int type, double ux, double uy, double factor,
                                      std::vector<double>& force, const LoadSite& site) {
    int count = 0;
    if (!PenaltyValuesAtPoint(x, y, site, count)) {
        Reportf("Error: the prescribed displacement at (%g, %g) cannot be imposed.\n", x, y);
        return false;
    }
    const std::vector<int>& nodes = penaltyNodes_;
    const std::vector<double>& phi = penaltyValues_;
    // The constraint is sum phi_i u_i = u: the shape values are not weighted by the nodes'
    // moduli, so a rigid translation meets it across a material interface too.
    const double alpha = ec * factor;
    const bool px = type == ConstraintTypes::kX || type == ConstraintTypes::kXY;
    const bool py = type == ConstraintTypes::kY || type == ConstraintTypes::kXY;
    for (int i = 0; i < count; ++i) {
        const int a = 2 * nodes[static_cast<std::size_t>(i)];
        const double pi = phi[static_cast<std::size_t>(i)];
        for (int j = 0; j <= i; ++j) {
            const int b = 2 * nodes[static_cast<std::size_t>(j)];
            const double pj = phi[static_cast<std::size_t>(j)];
            if (px && !AddToProfile(a, b, alpha * pj * pi)) return false;
            if (py && !AddToProfile(a + 1, b + 1, alpha * pi * pj)) return false;
        }
        if (px) force[static_cast<std::size_t>(a)] += alpha * ux * pi;
        if (py) force[static_cast<std::size_t>(a) + 1] += alpha * uy * pi;
    }
    return true;
}

void BlockAnalysis::PenaltyTerms() {
    SavedPenaltyTerms.clear();
    const double* v = Skyline.Values();
    const long* diag = Skyline.DiagonalAddresses();
    const long length = Skyline.ProfileLength();
    int column = 0;
    for (long q = 0; q < length; ++q) {
        const double value = v[q];
        if (value == 0.0 || std::isnan(value)) continue;
        while (diag[column] <= q) ++column;
        SavedPenaltyTerms.push_back({q, column, static_cast<int>(column + q - diag[column] + 1), value});
    }
}

void BlockAnalysis::RestorePenaltyTerms() {
    double* v = Skyline.Values();
    for (const PenaltyEntry& e : SavedPenaltyTerms) v[e.position] += e.value;
}

void BlockAnalysis::AddPenaltyForces(std::vector<double>& v) const {
    ForEachPenaltyForce(*this, [&v](std::size_t e, double f) { v[e] += f; });
}

double BlockAnalysis::PenaltyForceScale(const std::vector<double>& external) const {
    std::vector<double> scale(external.size());
    for (std::size_t e = 0; e < external.size(); ++e) scale[e] = std::fabs(external[e]);
    ForEachPenaltyForce(*this, [&scale](std::size_t e, double f) { scale[e] += std::fabs(f); });
    double sum = 0.0;
    for (double m : scale) sum += m * m;
    return std::sqrt(sum);
}

void BlockAnalysis::AccumulateOuterProduct(const double* p, int a, const int* idx, int count, const double* v,
                                           double s, double* q) {
    for (int i = 0; i < count; ++i)
        for (int t = 0; t < a; ++t) q[a * idx[i] + t] += s * p[t] * v[i];
}

}  // namespace quarn
