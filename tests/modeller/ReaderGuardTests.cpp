// What the readers refuse so that no file hands the model a shape the view cannot draw, a
// loop the mesher cannot close or coefficients it cannot meet in reasonable time; and what
// the analysis file leaves out when a condition has no boundary to go with.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "modeller/model/BriselDoc.h"
#include "modeller/model/ConditionRecord.h"
#include "modeller/model/ModelArchive.h"
#include "modeller/model/WriteReport.h"
#include "tests/modeller/ModelFixtures.h"
#include "tests/modeller/RecordingWindow.h"
#include "tests/support/TestSupport.h"

using namespace brisel::model;
using quarn_gen::ModelBuilder;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
const char* const kNotCorrect = "The file format was not correct";

std::string Archive(const std::vector<CEntity*>& entities) {
    ArchiveWriter writer;
    writer.WriteInt32(static_cast<std::int32_t>(entities.size()));
    for (const CEntity* entity : entities) entity->Serialize(writer);
    return writer.Bytes();
}

// Opens the text as a project; 1 when it was read. The messages shown go to `shown`.
int OpenText(const std::string& text, CBriselDoc& doc, std::vector<std::string>* shown = nullptr) {
    quarn_test::WriteFile("case.proj", text);
    RecordingWindow window;
    const int opened = doc.OpenProject("case.proj", window);
    if (shown) *shown = window.messages;
    return opened;
}

TEST(ReaderGuards, AnArchiveGivesADrawingWhoseProjectReopens) {
    quarn_test::ScopedTempDir folder;
    struct Case {
        const char* what;
        const char* type;
        double v[5];  // first point, second point (an arc's angles), radius
        bool refused;
    };
    const std::vector<Case> cases = {
        {"line", "LINE", {0, 0, 3, 4, 0}, false},
        {"circle", "CIRCLE", {1, 2, 0, 0, 0.5}, false},
        {"arc of a quarter", "ARC", {0, 0, 0, kHalfPi, 1}, false},
        {"arc of one turn", "ARC", {0, 0, 0.5, 0.5 + kTwoPi, 1}, false},
        {"arc running backwards", "ARC", {0, 0, 3, 1, 1}, false},
        {"square of a drag", "SQUARE", {0, 0, 1, 1, 0}, false},
        {"arc of 1e9 rad", "ARC", {0, 0, 0, 1e9, 1}, true},
        {"arc just over one turn", "ARC", {0, 0, 0, kTwoPi + 1e-6, 1}, true},
        {"arc of NaN sweep", "ARC", {0, 0, 0, kNaN, 1}, true},
        {"arc of infinite radius", "ARC", {0, 0, 0, 1, kInf}, true},
        {"line to infinity", "LINE", {0, 0, kInf, 0, 0}, true},
        {"circle of NaN centre", "CIRCLE", {kNaN, 0, 0, 0, 1}, true},
        {"line with a NaN in its unused radius", "LINE", {0, 0, 1, 0, kNaN}, true},
    };
    for (const Case& c : cases) {
        CEntity entity(c.type, c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], 0x800000, "a label", 1);
        CEntity line("LINE", 5, 5, 6, 6, 0.0, 255, "", 0);
        const std::string bytes = Archive({&line, &entity});

        CBriselDoc drawing;
        ArchiveReader reader(bytes);
        const bool read = drawing.Serialize(reader);
        EXPECT_EQ(!read, c.refused) << c.what;
        if (!read) {
            EXPECT_EQ(drawing.GetEntityCount(), 0) << c.what;
            continue;
        }
        // What was read is saved as a project and opened again, shape for shape.
        const std::string text = drawing.ProjectText();
        CBriselDoc reopened;
        std::vector<std::string> shown;
        EXPECT_EQ(OpenText(text, reopened, &shown), 1) << c.what;
        EXPECT_TRUE(shown.empty()) << c.what;
        EXPECT_EQ(reopened.ProjectText(), text) << c.what;
    }
}

