/*
 * Reads the mesh through the smoothed model, then builds each cell's interpolation-node list by
 * the model's rule.
 */
#include "solvers/smoothed/QuadraticSmoothedModel.h"

#include "kernel/TokenReader.h"

namespace quarn {

void QuadraticSmoothedModel::ReadMeshFile(TokenReader& in) {
    SmoothedModel::ReadMeshFile(in);
    BuildCellSupportLists(CellCandidates, rule_);
}

}  // namespace quarn
