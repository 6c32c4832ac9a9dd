// Reader of the analysis file (".in"): problem type, materials, point loads, load lines,
// prescribed nodes, prescribed lines and gravity; and the split of the line records into
// one record per boundary segment.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "kernel/AnalysisModel.h"
#include "kernel/Reporter.h"
#include "kernel/TokenReader.h"

namespace quarn {

namespace {

std::string Num(int i) { return std::to_string(i); }

// The shortest text that reads back as the same double.
std::string ShortReal(double v) {
    char buf[40];
    for (int digits = 6; digits <= 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, v);
        if (std::strtod(buf, nullptr) == v) break;
    }
    return buf;
}

// A bound of a range as three significant digits that still lie inside the range: rounded
// up for the lower end, down for the upper one.
std::string InwardBound(double v, bool lower) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.2e", v);
    double shown = std::strtod(buf, nullptr);
    if (lower ? shown < v : shown > v) {
        // One unit in the third digit inward: the mantissa's digits as an integer 100..999.
        const char* exponentAt = std::strchr(buf, 'e');
        const std::string mantissa(buf, static_cast<std::size_t>(exponentAt - buf));
        const long digits = std::lround(std::strtod(mantissa.c_str(), nullptr) * 100.0);
        const long exponent = std::strtol(exponentAt + 1, nullptr, 10);
        std::snprintf(buf, sizeof buf, "%lde%ld", digits + (lower ? 1 : -1), exponent - 2);
        shown = std::strtod(buf, nullptr);
    }
    std::snprintf(buf, sizeof buf, "%.3g", shown);
    return buf;
}

// Values of a prescribed node or line row: one for types 1 and 2, two for type 3.
void ReadPrescribedValues(TokenReader& in, int type, const std::string& what, double& ux, double& uy) {
    ux = uy = 0.0;
    if (type == ConstraintTypes::kX) ux = in.ReadReal("the x value of " + what);
    if (type == ConstraintTypes::kY) uy = in.ReadReal("the y value of " + what);
    if (type == ConstraintTypes::kXY) {
        ux = in.ReadReal("the x value of " + what);
        uy = in.ReadReal("the y value of " + what);
    }
}

}  // namespace

void AnalysisModel::ReadMaterials(TokenReader& in) {
    MaterialCount = in.ReadCount("the material count", 5);
    if (MaterialCount < 1) in.Fail("the file defines no material");
    // A material record is two hundred times the size of its shortest line: grow the array
    // with the lines actually read rather than by the count.
    Materials.clear();
    // A yield stress carries over from a plastic material to the elastic ones after it.
    double e = 0.0, nu = 0.0, density = 0.0, yield = 0.0;
    for (int i = 0; i < MaterialCount; ++i) {
        const std::string what = "material " + Num(i + 1);
        const std::string name = in.ReadWord("the name of " + what);
        const std::string word = UpperCase(in.ReadWord("the model of " + what));
        if (word == "ELASTIC") {
            e = in.ReadReal("Young's modulus of " + what);
            nu = in.ReadReal("Poisson's ratio of " + what);
            density = in.ReadReal("the density of " + what);
        } else if (word == "PLASTIC") {
            e = in.ReadReal("Young's modulus of " + what);
            nu = in.ReadReal("Poisson's ratio of " + what);
            density = in.ReadReal("the density of " + what);
            yield = in.ReadReal("the yield stress of " + what);
            if (!(yield > 0.0)) in.Fail("the yield stress of " + what + " must be positive");
            PlasticFlag = 1;
        } else {
            throw InputError("Material model can not be recognized.\nError: " + in.Place() + ": " + what + " \"" +
                             name + "\" names the model \"" + word + "\"; the models are Elastic and Plastic.");
        }
        if (!(e > 0.0)) in.Fail("Young's modulus of " + what + " must be positive");
        // Plane stress takes an incompressible material; the plane-strain matrix has no finite value there.
        if (ProblemType == 2) {
            if (!(nu > -1.0 && nu < 0.5))
                in.Fail("Poisson's ratio of " + what + " must lie above -1 and below 0.5 in plane strain");
        } else if (!(nu > -1.0 && nu <= 0.5)) {
            in.Fail("Poisson's ratio of " + what + " must lie above -1 and at most 0.5 in plane stress");
        }
        Materials.emplace_back();
        BlockMaterial& m = Materials.back();
        m.SetIndex(i);
        m.SetName(name);
        m.SetModelName(word);
        m.SetYoungsModulus(e);
        m.SetDensity(density);
        m.SetYieldStress(yield);
        m.SetPoissonRatio(nu);
        m.SetAnalysisType(ProblemType);
        m.ComputeElasticity();
        const std::string plane = ProblemType == 2 ? "plane-strain" : "plane-stress";
        if (!m.ElasticEntriesNormal()) {
            double lowest = 0.0, highest = 0.0;
            m.NormalModulusRange(lowest, highest);
            in.Fail("Young's modulus " + ShortReal(e) + " of " + what + " \"" + name +
                    "\" is outside the range in which the " + plane +
                    " elastic matrix has finite, normal entries in double precision: with Poisson's ratio " +
                    ShortReal(nu) + " that is E from " + InwardBound(lowest, true) + " to " +
                    InwardBound(highest, false));
        }
        // Inside those bounds, a Poisson's ratio a few units in the last place from 0.5 (or
        // from -1 in plane stress) still leaves D singular in double precision: the stiffness
        // loses its shear part to round-off, and the body would pass for one free to move.
        if (!(m.ElasticConditionRatio() > std::numeric_limits<double>::epsilon()))
            in.Fail("Poisson's ratio " + ShortReal(nu) + " of " + what + " \"" + name + "\" makes the " + plane +
                    " elastic matrix singular in double precision; take it further from " +
                    (nu > 0.0 ? "0.5" : "-1"));
    }
}

