// The project file: saved, opened into an empty document and saved again to the same bytes;
// the solver files after reopening equal the first ones; what the reader tolerates and what
// it refuses, and the state it leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "modeller/model/BoundaryCondition.h"
#include "modeller/model/BriselDoc.h"
#include "modeller/model/ConditionRecord.h"
#include "tests/modeller/ModelFixtures.h"
#include "tests/modeller/RecordingWindow.h"
#include "tests/support/TestSupport.h"
#include "modeller/model/TextFormat.h"
#include "modeller/model/WriteReport.h"

using namespace brisel::model;

using quarn_gen::ModelBuilder;
using namespace std::string_literals;

namespace {

// A region bounded below by three lines and above by a half circle, with a round hole, two
// seed nodes, one condition of every kind, user weights, and a square left over from a drag.
void BuildProject(CBriselDoc& doc) {
    ModelBuilder build(doc);
    CEntity* bottom = build.Line(0, 0, 10, 0);
    CEntity* right = build.Line(10, 0, 10, 5);
    doc.AddEntity("SQUARE", 1, 1, 2, 2, 0.0, 255, "", 1);
    CEntity* top = build.Arc(5, 5, 5, 0.0, kPi);
    CEntity* left = build.Line(0, 5, 0, 0);
    CEntity* hole = build.Circle(5, 4, 1.25);
    build.Loop({bottom, right, top, left});
    build.Loop({hole});
    bottom->SetDefaultWeights(0.5, 0.75);
    build.Seed(3, 2, 0.3, 1.5);
    build.Seed(7, 6.5, 0.4, 1);

    ConditionRecord fixed = quarn_gen::ConditionValues(ConditionKinds::kDistributedDisplacement, 0.0, 1.0, 0.0, 0.0);
    fixed.direction = 0;
    build.Condition(left, fixed);
    ConditionRecord support = quarn_gen::ConditionValues(ConditionKinds::kIntensiveDisplacement, 0.5, -1.0, 0.0, 0.0);
    support.direction = 1;
    support.oppositeSide = 1;
    build.Condition(bottom, support);
    ConditionRecord pull = quarn_gen::ConditionValues(ConditionKinds::kDistributedLoading, 0.25, 0.75, 1.0, 2.0);
    pull.fixedAngle = 1;
    pull.reversed = 1;
    pull.startWeight = 0.25;
    build.Condition(right, pull);
    ConditionRecord push = quarn_gen::ConditionValues(ConditionKinds::kIntensiveLoading, 0.5, -1.0, -3.0, 0.0);
    push.angle = 0.125;
    build.Condition(top, push);
    doc.m_dAlpha = 0.8;
    doc.m_dBeta = 1.125;
}

struct Counts {
    int entities, boundaries, seeds, conditions;
};

Counts CountsOf(const CBriselDoc& doc) {
    Counts c{doc.GetEntityCount(), doc.GetBoundaryCount(), static_cast<int>(doc.GetSourceNodes().size()), 0};
    for (int i = 0; i < doc.GetEntityCount(); ++i) c.conditions += static_cast<int>(doc.GetEntity(i)->GetConditions().size());
    return c;
}

// A project of two lines and a boundary-free model around the section under test.
std::string SmallProject(const std::string& sections) {
    return "2\nLINE\n0 0 1 0\nLINE\n1 0 1 1\n0\nExtendedFileFormat\nVersion 2 1 1\n" + sections;
}

}  // namespace

