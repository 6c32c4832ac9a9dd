// The block mesh handed to the mesh refiner (".msh"): node, loop and cell counts, then per
// node its number, coordinates and target spacing, per boundary loop its members, per cell
// its vertices; little-endian int32 and doubles, field by field. Node numbers are 1-based
// (the mesh file's numbering) throughout.
#pragma once

#include <string>
#include <vector>

namespace quarn {

struct RefineMeshFile {
    struct NodeRecord {
        int number = 0;  // 1-based
        double x = 0.0, y = 0.0;
        double spacing = 0.0;
    };
    struct LoopMember {
        int position = 0;  // 1-based place in the loop
        int node = 0;      // 1-based node number
    };
    struct LoopRecord {
        int number = 0;  // 1-based place in the block's loop list
        std::vector<LoopMember> members;
    };
    struct CellRecord {
        int number = 0;  // 1-based block-local place
        int vertices[3] = {0, 0, 0};  // 1-based node numbers
    };

    std::vector<NodeRecord> nodes;
    std::vector<LoopRecord> loops;
    std::vector<CellRecord> cells;

    static constexpr int kNodeRecordSize = 28;
    static constexpr int kCellRecordSize = 16;
    // Size of the file these records make.
    long FileSize() const;

    // Writes the file (created or replaced); false with the reason in `error` when it cannot.
    bool Write(const std::string& path, std::string& error) const;
    // Reads a whole file. Every count is checked against what the rest of the file can hold
    // and the file must end after the last cell; false with the reason (naming the file and
    // the place) in `error`. The records are taken as they stand: what they mean (numbers in
    // range, cells well formed) is the reader's caller's to check.
    bool Read(const std::string& path, std::string& error);
    // The three counts at the start of a file: false with the reason when the file is shorter
    // than 12 bytes or cannot be opened.
    static bool ReadCounts(const std::string& path, int& nodes, int& loops, int& cells, std::string& error);
};

}  // namespace quarn
