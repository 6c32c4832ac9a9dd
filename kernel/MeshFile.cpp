// Reader of the mesh file (".tem"): nodes, boundary loops, cells, blocks, phase groups and
// phase interfaces, as whitespace-separated tokens; numbers in the file count from 1.
#include "kernel/AnalysisModel.h"
#include "kernel/MeshSections.h"
#include "kernel/TokenReader.h"

namespace quarn {

void AnalysisModel::ReadMeshFile(TokenReader& in) { ReadMeshSections(*this, in, BlockHeadLayout{1, true}, [] {}); }

}  // namespace quarn
