// The sections of the mesh file, read through any reader with TokenReader's checked
// conversions (ReadCount, CheckCountFits, ReadInt, ReadIntIn, ReadReal, ReadWord, AtEnd,
// ExpectEnd, Fail), so that the text file and its binary twin share every count, index and
// consistency check.
#pragma once

#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <string>
#include <vector>

#include "kernel/AnalysisModel.h"

namespace quarn {

namespace mesh_sections {

inline std::string Num(int i) { return std::to_string(i); }

// Block names become file names in the current folder: keep them there.
inline bool IsSafeFileStem(const std::string& name) {
    // Refuses an empty name, "." and "..", and any name with a '/', such as "a/b".
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

}  // namespace mesh_sections

// A block head: a name of nameUnits reader units (tokens or 4-byte values), three counts,
// and a fourth count that is not stored when fourthCount.
struct BlockHeadLayout {
    std::size_t nameUnits;
    bool fourthCount;
    // For example, a one-unit name with a fourth count gives 1 + 3 + 1 = 5 units per block head.
    // This size is passed to CheckCountFits for the block count.
    std::size_t Units() const { return nameUnits + 3 + (fourthCount ? 1 : 0); }
};

// Reads nodes, loops, cells, blocks, phase groups and phase interfaces into the model and
// refuses anything after them. afterCells runs once the cells and the per-node cell lists
// are complete.
template <class Reader, class AfterCells>
void ReadMeshSections(AnalysisModel& model, Reader& in, const BlockHeadLayout& blockHead, AfterCells afterCells) {
    using mesh_sections::IsSafeFileStem;
    using mesh_sections::Num;
    const int n = in.ReadCount("the node count", 3);
    const int loops = in.ReadCount("the boundary-loop count", 2);
    const int k = in.ReadCount("the cell count", 4);
    // Nothing downstream has a meaning for an empty domain.
    if (n == 0) in.Fail("the mesh has no nodes");
    if (k == 0) in.Fail("the mesh has no cells");
    model.NodeCount = n;
    model.LoopCount = loops;
    model.CellCount = k;

    // Every node and cell starts from its defaults. Because n distinct ids in 1..n are read, each
    // slot is filled exactly once.
    model.Nodes.assign(static_cast<std::size_t>(n), Node());
    model.Cells.assign(static_cast<std::size_t>(k), Cell());
    model.Loops.clear();
    model.TurnedLoops.clear();

    std::vector<char> seen(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        const int id = in.ReadIntIn("node number", 1, n);
        if (seen[static_cast<std::size_t>(id - 1)]) in.Fail("node " + Num(id) + " is listed twice");
        seen[static_cast<std::size_t>(id - 1)] = 1;
        Node& node = model.Nodes[static_cast<std::size_t>(id - 1)];
        // Numbers in the file count from 1, while the model's count from 0.
        node.number = id - 1;
        node.x = in.ReadReal("the x coordinate of node " + Num(id));
        node.y = in.ReadReal("the y coordinate of node " + Num(id));
    }

    for (int l = 0; l < loops; ++l) {
        const std::string what = "boundary loop " + Num(l + 1);
        // The loop's own number is read and discarded; member positions below are read the same
        // way.
        in.ReadInt("the number of " + what);
        const int m = in.ReadCount("the member count of " + what, 2);
        if (m < 3) in.Fail(what + " has " + Num(m) + " members; a closed loop needs at least 3");
        BoundaryLoop loop;
        for (int j = 0; j < m; ++j) {
            in.ReadInt("the position of member " + Num(j + 1) + " of " + what);
            const int id = in.ReadIntIn("the node of member " + Num(j + 1) + " of " + what, 1, n);
            BoundaryNode b;
            b.node = &model.Nodes[static_cast<std::size_t>(id - 1)];
            b.loop = l;
            // A node named in two loops keeps the later loop.
            b.node->loop = l;
            loop.Append(b);
        }
        // A corner needs two edges of non-zero length.
        for (int j = 0; j < m; ++j) {
            const Node* a = loop.ValueAt(j).node;
            // The last member pairs with the first. For example, with m = 4 and j = 3, members 4
            // and 1 are compared.
            const Node* b = loop.ValueAt(j + 1 == m ? 0 : j + 1).node;
            if (SamePlace(*a, *b))
                in.Fail(what + ": members " + Num(j + 1) + " and " + Num(j + 1 == m ? 1 : j + 2) +
                        " (nodes " + Num(a->number + 1) + " and " + Num(b->number + 1) +
                        ") lie at the same point");
        }
        model.Loops.push_back(std::move(loop));
    }

    // Each node's list gets its zero-based cells in reading order.
    model.NodeCells.assign(static_cast<std::size_t>(n), IndexList());
    seen.assign(static_cast<std::size_t>(k), 0);
    // A cell listed twice would count its stiffness twice.
    std::map<std::array<int, 3>, int> cellOfVertices;
    for (int i = 0; i < k; ++i) {
        const int id = in.ReadIntIn("cell number", 1, k);
        if (seen[static_cast<std::size_t>(id - 1)]) in.Fail("cell " + Num(id) + " is listed twice");
        seen[static_cast<std::size_t>(id - 1)] = 1;
        Cell& c = model.Cells[static_cast<std::size_t>(id - 1)];
        c.number = id - 1;
        int v[3];
        for (int j = 0; j < 3; ++j) v[j] = in.ReadIntIn("vertex " + Num(j + 1) + " of cell " + Num(id), 1, n);
        if (v[0] == v[1] || v[1] == v[2] || v[0] == v[2]) in.Fail("cell " + Num(id) + " repeats a vertex");
        std::array<int, 3> key{v[0], v[1], v[2]};
        // Sorting makes the same three vertices match in any order, so 5 2 9 and 9 2 5 give the
        // same key.
        std::sort(key.begin(), key.end());
        const auto twin = cellOfVertices.emplace(key, id);
        // When the key exists, the map keeps the earlier cell's id, and that id names the first
        // cell in the message.
        if (!twin.second)
            in.Fail("cells " + Num(twin.first->second) + " and " + Num(id) + " have the same vertices " +
                    Num(key[0]) + ", " + Num(key[1]) + " and " + Num(key[2]));
        for (int j = 0; j < 3; ++j) {
            c.vertices[j] = &model.Nodes[static_cast<std::size_t>(v[j] - 1)];
            model.NodeCells[static_cast<std::size_t>(v[j] - 1)].Append(id - 1);
        }
    }
    // Runs here because the per-node cell lists are complete only now.
    afterCells();

    // The three trailing counts keep their defaults when the file ends before them.
    // A count is checked against the rest of the file only when its records follow.
    model.BlockCount = 1;
    if (!in.AtEnd()) {
        model.BlockCount = in.ReadInt("the block count");
        if (model.BlockCount < 1) in.Fail("the block count " + Num(model.BlockCount) + " is below 1");
        if (model.BlockCount > 1) {
            in.CheckCountFits("the block count", model.BlockCount, blockHead.Units());
            // A block count above n + k + 1 is refused.
            if (static_cast<std::size_t>(model.BlockCount) >
                static_cast<std::size_t>(n) + static_cast<std::size_t>(k) + 1)
                in.Fail("the block count " + Num(model.BlockCount) + " is more than the mesh can hold");
        }
    }
    model.BlockTable.assign(static_cast<std::size_t>(model.BlockCount), BlockTableRow());
    if (model.BlockCount == 1) {
        // One block covers the whole mesh. Its phase count is the phase-group count the model
        // holds at this point, since that count is only read further down.
        BlockTableRow& row = model.BlockTable[0];
        row.index = 0;
        row.name = "Block1";
        row.nodeCount = n;
        row.cellCount = k;
        row.phaseCount = model.PhaseGroupCount;
    } else {
        for (int b = 0; b < model.BlockCount; ++b) {
            const std::string what = "block " + Num(b + 1);
            BlockTableRow& row = model.BlockTable[static_cast<std::size_t>(b)];
            row.index = b;
            row.name = in.ReadWord("the name of " + what);
            if (!IsSafeFileStem(row.name))
                in.Fail("the name \"" + row.name + "\" of " + what + " cannot name files in the working folder");
            row.nodeCount = in.ReadCount("the node count of " + what, 1);
            if (row.nodeCount == 0) in.Fail(what + " has no nodes");
            row.cellCount = in.ReadCount("the cell count of " + what, 1);
            if (row.cellCount == 0) in.Fail(what + " has no cells");
            row.phaseCount = in.ReadCount("the phase count of " + what, 0);
            // Read and dropped, so that the records that follow keep their place.
            if (blockHead.fourthCount) in.ReadInt("the fourth count of " + what);
            // Nodes and cells not listed keep block 0, the default from the assign above.
            for (int j = 0; j < row.nodeCount; ++j)
                model.Nodes[static_cast<std::size_t>(in.ReadIntIn("a node of " + what, 1, n) - 1)].block = b;
            for (int j = 0; j < row.cellCount; ++j)
                model.Cells[static_cast<std::size_t>(in.ReadIntIn("a cell of " + what, 1, k) - 1)].block = b;
        }
    }

    // A phase-group count of 0 or 1, or none in the file, reads no group records.
    model.PhaseGroupCount = 1;
    if (!in.AtEnd()) {
        model.PhaseGroupCount = in.ReadCount("the phase-group count", 0);
        if (model.PhaseGroupCount > 1) in.CheckCountFits("the phase-group count", model.PhaseGroupCount, 3);
    }
    if (model.PhaseGroupCount > 1) {
        for (int g = 0; g < model.PhaseGroupCount; ++g) {
            const std::string what = "phase group " + Num(g + 1);
            // Phase and material are stored zero-based. A cell listed in two groups keeps the
            // later group.
            const int phase = in.ReadIntIn("the phase of " + what, 1, model.PhaseGroupCount);
            const int nc = in.ReadCount("the cell count of " + what, 1);
            const int material = in.ReadIntIn("the material of " + what, 1, INT_MAX);
            for (int j = 0; j < nc; ++j) {
                Cell& c = model.Cells[static_cast<std::size_t>(in.ReadIntIn("a cell of " + what, 1, k) - 1)];
                c.phase = phase - 1;
                c.material = material - 1;
            }
        }
    }

    model.PhaseInterfaceCount = 0;
    model.PhaseInterfaces.clear();
    if (!in.AtEnd()) model.PhaseInterfaceCount = in.ReadCount("the phase-interface count", 5);
    // Names the section whose end ExpectEnd checks: the interfaces when any were read, else the
    // count.
    const char* last = model.PhaseInterfaceCount > 0 ? "the phase interfaces" : "the phase-interface count";
    if (model.PhaseInterfaceCount > 0) {
        // With no more than one phase group, both phases of every interface must be 1.
        const int phases = model.PhaseGroupCount > 1 ? model.PhaseGroupCount : 1;
        model.PhaseInterfaces.assign(static_cast<std::size_t>(model.PhaseInterfaceCount), PhaseInterface());
        seen.assign(static_cast<std::size_t>(model.PhaseInterfaceCount), 0);
        for (int i = 0; i < model.PhaseInterfaceCount; ++i) {
            const int id = in.ReadIntIn("phase-interface number", 1, model.PhaseInterfaceCount);
            if (seen[static_cast<std::size_t>(id - 1)]) in.Fail("phase interface " + Num(id) + " is listed twice");
            seen[static_cast<std::size_t>(id - 1)] = 1;
            const std::string what = "phase interface " + Num(id);
            const int nn = in.ReadCount("the node count of " + what, 1);
            if (nn < 1) in.Fail(what + " has no nodes");
            const int a = in.ReadIntIn("the first phase of " + what, 1, phases);
            const int b = in.ReadIntIn("the second phase of " + what, 1, phases);
            PhaseInterface& pi = model.PhaseInterfaces[static_cast<std::size_t>(id - 1)];
            pi.SetPhases(a - 1, b - 1);
            for (int j = 0; j < nn; ++j)
                pi.AddNode(&model.Nodes[static_cast<std::size_t>(in.ReadIntIn("a node of " + what, 1, n) - 1)]);
            // Runs after all nodes have been added, since it takes the block from the first node.
            pi.SetBlockFromFirstNode();
        }
    }
    // Left-over text means a count smaller than its records: every later section was shifted.
    in.ExpectEnd(last);
}

}  // namespace quarn
