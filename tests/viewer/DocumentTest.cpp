// The viewer's document: result files of the finite-element program against the tests' own
// reader and formulas, generated files of stored steps found where the layout puts them, the
// open's questions and messages, and malformed or changed files refused with the shown
// document left as it was.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "QuarnPost/core/Dib.h"
#include "QuarnPost/core/ImageExport.h"
#include "QuarnPost/core/QuarnPostDoc.h"
#include "QuarnPost/core/QuarnPostView.h"
#include "QuarnPost/core/SoftwareCanvas.h"
#include "QuarnPost/core/ViewHost.h"
#include "kernel/BinaryIO.h"
#include "tests/generators/ResultFileGenerator.h"
#include "tests/support/ResultFileReader.h"
#include "tests/support/TestSupport.h"

using namespace quarn::post;
using namespace quarn_gen;
using namespace quarn_test;

namespace {

const std::string kInvalid = " is not recognizable.\n";

std::string InvalidFormat(const std::string& path, const std::string& place) {
    return "Invalid file format. " + path + kInvalid + place + "\n";
}

void PatchInt(std::string& bytes, std::size_t at, std::int32_t v) {
    quarn::PutInt32(reinterpret_cast<unsigned char*>(&bytes[at]), v);
}

// What a refusal must leave: the shown file, its step, counts, box and ranges.
struct Shown {
    std::string path;
    int steps, increments, nodes, cells, segments, points, loops, meshStep;
    double marker;
    std::array<double, 4> box;
    std::array<double, QuantityCodes::kTableSize> low, high;
    explicit Shown(const CQuarnPostDoc& d)
        : path(d.FilePath), steps(d.RefinementStepCount), increments(d.IncrementStepCount), nodes(d.NodeCount),
          cells(d.CellCount), segments(d.SegmentCount), points(d.GaussPointCount), loops(d.LoopCount),
          meshStep(d.MeshStep()), marker(d.Nodes.empty() ? 0.0 : d.Nodes[0].ux), box{d.XMin, d.XMax, d.YMin, d.YMax},
          low(d.MinValue), high(d.MaxValue) {}
    bool operator==(const Shown& o) const {
        return path == o.path && steps == o.steps && increments == o.increments && nodes == o.nodes &&
               cells == o.cells && segments == o.segments && points == o.points && loops == o.loops &&
               meshStep == o.meshStep && marker == o.marker && box == o.box && low == o.low && high == o.high;
    }
};

// Every node and, with points of their own, every integration point carries the marker.
bool CarriesMarker(const CQuarnPostDoc& d, double marker, bool points = true) {
    for (const Node& n : d.Nodes)
        if (n.ux != marker) return false;
    if (points)
        for (const GaussPoint& p : d.GaussPoints)
            if (p.ux != marker) return false;
    return !d.Nodes.empty();
}

// The document holds `mesh`: its coordinates, and cells whose vertices are its own nodes.
::testing::AssertionResult HoldsMesh(const CQuarnPostDoc& d, const PlaneMesh& mesh) {
    if (d.Nodes.size() != mesh.nodes.size() || d.Cells.size() != mesh.cells.size())
        return ::testing::AssertionFailure() << d.Nodes.size() << " nodes, " << d.Cells.size() << " cells";
    for (std::size_t i = 0; i < mesh.nodes.size(); ++i)
        if (d.Nodes[i].x != mesh.nodes[i][0] || d.Nodes[i].y != mesh.nodes[i][1])
            return ::testing::AssertionFailure() << "node " << i << " at " << d.Nodes[i].x << ", " << d.Nodes[i].y;
    for (std::size_t i = 0; i < mesh.cells.size(); ++i)
        for (std::size_t v = 0; v < 3; ++v)
            if (d.Cells[i].vertices[v] != &d.Nodes[static_cast<std::size_t>(mesh.cells[i][v])])
                return ::testing::AssertionFailure() << "cell " << i << " vertex " << v;
    return ::testing::AssertionSuccess();
}

// What QuarnPostInfo prints for the document's step.
std::string InfoText(const CQuarnPostDoc& d) {
    std::string text;
    char line[300];
    std::snprintf(line, sizeof line,
                  "kind %s\nrefinement-steps %d\nincrement-steps %d\nnodes %d\ncells %d\nsegments %d\npoints %d\n"
                  "loops %d\nxmin %.17g\nxmax %.17g\nymin %.17g\nymax %.17g\n",
                  d.IsTextDocument() ? "text" : "binary", d.RefinementStepCount, d.IncrementStepCount, d.NodeCount,
                  d.CellCount, d.SegmentCount, d.GaussPointCount, d.LoopCount, d.XMin, d.XMax, d.YMin, d.YMax);
    text += line;
    for (int code : NodeQuantityCodes()) {
        const std::size_t c = static_cast<std::size_t>(code);
        std::snprintf(line, sizeof line, "quantity %d %.17g %.17g %s\n", code, d.MinValue[c], d.MaxValue[c],
                      QuantityName(code));
        text += line;
    }
    return text;
}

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

// The size of a range: its width, or the magnitude of its value when it has none.
double SizeOf(double low, double high) { return high > low ? high - low : std::fabs(high); }

}  // namespace

