// Every malformed input ends in a message that names the problem, never in a crash.
#include <gtest/gtest.h>

#include "kernel/AnalysisModel.h"
#include "kernel/Reporter.h"
#include "tests/kernel/ModelFixtures.h"

using namespace quarn;
using namespace quarn_test;
using namespace std::string_literals;

namespace {

// One refused input: a label for failure output, the mesh and analysis texts, and a fragment that
// the console text must contain, so wording around it may change.
struct Case {
    const char* name;
    std::string mesh;
    std::string analysis;
    const char* message;  // a part of the console text
};

// Keeps the first keep characters to make a file that stops early; a keep beyond the size returns
// the whole text.
std::string Cut(const std::string& text, std::size_t keep) { return text.substr(0, keep); }

}  // namespace

// Each case is read into a fresh model in the temporary folder; ReadInput must return 0 and the
// console must hold the case's fragment.
TEST(MalformedInput, EachFileProblemGivesItsMessage) {
    ScopedTempDir dir;
    // The 2 by 2 grid has 9 nodes, one loop of 8 members and 8 cells, so its first line is "9 1
    // 8".
    const std::string mesh = GridMesh(2, 2);
    const std::string analysis = ElasticAnalysis("1\n3 0.0 0.0 1.0 0.0\n0\n1\n1 0.0 0.0 3 0.0 0.0\n0\n");
    // Cuts after the newline that ends the last node record, just before the loop header "1 8", so
    // cases supply their own loop and cells.
    const std::string nodesEnd = mesh.substr(0, mesh.find("\n1 8\n") + 1);
    std::string twice = mesh;
    // Turns node 2's record into a second node 1; the 9 replaced characters are exactly "2 1.0
    // 0.0".
    twice.replace(twice.find("2 1.0 0.0"), 9, "1 1.0 0.0");
    // Cell 7 is 5 6 9; cell 8 (5 9 8) becomes a copy of it.
    const std::string body = mesh.substr(0, mesh.size() - 2);
    std::string sameCell = body, sameCellReversed = body;
    // "9 5 6" is cell 7 rotated and "6 5 9" is cell 7 reversed; both must count as the same
    // vertices.
    sameCell.replace(sameCell.find("8 5 9 8"), 7, "8 9 5 6");
    sameCellReversed.replace(sameCellReversed.find("8 5 9 8"), 7, "8 6 5 9");
    // Member lists naming all 9 nodes and all 8 cells, for a block A that takes the whole mesh.
    const std::string allNodes = "1 2 3 4 5 6 7 8 9\n", allCells = "1 2 3 4 5 6 7 8\n";

    const Case cases[] = {
        {"truncated after the counts", "9 1 8\n", analysis, "the node count 9 is more than the rest of the file holds"},
        {"truncated inside the nodes", Cut(mesh, 75), analysis, "the file ends where"},
        {"truncated inside the cells", Cut(mesh, mesh.size() - 12), analysis, "the file ends where"},
        {"node id out of range", "9 1 8\n10 0 0\n" + mesh.substr(mesh.find('\n', 6) + 1), analysis,
         "\"t.tem\", line 2: node number 10 is outside 1..9"},
        {"node listed twice", twice, analysis, "node 1 is listed twice"},
        {"vertex -1", nodesEnd + "1 8\n1 1\n2 2\n3 3\n4 6\n5 9\n6 8\n7 7\n8 4\n1 1 -1 5\n", analysis,
         "vertex 2 of cell 1 -1 is outside 1..9"},
        {"negative count", "-4 1 8\n", analysis, "the node count -4 is negative"},
        {"count beyond the file", "90000 1 8\n1 0 0\n", analysis, "more than the rest of the file holds"},
        {"loop of two members", nodesEnd + "1 2\n1 1\n2 2\n", analysis, "a closed loop needs at least 3"},
        {"not a number", "9 1 x8" + mesh.substr(5), analysis, "the cell count \"x8\" is not an integer"},
        {"count beyond int", "9 1 2147483648" + mesh.substr(5), analysis,
         "the cell count \"2147483648\" is too large: the largest integer the file can hold is 2147483647"},
        {"count beyond long", "9 1 99999999999999999999" + mesh.substr(5), analysis,
         "the cell count \"99999999999999999999\" is too large: the largest integer the file can hold is "
         "2147483647"},
        {"vertex below int", nodesEnd + "1 8\n1 1\n2 2\n3 3\n4 6\n5 9\n6 8\n7 7\n8 4\n1 1 -2147483649 5\n", analysis,
         "vertex 2 of cell 1 \"-2147483649\" is too small: the smallest integer the file can hold is -2147483648"},
        {"block count 0", body + "0\n", analysis, "the block count 0 is below 1"},
        {"no nodes", "0 0 0\n", analysis, "Error: file \"t.tem\", line 1: the mesh has no nodes."},
        {"no cells", "3 0 0\n1 0 0\n2 1 0\n3 0 1\n", analysis, "\"t.tem\", line 1: the mesh has no cells"},
        {"block without nodes", body + "2\nA 9 8 1 0\n" + allNodes + allCells + "B 0 1 1 0\n8\n", analysis,
         "\"t.tem\", line 32: block 2 has no nodes"},
        {"block without cells", body + "2\nA 9 8 1 0\n" + allNodes + allCells + "B 1 0 1 0\n8\n", analysis,
         "\"t.tem\", line 32: block 2 has no cells"},
        {"block count beyond the file", body + "2147483647\n", analysis,
         "line 28: the block count 2147483647 is more than the rest of the file holds"},
        {"block count of 50 million", body + "50000000\n1\n0\n", analysis,
         "the block count 50000000 is more than the rest of the file holds"},
        {"cell listed twice", sameCell, analysis, "line 27: cells 7 and 8 have the same vertices 5, 6 and 9"},
        {"cell listed twice, reversed", sameCellReversed, analysis, "cells 7 and 8 have the same vertices 5, 6 and 9"},
        {"text after the phase-interface count", body + "1\n1\n0\n1 8 2\n", analysis,
         "\"t.tem\", line 31: unexpected text \"1\" after the phase-interface count, where the file should end"},
        {"text after the phase interfaces", body + "1\n2\n1 4 1\n1 2 3 4\n2 4 1\n5 6 7 8\n1\n1 1 1 2\n5\n6\n", analysis,
         "line 37: unexpected text \"6\" after the phase interfaces"},
        {"prescribed-line count below its lines", mesh,
         ElasticAnalysis("0\n0\n0\n1\n1 2 0.0 0.0 1\n3 0.0\n6 0.0\n2 2 0.0 0.0 1\n6 0.0\n9 0.0\n"),
         "\"t.in\", line 11: unexpected text \"1\" after the gravity record, where the file should end"},
        {"text after the gravity record", mesh, analysis + "x\n",
         "line 11: unexpected text \"x\" after the gravity record"},
        {"block name leaving the folder",
         body + "2\n../x 1 1 1 0\n1\n1\nB 1 1 1 0\n2\n2\n", analysis,
         "cannot name files in the working folder"},
        {"unknown material word", mesh, "1 0\n1\nRubber Hyper 1.0 0.3 1.0\n0\n0\n0\n0\n0\n",
         "Material model can not be recognized.\n"},
        {"plastic yield stress 0", mesh, "1 0\n1\nSteel Plastic 2.0e5 0.3 1.0 0.0\n0\n0\n0\n0\n0\n",
         "line 3: the yield stress of material 1 must be positive"},
        {"plastic yield stress -250", mesh, "1 0\n1\nSteel Plastic 2.0e5 0.3 1.0 -250\n0\n0\n0\n0\n0\n",
         "the yield stress of material 1 must be positive"},
        {"plastic yield stress inf", mesh, "1 0\n1\nSteel Plastic 2.0e5 0.3 1.0 inf\n0\n0\n0\n0\n0\n",
         "the yield stress of material 1 \"inf\" is not a finite number"},
        {"problem type 7", mesh, "7 0\n" + analysis.substr(4), "the problem type 7 is outside 0..2"},
        {"Poisson's ratio 0.5 in plane strain", mesh, "2 0\n1\nM Elastic 1.0 0.5 1.0\n0\n0\n0\n0\n0\n",
         "Poisson's ratio of material 1 must lie above -1 and below 0.5 in plane strain"},
        {"prescribed type 4", mesh, ElasticAnalysis("0\n0\n1\n1 0.0 0.0 4 1.0\n0\n"),
         "the type of prescribed node 1 4 is outside 1..3"},
        {"analysis truncated in the materials", mesh, Cut(analysis, 20), "the file ends where"},
        {"analysis truncated in the conditions", mesh, Cut(analysis, analysis.size() - 8), "the file ends where"},
        {"analysis without the gravity flag", mesh, Cut(analysis, analysis.size() - 2),
         "the file ends where the gravity flag was expected"},
        {"load node out of range", mesh, ElasticAnalysis("1\n30 0.0 0.0 1.0 0.0\n0\n0\n0\n"),
         "the node of point load 1 30 is outside 1..9"},
        // A NUL inside a number ended the conversion there and the rest went unseen.
        {"NUL inside a count", "9 1 8\0005"s + mesh.substr(5), analysis, "the cell count \"8\\x005\" is not an integer"},
        {"NUL inside a real", mesh, "1 0\n1\nSteel Elastic 2.0\000e5 0.3 7.8\n0\n0\n0\n0\n0\n"s,
         "Young's modulus of material 1 \"2.0\\x00e5\" is not a finite number"},
        {"phase group with material 3 of 1",
         body + "1\n2\n1 4 3\n1 2 3 4\n2 4 1\n5 6 7 8\n", analysis,
         "cell 1 uses material 3, but the file defines 1"},
    };
    // A new model for each case keeps nothing from an earlier refused read.
    for (const Case& c : cases) {
        AnalysisModel m;
        std::string out;
        // Only the return value and the console text are checked, not the state the model is left
        // in.
        EXPECT_EQ(LoadModel(m, c.mesh, c.analysis, &out), 0) << c.name;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.name << ": " << out;
    }
}