void AnalysisModel::ReadPrescribedLines(TokenReader& in) {
    const int n = NodeCount;
    PrescribedLineCount = in.ReadCount("the prescribed-line count", 7);
    for (int l = 0; l < PrescribedLineCount; ++l) {
        const std::string what = "prescribed line " + Num(l + 1);
        in.ReadInt("the number of " + what);
        prescribedLines_.push_back({in.Place(), what, PrescribedSegments.Count(), 0, PenaltyConstraints.Count()});
        const int rows = in.ReadCount("the node count of " + what, 1);
        const double h1 = in.ReadReal("the first head value of " + what);
        const double h2 = in.ReadReal("the second head value of " + what);
        const int type = in.ReadIntIn("the type of " + what, ConstraintTypes::kX, ConstraintTypes::kXY);

        int prev = in.ReadIntIn("the first node of " + what, 1, n) - 1;
        Node* prevNode = &Nodes[static_cast<std::size_t>(prev)];
        prevNode->AddConstraint(type);
        double x0, y0;
        ReadPrescribedValues(in, type, what, x0, y0);
        // Every listed node enters both lists, as the nodes between them do when the lines
        // are split, so the penalty holds a line's nodes however the file lists them; in the
        // eliminated list a node that other records prescribe as well is merged with them.
        IntensiveDisplacement first(prevNode, type, h1, h2, x0, y0);
        first.origin = -(l + 1);
        PenaltyConstraints.Append(first);
        EliminatedConstraints.Append(first);
        for (int r = 1; r < rows; ++r) {
            const int cur = in.ReadIntIn("a node of " + what, 1, n) - 1;
            if (cur == prev) in.Fail(what + ": node " + Num(cur + 1) + " follows itself");
            Node* node = &Nodes[static_cast<std::size_t>(cur)];
            node->AddConstraint(type);
            double x, y;
            ReadPrescribedValues(in, type, what, x, y);
            IntensiveDisplacement listed(node, type, h1, h2, x, y);
            listed.origin = -(l + 1);
            PenaltyConstraints.Append(listed);
            EliminatedConstraints.Append(listed);
            DistributedDisplacement seg(prevNode, node);
            seg.SetType(type);
            seg.SetEndValues(x0, y0, x, y);
            seg.SetLineValues(h1, h2);
            PrescribedSegments.Append(seg);
            prev = cur;
            prevNode = node;
            x0 = x;
            y0 = y;
        }
        prescribedLines_.back().count = PrescribedSegments.Count() - prescribedLines_.back().first;
    }
}