TEST(ProjectFile, SavedOpenedAndSavedAgainGivesTheSameFiles) {
    quarn_test::ScopedTempDir folder;
    CBriselDoc first;
    BuildProject(first);
    ASSERT_EQ(first.DiscretizeDomain(), 1) << first.GetDomain().GetMessage();
    RecordingWindow window;
    ASSERT_EQ(first.SaveProject(folder.Path() + "/first.proj", window), 1) << window.messages.front();
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(window.title, "first.proj");
    EXPECT_EQ(first.m_strProjectFolder, folder.Path() + "/");
    EXPECT_EQ(first.m_strBasePath, folder.Path() + "/first");
    const std::string project = quarn_test::ReadFile("first.proj");
    // The square has no section and no number: five entities, the arc fourth (number 2).
    EXPECT_EQ(project.rfind("5\nLINE\n", 0), 0u);
    EXPECT_NE(project.find("\nBoundary 8\n   0 0\n   1 0\n   2 0\n   3 0\n"), std::string::npos) << project;
    EXPECT_NE(project.find("\nEntityDefaultWeight 10\n"), std::string::npos);

    CBriselDoc second;
    RecordingWindow opener(folder.Path() + "/first.proj");
    second.OnOpenProject(opener);
    EXPECT_TRUE(opener.messages.empty()) << opener.messages.front();
    EXPECT_EQ(opener.title, "first.proj");
    // The file is read aside, so the window is shown the model once, when it is read.
    EXPECT_EQ(opener.replaced, 1);
    EXPECT_TRUE(second.m_bRepaint);
    const Counts counts = CountsOf(second);
    EXPECT_EQ(counts.entities, 5);
    EXPECT_EQ(counts.boundaries, 2);
    EXPECT_EQ(counts.seeds, 2);
    EXPECT_EQ(counts.conditions, 4);
    EXPECT_EQ(second.m_dAlpha, 0.8);
    EXPECT_EQ(second.m_dBeta, 1.125);
    // One record per entity read, then one per boundary.
    ASSERT_EQ(second.GetUndoStack().size(), 7u);
    EXPECT_EQ(second.GetUndoStack()[4]->GetName(), "create entity");
    EXPECT_EQ(second.GetUndoStack()[5]->GetName(), "create boundary");

    ASSERT_EQ(second.DiscretizeDomain(), 1) << second.GetDomain().GetMessage();
    WriteReport report;
    ASSERT_EQ(second.WriteProjectFiles("second", report), 1) << report.error;
    EXPECT_EQ(quarn_test::ReadFile("second.proj"), project);
    EXPECT_EQ(quarn_test::ReadFile("second.tem"), quarn_test::ReadFile("first.tem"));
    EXPECT_EQ(quarn_test::ReadFile("second.in"), quarn_test::ReadFile("first.in"));
}

TEST(ProjectFile, EmptyModelAndFileNames) {
    quarn_test::ScopedTempDir folder;
    CBriselDoc doc;
    EXPECT_EQ(doc.ProjectText().rfind("0\n0\nExtendedFileFormat\nVersion 2 1 1\nAlpha 1 ", 0), 0u);

    // Only a ".proj" ending leaves the name, and the title is the project file's name; paths
    // have no length limit.
    const std::string deep = folder.Path() + "/" + std::string(200, 'd') + "/" + std::string(200, 'e');
    std::filesystem::create_directories(deep);
    RecordingWindow window;
    EXPECT_EQ(doc.SaveProject(deep + "/v1.proj.bak", window), 0);  // no mesh: the solver files are refused
    EXPECT_EQ(doc.m_strBasePath, deep + "/v1.proj.bak");
    EXPECT_TRUE(quarn_test::FileExists(deep + "/v1.proj.bak.proj"));
    EXPECT_EQ(window.title, "v1.proj.bak.proj");
    ASSERT_EQ(window.captions, std::vector<std::string>{"Error"});
    EXPECT_EQ(window.messages[0], "The domain has no mesh; discretise it before the solver files are written.");

    CBriselDoc reopened;
    ModelBuilder(reopened).Line(0, 0, 1, 1);
    RecordingWindow opener;
    EXPECT_EQ(reopened.OpenProject(deep + "/v1.proj.bak.proj", opener), 1);
    EXPECT_EQ(reopened.m_strBasePath, deep + "/v1.proj.bak");
    EXPECT_EQ(reopened.GetEntityCount(), 0);
    EXPECT_TRUE(reopened.GetUndoStack().empty());

    // Cancel in the dialog does nothing; the dialog opens in the project folder.
    ModelBuilder(reopened).Line(0, 0, 1, 1);
    RecordingWindow cancel;
    reopened.OnOpenProject(cancel);
    EXPECT_EQ(cancel.dialogFolder, deep + "/");
    EXPECT_EQ(cancel.replaced, 0);
    EXPECT_EQ(reopened.GetEntityCount(), 1);

    WriteReport report;
    EXPECT_EQ(doc.WriteProjectFiles("missing/x", report), 0);
    EXPECT_EQ(report.error, "Unable to open the following .proj file for writing\n'missing/x.proj' (No such file or directory)");
}

