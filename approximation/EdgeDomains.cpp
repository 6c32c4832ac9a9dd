// Cell neighbours across shared edges and the edge smoothing domains of the model.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "approximation/EdgeDomain.h"
#include "kernel/AnalysisModel.h"
#include "kernel/TokenReader.h"

namespace quarn {

namespace {

bool Contains(const IndexList& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

std::string InFile(const std::string& fileName) {
    return fileName.empty() ? std::string("Error: ") : "Error: file \"" + fileName + "\": ";
}

}  // namespace

void AnalysisModel::LinkCellNeighbours(const std::string& fileName) {
    std::vector<int> sharing;
    for (Cell& p : Cells) {
        for (int j = 0; j < 3; ++j) {
            if (p.neighbours[j]) continue;
            const Node* a = p.vertices[j];
            const Node* b = p.vertices[(j + 1) % 3];
            const IndexList& aCells = NodeCells[static_cast<std::size_t>(a->number)];
            const IndexList& bCells = NodeCells[static_cast<std::size_t>(b->number)];
            // Every other cell holding both ends, in the order of a's list: the first one is
            // the neighbour, and a conforming mesh has no second.
            sharing.clear();
            for (int c : aCells)
                if (c != p.number && Contains(bCells, c)) sharing.push_back(c);
            if (sharing.empty()) continue;
            if (sharing.size() > 1) {
                std::string cells = std::to_string(p.number + 1);
                for (std::size_t i = 0; i < sharing.size(); ++i)
                    cells += (i + 1 == sharing.size() ? " and " : ", ") + std::to_string(sharing[i] + 1);
                throw InputError(InFile(fileName) + "the edge from node " + std::to_string(a->number + 1) +
                                 " to node " + std::to_string(b->number + 1) + " belongs to cells " + cells +
                                 "; an edge may belong to one or two cells.");
            }
            Cell& q = Cells[static_cast<std::size_t>(sharing.front())];
            for (int m = 0; m < 3; ++m) {
                const Node* qm = q.vertices[m];
                const Node* qn = q.vertices[(m + 1) % 3];
                if (qm == a && qn == b)
                    throw InputError(InFile(fileName) + "cells " + std::to_string(p.number + 1) + " and " +
                                     std::to_string(q.number + 1) + " both run from node " +
                                     std::to_string(a->number + 1) + " to node " + std::to_string(b->number + 1) +
                                     ": they overlap along that edge.");
                if (qm == b && qn == a) {
                    p.neighbours[j] = &q;
                    q.neighbours[m] = &p;
                    p.opposites[j] = q.vertices[(m + 2) % 3];
                    q.opposites[m] = p.vertices[(j + 2) % 3];
                    break;
                }
            }
        }
    }
}

void AnalysisModel::BuildEdgeDomains() {
    EdgeDomainList.clear();
    EdgeDomainList.reserve(Cells.size() * 3 / 2 + Cells.size() % 2 + 2);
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
                p.edges[j] = create(p, j, nullptr);
                continue;
            }
            int k = 0;
            while (k < 3 && !(q->neighbours[k] && q->neighbours[k]->number == p.number)) ++k;
            if (k == 3 || q->edges[k]) continue;
            p.edges[j] = q->edges[k] = create(p, j, q);
        }
    }
}

}  // namespace quarn
