// Cells far longer than wide and the cells around them: the points at which their stiffness
// is integrated, and the parts of their edges along which loads and penalty terms act.
#include <algorithm>
#include <cmath>
#include <cstddef>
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

// Where the three points of a part and the twelve of its quarters agree on the integral of
// the squared gradients of the shape functions to this fraction of it, the quarters' points
// integrate the part's stiffness. Looser, the patch on jittered cells of 3:1 turned by 73
// degrees is off by 1.2e-2 (at 1e-3); tighter costs points for little.
constexpr double kFinerAgreement = 3e-4;

// A part no longer than this share of the smallest support radius among the nodes that reach
// the cell's own points is not cut further: the shape functions change over those radii, and
// smaller parts only add points. The cells of a jittered mesh that pass the slender limit
// keep their cost so (they are about as long as those radii; two cuts serve them), while
// those of the patch on refined slender cells, several radii long, are cut as far as the
// agreement asks.
constexpr double kFinerPartOfReach = 0.25;

// An edge of a finely integrated cell is cut into parts no longer than this share of the
// smaller support radius of its two ends: the shape values along it change over the radii
// of the nodes that reach it. At half the radius the tractions along the cells of 30:1
// turned by 73 degrees still leave the patch off by 1e-2.
constexpr double kEdgePartOfRadius = 0.25;

struct Triangle {
    double x[3], y[3];
};

// The four triangles of the midpoints of the edges.
void Quarters(const Triangle& t, Triangle out[4]) {
    double mx[3], my[3];  // mid-point of the edge from corner i to corner i + 1
    for (int i = 0; i < 3; ++i) {
        mx[i] = 0.5 * (t.x[i] + t.x[(i + 1) % 3]);
        my[i] = 0.5 * (t.y[i] + t.y[(i + 1) % 3]);
    }
    for (int i = 0; i < 3; ++i) out[i] = {{t.x[i], mx[i], mx[(i + 2) % 3]}, {t.y[i], my[i], my[(i + 2) % 3]}};
    out[3] = {{mx[0], mx[1], mx[2]}, {my[0], my[1], my[2]}};
}