// Both bundled examples solved by the finite-element program: the document's counts, box and
// sixteen ranges of the ".out" against the tests' reader and formulas; the ".msg" of the same
// run gives the same counts (no points, its loops) and ranges within 1e-4 of their size, and
// holds no stored steps. QuarnPostInfo prints what the document holds for both.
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
        for (std::size_t k = 0; k < 16; ++k) {
            const std::size_t c = static_cast<std::size_t>(codes[k]);
            const double scale = std::max({std::fabs(low[k]), std::fabs(high[k]), 1e-300});
            EXPECT_NEAR(doc.MinValue[c], low[k], 1e-12 * scale) << QuantityName(codes[k]);
            EXPECT_NEAR(doc.MaxValue[c], high[k], 1e-12 * scale) << QuantityName(codes[k]);
        }
        // The plate pulled at its ends: the largest Mises stress is near three times the far
        // tension, at the top of the hole.
        if (name == "plate") {
            EXPECT_NEAR(doc.MaxValue[QuantityCodes::kMisesStress], 3.0, 0.15);
        }
        const RunResult info = RunProgram(BinaryPath("QuarnPostInfo"), {out}, 60);
        EXPECT_EQ(info.exitCode, 0);
        EXPECT_EQ(info.output, InfoText(doc));

        // The text file of the same run.
        const std::string msg = dir.Path() + "/" + name + ".msg";
        CQuarnPostDoc text(host);
        ASSERT_TRUE(text.OnOpenDocument(msg)) << (host.messages.empty() ? "" : host.messages[0]);
        EXPECT_TRUE(text.IsTextDocument());
        EXPECT_EQ(text.RefinementStepCount, 1);
        EXPECT_EQ(text.IncrementStepCount, 0);
        EXPECT_EQ(text.NodeCount, r.nodes);
        EXPECT_EQ(text.CellCount, r.cells);
        EXPECT_EQ(text.SegmentCount, r.segments);  // the loops' members, one segment each
        EXPECT_EQ(text.GaussPointCount, 0);
        EXPECT_EQ(text.LoopCount, std::stoi(Tokens(ReadFile(msg)).at(1)));
        EXPECT_GE(text.LoopCount, 1);
        for (std::size_t k = 0; k < 16; ++k) {
            const std::size_t c = static_cast<std::size_t>(codes[k]);
            const double tolerance = 1e-4 * SizeOf(doc.MinValue[c], doc.MaxValue[c]);
            EXPECT_NEAR(text.MinValue[c], doc.MinValue[c], tolerance) << QuantityName(codes[k]);
            EXPECT_NEAR(text.MaxValue[c], doc.MaxValue[c], tolerance) << QuantityName(codes[k]);
        }
        const Shown shown(text);
        EXPECT_FALSE(text.LoadRefinementStep(0));
        EXPECT_FALSE(text.LoadIncrementStep(0));
        EXPECT_TRUE(Shown(text) == shown);
        EXPECT_TRUE(host.messages.empty());
        const RunResult textInfo = RunProgram(BinaryPath("QuarnPostInfo"), {msg}, 60);
        EXPECT_EQ(textInfo.exitCode, 0);
        EXPECT_EQ(textInfo.output, InfoText(text));
    }
}

// Three refinement steps of 45, 153 and 561 nodes and four increments on the last: the open
// shows increment 3 on the third mesh, every step code loads its step's marker and mesh, and
// an increment after an earlier step reads the last mesh again, also when the second mesh has
// the third's counts but other coordinates.
TEST(ViewerDocument, StepsOnGrowingMeshesAndIncrementsOnTheLast) {
    ScopedTempDir dir;
    struct Case {
        const char* name;
        ResultSet r;
    };
    const Case cases[] = {{"growing meshes", PlateSteps(4)}, {"steps 2 and 3 of equal counts", EqualCountSteps(4)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteResultFile(c.r, "steps.out"));
        const PlaneMesh& last = c.r.steps[2].mesh;
        RecordingDocumentHost host;
        CQuarnPostDoc doc(host);
        ASSERT_TRUE(doc.OnOpenDocument("steps.out"));
        EXPECT_EQ(doc.RefinementStepCount, 3);
        EXPECT_EQ(doc.IncrementStepCount, 4);
        EXPECT_EQ(doc.MeshStep(), 2);
        EXPECT_TRUE(CarriesMarker(doc, IncrementMarker(3)));
        EXPECT_TRUE(HoldsMesh(doc, last));
        EXPECT_EQ(doc.GaussPointCount, 3 * doc.CellCount);
        for (int k = 0; k < 3; ++k) {
            ASSERT_TRUE(doc.LoadRefinementStep(k));
            EXPECT_EQ(doc.MeshStep(), k);
            EXPECT_TRUE(CarriesMarker(doc, RefinementMarker(k))) << k;
            EXPECT_TRUE(HoldsMesh(doc, c.r.steps[static_cast<std::size_t>(k)].mesh)) << k;
        }
        for (int k = 0; k < 4; ++k) {
            ASSERT_TRUE(doc.LoadIncrementStep(k));
            EXPECT_TRUE(CarriesMarker(doc, IncrementMarker(k))) << k;
        }
        for (int earlier : {0, 1}) {
            ASSERT_TRUE(doc.LoadRefinementStep(earlier));
            ASSERT_TRUE(doc.LoadIncrementStep(2 - earlier));
            EXPECT_EQ(doc.MeshStep(), 2);
            EXPECT_TRUE(HoldsMesh(doc, last)) << earlier;
            EXPECT_TRUE(CarriesMarker(doc, IncrementMarker(2 - earlier)));
            EXPECT_EQ(doc.GaussPoints.back().x, c.r.steps[2].points.back().x);
        }
        EXPECT_FALSE(doc.LoadIncrementStep(4));
        EXPECT_FALSE(doc.LoadRefinementStep(3));
        EXPECT_FALSE(doc.LoadRefinementStep(-1));
        EXPECT_TRUE(host.messages.empty());
    }
    // Without increments the open shows the last refinement step.
    ASSERT_TRUE(WriteResultFile(PlateSteps(0, PointLayout::kDefaultPoint), "three.out"));
    RecordingDocumentHost host;
    CQuarnPostDoc doc(host);
    ASSERT_TRUE(doc.OnOpenDocument("three.out"));
    EXPECT_EQ(doc.MeshStep(), 2);
    EXPECT_TRUE(CarriesMarker(doc, RefinementMarker(2), false));
    EXPECT_FALSE(doc.LoadIncrementStep(0));
}

