// The shape-function cache of a meshfree block: its file sizes, records equal to the shape
// routines evaluated by hand, rewriting, the partition of unity in every record, and damaged
// or stale files stopping the reader and the block with a message.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "approximation/MeshfreeSetUp.h"
#include "kernel/BlockAnalysis.h"
#include "kernel/Reporter.h"
#include "kernel/ShapeCache.h"
#include "tests/generators/MeshGenerator.h"
#include "tests/kernel/ModelFixtures.h"
#include "tests/support/TestSupport.h"

using namespace quarn;
using namespace quarn_test;

namespace {

// A meshfree model read and set up as the element-free Galerkin programs do, and its block
// prepared (cache, profile, loads, stiffness), in a temporary folder of its own.
struct MeshfreeBlock {
    ScopedTempDir dir;
    AnalysisModel model;
    BlockAnalysis block;
    bool prepared = false;
    std::string log;

    MeshfreeBlock(const std::string& mesh, const approx::MeshfreeSettings& settings) {
        WriteFile("t.tem", mesh);
        WriteFile("t.in", ElasticAnalysis());
        ReportCapture report;
        prepared = approx::ReadMeshfreeModel(model, "t.in", settings);
        block.SetModel(&model);
        prepared = prepared && block.PrepareMeshfree();
        log = report.Take();
    }
    std::array<std::string, 4> Names() const { return block.ShapeCacheNames(); }
    int Points() { return block.GaussPointCount; }
};

struct Record {
    std::vector<int> nodes;
    std::vector<double> phi, dx, dy;
};

// Every record of the block's cache through the reader; empty after a reader failure.
std::vector<Record> ReadCache(MeshfreeBlock& b) {
    ShapeCacheReader reader;
    std::vector<Record> out;
    if (!reader.Open(b.Names(), shape_cache::kAll, b.Points(), b.block.GetNodeCount(), b.block.MaxNodes)) return {};
    for (int k = 0; k < b.Points(); ++k) {
        if (!reader.Next()) return {};
        const int n = reader.Count();
        out.push_back({std::vector<int>(reader.Nodes(), reader.Nodes() + n),
                       std::vector<double>(reader.Values(), reader.Values() + n),
                       std::vector<double>(reader.Dx(), reader.Dx() + n),
                       std::vector<double>(reader.Dy(), reader.Dy() + n)});
    }
    if (!reader.Finish()) return {};
    return out;
}

// Same bits (distinguishes -0.0 and keeps NaN comparable).
bool SameBits(const double* a, const double* b, std::size_t n) { return std::memcmp(a, b, n * sizeof(double)) == 0; }

approx::MeshfreeSettings Settings(int code, int searchMode = SearchModes::kCandidateLists) {
    approx::MeshfreeSettings s;
    s.methodCode = code;
    s.searchMode = searchMode;
    return s;
}

// The unit square as two triangles: every node's radius covers the whole square.
approx::MeshfreeSettings TwoCellSettings(int code) {
    approx::MeshfreeSettings s = Settings(code);
    s.minNodes = 4;
    s.minRingNodes = 4;
    return s;
}

// The jittered 6 x 5 rectangle of spacing 1.
std::string JitteredMesh() { return quarn_gen::RectangleMesh(6.0, 5.0, 6, 5, 0.2).TemText(); }

std::string FileBytes(const std::string& name) { return ReadFile(name); }

// Runs f; returns what it reported.
template <class F>
std::string Reported(F f) {
    ReportCapture report;
    f();
    return report.Take();
}

}  // namespace

TEST(ShapeCache, FileSizesFollowTheRecordCounts) {
    for (int code = 1; code <= 6; ++code) {
        SCOPED_TRACE("method code " + std::to_string(code));
        MeshfreeBlock b(GridMesh(1, 1), TwoCellSettings(code));
        ASSERT_TRUE(b.prepared) << b.log;
        ASSERT_EQ(b.Points(), 6);  // two cells, three points each
        const std::vector<Record> records = ReadCache(b);
        ASSERT_EQ(records.size(), 6u);
        long s = 0;
        for (const Record& r : records) s += static_cast<long>(r.nodes.size());
        // Codes 1 to 5 see all four corners; the vertex lists of code 6 hold three.
        EXPECT_EQ(s, code == 6 ? 18 : 24);
        const auto names = b.Names();
        EXPECT_EQ(names[0], "Block1.dm");
        EXPECT_EQ(FileSize(names[0]), 4 * 6 + 4 * s);
        for (int f = 1; f < 4; ++f) EXPECT_EQ(FileSize(names[static_cast<std::size_t>(f)]), 8 * s) << names[static_cast<std::size_t>(f)];
    }
}

