// The solver files beside a project stand for the model its project file holds. Opening reads
// no mesh, so a save of the model unchanged since it was opened (or last saved with a mesh)
// under that name writes the project file again and leaves ".tem" and ".in" as they are;
// a save that writes no solver files for a changed model, or under another name, removes
// that name's two files and touches nothing of any other name.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "modeller/model/BoundaryCondition.h"
#include "modeller/model/BriselDoc.h"
#include "modeller/model/ConditionRecord.h"
#include "modeller/model/SourceNode.h"
#include "modeller/model/WriteReport.h"
#include "tests/generators/ModelExamples.h"
#include "tests/modeller/RecordingWindow.h"
#include "tests/support/TestSupport.h"

using namespace brisel::model;
namespace fs = std::filesystem;

namespace {

const char* const kNoMesh = "The domain has no mesh; discretise it before the solver files are written.";

// A copy of the bundled plate with a hole (its three files and its material library) in a
// folder of the test's own, and its files' bytes as bundled.
class CopiedPlate : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(fs::path(QUARN_SOURCE_DIR) / "examples" / "plate-with-hole", dir.Path(),
                 fs::copy_options::recursive);
        for (const char* ending : quarn_gen::kExampleEndings) bundled[ending] = quarn_test::ReadFile(Base() + ending);
    }

    std::string Base(const std::string& name = "plate") const { return dir.Path() + "/" + name; }
    // What the message of a save says after its error when it removed both solver files of
    // the name.
    std::string Removed(const std::string& name = "plate") const {
        return "\nThe following files were removed, so that no solver starts on them:\n'" + Base(name) + ".tem'\n'" +
               Base(name) + ".in'";
    }
    // A file's bytes, or "(none)" where it is missing.
    static std::string Bytes(const std::string& path) {
        return quarn_test::FileExists(path) ? quarn_test::ReadFile(path) : "(none)";
    }

    // The copy opened in a fresh document; false when it was not read whole and silently.
    bool Open(CBriselDoc& doc, const std::string& name = "plate") {
        RecordingWindow window;
        return doc.OpenProject(Base(name) + ".proj", window) == 1 && window.messages.empty();
    }

    // Save project under the name, as the command does once its dialog gave the path.
    int Save(CBriselDoc& doc, const std::string& name, std::string& error) {
        RecordingWindow window;
        const int result = doc.SaveProject(Base(name) + ".proj", window);
        error.clear();
        for (std::size_t i = 0; i < window.messages.size(); ++i)
            error += window.captions[i] + "\t" + window.messages[i] + "\n";
        return result;
    }

    quarn_test::ScopedTempDir dir;
    std::map<std::string, std::string> bundled;
};

TEST_F(CopiedPlate, AnUnchangedModelKeepsItsSolverFilesToTheByte) {
    CBriselDoc doc;
    ASSERT_TRUE(Open(doc));
    EXPECT_TRUE(doc.SolverFilesStandFor(Base()));
    std::string error;
    // Twice: a kept save keeps them for the next one as well.
    for (int save = 0; save < 2; ++save) {
        ASSERT_EQ(Save(doc, "plate", error), 1) << error;
        EXPECT_EQ(error, "");
        for (const char* ending : quarn_gen::kExampleEndings)
            EXPECT_EQ(quarn_test::ReadFile(Base() + ending), bundled[ending]) << ending << " save " << save;
        EXPECT_FALSE(doc.IsModified());
    }
    // The project file written is the one the model gives, not one left alone.
    EXPECT_EQ(quarn_test::ReadFile(Base() + ".proj"), doc.ProjectText());

    // Meshed, the model is another one: both files are written from the new mesh, and they
    // stand for it in the saves that follow.
    ASSERT_EQ(doc.DiscretizeDomain(), 1);
    EXPECT_FALSE(doc.SolverFilesStandFor(Base()));
    ASSERT_EQ(Save(doc, "plate", error), 1) << error;
    EXPECT_TRUE(doc.SolverFilesStandFor(Base()));
    const std::string mesh = quarn_test::ReadFile(Base() + ".tem");
    ASSERT_EQ(Save(doc, "plate", error), 1) << error;
    EXPECT_EQ(quarn_test::ReadFile(Base() + ".tem"), mesh);
}