void AnalysisModel::ReadAnalysisFile(TokenReader& in) {
    const int n = NodeCount;
    ProblemType = in.ReadIntIn("the problem type", 0, 2);
    ProblemOption = in.ReadInt("the problem option");
    ReadMaterials(in);

    PointLoads.Clear();
    const int loads = in.ReadCount("the point-load count", 5);
    for (int i = 0; i < loads; ++i) {
        const std::string what = "point load " + Num(i + 1);
        const int node = in.ReadIntIn("the node of " + what, 1, n);
        const double r1 = in.ReadReal("the first spare value of " + what);
        const double r2 = in.ReadReal("the second spare value of " + what);
        const double fx = in.ReadReal("the x force of " + what);
        const double fy = in.ReadReal("the y force of " + what);
        PointLoads.Append(IntensiveLoad(&Nodes[static_cast<std::size_t>(node - 1)], r1, r2, fx, fy));
    }

    LoadSegments.Clear();
    loadLines_.clear();
    InputWarnings.clear();
    const int lines = in.ReadCount("the load-line count", 7);
    for (int l = 0; l < lines; ++l) {
        const std::string what = "load line " + Num(l + 1);
        in.ReadInt("the number of " + what);
        loadLines_.push_back({in.Place(), what, LoadSegments.Count(), 0});
        const int rows = in.ReadCount("the node count of " + what, 3);
        // A traction acts along the boundary between two rows; a prescribed line of one row
        // holds its node all the same, so only a load line is told.
        if (rows < 2)
            InputWarnings.push_back("Warning: " + loadLines_.back().place + ": " + what + " has " +
                                    (rows == 1 ? "one row" : "0 rows (its first row is read all the same)") +
                                    ": a load line loads the boundary between its rows, so this one loads nothing.");
        const double h1 = in.ReadReal("the first head value of " + what);
        const double h2 = in.ReadReal("the second head value of " + what);
        // The first row is there even for a line of fewer than two nodes.
        int prev = in.ReadIntIn("the first node of " + what, 1, n) - 1;
        double tx0 = in.ReadReal("a traction of " + what);
        double ty0 = in.ReadReal("a traction of " + what);
        for (int r = 1; r < rows; ++r) {
            const int cur = in.ReadIntIn("a node of " + what, 1, n) - 1;
            if (cur == prev) in.Fail(what + ": node " + Num(cur + 1) + " follows itself");
            const double tx = in.ReadReal("a traction of " + what);
            const double ty = in.ReadReal("a traction of " + what);
            DistributedLoad seg(&Nodes[static_cast<std::size_t>(prev)], &Nodes[static_cast<std::size_t>(cur)]);
            seg.SetEndValues(tx0, ty0, tx, ty);
            seg.SetLineValues(h1, h2);
            LoadSegments.Append(seg);
            prev = cur;
            tx0 = tx;
            ty0 = ty;
        }
        loadLines_.back().count = LoadSegments.Count() - loadLines_.back().first;
    }

    PenaltyConstraints.Clear();
    EliminatedConstraints.Clear();
    PrescribedSegments.Clear();
    prescribedLines_.clear();
    const int prescribed = in.ReadCount("the prescribed-node count", 4);
    for (int i = 0; i < prescribed; ++i) {
        const std::string what = "prescribed node " + Num(i + 1);
        const int node = in.ReadIntIn("the node of " + what, 1, n) - 1;
        const double r1 = in.ReadReal("the first spare value of " + what);
        const double r2 = in.ReadReal("the second spare value of " + what);
        const int type = in.ReadIntIn("the type of " + what, ConstraintTypes::kX, ConstraintTypes::kXY);
        Node* p = &Nodes[static_cast<std::size_t>(node)];
        p->AddConstraint(type);
        double ux, uy;
        ReadPrescribedValues(in, type, what, ux, uy);
        IntensiveDisplacement record(p, type, r1, r2, ux, uy);
        record.origin = i + 1;
        PenaltyConstraints.Append(record);
        EliminatedConstraints.Append(record);
    }

    ReadPrescribedLines(in);

    GravityFlag = in.ReadInt("the gravity flag");
    if (GravityFlag != 0) {
        Gravity = in.ReadReal("the gravity acceleration");
        GravityX = in.ReadReal("the x of the gravity direction");
        GravityY = in.ReadReal("the y of the gravity direction");
    }
    // Left-over text means a count smaller than its records: every later section was shifted.
    in.ExpectEnd("the gravity record");
}