TEST(ProjectFile, ReaderTolerances) {
    quarn_test::ScopedTempDir folder;
    struct Case {
        const char* what;
        std::string text;
        int entities, boundaries, seeds, conditions;
        std::vector<std::string> messages;
    };
    const std::string oldWarning =
        "Warning: this file was written by older version of Quarn2D.\nThe boundary conditions are "
        "incompatible, and could not be read\nIf you overwrite this file, the original data will be lost";
    const std::vector<Case> cases = {
        {"unknown keyword skipped by its count", SmallProject("Future 3 a b c\nSourceNode 4 0.5 0.5 0.1 1\n"), 2, 0, 1, 0, {}},
        {"old format: entities only", "2\nLINE\n0 0 1 0\nLINE\n1 0 1 1\n3\nanything at all\n", 2, 0, 0, 0, {oldWarning}},
        {"a word of no shape counts as an entry", "2\nSQUARE\nLINE\n0 0 1 0\n0\n", 1, 0, 0, 0, {}},
        {"no marker after the old count", "1\nLINE\n0 0 1 0\n0\n", 1, 0, 0, 0, {}},
        {"values missing at the very end", SmallProject("SourceNode 4 0.5 0.5\n"), 2, 0, 0, 0, {}},
        {"condition cut off at the end", SmallProject("IntensiveLoading 8 0 0.5 0 0 0 1"), 2, 0, 0, 0, {}},
        {"fewer weights than entities", SmallProject("EntityDefaultWeight 2 0.5 0.25\n"), 2, 0, 0, 0, {}},
        {"condition", SmallProject("DistributedLoading 11 1 0 1 0 0 0 1 2 -1 -1 1\n"), 2, 0, 0, 1, {}},
    };
    for (const Case& c : cases) {
        quarn_test::WriteFile("case.proj", c.text);
        CBriselDoc doc;
        RecordingWindow window;
        EXPECT_EQ(doc.OpenProject("case.proj", window), 1) << c.what;
        const Counts counts = CountsOf(doc);
        EXPECT_EQ(counts.entities, c.entities) << c.what;
        EXPECT_EQ(counts.boundaries, c.boundaries) << c.what;
        EXPECT_EQ(counts.seeds, c.seeds) << c.what;
        EXPECT_EQ(counts.conditions, c.conditions) << c.what;
        EXPECT_EQ(window.messages, c.messages) << c.what;
    }

    // Weights go to the entities in order; the others keep none.
    quarn_test::WriteFile("w.proj", SmallProject("EntityDefaultWeight 2 0.5 0.25\n"));
    CBriselDoc doc;
    RecordingWindow window;
    ASSERT_EQ(doc.OpenProject("w.proj", window), 1);
    double start, end;
    doc.GetEntity(0)->GetDefaultWeights(start, end);
    EXPECT_EQ(start, 0.5);
    EXPECT_EQ(end, 0.25);
    doc.GetEntity(1)->GetDefaultWeights(start, end);
    EXPECT_EQ(start, -1.0);
    EXPECT_EQ(end, -1.0);
}

