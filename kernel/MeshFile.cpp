// Reader of the mesh file (".tem"): nodes, boundary loops, cells, blocks, phase groups and
// phase interfaces, as whitespace-separated tokens; numbers in the file count from 1.
#include <algorithm>
#include <string>
#include <vector>

#include "kernel/AnalysisModel.h"
#include "kernel/BoundaryLoopCheck.h"
#include "kernel/MeshSections.h"
#include "kernel/TokenReader.h"

namespace quarn {

// Block heads here carry a one-token name and a fourth count, and nothing runs between the cell
// and block sections. The edges that belong to a single cell are gathered by CheckCellEdges and
// then handed to CheckLoops.
void AnalysisModel::ReadMeshFile(TokenReader& in) {
    ReadMeshSections(*this, in, BlockHeadLayout{1, true}, [] {});
    std::vector<CellEdge> boundaryEdges;
    CheckCellEdges(in.Name(), &boundaryEdges);
    CheckLoops(in.Name(), boundaryEdges);
}

namespace {

// Every message begins with this prefix; an empty file name leaves just "Error: ".
std::string FilePlace(const std::string& fileName) {
    return fileName.empty() ? std::string("Error: ") : "Error: file \"" + fileName + "\": ";
}

}  // namespace

void AnalysisModel::CheckCellEdges(const std::string& fileName, std::vector<CellEdge>* boundaryEdges) const {
    const std::string where = FilePlace(fileName);
    std::vector<int> sharing;
    for (const Cell& p : Cells) {
        // The edges run 0 to 1, 1 to 2 and 2 to 0. The other cells on each edge are the cells,
        // other than p, that appear in both end nodes' cell lists.
        for (int j = 0; j < 3; ++j) {
            const Node* a = p.vertices[j];
            const Node* b = p.vertices[(j + 1) % 3];
            const IndexList& aCells = NodeCells[static_cast<std::size_t>(a->number)];
            const IndexList& bCells = NodeCells[static_cast<std::size_t>(b->number)];
            sharing.clear();
            for (int c : aCells)
                if (c != p.number && std::find(bCells.begin(), bCells.end(), c) != bCells.end()) sharing.push_back(c);
            if (sharing.size() > 1) {
                // Numbers are shown from 1. For example, cell 4 (index 3) with sharing {6, 8}
                // gives "4, 7 and 9".
                std::string cells = std::to_string(p.number + 1);
                for (std::size_t i = 0; i < sharing.size(); ++i)
                    cells += (i + 1 == sharing.size() ? " and " : ", ") + std::to_string(sharing[i] + 1);
                throw InputError(where + "the edge from node " + std::to_string(a->number + 1) + " to node " +
                                 std::to_string(b->number + 1) + " belongs to cells " + cells +
                                 "; an edge may belong to one or two cells.");
            }
            if (sharing.empty()) {
                // An edge with no second cell is on the boundary. It is kept with its direction a
                // to b and its owning cell, all zero-based.
                if (boundaryEdges) boundaryEdges->push_back({a->number, b->number, p.number});
                continue;
            }
            // Two cells on either side of their edge run it in opposite directions; running
            // it the same way, they lie on the same side and cover each other.
            const Cell& q = Cells[static_cast<std::size_t>(sharing.front())];
            // At this point sharing holds exactly one cell.
            for (int m = 0; m < 3; ++m)
                if (q.vertices[m] == a && q.vertices[(m + 1) % 3] == b)
                    throw InputError(where + "cells " + std::to_string(p.number + 1) + " and " +
                                     std::to_string(q.number + 1) + " both run from node " +
                                     std::to_string(a->number + 1) + " to node " + std::to_string(b->number + 1) +
                                     ": they overlap along that edge.");
        }
    }
}

void AnalysisModel::CheckLoops(const std::string& fileName, const std::vector<CellEdge>& boundaryEdges) const {
    // Each loop becomes its zero-based node numbers in member order.
    std::vector<std::vector<int>> loops(Loops.size());
    for (std::size_t l = 0; l < Loops.size(); ++l)
        for (const BoundaryNode& b : Loops[l]) loops[l].push_back(b.node->number);
    // Counts the cells that hold both nodes, that is, the cells on edge a-b.
    const auto cellsAt = [this](int a, int b) {
        const IndexList& bCells = NodeCells[static_cast<std::size_t>(b)];
        int count = 0;
        for (int c : NodeCells[static_cast<std::size_t>(a)])
            count += std::find(bCells.begin(), bCells.end(), c) != bCells.end();
        return count;
    };
    const LoopFault fault = CheckBoundaryLoops(loops, boundaryEdges, cellsAt);
    // The fault's own text gets the file prefix and a closing period.
    if (fault) throw InputError(FilePlace(fileName) + fault.Text() + ".");
}

}  // namespace quarn