// Two lines of the unit square's outline, the other two and a circle, each line numbered
// as below; the sections under test follow.
std::string SquareProject(const std::string& sections) {
    return "5\nLINE\n0 0 1 0\nLINE\n1 0 1 1\nLINE\n0 1 1 1\nLINE\n0 1 0 0\nCIRCLE\n0.5 0.5 0.25\n"
           "0\nExtendedFileFormat\nVersion 2 1 1\n" +
           sections;
}

TEST(ReaderGuards, ABoundaryMustJoinEndToEnd) {
    quarn_test::ScopedTempDir folder;
    // Line 2 runs from (0, 1) to (1, 1): the loop takes it backwards.
    const std::vector<std::pair<const char*, std::string>> opened = {
        {"square with its top reversed", "Boundary 8 0 0 1 0 2 1 3 0\n"},
        {"square and a round hole", "Boundary 8 0 0 1 0 2 1 3 0\nBoundary 2 4 0\n"},
        {"square listed from another corner", "Boundary 8 2 1 3 0 0 0 1 0\n"},
        {"square run clockwise", "Boundary 8 3 1 2 0 1 1 0 1\n"},
    };
    for (const auto& [what, section] : opened) {
        CBriselDoc doc;
        std::vector<std::string> shown;
        EXPECT_EQ(OpenText(SquareProject(section), doc, &shown), 1) << what;
        EXPECT_TRUE(shown.empty()) << what;
        EXPECT_EQ(doc.DiscretizeDomain(), 1) << what;
    }
    // Ends that miss each other by less than Select boundary's chaining bridges.
    CBriselDoc gaps;
    EXPECT_EQ(OpenText("4\nLINE\n0 0 1 0\nLINE\n1.01 0 1 1\nLINE\n1 1 0 1.0005\nLINE\n0 1 0 0.009\n0\n"
                       "ExtendedFileFormat\nVersion 2 1 1\nBoundary 8 0 0 1 0 2 0 3 0\n",
                       gaps),
              1);
    EXPECT_EQ(gaps.DiscretizeDomain(), 1);

    const std::vector<std::tuple<const char*, std::string, std::string>> refused = {
        {"top taken forwards", "Boundary 8 0 0 1 0 2 0 3 0\n",
         "Boundary 1: piece 2 ends at (1, 1), and piece 3 starts at (0, 1)."},
        {"pieces out of order", "Boundary 8 0 0 2 1 1 0 3 0\n",
         "Boundary 1: piece 1 ends at (1, 0), and piece 2 starts at (1, 1)."},
        {"an open chain", "Boundary 6 0 0 1 0 2 1\n",
         "Boundary 1: piece 3 ends at (0, 1), and piece 1 starts at (0, 0)."},
        {"a lone line", "Boundary 2 0 0\n", "Boundary 1: piece 1 ends at (1, 0), and piece 1 starts at (0, 0)."},
        {"a circle in a chain", "Boundary 10 0 0 1 0 2 1 3 0 4 0\n",
         "Boundary 1: a circle makes a boundary on its own."},
        {"the second of two", "Boundary 2 4 0\nBoundary 6 0 0 1 0 3 0\n",
         "Boundary 2: piece 2 ends at (1, 1), and piece 3 starts at (0, 1)."},
    };
    for (const auto& [what, section, reason] : refused) {
        CBriselDoc doc;
        std::vector<std::string> shown;
        // A good section follows, so the file is not merely cut short.
        EXPECT_EQ(OpenText(SquareProject(section + "Beta 1 1.0\n"), doc, &shown), 0) << what;
        EXPECT_EQ(shown, std::vector<std::string>{std::string(kNotCorrect) + "\n" + reason}) << what;
        EXPECT_EQ(doc.GetEntityCount() + doc.GetBoundaryCount(), 0) << what;
    }

    // A boundary cut off at the end of the file is a loop that does not close.
    CBriselDoc cut;
    std::vector<std::string> shown;
    EXPECT_EQ(OpenText(SquareProject("Boundary 8 0 0 1 0 2"), cut, &shown), 0);
    EXPECT_EQ(shown, std::vector<std::string>{std::string(kNotCorrect) +
                                              "\nBoundary 1: piece 2 ends at (1, 1), and piece 1 starts at (0, 0)."});
}

