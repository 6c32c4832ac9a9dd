// What the boundary loops of a mesh must be for the loads, supports and boundary geometry
// that follow them to mean what the mesh means: each loop goes once round one boundary (no
// node twice in a loop, no edge run by two loops), every edge with a cell on one side only
// is a segment of a loop, and every segment of a loop is such an edge. Two loops may share a
// node, as a hole that touches the outer boundary does. The solvers' mesh reader and the
// mesh refiner hold their meshes to the same rules with this one check.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace quarn {

// An edge of a cell, from node a to node b as the cell runs it (0-based numbers).
struct CellEdge {
    int a = 0, b = 0;
    int cell = 0;
};

struct LoopFault {
    enum class Kind {
        kNone,
        kNodeTwice,        // loop visits node a twice
        kSegmentTwice,     // loops otherLoop and loop both run along a-b
        kEdgeNotSegment,   // the boundary edge a-b of cell is no loop segment
        kSegmentNotEdge,   // loop runs from a to b, which no cell has as an edge
        kSegmentInside,    // loop runs from a to b, an edge with a cell on either side
    };
    Kind kind = Kind::kNone;
    int loop = -1;  // 0-based
    int otherLoop = -1;
    int a = -1, b = -1;  // 0-based nodes
    int cell = -1;       // 0-based
    explicit operator bool() const { return kind != Kind::kNone; }
    // The fault in words, every number counted from 1, without a full stop.
    std::string Text() const;
};

// `loops`: the members of every loop in order (0-based nodes, in range, at least three each);
// `boundaryEdges`: every cell edge that no other cell has, as its cell runs it; `cellsAt(a, b)`:
// how many cells have the edge a-b (either way). The first fault found, or none.
LoopFault CheckBoundaryLoops(const std::vector<std::vector<int>>& loops, const std::vector<CellEdge>& boundaryEdges,
                             const std::function<int(int, int)>& cellsAt);

}  // namespace quarn
