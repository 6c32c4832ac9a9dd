/*
 * Builds solver-like results and writes them as a binary result file and as message text, along
 * with spoilt copies of each from OutVariant and MsgVariant. A ResultSet holds refinement steps,
 * each a mesh with node values and points, followed by increments that reuse the last step's mesh.
 * MakeResultSet fills these from a field whose marker is negative for steps and positive for
 * increments. ResultFileBytes writes a 64-byte header, then a mesh block and a result block per
 * step, then one result block per increment. LayoutOf, MeshBlockBytes and ResultBlockBytes give
 * the same offsets, and the variant writers use them to patch or cut the bytes.
 */
#include "tests/generators/ResultFileGenerator.h"

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "kernel/BinaryIO.h"
#include "kernel/StressMeasures.h"
#include "kernel/TextFields.h"

namespace quarn_gen {

namespace {

// The 20 magic bytes plus the eleven 4-byte integers that ResultFileBytes writes after them.
constexpr std::uint64_t kHeaderBytes = 64;
// The four counts that open each step's mesh block, in the order nodes, cells, segments, points.
constexpr std::uint64_t kCountBytes = 16;
const char kMagic[] = "{QuarnCenterForTovi}";
// The magic is written without its terminating null, so the header's integers start at offset 20.
constexpr std::size_t kMagicBytes = 20;

// Each loop is closed, so it has as many segments as members. The count is the sum over all loops.
std::uint64_t SegmentCount(const PlaneMesh& m) {
    std::uint64_t s = 0;
    for (const auto& loop : m.loops) s += loop.size();
    return s;
}

// Each node's values are written as reals, 64 bytes per node as ResultBlockBytes counts them.
void AppendNodeResults(quarn::RecordBuffer& r, const std::vector<NodeValues>& nodes) {
    for (const NodeValues& v : nodes)
        for (double d : v) r.Real(d);
}

// The state is written as an integer, then every value as a real: 4 + 13 × 8 = 108 bytes, as
// ResultBlockBytes counts them.
void AppendPointResults(quarn::RecordBuffer& r, const std::vector<ResultPoint>& points) {
    for (const ResultPoint& p : points) {
        r.Int(p.state);
        for (double d : p.values) r.Real(d);
    }
}

// Index 11 grows with the point's place in the list, so point 500 gets 5e-4. Index 12 is fixed at
// 250. values must have room for all of v.
ResultPoint PointAt(double x, double y, const NodeValues& v, int state, std::size_t index) {
    ResultPoint p;
    p.block = p.phase = p.material = 0;
    p.x = x;
    p.y = y;
    p.state = state;
    std::copy(v.begin(), v.end(), p.values.begin());
    p.values[11] = static_cast<double>(index) * 1e-6;
    p.values[12] = 250.0;
    return p;
}

std::vector<ResultPoint> PointsOf(const PlaneMesh& m, PointLayout layout, const NodeField& field, double marker) {
    std::vector<ResultPoint> points;
    // A single default point, whatever the mesh.
    if (layout == PointLayout::kDefaultPoint) {
        points.emplace_back();
        return points;
    }
    points.reserve(3 * m.cells.size());
    for (std::size_t i = 0; i < m.cells.size(); ++i) {
        const auto& c = m.cells[i];
        // Point j of a cell has barycentric weights 2/3 on vertex j and 1/6 on the other two, so
        // it lies towards vertex j. Points are listed cell by cell.
        for (int j = 0; j < 3; ++j) {
            double x = 0.0, y = 0.0;
            for (int k = 0; k < 3; ++k) {
                const double w = k == j ? 2.0 / 3.0 : 1.0 / 6.0;
                x += w * m.nodes[static_cast<std::size_t>(c[static_cast<std::size_t>(k)])][0];
                y += w * m.nodes[static_cast<std::size_t>(c[static_cast<std::size_t>(k)])][1];
            }
            if (layout == PointLayout::kPlasticNearHole) {
                // A plastic zone about the hole that spreads as the load grows.
                const double reach = 1.5 + 0.75 * std::max(marker, 0.0);
                const double r = std::hypot(x, y);
                ResultPoint p = PointAt(x, y, field(x, y, marker), r < reach ? 1 : 0, points.size());
                // Inside the zone, index 11 falls linearly to 0 at the rim: with a reach of 2.25,
                // r = 1.5 gives 7.5e-4. Outside the zone it is 0.
                p.values[11] = r < reach ? 1e-3 * (reach - r) : 0.0;
                points.push_back(p);
                continue;
            }
            // Otherwise a point is in state 1 when its cell index plus its vertex index is a
            // multiple of 3.
            const int state = (i + static_cast<std::size_t>(j)) % 3 == 0 ? 1 : 0;
            points.push_back(PointAt(x, y, field(x, y, marker), state, points.size()));
        }
    }
    return points;
}

std::vector<NodeValues> NodesOf(const PlaneMesh& m, const NodeField& field, double marker) {
    std::vector<NodeValues> nodes;
    nodes.reserve(m.nodes.size());
    for (const auto& xy : m.nodes) nodes.push_back(field(xy[0], xy[1], marker));
    return nodes;
}

PlaneMesh PlateMesh(int divisions) { return PlateWithHole(divisions, divisions).mesh; }

// Overwrites in place without changing the length. offset + 4 must lie within bytes.
void PutIntAt(std::string& bytes, std::uint64_t offset, std::int32_t v) {
    unsigned char b[4];
    quarn::PutInt32(b, v);
    bytes.replace(static_cast<std::size_t>(offset), 4, reinterpret_cast<char*>(b), 4);
}

void PutDoubleAt(std::string& bytes, std::uint64_t offset, double v) {
    unsigned char b[8];
    quarn::PutDouble(b, v);
    bytes.replace(static_cast<std::size_t>(offset), 8, reinterpret_cast<char*>(b), 8);
}

std::string MessageTextOf(const PlaneMesh& mesh, const std::vector<NodeValues>& nodes, const std::vector<int>& order,
                          bool sixWide) {
    // An empty order means 0..n-1. Otherwise node lines follow the order given, each still
    // labelled with its own 1-based number.
    std::vector<int> seq = order;
    if (seq.empty())
        for (std::size_t k = 0; k < mesh.nodes.size(); ++k) seq.push_back(static_cast<int>(k));
    std::string text;
    // A blank plus five places, or six places with no blank. Both are six characters for numbers
    // of up to five digits, but with six places a six-digit number touches the field before it.
    auto integer = [&](int v) {
        if (sixWide) {
            quarn::AppendInteger(text, v, 6);
        } else {
            text += ' ';
            quarn::AppendInteger(text, v, 5);
        }
    };
    auto real = [&](double v) { quarn::AppendScientific(text, v, 13, 4); };
    const int n = static_cast<int>(mesh.nodes.size());
    // The count line holds the node count, the loop count, the node count again, two 1s and the
    // cell count.
    for (int v : {n, static_cast<int>(mesh.loops.size()), n, 1, 1, static_cast<int>(mesh.cells.size())}) integer(v);
    text += '\n';
    for (int k : seq) {
        integer(k + 1);
        real(mesh.nodes[static_cast<std::size_t>(k)][0]);
        real(mesh.nodes[static_cast<std::size_t>(k)][1]);
        text += '\n';
    }
    for (std::size_t i = 0; i < mesh.loops.size(); ++i) {
        // Each loop has a line with its number and member count, then one line per member giving
        // its position and its 1-based node.
        quarn::AppendInteger(text, static_cast<int>(i) + 1, 0);
        text += "  ";
        quarn::AppendInteger(text, static_cast<int>(mesh.loops[i].size()), 0);
        text += '\n';
        int j = 0;
        for (int member : mesh.loops[i]) {
            integer(++j);
            integer(member + 1);
            text += '\n';
        }
    }
    for (std::size_t c = 0; c < mesh.cells.size(); ++c) {
        integer(static_cast<int>(c) + 1);
        for (int v : mesh.cells[c]) integer(v + 1);
        text += '\n';
    }
    for (int k : seq) {
        const NodeValues& v = nodes[static_cast<std::size_t>(k)];
        integer(k + 1);
        // Three per-node sections follow in the same order: v[0] and v[1] with a zero; then v[2]
        // to v[4]; then v[5] to v[7] with two principal values.
        for (double d : {v[0], v[1], 0.0}) real(d);
        text += '\n';
    }
    for (int k : seq) {
        const NodeValues& v = nodes[static_cast<std::size_t>(k)];
        integer(k + 1);
        for (double d : {v[2], v[3], v[4]}) real(d);
        text += '\n';
    }
    for (int k : seq) {
        const NodeValues& v = nodes[static_cast<std::size_t>(k)];
        double s1, s2, angle;
        // The angle is computed but not written.
        quarn::PrincipalValues(v[5], v[6], v[7], s1, s2, angle);
        integer(k + 1);
        for (double d : {v[5], v[6], v[7], s1, s2}) real(d);
        text += '\n';
    }
    return text;
}

// The text split after each newline, and joined again.
std::vector<std::string> Lines(const std::string& text) {
    // Each piece keeps its newline, and a last piece without one is kept too, so Joined gives back
    // the exact text.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l;
    return text;
}

// The same six characters MessageTextOf writes for an integer by default, so this can replace a
// line's leading number in place.
std::string SixWide(int v) {
    std::string s = " ";
    quarn::AppendInteger(s, v, 5);
    return s;
}

}  // namespace

// Node records are an integer and two reals, cells six integers, segments four integers, points
// three integers and two reals. For example, n = 10, c = 12, s = 8, g = 36 give 16 + 200 + 288 +
// 128 + 1008 = 1640.
std::uint64_t MeshBlockBytes(std::uint64_t n, std::uint64_t c, std::uint64_t s, std::uint64_t g) {
    return kCountBytes + 20 * n + 24 * c + 16 * s + 28 * g;
}

std::uint64_t ResultBlockBytes(std::uint64_t n, std::uint64_t g) { return 64 * n + 108 * g; }

// Follows the order ResultFileBytes writes in. size ends just past the last block, which equals
// the written length.
ResultLayout LayoutOf(const ResultSet& r) {
    ResultLayout l;
    std::uint64_t at = kHeaderBytes;
    for (const RefinementStep& s : r.steps) {
        l.stepOffsets.push_back(at);
        at += MeshBlockBytes(s.mesh.nodes.size(), s.mesh.cells.size(), SegmentCount(s.mesh), s.points.size());
        l.stepResultOffsets.push_back(at);
        at += ResultBlockBytes(s.nodes.size(), s.points.size());
    }
    for (const ResultBlock& b : r.increments) {
        l.incrementOffsets.push_back(at);
        at += ResultBlockBytes(b.nodes.size(), b.points.size());
    }
    l.size = at;
    return l;
}

// Steps are marked -1, -2, ... and increments 1, 2, ..., so a marked field's first value shows
// which block a value came from.
double RefinementMarker(int k) { return -(k + 1.0); }
double IncrementMarker(int k) { return k + 1.0; }

// At (1, 2) the second value is 5e-3 and the sixth is 110.
NodeValues MarkedLinearField(double x, double y, double marker) {
    return {marker, 1e-3 * (x + 2.0 * y), 0.0, 2e-3, 1e-3, 100.0 + 10.0 * x, -50.0 + 5.0 * y, 20.0 + x - y};
}

NodeValues MarkedSmoothField(double x, double y, double marker) {
    const double sx = std::sin(0.3 * x), cy = std::cos(0.2 * y);
    return {marker,          1e-3 * sx * cy,       2e-4 * std::cos(0.3 * x) * cy, -1e-4 * sx * std::sin(0.2 * y),
            5e-5 * sx + 1e-5 * cy, 100.0 * sx * cy,  -40.0 * cy,                   15.0 * std::sin(0.1 * (x + y))};
}

// Increments are built on the last mesh only, so with no meshes there are no increments whatever
// `increments` says.
ResultSet MakeResultSet(const std::vector<PlaneMesh>& meshes, int increments, PointLayout points,
                        const NodeField& field) {
    ResultSet r;
    for (std::size_t k = 0; k < meshes.size(); ++k) {
        RefinementStep s;
        s.mesh = meshes[k];
        const double marker = RefinementMarker(static_cast<int>(k));
        s.nodes = NodesOf(s.mesh, field, marker);
        s.points = PointsOf(s.mesh, points, field, marker);
        r.steps.push_back(std::move(s));
    }
    if (r.steps.empty()) return r;
    const PlaneMesh& last = r.steps.back().mesh;
    for (int k = 0; k < increments; ++k) {
        ResultBlock b;
        b.nodes = NodesOf(last, field, IncrementMarker(k));
        b.points = PointsOf(last, points, field, IncrementMarker(k));
        r.increments.push_back(std::move(b));
    }
    return r;
}

ResultSet PlateSteps(int increments, PointLayout points) {
    return MakeResultSet({PlateMesh(4), PlateMesh(8), PlateMesh(16)}, increments, points);
}

// The third mesh is the second scaled by 1.5. It has step 2's node, cell and point counts but
// other coordinates, so the steps cannot be told apart by counts.
ResultSet EqualCountSteps(int increments) {
    PlaneMesh third = PlateMesh(8);
    for (auto& xy : third.nodes) {
        xy[0] *= 1.5;
        xy[1] *= 1.5;
    }
    return MakeResultSet({PlateMesh(4), PlateMesh(8), third}, increments, PointLayout::kThreePerCell);
}

ResultSet LargePlate() { return MakeResultSet({PlateMesh(141)}, 0, PointLayout::kThreePerCell, MarkedSmoothField); }

// The header holds the step count at offset 20 and the increment count at 24, then the problem
// type and option. After them come a 1 at offset 36 and the record sizes 20, 24, 16, 28, 64 and
// 108 from offset 40.
std::string ResultFileBytes(const ResultSet& r) {
    quarn::RecordBuffer b;
    b.Raw(kMagic, kMagicBytes);
    for (int v : {static_cast<int>(r.steps.size()), static_cast<int>(r.increments.size()), r.problemType,
                  r.problemOption, 1, 20, 24, 16, 28, 64, 108})
        b.Int(v);
    for (const RefinementStep& s : r.steps) {
        const PlaneMesh& m = s.mesh;
        for (std::uint64_t v : {std::uint64_t{m.nodes.size()}, std::uint64_t{m.cells.size()}, SegmentCount(m),
                                std::uint64_t{s.points.size()}})
            b.Int(static_cast<std::int32_t>(v));
        for (const auto& xy : m.nodes) {
            // Each node record is a leading 0, then x and y.
            b.Int(0);
            b.Real(xy[0]);
            b.Real(xy[1]);
        }
        for (std::size_t i = 0; i < m.cells.size(); ++i) {
            for (int v : m.cells[i]) b.Int(v);
            // Each cell record is three vertices, two zeros and the cell's material, which is 0
            // when the mesh lists no materials.
            b.Int(0);
            b.Int(0);
            b.Int(m.cellMaterials.empty() ? 0 : m.cellMaterials[i]);
        }
        for (const auto& loop : m.loops)
            for (std::size_t i = 0; i < loop.size(); ++i) {
                b.Int(loop[i]);
                // A segment runs from each member to the next, the last wrapping to the loop's
                // first member, followed by 0 and -1.
                b.Int(loop[i + 1 == loop.size() ? 0 : i + 1]);
                b.Int(0);
                b.Int(-1);
            }
        // Point records carry block, phase, material and position. Their values come later, with
        // the results.
        for (const ResultPoint& p : s.points) {
            b.Int(p.block);
            b.Int(p.phase);
            b.Int(p.material);
            b.Real(p.x);
            b.Real(p.y);
        }
        AppendNodeResults(b, s.nodes);
        AppendPointResults(b, s.points);
    }
    for (const ResultBlock& inc : r.increments) {
        AppendNodeResults(b, inc.nodes);
        AppendPointResults(b, inc.points);
    }
    return b.Bytes();
}

// The bytes are built only after the open succeeds. The result is false on a failed open, a short
// write or a failed close.
bool WriteResultFile(const ResultSet& r, const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const std::string bytes = ResultFileBytes(r);
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

std::string MessageText(const PlaneMesh& mesh, const std::vector<NodeValues>& nodes, const std::vector<int>& order) {
    return MessageTextOf(mesh, nodes, order, false);
}

// An increment takes its node values together with the last step's mesh. Otherwise the step's own
// mesh and values are used. The index used must be in range.
std::string MessageText(const ResultSet& r, int step, int increment, const std::vector<int>& order) {
    if (increment >= 0)
        return MessageText(r.steps.back().mesh, r.increments[static_cast<std::size_t>(increment)].nodes, order);
    const RefinementStep& s = r.steps[static_cast<std::size_t>(step)];
    return MessageText(s.mesh, s.nodes, order);
}

std::vector<std::string> OutVariantNames() {
    return {"out-short",           "out-wrong-magic",       "out-header-cut",      "out-node-record-24",
            "out-no-steps",        "out-increments-negative", "out-two-blocks",    "out-negative-nodes",
            "out-negative-cells",  "out-negative-segments", "out-negative-points", "out-huge-nodes",
            "out-huge-cells",      "out-huge-segments",     "out-huge-points",     "out-vertex-negative",
            "out-vertex-n",        "out-segment-end-n",     "out-infinite-coordinate", "out-no-nodes",
            "out-cut-counts",      "out-cut-nodes",         "out-cut-cells",       "out-cut-segments",
            "out-cut-points",      "out-cut-node-results",  "out-cut-point-results", "out-cut-increment"};
}

std::vector<std::string> MsgVariantNames() {
    return {"msg-negative-count", "msg-node-zero",  "msg-node-above",  "msg-node-twice",
            "msg-no-stresses",    "msg-letter",     "msg-run-together"};
}

// Spoils one thing in the good file. Count, header and record changes hit the first step, and cuts
// hit the last step or last increment. There must be at least one step. Unknown names, and
// "out-cut-increment" when there are no increments, give "".
std::string OutVariant(const ResultSet& r, const std::string& name) {
    std::string bytes = ResultFileBytes(r);
    const ResultLayout l = LayoutOf(r);
    const RefinementStep& first = r.steps.front();
    const std::uint64_t at = l.stepOffsets.front();
    const std::uint64_t n = first.mesh.nodes.size(), c = first.mesh.cells.size();
    const std::uint64_t nodesAt = at + kCountBytes, cellsAt = nodesAt + 20 * n, segmentsAt = cellsAt + 24 * c;
    const std::int32_t huge = std::numeric_limits<std::int32_t>::max();
    // Cut halfway into a part of the last refinement step (or the last increment).
    auto cutInside = [&](std::uint64_t start, std::uint64_t length) {
        // Keeps the bytes up to the middle of the part, e.g. 500 bytes into a 1000-byte node
        // block.
        bytes.resize(static_cast<std::size_t>(start + length / 2));
        return bytes;
    };
    const RefinementStep& last = r.steps.back();
    const std::uint64_t ln = last.mesh.nodes.size(), lc = last.mesh.cells.size(), ls = SegmentCount(last.mesh),
                        lg = last.points.size();
    const std::uint64_t lastAt = l.stepOffsets.back();
    // lResults is where the last step's node results begin. Its point results follow 64 × ln bytes
    // later.
    const std::uint64_t lNodes = lastAt + kCountBytes, lCells = lNodes + 20 * ln, lSegs = lCells + 24 * lc,
                        lPoints = lSegs + 16 * ls, lResults = lPoints + 28 * lg;

    auto withInt = [&](std::uint64_t offset, std::int32_t v) {
        PutIntAt(bytes, offset, v);
        return bytes;
    };

    // Ten bytes end inside the magic. Forty bytes end among the header's integers.
    if (name == "out-short") return bytes.substr(0, 10);
    // Index 19 is the magic's last byte.
    if (name == "out-wrong-magic") return bytes.replace(19, 1, ")");
    if (name == "out-header-cut") return bytes.substr(0, 40);
    // Offset 40 holds the node record size, 20.
    if (name == "out-node-record-24") return withInt(40, 24);
    if (name == "out-no-steps") return withInt(20, 0);
    if (name == "out-increments-negative") return withInt(24, -1);
    // Offset 36 holds the 1 that follows the problem option.
    if (name == "out-two-blocks") return withInt(36, 2);
    const char* counts[] = {"nodes", "cells", "segments", "points"};
    for (int i = 0; i < 4; ++i) {
        // The first step's four counts sit 4 bytes apart from `at`.
        if (name == std::string("out-negative-") + counts[i]) return withInt(at + 4 * i, -1);
        if (name == std::string("out-huge-") + counts[i]) return withInt(at + 4 * i, huge);
    }
    // Cell 17 (or the last) names a node outside 0..n-1; the first segment ends at node n.
    const std::uint64_t cell = std::min<std::uint64_t>(17, c - 1);
    if (name == "out-vertex-negative") return withInt(cellsAt + 24 * cell, -1);
    if (name == "out-vertex-n") return withInt(cellsAt + 24 * cell, static_cast<std::int32_t>(n));
    // The first segment's second integer is its end node.
    if (name == "out-segment-end-n") return withInt(segmentsAt + 4, static_cast<std::int32_t>(n));
    if (name == "out-infinite-coordinate") {
        // Skips the record's leading integer, so this overwrites the first node's x.
        PutDoubleAt(bytes, nodesAt + 4, std::numeric_limits<double>::infinity());
        return bytes;
    }
    // Only the count changes, so the step's records no longer match it.
    if (name == "out-no-nodes") return withInt(at, 0);
    if (name == "out-cut-counts") return cutInside(lastAt, kCountBytes);
    if (name == "out-cut-nodes") return cutInside(lNodes, 20 * ln);
    if (name == "out-cut-cells") return cutInside(lCells, 24 * lc);
    if (name == "out-cut-segments") return cutInside(lSegs, 16 * ls);
    if (name == "out-cut-points") return cutInside(lPoints, 28 * lg);
    if (name == "out-cut-node-results") return cutInside(lResults, 64 * ln);
    if (name == "out-cut-point-results") return cutInside(lResults + 64 * ln, 108 * lg);
    if (name == "out-cut-increment" && !l.incrementOffsets.empty())
        return cutInside(l.incrementOffsets.back(), ResultBlockBytes(ln, lg));
    return std::string();
}

// With 50000 divisions along its length, node numbers pass 99999, where six-place fields leave no
// blank.
PlaneMesh RunTogetherMesh() { return RectangleMesh(50000.0, 1.0, 50000, 1); }

std::string MsgVariant(const PlaneMesh& mesh, const std::vector<NodeValues>& nodes, const std::string& name) {
    if (name == "msg-run-together") return MessageTextOf(mesh, nodes, {}, true);
    std::vector<std::string> lines = Lines(MessageText(mesh, nodes));
    const std::size_t n = mesh.nodes.size();
    std::size_t loopLines = 0;
    for (const auto& loop : mesh.loops) loopLines += 1 + loop.size();
    // Index of the first displacement line: after the count line, n node lines, each loop's header
    // and members, and the cells.
    const std::size_t displacements = 1 + n + loopLines + mesh.cells.size();
    if (name == "msg-negative-count") {
        lines[0].replace(0, 6, SixWide(-1));
    } else if (name == "msg-node-zero") {
        lines[1].replace(0, 6, SixWide(0));
    } else if (name == "msg-node-above") {
        lines[1].replace(0, 6, SixWide(static_cast<int>(n) + 1));
    } else if (name == "msg-node-twice") {
        lines[2].replace(0, 6, lines[1].substr(0, 6));
    } else if (name == "msg-no-stresses") {
        // Drops the last n lines, which are the stress section.
        lines.resize(lines.size() - n);
    } else if (name == "msg-letter") {
        std::string& line = lines[displacements];
        // Searching from column 6 skips the node number, so this finds the first digit of the
        // first value. The replacement keeps the line's width.
        const std::size_t digit = line.find_first_of("0123456789", 6);
        line[digit] = 'O';
    } else {
        return std::string();
    }
    return Joined(lines);
}

// Writes only the header and the last increment at its offset. The file spans at least `bytes`,
// with the increments between them never written.
bool WriteSparseResultFile(const std::string& path, std::uint64_t bytes, ResultLayout* layout) {
    ResultSet r = MakeResultSet({PlateMesh(16)}, 0, PointLayout::kThreePerCell);
    const std::string start = ResultFileBytes(r);
    const RefinementStep& s = r.steps.front();
    const std::uint64_t block = ResultBlockBytes(s.nodes.size(), s.points.size());
    // Rounds up. For example, start 100000, block 30000 and bytes 200000 give 4 increments and a
    // length of 220000. A request no longer than start gives 1 increment.
    const std::uint64_t increments = bytes > start.size() ? (bytes - start.size() + block - 1) / block : 1;
    ResultBlock lastBlock;
    const int last = static_cast<int>(increments) - 1;
    lastBlock.nodes = NodesOf(s.mesh, MarkedLinearField, IncrementMarker(last));
    lastBlock.points = s.points;
    // Every point is set to state 1, and the last block's marker appears in its node values and in
    // each point's first value.
    for (ResultPoint& p : lastBlock.points) {
        p.state = 1;
        p.values[0] = IncrementMarker(last);
    }
    quarn::RecordBuffer b;
    AppendNodeResults(b, lastBlock.nodes);
    AppendPointResults(b, lastBlock.points);
    std::string head = start;
    // Only the increment count changes. The step is written as MakeResultSet made it.
    PutIntAt(head, 24, static_cast<std::int32_t>(increments));
    const std::uint64_t lastAt = start.size() + static_cast<std::uint64_t>(last) * block;

    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    bool ok = ::pwrite(fd, head.data(), head.size(), 0) == static_cast<ssize_t>(head.size());
    // Writing past the head leaves a gap, and under POSIX a gap reads back as zeros.
    ok = ok && ::pwrite(fd, b.Bytes().data(), b.Bytes().size(), static_cast<off_t>(lastAt)) ==
                   static_cast<ssize_t>(b.Bytes().size());
    // The descriptor is closed even when a write failed.
    ok = ::close(fd) == 0 && ok;
    if (layout) {
        // The layout is computed here because the increments exist only as offsets in the file.
        layout->stepOffsets = {kHeaderBytes};
        layout->stepResultOffsets = {kHeaderBytes + MeshBlockBytes(s.mesh.nodes.size(), s.mesh.cells.size(),
                                                                   SegmentCount(s.mesh), s.points.size())};
        layout->incrementOffsets.clear();
        for (std::uint64_t k = 0; k < increments; ++k) layout->incrementOffsets.push_back(start.size() + k * block);
        layout->size = lastAt + block;
    }
    return ok;
}

}  // namespace quarn_gen