// Every integration point of a generated file with a plastic ring about the hole, read back
// field by field in every step: its place, its state and its thirteen values in file order
// (each of them told apart, the equivalent plastic strain before the yield radius). Its
// zones then paint that ring plastic and the rest of the plate elastic, in proportion to
// their areas.
TEST(ViewerDocument, PointRecordsReadBackFieldByFieldAndDrawTheirZones) {
    ScopedTempDir dir;
    ResultSet r = PlateSteps(3, PointLayout::kPlasticNearHole);
    // Back stresses of their own, so that no two of the thirteen fields can stand in for
    // one another unseen.
    const auto mark = [](std::vector<ResultPoint>& points, double base) {
        for (std::size_t i = 0; i < points.size(); ++i)
            for (std::size_t f = 8; f < 11; ++f) points[i].values[f] = base + 1000.0 * static_cast<double>(f) + 1e-3 * static_cast<double>(i);
    };
    for (std::size_t k = 0; k < r.steps.size(); ++k) mark(r.steps[k].points, 1e5 * static_cast<double>(k + 1));
    for (std::size_t k = 0; k < r.increments.size(); ++k) mark(r.increments[k].points, -1e5 * static_cast<double>(k + 1));
    ASSERT_TRUE(WriteResultFile(r, "plastic.out"));
    RecordingDocumentHost host;
    CQuarnPostDoc doc(host);
    ASSERT_TRUE(doc.OnOpenDocument("plastic.out"));

    const auto readBack = [&doc](const std::vector<ResultPoint>& places, const std::vector<ResultPoint>& results) {
        if (doc.GaussPoints.size() != results.size())
            return ::testing::AssertionFailure() << doc.GaussPoints.size() << " points";
        for (std::size_t i = 0; i < results.size(); ++i) {
            const GaussPoint& g = doc.GaussPoints[i];
            const double read[13] = {g.ux,     g.uy,     g.exx,    g.eyy,           g.exy,        g.sxx, g.syy,
                                     g.sxy,    g.backXX, g.backYY, g.backXY, g.plasticStrain, g.yieldRadius};
            if (g.x != places[i].x || g.y != places[i].y)
                return ::testing::AssertionFailure() << "point " << i << " at " << g.x << ", " << g.y;
            if (g.state != results[i].state)
                return ::testing::AssertionFailure() << "point " << i << " state " << g.state;
            for (std::size_t f = 0; f < 13; ++f)
                if (read[f] != results[i].values[f])
                    return ::testing::AssertionFailure() << "point " << i << " field " << f << ": " << read[f]
                                                         << " where the file has " << results[i].values[f];
        }
        return ::testing::AssertionSuccess();
    };
    for (int k = 0; k < 3; ++k) {
        const auto& points = r.steps[static_cast<std::size_t>(k)].points;
        ASSERT_TRUE(doc.LoadRefinementStep(k));
        EXPECT_TRUE(readBack(points, points)) << "refinement step " << k;
    }
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(doc.LoadIncrementStep(k));
        EXPECT_TRUE(readBack(r.steps.back().points, r.increments[static_cast<std::size_t>(k)].points))
            << "load increment " << k;
    }

    // The last increment yields within 1.5 + 0.75 x 3 of the centre: a quarter ring from the
    // hole of radius 1 to 3.75 in the quarter plate of half-width 10.
    RecordingViewHost viewHost;
    CQuarnPostView view(doc, viewHost);
    view.OnInitialUpdate();
    view.ZoneFlags = CQuarnPostView::kZoneElastic | CQuarnPostView::kZonePlastic;
    view.ShowBorder = 0;
    const std::unique_ptr<CDib> frame = view.RenderFrame();
    ASSERT_TRUE(frame);
    SoftwareCanvas c = frame->SelectInto();
    const auto colourAt = [&](double x, double y) {
        const PixelPoint p = view.ModelToScreen(x, y);
        return c.GetPixel(Point{static_cast<double>(p.x), static_cast<double>(p.y)});
    };
    EXPECT_EQ(colourAt(1.5, 1.5), CQuarnPostView::kPlasticColor);   // 2.1 from the centre
    EXPECT_EQ(colourAt(0.3, 2.5), CQuarnPostView::kPlasticColor);   // 2.5
    EXPECT_EQ(colourAt(9.0, 9.0), CQuarnPostView::kElasticColor);
    EXPECT_EQ(colourAt(6.0, 0.5), CQuarnPostView::kElasticColor);
    const auto [w, h] = frame->GetSize();
    long long plastic = 0, elastic = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const ColorRef pixel = c.GetPixel(Point{static_cast<double>(x), static_cast<double>(y)});
            plastic += pixel == CQuarnPostView::kPlasticColor;
            elastic += pixel == CQuarnPostView::kElasticColor;
        }
    const double quarter = std::atan(1.0);
    const double ring = quarter * (3.75 * 3.75 - 1.0) / (100.0 - quarter);
    ASSERT_GT(plastic + elastic, 0);
    EXPECT_NEAR(static_cast<double>(plastic) / static_cast<double>(plastic + elastic), ring, 0.05 * ring)
        << plastic << " plastic and " << elastic << " elastic pixels";
}

