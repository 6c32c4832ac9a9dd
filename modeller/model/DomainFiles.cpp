// The mesh file and the condition blocks of the analysis file, in the text forms the solvers
// read. Nothing is written that the solvers would refuse: the text is composed and checked
// first and handed over only when it is complete.
#include <cmath>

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

}  // namespace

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
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        double x, y;
        nodes_[i]->GetPosition(&x, &y);
        nodes_[i]->SetNumber(static_cast<int>(i) + 1);
        AppendFormat(text, "%d %24.12f %24.12f\n", static_cast<int>(i) + 1, x, y);
    }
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
