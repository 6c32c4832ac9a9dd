// The viewer's document: result files of the finite-element program against the tests' own
// reader and formulas, stored steps of hand-built files found where the layout puts them,
// the open's questions and messages, and malformed or changed files refused with the shown
// document left as it was.
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "QuarnPost/core/QuarnPostDoc.h"
#include "kernel/BinaryIO.h"
#include "tests/support/ResultFileReader.h"
#include "tests/support/TestSupport.h"

using namespace quarn::post;
using namespace quarn_test;

namespace {

const std::string kInvalid = " is not recognizable.\n";

// ---- A result file built by hand: grid meshes of nx x ny squares on [0, scale]^2, each a
// step with its node results, then load increments on the last mesh. Node results carry a
// marker in ux (100 + k for refinement step k, 200 + k for increment k) and sxx = x.
struct Grid {
    int nx = 2, ny = 2;
    double scale = 1.0;
    int points = 1;
    int Nodes() const { return (nx + 1) * (ny + 1); }
    int Cells() const { return 2 * nx * ny; }
    int Segments() const { return 2 * (nx + ny); }
};

struct FileSpec {
    std::vector<Grid> steps = {Grid()};
    int increments = 0;
};

void Results(quarn::RecordBuffer& b, const Grid& g, double marker) {
    for (int j = 0; j <= g.ny; ++j)
        for (int i = 0; i <= g.nx; ++i) {
            const double x = g.scale * i / g.nx;
            const double v[8] = {marker, 0.0, 0.0, 0.0, 0.0, x, 0.0, 0.0};
            for (double d : v) b.Real(d);
        }
    for (int p = 0; p < g.points; ++p) {
        b.Int(p % 3);
        for (int f = 0; f < 13; ++f) b.Real(marker);
    }
}

std::string Header(int steps, int increments) {
    quarn::RecordBuffer b;
    b.Raw(ResultFileLayout::kMagic, 20);
    for (int v : {steps, increments, 1, 0, 1, 20, 24, 16, 28, 64, 108}) b.Int(v);
    return b.Bytes();
}

std::string Build(const FileSpec& spec) {
    std::string bytes = Header(static_cast<int>(spec.steps.size()), spec.increments);
    for (std::size_t k = 0; k < spec.steps.size(); ++k) {
        const Grid& g = spec.steps[k];
        quarn::RecordBuffer b;
        for (int v : {g.Nodes(), g.Cells(), g.Segments(), g.points}) b.Int(v);
        for (int j = 0; j <= g.ny; ++j)
            for (int i = 0; i <= g.nx; ++i) {
                b.Int(0);
                b.Real(g.scale * i / g.nx);
                b.Real(g.scale * j / g.ny);
            }
        const auto id = [&](int i, int j) { return j * (g.nx + 1) + i; };
        for (int j = 0; j < g.ny; ++j)
            for (int i = 0; i < g.nx; ++i)
                for (const std::array<int, 3>& t : {std::array<int, 3>{id(i, j), id(i + 1, j), id(i + 1, j + 1)},
                                                    std::array<int, 3>{id(i + 1, j + 1), id(i, j + 1), id(i, j)}}) {
                    for (int v : t) b.Int(v);
                    for (int v : {0, 0, 0}) b.Int(v);
                }
        std::vector<int> loop;
        for (int i = 0; i < g.nx; ++i) loop.push_back(id(i, 0));
        for (int j = 0; j < g.ny; ++j) loop.push_back(id(g.nx, j));
        for (int i = g.nx; i > 0; --i) loop.push_back(id(i, g.ny));
        for (int j = g.ny; j > 0; --j) loop.push_back(id(0, j));
        for (std::size_t m = 0; m < loop.size(); ++m)
            for (int v : {loop[m], loop[(m + 1) % loop.size()], 0, -1}) b.Int(v);
        for (int p = 0; p < g.points; ++p) {
            for (int v : {1, 1, 1}) b.Int(v);
            b.Real(0.5 * g.scale);
            b.Real(0.5 * g.scale);
        }
        Results(b, g, 100.0 + static_cast<double>(k));
        bytes += b.Bytes();
    }
    for (int k = 0; k < spec.increments; ++k) {
        quarn::RecordBuffer b;
        Results(b, spec.steps.back(), 200.0 + k);
        bytes += b.Bytes();
    }
    return bytes;
}

void PatchInt(std::string& bytes, std::size_t at, std::int32_t v) {
    quarn::PutInt32(reinterpret_cast<unsigned char*>(&bytes[at]), v);
}

// What a refusal must leave: the shown file, its counts and ranges.
struct Shown {
    std::string path;
    int nodes, cells, steps, increments;
    double marker, xmax;
    explicit Shown(const CQuarnPostDoc& d)
        : path(d.FilePath), nodes(d.NodeCount), cells(d.CellCount), steps(d.RefinementStepCount),
          increments(d.IncrementStepCount), marker(d.MaxValue[1]), xmax(d.XMax) {}
    bool operator==(const Shown& o) const {
        return path == o.path && nodes == o.nodes && cells == o.cells && steps == o.steps &&
               increments == o.increments && marker == o.marker && xmax == o.xmax;
    }
};

// The tests' own values of the sixteen quantities from one node result record.
std::array<double, 16> QuantitiesOf(const std::array<double, 8>& r) {
    const double ux = r[0], uy = r[1], exx = r[2], eyy = r[3], g = r[4] / 2, sxx = r[5], syy = r[6], sxy = r[7];
    const double er = std::sqrt((exx - eyy) * (exx - eyy) / 4 + g * g);
    const double sr = std::sqrt((sxx - syy) * (sxx - syy) / 4 + sxy * sxy);
    const double eq = 2 / std::sqrt(3.0) * std::sqrt((exx * exx + eyy * eyy - exx * eyy) / 3 + g * g);
    return {std::hypot(ux, uy), 0, 0, 0, exx, eyy, r[4], (exx + eyy) / 2 + er, (exx + eyy) / 2 - er, eq,
            sxx, syy, sxy, (sxx + syy) / 2 + sr, (sxx + syy) / 2 - sr,
            std::sqrt(sxx * sxx + syy * syy - sxx * syy + 3 * sxy * sxy)};
}

void ExpectClose(double got, double want, double scale, const std::string& what) {
    EXPECT_NEAR(got, want, 1e-12 * std::max(scale, 1e-300)) << what;
}

}  // namespace