TEST(ReaderGuards, JoinFaultJudgesALoopBeingBuilt) {
    Model m;
    EXPECT_EQ(m.Loop({})->JoinFault(), "");
    EXPECT_EQ(m.Loop({m.Circle(0, 0, 1)})->JoinFault(), "");
    EXPECT_EQ(m.Loop(m.Polygon({{0, 0}, {1, 0}, {1, 1}}))->JoinFault(), "");
    // Half a unit of gap closes a loop of 1000 across (the chaining reaches 1 there), not
    // one of 10.
    const auto gapped = [&m](double size, double gap) {
        return m.Loop({m.Line(0, 0, size, 0), m.Line(size, gap, 0, size), m.Line(0, size, 0, 0)})->JoinFault();
    };
    EXPECT_EQ(gapped(1000, 0.5), "");
    EXPECT_EQ(gapped(1000, 2), "piece 1 ends at (1000, 0), and piece 2 starts at (1000, 2).");
    EXPECT_EQ(gapped(10, 0.5), "piece 1 ends at (10, 0), and piece 2 starts at (10, 0.5).");
    // The last piece must lead back to the first.
    const std::vector<CEntity*> open = m.Polygon({{0, 0}, {1, 0}, {1, 1}});
    EXPECT_EQ(m.Loop({open[0], open[1]})->JoinFault(), "piece 2 ends at (1, 1), and piece 1 starts at (0, 0).");
    EXPECT_EQ(m.Loop({m.Line(0, 0, 1, 0), m.Circle(5, 5, 1)})->JoinFault(), "a circle makes a boundary on its own.");
}

TEST(ReaderGuards, MeshCoefficientsTheMesherMeetsInSeconds) {
    quarn_test::ScopedTempDir folder;
    const std::string tail = "SourceNode 4 0.5 0.5 0.1 1\n";
    const std::vector<std::tuple<const char*, std::string, double, double>> opened = {
        {"coefficients of a new document", "Alpha 1 0.75\nBeta 1 1\n", 0.75, 1.0},
        {"alpha just above its floor", "Alpha 1 0.2000001\n", 0.2000001, 1.0},
        {"small and large beta", "Beta 1 1e-9\nAlpha 1 1e9\n", 1e9, 1e-9},
        {"beta that the file keeps as 1e-12", "Beta 1 6e-13\n", 0.75, 6e-13},
    };
    for (const auto& [what, section, alpha, beta] : opened) {
        CBriselDoc doc;
        EXPECT_EQ(OpenText(SquareProject(section + tail), doc), 1) << what;
        EXPECT_EQ(doc.m_dAlpha, alpha) << what;
        EXPECT_EQ(doc.m_dBeta, beta) << what;
    }
    // Also a value above its floor only by digits that the twelve decimals of the project
    // file drop: the save would write one that is refused.
    const std::vector<std::tuple<const char*, std::string, std::string>> refused = {
        {"alpha 0", "Alpha 1 0\n", "Line 15: Alpha must be greater than 0.2."},
        {"alpha at its floor", "Alpha 1 0.2\n", "Line 15: Alpha must be greater than 0.2."},
        {"alpha 0.02", "Alpha 1 0.02\n", "Line 15: Alpha must be greater than 0.2."},
        {"negative alpha", "Alpha 1 -1\n", "Line 15: Alpha must be greater than 0.2."},
        {"alpha saved as its floor", "Alpha 1 0.2000000000004\n", "Line 15: Alpha must be greater than 0.2."},
        {"beta 0", "Beta 1 0\n", "Line 15: Beta must be greater than 0."},
        {"negative beta", "Beta 1 -0.5\n", "Line 15: Beta must be greater than 0."},
        {"beta below the smallest normal double", "Beta 1\n1e-320\n", "Line 16: Beta must be greater than 0."},
        {"beta saved as 0", "Beta 1 4e-13\n", "Line 15: Beta must be greater than 0."},
    };
    for (const auto& [what, section, reason] : refused) {
        CBriselDoc doc;
        std::vector<std::string> shown;
        EXPECT_EQ(OpenText(SquareProject(section + tail), doc, &shown), 0) << what;
        EXPECT_EQ(shown, std::vector<std::string>{std::string(kNotCorrect) + "\n" + reason}) << what;
        EXPECT_EQ(doc.m_dAlpha, 0.75) << what;
        EXPECT_EQ(doc.m_dBeta, 1.0) << what;
    }
}

