#include "approximation/MeshfreeSetUp.h"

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

bool ReadMeshfreeModel(AnalysisModel& model, const std::string& analysisFile, const MeshfreeSettings& settings) {
    settings.ApplyTo(model);
    model.SetBaseName(analysisFile);
    model.MakeFileNames();
    if (!model.ReadInput()) return false;
    // A list short of its minimum has been reported; the mesh holds no more nodes for it,
    // and the support search refuses a support too small for the basis.
    model.BuildCandidateLists();
    return model.SetUp();
}

}  // namespace quarn::approx