// Anything the two files are written from counts as a change; without a mesh such a save
// removes both and says why, as does one of a project read only in part.
TEST_F(CopiedPlate, AChangedModelSavedWithoutMeshLosesItsSolverFiles) {
    const struct {
        const char* what;
        std::function<void(CBriselDoc&)> change;
    } cases[] = {
        {"a condition's value",
         [](CBriselDoc& d) {
             ConditionRecord record;
             CBoundaryCondition* condition = d.GetEntity(0)->GetConditions().front();
             condition->GetRecord(record);
             record.startValue += 0.5;
             condition->SetRecord(record);
             // What the condition dialog's OK does.
             d.SetModifiedFlag();
         }},
        {"a line drawn", [](CBriselDoc& d) { d.AddEntity("LINE", 0, 0, 1, 1, 0, 0, "", 0); }},
        {"a boundary deleted", [](CBriselDoc& d) { d.DeleteBoundary(d.GetBoundary(0)); }},
        {"the meshing coefficients", [](CBriselDoc& d) { d.SetMeshCoefficients(0.5, d.m_dBeta); }},
        {"a seed node", [](CBriselDoc& d) { d.AddSourceNode(std::make_unique<CSourceNode>(5.0, 5.0, 0.5, 1.0)); }},
        {"the material chosen", [](CBriselDoc& d) { d.SelectMaterial(""); }},
        {"the current material's values in the library",
         [](CBriselDoc& d) {
             const std::string before = d.CurrentMaterialText();
             const CMaterial steel = d.GetMaterials().front();
             CMaterial stiffer = steel;
             CMaterial::Properties properties;
             steel.GetProperties(properties);
             properties[0] *= 2.0;
             stiffer.SetProperties(properties);
             // What the Material dialog's Modify leaves, written to the library.
             d.GetMaterials().front() = stiffer;
             MaterialChanges changes;
             changes.Modify(steel, stiffer);
             std::string message;
             ASSERT_EQ(d.CommitMaterialChanges(changes, MaterialQuestion(), message), 1) << message;
             d.MaterialLibraryEdited(before);
             EXPECT_TRUE(d.IsModified());
         }},
        {"the current material's values read again from the library file",
         [this](CBriselDoc& d) {
             quarn_test::WriteFile(dir.Path() + "/material.mat",
                                   "1\nSteel\n0 0 -1 -1 -1\n2.1e+05 3.0e-01 7.8e+00 0 0 0 0\n");
             d.GetMaterials().clear();
             std::string fault;
             ASSERT_TRUE(d.LoadMaterialFile(fault)) << fault;
         }},
        {"the last action undone and done again",
         [](CBriselDoc& d) {
             ASSERT_TRUE(d.UndoLastAction());
             ASSERT_TRUE(d.RedoLastAction());
         }},
    };
    for (const auto& c : cases) {
        for (const char* ending : quarn_gen::kExampleEndings) quarn_test::WriteFile(Base() + ending, bundled[ending]);
        quarn_test::WriteFile(dir.Path() + "/material.mat",
                              quarn_test::ReadFile(std::string(QUARN_SOURCE_DIR) + "/examples/plate-with-hole/material.mat"));
        CBriselDoc doc;
        ASSERT_TRUE(Open(doc)) << c.what;
        c.change(doc);
        std::string error;
        EXPECT_EQ(Save(doc, "plate", error), 0) << c.what;
        EXPECT_EQ(error, std::string("Error\t") + kNoMesh + Removed() + "\n") << c.what;
        EXPECT_TRUE(fs::exists(Base() + ".proj")) << c.what;
        EXPECT_FALSE(fs::exists(Base() + ".tem")) << c.what;
        EXPECT_FALSE(fs::exists(Base() + ".in")) << c.what;
    }

    // Read only in part, the project's solver files are in doubt: an older version's file
    // (entities only), one whose format was not correct (nothing), one with another word in
    // place of the marker (entities only) and one with a count that runs over the sections
    // after it.
    const struct {
        const char* what;
        std::string text;
    } partial[] = {
        {"older version", "1\nLINE 0 0 1 0\n3\n"},
        {"format not correct", "1\nLINE 0 0 1 0\n0\nExtendedFileFormat\nAlpha 1 x\nBeta 1 1\n"},
        {"another word for the marker", "1\nLINE 0 0 1 0\n0\nExtendedFormat\nBeta 1 1\n"},
        {"a count past the end", "1\nLINE 0 0 1 0\n0\nExtendedFileFormat\nVersion 9 2 1 1\nBeta 1 1\n"},
    };
    for (const auto& p : partial) {
        quarn_test::WriteFile(Base("part") + ".proj", p.text);
        for (const char* ending : {".tem", ".in"}) quarn_test::WriteFile(Base("part") + ending, bundled[ending]);
        CBriselDoc doc;
        EXPECT_FALSE(Open(doc, "part")) << p.what;
        EXPECT_FALSE(doc.SolverFilesStandFor(Base("part"))) << p.what;
        std::string error;
        EXPECT_EQ(Save(doc, "part", error), 0) << p.what;
        EXPECT_NE(error.find(Removed("part") + "\n"), std::string::npos) << error;
        EXPECT_FALSE(fs::exists(Base("part") + ".tem")) << p.what;
        EXPECT_FALSE(fs::exists(Base("part") + ".in")) << p.what;
    }
}