// Both bundled examples solved by the finite-element program: the document's counts, box and
// sixteen ranges against the tests' reader and formulas; QuarnPostInfo prints the same.
TEST(ViewerDocument, FiniteElementResultsOfTheExamples) {
    for (const char* folder : {"cantilever", "plate-with-hole"}) {
        SCOPED_TRACE(folder);
        ScopedTempDir dir;
        const std::string name = std::string(folder) == "cantilever" ? "cantilever" : "plate";
        for (const char* ending : {".tem", ".in"})
            std::filesystem::copy_file(std::string(QUARN_SOURCE_DIR) + "/examples/" + folder + "/" + name + ending,
                                       name + ending);
        const RunResult run = RunProgram(BinaryPath("QuarnAppFEM"), {name + ".in"}, 120);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::string out = dir.Path() + "/" + name + "FEM.out";
        const ResultFile r = ReadResultFile(out);

        RecordingDocumentHost host;
        CQuarnPostDoc doc(host);
        ASSERT_TRUE(doc.OnOpenDocument(out)) << (host.messages.empty() ? "" : host.messages[0]);
        EXPECT_EQ(doc.RefinementStepCount, 1);
        EXPECT_EQ(doc.IncrementStepCount, 0);
        EXPECT_EQ(doc.NodeCount, r.nodes);
        EXPECT_EQ(doc.CellCount, r.cells);
        EXPECT_EQ(doc.SegmentCount, r.segments);
        EXPECT_EQ(doc.GaussPointCount, 1);

        std::array<double, 16> low, high;
        low.fill(INFINITY);
        high.fill(-INFINITY);
        double xmin = INFINITY, xmax = -INFINITY, ymin = INFINITY, ymax = -INFINITY;
        for (std::size_t i = 0; i < r.nodeMesh.size(); ++i) {
            xmin = std::min(xmin, r.nodeMesh[i].x), xmax = std::max(xmax, r.nodeMesh[i].x);
            ymin = std::min(ymin, r.nodeMesh[i].y), ymax = std::max(ymax, r.nodeMesh[i].y);
            const auto q = QuantitiesOf(r.nodeResults[0][i]);
            for (std::size_t k = 0; k < 16; ++k) low[k] = std::min(low[k], q[k]), high[k] = std::max(high[k], q[k]);
        }
        EXPECT_EQ(doc.XMin, xmin);
        EXPECT_EQ(doc.XMax, xmax);
        EXPECT_EQ(doc.YMin, ymin);
        EXPECT_EQ(doc.YMax, ymax);
        const auto& codes = NodeQuantityCodes();
        std::string expected = "kind binary\nrefinement-steps 1\nincrement-steps 0\n";
        char line[200];
        std::snprintf(line, sizeof line, "nodes %d\ncells %d\nsegments %d\npoints 1\nloops 0\n", doc.NodeCount,
                      doc.CellCount, doc.SegmentCount);
        expected += line;
        std::snprintf(line, sizeof line, "xmin %.17g\nxmax %.17g\nymin %.17g\nymax %.17g\n", xmin, xmax, ymin, ymax);
        expected += line;
        for (std::size_t k = 0; k < 16; ++k) {
            const std::size_t c = static_cast<std::size_t>(codes[k]);
            const double scale = std::max(std::fabs(low[k]), std::fabs(high[k]));
            ExpectClose(doc.MinValue[c], low[k], scale, QuantityName(codes[k]));
            ExpectClose(doc.MaxValue[c], high[k], scale, QuantityName(codes[k]));
            std::snprintf(line, sizeof line, "quantity %d %.17g %.17g %s\n", codes[k], doc.MinValue[c],
                          doc.MaxValue[c], QuantityName(codes[k]));
            expected += line;
        }
        // The plate pulled at its ends: the largest Mises stress is near three times the far
        // tension, at the top of the hole.
        if (name == "plate") {
            EXPECT_NEAR(doc.MaxValue[QuantityCodes::kMisesStress], 3.0, 0.15);
        }

        const RunResult info = RunProgram(BinaryPath("QuarnPostInfo"), {out}, 60);
        EXPECT_EQ(info.exitCode, 0);
        EXPECT_EQ(info.output, expected);
    }
}

