// How the element-free Galerkin programs set up their model: the approximation settings,
// the mesh candidate lists and integration points in every cell.
#pragma once

#include <string>

#include "kernel/AnalysisModel.h"

namespace quarn::approx {

struct MeshfreeSettings {
    int methodCode = MethodCodes::kMlsCandidates;
    int searchMode = SearchModes::kCandidateLists;
    double radiusScale = 2.5;
    int minNodes = 10;
    int minRingNodes = 10;
    int maxNodes = 200;
    int pointsPerCell = 3;
    double rbfExponent = 1.03;
    double rbfShapeParameter = 1.0;

    void ApplyTo(AnalysisModel& model) const;
};

// Names the files after `analysisFile`, reads the mesh and the analysis file, builds the
// candidate lists the search needs and sets the model up with integration points in every
// cell. False after a message.
bool ReadMeshfreeModel(AnalysisModel& model, const std::string& analysisFile, const MeshfreeSettings& settings);

}  // namespace quarn::approx
