// Cell neighbours across shared edges and the edge smoothing domains of the model.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "approximation/EdgeDomain.h"
#include "kernel/AnalysisModel.h"

namespace quarn {

void AnalysisModel::LinkCellNeighbours() {
    for (Cell& p : Cells) {
        for (int j = 0; j < 3; ++j) {
            if (p.neighbours[j]) continue;
            const Node* a = p.vertices[j];
            const Node* b = p.vertices[(j + 1) % 3];
            // For edge j of p, running from a to b, the neighbour is sought among the cells
            // holding a that also hold b.
            const IndexList& bCells = NodeCells[static_cast<std::size_t>(b->number)];
            // The other cell holding both ends runs the edge the other way (CheckCellEdges).
            for (int c : NodeCells[static_cast<std::size_t>(a->number)]) {
                if (c == p.number || std::find(bCells.begin(), bCells.end(), c) == bCells.end()) continue;
                Cell& q = Cells[static_cast<std::size_t>(c)];
                for (int m = 0; m < 3; ++m)
                    if (q.vertices[m] == b && q.vertices[(m + 1) % 3] == a) {
                        p.neighbours[j] = &q;
                        q.neighbours[m] = &p;
                        // Each opposite is the other cell's vertex off the shared edge; (m + 2) %
                        // 3 is the vertex that follows b and a in q.
                        p.opposites[j] = q.vertices[(m + 2) % 3];
                        q.opposites[m] = p.vertices[(j + 2) % 3];
                    }
                // Only the first other cell holding both ends is examined; if it does not run the
                // edge from b to a, edge j is left unlinked here.
                break;
            }
        }
    }
}

void AnalysisModel::BuildEdgeDomains() {
    EdgeDomainList.clear();
    EdgeDomainList.reserve(Cells.size() * 3 / 2 + Cells.size() % 2 + 2);
    // Cleared so that the check at each edge below sees only domains made in this pass.
    for (Cell& c : Cells) c.edges[0] = c.edges[1] = c.edges[2] = nullptr;
    auto create = [this](Cell& p, int j, Cell* q) {
        auto e = std::make_shared<EdgeDomain>();
        e->SetStartNode(p.vertices[j]);
        e->SetEndNode(p.vertices[(j + 1) % 3]);
        e->SetFirstCell(&p);
        e->SetSecondCell(q);
        EdgeDomainList.push_back(e);
        return e.get();
    };
    for (Cell& p : Cells) {
        for (int j = 0; j < 3; ++j) {
            if (p.edges[j]) continue;
            Cell* q = p.neighbours[j];
            if (!q) {
                // A boundary edge gets a domain of p alone, its ends in p's order.
                p.edges[j] = create(p, j, nullptr);
                continue;
            }
            int k = 0;
            while (k < 3 && !(q->neighbours[k] && q->neighbours[k]->number == p.number)) ++k;
            // Each shared edge gets one domain, which both cells point to while EdgeDomainList
            // owns it; an edge whose neighbour does not link back gets none.
            if (k == 3 || q->edges[k]) continue;
            p.edges[j] = q->edges[k] = create(p, j, q);
        }
    }
}

}  // namespace quarn
