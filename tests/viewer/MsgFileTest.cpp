// The viewer's reader of text result files: a solver's file against its binary results, the
// loops closed into segments, node lines in any order, and malformed files refused by line.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "QuarnPost/core/DocumentHost.h"
#include "QuarnPost/core/FrameRules.h"
#include "QuarnPost/core/MsgFile.h"
#include "QuarnPost/core/QuarnPostDoc.h"
#include "tests/support/ResultFileReader.h"
#include "tests/support/TestSupport.h"

using namespace quarn::post;
using namespace quarn_test;

namespace {

bool ReadText(const std::string& text, StepRecords& out, std::string& fault) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), &std::fclose);
    if (!file) {
        ADD_FAILURE() << "no temporary file";
        return false;
    }
    std::fwrite(text.data(), 1, text.size(), file.get());
    std::rewind(file.get());
    return ReadMsgFile(file.get(), out, fault);
}

// Five significant digits, as the text writes them.
bool Close(double text, double binary) { return std::fabs(text - binary) <= 5e-5 * std::fabs(binary); }

TEST(MsgFile, PlateSolvedByTheFiniteElementProgramMatchesItsBinaryResults) {
    ScopedTempDir dir;
    for (const char* file : {"plate.tem", "plate.in"})
        std::filesystem::copy_file(std::string(QUARN_SOURCE_DIR) + "/examples/plate-with-hole/" + file, file);
    const RunResult run = RunProgram(BinaryPath("QuarnAppFEM"), {"plate.in"}, 120);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const ResultFile binary = ReadResultFile("plateFEM.out");
    ASSERT_EQ(binary.nodeResults.size(), 1u);

    StepRecords r;
    std::string fault;
    ASSERT_TRUE(ReadText(ReadFile("plate.msg"), r, fault)) << fault;
    ASSERT_EQ(r.nodes.size(), static_cast<std::size_t>(binary.nodes));
    ASSERT_EQ(r.cells.size(), static_cast<std::size_t>(binary.cells));
    ASSERT_EQ(r.segments.size(), static_cast<std::size_t>(binary.segments));
    EXPECT_EQ(r.loopCount, 1);
    EXPECT_EQ(r.refinementSteps, 1);
    EXPECT_TRUE(r.points.empty());

    for (std::size_t i = 0; i < r.nodes.size(); ++i) {
        const Node& n = r.nodes[i];
        const auto& res = binary.nodeResults[0][i];
        EXPECT_EQ(n.number, static_cast<int>(i));
        const double text[] = {n.x, n.y, n.ux, n.uy, n.exx, n.eyy, n.exy, n.sxx, n.syy, n.sxy};
        const double stored[] = {binary.nodeMesh[i].x, binary.nodeMesh[i].y, res[0], res[1], res[2],
                                 res[3], res[4], res[5], res[6], res[7]};
        for (int f = 0; f < 10; ++f)
            EXPECT_TRUE(Close(text[f], stored[f])) << "node " << i << " field " << f << ": " << text[f] << " "
                                                   << stored[f];
    }
    double area = 0.0;
    for (std::size_t c = 0; c < r.cells.size(); ++c) {
        const Cell& cell = r.cells[c];
        EXPECT_EQ(cell.number, static_cast<int>(c));
        for (int k = 0; k < 3; ++k) EXPECT_EQ(cell.vertices[k], &r.nodes[static_cast<std::size_t>(binary.cellMesh[c].v[k])]);
        EXPECT_GT(cell.area, 0.0) << c;
        area += cell.area;
    }
    // The square of side 10 without a quarter of the unit hole, less the slivers the chords cut.
    EXPECT_NEAR(area, 100.0 - std::atan(1.0), 1e-2);
    // One loop, closed: the binary file's segments in the same order.
    for (std::size_t s = 0; s < r.segments.size(); ++s) {
        EXPECT_EQ(r.segments[s].start, &r.nodes[static_cast<std::size_t>(binary.segmentMesh[s].a)]) << s;
        EXPECT_EQ(r.segments[s].end, &r.nodes[static_cast<std::size_t>(binary.segmentMesh[s].b)]) << s;
    }
}

