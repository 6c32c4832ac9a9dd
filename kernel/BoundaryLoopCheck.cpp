/*
 * Checks a mesh's boundary loops against its cell edges and returns the first fault found, or a
 * LoopFault of kind kNone. One pass over each loop rejects a repeated node and gathers every
 * segment under an undirected edge key. Sorting those keys puts a segment run by two loops next to
 * its twin. The sorted keys then answer, by binary search, whether each boundary edge is a
 * segment. Last, cellsAt counts the cells along every segment, so faults come in that order.
 */
#include "kernel/BoundaryLoopCheck.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <unordered_set>

namespace quarn {

namespace {

// Turns a 0-based number into the 1-based text the messages use: node 0 reads "1".
std::string Num(int i) { return std::to_string(i + 1); }

// Undirected edge between two 0-based nodes.
std::uint64_t EdgeKey(int a, int b) {
    // Ordering the ends gives a-b and b-a one key, with the smaller node in the high 32 bits:
    // EdgeKey(5, 2) and EdgeKey(2, 5) are both (2 << 32) | 5.
    const auto lo = static_cast<std::uint32_t>(std::min(a, b));
    const auto hi = static_cast<std::uint32_t>(std::max(a, b));
    return (static_cast<std::uint64_t>(lo) << 32) | hi;
}

LoopFault Fault(LoopFault::Kind kind, int loop, int a, int b) {
    LoopFault f;
    f.kind = kind;
    f.loop = loop;
    f.a = a;
    f.b = b;
    return f;
}

}  // namespace

std::string LoopFault::Text() const {
    const std::string edge = "the edge from node " + Num(a) + " to node " + Num(b);
    const std::string runs = "boundary loop " + Num(loop) + " runs from node " + Num(a) + " to node " + Num(b);
    switch (kind) {
    case Kind::kNone: return {};
    case Kind::kNodeTwice:
        return "boundary loop " + Num(loop) + " visits node " + Num(a) +
               " twice; a loop goes once round one boundary, and a hole that touches another boundary is a "
               "loop of its own";
    case Kind::kSegmentTwice:
        return "boundary loops " + Num(otherLoop) + " and " + Num(loop) + " both run along " + edge;
    case Kind::kEdgeNotSegment:
        return edge + " of cell " + Num(cell) +
               " has no cell on its other side but is no segment of a boundary loop: a loop misses that stretch of "
               "the boundary, or the mesh is not conforming there (a hanging node or a gap)";
    case Kind::kSegmentNotEdge: return runs + ", which is no edge of a cell";
    case Kind::kSegmentInside: return runs + ", an edge inside the mesh with a cell on either side";
    }
    return {};
}

LoopFault CheckBoundaryLoops(const std::vector<std::vector<int>>& loops, const std::vector<CellEdge>& boundaryEdges,
                             const std::function<int(int, int)>& cellsAt) {
    // Every segment with its loop and place, sorted by edge: a repeat lies next to its twin.
    std::vector<std::tuple<std::uint64_t, int, int>> segments;
    for (std::size_t l = 0; l < loops.size(); ++l) {
        const std::vector<int>& loop = loops[l];
        const int loopIndex = static_cast<int>(l);
        // The set is fresh for each loop, so a node may appear in several loops but only once in
        // any one.
        std::unordered_set<int> seen;
        for (int v : loop)
            if (!seen.insert(v).second) return Fault(LoopFault::Kind::kNodeTwice, loopIndex, v, -1);
        // The modulo closes the loop: members 3, 7, 9 give the segments 3-7, 7-9 and 9-3.
        for (std::size_t j = 0; j < loop.size(); ++j)
            segments.emplace_back(EdgeKey(loop[j], loop[(j + 1) % loop.size()]), loopIndex, static_cast<int>(j));
    }
    // Tuples sort by key, then loop, then place, so equal keys sit together and segments[i - 1]
    // belongs to the loop of lower or equal index, the one reported as otherLoop.
    std::sort(segments.begin(), segments.end());
    for (std::size_t i = 1; i < segments.size(); ++i)
        if (std::get<0>(segments[i]) == std::get<0>(segments[i - 1])) {
            const int l = std::get<1>(segments[i]);
            const std::vector<int>& loop = loops[static_cast<std::size_t>(l)];
            const std::size_t j = static_cast<std::size_t>(std::get<2>(segments[i]));
            LoopFault f = Fault(LoopFault::Kind::kSegmentTwice, l, loop[j], loop[(j + 1) % loop.size()]);
            f.otherLoop = std::get<1>(segments[i - 1]);
            return f;
        }

    const auto isSegment = [&segments](int a, int b) {
        const std::uint64_t key = EdgeKey(a, b);
        // Loops and places are never below 0, so (key, -1, -1) sorts before every segment with
        // that key and lower_bound lands on the first of them, if any.
        const auto at = std::lower_bound(segments.begin(), segments.end(), std::make_tuple(key, -1, -1));
        return at != segments.end() && std::get<0>(*at) == key;
    };
    // The key ignores direction, so a boundary edge matches a segment whichever way its cell runs
    // it.
    for (const CellEdge& e : boundaryEdges)
        if (!isSegment(e.a, e.b)) {
            LoopFault f = Fault(LoopFault::Kind::kEdgeNotSegment, -1, e.a, e.b);
            f.cell = e.cell;
            return f;
        }
    for (std::size_t l = 0; l < loops.size(); ++l) {
        const std::vector<int>& loop = loops[l];
        for (std::size_t j = 0; j < loop.size(); ++j) {
            const int a = loop[j], b = loop[(j + 1) % loop.size()];
            // No cell means the loop joins two nodes that no cell joins; more than one means cells
            // lie on both sides of the segment.
            const int cells = cellsAt(a, b);
            if (cells == 0) return Fault(LoopFault::Kind::kSegmentNotEdge, static_cast<int>(l), a, b);
            if (cells > 1) return Fault(LoopFault::Kind::kSegmentInside, static_cast<int>(l), a, b);
        }
    }
    // A default LoopFault has kind kNone, which converts to false.
    return {};
}

}  // namespace quarn