// The analysis file carries the current material's values, which the library holds apart from
// the project file: a library changed after the files were written leaves them stale however
// unchanged the project opens, and one that lacks the material leaves them unchecked. A save
// without a mesh removes both and says why.
TEST_F(CopiedPlate, ALibraryChangedSinceTheFilesWereWrittenLosesThem) {
    const std::string library = dir.Path() + "/material.mat";
    const struct {
        const char* what;
        std::function<void(CBriselDoc&)> before;  // done before the project is opened
    } cases[] = {
        {"values changed by hand",
         [&](CBriselDoc&) {
             quarn_test::WriteFile(library, "1\nSteel\n0 0 -1 -1 -1\n2.1e+05 3.0e-01 7.8e+00 0 0 0 0\n");
         }},
        {"values changed in the Material dialog, the project not saved",
         [this](CBriselDoc& d) {
             ASSERT_TRUE(Open(d));
             const std::string before = d.CurrentMaterialText();
             CMaterial::Properties properties;
             d.GetMaterials().front().GetProperties(properties);
             properties[0] *= 2.0;
             d.GetMaterials().front().SetProperties(properties);
             ASSERT_EQ(d.SaveMaterialFile(), 1);
             d.MaterialLibraryEdited(before);
         }},
        {"the material gone from the library",
         [&](CBriselDoc&) {
             quarn_test::WriteFile(library, "1\nOther\n0 0 -1 -1 -1\n2.1e+05 3.0e-01 7.8e+00 0 0 0 0\n");
         }},
    };
    const std::string bundledLibrary =
        quarn_test::ReadFile(std::string(QUARN_SOURCE_DIR) + "/examples/plate-with-hole/material.mat");
    for (const auto& c : cases) {
        for (const char* ending : quarn_gen::kExampleEndings) quarn_test::WriteFile(Base() + ending, bundled[ending]);
        quarn_test::WriteFile(library, bundledLibrary);
        CBriselDoc doc;
        c.before(doc);
        ASSERT_TRUE(Open(doc)) << c.what;
        EXPECT_FALSE(doc.SolverFilesStandFor(Base())) << c.what;
        std::string error;
        EXPECT_EQ(Save(doc, "plate", error), 0) << c.what;
        EXPECT_EQ(error, std::string("Error\t") + kNoMesh + Removed() + "\n") << c.what;
        EXPECT_FALSE(fs::exists(Base() + ".tem")) << c.what;
        EXPECT_FALSE(fs::exists(Base() + ".in")) << c.what;
    }
}

// A project that cannot be opened changes nothing: the files that stand for the model held
// still do, and an unchanged save under its own name keeps them.
TEST_F(CopiedPlate, AFailedOpenKeepsTheFilesThatStandForTheModel) {
    CBriselDoc doc;
    ASSERT_TRUE(Open(doc));
    RecordingWindow window;
    EXPECT_EQ(doc.OpenProject(Base("nosuch") + ".proj", window), 0);
    EXPECT_EQ(window.messages.size(), 1u);
    EXPECT_TRUE(doc.SolverFilesStandFor(Base()));
    std::string error;
    ASSERT_EQ(Save(doc, "plate", error), 1) << error;
    for (const char* ending : quarn_gen::kExampleEndings)
        EXPECT_EQ(quarn_test::ReadFile(Base() + ending), bundled[ending]) << ending;
    EXPECT_FALSE(fs::exists(Base("nosuch") + ".proj"));
}