// One refinement step: increment k starts at 64 + 16 + 20n + 24c + 16s + 28g + (k + 1)(64n +
// 108g), the open shows the last increment, and every increment loads its own marker.
TEST(ViewerDocument, IncrementOffsetsOfOneRefinementStep) {
    ScopedTempDir dir;
    FileSpec spec;
    spec.steps = {Grid{3, 2, 1.0, 18}};
    spec.increments = 5;
    WriteFile("one.out", Build(spec));
    RecordingDocumentHost host;
    CQuarnPostDoc doc(host);
    ASSERT_TRUE(doc.OnOpenDocument("one.out"));
    const std::int64_t n = 12, c = 12, s = 10, g = 18;
    for (int k = 0; k < spec.increments; ++k)
        EXPECT_EQ(doc.GetIncrementStepOffset(k), 64 + 16 + 20 * n + 24 * c + 16 * s + 28 * g + (k + 1) * (64 * n + 108 * g));
    EXPECT_EQ(doc.MaxValue[1], 204.0);
    for (int k = 0; k < spec.increments; ++k) {
        ASSERT_TRUE(doc.LoadIncrementStep(k));
        EXPECT_EQ(doc.MinValue[1], 200.0 + k);
        EXPECT_EQ(doc.GaussPoints[17].plasticStrain, 200.0 + k);
    }
    EXPECT_TRUE(doc.LoadRefinementStep(0));
    EXPECT_EQ(doc.MaxValue[1], 100.0);
    EXPECT_EQ(doc.MaxValue[QuantityCodes::kStressXX], 1.0);
    EXPECT_FALSE(doc.LoadIncrementStep(5));
    EXPECT_FALSE(doc.LoadRefinementStep(1));
    EXPECT_TRUE(host.messages.empty());
}