TEST(ShapeCache, RecordsEqualTheShapeRoutinesBitForBit) {
    struct Case {
        int code, searchMode;
    };
    const Case cases[] = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {1, 1}, {2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("method code " + std::to_string(c.code) + ", search mode " + std::to_string(c.searchMode));
        MeshfreeBlock b(JitteredMesh(), Settings(c.code, c.searchMode));
        ASSERT_TRUE(b.prepared) << b.log;
        ASSERT_EQ(b.Points(), 60 * 3);
        const std::vector<Record> records = ReadCache(b);
        ASSERT_EQ(records.size(), static_cast<std::size_t>(b.Points()));
        const std::size_t capacity = static_cast<std::size_t>(b.block.MaxNodes);
        int shortened = 0;
        for (int k = 0; k < b.Points(); ++k) {
            const GaussPoint& p = *b.block.GetGaussPoint(k);
            std::vector<int> nodes(capacity);
            std::vector<double> phi(capacity), dx(capacity), dy(capacity);
            int count = 0;
            const int found = c.code % 2 == 1
                                  ? b.block.FindSupportNodesOfPointInPhase(p.x, p.y, p.phase, nodes.data(), count)
                                  : b.block.FindSupportNodesOfGaussPointInPhase(&p, p.phase, nodes.data(), count);
            ASSERT_EQ(found, 1) << "point " << k;
            const int searched = count;
            int ok = 0;
            if (c.code <= 2)
                ok = b.block.MlsShapeAtPoint(p.x, p.y, nodes.data(), count, phi.data(), dx.data(), dy.data(),
                                             b.block.BasisSize);
            else if (c.code <= 4)
                ok = b.block.RpimShape(p.x, p.y, nodes.data(), count, phi.data(), dx.data(), dy.data());
            else
                ok = b.block.PimShape(p.x, p.y, nodes.data(), count, phi.data(), dx.data(), dy.data());
            ASSERT_EQ(ok, 1) << "point " << k;
            if (count < searched) ++shortened;
            const Record& r = records[static_cast<std::size_t>(k)];
            const std::size_t n = static_cast<std::size_t>(count);
            ASSERT_EQ(r.nodes.size(), n) << "point " << k;
            EXPECT_TRUE(std::equal(r.nodes.begin(), r.nodes.end(), nodes.begin())) << "point " << k;
            EXPECT_TRUE(SameBits(r.phi.data(), phi.data(), n)) << "point " << k;
            EXPECT_TRUE(SameBits(r.dx.data(), dx.data(), n)) << "point " << k;
            EXPECT_TRUE(SameBits(r.dy.data(), dy.data(), n)) << "point " << k;
        }
        // The scanned supports of code 5 are large enough for PIM to drop nodes (82 of the 180
        // here); the three cell vertices of code 6 never lose one.
        if (c.code == 5) {
            EXPECT_GT(shortened, 0) << "the fixture no longer shows PIM shortening a support";
        } else if (c.code != 6) {
            EXPECT_EQ(shortened, 0);
        }
    }
}

TEST(ShapeCache, WritingAgainReplacesTheFiles) {
    MeshfreeBlock b(JitteredMesh(), Settings(MethodCodes::kPimCandidates));
    ASSERT_TRUE(b.prepared) << b.log;
    const auto names = b.Names();
    std::array<std::string, 4> first;
    for (std::size_t f = 0; f < 4; ++f) first[f] = FileBytes(names[f]);

    // The same block again: the same bytes.
    ASSERT_TRUE(b.block.WriteShapeCache());
    for (std::size_t f = 0; f < 4; ++f) EXPECT_TRUE(FileBytes(names[f]) == first[f]) << names[f];

    // Another code writes longer records; back to the first code, the files shrink to its
    // records alone and read back to their end.
    b.block.MethodCode = MethodCodes::kMlsScan;
    ASSERT_TRUE(b.block.WriteShapeCache());
    EXPECT_GT(FileSize(names[0]), static_cast<long>(first[0].size()));
    EXPECT_EQ(ReadCache(b).size(), static_cast<std::size_t>(b.Points()));
    b.block.MethodCode = MethodCodes::kPimCandidates;
    ASSERT_TRUE(b.block.WriteShapeCache());
    for (std::size_t f = 0; f < 4; ++f) EXPECT_TRUE(FileBytes(names[f]) == first[f]) << names[f];
    EXPECT_EQ(ReadCache(b).size(), static_cast<std::size_t>(b.Points()));
}

