// Reads the binary result file field by field, for checks against what the solvers wrote.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quarn_test {

struct ResultFile {
    std::string magic;              // the first 20 bytes
    std::array<int, 11> header{};   // the eleven integers after the magic
    int nodes = 0, cells = 0, segments = 0, points = 0;
    struct NodeMesh { int block; double x, y; };
    struct CellMesh { int v[3]; int block, phase, material; };
    struct SegmentMesh { int a, b, c, d; };
    struct PointMesh { int block, phase, material; double x, y; };
    std::vector<NodeMesh> nodeMesh;
    std::vector<CellMesh> cellMesh;
    std::vector<SegmentMesh> segmentMesh;
    std::vector<PointMesh> pointMesh;
    // One entry per result block: 8 doubles per node, and per point the state and 13 doubles.
    std::vector<std::vector<std::array<double, 8>>> nodeResults;
    std::vector<std::vector<std::pair<int, std::array<double, 13>>>> pointResults;
    std::size_t size = 0;
};

// Reads the header, one mesh block and as many result blocks as the file holds. Throws on
// a short or malformed file.
ResultFile ReadResultFile(const std::string& path);

// A result file an earlier adaptive run could have left: its header with the count of
// refinement steps, which the programs' stem rule reads, and that many empty meshes.
void WriteStepCountFile(const std::string& path, int steps);

// The text result file read as tokens against the binary file's first node result block:
// the counts (one loop of `segments` members), node coordinates and loop members against
// the binary mesh, and the displacement, strain and stress sections (node by node in the
// text's order) to the text's 5 digits.
void ExpectMessageFileMatches(const std::string& msgPath, const ResultFile& r);

}  // namespace quarn_test
