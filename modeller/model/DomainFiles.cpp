// The mesh file and the condition blocks of the analysis file, in the text forms the solvers
// read. Nothing is written that the solvers would refuse: the text is composed and checked
// first and handed over only when it is complete.
#include <cmath>
#include <sstream>
#include <vector>

#include "modeller/model/BackgroundCell.h"
#include "modeller/model/Boundary.h"
#include "modeller/model/ConditionKinds.h"
#include "modeller/model/Domain.h"
#include "modeller/model/Node.h"
#include "modeller/model/TextFormat.h"
#include "modeller/model/WriteReport.h"

namespace brisel::model {

namespace {

const char* const kNoMesh = "The domain has no mesh; discretise it before the solver files are written.";
const char* const kStaleMesh =
    "The boundaries have changed since the domain was discretised; discretise it again.";

// The coordinates of a node row as a reader gets them.
GeoPoint ReadBack(const std::string& row) {
    std::istringstream in(row);
    int number = 0;
    GeoPoint p;
    in >> number >> p.x >> p.y;
    return p;
}

}  // namespace

std::string CDomain::CheckWrittenMesh(const std::vector<GeoPoint>& written) const {
    // The solvers refuse a cell without positive area and a node of no cell. A cell is
    // checked on its coordinates as written, with the solvers' formula: a sliver that is
    // sound in memory can fold once its coordinates keep twelve decimals.
    std::vector<bool> used(nodes_.size(), false);
    int folded = 0, firstFolded = 0;
    for (int c = 0; c < GetCellCount(); ++c) {
        const CBackgroundCell& cell = *cells_[static_cast<std::size_t>(c)];
        GeoPoint v[3];
        for (int k = 0; k < 3; ++k) {
            const int number = cell.GetVertex(k)->GetNumber();
            if (number < 1 || static_cast<std::size_t>(number) > nodes_.size() ||
                nodes_[static_cast<std::size_t>(number) - 1] != cell.GetVertex(k))
                return kStaleMesh;
            used[static_cast<std::size_t>(number) - 1] = true;
            v[k] = written[static_cast<std::size_t>(number) - 1];
        }
        const double area = 0.5 * ((v[2].y - v[0].y) * (v[1].x - v[0].x) - (v[1].y - v[0].y) * (v[2].x - v[0].x));
        if (!(area > 0.0) && folded++ == 0) firstFolded = c + 1;
    }
    int lone = 0, firstLone = 0;
    for (std::size_t i = 0; i < used.size(); ++i)
        if (!used[i] && lone++ == 0) firstLone = static_cast<int>(i) + 1;
    if (folded == 0 && lone == 0) return std::string();

    std::string why = "The mesh was not written: the solvers would refuse it.";
    if (folded > 0)
        AppendFormat(why, "\nCells without a positive area at their written coordinates (folded or too thin): %d "
                          "of %d, the first cell %d.",
                     folded, GetCellCount(), firstFolded);
    if (lone > 0)
        AppendFormat(why, "\nNodes that belong to no cell: %d of %d, the first node %d.", lone,
                     static_cast<int>(nodes_.size()), firstLone);
    why += "\nDiscretise the domain again with larger node weights where the mesh is finest.";
    return why;
}

int CDomain::WriteMesh(std::string& out, WriteReport& report) {
    if (!meshed_ || cells_.empty()) return report.Refuse(kNoMesh);
    if (!IsMeshCurrent()) return report.Refuse(kStaleMesh);
    for (const auto& cell : cells_)
        if (!cell->GetVertex(0) || !cell->GetVertex(1) || !cell->GetVertex(2)) return report.Refuse(kStaleMesh);
    for (const CNode* node : nodes_) {
        double x, y;
        node->GetPosition(&x, &y);
        if (!std::isfinite(x) || !std::isfinite(y))
            return report.Refuse("A node of the mesh has a coordinate that is not a finite number.");
    }

    // Loops without nodes are no loops to the solvers.
    std::vector<std::vector<CNode*>> loops;
    for (const auto& boundary : boundaries_) {
        std::vector<CNode*> members;
        boundary->CollectNodes(members);
        if (!members.empty()) loops.push_back(std::move(members));
    }

    std::string text;
    AppendFormat(text, "%d\n%d\n%d\n", static_cast<int>(nodes_.size()), static_cast<int>(loops.size()),
                 GetCellCount());
    std::vector<GeoPoint> written;
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        double x, y;
        nodes_[i]->GetPosition(&x, &y);
        nodes_[i]->SetNumber(static_cast<int>(i) + 1);
        const std::string row = Format("%d %24.12f %24.12f\n", static_cast<int>(i) + 1, x, y);
        written.push_back(ReadBack(row));
        text += row;
    }
    const std::string refusal = CheckWrittenMesh(written);
    if (!refusal.empty()) return report.Refuse(refusal);
    for (std::size_t k = 0; k < loops.size(); ++k) {
        AppendFormat(text, "%d %d\n", static_cast<int>(k) + 1, static_cast<int>(loops[k].size()));
        for (std::size_t j = 0; j < loops[k].size(); ++j)
            AppendFormat(text, "%d %d\n", static_cast<int>(j) + 1, loops[k][j]->GetNumber());
    }
    for (int c = 0; c < GetCellCount(); ++c) {
        const CBackgroundCell& cell = *cells_[static_cast<std::size_t>(c)];
        AppendFormat(text, "%d ", c + 1);
        for (int k = 0; k < 3; ++k) AppendFormat(text, "%d ", cell.GetVertex(k)->GetNumber());
        text += "\n";
    }
    text += "1\n";
    out += text;
    return 1;
}

int CDomain::WriteConditions(std::string& out, WriteReport& report) {
    // The rows name nodes by the numbers of the current mesh.
    if (!meshed_ || cells_.empty()) return report.Refuse(kNoMesh);
    if (!IsMeshCurrent()) return report.Refuse(kStaleMesh);
    std::string text;
    // Point forces, distributed loads, prescribed nodes, prescribed lines.
    using namespace ConditionKinds;
    for (int kind : {kIntensiveLoading, kDistributedLoading, kIntensiveDisplacement, kDistributedDisplacement}) {
        std::string rows;
        int count = 0, lineCounter = 1;
        for (const auto& boundary : boundaries_) {
            const int written = boundary->WriteConditionRows(rows, kind, lineCounter, report);
            if (written < 0) return 0;
            count += written;
        }
        AppendFormat(text, "%d\n", count);
        text += rows;
    }
    out += text;
    return 1;
}

}  // namespace brisel::model