// --- split along the boundary ---------------------------------------------------------

namespace {

// How a record runs along a loop that holds its two nodes: from its end node back to its
// start node, `direction` the step in the loop's stored order, over `steps` segments.
struct LoopWalk {
    int loop = -1;
    int endAt = -1;
    int direction = -1;
    int steps = 0;
};

// The walk of the record from `start` to `end`: `asListed` covering the segments from its
// start node on in the direction in which the mesh file lists the loop, else the other way
// round. A node that two loops share (a hole touching another boundary) lies on both: the
// record runs along the loop that holds its start node too, and where both loops do, along
// the one where that way is shorter, the end node's own loop on a tie. No loop: none holds both.
LoopWalk WalkOf(AnalysisModel& model, const Node* start, const Node* end, bool asListed) {
    LoopWalk best;
    if (start->number == end->number) return best;
    for (int l : model.LoopsHolding(end->number)) {
        BoundaryLoop& candidate = model.Loops[static_cast<std::size_t>(l)];
        const int startAt = model.LoopPosition(candidate, start->number);
        if (startAt < 0) continue;
        const int at = model.LoopPosition(candidate, end->number);
        const int m = candidate.Count();
        // Steps from the end node back to the start node in the stored order. A loop turned
        // since it was read is stored against the file's direction.
        const int back = (at - startAt + m) % m;
        const bool backwards = asListed != model.LoopTurned(l);
        const int steps = backwards ? back : m - back;
        if (best.loop >= 0 && steps >= best.steps) continue;
        best = {l, at, backwards ? -1 : +1, steps};
    }
    return best;
}

// The ways a line can take along its loop, remembered from one mesh to the next.
constexpr char kWayAsListed = 1;
constexpr char kWayOther = 2;

// Marks the segments the walks cover, each with `mark`; true, with the loop and the stored
// position of the first segment found marked already, when one is covered twice.
bool CoversASegmentTwice(const AnalysisModel& model, const std::vector<LoopWalk>& walks,
                         std::vector<std::vector<int>>& marks, int mark, int& loop, int& at) {
    for (const LoopWalk& w : walks) {
        const int m = model.Loops[static_cast<std::size_t>(w.loop)].Count();
        std::vector<int>& marked = marks[static_cast<std::size_t>(w.loop)];
        if (marked.size() != static_cast<std::size_t>(m)) marked.assign(static_cast<std::size_t>(m), 0);
        for (int k = 0; k < w.steps; ++k) {
            // The segment from stored position p to p + 1 is segment p.
            const int p = ((w.endAt + w.direction * k + (w.direction < 0 ? -1 : 0)) % m + m) % m;
            int& segment = marked[static_cast<std::size_t>(p)];
            if (segment == mark) {
                loop = w.loop;
                at = p;
                return true;
            }
            segment = mark;
        }
    }
    return false;
}

// The walk of every record of `list`, decided line by line. A line runs from each row to
// the next in its loop's direction as the mesh file lists it, the way the modeller writes
// its rows. A line that this way would run over a segment twice (its rows listed against
// the loop) runs the other way as a whole, and so does a line of two neighbouring rows
// listed against the loop, which means the one segment between them; a line that covers a
// segment twice either way is refused.
// `ways` keeps, per line of `lines`, the way it took on the first mesh it was walked on: a
// refined mesh puts nodes between two neighbouring rows, and the line keeps to its stretch.
template <class List, class LineWay>
std::vector<LoopWalk> WalksOfLines(AnalysisModel& model, const List& list,
                                   const std::vector<AnalysisModel::ConditionLine>& lines, std::vector<LineWay>& ways,
                                   const char* kind) {
    const std::string file = "file \"" + model.FileNames[AnalysisModel::kAnalysisFile] + "\"";
    if (ways.size() != lines.size()) ways.assign(lines.size(), LineWay());
    // Every record in one line: those the reader listed (with their index in `lines`), and
    // any other as a line of its own.
    std::vector<std::pair<AnalysisModel::ConditionLine, int>> all;
    int next = 0;
    auto alone = [&](int upTo) {
        for (; next < upTo; ++next) {
            const auto& r = list.ValueAt(next);
            all.push_back({{file,
                            std::string("the ") + kind + " from node " + Num(r.GetStartNode()->number + 1) +
                                " to node " + Num(r.GetEndNode()->number + 1),
                            next, 1},
                           -1});
        }
    };
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const AnalysisModel::ConditionLine& line = lines[l];
        if (line.count < 1 || line.first < next || line.first + line.count > list.Count()) continue;
        alone(line.first);
        all.push_back({line, static_cast<int>(l)});
        next = line.first + line.count;
    }
    alone(list.Count());

