#include "approximation/MeshfreeSetUp.h"

#include <algorithm>

namespace quarn::approx {

void MeshfreeSettings::ApplyTo(AnalysisModel& model) const {
    model.MethodCode = methodCode;
    model.SearchMode = searchMode;
    model.RadiusScale = radiusScale;
    model.MinNodes = minNodes;
    model.MinRingNodes = minRingNodes;
    model.MaxNodes = maxNodes;
    model.GaussPointsPerCell = pointsPerCell;
    model.RbfExponent = rbfExponent;
    model.RbfShapeParameter = rbfShapeParameter;
    model.PointsInEveryCell = true;
}

int OrientLoops(AnalysisModel& model) {
    // +1 for each cell that runs the edge from `a` to `b`, -1 for each that runs it back.
    const auto side = [&model](const Node* a, const Node* b) {
        int votes = 0;
        if (static_cast<std::size_t>(a->number) >= model.NodeCells.size()) return votes;
        for (int c : model.NodeCells[static_cast<std::size_t>(a->number)]) {
            const Cell& cell = model.Cells[static_cast<std::size_t>(c)];
            for (int i = 0; i < 3; ++i) {
                if (cell.vertices[i] != a) continue;
                if (cell.vertices[(i + 1) % 3] == b) ++votes;
                if (cell.vertices[(i + 2) % 3] == b) --votes;
            }
        }
        return votes;
    };
    int turned = 0;
    if (model.TurnedLoops.size() < model.Loops.size()) model.TurnedLoops.resize(model.Loops.size(), false);
    for (std::size_t l = 0; l < model.Loops.size(); ++l) {
        BoundaryLoop& loop = model.Loops[l];
        const int m = loop.Count();
        int votes = 0;
        for (int i = 0; i < m; ++i) votes += side(loop.ValueAt(i).node, loop.ValueAt(i + 1 == m ? 0 : i + 1).node);
        if (votes >= 0) continue;
        std::reverse(loop.begin() + 1, loop.end());
        // The file still lists it the other way: the lines are walked as it does.
        model.TurnedLoops[l] = !model.TurnedLoops[l];
        ++turned;
    }
    return turned;
}

bool ReadMeshfreeModel(AnalysisModel& model, const std::string& analysisFile, const MeshfreeSettings& settings) {
    settings.ApplyTo(model);
    model.SetBaseName(analysisFile);
    model.MakeFileNames();
    if (!model.ReadInput()) return false;
    OrientLoops(model);
    // A list short of its minimum has been reported; the mesh holds no more nodes for it,
    // and the support search refuses a support too small for the basis.
    model.BuildCandidateLists();
    return model.SetUp();
}

}  // namespace quarn::approx