// Three refinement steps on growing meshes and four increments: the open shows increment 3
// on the third mesh; each step loads its marker; after an earlier step an increment reads
// the last mesh again, also when that earlier mesh has the same counts as the last.
TEST(ViewerDocument, StepsOnGrowingMeshesAndIncrementsOnTheLast) {
    ScopedTempDir dir;
    for (const bool sameCounts : {false, true}) {
        SCOPED_TRACE(sameCounts ? "steps 1 and 2 of equal counts" : "growing meshes");
        FileSpec spec;
        spec.steps = {Grid{2, 2, 1.0, 24}, Grid{4, 2, 2.0, 48}, Grid{4, 4, 3.0, 96}};
        if (sameCounts) spec.steps[1] = Grid{4, 4, 2.0, 96};
        spec.increments = 4;
        WriteFile("steps.out", Build(spec));
        RecordingDocumentHost host;
        CQuarnPostDoc doc(host);
        ASSERT_TRUE(doc.OnOpenDocument("steps.out"));
        EXPECT_EQ(doc.MaxValue[1], 203.0);
        EXPECT_EQ(doc.NodeCount, 25);
        EXPECT_EQ(doc.MeshStep(), 2);
        EXPECT_EQ(doc.XMax, 3.0);
        for (int k = 0; k < 3; ++k) {
            ASSERT_TRUE(doc.LoadRefinementStep(k));
            EXPECT_EQ(doc.MaxValue[1], 100.0 + k);
            EXPECT_EQ(doc.NodeCount, spec.steps[static_cast<std::size_t>(k)].Nodes());
            EXPECT_EQ(doc.XMax, spec.steps[static_cast<std::size_t>(k)].scale);
        }
        ASSERT_TRUE(doc.LoadRefinementStep(1));
        ASSERT_TRUE(doc.LoadIncrementStep(0));
        EXPECT_EQ(doc.MeshStep(), 2);
        EXPECT_EQ(doc.XMax, 3.0);
        EXPECT_EQ(doc.MaxValue[QuantityCodes::kStressXX], 3.0);
        EXPECT_EQ(doc.Cells[31].vertices[2], &doc.Nodes[static_cast<std::size_t>(doc.Cells[31].vertices[2]->number)]);
        EXPECT_EQ(doc.MaxValue[1], 200.0);
        EXPECT_TRUE(host.messages.empty());
    }
    // Without increments the open shows the last refinement step.
    WriteFile("three.out", Build(FileSpec{{Grid{2, 2, 1.0, 1}, Grid{4, 2, 2.0, 1}, Grid{4, 4, 3.0, 1}}, 0}));
    RecordingDocumentHost host;
    CQuarnPostDoc doc(host);
    ASSERT_TRUE(doc.OnOpenDocument("three.out"));
    EXPECT_EQ(doc.MaxValue[1], 102.0);
    EXPECT_EQ(doc.MeshStep(), 2);
    EXPECT_FALSE(doc.LoadIncrementStep(0));
}

// The open's rules: extension without regard to case, the reload question, the menu enabled
// once, the folder up to the last '/', and the commands that wait for a result.
TEST(ViewerDocument, OpenQuestionsPathsAndMenu) {
    ScopedTempDir dir;
    FileSpec spec;
    WriteFile("a.OUT", Build(spec));
    spec.steps[0].scale = 2.0;
    WriteFile("b.out", Build(spec));
    WriteFile("c.txt", Build(spec));
    RecordingDocumentHost host;
    CQuarnPostDoc doc(host);
    EXPECT_TRUE(doc.OnNewDocument());
    EXPECT_FALSE(doc.IsCommandEnabled(32208));

    ASSERT_TRUE(doc.OnOpenDocument("a.OUT"));
    EXPECT_EQ(host.menuEnabled, 1);
    EXPECT_TRUE(doc.IsCommandEnabled(57634));
    EXPECT_TRUE(doc.IsCommandEnabled(32208));
    EXPECT_FALSE(doc.IsCommandEnabled(32201));
    EXPECT_EQ(doc.FileFolder, "");
    EXPECT_EQ(doc.ImageFileName, "*.bmp");

    const Shown before(doc);
    EXPECT_FALSE(doc.OnOpenDocument("c.txt"));
    EXPECT_FALSE(doc.OnOpenDocument("missing.out"));
    EXPECT_FALSE(doc.OnOpenDocument("a.OUT"));  // answered No
    host.answerYes = true;
    EXPECT_TRUE(doc.OnOpenDocument("a.OUT"));
    EXPECT_EQ(host.messages, (std::vector<std::string>{"c.txt is not a valid file type.\n", "Can't open missing.out.\n"}));
    EXPECT_EQ(host.questions, (std::vector<std::string>{"Do you want to reload a.OUT?", "Do you want to reload a.OUT?"}));
    EXPECT_TRUE(Shown(doc) == before);

    const std::string b = dir.Path() + "/b.out";
    ASSERT_TRUE(doc.OnOpenDocument(b));
    EXPECT_EQ(doc.XMax, 2.0);
    EXPECT_EQ(doc.FileFolder, dir.Path() + "/");
    EXPECT_EQ(doc.ImageFileName, dir.Path() + "/*.bmp");
    EXPECT_EQ(host.menuEnabled, 1);

    // A '.' in a folder name is no extension.
    std::filesystem::create_directory("v1.2");
    WriteFile("v1.2/plate.out", Build(spec));
    ASSERT_TRUE(doc.OnOpenDocument("v1.2/plate.out"));
    EXPECT_EQ(doc.FileFolder, "v1.2/");

    // Emptied, the document keeps its file, paths and ranges.
    doc.DeleteContents();
    EXPECT_EQ(doc.NodeCount, 0);
    EXPECT_TRUE(doc.Nodes.empty());
    EXPECT_EQ(doc.FilePath, "v1.2/plate.out");
    EXPECT_EQ(doc.MaxValue[1], 100.0);
    EXPECT_TRUE(doc.OpenFile != nullptr);
}