    std::vector<LoopWalk> walks(static_cast<std::size_t>(list.Count()));
    std::vector<std::vector<int>> marks(model.Loops.size());
    int mark = 0;
    std::vector<LoopWalk> listed, other;
    for (const auto& [line, index] : all) {
        auto fail = [&](const std::string& fault) {
            throw InputError("Error: " + line.place + ": " + line.name + fault);
        };
        listed.clear();
        other.clear();
        for (int i = line.first; i < line.first + line.count; ++i) {
            const Node* start = list.ValueAt(i).GetStartNode();
            const Node* end = list.ValueAt(i).GetEndNode();
            const std::string stretch = ": its stretch from node " + Num(start->number + 1) + " to node " +
                                        Num(end->number + 1);
            if (!end->IsOnBoundary() || model.LoopsHolding(end->number).empty())
                fail(stretch + " ends at a node that lies on no boundary loop.");
            listed.push_back(WalkOf(model, start, end, true));
            if (listed.back().loop < 0) fail(stretch + " does not run along one boundary loop.");
            other.push_back(WalkOf(model, start, end, false));
        }
        int loop = -1, at = -1;
        const std::vector<LoopWalk>* chosen = nullptr;
        // The way the same rows took on an earlier mesh, as long as it covers no segment twice.
        std::vector<int> rows{list.ValueAt(line.first).GetStartNode()->number};
        for (int i = line.first; i < line.first + line.count; ++i) rows.push_back(list.ValueAt(i).GetEndNode()->number);
        LineWay unlisted;
        LineWay& memory = index < 0 ? unlisted : ways[static_cast<std::size_t>(index)];
        const char earlier = memory.rows == rows ? memory.way : 0;
        if (earlier == kWayAsListed && !CoversASegmentTwice(model, listed, marks, ++mark, loop, at)) chosen = &listed;
        if (earlier == kWayOther && !CoversASegmentTwice(model, other, marks, ++mark, loop, at)) chosen = &other;
        if (!chosen && line.count == 1) {
            chosen = listed[0].steps > 1 && other[0].steps == 1 ? &other : &listed;
        } else if (!chosen) {
            chosen = &listed;
            if (CoversASegmentTwice(model, listed, marks, ++mark, loop, at)) {
                int otherLoop = -1, otherAt = -1;
                if (CoversASegmentTwice(model, other, marks, ++mark, otherLoop, otherAt)) {
                    const BoundaryLoop& twice = model.Loops[static_cast<std::size_t>(loop)];
                    const int a = twice.ValueAt(at).node->number + 1;
                    const int b = twice.ValueAt(at + 1 == twice.Count() ? 0 : at + 1).node->number + 1;
                    fail(" (" + Num(line.count + 1) + " rows, from node " +
                         Num(list.ValueAt(line.first).GetStartNode()->number + 1) + " to node " +
                         Num(list.ValueAt(line.first + line.count - 1).GetEndNode()->number + 1) +
                         ") runs over the segment between nodes " + Num(std::min(a, b)) + " and " +
                         Num(std::max(a, b)) + " of boundary loop " + Num(loop + 1) +
                         " twice, whichever way round the loop its rows are walked; a line covers each segment once.");
                }
                chosen = &other;
            }
        }
        memory.way = chosen == &listed ? kWayAsListed : kWayOther;
        memory.rows = std::move(rows);
        std::copy(chosen->begin(), chosen->end(), walks.begin() + line.first);
    }
    return walks;
}

