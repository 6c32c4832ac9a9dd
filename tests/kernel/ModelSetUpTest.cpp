#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include <sys/stat.h>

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
        "5 1 3\n1 0 0\n2 3 0\n3 0 1\n4 -3 0\n5 0 -2\n"
        "1 5  1 1  2 2  3 3  4 4  5 5\n"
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
        {"3 1 1\n1 0 0\n2 1 0\n3 0 1\n1 3 1 1 2 2 3 3\n1 1 3 2\n",
         "Error: file \"t.tem\": cell 1 runs clockwise: its vertices must run counter-clockwise.\n"},
        {"3 1 1\n1 0 0\n2 1 1\n3 2 2\n1 3 1 1 2 2 3 3\n1 1 2 3\n",
         "Error: file \"t.tem\": cell 1 has no area: its three vertices lie on one line.\n"},
        {"4 1 1\n1 0 0\n2 1 0\n3 0 1\n4 5 5\n1 3 1 1 2 2 3 3\n1 1 2 3\n",
         "Error: file \"t.tem\": node 4 belongs to no cell.\n"},
        // Cells whose area underflows to 0 or to a number of few digits are not flat, only
        // too small for the doubles.
        {"3 1 1\n1 0 0\n2 1e-162 0\n3 0 1e-162\n1 3 1 1 2 2 3 3\n1 1 2 3\n",
         "Error: file \"t.tem\": cell 1 is too small for double precision: its area is below 2.2e-308 (sides below "
         "about 1e-154); draw the model in a larger unit of length.\n"},
        {"3 1 1\n1 0 0\n2 1e-155 0\n3 0 1e-155\n1 3 1 1 2 2 3 3\n1 1 2 3\n",
         "Error: file \"t.tem\": cell 1 is too small for double precision: its area is below 2.2e-308 (sides below "
         "about 1e-154); draw the model in a larger unit of length.\n"},
        {"3 1 1\n1 0 0\n2 1e-162 1e-162\n3 2e-162 2e-162\n1 3 1 1 2 2 3 3\n1 1 2 3\n",
         "Error: file \"t.tem\": cell 1 has no area: its three vertices lie on one line.\n"},
        // An area that overflows is infinite, or not a number where an offset overflows too.
        {"3 1 1\n1 0 0\n2 1e160 0\n3 0 1e160\n1 3 1 1 2 2 3 3\n1 1 2 3\n",
         "Error: file \"t.tem\": cell 1 has no finite area: its coordinates are too large.\n"},
        {"3 1 1\n1 -1e308 0\n2 1e308 0\n3 1e308 1e308\n1 3 1 1 2 2 3 3\n1 1 2 3\n",
         "Error: file \"t.tem\": cell 1 has no finite area: its coordinates are too large.\n"},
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

// Only a result file an adaptive run could have left moves the stem to its last step; any
// other file of that name is named as no result file, and the mesh file is the base name's.
TEST(FileNames, StemFollowsTheStepCountOfAnEarlierAdaptiveRun) {
    ScopedTempDir dir;
    // The header of a result file with `steps`, followed by `meshes` empty meshes.
    auto resultFile = [](int steps, int meshes) {
        std::string bytes = "{QuarnCenterForTovi}";
        for (int v : {steps, 0, 1, 0, 1, 20, 24, 16, 28, 64, 108}) {
            unsigned char b[4];
            PutInt32(b, v);
            bytes.append(reinterpret_cast<char*>(b), 4);
        }
        return bytes + std::string(16 * static_cast<std::size_t>(meshes), '\0');
    };
    std::string otherSizes = resultFile(3, 3);
    otherSizes[60] = 100;
    const std::string notResult = "Warning: \"beam.out\" is not a result file (";
    const std::string readsBase = "); the mesh file read is \"beam.tem\".\n";
    const struct {
        const char* name;
        std::string bytes;  // of beam.out
        const char* stem;
        std::string console;
    } cases[] = {
        {"one step", resultFile(1, 1), "beam", ""},
        {"three steps", resultFile(3, 3), "beam_2",
         "The earlier adaptive run's result file \"beam.out\" holds 3 refinement steps; the mesh file read is "
         "\"beam_2.tem\".\n"},
        {"negative count", resultFile(-6, 3), "beam",
         notResult + "its step count -6 is not between 1 and the 3 steps its size can hold" + readsBase},
        {"zero count", resultFile(0, 3), "beam",
         notResult + "its step count 0 is not between 1 and the 3 steps its size can hold" + readsBase},
        {"count beyond its size", resultFile(4, 3), "beam",
         notResult + "its step count 4 is not between 1 and the 3 steps its size can hold" + readsBase},
        {"text", "square 1 2 3\n" + std::string(80, 'x'), "beam",
         notResult + "it does not begin with \"{QuarnCenterForTovi}\"" + readsBase},
        {"magic and count alone", resultFile(3, 0).substr(0, 24), "beam",
         notResult + "it is shorter than a result file's header" + readsBase},
        {"other record sizes", otherSizes, "beam",
         notResult + "its header does not give a result file's record sizes" + readsBase},
    };
    for (const auto& c : cases) {
        WriteFile("beam.out", c.bytes);
        AnalysisModel m;
        m.SetBaseName("beam.in");
        quarn::ReportCapture report;
        m.MakeFileNames();
        const std::string stem = c.stem;
        EXPECT_EQ(m.FileNames[AnalysisModel::kMeshFile], stem + ".tem") << c.name;
        EXPECT_EQ(m.FileNames[AnalysisModel::kMessageFile], stem + ".msg") << c.name;
        EXPECT_EQ(m.FileNames[AnalysisModel::kAdaptFile], stem + ".adp") << c.name;
        EXPECT_EQ(m.FileNames[AnalysisModel::kAnalysisFile], "beam.in") << c.name;
        EXPECT_EQ(report.Text(), c.console) << c.name;
    }
    // No file, a folder and a pipe of that name: the pipe is not opened, so nothing waits
    // for a writer.
    std::remove("beam.out");
    for (const char* kind : {"none", "folder", "pipe"}) {
        if (std::string(kind) == "folder") {
            ASSERT_TRUE(std::filesystem::create_directory("beam.out"));
        }
        if (std::string(kind) == "pipe") {
            ASSERT_EQ(mkfifo("beam.out", 0600), 0);
        }
        AnalysisModel m;
        m.SetBaseName("beam.in");
        quarn::ReportCapture report;
        m.MakeFileNames();
        EXPECT_EQ(m.FileNames[AnalysisModel::kMeshFile], "beam.tem") << kind;
        EXPECT_EQ(report.Text(), std::string(kind) == "none" ? "" : notResult + "it is not a regular file" + readsBase)
            << kind;
        std::filesystem::remove("beam.out");
    }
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