// One refinement step: increment k starts at 64 + 16 + 20n + 24c + 16s + 28g + (k + 1)(64n +
// 108g), with three points per cell and with the single point, and each loads its marker.
TEST(ViewerDocument, IncrementOffsetsOfOneRefinementStep) {
    ScopedTempDir dir;
    for (const PointLayout points : {PointLayout::kThreePerCell, PointLayout::kDefaultPoint}) {
        const bool own = points == PointLayout::kThreePerCell;
        SCOPED_TRACE(own ? "g = 3c" : "g = 1");
        ASSERT_TRUE(WriteResultFile(MakeResultSet({PlateWithHole(4, 4).mesh}, 3, points), "one.out"));
        RecordingDocumentHost host;
        CQuarnPostDoc doc(host);
        ASSERT_TRUE(doc.OnOpenDocument("one.out"));
        const std::int64_t n = 45, c = 64, s = 24, g = own ? 3 * c : 1;
        EXPECT_EQ(doc.GaussPointCount, g);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(doc.GetIncrementStepOffset(k),
                      64 + 16 + 20 * n + 24 * c + 16 * s + 28 * g + (k + 1) * (64 * n + 108 * g));
        for (int k : {0, 2, 1}) {
            ASSERT_TRUE(doc.LoadIncrementStep(k));
            EXPECT_TRUE(CarriesMarker(doc, IncrementMarker(k), own)) << k;
        }
        ASSERT_TRUE(doc.LoadRefinementStep(0));
        EXPECT_TRUE(CarriesMarker(doc, RefinementMarker(0), own));
        EXPECT_EQ(doc.MaxValue[QuantityCodes::kStressXX], 100.0 + 10.0 * doc.XMax);
        EXPECT_TRUE(host.messages.empty());
    }
}

// The open's rules: extension without regard to case, the reload question, the menu enabled
// once, the folder up to the last '/', and the commands that wait for a result.
TEST(ViewerDocument, OpenQuestionsPathsAndMenu) {
    ScopedTempDir dir;
    const ResultSet small = MakeResultSet({PlateWithHole(4, 4).mesh}, 0, PointLayout::kDefaultPoint);
    const ResultSet larger = MakeResultSet({PlateWithHole(8, 8).mesh}, 0, PointLayout::kDefaultPoint);
    ASSERT_TRUE(WriteResultFile(small, "a.OUT"));
    ASSERT_TRUE(WriteResultFile(larger, "b.out"));
    ASSERT_TRUE(WriteResultFile(larger, "c.txt"));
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
    EXPECT_EQ(doc.NodeCount, 153);
    EXPECT_EQ(doc.FileFolder, dir.Path() + "/");
    EXPECT_EQ(doc.ImageFileName, dir.Path() + "/*.bmp");
    EXPECT_EQ(host.menuEnabled, 1);

    // A '.' in a folder name is no extension.
    std::filesystem::create_directory("v1.2");
    ASSERT_TRUE(WriteResultFile(small, "v1.2/plate.out"));
    ASSERT_TRUE(doc.OnOpenDocument("v1.2/plate.out"));
    EXPECT_EQ(doc.FileFolder, "v1.2/");

    // Emptied, the document keeps its file, paths and ranges.
    const auto ranges = doc.MaxValue;
    doc.DeleteContents();
    EXPECT_EQ(doc.NodeCount, 0);
    EXPECT_TRUE(doc.Nodes.empty());
    EXPECT_EQ(doc.FilePath, "v1.2/plate.out");
    EXPECT_EQ(doc.MaxValue, ranges);
    EXPECT_TRUE(doc.OpenFile != nullptr);
}