// Walks each record along its loop from its end node to its start node (WalksOfLines) and
// cuts it at every loop node it passes.
// `onCut(index, record, b, cutValueX, cutValueY)` runs at every cut, `index` the record's
// place in the list before the split; the cuts of a record come from its end node back to
// its start node. The pieces of a record take its place in the list, the one at its start
// node last.
template <class Record, class List, class LineWay, class OnCut>
void SplitRecords(AnalysisModel& model, List& list, const std::vector<AnalysisModel::ConditionLine>& lines,
                  std::vector<LineWay>& ways, const char* kind, OnCut onCut) {
    const std::vector<LoopWalk> walks = WalksOfLines(model, list, lines, ways, kind);
    // The records last to first, each followed by its pieces in the order they are cut:
    // reversed at the end, this is the list with every record replaced by its pieces.
    std::vector<Record> split;
    split.reserve(static_cast<std::size_t>(list.Count()));
    for (int i = list.Count() - 1; i >= 0; --i) {
        Record current = list.ValueAt(i);
        Node* start = current.GetStartNode();
        const LoopWalk& walk = walks[static_cast<std::size_t>(i)];
        const BoundaryLoop& loop = model.Loops[static_cast<std::size_t>(walk.loop)];
        const int m = loop.Count();
        auto member = [&](int step) -> Node* {
            return loop.ValueAt(((walk.endAt + walk.direction * step) % m + m) % m).node;
        };

        const std::size_t first = split.size();
        split.push_back(current);
        for (int d = 1; d < walk.steps; ++d) {
            Node* b = member(d);
            Record piece = current;
            double vx = 0.0, vy = 0.0;
            // A cut node off the chord's coordinate box (a curved stretch between the two
            // listed nodes) takes the value of the nearest chord point.
            if (!current.InterpolateLinear(b->x, b->y, vx, vy)) current.InterpolateNearest(b->x, b->y, vx, vy);
            current.SetNodes(start, b);
            piece.SetNodes(b, piece.GetEndNode());
            current.SetEndValue(vx, vy);
            piece.SetStartValue(vx, vy);
            onCut(i, current, b, vx, vy);
            split.push_back(piece);
        }
        split[first] = current;
    }
    std::reverse(split.begin(), split.end());
    list.Clear();
    for (Record& r : split) list.Append(std::move(r));
}

}  // namespace