// Malformed binary files: each refused with the format message and a line naming the place,
// the shown document untouched, and no allocation for counts the file cannot hold.
TEST(ViewerDocument, MalformedFilesAreRefusedAndTheShownOneStays) {
    ScopedTempDir dir;
    FileSpec good;
    good.increments = 2;
    const std::string bytes = Build(good);  // 9 nodes, 8 cells, 8 segments, 1 point
    const std::size_t counts = 64, nodes = counts + 16, cells = nodes + 9 * 20, segments = cells + 8 * 24;
    const std::size_t results = segments + 8 * 16 + 28;
    struct Case {
        const char* name;
        std::function<void(std::string&)> change;
        const char* place;
    };
    const Case cases[] = {
        {"short", [](std::string& b) { b.resize(10); }, "does not begin with {QuarnCenterForTovi}"},
        {"magic", [](std::string& b) { b[19] = ']'; }, "does not begin with"},
        {"header cut", [](std::string& b) { b.resize(40); }, "the header ends after 40 of 64 bytes"},
        {"node record size 24", [](std::string& b) { PatchInt(b, 40, 24); }, "node mesh record size is 24, not 20"},
        {"no steps", [](std::string& b) { PatchInt(b, 20, 0); }, "it holds 0 refinement steps"},
        {"increments -1", [](std::string& b) { PatchInt(b, 24, -1); }, "it holds -1 load increments"},
        {"two blocks", [](std::string& b) { PatchInt(b, 36, 2); }, "it holds 2 blocks"},
        {"steps beyond the file", [](std::string& b) { PatchInt(b, 20, 0x7fffffff); }, "refinement step 1 has no nodes"},
        {"negative cells", [](std::string& b) { PatchInt(b, counts + 4, -3); }, "refinement step 0 has -3 cells"},
        {"huge node count", [](std::string& b) { PatchInt(b, counts, 0x7fffffff); }, "the mesh of refinement step 0 runs past"},
        {"huge point count", [](std::string& b) { PatchInt(b, counts + 12, 0x7fffffff); }, "the mesh of refinement step 0 runs past"},
        {"no nodes", [](std::string& b) { PatchInt(b, counts, 0); }, "refinement step 0 has no nodes"},
        {"huge increment count", [](std::string& b) { PatchInt(b, 24, 0x7fffffff); }, "load increment 2 runs past"},
        {"vertex -1", [=](std::string& b) { PatchInt(b, cells + 24 * 5 + 4, -1); }, "cell 5 of refinement step 0 names node -1 of 9"},
        {"vertex n", [=](std::string& b) { PatchInt(b, cells + 8, 9); }, "cell 0 of refinement step 0 names node 9 of 9"},
        {"segment end n", [=](std::string& b) { PatchInt(b, segments + 16 * 7 + 4, 9); }, "segment 7 of refinement step 0 names node 9 of 9"},
        {"infinite coordinate",
         [=](std::string& b) { quarn::PutDouble(reinterpret_cast<unsigned char*>(&b[nodes + 20 * 4 + 12]), INFINITY); },
         "node 4 of refinement step 0 has a coordinate that is not finite"},
        {"cut in the mesh", [=](std::string& b) { b.resize(cells + 10); }, "the mesh of refinement step 0 runs past"},
        {"cut in the results", [=](std::string& b) { b.resize(results + 100); }, "the results of refinement step 0 run past"},
        {"cut in an increment", [](std::string& b) { b.resize(b.size() - 1); }, "load increment 1 runs past"},
    };
    WriteFile("shown.out", Build(FileSpec{{Grid{3, 3, 5.0, 1}}, 1}));
    RecordingDocumentHost host;
    CQuarnPostDoc doc(host);
    ASSERT_TRUE(doc.OnOpenDocument("shown.out"));
    const Shown before(doc);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string changed = bytes;
        c.change(changed);
        WriteFile("bad.out", changed);
        host.messages.clear();
        EXPECT_FALSE(doc.OnOpenDocument("bad.out"));
        ASSERT_EQ(host.messages.size(), 1u);
        const std::string& m = host.messages[0];
        EXPECT_EQ(m.rfind("Invalid file format. bad.out" + kInvalid, 0), 0u) << m;
        EXPECT_NE(m.find(c.place), std::string::npos) << m;
        EXPECT_EQ(m.back(), '\n');
        EXPECT_TRUE(Shown(doc) == before);
        EXPECT_TRUE(doc.LoadIncrementStep(0));
    }
    const RunResult info = RunProgram(BinaryPath("QuarnPostInfo"), {"bad.out"}, 30);
    EXPECT_EQ(info.exitCode, 1);
    EXPECT_EQ(info.output, "Invalid file format. bad.out" + kInvalid + "load increment 1 runs past the end of the file\n");
}