// What opens saves a file that opens again, and the same: the bundled examples to the byte,
// a Beta the file rounds up at the first save and keeps from then on.
TEST(ReaderGuards, WhatOpensSavesAFileThatOpensAgain) {
    quarn_test::ScopedTempDir folder;
    std::vector<std::string> projects;
    for (const char* example :
         {"cantilever/cantilever.proj", "plate-with-hole/plate.proj", "bracket/bracket.proj"})
        projects.push_back(quarn_test::ReadFile(std::string(QUARN_SOURCE_DIR) + "/examples/" + example));
    projects.push_back(SquareProject("Beta 1 6e-13\nBoundary 8 0 0 1 0 2 1 3 0\n"));
    for (const std::string& project : projects) {
        CBriselDoc first;
        std::vector<std::string> shown;
        ASSERT_EQ(OpenText(project, first, &shown), 1) << project;
        EXPECT_TRUE(shown.empty()) << project;
        const std::string saved = first.ProjectText();
        CBriselDoc second;
        ASSERT_EQ(OpenText(saved, second, &shown), 1) << saved;
        EXPECT_TRUE(shown.empty()) << saved;
        EXPECT_EQ(second.ProjectText(), saved);
        if (project.find("6e-13") == std::string::npos) {
            EXPECT_EQ(saved, project);
        }
    }
}

TEST(ReaderGuards, AConditionOffEveryBoundaryIsLeftOutWithAWarning) {
    quarn_test::ScopedTempDir folder;
    CBriselDoc plain, stray;
    ASSERT_TRUE(quarn_gen::BuildPlateWithHole(plain));
    ASSERT_TRUE(quarn_gen::BuildPlateWithHole(stray));
    // A loaded line beside the plate, in no boundary, and a fixed circle likewise.
    ModelBuilder build(stray);
    build.Condition(build.Line(12, 0, 12, 10), quarn_gen::ConditionValues(ConditionKinds::kIntensiveLoading, 0.5, -1, 5, 0));
    build.Condition(build.Circle(20, 5, 1),
                    quarn_gen::ConditionValues(ConditionKinds::kDistributedDisplacement, 0, 0.5, 0, 0));

    WriteReport plainReport, strayReport;
    ASSERT_EQ(plain.WriteSolverFiles("plain", plainReport), 1) << plainReport.error;
    ASSERT_EQ(stray.WriteSolverFiles("stray", strayReport), 1) << strayReport.error;
    EXPECT_TRUE(plainReport.warnings.empty());
    EXPECT_EQ(strayReport.warnings,
              (std::vector<std::string>{
                  "The conditions on entity 6 (a LINE) were left out of the analysis file: it belongs to no boundary.",
                  "The conditions on entity 7 (a CIRCLE) were left out of the analysis file: it belongs to no boundary."}));
    EXPECT_EQ(quarn_test::ReadFile("stray.in"), quarn_test::ReadFile("plain.in"));
    EXPECT_EQ(quarn_test::ReadFile("stray.tem"), quarn_test::ReadFile("plain.tem"));
}

}  // namespace
