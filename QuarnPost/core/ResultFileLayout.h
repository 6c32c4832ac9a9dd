// The layout of a binary result file as far as the viewer walks it: the header, the counts
// of every refinement step and where each step and load increment starts. Read and checked
// once when the file is opened, and again before every step load to see that the file is
// still the one that was opened.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace quarn::post {

struct StepCounts {
    int nodes = 0, cells = 0, segments = 0, points = 0;
    bool operator==(const StepCounts& o) const {
        return nodes == o.nodes && cells == o.cells && segments == o.segments && points == o.points;
    }
};

class ResultFileLayout {
public:
    static constexpr char kMagic[] = "{QuarnCenterForTovi}";
    static constexpr std::size_t kMagicSize = 20;
    static constexpr std::int64_t kHeaderSize = 64;
    static constexpr std::int64_t kCountsSize = 16;
    // The only record sizes the readers know, in header order: node, cell, segment and point
    // mesh records, node and point result records.
    static constexpr int kNodeMeshSize = 20, kCellMeshSize = 24, kSegmentMeshSize = 16, kPointMeshSize = 28,
                         kNodeResultSize = 64, kPointResultSize = 108;

    // The first 20 bytes of the file (fewer when it is shorter); leaves the position at 20.
    static std::string ReadTitle(std::FILE* file);
    // True when the file starts with exactly the 20 bytes of the magic.
    static bool HasMagic(std::FILE* file);

    // Eleven integers from the current position: the step counts, problem type and option,
    // block count and the six record sizes. False when the file ends first.
    bool ReadHeader(std::FILE* file);

    // The whole walk: size, magic, header, record sizes, step and increment counts, and every
    // refinement step's counts with its blocks inside the file. False with `fault` naming the
    // place. Nothing is allocated for a count before the file is known to hold it.
    bool Read(std::FILE* file, std::string& fault);

    // The same steps in a file of at least the size seen: what a step load asks before it
    // trusts the offsets found at the open.
    bool StillMatches(const ResultFileLayout& now) const;

    std::int64_t MeshBlockSize(const StepCounts& s) const;
    std::int64_t ResultBlockSize(const StepCounts& s) const;
    // k <= 0 gives the header size; k == refinementSteps gives the end of the last step.
    std::int64_t RefinementStepOffset(int k) const;
    std::int64_t IncrementStepOffset(int k) const;

    int refinementSteps = 0;
    int incrementSteps = 0;
    int problemType = 0;     // read and not used
    int problemOption = 0;   // read and not used
    int blockCount = 0;
    int nodeMeshSize = 0, cellMeshSize = 0, segmentMeshSize = 0, pointMeshSize = 0;
    int nodeResultSize = 0, pointResultSize = 0;
    std::vector<StepCounts> steps;  // of every refinement step, walked at the read
    std::int64_t fileSize = 0;
};

}  // namespace quarn::post
