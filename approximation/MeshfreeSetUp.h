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

// Turns every boundary loop that has the body on its right into one with the body on its
// left, keeping its first member: the corner geometry and the visibility of the supports
// take the material to the left of the direction of travel, as outer loops listed
// counter-clockwise and holes listed clockwise have it. Which side the body lies on comes
// from the cells along the loop's edges (a cell runs its vertices counter-clockwise), so a
// hole and an outer boundary need no telling apart. Each loop turned is marked in
// `AnalysisModel::TurnedLoops`, so that the walk of the lines and the block mesh for the
// refiner still follow the file's listing. Returns the number of loops turned.
int OrientLoops(AnalysisModel& model);

// Names the files after `analysisFile`, reads the mesh and the analysis file, orients the
// loops, builds the candidate lists the search needs and sets the model up with integration points in every
// cell. False after a message.
bool ReadMeshfreeModel(AnalysisModel& model, const std::string& analysisFile, const MeshfreeSettings& settings);

}  // namespace quarn::approx