// The edge-smoothed solver writes its nodal error where the strain lines have exx and 0.0
// where they have eyy: its file is told from the kernel's by what it holds. The same plate
// solved by the finite element program holds strains.
TEST(MsgFile, TheEdgeSmoothedSolversNodalErrorIsToldFromStrains) {
    ScopedTempDir dir;
    for (const char* file : {"plate.tem", "plate.in"})
        std::filesystem::copy_file(std::string(QUARN_SOURCE_DIR) + "/examples/plate-with-hole/" + file, file);
    // An allowable error no step misses: one pass, no refinement.
    WriteFile("plate.pa", "0.1\n0\n0.5\n1.0\n10.0\n1\n");
    const RunResult esfem = RunProgram(BinaryPath("QuarnAppESFEM"), {"plate.in"}, 120);
    ASSERT_EQ(esfem.exitCode, 0) << esfem.output;
    const std::string errorText = ReadFile("plate.msg");
    const RunResult fem = RunProgram(BinaryPath("QuarnAppFEM"), {"plate.in"}, 120);
    ASSERT_EQ(fem.exitCode, 0) << fem.output;

    StepRecords error, strain;
    std::string fault;
    ASSERT_TRUE(ReadText(errorText, error, fault)) << fault;
    ASSERT_TRUE(ReadText(ReadFile("plate.msg"), strain, fault)) << fault;
    ASSERT_EQ(error.nodes.size(), strain.nodes.size());
    EXPECT_TRUE(StrainHoldsNodalError(error));
    EXPECT_FALSE(StrainHoldsNodalError(strain));
    // The error file's stresses are the smoothed solution's, not zeros.
    double peakError = 0.0;
    double peakStress = 0.0;
    for (const Node& n : error.nodes) {
        peakError = std::max(peakError, n.exx);
        peakStress = std::max(peakStress, std::fabs(n.syy));
    }
    EXPECT_GT(peakError, 0.0);
    EXPECT_GT(peakStress, 0.0);

    // The viewer says so in its title while such a file is open, and only then.
    WriteFile("error.msg", errorText);
    RecordingDocumentHost host;
    CQuarnPostDoc doc(host);
    ASSERT_TRUE(doc.OnOpenDocument("error.msg"));
    EXPECT_TRUE(doc.StrainHoldsNodalError());
    EXPECT_EQ(FrameTitle(doc.FilePath, doc.StrainHoldsNodalError()),
              "QuarnPost - error.msg (Strain_xx shows the nodal error estimate)");
    for (const char* other : {"plate.msg", "plate.out"}) {
        ASSERT_TRUE(doc.OnOpenDocument(other)) << other;
        EXPECT_FALSE(doc.StrainHoldsNodalError()) << other;
        EXPECT_EQ(FrameTitle(doc.FilePath, doc.StrainHoldsNodalError()), std::string("QuarnPost - ") + other);
    }
    EXPECT_TRUE(host.messages.empty());

    // The rule on three nodes: eyy 0 everywhere, exx an error (never negative, not all 0),
    // and some syy.
    const auto square = [](double exx, double eyy, double syy) {
        StepRecords r;
        r.nodes.assign(3, Node{});
        for (Node& n : r.nodes) n.sxx = 1.0;
        r.nodes[1].exx = exx;
        r.nodes[2].eyy = eyy;
        r.nodes[2].syy = syy;
        return r;
    };
    const struct {
        const char* what;
        StepRecords records;
        bool error;
    } cases[] = {
        {"an error, eyy 0, a stress syy", square(2e-3, 0.0, 0.5), true},
        {"a strain of -2e-3", square(-2e-3, 0.0, 0.5), false},
        {"an eyy of 1e-9", square(2e-3, 1e-9, 0.5), false},
        {"exx 0 everywhere", square(0.0, 0.0, 0.5), false},
        {"no syy: a bar pulled along x with a Poisson's ratio of 0", square(2e-3, 0.0, 0.0), false},
        {"an exx that is not a number", square(std::nan(""), 0.0, 0.5), false},
        {"no nodes", StepRecords{}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(StrainHoldsNodalError(c.records), c.error) << c.what;
}

// A text result file in the writer's layout: nodes 1..n at (k, 2k) with results from k, the
// given loops (node numbers) and cells, each node section in `order`. The principal stresses
// are a value no node has, to show they are not read.
std::string Compose(int n, const std::vector<std::vector<int>>& loops, const std::vector<std::array<int, 3>>& cells,
                    const std::vector<int>& order) {
    char line[160];
    std::string text;
    std::snprintf(line, sizeof line, " %5d %5d %5d %5d %5d %5zu\n", n, static_cast<int>(loops.size()), n, 1, 1,
                  cells.size());
    text += line;
    for (int k : order) {
        std::snprintf(line, sizeof line, " %5d%13.4E%13.4E\n", k, 1.0 * k, 2.0 * k);
        text += line;
    }
    for (std::size_t l = 0; l < loops.size(); ++l) {
        text += std::to_string(l + 1) + "  " + std::to_string(loops[l].size()) + "\n";
        for (std::size_t j = 0; j < loops[l].size(); ++j) {
            std::snprintf(line, sizeof line, " %5zu %5d\n", j + 1, loops[l][j]);
            text += line;
        }
    }
    for (std::size_t c = 0; c < cells.size(); ++c) {
        std::snprintf(line, sizeof line, " %5zu %5d %5d %5d\n", c + 1, cells[c][0], cells[c][1], cells[c][2]);
        text += line;
    }
    for (int k : order) {
        std::snprintf(line, sizeof line, " %5d%13.4E%13.4E%13.4E\n", k, 1e-3 * k, -2e-3 * k, 0.0);
        text += line;
    }
    for (int k : order) {
        std::snprintf(line, sizeof line, " %5d%13.4E%13.4E%13.4E\n", k, 1e-4 * k, 2e-4 * k, -3e-4 * k);
        text += line;
    }
    for (int k : order) {
        std::snprintf(line, sizeof line, " %5d%13.4E%13.4E%13.4E%13.4E%13.4E\n", k, 10.0 * k, 20.0 * k, -5.0 * k,
                      -999.0, -999.0);
        text += line;
    }
    return text;
}

std::vector<int> Ascending(int n) {
    std::vector<int> order;
    for (int k = 1; k <= n; ++k) order.push_back(k);
    return order;
}

// An outer boundary of 40 members and a hole of 12 give 52 segments in two closed polygons.
TEST(MsgFile, LoopsCloseIntoPolygonsOneAfterTheOther) {
    std::vector<int> outer = Ascending(40), hole;
    for (int k = 41; k <= 52; ++k) hole.push_back(k);
    StepRecords r;
    std::string fault;
    ASSERT_TRUE(ReadText(Compose(52, {outer, hole}, {{1, 2, 41}}, Ascending(52)), r, fault)) << fault;
    ASSERT_EQ(r.segments.size(), 52u);
    EXPECT_EQ(r.loopCount, 2);
    for (std::size_t s = 0; s < 52; ++s) {
        const std::size_t first = s < 40 ? 0 : 40, count = s < 40 ? 40 : 12;
        EXPECT_EQ(r.segments[s].start, &r.nodes[s]) << s;
        EXPECT_EQ(r.segments[s].end, &r.nodes[first + (s - first + 1) % count]) << s;
    }
    ASSERT_EQ(r.cells.size(), 1u);
    EXPECT_EQ(r.cells[0].vertices[2], &r.nodes[40]);
    // (1, 2), (2, 4), (41, 82): collinear.
    EXPECT_EQ(r.cells[0].area, 0.0);

    // A loop of one member is one segment from its node to itself.
    StepRecords one;
    ASSERT_TRUE(ReadText(Compose(3, {{2}}, {}, Ascending(3)), one, fault)) << fault;
    ASSERT_EQ(one.segments.size(), 1u);
    EXPECT_EQ(one.segments[0].start, &one.nodes[1]);
    EXPECT_EQ(one.segments[0].end, &one.nodes[1]);
}

// Node lines in any order fill the nodes by their numbers; the stress lines' principal values
// stay out; one refinement step, no integration points.
TEST(MsgFile, NodeLinesInAnyOrderFillTheSameNodes) {
    const std::vector<std::array<int, 3>> cells = {{1, 2, 5}, {2, 3, 5}, {3, 4, 5}};
    StepRecords ascending, shuffled;
    std::string fault;
    ASSERT_TRUE(ReadText(Compose(5, {{1, 2, 3, 4}}, cells, Ascending(5)), ascending, fault)) << fault;
    ASSERT_TRUE(ReadText(Compose(5, {{1, 2, 3, 4}}, cells, {4, 1, 5, 3, 2}), shuffled, fault)) << fault;
    for (const StepRecords* r : {&ascending, &shuffled}) {
        EXPECT_EQ(r->refinementSteps, 1);
        EXPECT_TRUE(r->points.empty());
        for (int i = 0; i < 5; ++i) {
            const Node& n = r->nodes[static_cast<std::size_t>(i)];
            const double k = i + 1;
            EXPECT_EQ(n.number, i);
            const double got[] = {n.x, n.y, n.ux, n.uy, n.exx, n.eyy, n.exy, n.sxx, n.syy, n.sxy};
            const double want[] = {k, 2 * k, 1e-3 * k, -2e-3 * k, 1e-4 * k, 2e-4 * k, -3e-4 * k, 10 * k, 20 * k, -5 * k};
            for (int f = 0; f < 10; ++f) EXPECT_TRUE(Close(got[f], want[f])) << i << " " << f;
            EXPECT_GT(n.PrincipalStress1(), 0.0);
        }
        EXPECT_EQ(r->cells[2].area, ascending.cells[2].area);
    }
}

// The square of four nodes and two cells; lines: 1 counts, 2-5 nodes, 6 loop, 7-10 members,
// 11-12 cells, 13-16 displacements, 17-20 strains, 21-24 stresses. The count line's fourth
// field (not used) and fifth (the step field, which counts for nothing) differ, and neither
// is the 1 a solver writes into both.
const char* const kSquare =
    "     4     1     4     0     2     2\n"
    "     1   0.0000E+00   0.0000E+00\n"
    "     4   0.0000E+00   1.0000E+00\n"
    "     2   1.0000E+00   0.0000E+00\n"
    "     3   1.0000E+00   1.0000E+00\n"
    "1  4\n"
    "     1     1\n"
    "     2     2\n"
    "     3     3\n"
    "     4     4\n"
    "     1     1     2     3\n"
    "     2     3     4     1\n"
    "     1   0.0000E+00   0.0000E+00   0.0000E+00\n"
    "     4   0.0000E+00   0.0000E+00   0.0000E+00\n"
    "     2   5.0979E-05   1.0386E-05   0.0000E+00\n"
    "     3   4.4228E-05  -3.6352E-06   0.0000E+00\n"
    "     1   4.7603E-05  -7.0107E-06   0.0000E+00\n"
    "     4   4.4228E-05   0.0000E+00  -3.6352E-06\n"
    "     2   5.0979E-05  -1.4021E-05   3.6352E-06\n"
    "     3   4.7603E-05  -7.0107E-06   0.0000E+00\n"
    "     1   1.0000E+01   1.5979E+00   0.0000E+00   1.0000E+01   1.5979E+00\n"
    "     4   9.7204E+00   2.9161E+00  -2.7963E-01   9.7318E+00   2.9046E+00\n"
    "     2   1.0280E+01   2.7963E-01   2.7963E-01   1.0287E+01   2.7181E-01\n"
    "     3   1.0000E+01   1.5979E+00   0.0000E+00   1.0000E+01   1.5979E+00\n";

// The square's lines before line `line` (from 1), then `text` in its place and the lines
// after it, or nothing more when `cut`.
std::string Square(int line, const std::string& text, bool cut = false) {
    std::string out, rest = kSquare;
    for (int l = 1; !rest.empty(); ++l) {
        const std::size_t end = rest.find('\n') + 1;
        if (l == line && cut) return out;
        out += l == line ? text : rest.substr(0, end);
        rest.erase(0, end);
    }
    return out;
}

TEST(MsgFile, MalformedFilesAreRefusedNamingTheLine) {
    StepRecords square;
    std::string fault;
    ASSERT_TRUE(ReadText(kSquare, square, fault)) << fault;
    EXPECT_EQ(square.nodes.size(), 4u);
    EXPECT_EQ(square.loopCount, 1);
    EXPECT_EQ(square.refinementSteps, 1);
    EXPECT_EQ(square.cells.size(), 2u);
    ASSERT_EQ(square.segments.size(), 4u);
    EXPECT_EQ(square.cells[0].area, 0.5);
    EXPECT_EQ(square.nodes[1].ux, 5.0979e-05);

    const struct {
        std::string text;
        const char* fault;
    } cases[] = {
        {Square(1, "     4     1     4     1     1    -2\n"), "line 1: the cell count -2 is negative"},
        {Square(1, "    -4     1     4     1     1     2\n"), "line 1: the node count -4 is negative"},
        {Square(1, "     0     0     0     1     1     0\n"), "line 1: the file holds no nodes"},
        {Square(6, "1  -1\n"), "line 6: the member count -1 is negative"},
        {Square(3, "     0   0.0000E+00   1.0000E+00\n"), "line 3: node 0 is outside 1 to 4"},
        {Square(9, "     3     5\n"), "line 9: node 5 is outside 1 to 4"},
        {Square(12, "     2     3     5     1\n"), "line 12: node 5 is outside 1 to 4"},
        {Square(20, "     4   4.7603E-05  -7.0107E-06   0.0000E+00\n"), "line 20: node 4 comes twice in the strain lines"},
        {Square(5, "     1   1.0000E+00   1.0000E+00\n"), "line 5: node 1 comes twice in the node lines"},
        {Square(21, "", true), "line 21: the file ends before the stress lines"},
        {Square(23, "", true), "line 23: the file ends in the stress lines"},
        {Square(16, "     3   4.4228E-05  -3.6352E-O6   0.0000E+00\n"), "line 16: \"-3.6352E-O6\" is not a number"},
        {Square(16, std::string("     3   4.4228E-05  -3.6352E-06") + std::string(5000, 'x') + "   0.0000E+00\n"),
         "line 16: \"-3.6352E-06xxxxxxxxxxxxx...\" is not a number"},
        {Square(11, "     1     1     2     3x\n"), "line 11: \"3x\" is not an integer"},
        {Square(11, "     1     1     2 99999999999\n"), "line 11: \"99999999999\" is too large an integer"},
        // What a writer of "%6d" fields leaves of 100000 and more after a number.
        {Square(1, "     4     1     4     1     1123456\n"),
         "line 1: integer fields run together in \"1123456\" (5 numbers where 6 are due)"},
        {Square(11, "     1100000     2     3\n"),
         "line 11: integer fields run together in \"1100000\" (3 numbers where 4 are due)"},
        {Square(1, "2147483647     1     4     1     1     2\n"),
         "line 1: 2147483647 nodes and 2 cells need 6442450949 numbers; the file holds 86 more"},
        {Square(1, "     4     1     4     1     1 2147483647\n"),
         "line 1: 4 nodes and 2147483647 cells need 8589934600 numbers; the file holds 86 more"},
        // Checked as strictly as the binary reader: a node needs a finite place (a number
        // beyond the doubles reads as an infinity), and nothing follows the stress lines.
        {Square(3, "     4         nan   1.0000E+00\n"), "line 3: node 4 has a coordinate that is not finite"},
        {Square(4, "     2   1.0000E+00       -inf\n"), "line 4: node 2 has a coordinate that is not finite"},
        {Square(5, "     3   1.0000E+999  1.0000E+00\n"), "line 5: node 3 has a coordinate that is not finite"},
        {std::string(kSquare) + "\n     5   1.0000E+01\n", "line 26: \"5\" follows the stress lines"},
        {std::string(kSquare) + "end", "line 25: \"end\" follows the stress lines"},
        {Square(6, "1  2147483647\n"),
         "line 6: a loop of 2147483647 members needs 4294967294 numbers; the file holds 72 more"},
    };
    for (const auto& c : cases) {
        StepRecords r;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(ReadText(c.text, r, fault)) << c.fault;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.fault;
        EXPECT_EQ(fault, c.fault);
    }
}

}  // namespace
