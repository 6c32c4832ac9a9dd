/*
 * Reads the kernel's mesh, then links each cell's edge neighbours.
 */
#include "solvers/smoothed/SmoothedModel.h"

namespace quarn {

void SmoothedModel::ReadMeshFile(TokenReader& in) {
    AnalysisModel::ReadMeshFile(in);
    LinkCellNeighbours();
}

}  // namespace quarn
