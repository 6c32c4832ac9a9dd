// The writers of the binary result file that give the node part or the integration-point
// part of a mesh block alone, read back byte for byte.
#include <cstddef>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "kernel/AnalysisModel.h"
#include "kernel/BinaryIO.h"
#include "tests/kernel/ModelFixtures.h"

using namespace quarn;
using namespace quarn_test;

namespace {

const unsigned char* Bytes(const std::string& s, std::size_t offset) {
    return reinterpret_cast<const unsigned char*>(s.data()) + offset;
}

// A 2 x 1 grid of unit squares with three integration points in every cell, the second
// square of material 2 and phase 2, so that the records differ from one another.
bool LoadTwoMaterials(AnalysisModel& model) {
    model.PointsInEveryCell = true;
    model.GaussPointsPerCell = 3;
    const std::string mesh = GridMesh(2, 1,
                                      "1\n"
                                      "2\n"
                                      "1 2 1 1 2\n"
                                      "2 2 2 3 4\n");
    const std::string analysis = "1 0\n2\nA Elastic 2.0e5 0.3 7.8\nB Elastic 1.0e5 0.25 2.7\n0\n0\n0\n0\n0\n";
    std::string out;
    const bool ok = LoadAndSetUp(model, mesh, analysis, &out);
    EXPECT_TRUE(ok) << out;
    return ok;
}

}  // namespace

// After a header, the node records and then the point records: each part is the same bytes
// as its part of the whole mesh block, and each field reads back as the model holds it.
TEST(ResultFile, NodeAndPointMeshRecordsAloneReadBackAsTheModelHoldsThem) {
    ScopedTempDir dir;
    std::string whole;
    {
        AnalysisModel model;
        ASSERT_TRUE(LoadTwoMaterials(model));
        ASSERT_GT(model.WriteHeader(), 0);
        ASSERT_GT(model.WriteMesh(), 0);
        std::fflush(model.Output.GetOutFile());
        whole = ReadFile(model.Output.ResultName());
    }
    AnalysisModel model;
    ASSERT_TRUE(LoadTwoMaterials(model));
    const std::size_t n = model.Nodes.size(), g = model.GaussPoints.size();
    ASSERT_EQ(n, 6u);
    ASSERT_EQ(g, 12u);
    ASSERT_EQ(model.WriteHeader(), 64);
    // A header patch in between leaves the stored position at the end.
    std::FILE* f = model.Output.GetOutFile();
    ASSERT_EQ(std::fseek(f, 24, SEEK_SET), 0);
    ASSERT_EQ(model.WriteNodeMesh(), static_cast<long>(64 + 20 * n));
    ASSERT_EQ(model.WriteGaussPointMesh(), static_cast<long>(64 + 20 * n + 28 * g));
    const std::string parts = ReadFile(model.Output.ResultName());
    ASSERT_EQ(parts.size(), 64 + 20 * n + 28 * g);

    // The same bytes as the whole mesh block's parts, after its four counts and before and
    // after its cell and segment records.
    int segments = 0;
    for (const BoundaryLoop& loop : model.Loops) segments += loop.Count();
    const std::size_t cellsAndSegments = 24 * model.Cells.size() + 16 * static_cast<std::size_t>(segments);
    ASSERT_EQ(whole.size(), 64 + 16 + 20 * n + cellsAndSegments + 28 * g);
    EXPECT_EQ(parts.substr(0, 64), whole.substr(0, 64));
    EXPECT_EQ(parts.substr(64, 20 * n), whole.substr(80, 20 * n));
    EXPECT_EQ(parts.substr(64 + 20 * n), whole.substr(80 + 20 * n + cellsAndSegments));

    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t at = 64 + 20 * i;
        const Node& node = model.Nodes[i];
        EXPECT_EQ(GetInt32(Bytes(parts, at)), node.block) << "node " << i;
        EXPECT_EQ(GetDouble(Bytes(parts, at + 4)), node.x) << "node " << i;
        EXPECT_EQ(GetDouble(Bytes(parts, at + 12)), node.y) << "node " << i;
    }
    for (std::size_t k = 0; k < g; ++k) {
        const std::size_t at = 64 + 20 * n + 28 * k;
        const GaussPoint& p = model.GaussPoints[k];
        const int square = p.cell < 2 ? 0 : 1;
        EXPECT_EQ(GetInt32(Bytes(parts, at)), 0) << "point " << k;
        EXPECT_EQ(GetInt32(Bytes(parts, at + 4)), square) << "point " << k;
        EXPECT_EQ(GetInt32(Bytes(parts, at + 8)), square) << "point " << k;
        EXPECT_EQ(GetDouble(Bytes(parts, at + 12)), p.x) << "point " << k;
        EXPECT_EQ(GetDouble(Bytes(parts, at + 20)), p.y) << "point " << k;
        // Every point lies in its own square.
        EXPECT_GT(p.x, square);
        EXPECT_LT(p.x, square + 1.0);
    }
}