TEST(ShapeCache, TwoRunsWriteIdenticalFiles) {
    for (int code : {MethodCodes::kMlsCandidates, MethodCodes::kRpimScan, MethodCodes::kPimScan}) {
        SCOPED_TRACE("method code " + std::to_string(code));
        std::array<std::string, 4> first;
        {
            MeshfreeBlock b(JitteredMesh(), Settings(code));
            ASSERT_TRUE(b.prepared) << b.log;
            for (std::size_t f = 0; f < 4; ++f) first[f] = FileBytes(b.Names()[f]);
        }
        MeshfreeBlock b(JitteredMesh(), Settings(code));
        ASSERT_TRUE(b.prepared) << b.log;
        for (std::size_t f = 0; f < 4; ++f) EXPECT_TRUE(FileBytes(b.Names()[f]) == first[f]) << b.Names()[f];
    }
}

TEST(ShapeCache, PimRecordsAgreeAcrossTheFourFiles) {
    // PIM may shorten a support; the count in ".dm" is then the length of the other three
    // records, which a raw walk over the files shows independently of the reader.
    for (int code : {MethodCodes::kPimScan, MethodCodes::kPimCandidates}) {
        SCOPED_TRACE("method code " + std::to_string(code));
        MeshfreeBlock b(JitteredMesh(), Settings(code));
        ASSERT_TRUE(b.prepared) << b.log;
        const auto names = b.Names();
        const std::string dm = FileBytes(names[0]);
        std::size_t at = 0;
        long s = 0;
        for (int k = 0; k < b.Points(); ++k) {
            ASSERT_LE(at + 4, dm.size());
            std::int32_t count = 0;
            std::memcpy(&count, dm.data() + at, 4);  // little-endian host
            ASSERT_GE(count, 1);
            ASSERT_LE(count, b.block.MaxNodes);
            at += 4 + 4 * static_cast<std::size_t>(count);
            s += count;
        }
        EXPECT_EQ(at, dm.size());
        for (std::size_t f = 1; f < 4; ++f) EXPECT_EQ(FileSize(names[f]), 8 * s) << names[f];
        // Nearest first within every record.
        const std::vector<Record> records = ReadCache(b);
        ASSERT_EQ(records.size(), static_cast<std::size_t>(b.Points()));
        for (int k = 0; k < b.Points(); ++k) {
            const GaussPoint& p = *b.block.GetGaussPoint(k);
            double last = 0.0;
            for (int node : records[static_cast<std::size_t>(k)].nodes) {
                const Node* n = b.block.GetNode(node);
                const double d = std::hypot(n->x - p.x, n->y - p.y);
                EXPECT_GE(d, last) << "point " << k;
                last = d;
            }
        }
    }
}