// Under another name the files beside the old one do not count: a save without a mesh
// removes the new name's files and leaves every file of the old name as it was. The files of
// the old name still stand for the model while it does not change, so going back to the old
// name keeps them; a change in between does not.
TEST_F(CopiedPlate, ASaveUnderAnotherNameTouchesOnlyThatName) {
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changed between the saves" : "unchanged");
        for (const char* ending : quarn_gen::kExampleEndings) quarn_test::WriteFile(Base() + ending, bundled[ending]);
        for (const char* ending : {".tem", ".in"}) quarn_test::WriteFile(Base("other") + ending, "an older model's\n");
        CBriselDoc doc;
        ASSERT_TRUE(Open(doc));
        std::string error;
        EXPECT_EQ(Save(doc, "other", error), 0);
        EXPECT_EQ(error, std::string("Error\t") + kNoMesh + Removed("other") + "\n");
        EXPECT_EQ(quarn_test::ReadFile(Base("other") + ".proj"), quarn_test::ReadFile(Base() + ".proj"));
        EXPECT_FALSE(fs::exists(Base("other") + ".tem"));
        EXPECT_FALSE(fs::exists(Base("other") + ".in"));
        for (const char* ending : quarn_gen::kExampleEndings)
            EXPECT_EQ(Bytes(Base() + ending), bundled[ending]) << ending;

        if (changed) doc.SetMeshCoefficients(0.5, doc.m_dBeta);
        EXPECT_EQ(Save(doc, "plate", error), changed ? 0 : 1);
        EXPECT_EQ(error, changed ? std::string("Error\t") + kNoMesh + Removed() + "\n" : std::string());
        if (changed) {
            EXPECT_FALSE(fs::exists(Base() + ".tem"));
            EXPECT_FALSE(fs::exists(Base() + ".in"));
        } else {
            for (const char* ending : quarn_gen::kExampleEndings)
                EXPECT_EQ(Bytes(Base() + ending), bundled[ending]) << ending;
        }
    }

    // Files taken away behind the document's back are not written for it either.
    CBriselDoc reopened;
    for (const char* ending : quarn_gen::kExampleEndings) quarn_test::WriteFile(Base() + ending, bundled[ending]);
    ASSERT_TRUE(Open(reopened));
    fs::remove(Base() + ".in");
    EXPECT_FALSE(reopened.SolverFilesStandFor(Base()));
    std::string error;
    EXPECT_EQ(Save(reopened, "plate", error), 0);
    EXPECT_EQ(error, std::string("Error\t") + kNoMesh +
                         "\nThe following file was removed, so that no solver starts on it:\n'" + Base() + ".tem'\n");
    EXPECT_FALSE(fs::exists(Base() + ".tem"));
}

// The project opened by a path relative to the current folder, in any spelling, is the same
// file as the one the save dialog names by its full path: an unchanged save keeps its files.
TEST_F(CopiedPlate, AProjectOpenedByARelativePathKeepsItsFilesAtAnUnchangedSave) {
    const fs::path top = dir.Path();
    fs::create_directory(top / "sub");
    fs::create_directory_symlink(top, top / "sub" / "link");
    const struct {
        const char* what;
        fs::path folder;   // current while the project is opened and saved
        std::string open;  // the path it is opened by
        std::string save;  // the path the save gives
    } cases[] = {
        {"bare name", top, "plate.proj", Base() + ".proj"},
        {"./", top, "./plate.proj", Base() + ".proj"},
        {"../", top / "sub", "../plate.proj", Base() + ".proj"},
        {"through a linked folder", top / "sub", "link/plate.proj", Base() + ".proj"},
        {"saved through a linked folder", top, Base() + ".proj", (top / "sub" / "link" / "plate.proj").string()},
        // What "Save changes?" writes: the project's base path as it was opened.
        {"saved under the name it was opened by", top, "plate.proj", "plate.proj"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* ending : quarn_gen::kExampleEndings) quarn_test::WriteFile(Base() + ending, bundled[ending]);
        fs::current_path(c.folder);
        CBriselDoc doc;
        RecordingWindow opened;
        ASSERT_EQ(doc.OpenProject(c.open, opened), 1);
        EXPECT_TRUE(opened.messages.empty());
        RecordingWindow saved;
        EXPECT_EQ(doc.SaveProject(c.save, saved), 1);
        EXPECT_TRUE(saved.messages.empty()) << saved.messages.front();
        fs::current_path(top);
        for (const char* ending : quarn_gen::kExampleEndings)
            EXPECT_EQ(Bytes(Base() + ending), bundled[ending]) << ending;
    }
}

// A save that fails still shows what it gathered before it failed: the bracket saved into a
// folder whose library holds another Steel takes that one, and says so beside the refusal.
TEST(SolverFilesKept, AFailedSaveShowsTheWarningsItGathered) {
    quarn_test::ScopedTempDir dir;
    const fs::path bracket = fs::path(dir.Path()) / "bracket";
    fs::copy(fs::path(QUARN_SOURCE_DIR) / "examples" / "bracket", bracket);
    fs::create_directory(fs::path(dir.Path()) / "elsewhere");
    quarn_test::WriteFile(dir.Path() + "/elsewhere/material.mat",
                          "1\nSteel\n0 0 -1 -1 -1\n2.1e+05 3.0e-01 7.8e+00 0 0 0 0\n");
    CBriselDoc doc;
    RecordingWindow opened;
    ASSERT_EQ(doc.OpenProject((bracket / "bracket.proj").string(), opened), 1);
    RecordingWindow window;
    EXPECT_EQ(doc.SaveProject(dir.Path() + "/elsewhere/bracket.proj", window), 0);
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.captions[0], "Error");
    EXPECT_EQ(window.messages[0], std::string(kNoMesh) +
                                      "\n\nThe material library beside the project already holds a material \"Steel\" "
                                      "with other values; the project takes that one.");
}

}  // namespace