// Every malformed variant of the generator, binary and text: refused within a second with the
// format message and the line naming the place, the shown document untouched and still able
// to load its steps; QuarnPostInfo gives status 1 and the same message without allocating for
// counts the file cannot hold. Two counts of the header have no variant of their own and are
// patched into the good file here.
TEST(ViewerDocument, MalformedFilesAreRefusedAndTheShownOneStays) {
    ScopedTempDir dir;
    const ResultSet r = PlateSteps(1);  // steps of 45, 153 and 561 nodes, one increment
    struct Case {
        std::string name;
        std::string place;
    };
    const std::vector<Case> outCases = {
        {"out-short", "it does not begin with {QuarnCenterForTovi}"},
        {"out-wrong-magic", "it does not begin with {QuarnCenterForTovi}"},
        {"out-header-cut", "the header ends after 40 of 64 bytes"},
        {"out-node-record-24", "the node mesh record size is 24, not 20"},
        {"out-no-steps", "it holds 0 refinement steps"},
        {"out-increments-negative", "it holds -1 load increments"},
        {"out-two-blocks", "it holds 2 blocks where one is read"},
        {"out-negative-nodes", "refinement step 0 has -1 nodes"},
        {"out-negative-cells", "refinement step 0 has -1 cells"},
        {"out-negative-segments", "refinement step 0 has -1 segments"},
        {"out-negative-points", "refinement step 0 has -1 integration points"},
        {"out-huge-nodes", "the mesh of refinement step 0 runs past the end of the file"},
        {"out-huge-cells", "the mesh of refinement step 0 runs past the end of the file"},
        {"out-huge-segments", "the mesh of refinement step 0 runs past the end of the file"},
        {"out-huge-points", "the mesh of refinement step 0 runs past the end of the file"},
        {"out-vertex-negative", "cell 17 of refinement step 0 names node -1 of 45"},
        {"out-vertex-n", "cell 17 of refinement step 0 names node 45 of 45"},
        {"out-segment-end-n", "segment 0 of refinement step 0 names node 45 of 45"},
        {"out-infinite-coordinate", "node 0 of refinement step 0 has a coordinate that is not finite"},
        {"out-no-nodes", "refinement step 0 has no nodes"},
        {"out-cut-counts", "the file ends before refinement step 2"},
        {"out-cut-nodes", "the mesh of refinement step 2 runs past the end of the file"},
        {"out-cut-cells", "the mesh of refinement step 2 runs past the end of the file"},
        {"out-cut-segments", "the mesh of refinement step 2 runs past the end of the file"},
        {"out-cut-points", "the mesh of refinement step 2 runs past the end of the file"},
        {"out-cut-node-results", "the results of refinement step 2 run past the end of the file"},
        {"out-cut-point-results", "the results of refinement step 2 run past the end of the file"},
        {"out-cut-increment", "load increment 0 runs past the end of the file"},
    };
    const std::vector<Case> msgCases = {
        {"msg-negative-count", "line 1: the node count -1 is negative"},
        {"msg-node-zero", "line 2: node 0 is outside 1 to 45"},
        {"msg-node-above", "line 2: node 46 is outside 1 to 45"},
        {"msg-node-twice", "line 3: node 1 comes twice in the node lines"},
        {"msg-no-stresses", "line 226: the file ends before the stress lines"},
        {"msg-letter", "line 136: \"-O.0000E+00\" is not a number"},
        {"msg-run-together", "line 1: integer fields run together in \"1100002\" (4 numbers where 6 are due)"},
    };
    std::vector<std::string> names;
    for (const auto* cases : {&outCases, &msgCases})
        for (const Case& c : *cases) names.push_back(c.name);
    std::vector<std::string> variants = OutVariantNames();
    const std::vector<std::string> texts = MsgVariantNames();
    variants.insert(variants.end(), texts.begin(), texts.end());
    ASSERT_EQ(names, variants);

    struct File {
        std::string name, path, bytes, place;
    };
    std::vector<File> files;
    for (const Case& c : outCases) files.push_back({c.name, "bad.out", OutVariant(r, c.name), c.place});
    std::string header = ResultFileBytes(PlateSteps(0, PointLayout::kDefaultPoint));
    PatchInt(header, 20, 0x7fffffff);
    files.push_back({"refinement steps 2^31 - 1", "bad.out", header, "the file ends before refinement step 3"});
    header = ResultFileBytes(r);
    PatchInt(header, 24, 0x7fffffff);
    files.push_back({"increments 2^31 - 1", "bad.out", header, "load increment 1 runs past the end of the file"});
    const PlaneMesh& mesh = r.steps[0].mesh;
    const PlaneMesh wide = RunTogetherMesh();
    const std::vector<NodeValues> wideValues = MakeResultSet({wide}, 0, PointLayout::kDefaultPoint).steps[0].nodes;
    for (const Case& c : msgCases) {
        const bool together = c.name == "msg-run-together";
        files.push_back({c.name, "bad.msg",
                         together ? MsgVariant(wide, wideValues, c.name) : MsgVariant(mesh, r.steps[0].nodes, c.name),
                         c.place});
    }

    ASSERT_TRUE(WriteResultFile(r, "shown.out"));
    RecordingDocumentHost host;
    CQuarnPostDoc doc(host);
    ASSERT_TRUE(doc.OnOpenDocument("shown.out"));
    ASSERT_TRUE(doc.LoadRefinementStep(1));
    const Shown before(doc);

    // Allocations beyond what a file of these sizes needs end the program with a report.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string saved = asan ? asan : "";
    const std::string limited = (saved.empty() ? std::string() : saved + ":") + "max_allocation_size_mb=64";
    setenv("ASAN_OPTIONS", limited.c_str(), 1);
    for (const File& f : files) {
        SCOPED_TRACE(f.name);
        ASSERT_FALSE(f.bytes.empty());
        WriteFile(f.path, f.bytes);
        host.messages.clear();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(doc.OnOpenDocument(f.path));
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.0);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0], InvalidFormat(f.path, f.place));
        EXPECT_TRUE(Shown(doc) == before);
        const RunResult info = RunProgram(BinaryPath("QuarnPostInfo"), {f.path}, 30);
        EXPECT_EQ(info.exitCode, 1) << info.output;
        EXPECT_EQ(info.output, host.messages[0]);
    }
    if (asan) setenv("ASAN_OPTIONS", saved.c_str(), 1);
    else unsetenv("ASAN_OPTIONS");
    EXPECT_TRUE(doc.LoadIncrementStep(0));
    EXPECT_TRUE(CarriesMarker(doc, IncrementMarker(0)));
}