// A solver run again rewrites the kept file: the next step load is refused and the shown
// step stays; bytes after the counted steps are no change.
TEST(ViewerDocument, FileChangedSinceTheOpenRefusesStepLoads) {
    ScopedTempDir dir;
    FileSpec spec;
    spec.increments = 3;
    const std::string bytes = Build(spec);
    WriteFile("run.out", bytes + "next step being written");
    RecordingDocumentHost host;
    CQuarnPostDoc doc(host);
    ASSERT_TRUE(doc.OnOpenDocument("run.out"));
    ASSERT_TRUE(doc.LoadIncrementStep(1));
    WriteFile("run.out", bytes + "next step being written, longer");
    ASSERT_TRUE(doc.LoadIncrementStep(2));
    EXPECT_EQ(doc.MaxValue[1], 202.0);

    ASSERT_EQ(truncate("run.out", static_cast<off_t>(bytes.size() - 1)), 0);
    EXPECT_FALSE(doc.LoadIncrementStep(0));
    EXPECT_FALSE(doc.LoadRefinementStep(0));
    const std::string changed = "run.out has changed since it was opened; open it again.";
    EXPECT_EQ(host.messages, (std::vector<std::string>{changed, changed}));
    EXPECT_EQ(doc.MaxValue[1], 202.0);

    // The same size with other counts.
    std::string other = bytes;
    PatchInt(other, 24, 2);
    WriteFile("run.out", other + std::string(2000, '\0'));
    EXPECT_FALSE(doc.LoadIncrementStep(0));
    EXPECT_EQ(host.messages.size(), 3u);
    EXPECT_EQ(doc.MaxValue[1], 202.0);
}

// Ranges leave out values that are not finite; a quantity with none finite is 0..0. Codes
// outside the sixteen stay 0.
TEST(ViewerDocument, RangesLeaveOutValuesThatAreNotFinite) {
    RecordingDocumentHost host;
    CQuarnPostDoc doc(host);
    doc.Nodes.resize(3);
    doc.Nodes[0].x = -1.0, doc.Nodes[1].x = 4.0, doc.Nodes[2].y = 2.0;
    doc.Nodes[0].ux = NAN, doc.Nodes[1].ux = 3.0, doc.Nodes[2].ux = -4.0;
    for (Node& n : doc.Nodes) n.sxx = INFINITY;
    doc.Nodes[1].syy = -5.0;
    doc.ComputeValueRanges();
    EXPECT_EQ(doc.XMin, -1.0);
    EXPECT_EQ(doc.XMax, 4.0);
    EXPECT_EQ(doc.YMin, 0.0);
    EXPECT_EQ(doc.YMax, 2.0);
    EXPECT_EQ(doc.MinValue[1], 3.0);
    EXPECT_EQ(doc.MaxValue[1], 4.0);
    EXPECT_EQ(doc.MinValue[32], 0.0);
    EXPECT_EQ(doc.MaxValue[32], 0.0);
    EXPECT_EQ(doc.MinValue[33], -5.0);
    EXPECT_EQ(doc.MaxValue[33], 0.0);
    EXPECT_EQ(doc.MaxValue[37], 0.0);  // every Mises stress meets an infinite sxx
    for (int q = 0; q < QuantityCodes::kTableSize; ++q)
        if (QuantityName(q)[0] == '\0') {
            EXPECT_EQ(doc.MaxValue[static_cast<std::size_t>(q)], 0.0) << q;
        }
}