void AnalysisModel::SplitBoundaryConditions() {
    SplitRecords<DistributedLoad>(*this, LoadSegments, loadLines_, loadLineWays_, "load line",
                                  [](int, const DistributedLoad&, Node*, double, double) {});

    // Per segment record of the prescribed lines: the line it belongs to (as an origin) and
    // the place of its end row's record in the node-constraint lists; -1 for a record that
    // no line of the file lists.
    const int segments = PrescribedSegments.Count();
    std::vector<int> origin(static_cast<std::size_t>(segments), 0);
    std::vector<int> endRow(static_cast<std::size_t>(segments), -1);
    for (std::size_t l = 0; l < prescribedLines_.size(); ++l) {
        const ConditionLine& line = prescribedLines_[l];
        if (line.rows < 0) continue;
        for (int k = 0; k < line.count && line.first + k < segments; ++k) {
            origin[static_cast<std::size_t>(line.first + k)] = -static_cast<int>(l + 1);
            endRow[static_cast<std::size_t>(line.first + k)] = line.rows + k + 1;
        }
    }
    // The nodes each record meets between its two rows, from its start node on.
    std::vector<std::vector<IntensiveDisplacement>> met(static_cast<std::size_t>(segments));
    SplitRecords<DistributedDisplacement>(
        *this, PrescribedSegments, prescribedLines_, prescribedLineWays_, "prescribed line",
        [&](int index, const DistributedDisplacement& line, Node* b, double vx, double vy) {
            // A cut node is held in the line's own directions; what other records prescribe
            // at the line's end node is no business of the nodes between.
            const int type = line.type;
            b->AddConstraint(type);
            IntensiveDisplacement record(b, type, 0.0, 0.0, vx, vy);
            record.origin = origin[static_cast<std::size_t>(index)];
            met[static_cast<std::size_t>(index)].push_back(record);
        });
    for (auto& nodes : met) std::reverse(nodes.begin(), nodes.end());
    // A node met between two rows goes where a row listed there would stand: before the
    // record of the later row. So the first condition in the file is the first record of the
    // node, whether the line lists the node or passes it.
    auto place = [&](IntensiveDisplacementList& list) {
        const int count = list.Count();
        std::vector<std::vector<int>> before(static_cast<std::size_t>(count) + 1);
        for (int k = 0; k < segments; ++k) {
            const int at = endRow[static_cast<std::size_t>(k)];
            before[static_cast<std::size_t>(at >= 0 && at < count ? at : count)].push_back(k);
        }
        std::vector<IntensiveDisplacement> placed;
        placed.reserve(static_cast<std::size_t>(count));
        for (int r = 0; r <= count; ++r) {
            for (int k : before[static_cast<std::size_t>(r)]) {
                const std::vector<IntensiveDisplacement>& nodes = met[static_cast<std::size_t>(k)];
                placed.insert(placed.end(), nodes.begin(), nodes.end());
            }
            if (r < count) placed.push_back(list.ValueAt(r));
        }
        list.Clear();
        for (IntensiveDisplacement& r : placed) list.Append(std::move(r));
    };
    place(PenaltyConstraints);
    place(EliminatedConstraints);
    // Split, every record is a line of its own along one segment.
    loadLines_.clear();
    prescribedLines_.clear();
    MergeEliminatedConstraints();
}

namespace {

// The record of the analysis file an origin names: "prescribed node 3", "prescribed line 2".
std::string OriginName(int origin) {
    return origin > 0 ? "prescribed node " + Num(origin) : "prescribed line " + Num(-origin);
}

}  // namespace

void AnalysisModel::MergeEliminatedConstraints() {
    std::vector<IntensiveDisplacement> merged;
    // Per merged record, the origins of the values kept in x and in y.
    std::vector<std::array<int, 2>> keptFrom;
    std::vector<int> position(Nodes.size(), -1);
    for (const IntensiveDisplacement& r : EliminatedConstraints) {
        int& at = position[static_cast<std::size_t>(r.node->number)];
        if (at < 0) {
            at = static_cast<int>(merged.size());
            merged.push_back(r);
            keptFrom.push_back({r.origin, r.origin});
            continue;
        }
        IntensiveDisplacement& m = merged[static_cast<std::size_t>(at)];
        auto join = [&](bool held, bool given, double& kept, int& from, double value, const char* name) {
            if (!given) return;
            if (!held) {
                kept = value;
                from = r.origin;
                return;
            }
            if (kept == value) return;
            const std::string first = std::string(name) + " = " + ShortReal(kept);
            const std::string second = std::string(name) + " = " + ShortReal(value);
            if (from == 0 || r.origin == 0)
                Reportf("Warning: node %d is prescribed %s and %s; the first value is kept.\n", r.node->number + 1,
                        first.c_str(), second.c_str());
            else
                Reportf("Warning: node %d is prescribed %s by %s and %s by %s; %s of %s, the first in the analysis "
                        "file, is kept.\n",
                        r.node->number + 1, first.c_str(), OriginName(from).c_str(), second.c_str(),
                        OriginName(r.origin).c_str(), first.c_str(), OriginName(from).c_str());
        };
        std::array<int, 2>& from = keptFrom[static_cast<std::size_t>(at)];
        join(m.PrescribesX(), r.PrescribesX(), m.ux, from[0], r.ux, "ux");
        join(m.PrescribesY(), r.PrescribesY(), m.uy, from[1], r.uy, "uy");
        m.type |= r.type;
    }
    EliminatedConstraints.Clear();
    for (IntensiveDisplacement& r : merged) EliminatedConstraints.Append(r);
}

}  // namespace quarn
