#include <cmath>
#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

#include "kernel/AnalysisModel.h"
#include "kernel/BinaryIO.h"
#include "tests/kernel/ModelFixtures.h"
#include "kernel/Timer.h"

using namespace quarn;
using namespace quarn_test;

TEST(ModelSetUp, NodalAreasAndSupportRadii) {
    ScopedTempDir dir;
    // A fan of three cells of areas 1.5, 1.5 and 3.0 around node 1.
    const std::string mesh =
        "5 0 3\n1 0 0\n2 3 0\n3 0 1\n4 -3 0\n5 0 -2\n"
        "1 1 2 3\n2 1 3 4\n3 1 4 5\n1\n";
    AnalysisModel m;
    std::string out;
    ASSERT_TRUE(LoadAndSetUp(m, mesh, ElasticAnalysis(), &out)) << out;
    EXPECT_NEAR(m.Nodes[0].area, 2.0, 1e-15);
    EXPECT_NEAR(m.Nodes[0].radius, 4.0 * std::sqrt(2.0 * 2.0 / 3.0), 1e-14);
    EXPECT_NEAR(m.Nodes[1].area, 0.5, 1e-15);
    EXPECT_NEAR(m.Nodes[1].radius, 4.0 * std::sqrt(1.0), 1e-14);
    // The areas add up to the domain.
    double total = 0.0;
    for (const Node& n : m.Nodes) total += n.area;
    EXPECT_NEAR(total, 6.0, 1e-14);
    // The default integration point, in block 1, so the only block row counts none.
    ASSERT_EQ(m.GaussPointCount, 1);
    EXPECT_EQ(m.GaussPoints[0].block, 1);
    EXPECT_EQ(m.GaussPoints[0].phase, 1);
    EXPECT_EQ(m.GaussPoints[0].material, 1);
    EXPECT_EQ(m.BlockTable[0].gaussPointCount, 0);
    EXPECT_TRUE(FileExists("tFEM.out"));
}

TEST(ModelSetUp, NodePhasesMaterialsAndInterfaces) {
    ScopedTempDir dir;
    const std::string tail = "1\n2\n1 4 2\n1 2 3 4\n2 4 1\n5 6 7 8\n1\n1 1 1 2\n5\n";
    // Equal moduli: the material of the first cell met stays.
    const std::string equal = "1 0\n2\nA Elastic 2.0e5 0.3 1.0\nB Elastic 2.0e5 0.3 1.0\n0\n0\n0\n0\n0\n";
    AnalysisModel m;
    std::string out;
    ASSERT_TRUE(LoadAndSetUp(m, GridMesh(2, 2, tail), equal, &out)) << out;
    EXPECT_EQ(m.Nodes[4].phase, Node::kPhaseBoundary);
    EXPECT_EQ(m.Nodes[0].phase, 0);
    EXPECT_EQ(m.Nodes[8].phase, 1);
    EXPECT_EQ(m.Nodes[4].material, 1);  // cell 1 (material 2) comes before cells of material 1
    EXPECT_EQ(m.NodeInPhase(&m.Nodes[4], 0), 1);  // through the interface
    EXPECT_EQ(m.NodeInPhase(&m.Nodes[4], 1), 1);
    EXPECT_EQ(m.NodeInPhase(&m.Nodes[0], 1), 0);
    EXPECT_EQ(m.NodeInPhase(&m.Nodes[0], 0), 1);

    // A stiffer later material takes over.
    const std::string stiffer = "1 0\n2\nA Elastic 3.0e5 0.3 1.0\nB Elastic 2.0e5 0.3 1.0\n0\n0\n0\n0\n0\n";
    AnalysisModel m2;
    ASSERT_TRUE(LoadAndSetUp(m2, GridMesh(2, 2, tail), stiffer, &out)) << out;
    EXPECT_EQ(m2.Nodes[4].material, 0);
}

TEST(ModelSetUp, BoundaryCornersOfAnLShape) {
    ScopedTempDir dir;
    // L-shape from three unit squares; the loop turns left at the inner corner (1, 1).
    const std::string mesh =
        "8 1 6\n"
        "1 0 0\n2 1 0\n3 2 0\n4 2 1\n5 1 1\n6 1 2\n7 0 2\n8 0 1\n"
        "1 8  1 1  2 2  3 3  4 4  5 5  6 6  7 7  8 8\n"
        "1 1 2 5\n2 1 5 8\n3 2 3 4\n4 2 4 5\n5 8 5 6\n6 8 6 7\n1\n";
    AnalysisModel m;
    std::string out;
    ASSERT_TRUE(LoadAndSetUp(m, mesh, ElasticAnalysis(), &out)) << out;
    const double pi = 3.141592653589793;
    const BoundaryLoop& loop = m.Loops[0];
    const double expected[] = {3 * pi / 2, pi, 3 * pi / 2, 3 * pi / 2, pi / 2, 3 * pi / 2, 3 * pi / 2, pi};
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(loop.ValueAt(i).angle, expected[i], 1e-14) << "member " << i + 1;
        EXPECT_EQ(loop.ValueAt(i).corner, i == 4 ? 1 : 0);
    }
    EXPECT_EQ(loop.ValueAt(0).previous->number, 7);
    EXPECT_EQ(loop.ValueAt(7).next->number, 0);
}