// A solver run again rewrites the kept file: the next step load is refused and the shown
// step stays; bytes after the counted steps are no change.
TEST(ViewerDocument, FileChangedSinceTheOpenRefusesStepLoads) {
    ScopedTempDir dir;
    const std::string bytes = ResultFileBytes(MakeResultSet({PlateWithHole(4, 4).mesh}, 3, PointLayout::kDefaultPoint));
    WriteFile("run.out", bytes + "next step being written");
    RecordingDocumentHost host;
    CQuarnPostDoc doc(host);
    ASSERT_TRUE(doc.OnOpenDocument("run.out"));
    ASSERT_TRUE(doc.LoadIncrementStep(1));
    WriteFile("run.out", bytes + "next step being written, longer");
    ASSERT_TRUE(doc.LoadIncrementStep(2));
    const Shown shown(doc);
    EXPECT_EQ(shown.marker, IncrementMarker(2));

    ASSERT_EQ(truncate("run.out", static_cast<off_t>(bytes.size() - 1)), 0);
    EXPECT_FALSE(doc.LoadIncrementStep(0));
    EXPECT_FALSE(doc.LoadRefinementStep(0));
    // Said once in a box for the file as it now is; the refusal after gives the reason in the
    // status bar.
    const std::string changed = "run.out has changed since it was opened; open it again.";
    EXPECT_EQ(host.messages, (std::vector<std::string>{changed}));
    EXPECT_EQ(host.statuses, (std::vector<std::string>{changed}));
    EXPECT_TRUE(Shown(doc) == shown);

    // Other counts in a longer file: the file changed again, and the box says so.
    std::string other = bytes;
    PatchInt(other, 24, 2);
    WriteFile("run.out", other + std::string(2000, '\0'));
    EXPECT_FALSE(doc.LoadIncrementStep(0));
    EXPECT_FALSE(doc.LoadIncrementStep(1));
    EXPECT_EQ(host.messages, (std::vector<std::string>{changed, changed}));
    EXPECT_EQ(host.statuses, (std::vector<std::string>{changed, changed}));
    EXPECT_TRUE(Shown(doc) == shown);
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

// The last increment of a sparse file of about 3 GiB starts beyond 2^31: the open shows its
// marker; the increments between are holes that read as zeros.
TEST(ViewerDocument, IncrementBeyondTwoGibibytes) {
    ScopedTempDir dir;
    ResultLayout layout;
    ASSERT_TRUE(WriteSparseResultFile("big.out", std::uint64_t{3} << 30, &layout));
    const std::uint64_t lastAt = layout.incrementOffsets.back();
    ASSERT_GT(lastAt, std::uint64_t{1} << 31);
    RecordingDocumentHost host;
    CQuarnPostDoc doc(host);
    ASSERT_TRUE(doc.OnOpenDocument("big.out")) << host.messages.at(0);
    const int last = doc.IncrementStepCount - 1;
    EXPECT_EQ(static_cast<std::size_t>(doc.IncrementStepCount), layout.incrementOffsets.size());
    EXPECT_EQ(doc.GetIncrementStepOffset(last), static_cast<std::int64_t>(lastAt));
    EXPECT_TRUE(CarriesMarker(doc, IncrementMarker(last)));
    EXPECT_EQ(doc.GaussPoints.back().state, 1);
    ASSERT_TRUE(doc.LoadIncrementStep(1));
    EXPECT_TRUE(CarriesMarker(doc, 0.0));
    ASSERT_TRUE(doc.LoadIncrementStep(last));
    EXPECT_TRUE(CarriesMarker(doc, IncrementMarker(last)));
}

// QuarnPostInfo's statuses: usage 2, a refused file or step 1 with the message.
TEST(ViewerDocument, InfoStatuses) {
    ScopedTempDir dir;
    const ResultSet r = PlateSteps(1, PointLayout::kDefaultPoint);
    ASSERT_TRUE(WriteResultFile(r, "s.out"));
    WriteFile("s.msg", MessageText(r, 0));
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
        {{"s.out", "--step", "-3"}, 1, "s.out holds 3 refinement steps.\n"},
        {{"s.out", "--step", "+1"}, 1, "s.out holds 1 load increments.\n"},
        {{"s.msg", "--step", "-0"}, 1, "s.msg is a text result file without stored steps.\n"},
        {{"s.txt"}, 1, "s.txt is not a valid file type.\n"},
        {{"none.out"}, 1, "Can't open none.out.\n"},
        // A named pipe waited for ever, a directory aborted the program.
        {{"pipe.out"}, 1, "pipe.out is a named pipe, not a regular file.\n"},
        {{"folder.msg"}, 1, "folder.msg is a directory, not a regular file.\n"},
    };
    ASSERT_EQ(mkfifo("pipe.out", 0600), 0);
    std::filesystem::create_directory("folder.msg");
    for (const Case& c : cases) {
        const RunResult run = RunProgram(info, c.args, 30);
        EXPECT_EQ(run.exitCode, c.status) << run.output;
        if (c.output) EXPECT_EQ(run.output, c.output);
        else EXPECT_EQ(run.output.rfind("Usage: QuarnPostInfo FILE [--step CODE]\n", 0), 0u) << run.output;
    }
    // Each step code prints the step the document loads for it.
    RecordingDocumentHost host;
    CQuarnPostDoc doc(host);
    ASSERT_TRUE(doc.OnOpenDocument("s.out"));
    const std::string shown = InfoText(doc);
    EXPECT_NE(shown.find("nodes 561\n"), std::string::npos) << shown;
    EXPECT_EQ(RunProgram(info, {"s.out"}, 30).output, shown);
    EXPECT_EQ(RunProgram(info, {"s.out", "--step", "+0"}, 30).output, shown);
    ASSERT_TRUE(doc.LoadRefinementStep(0));
    const RunResult step0 = RunProgram(info, {"s.out", "--step", "-0"}, 30);
    EXPECT_EQ(step0.exitCode, 0);
    EXPECT_EQ(step0.output, InfoText(doc));
    EXPECT_NE(step0.output.find("nodes 45\n"), std::string::npos);
}

