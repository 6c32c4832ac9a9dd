// Cells far longer than wide and the cells around them: the points at which their stiffness
// is integrated, and the parts of their edges along which loads and penalty terms act.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kernel/BlockAnalysis.h"
#include "kernel/Cell.h"
#include "kernel/Node.h"
#include "kernel/Reporter.h"
#include "approximation/PlaneGeometry.h"
#include "approximation/ShapeFunctions.h"

namespace quarn {

namespace {

// At most this many cuts deep (a part of 1/65,536 of its cell's area): a part cut so often
// and still short of its agreement lies on a kink of the shape functions that cutting does
// not settle.
constexpr int kFinerDepth = 16;
// An edge is halved at most this many times (4,096 parts).
constexpr int kEdgeHalvings = 12;
// The edges' parts seek this share of the cells' agreement: they cost little, and on the
// patch of cells of 50:1 a load whose integral along the edges was off by a hundred times
// the cells' agreement moved the nodes by 4e-2 of the largest displacement.
constexpr double kEdgeShare = 1e-3;
// What the integrals along an edge seek where the points take their cell's candidates.
constexpr double kCandidateEdgeAgreement = 1e-2;
// The finest agreement a block takes.
constexpr double kFinestAgreement = 1e-7;

struct Triangle {
    double x[3], y[3];
};

double EdgeLength(const Triangle& t, int i) {
    const int j = (i + 1) % 3;
    return approx::Length(t.x[j] - t.x[i], t.y[j] - t.y[i]);
}

double Area(const Triangle& t) {
    return 0.5 * std::fabs(approx::Cross(t.x[1] - t.x[0], t.y[1] - t.y[0], t.x[2] - t.x[0], t.y[2] - t.y[0]));
}

// The pieces a part of a cell is cut into: its two halves across its longest edge, so that
// a slender part is cut across its length only. Where two edges tie for the longest (to a
// part in a million, which rounding may tip either way), the one whose middle lies farther
// from the cell's centre (cx, cy) is halved, which neither a turn nor a mirror of the model
// changes; where that ties too, or all three edges tie, the part is cut into the four
// triangles of the midpoints of its edges, so that no tie decides where the points go.
int Cut(const Triangle& t, double cx, double cy, Triangle out[4]) {
    double length[3], mx[3], my[3];  // of the edge from corner i to corner i + 1
    for (int i = 0; i < 3; ++i) {
        length[i] = EdgeLength(t, i);
        mx[i] = 0.5 * (t.x[i] + t.x[(i + 1) % 3]);
        my[i] = 0.5 * (t.y[i] + t.y[(i + 1) % 3]);
    }
    int longest = 0;
    for (int i = 1; i < 3; ++i)
        if (length[i] > length[longest]) longest = i;
    const double tie = length[longest] * (1.0 - 1e-6);
    int halved = longest, ties = 0;
    for (int i = 0; i < 3; ++i) {
        if (i == longest || length[i] < tie) continue;
        ++ties;
        const double mine = approx::Length(mx[longest] - cx, my[longest] - cy);
        const double other = approx::Length(mx[i] - cx, my[i] - cy);
        if (std::fabs(mine - other) <= 1e-6 * length[longest]) ties = 2;
        else if (other > mine) halved = i;
    }
    if (ties < 2) {
        const int a = halved, b = (halved + 1) % 3, c = (halved + 2) % 3;
        out[0] = {{t.x[a], mx[a], t.x[c]}, {t.y[a], my[a], t.y[c]}};
        out[1] = {{mx[a], t.x[b], t.x[c]}, {my[a], t.y[b], t.y[c]}};
        return 2;
    }
    for (int i = 0; i < 3; ++i) out[i] = {{t.x[i], mx[i], mx[(i + 2) % 3]}, {t.y[i], my[i], my[(i + 2) % 3]}};
    out[3] = {{mx[0], mx[1], mx[2]}, {my[0], my[1], my[2]}};
    return 4;
}

std::pair<int, int> EdgeKey(const Node* a, const Node* b) { return std::minmax(a->number, b->number); }

}  // namespace

double approx::Slenderness(const Cell& cell) {
    const Node& a = *cell.GetNode(0);
    const Node& b = *cell.GetNode(1);
    const Node& c = *cell.GetNode(2);
    const double ab = Length(b.x - a.x, b.y - a.y), bc = Length(c.x - b.x, c.y - b.y), ca = Length(a.x - c.x, a.y - c.y);
    const double longest = std::max({ab, bc, ca});
    const double twiceArea = std::fabs(Cross(b.x - a.x, b.y - a.y, c.x - a.x, c.y - a.y));
    return twiceArea > 0.0 ? longest * longest / twiceArea : HUGE_VAL;
}

void BlockAnalysis::FindBoundaryEdges() {
    boundaryEdges_.clear();
    std::map<std::pair<int, int>, std::pair<Node*, Node*>> once;
    std::set<std::pair<int, int>> twice;
    for (int k = 0; k < CellCount; ++k) {
        const Cell& cell = *GetCell(k);
        Node* const* v = cell.vertices;
        const bool turned =
            approx::Cross(v[1]->x - v[0]->x, v[1]->y - v[0]->y, v[2]->x - v[0]->x, v[2]->y - v[0]->y) < 0.0;
        for (int i = 0; i < 3; ++i) {
            Node* a = v[i];
            Node* b = v[(i + 1) % 3];
            if (turned) std::swap(a, b);
            const std::pair<int, int> key = EdgeKey(a, b);
            if (twice.count(key)) continue;
            if (once.erase(key)) {
                twice.insert(key);
                continue;
            }
            once[key] = {a, b};
        }
    }
    for (const auto& edge : once) boundaryEdges_.emplace_back(edge.second.first, edge.second.second);
}

// Candidate shape functions jump inside a cell where a node's weight reaches its radius: the
// cuts that a thousandth asks gather along those lines down to the last depth (480,000 parts
// on the second mesh of an adaptive run round a fanned crack, nine tenths of its time) and
// moved its energy by 0.03 %, that of the fanned cracks of bench/cracks.py by 6 % at most.
double BlockAnalysis::SoughtAgreement() const {
    if (PointsTakeCellCandidates()) return kCandidateAgreement;
    return uniformStrainDefect_.empty() ? kUncheckedAgreement : FinerAgreement;
}

// The shape functions from a cell's candidates jump where a node's weight reaches its radius,
// so that their integrals along an edge settle only as fast as its parts shorten: a thousandth
// of the cells' agreement took 4096 parts on most edges of a crack's faces and nine tenths of
// the run, and the cells' own agreement, parts fine enough to meet a point whose support the
// boundary hides. A hundredth of the edge is far below what the jumps themselves cost.
double BlockAnalysis::EdgeAgreement() const {
    return PointsTakeCellCandidates() ? kCandidateEdgeAgreement : kEdgeShare * SoughtAgreement();
}

bool BlockAnalysis::FindSlenderCells() {
    FinerCells.clear();
    edgePieces_.clear();
    boundaryEdges_.clear();
    uniformStrainDefect_.clear();
    // The slender cells, and the cells whose cached points a corner of one of them supports
    // where these are themselves long (kAlongSlenderCells): the radii round a slender cell
    // follow its small nodal areas, and the supports they leave reach into the cells around
    // it. Ordinary cells round a slender one keep their three points, so that a model with a
    // few slender cells among ordinary ones keeps its cost and, but for those, its figures.
    std::vector<char> slenderCorner(Model->Nodes.size(), 0);
    for (int k = 0; k < CellCount; ++k) {
        const Cell& cell = *GetCell(k);
        if (approx::Slenderness(cell) < kFinelyIntegrated) continue;
        if (FinerCells.empty()) FinerCells.assign(Model->Cells.size(), 0);
        FinerCells[static_cast<std::size_t>(LocalCellMap[static_cast<std::size_t>(k)])] = 1;
        for (const Node* v : cell.vertices) slenderCorner[static_cast<std::size_t>(v->number)] = 1;
    }
    if (FinerCells.empty()) return true;
    // A pass after one whose uniform strain missed: the three points of the other cells
    // may have missed it as well, so every cell is integrated finely.
    if (finerPasses_ > 0)
        for (int k = 0; k < CellCount; ++k)
            FinerCells[static_cast<std::size_t>(LocalCellMap[static_cast<std::size_t>(k)])] = 1;
    // Where the points take their cell's candidates, every cell that a slender cell's corner
    // supports: those supports change from one cell to the next, and three points in an
    // ordinary cell beside a fan of slender ones left fields that the load strains and the
    // stiffness barely does (crack faces cut into fans of 16 moved by 3 to 70 times what the
    // finite elements give, with the slender cells alone integrated finely).
    const bool takeCandidates = PointsTakeCellCandidates();
    for (int k = 0; k < CacheSupports.Records() && k < GaussPointCount; ++k) {
        const GaussPoint& p = *GetGaussPoint(k);
        if (IsFinerCell(p.cell)) continue;
        if (!takeCandidates && approx::Slenderness(Model->Cells[static_cast<std::size_t>(p.cell)]) < kAlongSlenderCells)
            continue;
        const int* support = CacheSupports.Nodes(k);
        for (int i = 0; i < CacheSupports.Count(k); ++i)
            if (slenderCorner[static_cast<std::size_t>(GetModelNodeNumber(support[i]))])
                FinerCells[static_cast<std::size_t>(p.cell)] = 1;
    }

    // The check of the solve judges the integration where a uniform strain solves the block,
    // which one material and one phase fill, and where the shape functions are smooth: the
    // shadows of re-entrant corners (holes, notches, cracks) cut the supports, and the shape
    // functions they leave miss a uniform strain however finely they are integrated (the
    // patch on two plates with a rectangular hole missed it by 4.9 % and 41 %, the first no
    // less with every cell integrated to 1e-7). Elsewhere the cells seek kUncheckedAgreement,
    // and a part or an edge that reaches its limit short of it stops the block.
    // Shape functions from the cells' candidate lists change from one cell to the next, so
    // that no integration makes a uniform strain their solution: the check cannot judge them
    // either.
    bool checked = CornerNodes.empty() && !takeCandidates;
    for (int k = 1; k < CellCount; ++k)
        if (GetCell(k)->material != GetCell(0)->material || GetCell(k)->phase != GetCell(0)->phase) checked = false;
    if (checked) uniformStrainDefect_.assign(6 * static_cast<std::size_t>(NodeCount), 0.0);

    // The boundary edges of those cells: a load or a prescribed line along them, and the
    // uniform stress of the check, act on their parts.
    FindBoundaryEdges();
    std::set<std::pair<int, int>> finerEdges;
    // What acts along an edge: a distributed load, a prescribed line (imposed first).
    enum Acting { kLoad = 1, kHeld = 2 };
    std::map<std::pair<int, int>, int> carrying;
    for (int k = 0; k < CellCount; ++k) {
        const Cell& cell = *GetCell(k);
        if (!IsFinerCell(LocalCellMap[static_cast<std::size_t>(k)])) continue;
        for (int i = 0; i < 3; ++i) finerEdges.insert(EdgeKey(cell.vertices[i], cell.vertices[(i + 1) % 3]));
    }
    for (const DistributedLoad& load : DistributedLoads)
        carrying[EdgeKey(load.GetStartNode(), load.GetEndNode())] |= kLoad;
    for (const DistributedDisplacement& seg : SegmentConstraints)
        carrying[EdgeKey(seg.GetStartNode(), seg.GetEndNode())] |= kHeld;
    const std::size_t nodeCount = static_cast<std::size_t>(NodeCount);
    std::vector<double> coarse(nodeCount, 0.0), fine(nodeCount, 0.0);
    std::vector<char> seen(nodeCount, 0);
    std::vector<int> touched;
    std::vector<double> x, y, w;
    // The integral of every shape value along the edge on `pieces` equal parts into `into`;
    // false where the shape values at a point cannot be formed, the lines that say why in
    // `why`.
    auto integrate = [&](const Segment& edge, const std::array<LoadSite, 2>& sites, int pieces,
                         std::vector<double>& into, int acting, std::string& why) {
        ReportCapture capture;
        const int points = edge.GaussPoints(4, pieces, x, y, w);
        for (int j = 0; j < points; ++j) {
            const std::size_t q = static_cast<std::size_t>(j);
            int count = 0;
            if (!PenaltyValuesAtPoint(x[q], y[q], sites[2 * j < points ? 0 : 1], count)) {
                // Named as the load or the prescribed line would name the point.
                char line[160];
                if (acting & kHeld)
                    std::snprintf(line, sizeof line,
                                  "Error: the prescribed displacement at (%g, %g) cannot be imposed.\n", x[q], y[q]);
                else
                    std::snprintf(line, sizeof line,
                                  "Error: the distributed load at (%g, %g) cannot be spread over its support.\n", x[q],
                                  y[q]);
                why = capture.Take() + line;
                return false;
            }
            for (int i = 0; i < count; ++i) {
                const std::size_t node = static_cast<std::size_t>(penaltyNodes_[static_cast<std::size_t>(i)]);
                if (!seen[node]) {
                    seen[node] = 1;
                    touched.push_back(static_cast<int>(node));
                }
                into[node] += penaltyValues_[static_cast<std::size_t>(i)] * w[q];
            }
        }
        return true;
    };
    const double agreement = EdgeAgreement();
    for (const Segment& edge : boundaryEdges_) {
        const std::pair<int, int> key = EdgeKey(edge.GetStartNode(), edge.GetEndNode());
        const auto found = carrying.find(key);
        const int acting = found == carrying.end() ? 0 : found->second;
        const bool carries = acting != 0;
        // Without the check only a load or a prescribed line acts along an edge.
        if (!finerEdges.count(key) || (!checked && !carries)) continue;
        // The parts of a loaded edge follow the shape values the load takes.
        const std::array<LoadSite, 2> sites = acting == kLoad ? LoadSites(edge) : SegmentSites(edge);
        const double length = edge.Length();
        for (int i : touched) {
            coarse[static_cast<std::size_t>(i)] = fine[static_cast<std::size_t>(i)] = 0.0;
            seen[static_cast<std::size_t>(i)] = 0;
        }
        touched.clear();
        int pieces = 1;
        std::string why;
        if (!integrate(edge, sites, pieces, coarse, acting, why)) {
            // No uniform stress can act along a free edge where the shape values cannot be
            // formed, so the check cannot judge the block; a load or a prescribed line there
            // cannot act at all.
            if (carries) {
                Report(why);
                return false;
            }
            checked = false;
            uniformStrainDefect_.clear();
            continue;
        }
        double change = HUGE_VAL;
        for (int halving = 0; halving < kEdgeHalvings; ++halving) {
            for (int i : touched) fine[static_cast<std::size_t>(i)] = 0.0;
            // Where the shape values at a point of the finer parts cannot be formed, the
            // parts before serve (a load along them keeps away from that point).
            if (!integrate(edge, sites, 2 * pieces, fine, acting, why)) break;
            change = 0.0;
            for (int i : touched)
                change += std::fabs(fine[static_cast<std::size_t>(i)] - coarse[static_cast<std::size_t>(i)]);
            pieces *= 2;
            std::swap(coarse, fine);
            if (change <= agreement * length) break;
        }
        // Where the check of the solve does not judge them, the parts must come within the
        // cells' agreement at least (the edges' own, where that is looser).
        if (!checked && !(change <= std::max(SoughtAgreement(), EdgeAgreement()) * length)) {
            if (change == HUGE_VAL) {
                Report(why);
                return false;
            }
            Reportf("Error: the boundary edge from node %d to node %d cannot be integrated: on %d parts the "
                    "integrals of its shape values still change by %.1e of its length; %s.\n",
                    edge.GetStartNode()->number + 1, edge.GetEndNode()->number + 1, pieces, change / length,
                    approx::SlenderCellsAdvice());
            return false;
        }
        edgePieces_[key] = pieces;
    }
    return true;
}

bool BlockAnalysis::AssembleFinerStiffness() {
    if (FinerCells.empty()) return true;
    const std::size_t capacity = static_cast<std::size_t>(std::max(MaxNodes, 1));
    std::vector<int> nodes(capacity);
    std::vector<double> phi(capacity), phix(capacity), phiy(capacity);
    // The points of the pieces of one part with their supports and slopes, kept until the
    // part is settled.
    ShapeSlopes pieceShapes;
    // The integral of every shape function's gradient over a part, by its points: what the
    // stiffness gives each node under a uniform strain, so that a rule that misses these
    // fails the patch test by as much.
    struct Moments {
        std::vector<int> nodes;
        std::vector<double> gx, gy;
        double mass = 0.0;  // the integral of the sum of the gradients' lengths
    };
    const std::size_t nodeCount = static_cast<std::size_t>(NodeCount);
    std::vector<double> accX(nodeCount, 0.0), accY(nodeCount, 0.0);
    std::vector<char> seen(nodeCount, 0);
    std::vector<int> touched;
    auto add = [&](std::size_t node, double gx, double gy) {
        if (!seen[node]) {
            seen[node] = 1;
            touched.push_back(static_cast<int>(node));
        }
        accX[node] += gx;
        accY[node] += gy;
    };
    // Empties the sums into `out` (when given); returns the sum of their lengths.
    auto drain = [&](Moments* out) {
        double length = 0.0;
        if (out) {
            out->nodes.clear();
            out->gx.clear();
            out->gy.clear();
        }
        for (int i : touched) {
            const std::size_t node = static_cast<std::size_t>(i);
            if (out) {
                out->nodes.push_back(i);
                out->gx.push_back(accX[node]);
                out->gy.push_back(accY[node]);
            }
            length += approx::Length(accX[node], accY[node]);
            accX[node] = accY[node] = 0.0;
            seen[node] = 0;
        }
        touched.clear();
        return length;
    };
    auto moments = [&](const GaussPoint* points, int n, Moments& out, ShapeSlopes* keep) {
        out.mass = 0.0;
        for (int i = 0; i < n; ++i) {
            const GaussPoint& p = points[i];
            int count = 0;
            if (!IntegrationPointShape(p, nodes.data(), count, phi.data(), phix.data(), phiy.data())) {
                Reportf("Error: the stiffness of cell %d cannot be integrated: the shape functions at (%g, %g) "
                        "cannot be formed.\n",
                        p.cell + 1, p.x, p.y);
                drain(nullptr);
                return false;
            }
            if (keep) keep->Add(count, nodes.data(), phix.data(), phiy.data());
            for (std::size_t j = 0; j < static_cast<std::size_t>(count); ++j) {
                add(static_cast<std::size_t>(nodes[j]), phix[j] * p.weight, phiy[j] * p.weight);
                out.mass += approx::Length(phix[j], phiy[j]) * p.weight;
            }
        }
        drain(&out);
        return true;
    };

    struct Part {
        Triangle t;
        int depth;
        Moments own;  // of its own three points
    };
    const double agreement = SoughtAgreement();
    std::vector<Part> open;
    GaussPoint points[12];
    Moments piece[4];
    // The points of a cell search their supports among the nodes that reach the cell.
    std::vector<int> reaching;
    struct Candidates {
        const std::vector<int>*& scan;
        ~Candidates() { scan = nullptr; }
    } candidates{scanCandidates_};
    for (int k = 0; k < CellCount; ++k) {
        const int modelCell = LocalCellMap[static_cast<std::size_t>(k)];
        if (!IsFinerCell(modelCell)) continue;
        const Cell& cell = *GetCell(k);
        NodesReachingCell(cell, reaching);
        candidates.scan = &reaching;
        GaussPoint like;
        like.block = cell.block;
        like.phase = cell.phase;
        like.material = cell.material;
        like.cell = modelCell;
        Triangle whole;
        for (int i = 0; i < 3; ++i) {
            whole.x[i] = cell.vertices[i]->x;
            whole.y[i] = cell.vertices[i]->y;
        }
        for (int i = 0; i < 3; ++i) points[i] = like;
        Cell::RulePoints(whole.x, whole.y, 3, points);
        open.assign(1, Part{whole, 0, {}});
        if (!moments(points, 3, open[0].own, nullptr)) return false;
        const double cellArea = Area(whole);
        const double cx = (whole.x[0] + whole.x[1] + whole.x[2]) / 3.0;
        const double cy = (whole.y[0] + whole.y[1] + whole.y[2]) / 3.0;
        double scale = open[0].own.mass, unresolved = 0.0;
        while (!open.empty()) {
            Part part = std::move(open.back());
            open.pop_back();
            Triangle cut[4];
            const int pieces = Cut(part.t, cx, cy, cut);
            pieceShapes.Clear();
            double mass = 0.0;
            for (int q = 0; q < pieces; ++q) {
                for (int i = 0; i < 3; ++i) points[3 * q + i] = like;
                Cell::RulePoints(cut[q].x, cut[q].y, 3, &points[3 * q]);
                if (!moments(&points[3 * q], 3, piece[q], &pieceShapes)) return false;
                mass += piece[q].mass;
            }
            // The cell's integral by its first pieces counts as its scale where the three
            // points missed its steep parts.
            if (part.depth == 0) scale = std::max(scale, mass);
            for (int q = 0; q < pieces; ++q)
                for (std::size_t i = 0; i < piece[q].nodes.size(); ++i)
                    add(static_cast<std::size_t>(piece[q].nodes[i]), piece[q].gx[i], piece[q].gy[i]);
            for (std::size_t i = 0; i < part.own.nodes.size(); ++i)
                add(static_cast<std::size_t>(part.own.nodes[i]), -part.own.gx[i], -part.own.gy[i]);
            const double change = drain(nullptr);
            const bool settled = change <= agreement * scale * Area(part.t) / cellArea;
            if (!settled && part.depth + 1 < kFinerDepth) {
                for (int q = pieces - 1; q >= 0; --q) open.push_back(Part{cut[q], part.depth + 1, std::move(piece[q])});
                continue;
            }
            if (!settled) unresolved += change;
            for (int q = 0; q < 3 * pieces; ++q) {
                const int n = pieceShapes.Count(q);
                const int* support = pieceShapes.Nodes(q);
                const double *dx = pieceShapes.Dx(q), *dy = pieceShapes.Dy(q);
                if (!AddGaussPointStiffness(points[q], n, support, dx, dy)) return false;
                if (uniformStrainDefect_.empty()) continue;
                for (int i = 0; i < n; ++i) {
                    const std::size_t e = 2 * static_cast<std::size_t>(support[i]);
                    uniformStrainDefect_[e] += dx[i] * points[q].weight;
                    uniformStrainDefect_[e + 1] += dy[i] * points[q].weight;
                }
            }
        }
        if (uniformStrainDefect_.empty() && unresolved > agreement * scale) {
            Reportf("Error: the stiffness of cell %d cannot be integrated: cut %d times, its points still differ by "
                    "%.1e of its integral, more than the %.1e they seek; %s.\n",
                    modelCell + 1, kFinerDepth, unresolved / scale, agreement, approx::SlenderCellsAdvice());
            return false;
        }
    }
    candidates.scan = nullptr;
    return uniformStrainDefect_.empty() || SubtractBoundaryMoments();
}

bool BlockAnalysis::SubtractBoundaryMoments() {
    const std::size_t nodeCount = static_cast<std::size_t>(NodeCount);
    // The directions a prescribed line holds along each edge: there the penalty takes the
    // stress's traction, as it takes the reaction of any load.
    std::map<std::pair<int, int>, int> held;
    for (const DistributedDisplacement& seg : SegmentConstraints) {
        int& bits = held[EdgeKey(seg.GetStartNode(), seg.GetEndNode())];
        if (seg.type == ConstraintTypes::kX || seg.type == ConstraintTypes::kXY) bits |= 1;
        if (seg.type == ConstraintTypes::kY || seg.type == ConstraintTypes::kXY) bits |= 2;
    }
    std::vector<double> x, y, w;
    for (const Segment& edge : boundaryEdges_) {
        const auto found = held.find(EdgeKey(edge.GetStartNode(), edge.GetEndNode()));
        const int bits = found == held.end() ? 0 : found->second;
        if (bits == 3) continue;
        // The moments of an edge held in one direction load only the other one's rows.
        const std::size_t part = bits == 0 ? 0 : bits == 2 ? 2 * nodeCount : 4 * nodeCount;
        const double length = edge.Length();
        // The outward normal: the material lies to the edge's left.
        const double nx = (edge.GetEndNode()->y - edge.GetStartNode()->y) / length;
        const double ny = -(edge.GetEndNode()->x - edge.GetStartNode()->x) / length;
        const std::array<LoadSite, 2> sites = SegmentSites(edge);
        const int points = edge.GaussPoints(4, SegmentPieces(edge), x, y, w);
        for (int j = 0; j < points; ++j) {
            const std::size_t q = static_cast<std::size_t>(j);
            int count = 0;
            if (!PenaltyValuesAtPoint(x[q], y[q], sites[2 * j < points ? 0 : 1], count)) {
                Reportf("Error: the boundary edge from node %d to node %d cannot be integrated: the shape values at "
                        "(%g, %g) cannot be formed.\n",
                        edge.GetStartNode()->number + 1, edge.GetEndNode()->number + 1, x[q], y[q]);
                return false;
            }
            for (int i = 0; i < count; ++i) {
                const std::size_t e = 2 * static_cast<std::size_t>(penaltyNodes_[static_cast<std::size_t>(i)]);
                const double v = penaltyValues_[static_cast<std::size_t>(i)] * w[q];
                uniformStrainDefect_[part + e] -= v * nx;
                uniformStrainDefect_[part + e + 1] -= v * ny;
            }
        }
    }
    return true;
}

int BlockAnalysis::TrustFinerIntegration() {
    const double error = LastSolve().uniformStrainError;
    auto settle = [this](int verdict) {
        if (verdict != kFiner) {
            FinerAgreement = kFirstFinerAgreement;
            finerPasses_ = 0;
        }
        return verdict;
    };
    if (!HasFinerCells() || std::isnan(error) || error <= kUniformStrainTolerance) return settle(kTrusted);
    // The error falls with the agreement, at least as its square root: aim at a third of the
    // tolerance by that, a tenth to a thousandth of the agreement at a time.
    if (FinerAgreement > kFinestAgreement && std::isfinite(error) && ++finerPasses_ < kFinerPasses) {
        const double aim = kUniformStrainTolerance / (3.0 * error);
        FinerAgreement = std::max(kFinestAgreement, FinerAgreement * std::min(0.1, std::max(1e-3, aim * aim)));
        return settle(kFiner);
    }
    Reportf("Error: the stiffness of the finely integrated cells cannot be trusted: integrated to an agreement of "
            "%.0e, it misses a uniform strain by %.1e of the displacement the strain gives (more than %.0e); %s.\n",
            FinerAgreement, error, kUniformStrainTolerance, approx::SlenderCellsAdvice());
    return settle(kUntrusted);
}

int BlockAnalysis::SegmentPieces(const Segment& segment) const {
    if (edgePieces_.empty()) return 1;
    const auto found = edgePieces_.find(EdgeKey(segment.GetStartNode(), segment.GetEndNode()));
    return found == edgePieces_.end() ? 1 : found->second;
}

}  // namespace quarn