// These files parse, and the refusal comes from SetUp, which checks each load or prescribed line
// against the boundary loops; the mesh field is unused since every case takes GridMesh(2, 2).
TEST(MalformedInput, LinesThatDoNotRunAlongOneLoopAreRefusedAtSetUp) {
    ScopedTempDir dir;
    // In the 2 by 2 grid node 5 is the interior centre and the loop runs 1 2 3 6 9 8 7 4, so a
    // line touching 5 or naming 3 twice cannot follow it.
    const Case cases[] = {
        {"load line ending inside", "", ElasticAnalysis("0\n1\n1 2 0.0 0.0\n1 0.0 1.0\n5 0.0 1.0\n0\n0\n"),
         "ends at a node that lies on no boundary loop"},
        {"load line starting inside", "", ElasticAnalysis("0\n1\n1 2 0.0 0.0\n5 0.0 1.0\n3 0.0 1.0\n0\n0\n"),
         "does not run along one boundary loop"},
        {"prescribed line starting inside", "", ElasticAnalysis("0\n0\n0\n1\n1 2 0.0 0.0 1\n5 0.0\n9 0.0\n"),
         "does not run along one boundary loop"},
        {"load line node repeated", "", ElasticAnalysis("0\n1\n1 2 0.0 0.0\n3 0.0 1.0\n3 0.0 1.0\n0\n0\n"),
         "node 3 follows itself"},
    };
    for (const Case& c : cases) {
        AnalysisModel m;
        std::string out;
        // LoadAndSetUp is false when reading or set-up fails, and its text joins both steps'
        // console output.
        EXPECT_FALSE(LoadAndSetUp(m, GridMesh(2, 2), c.analysis, &out)) << c.name;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.name << ": " << out;
    }
}

// The files are opened mesh first, and each missing one is named by the name MakeFileNames built.
TEST(MalformedInput, MissingFilesAreNamed) {
    ScopedTempDir dir;
    AnalysisModel m;
    m.SetBaseName("absent.in");
    m.MakeFileNames();
    ReportCapture report;
    // With neither file present, the mesh file is the one reported.
    EXPECT_EQ(m.ReadInput(), 0);
    EXPECT_NE(report.Take().find("cannot open the mesh file \"absent.tem\""), std::string::npos);
    // Once the mesh exists, reading gets as far as the analysis file and reports that instead.
    WriteFile("absent.tem", GridMesh(1, 1));
    EXPECT_EQ(m.ReadInput(), 0);
    EXPECT_NE(report.Take().find("cannot open the analysis file \"absent.in\""), std::string::npos);
}