// A text result file holds one state: whatever its count line's step field says (the
// writer puts 1 there), the document has one refinement step, and nothing is refused for it.
TEST(ViewerDocument, ATextFileHasOneRefinementStepWhateverItsStepField) {
    ScopedTempDir dir;
    const std::string text = MessageText(PlateSteps(0), 0);
    const std::size_t lineEnd = text.find('\n');
    const std::string info = BinaryPath("QuarnPostInfo");
    for (const char* field : {"0", "1", "2147483647"}) {
        SCOPED_TRACE(field);
        std::vector<std::string> counts = Tokens(text.substr(0, lineEnd));
        ASSERT_EQ(counts.size(), 6u);
        counts[4] = field;
        std::string line;
        for (const std::string& count : counts) line += " " + count;
        WriteFile("s.msg", line + text.substr(lineEnd));
        const RunResult run = RunProgram(info, {"s.msg"}, 30);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("\nrefinement-steps 1\nincrement-steps 0\n"), std::string::npos) << run.output;
    }
}

// A text result file followed by 150 MB of blanks is read under a 450 MB cap (held once);
// under a 100 MB cap it cannot be, and the zero device never ends: a message and status 1
// each, where the program used to abort.
TEST(ViewerDocument, InfoOnAFileLargerThanTheMemory) {
    if (kAddressSanitizer) GTEST_SKIP() << "the sanitizer's shadow memory does not fit under an address-space cap";
    ScopedTempDir dir;
    const ResultSet r = PlateSteps(1, PointLayout::kDefaultPoint);
    WriteFile("s.msg", MessageText(r, 0));
    const std::string info = BinaryPath("QuarnPostInfo");
    const std::string shown = RunProgram(info, {"s.msg"}, 30).output;
    WriteFile("big.msg", ReadFile("s.msg") + std::string(150u << 20, ' '));
    std::filesystem::create_symlink("/dev/zero", "zero.msg");
    constexpr unsigned long long kMiB = 1ULL << 20;
    const RunResult big = RunProgram(info, {"big.msg"}, 60, 450 * kMiB);
    EXPECT_EQ(big.exitCode, 0) << big.output;
    EXPECT_EQ(big.output, shown);
    const RunResult tight = RunProgram(info, {"big.msg"}, 60, 100 * kMiB);
    EXPECT_EQ(tight.exitCode, 1) << tight.output;
    EXPECT_EQ(tight.output, "There is not enough memory to open big.msg.\n");
    const RunResult zero = RunProgram(info, {"zero.msg"}, 60, 450 * kMiB);
    EXPECT_EQ(zero.exitCode, 1) << zero.output;
    EXPECT_EQ(zero.output, "zero.msg is a character device, not a regular file.\n");
}

// A picture may have any name the file system takes, up to its 255 bytes.
TEST(ViewerDocument, InfoRendersUnderTheLongestNameAFileMayHave) {
    ScopedTempDir dir;
    ASSERT_TRUE(WriteResultFile(PlateSteps(0), "s.out"));
    const std::string name = std::string(251, 'p') + ".bmp";
    for (int time = 0; time < 2; ++time) {  // made, then replaced
        const RunResult run = RunProgram(BinaryPath("QuarnPostInfo"), {"s.out", "--render", name, "--size", "64x48"}, 60);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(ReadFile(name).size(), 54u + 4u * 64u * 48u);
    }
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(".")) files += entry.is_regular_file();
    EXPECT_EQ(files, 2u);  // s.out and the picture: no temporary left beside them
}