TEST(ShapeCache, EveryRecordIsAPartitionOfUnity) {
    // Derivative sums: each derivative is of the order 1 / spacing (spacing 1 here), a sum of
    // a few dozen such terms rounds at some 1e-15, and the moment matrices of this mesh do not
    // amplify that beyond 1e-13 (measured: 5e-16 for MLS, 4e-15 for PIM). 1e-12 leaves room
    // and still catches a derivative that lost one term.
    // RPIM without polynomial terms has no exact partition of unity; on this mesh its
    // records miss 1 by up to 1.3e-3 and 0 by up to 3.7e-3 (the multiquadric with q 1.03 and
    // shape parameter 1): a bound a little above that keeps its records from drifting.
    struct Case {
        int code;
        bool exact;
    };
    const Case cases[] = {{1, true}, {2, true}, {3, false}, {4, false}, {5, true}, {6, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("method code " + std::to_string(c.code));
        MeshfreeBlock b(JitteredMesh(), Settings(c.code));
        ASSERT_TRUE(b.prepared) << b.log;
        const std::vector<Record> records = ReadCache(b);
        ASSERT_EQ(records.size(), static_cast<std::size_t>(b.Points()));
        double missValue = 0.0, missSlope = 0.0;
        for (const Record& r : records) {
            double s = 0.0, sx = 0.0, sy = 0.0;
            for (std::size_t i = 0; i < r.nodes.size(); ++i) {
                s += r.phi[i];
                sx += r.dx[i];
                sy += r.dy[i];
            }
            missValue = std::max(missValue, std::fabs(s - 1.0));
            missSlope = std::max({missSlope, std::fabs(sx), std::fabs(sy)});
        }
        if (c.exact) {
            EXPECT_LE(missValue, 1e-12);
            EXPECT_LE(missSlope, 1e-12);
        } else {
            EXPECT_LE(missValue, 2e-3);
            EXPECT_LE(missSlope, 5e-3);
            EXPECT_GT(missValue, 1e-6);  // no polynomial terms slipped in
        }
    }
}

namespace {

void PutInt(std::string& bytes, std::size_t at, std::int32_t v) { std::memcpy(&bytes[at], &v, 4); }

}  // namespace

TEST(ShapeCache, DamagedCachesStopTheReaderAndTheBlock) {
    MeshfreeBlock b(GridMesh(1, 1), TwoCellSettings(MethodCodes::kMlsCandidates));
    ASSERT_TRUE(b.prepared) << b.log;
    const auto names = b.Names();
    std::array<std::string, 4> pristine;
    for (std::size_t f = 0; f < 4; ++f) pristine[f] = FileBytes(names[f]);
    ASSERT_EQ(pristine[0].size(), 6u * 4 + 24u * 4);  // six records of the four corners

    struct Case {
        const char* name;
        std::size_t file;  // 0 .dm, 1 .fi, 2 .dfx, 3 .dfy
        void (*damage)(std::string&);
        const char* message;
        bool readByStiffness;  // the stiffness reads .dm, .dfx and .dfy
        // Records that the files alone cannot tell from good ones: the block holds them to
        // the supports it wrote and to its points.
        bool blockOnly = false;
    };
    // Every record holds the four corners: records 1 and 2 of a value file have the same length.
    constexpr std::size_t valueRecord = 8 * 4;
    const Case cases[] = {
        {"truncated .dm", 0, [](std::string& s) { s.resize(s.size() - 2); },
         "\"Block1.dm\" ends within the record of integration point 6", true},
        {"truncated .fi", 1, [](std::string& s) { s.resize(s.size() - 4); },
         "\"Block1.fi\" ends within the record of integration point 6", false},
        {"count 0", 0, [](std::string& s) { PutInt(s, 0, 0); },
         "\"Block1.dm\" gives integration point 1 0 support nodes; 1 to 200 are possible", true},
        {"count above MaxNodes", 0, [](std::string& s) { PutInt(s, 0, 201); },
         "\"Block1.dm\" gives integration point 1 201 support nodes; 1 to 200 are possible", true},
        {"negative node", 0, [](std::string& s) { PutInt(s, 4 + 4 * 4 + 8, -1); },
         "\"Block1.dm\" gives integration point 2 the support node -1, outside the block's 4 nodes", true},
        {"node past the block", 0, [](std::string& s) { PutInt(s, 4, 4); },
         "\"Block1.dm\" gives integration point 1 the support node 4, outside the block's 4 nodes", true},
        {"trailing bytes in .dm", 0, [](std::string& s) { s.append(4, '\0'); },
         "\"Block1.dm\" goes on after its 6 records", true},
        {"trailing bytes in .dfx", 2, [](std::string& s) { s.append(8, '\0'); },
         "\"Block1.dfx\" goes on after its 6 records", true},
        {"missing .dfy", 3, nullptr, "cannot open the shape-function cache \"Block1.dfy\"", true},
        // Two nodes of record 1 trade places; their values stay.
        {"node numbers swapped", 0,
         [](std::string& s) { std::swap_ranges(s.begin() + 4, s.begin() + 8, s.begin() + 8); },
         "\"Block1.dm\" does not hold the nodes of integration point 1 of this model", true, true},
        // Records 1 and 2 of the values trade places: the same nodes, another point's values.
        {"value records swapped", 1,
         [](std::string& s) {
             std::swap_ranges(s.begin(), s.begin() + valueRecord, s.begin() + valueRecord);
         },
         "\"Block1.fi\" is corrupt: its record of integration point 1 holds no shape functions of that point", false,
         true},
        // Derivatives wiped out: a stiffness that no support holds.
        {"x derivatives zeroed", 2, [](std::string& s) { std::fill(s.begin(), s.begin() + valueRecord, '\0'); },
         "\"Block1.dfx\" is corrupt: its record of integration point 1 holds no shape functions of that point", true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::size_t f = 0; f < 4; ++f) WriteFile(names[f], pristine[f]);
        if (c.damage) {
            std::string bytes = pristine[c.file];
            c.damage(bytes);
            WriteFile(names[c.file], bytes);
        } else {
            ASSERT_EQ(std::remove(names[c.file].c_str()), 0);
        }

        const std::string reader = Reported([&] {
            ShapeCacheReader cache;
            bool ok = cache.Open(names, shape_cache::kAll, b.Points(), b.block.GetNodeCount(), b.block.MaxNodes);
            for (int k = 0; ok && k < b.Points(); ++k) ok = cache.Next();
            EXPECT_EQ(ok && cache.Finish(), c.blockOnly);
        });
        if (!c.blockOnly) {
            EXPECT_NE(reader.find(c.message), std::string::npos) << reader;
            EXPECT_EQ(reader.rfind("Error: ", 0), 0u) << reader;
        }

        bool ok = true;
        const std::string stress = Reported([&] { ok = b.block.PointStressFromCache(); });
        EXPECT_FALSE(ok);
        EXPECT_NE(stress.find(c.message), std::string::npos) << stress;

        const std::string stiffness = Reported([&] { ok = b.block.AssembleStiffnessFromCache(); });
        EXPECT_EQ(ok, !c.readByStiffness);
        if (c.readByStiffness) {
            EXPECT_NE(stiffness.find(c.message), std::string::npos) << stiffness;
        }
    }
}

// A support may hold as many nodes as the reader's buffers: a record of exactly that many
// reads back whole, one more is refused (the table above).
TEST(ShapeCache, ARecordOfTheLargestSupportReadsBack) {
    ScopedTempDir dir;
    const std::array<std::string, 4> names = {"c.dm", "c.fi", "c.dfx", "c.dfy"};
    constexpr int kMaxNodes = 3;
    const int full[kMaxNodes] = {4, 0, 2};
    const double phi[kMaxNodes] = {0.25, 0.5, 0.25}, dx[kMaxNodes] = {-1.0, 0.5, 0.5}, dy[kMaxNodes] = {0.0, -2.0, 2.0};
    const int one[1] = {1};
    const double unit[1] = {1.0}, zero[1] = {0.0};
    ShapeCacheWriter writer;
    ASSERT_TRUE(writer.Open(names));
    ASSERT_TRUE(writer.Write(kMaxNodes, full, phi, dx, dy));
    ASSERT_TRUE(writer.Write(1, one, unit, zero, zero));
    ASSERT_TRUE(writer.Close());

    ShapeCacheReader reader;
    ASSERT_TRUE(reader.Open(names, shape_cache::kAll, 2, 5, kMaxNodes));
    ASSERT_TRUE(reader.Next()) << "a record of the largest support was refused";
    ASSERT_EQ(reader.Count(), kMaxNodes);
    EXPECT_TRUE(std::equal(full, full + kMaxNodes, reader.Nodes()));
    EXPECT_TRUE(SameBits(reader.Values(), phi, kMaxNodes));
    EXPECT_TRUE(SameBits(reader.Dx(), dx, kMaxNodes));
    EXPECT_TRUE(SameBits(reader.Dy(), dy, kMaxNodes));
    ASSERT_TRUE(reader.Next());
    EXPECT_EQ(reader.Count(), 1);
    EXPECT_TRUE(reader.Finish());
}

TEST(ShapeCache, WriterRefusesWhatItCannotWrite) {
    MeshfreeBlock b(GridMesh(1, 1), TwoCellSettings(MethodCodes::kMlsCandidates));
    ASSERT_TRUE(b.prepared) << b.log;
    const auto names = b.Names();
    struct Case {
        const char* name;
        int code;
        int missingFrom;  // the first cache file moved into a missing folder, 4 for none
        const char* message;
    };
    const Case cases[] = {
        {"code 0", 0, 4, "Error: the method code 0 has no meshfree shape functions; the codes are 1 to 6.\n"},
        {"code 7", 7, 4, "Error: the method code 7 has no meshfree shape functions; the codes are 1 to 6.\n"},
        {"no folder for any file", 2, 0, "Error: cannot create the shape-function cache \"missing/Block1.dm\".\n"},
        {"no folder for .dfy", 2, 3, "Error: cannot create the shape-function cache \"missing/Block1.dfy\".\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        b.block.MethodCode = c.code;
        for (int f = 0; f < 4; ++f)
            b.block.BlockFileNames[static_cast<std::size_t>(BlockAnalysis::kShapeSupports + f)] =
                (f >= c.missingFrom ? "missing/" : "") + names[static_cast<std::size_t>(f)];
        bool ok = true;
        EXPECT_EQ(Reported([&] { ok = b.block.WriteShapeCache(); }), c.message);
        EXPECT_FALSE(ok);
    }
}