// An increment that starts beyond 2^31 in a sparse file of more than 3 GiB.
TEST(ViewerDocument, IncrementBeyondTwoGibibytes) {
    ScopedTempDir dir;
    FileSpec spec;
    const std::string first = Build(spec);
    const std::int64_t block = 9 * 64 + 108;
    const std::int64_t increments = (std::int64_t{3} << 30) / block + 1;
    std::string bytes = first;
    PatchInt(bytes, 24, static_cast<std::int32_t>(increments));
    quarn::RecordBuffer last;
    Results(last, spec.steps[0], 777.0);
    const std::int64_t at = static_cast<std::int64_t>(first.size()) + (increments - 1) * block;
    ASSERT_GT(at, std::int64_t{1} << 31);
    {
        std::FILE* f = std::fopen("big.out", "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        ASSERT_EQ(fseeko(f, static_cast<off_t>(at), SEEK_SET), 0);
        ASSERT_TRUE(last.WriteTo(f));
        ASSERT_EQ(std::fclose(f), 0);
    }
    RecordingDocumentHost host;
    CQuarnPostDoc doc(host);
    ASSERT_TRUE(doc.OnOpenDocument("big.out")) << host.messages.at(0);
    EXPECT_EQ(doc.GetIncrementStepOffset(static_cast<int>(increments - 1)), at);
    EXPECT_EQ(doc.MaxValue[1], 777.0);
    ASSERT_TRUE(doc.LoadIncrementStep(0));
    EXPECT_EQ(doc.MaxValue[1], 0.0);  // a hole of the sparse file reads as zeros
}

// QuarnPostInfo's statuses: usage 2, a refused file or step 1 with the message.
TEST(ViewerDocument, InfoStatuses) {
    ScopedTempDir dir;
    FileSpec spec;
    spec.steps.push_back(Grid{3, 3, 2.0, 1});
    spec.increments = 1;
    WriteFile("s.out", Build(spec));
    const std::string info = BinaryPath("QuarnPostInfo");
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* output;
    };
    const Case cases[] = {
        {{}, 2, nullptr},
        {{"s.out", "--step"}, 2, nullptr},
        {{"s.out", "--step", "3"}, 2, nullptr},
        {{"s.out", "--step", "-x"}, 2, nullptr},
        {{"s.out", "--step", "-2"}, 1, "s.out holds 2 refinement steps.\n"},
        {{"s.out", "--step", "+1"}, 1, "s.out holds 1 load increments.\n"},
        {{"s.txt"}, 1, "s.txt is not a valid file type.\n"},
        {{"none.out"}, 1, "Can't open none.out.\n"},
    };
    for (const Case& c : cases) {
        const RunResult r = RunProgram(info, c.args, 30);
        EXPECT_EQ(r.exitCode, c.status) << r.output;
        if (c.output) EXPECT_EQ(r.output, c.output);
        else EXPECT_EQ(r.output.rfind("Usage: QuarnPostInfo FILE [--step CODE]\n", 0), 0u) << r.output;
    }
    const RunResult step0 = RunProgram(info, {"s.out", "--step", "-0"}, 30);
    EXPECT_EQ(step0.exitCode, 0);
    EXPECT_NE(step0.output.find("nodes 9\n"), std::string::npos) << step0.output;
    EXPECT_NE(step0.output.find("quantity 1 100 100 displacement magnitude\n"), std::string::npos);
    const RunResult last = RunProgram(info, {"s.out"}, 30);
    EXPECT_NE(last.output.find("nodes 16\n"), std::string::npos) << last.output;
    EXPECT_NE(last.output.find("refinement-steps 2\nincrement-steps 1\n"), std::string::npos);
    EXPECT_NE(last.output.find("quantity 1 200 200 displacement magnitude\n"), std::string::npos);
    EXPECT_NE(last.output.find("xmax 2\n"), std::string::npos);
}