// --render draws the loaded step as the view does after an open, into a 32-bit bitmap file
// of the size asked; the options are the view's settings. It prints nothing on success.
TEST(ViewerDocument, InfoRendersTheView) {
    ScopedTempDir dir;
    ASSERT_TRUE(WriteResultFile(PlateSteps(1), "s.out"));
    const std::string info = BinaryPath("QuarnPostInfo");
    const RunResult run =
        RunProgram(info,
                   {"s.out", "--render", "p.bmp", "--size", "320x240", "--field", "37", "--style", "1", "--vectors",
                    "1", "--cells", "--nodes", "--zones", "0x111", "--config", "1", "--step", "-1"},
                   60);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output, "");
    CDib picture;
    {
        std::ifstream in("p.bmp", std::ios::binary);
        ASSERT_TRUE(picture.ReadFrom(in)) << picture.LastMessage();
    }
    EXPECT_EQ(picture.GetSize(), (std::pair<int, int>{320, 240}));
    EXPECT_EQ(picture.Header().bitCount, 32);

    // The same frame from the view with the same settings, to the byte.
    RecordingDocumentHost docHost;
    CQuarnPostDoc doc(docHost);
    ASSERT_TRUE(doc.OnOpenDocument("s.out"));
    ASSERT_TRUE(doc.LoadRefinementStep(1));
    RecordingViewHost host;
    host.client = Rect{0, 0, 320, 240};
    CQuarnPostView view(doc, host);
    view.OnInitialUpdate();
    view.ContourQuantity = QuantityCodes::kMisesStress;
    view.Ruler.SetValueRange(doc.MinValue[37], doc.MaxValue[37]);
    int autoScale = 0, style = 0, mode = 0, major = 0, minor = 0;
    double low = 0, high = 0;
    view.Ruler.GetScale(autoScale, style, mode, major, minor, low, high);
    view.Ruler.SetScale(autoScale, 1, mode, major, minor, low, high);
    view.VectorKind = 1;
    view.Arrows.SetReferenceValue(doc.MaxValue[1]);
    view.ShowRuler = view.ShowVectorScale = view.ShowCells = view.ShowNodes = 1;
    view.ZoneFlags = 0x111;
    view.Configuration = 1;
    view.UpdateNodePositions();
    const std::unique_ptr<CDib> frame = view.RenderFrame();
    ASSERT_TRUE(frame);
    ASSERT_EQ(picture.PixelBytes(), frame->PixelBytes());
    EXPECT_EQ(std::memcmp(picture.Pixels(), frame->Pixels(), frame->PixelBytes()), 0);
    // The file is the one Save Image writes of that view, to the byte, and its size field
    // holds its size (54 bytes of headers, four bytes a pixel).
    RecordingImageExportHost exportHost;
    ImageExport exporter(view, host, exportHost);
    ASSERT_TRUE(exporter.SaveBitmap("saved.bmp"));
    const std::string rendered = ReadFile("p.bmp");
    EXPECT_TRUE(rendered == ReadFile("saved.bmp"));
    ASSERT_EQ(rendered.size(), 54u + 4u * 320u * 240u);
    EXPECT_EQ(quarn::GetInt32(reinterpret_cast<const unsigned char*>(rendered.data()) + 2),
              static_cast<std::int32_t>(rendered.size()));

    // Without options: 800 x 600, the border in the foreground colour on the background.
    WriteFile("s.msg", MessageText(PlateSteps(0), 2));
    for (const char* file : {"s.out", "s.msg"}) {
        const RunResult plain = RunProgram(info, {file, "--render", "q.bmp"}, 60);
        ASSERT_EQ(plain.exitCode, 0) << plain.output;
        CDib q;
        std::ifstream in("q.bmp", std::ios::binary);
        ASSERT_TRUE(q.ReadFrom(in));
        ASSERT_EQ(q.GetSize(), (std::pair<int, int>{800, 600}));
        const SoftwareCanvas c = q.SelectInto();
        int border = 0, background = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                const ColorRef p = c.GetPixel(Point{double(x), double(y)});
                border += p == Rgb(0, 255, 0);
                background += p == Rgb(0, 0, 0);
            }
        EXPECT_GT(border, 400) << file;
        EXPECT_EQ(border + background, 800 * 600) << file;
    }

    // Options out of range, repeated or without --render give the usage; a file that
    // cannot be written gives its message and 1.
    const std::vector<std::vector<std::string>> bad = {
        {"s.out", "--render"},
        {"s.out", "--render", "a.bmp", "--render", "b.bmp"},
        {"s.out", "--render", "a.bmp", "--size", "0x10"},
        {"s.out", "--render", "a.bmp", "--size", "10"},
        {"s.out", "--render", "a.bmp", "--size", "16385x10"},
        {"s.out", "--render", "a.bmp", "--size", "10x-5"},
        {"s.out", "--render", "a.bmp", "--field", "4"},
        {"s.out", "--render", "a.bmp", "--field", "38"},
        {"s.out", "--render", "a.bmp", "--style", "3"},
        {"s.out", "--render", "a.bmp", "--vectors", "4"},
        {"s.out", "--render", "a.bmp", "--zones", "0x2"},
        {"s.out", "--render", "a.bmp", "--zones", "0x1111"},
        {"s.out", "--render", "a.bmp", "--zones", "x"},
        {"s.out", "--render", "a.bmp", "--config", "2"},
        {"s.out", "--render", "a.bmp", "--colour"},
        {"s.out", "--cells"},
        {"s.out", "--size", "10x10"},
        {"s.out", "--step", "-0", "--step", "-1"},
    };
    for (const auto& args : bad) {
        const RunResult r = RunProgram(info, args, 30);
        EXPECT_EQ(r.exitCode, 2) << args.back();
        EXPECT_EQ(r.output.rfind("Usage: QuarnPostInfo FILE [--step CODE]\n", 0), 0u) << r.output;
    }
    EXPECT_FALSE(FileExists("a.bmp"));
    const RunResult unwritable = RunProgram(info, {"s.out", "--render", "none/p.bmp", "--zones", "273"}, 30);
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_EQ(unwritable.output, "Can't write none/p.bmp (No such file or directory).\n");
}