// A malformed file is refused with where reading stopped, and changes nothing of the model
// held before.
TEST(ProjectFile, MalformedFilesChangeNothing) {
    quarn_test::ScopedTempDir folder;
    // Each file goes wrong before its end (a good section follows), so none is a file cut short.
    const std::string after = "Beta 1 1.0\n";
    // Each case names the line where the reader stopped and what it expected there.
    const std::vector<std::tuple<const char*, std::string, std::string>> cases = {
        {"negative entity count", "-1\n0\n",
         "Line 1: \"-1\" is not the entity count (a whole number, 0 or more)."},
        {"more entities counted than present", "3\nLINE\n0 0 1 0\n",
         "Line 3: the file ends there, where entity 2 of 3 should follow."},
        {"entity number that is no number", "1\nLINE\n0 0 x 1\n0\n",
         "Line 3: \"x\" is not a finite number (value 3 of the LINE that is entity 1)."},
        {"entity number that is not finite", "1\nLINE\n0 0 nan 1\n0\n",
         "Line 3: \"nan\" is not a finite number (value 3 of the LINE that is entity 1)."},
        {"arc of many turns", "1\nARC\n0 0 1 0 1000000\n0\n",
         "Line 3: \"1000000\" is not an end angle within one turn of the start angle (ARC, entity 1)."},
        {"old condition count missing", "1\nCIRCLE\n0 0 1\n",
         "Line 3: the file ends there, where the condition count of older versions after the entity list (a whole number) should follow."},
        {"alpha not finite", SmallProject("Alpha 1 inf\n" + after),
         "Line 9: \"inf\" is not a finite number in the Alpha section."},
        {"a NUL inside a number", SmallProject("Alpha 1 1\0005\n"s + after),
         "Line 9: \"1\\x005\" is not a finite number in the Alpha section."},
        {"a NUL inside a keyword", SmallProject("Be\0ta -1\n"s + after),
         "Line 9: \"-1\" is not a value count of 0 or more in the Be\\x00ta section."},
        {"count that is no number", SmallProject("Alpha x 1\n" + after),
         "Line 9: \"x\" is not the value count (a whole number) in the Alpha section."},
        {"boundary entity beyond the count", SmallProject("Boundary 2 2 0\n" + after),
         "Line 9: \"2\" is not an entity number from 0 to 1 in the Boundary section."},
        {"boundary entity beyond the count at the end", SmallProject("Boundary 2 2 0"),
         "Line 9: \"2\" is not an entity number from 0 to 1 in the Boundary section."},
        {"boundary with a negative count", SmallProject("Boundary -2\n" + after),
         "Line 9: \"-2\" is not a value count of 0 or more in the Boundary section."},
        {"boundary orientation other than 0 or 1", SmallProject("Boundary 2 0 2\n" + after),
         "Line 9: \"2\" is not an orientation (0 or 1) in the Boundary section."},
        {"entity twice in a boundary", SmallProject("Boundary 4 0 0 0 0\n" + after),
         "Line 9: \"0\" is not an entity of no other boundary (entity 0 is in one already) in the Boundary section."},
        {"entity in two boundaries",
         "1\nCIRCLE\n0 0 1\n0\nExtendedFileFormat\nVersion 2 1 1\nBoundary 2 0 0\nBoundary 2 0 0\n" + after,
         "Line 8: \"0\" is not an entity of no other boundary (entity 0 is in one already) in the Boundary section."},
        {"condition on entity -1", SmallProject("IntensiveLoading 8 -1 0.5 0 0 0 1 -1 0\n" + after),
         "Line 9: \"-1\" is not an entity number from 0 to 1 in the IntensiveLoading section."},
        {"condition on entity 2 of 2", SmallProject("IntensiveDisplacement 7 2 0.5 0 2 0 -1 0\n" + after),
         "Line 9: \"2\" is not an entity number from 0 to 1 in the IntensiveDisplacement section."},
        {"condition parameter outside the entity", SmallProject("IntensiveLoading 8 0 1.5 0 0 0 1 -1 0\n" + after),
         "Line 9: the IntensiveLoading on entity 0 has a position outside the entity (0 to 1) or a value that is not finite."},
        {"condition value not finite", SmallProject("DistributedDisplacement 10 0 0 1 0 2 nan 0 -1 -1 0\n" + after),
         "Line 9: the DistributedDisplacement on entity 0 has a position outside the entity (0 to 1) or a value that is not finite."},
        {"condition value that is no number", SmallProject("IntensiveLoading 8 0 0.5 0 0 0 one -1 0\n" + after),
         "Line 9: \"one\" is not a number of the condition in the IntensiveLoading section."},
        {"seed value not finite", SmallProject("SourceNode 4 0.5 0.5 inf 1\n" + after),
         "Line 9: \"inf\" is not a finite number in the SourceNode section."},
        {"odd weight count", SmallProject("EntityDefaultWeight 3 1 1 1\n" + after),
         "Line 9: \"3\" is not a value count of two for each entity (an even count from 0 to 4) in the EntityDefaultWeight section."},
        {"negative weight count", SmallProject("EntityDefaultWeight -2\n" + after),
         "Line 9: \"-2\" is not a value count of two for each entity (an even count from 0 to 4) in the EntityDefaultWeight section."},
        {"more weight pairs than entities", SmallProject("EntityDefaultWeight 6 1 1 1 1 1 1\n" + after),
         "Line 9: \"6\" is not a value count of two for each entity (an even count from 0 to 4) in the EntityDefaultWeight section."},
        {"weight not finite", SmallProject("EntityDefaultWeight 2 nan 1\n" + after),
         "Line 9: \"nan\" is not a finite number in the EntityDefaultWeight section."},
        {"unknown keyword with a negative count", SmallProject("Future -1\n" + after),
         "Line 9: \"-1\" is not a value count of 0 or more in the Future section."},
    };
    for (const auto& [what, text, reason] : cases) {
        quarn_test::WriteFile("bad.proj", text);
        CBriselDoc doc;
        ModelBuilder(doc).Line(5, 5, 6, 6);
        RecordingWindow window;
        EXPECT_EQ(doc.OpenProject("bad.proj", window), 0) << what;
        EXPECT_EQ(window.messages, std::vector<std::string>{"The file format was not correct\n" + reason}) << what;
        const Counts counts = CountsOf(doc);
        EXPECT_EQ(counts.entities, 1) << what;
        EXPECT_EQ(counts.boundaries + counts.seeds, 0) << what;
        EXPECT_EQ(doc.GetUndoStack().size(), 1u) << what;
        EXPECT_EQ(window.replaced, 0) << what;
        EXPECT_EQ(window.title, "") << what;
    }
}

