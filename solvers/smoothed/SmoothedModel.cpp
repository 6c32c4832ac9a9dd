#include "solvers/smoothed/SmoothedModel.h"

#include "kernel/TokenReader.h"

namespace quarn {

void SmoothedModel::ReadMeshFile(TokenReader& in) {
    AnalysisModel::ReadMeshFile(in);
    // Linked as soon as the cells are in, so that a mesh the smoothing domains cannot be
    // built on is refused with the file's name.
    LinkCellNeighbours(in.Name());
}

}  // namespace quarn