double LongestEdge(const Triangle& t) {
    double longest = 0.0;
    for (int i = 0; i < 3; ++i)
        longest = std::max(longest, approx::Length(t.x[(i + 1) % 3] - t.x[i], t.y[(i + 1) % 3] - t.y[i]));
    return longest;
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

bool BlockAnalysis::FindSlenderCellPoints() {
    StiffnessPoints.clear();
    StiffnessShapes.Clear();
    FinerCells.clear();
    edgePieces_.clear();
    // Shape functions from the cells' candidate lists (the even method codes) change from one
    // cell to the next, and their stiffness is no nearer the field for being integrated more
    // finely within each cell: on the patch of jittered 4:1 cells turned by 73 degrees finer
    // points took that program from 6.78 to 6.86 against 5.747, and on the random plates of
    // bench/invariance.py further from a fine finite-element solution on 22 of 29 plates.
    if (MethodCode % 2 == 0) return true;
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
    std::vector<double> reach(Model->Cells.size(), HUGE_VAL);
    for (int k = 0; k < CacheSupports.Records() && k < GaussPointCount; ++k) {
        double& r = reach[static_cast<std::size_t>(GetGaussPoint(k)->cell)];
        const int* support = CacheSupports.Nodes(k);
        for (int i = 0; i < CacheSupports.Count(k); ++i) r = std::min(r, GetNode(support[i])->radius);
    }
    for (int k = 0; k < CacheSupports.Records() && k < GaussPointCount; ++k) {
        const GaussPoint& p = *GetGaussPoint(k);
        if (IsFinerCell(p.cell)) continue;
        if (approx::Slenderness(Model->Cells[static_cast<std::size_t>(p.cell)]) < kAlongSlenderCells) continue;
        const int* support = CacheSupports.Nodes(k);
        for (int i = 0; i < CacheSupports.Count(k); ++i)
            if (slenderCorner[static_cast<std::size_t>(GetModelNodeNumber(support[i]))])
                FinerCells[static_cast<std::size_t>(p.cell)] = 1;
    }

    const std::size_t capacity = static_cast<std::size_t>(std::max(MaxNodes, 1));
    std::vector<int> nodes(capacity);
    std::vector<double> phi(capacity), phix(capacity), phiy(capacity);
    // The integral over the points of the squared gradients of the shape functions, which a
    // rule that misses the steep parts of the stiffness misses too; with `keep`, the points'
    // supports and slopes go there, for the stiffness if these points serve.
    ShapeSlopes quarters;
    auto gradients = [&](const GaussPoint* points, int n, double& sum, ShapeSlopes* keep) {
        sum = 0.0;
        for (int i = 0; i < n; ++i) {
            const GaussPoint& p = points[i];
            int count = 0;
            if (!IntegrationPointShape(p, nodes.data(), count, phi.data(), phix.data(), phiy.data())) {
                Reportf("Error: the stiffness of cell %d cannot be integrated: the shape functions at (%g, %g) "
                        "cannot be formed.\n",
                        p.cell + 1, p.x, p.y);
                return false;
            }
            if (keep) keep->Add(count, nodes.data(), phix.data(), phiy.data());
            double g = 0.0;
            for (std::size_t j = 0; j < static_cast<std::size_t>(count); ++j)
                g += phix[j] * phix[j] + phiy[j] * phiy[j];
            sum += g * p.weight;
        }
        return true;
    };

    struct Part {
        Triangle t;
        int level;
        double sum;  // of its own three points
    };
    std::vector<Part> open;
    for (int k = 0; k < CellCount; ++k) {
        const int modelCell = LocalCellMap[static_cast<std::size_t>(k)];
        if (!IsFinerCell(modelCell)) continue;
        const Cell& cell = *GetCell(k);
        for (int i = 0; i < 3; ++i) {
            const Node* a = cell.vertices[i];
            const Node* b = cell.vertices[(i + 1) % 3];
            const double reach = kEdgePartOfRadius * std::min(a->radius, b->radius);
            const double parts = reach > 0.0 ? std::ceil(approx::Length(b->x - a->x, b->y - a->y) / reach) : 1.0;
            int& pieces = edgePieces_[EdgeKey(a, b)];
            pieces = std::max({pieces, 1, static_cast<int>(std::min(parts, 1e6))});
        }

        GaussPoint like;
        like.block = cell.block;
        like.phase = cell.phase;
        like.material = cell.material;
        like.cell = modelCell;
        GaussPoint three[3] = {like, like, like}, twelve[12];
        Triangle whole;
        for (int i = 0; i < 3; ++i) {
            whole.x[i] = cell.vertices[i]->x;
            whole.y[i] = cell.vertices[i]->y;
        }
        Cell::RulePoints(whole.x, whole.y, 3, three);
        double sum = 0.0;
        if (!gradients(three, 3, sum, nullptr)) return false;
        open.assign(1, {whole, 0, sum});
        while (!open.empty()) {
            const Part part = open.back();
            open.pop_back();
            Triangle quarter[4];
            Quarters(part.t, quarter);
            double sums[4], total = 0.0;
            quarters.Clear();
            for (int q = 0; q < 4; ++q) {
                for (int i = 0; i < 3; ++i) twelve[3 * q + i] = like;
                Cell::RulePoints(quarter[q].x, quarter[q].y, 3, &twelve[3 * q]);
                if (!gradients(&twelve[3 * q], 3, sums[q], &quarters)) return false;
                total += sums[q];
            }
            if (part.level + 1 >= kFinerLevels || std::fabs(total - part.sum) <= kFinerAgreement * total ||
                LongestEdge(quarter[0]) <= kFinerPartOfReach * reach[static_cast<std::size_t>(modelCell)]) {
                StiffnessPoints.insert(StiffnessPoints.end(), twelve, twelve + 12);
                StiffnessShapes.Append(quarters);
                continue;
            }
            for (int q = 3; q >= 0; --q) open.push_back({quarter[q], part.level + 1, sums[q]});
        }
    }
    return true;
}

int BlockAnalysis::SegmentPieces(const Segment& segment) const {
    if (edgePieces_.empty()) return 1;
    const auto found = edgePieces_.find(EdgeKey(segment.GetStartNode(), segment.GetEndNode()));
    return found == edgePieces_.end() ? 1 : found->second;
}

}  // namespace quarn