// Only a regular file is read, and at once: a named pipe would hold the window until someone
// wrote to it, /dev/zero would fill the memory. A project that cannot be read changes
// nothing: the model, the title, the folder and base path a save or the close would write
// under, the modified state and the solver files that stand for the model all stay.
TEST(ProjectFile, OnlyARegularFileOpensAndAFailureChangesNothing) {
    quarn_test::ScopedTempDir folder;
    using quarn_test::NotAFile;
    CBriselDoc doc;
    BuildProject(doc);
    ASSERT_EQ(doc.DiscretizeDomain(), 1) << doc.GetDomain().GetMessage();
    RecordingWindow saver;
    ASSERT_EQ(doc.SaveProject(folder.Path() + "/kept.proj", saver), 1) << saver.messages.front();
    const std::string base = folder.Path() + "/kept";
    ASSERT_TRUE(doc.SolverFilesStandFor(base));

    struct Case {
        const char* name;
        std::optional<NotAFile> kind;  // none: nothing there
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"none.proj", std::nullopt, "cannot be opened (No such file or directory)"},
        {"pipe.proj", NotAFile::NamedPipe, "is a named pipe, not a regular file"},
        {"zero.proj", NotAFile::DeviceLink, "is a character device, not a regular file"},
        {"folder.proj", NotAFile::Folder, "is a directory, not a regular file"},
    };
    for (const bool modified : {false, true}) {
        // A change after the save: unsaved work, and the solver files no longer stand for it.
        if (modified) ModelBuilder(doc).Line(20, 20, 21, 21);
        for (const Case& c : cases) {
            const std::string path = folder.Path() + "/" + c.name;
            if (c.kind && !modified) quarn_test::MakeNotAFile(path, *c.kind);
            const std::string before = doc.ProjectText();
            const std::size_t undo = doc.GetUndoStack().size();
            RecordingWindow window;
            {
                quarn_test::TimeLimit limit(20);
                EXPECT_EQ(doc.OpenProject(path, window), 0) << c.name;
            }
            EXPECT_EQ(window.messages, std::vector<std::string>{"Unable to open file\n'" + path + "' " + c.reason})
                << c.name;
            EXPECT_EQ(window.title, "") << c.name;
            EXPECT_EQ(window.replaced, 0) << c.name;
            EXPECT_EQ(doc.ProjectText(), before) << c.name;
            EXPECT_EQ(doc.GetUndoStack().size(), undo) << c.name;
            EXPECT_EQ(doc.m_strBasePath, base) << c.name;
            EXPECT_EQ(doc.m_strProjectFolder, folder.Path() + "/") << c.name;
            EXPECT_EQ(doc.IsModified(), modified) << c.name;
            EXPECT_EQ(doc.SolverFilesStandFor(base), !modified) << c.name;
        }
    }
}

