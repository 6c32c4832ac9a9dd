/*
 * Walks a result file's header and per-step counts with 64-bit offsets, checking that each block
 * lies inside the file before going on. Read runs its checks in file order and stops at the first
 * failure, with a fault text naming the place. The counts it keeps in steps feed the offset
 * methods, which sum mesh and result block sizes to find where a refinement step or a load
 * increment begins. StillMatches compares two such walks.
 */
#include "QuarnPost/core/ResultFileLayout.h"

#include <sys/types.h>

#include <cstring>

#include "kernel/BinaryIO.h"

namespace quarn::post {

namespace {

// Leaves the file position at the end; Read's magic check then seeks back to the start. The answer
// is -1 when the seek or the tell fails.
std::int64_t SizeOf(std::FILE* file) {
    if (fseeko(file, 0, SEEK_END) != 0) return -1;
    const off_t size = ftello(file);
    return size < 0 ? -1 : static_cast<std::int64_t>(size);
}

}  // namespace

std::string ResultFileLayout::ReadTitle(std::FILE* file) {
    // On a short file fread stops early, and the string holds only the bytes read; that string
    // never equals the full 20-byte magic.
    char title[kMagicSize];
    if (fseeko(file, 0, SEEK_SET) != 0) return std::string();
    const std::size_t got = std::fread(title, 1, kMagicSize, file);
    return std::string(title, got);
}

bool ResultFileLayout::HasMagic(std::FILE* file) {
    return ReadTitle(file) == std::string(kMagic, kMagicSize);
}

bool ResultFileLayout::ReadHeader(std::FILE* file) {
    unsigned char bytes[44];
    // These 44 bytes follow the 20-byte title and complete the 64-byte header as eleven 4-byte
    // integers. They are read from the current position, so ReadTitle must have left the file at
    // byte 20.
    if (std::fread(bytes, 1, sizeof bytes, file) != sizeof bytes) return false;
    int* fields[11] = {&refinementSteps, &incrementSteps, &problemType,  &problemOption,
                       &blockCount,      &nodeMeshSize,   &cellMeshSize, &segmentMeshSize,
                       &pointMeshSize,   &nodeResultSize, &pointResultSize};
    for (int i = 0; i < 11; ++i) *fields[i] = quarn::GetInt32(bytes + 4 * i);
    return true;
}

bool ResultFileLayout::Read(std::FILE* file, std::string& fault) {
    steps.clear();
    fileSize = SizeOf(file);
    if (fileSize < 0) {
        fault = "its size cannot be found";
        return false;
    }
    if (!HasMagic(file)) {
        fault = "it does not begin with " + std::string(kMagic);
        return false;
    }
    if (!ReadHeader(file)) {
        fault = "the header ends after " + std::to_string(fileSize) + " of 64 bytes";
        return false;
    }
    const struct {
        const char* name;
        int have, want;
    } sizes[] = {{"node mesh", nodeMeshSize, kNodeMeshSize},       {"cell mesh", cellMeshSize, kCellMeshSize},
                 {"segment mesh", segmentMeshSize, kSegmentMeshSize}, {"point mesh", pointMeshSize, kPointMeshSize},
                 {"node result", nodeResultSize, kNodeResultSize},    {"point result", pointResultSize, kPointResultSize}};
    for (const auto& s : sizes)
        if (s.have != s.want) {
            fault = "the " + std::string(s.name) + " record size is " + std::to_string(s.have) + ", not " +
                    std::to_string(s.want);
            return false;
        }
    if (refinementSteps < 1) {
        fault = "it holds " + std::to_string(refinementSteps) + " refinement steps";
        return false;
    }
    if (incrementSteps < 0) {
        fault = "it holds " + std::to_string(incrementSteps) + " load increments";
        return false;
    }
    if (blockCount != 1) {
        fault = "it holds " + std::to_string(blockCount) + " blocks where one is read";
        return false;
    }

    // Each step needs at least its counts in the file, so the walk ends at the file's end
    // whatever the header claims.
    std::int64_t offset = kHeaderSize;
    for (int k = 0; k < refinementSteps; ++k) {
        const std::string step = "refinement step " + std::to_string(k);
        unsigned char bytes[kCountsSize];
        // The counts must lie inside the file before the seek, so a header that claims more steps
        // than the file holds fails here.
        if (offset + kCountsSize > fileSize || fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0 ||
            std::fread(bytes, 1, sizeof bytes, file) != sizeof bytes) {
            fault = "the file ends before " + step;
            return false;
        }
        StepCounts c{quarn::GetInt32(bytes), quarn::GetInt32(bytes + 4), quarn::GetInt32(bytes + 8),
                     quarn::GetInt32(bytes + 12)};
        const struct {
            const char* name;
            int count;
        } counts[] = {{"nodes", c.nodes}, {"cells", c.cells}, {"segments", c.segments}, {"integration points", c.points}};
        for (const auto& n : counts)
            if (n.count < 0) {
                fault = step + " has " + std::to_string(n.count) + " " + n.name;
                return false;
            }
        // Refusing a step without nodes also keeps each result block at least nodeResultSize bytes
        // long, which the division below needs.
        if (c.nodes == 0) {
            fault = step + " has no nodes";
            return false;
        }
        // Comparing the block with the bytes left, instead of adding it to offset first, keeps the
        // sum from passing the file size. For example, 2 nodes, 1 cell, 0 segments and 3 points
        // give a mesh block of 40 + 24 + 0 + 84 + 16 = 164 bytes.
        if (MeshBlockSize(c) > fileSize - offset) {
            fault = "the mesh of " + step + " runs past the end of the file";
            return false;
        }
        offset += MeshBlockSize(c);
        if (ResultBlockSize(c) > fileSize - offset) {
            fault = "the results of " + step + " run past the end of the file";
            return false;
        }
        offset += ResultBlockSize(c);
        steps.push_back(c);
    }
    // n >= 1, so a block is never empty and the division bounds the count.
    const std::int64_t block = ResultBlockSize(steps.back());
    // Load increments follow the last refinement step, each one result block of that step's
    // counts. With 2 nodes and 3 points a block is 128 + 324 = 452 bytes, so 1000 bytes left hold
    // 2 increments; a header claiming 3 fails and names increment 2.
    const std::int64_t fitting = (fileSize - offset) / block;
    if (incrementSteps > fitting) {
        fault = "load increment " + std::to_string(fitting) + " runs past the end of the file";
        return false;
    }
    return true;
}

bool ResultFileLayout::StillMatches(const ResultFileLayout& now) const {
    // A file that has grown still matches; one that has shrunk, or whose step counts differ, does
    // not.
    return now.fileSize >= fileSize && now.refinementSteps == refinementSteps &&
           now.incrementSteps == incrementSteps && now.steps == steps;
}

std::int64_t ResultFileLayout::MeshBlockSize(const StepCounts& s) const {
    return std::int64_t{s.nodes} * nodeMeshSize + std::int64_t{s.cells} * cellMeshSize +
           std::int64_t{s.segments} * segmentMeshSize + std::int64_t{s.points} * pointMeshSize + kCountsSize;
}

std::int64_t ResultFileLayout::ResultBlockSize(const StepCounts& s) const {
    return std::int64_t{s.nodes} * nodeResultSize + std::int64_t{s.points} * pointResultSize;
}

std::int64_t ResultFileLayout::RefinementStepOffset(int k) const {
    std::int64_t offset = kHeaderSize;
    // Only steps that were walked are summed, so a k past their count gives the end of the last
    // walked step.
    for (int i = 0; i < k && i < static_cast<int>(steps.size()); ++i)
        offset += MeshBlockSize(steps[static_cast<std::size_t>(i)]) + ResultBlockSize(steps[static_cast<std::size_t>(i)]);
    return offset;
}

std::int64_t ResultFileLayout::IncrementStepOffset(int k) const {
    if (steps.empty()) return kHeaderSize;
    // Increment k starts k result blocks, sized by the last step's counts, after the end of the
    // last refinement step.
    return RefinementStepOffset(refinementSteps) + std::int64_t{k} * ResultBlockSize(steps.back());
}

}  // namespace quarn::post
