// A model's mesh written by hand in a test: nodes numbered in order, counter-clockwise cells
// with their signed areas, and the per-node cell lists in cell order, as the mesh reader
// leaves them.
#pragma once

#include <array>
#include <vector>

#include "kernel/AnalysisModel.h"

namespace quarn_test {

inline void FillHandMesh(quarn::AnalysisModel& m, const std::vector<std::array<double, 2>>& xy,
                         const std::vector<std::array<int, 3>>& cells) {
    m.NodeCount = static_cast<int>(xy.size());
    m.CellCount = static_cast<int>(cells.size());
    m.Nodes.resize(xy.size());
    m.NodeCells.resize(xy.size());
    for (std::size_t i = 0; i < xy.size(); ++i) {
        m.Nodes[i].number = static_cast<int>(i);
        m.Nodes[i].x = xy[i][0];
        m.Nodes[i].y = xy[i][1];
    }
    m.Cells.resize(cells.size());
    for (std::size_t c = 0; c < cells.size(); ++c) {
        m.Cells[c].number = static_cast<int>(c);
        for (std::size_t j = 0; j < 3; ++j) {
            const std::size_t n = static_cast<std::size_t>(cells[c][j]);
            m.Cells[c].vertices[j] = &m.Nodes[n];
            m.NodeCells[n].Append(static_cast<int>(c));
        }
        m.Cells[c].ComputeArea();
    }
}

}  // namespace quarn_test