TEST(ModelSetUp, LookupsAndRelease) {
    ScopedTempDir dir;
    AnalysisModel m;
    std::string out;
    ASSERT_TRUE(LoadAndSetUp(m, GridMesh(2, 2), ElasticAnalysis(), &out)) << out;
    EXPECT_EQ(m.GetBoundaryLoop(1), &m.Loops[0]);
    EXPECT_EQ(m.GetBoundaryLoop(-1), &m.Loops[0]);
    // An interior node looks in the first loop and finds no member of its number.
    EXPECT_EQ(m.FindBoundaryNode(&m.Nodes[4]), nullptr);
    EXPECT_EQ(m.FindBoundaryNode(&m.Nodes[2])->node, &m.Nodes[2]);

    m.Release();
    EXPECT_TRUE(m.Nodes.empty());
    EXPECT_EQ(m.NodeCount, 9);  // counts stay
    EXPECT_EQ(m.GetBoundaryLoop(0), nullptr);
    m.Release();
    EXPECT_NE(m.Output.GetOutFile(), nullptr);  // the result file stays open
}

TEST(ModelSetUp, RefusesClockwiseCellsAndNodesWithoutCells) {
    ScopedTempDir dir;
    struct Case { std::string mesh, message; };
    // Each message names the mesh file, and only a clockwise cell is told to turn round.
    const Case cases[] = {
        {"3 0 1\n1 0 0\n2 1 0\n3 0 1\n1 1 3 2\n",
         "Error: file \"t.tem\": cell 1 runs clockwise: its vertices must run counter-clockwise.\n"},
        {"3 0 1\n1 0 0\n2 1 1\n3 2 2\n1 1 2 3\n",
         "Error: file \"t.tem\": cell 1 has no area: its three vertices lie on one line.\n"},
        {"4 0 1\n1 0 0\n2 1 0\n3 0 1\n4 5 5\n1 1 2 3\n", "Error: file \"t.tem\": node 4 belongs to no cell.\n"},
    };
    for (const Case& c : cases) {
        AnalysisModel m;
        std::string out;
        EXPECT_FALSE(LoadAndSetUp(m, c.mesh, ElasticAnalysis(), &out));
        EXPECT_EQ(out, c.message);
        EXPECT_FALSE(FileExists("tFEM.out"));  // nothing written for a refused model
    }
}

TEST(FileNames, BaseNameCutsOnlyTheLastComponent) {
    struct Case { const char* arg; const char* base; };
    const Case cases[] = {
        {"beam.in", "beam"},
        {"/data/v1.2/plate.in", "/data/v1.2/plate"},
        {"../rev1.2/beam.x.in", "../rev1.2/beam"},
        {"noext", "noext"},
    };
    for (const Case& c : cases) {
        AnalysisModel m;
        m.SetBaseName(c.arg);
        EXPECT_EQ(m.FileNames[AnalysisModel::kBaseName], c.base);
        EXPECT_EQ(m.FileNames[AnalysisModel::kAnalysisFile], c.arg);
    }
}

TEST(FileNames, StemFollowsTheStepCountOfAnEarlierAdaptiveRun) {
    ScopedTempDir dir;
    struct Case { int steps; bool truncated; const char* stem; };
    const Case cases[] = {{0, false, "beam"}, {1, false, "beam"}, {3, false, "beam_2"}, {3, true, "beam"}};
    for (const Case& c : cases) {
        std::string bytes = "{QuarnCenterForTovi}";
        unsigned char b[4];
        PutInt32(b, c.steps);
        bytes.append(reinterpret_cast<char*>(b), c.truncated ? 2 : 4);
        WriteFile("beam.out", bytes);
        AnalysisModel m;
        m.SetBaseName("beam.in");
        m.MakeFileNames();
        const std::string stem = c.stem;
        EXPECT_EQ(m.FileNames[AnalysisModel::kMeshFile], stem + ".tem");
        EXPECT_EQ(m.FileNames[AnalysisModel::kMessageFile], stem + ".msg");
        EXPECT_EQ(m.FileNames[AnalysisModel::kAdaptFile], stem + ".adp");
        EXPECT_EQ(m.FileNames[AnalysisModel::kAnalysisFile], "beam.in");
    }
    std::remove("beam.out");
    AnalysisModel m;
    m.SetBaseName("beam.in");
    m.MakeFileNames();
    EXPECT_EQ(m.FileNames[AnalysisModel::kMeshFile], "beam.tem");
}

TEST(TimerText, FixedTimesInAPinnedZone) {
    const char* old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    setenv("TZ", "UTC", 1);
    tzset();
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 13;
    t.tm_hour = 14;
    t.tm_min = 3;
    t.tm_sec = 27;
    const std::time_t sunday = timegm(&t);
    EXPECT_EQ(Timer::FormatStamp(sunday, 45), "14:03:27.045, Sun Dec 13, 2026\n");
    EXPECT_EQ(Timer::FormatStamp(sunday - 10 * 86400 - 14 * 3600, 7), "00:03:27.007, Thu Dec  3, 2026\n");
    setenv("TZ", "JST-9", 1);  // a zone east of UTC moves the clock
    tzset();
    EXPECT_EQ(Timer::FormatStamp(sunday, 0), "23:03:27.000, Sun Dec 13, 2026\n");
    if (old) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
    tzset();
    Timer timer;
    EXPECT_EQ(timer.FormatTime().size(), std::string("14:03:27.045, Sun Dec 13, 2026\n").size());
}