// A material library in place of which stands something other than a file: a named pipe or
// a device is reported by name, like a malformed library; a folder is as good as no library
// and only gets a note. The project opens all the same.
TEST(ProjectFile, ALibraryThatIsNoFileIsReportedAndTheProjectOpens) {
    quarn_test::ScopedTempDir folder;
    using quarn_test::NotAFile;
    CBriselDoc saved;
    BuildProject(saved);
    ASSERT_EQ(saved.DiscretizeDomain(), 1) << saved.GetDomain().GetMessage();
    WriteReport report;
    ASSERT_EQ(saved.WriteProjectFiles(folder.Path() + "/p", report), 1) << report.error;
    const std::string library = folder.Path() + "/material.mat";
    const std::vector<std::tuple<NotAFile, std::string, bool>> cases = {
        {NotAFile::NamedPipe, "is a named pipe, not a regular file", true},
        {NotAFile::DeviceLink, "is a character device, not a regular file", true},
        {NotAFile::Folder, "is a directory, not a regular file", true},
    };
    for (const auto& [kind, reason, standing] : cases) {
        std::filesystem::remove(library);
        quarn_test::MakeNotAFile(library, kind);
        CBriselDoc doc;
        RecordingWindow window;
        {
            quarn_test::TimeLimit limit(20);
            EXPECT_EQ(doc.OpenProject(folder.Path() + "/p.proj", window), 1) << reason;
        }
        EXPECT_EQ(window.messages, std::vector<std::string>{"The material library '" + library + "' " + reason +
                                                            "; no material was read from it."});
        EXPECT_EQ(window.captions, std::vector<std::string>{"Material"});
        EXPECT_EQ(doc.ProjectText(), saved.ProjectText()) << reason;
        EXPECT_TRUE(doc.GetMaterials().empty()) << reason;
        // The solver files of the unchanged model still stand: a library that cannot be read
        // says nothing against what it gave when they were written, and a folder is no library.
        EXPECT_EQ(doc.SolverFilesStandFor(folder.Path() + "/p"), standing) << reason;
    }
}

// Sections the file holds but the reader does not take in: a file counted as read, opened
// with what was read, and a warning that a save would write the smaller model over it.
TEST(ProjectFile, AFileReadInPartWarnsThatASaveLosesTheRest) {
    quarn_test::ScopedTempDir folder;
    const std::string lost = "\nIf you overwrite this file, the rest of it will be lost";
    const std::string entities = "2\nLINE\n0 0 1 0\nLINE\n1 0 1 1\n0\n";
    const std::string rest = "SourceNode 4 0.5 0.5 0.1 1\nEntityDefaultWeight 2 0.5 0.25\n";
    struct Case {
        const char* what;
        std::string text;
        int seeds;
        std::string material;  // the current material after opening; "Kept" is the one held before
        std::vector<std::string> messages;
    };
    const std::vector<Case> cases = {
        {"another word in place of the marker",
         entities + "ExtendedFormat\nVersion 2 1 1\nAlpha 1 0.5\n" + rest, 0, "Kept",
         {"Line 7: \"ExtendedFormat\" is not ExtendedFileFormat; only the drawn entities were read." + lost}},
        {"a NUL in the marker", entities + "Extended\0FileFormat\n"s + rest, 0, "Kept",
         {"Line 7: \"Extended\\x00FileFormat\" is not ExtendedFileFormat; only the drawn entities were read." + lost}},
        {"another word at the very end", entities + "ExtendedFormat\n", 0, "Kept", {}},
        {"nothing after the entities", entities, 0, "Kept", {}},
        {"no current material", SmallProject("CurrentMaterial 0\n" + rest), 1, "", {}},
        {"a current material", SmallProject("CurrentMaterial 1 Steel\n" + rest), 1, "Steel", {}},
        {"a current material of a larger count skipped by it",
         SmallProject("CurrentMaterial 2 Steel Alloyed\n" + rest), 1, "Kept", {}},
        {"a current material whose count runs over the rest",
         SmallProject("SourceNode 4 1 1 0.1 1\nCurrentMaterial 2147483647 Steel\n" + rest), 1, "Kept",
         {"Line 10: the count of the CurrentMaterial section (2147483647) runs past the end of the file; the "
          "sections after it were not read." +
          lost}},
        {"a version whose count runs over the rest", SmallProject("Version 2147483647\n" + rest), 0, "Kept",
         {"Line 9: the count of the Version section (2147483647) runs past the end of the file; the sections "
          "after it were not read." +
          lost}},
        {"a count that runs past the end over no section", SmallProject(rest + "Future 5 a b\n"), 1, "Kept", {}},
    };
    for (const Case& c : cases) {
        quarn_test::WriteFile("case.proj", c.text);
        CBriselDoc doc;
        doc.m_strMaterialName = "Kept";
        RecordingWindow window;
        EXPECT_EQ(doc.OpenProject("case.proj", window), 1) << c.what;
        EXPECT_EQ(window.messages, c.messages) << c.what;
        if (!c.messages.empty()) {
            EXPECT_EQ(window.captions, std::vector<std::string>{"Warning"}) << c.what;
        }
        EXPECT_EQ(doc.GetEntityCount(), 2) << c.what;
        EXPECT_EQ(static_cast<int>(doc.GetSourceNodes().size()), c.seeds) << c.what;
        EXPECT_EQ(doc.m_strMaterialName, c.material) << c.what;
    }
}
