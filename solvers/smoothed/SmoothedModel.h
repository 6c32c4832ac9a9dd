// What the models of every smoothed-domain program share: a mesh whose cells know their
// neighbours across the edges the kernel's reader has checked.
#pragma once

#include "kernel/AnalysisModel.h"

namespace quarn {

class SmoothedModel : public AnalysisModel {
public:
    // The kernel's reader, then the cell neighbours (LinkCellNeighbours).
    void ReadMeshFile(TokenReader& in) override;
};

}  // namespace quarn
