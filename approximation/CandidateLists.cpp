// Candidate support nodes from the mesh: for every cell and every node, the nodes of the
// rings of cells around it, grown until a minimum count is reached.

#include "kernel/AnalysisModel.h"
#include "kernel/Reporter.h"

namespace quarn {

namespace {

// Flags of one list's nodes and visited cells; cleared after each list, so that the work
// per list stays proportional to the mesh it reaches.
struct RingWork {
    std::vector<char> nodeFlag, cellFlag;
    std::vector<int> visited;

    explicit RingWork(const AnalysisModel& m) : nodeFlag(m.Nodes.size(), 0), cellFlag(m.Cells.size(), 0) {}

    void Visit(const Cell& c, IndexList& list) {
        for (const Node* v : c.vertices) {
            char& f = nodeFlag[static_cast<std::size_t>(v->number)];
            if (!f) {
                f = 1;
                list.Append(v->number);
            }
        }
    }
    // Ring by ring: every cell around the list's nodes that was not visited adds its new
    // vertices. False when a pass adds nothing: the connected mesh holds no more nodes.
    bool Grow(const AnalysisModel& m, IndexList& list, int minimum) {
        while (list.Count() < minimum) {
            const int before = list.Count();
            for (int pos = 0; pos < before; ++pos)
                for (int c : m.NodeCells[static_cast<std::size_t>(list.ValueAt(pos))]) {
                    char& f = cellFlag[static_cast<std::size_t>(c)];
                    if (f) continue;
                    f = 1;
                    visited.push_back(c);
                    Visit(m.Cells[static_cast<std::size_t>(c)], list);
                }
            if (list.Count() == before) return false;
        }
        return true;
    }
    void Reset(const IndexList& list) {
        for (int n : list) nodeFlag[static_cast<std::size_t>(n)] = 0;
        for (int c : visited) cellFlag[static_cast<std::size_t>(c)] = 0;
        visited.clear();
    }
};

// One list per item, seeded and then grown ring by ring to the minimum; a minimum of 0 or
// less leaves every list empty. One message for all the lists that stayed short; 1 when
// none did.
template <class Seed>
int BuildRings(const AnalysisModel& m, std::vector<IndexList>& lists, std::size_t items, int minimum,
               const char* kind, Seed seed) {
    lists.assign(items, IndexList());
    if (minimum <= 0) return 1;
    RingWork work(m);
    int shortLists = 0, first = -1, firstCount = 0;
    for (std::size_t i = 0; i < items; ++i) {
        IndexList& list = lists[i];
        seed(work, i, list);
        if (!work.Grow(m, list, minimum) && shortLists++ == 0) {
            first = static_cast<int>(i);
            firstCount = list.Count();
        }
        work.Reset(list);
    }
    if (shortLists == 0) return 1;
    Reportf("Err: The mesh around %s %d holds only %d nodes, fewer than the %d its candidate list needs "
            "(%d such lists).\n",
            kind, first + 1, firstCount, minimum, shortLists);
    return 0;
}

}  // namespace

void AnalysisModel::BuildCellVertexLists() {
    CellCandidates.assign(Cells.size(), IndexList());
    for (std::size_t c = 0; c < Cells.size(); ++c)
        for (const Node* v : Cells[c].vertices) CellCandidates[c].Append(v->number);
}

int AnalysisModel::BuildTriangleRings() {
    // Seed: the cell's vertices; the cell counts as visited, but its flag stays clear.
    return BuildRings(*this, CellCandidates, Cells.size(), MinRingNodes, "cell",
                      [this](RingWork& work, std::size_t c, IndexList& list) {
                          work.visited.push_back(static_cast<int>(c));
                          work.Visit(Cells[c], list);
                      });
}

int AnalysisModel::BuildNodeRings() {
    // Seed: the vertices of every cell around the node.
    return BuildRings(*this, NodeCandidates, Nodes.size(), MinNodes, "node",
                      [this](RingWork& work, std::size_t n, IndexList& list) {
                          for (int c : NodeCells[n]) {
                              work.cellFlag[static_cast<std::size_t>(c)] = 1;
                              work.visited.push_back(c);
                              work.Visit(Cells[static_cast<std::size_t>(c)], list);
                          }
                      });
}

int CommonElementExcept(const IndexList& a, const IndexList& b, int i, int j, int except, int& value) {
    if (i < 0) i = 0;
    if (j < 0) j = 0;
    while (i < a.Count() && j < b.Count()) {
        const int x = a.ValueAt(i), y = b.ValueAt(j);
        if (x < y) {
            ++i;
        } else if (y < x) {
            ++j;
        } else if (x != except) {
            value = x;
            return 1;
        } else {
            ++i;
            ++j;
        }
    }
    return 0;
}

int AnalysisModel::NeighbourCellAcross(int a, int b, int cell) const {
    const std::size_t n = NodeCells.size();
    if (a < 0 || b < 0 || static_cast<std::size_t>(a) >= n || static_cast<std::size_t>(b) >= n) return -1;
    int value = -1;
    return CommonElementExcept(NodeCells[static_cast<std::size_t>(a)], NodeCells[static_cast<std::size_t>(b)], 0, 0,
                               cell, value)
               ? value
               : -1;
}

}  // namespace quarn
