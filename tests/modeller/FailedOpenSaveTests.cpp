// What a failed open or save leaves: a project read but refused changes nothing of the window
// (model, names, unsaved work, library, undo history), a save that cannot write the project
// file leaves the names a later save writes under, and the message says which file and why.
// A project is the same whatever line endings its files have.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "modeller/model/BriselDoc.h"
#include "tests/generators/ModelExamples.h"
#include "tests/modeller/ModelFixtures.h"
#include "tests/modeller/RecordingWindow.h"
#include "tests/modeller/UnprivilegedScope.h"
#include "tests/support/TestSupport.h"

using namespace brisel::model;
namespace fs = std::filesystem;

namespace {

const char* const kNoMesh = "The domain has no mesh; discretise it before the solver files are written.";

// Everything of a document that a failed open or save must leave as it was.
struct Held {
    std::string project, base, folder, library, material;
    bool modified = false;
    std::size_t undo = 0, redo = 0, materials = 0, nodes = 0;
    double alpha = 0.0, beta = 0.0;

    explicit Held(CBriselDoc& doc)
        : project(doc.ProjectText()),
          base(doc.m_strBasePath),
          folder(doc.m_strProjectFolder),
          library(doc.MaterialLibrarySource()),
          material(doc.m_strMaterialName),
          modified(doc.IsModified()),
          undo(doc.GetUndoStack().size()),
          redo(doc.GetRedoStack().size()),
          materials(doc.GetMaterials().size()),
          nodes(doc.GetDomain().GetNodes().size()),
          alpha(doc.m_dAlpha),
          beta(doc.m_dBeta) {}

    bool operator==(const Held& o) const {
        return project == o.project && base == o.base && folder == o.folder && library == o.library &&
               material == o.material && modified == o.modified && undo == o.undo && redo == o.redo &&
               materials == o.materials && nodes == o.nodes && alpha == o.alpha && beta == o.beta;
    }
};

class PlateCopy : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(fs::path(QUARN_SOURCE_DIR) / "examples" / "plate-with-hole", dir.Path(), fs::copy_options::recursive);
        for (const fs::directory_entry& entry : fs::directory_iterator(dir.Path()))
            bundled[entry.path().filename().string()] = quarn_test::ReadFile(entry.path().string());
    }

    std::string Path(const std::string& name) const { return dir.Path() + "/" + name; }
    // A file's bytes, or "(none)" where it is missing.
    static std::string Bytes(const std::string& path) {
        return quarn_test::FileExists(path) ? quarn_test::ReadFile(path) : "(none)";
    }

    quarn_test::ScopedTempDir dir;
    std::map<std::string, std::string> bundled;
};

// The plate opened and changed (meshed, a step undone), then a refused project opened over
// it: the refusal says where, and the window keeps everything it had. "Save changes?" then
// writes the plate's own project, never over the refused file.
TEST_F(PlateCopy, AProjectReadButRefusedChangesNothing) {
    const std::string plate = bundled.at("plate.proj");
    const struct {
        const char* what;
        std::string text;
        std::string why;
    } cases[] = {
        {"a byte-order mark before the first line", "\xEF\xBB\xBF" + plate,
         "Line 1: \"\xEF\xBB\xBF" "5\" is not the entity count (a whole number, 0 or more)."},
        // Refused late, after the coefficients, the material and a boundary were read.
        {"a fault after sections that were read",
         "2\nLINE 0 0 1 0\nLINE 1 0 0 0\n0\nExtendedFileFormat\nAlpha 1 0.5\nBeta 1 2\nCurrentMaterial 1 Alu\n"
         "Boundary 4 0 0 1 0\nSourceNode 4 0.5 0 0.1 1\nBoundary 2 5 0\n",
         "Line 11: \"5\" is not an entity number from 0 to 1 in the Boundary section."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        quarn_test::WriteFile(Path("bom.proj"), c.text);
        CBriselDoc doc;
        RecordingWindow opened;
        ASSERT_EQ(doc.OpenProject(Path("plate.proj"), opened), 1);
        ASSERT_EQ(doc.DiscretizeDomain(), 1);
        ASSERT_TRUE(doc.UndoLastAction());
        const Held before(doc);
        ASSERT_TRUE(before.modified);

        RecordingWindow window;
        EXPECT_EQ(doc.OpenProject(Path("bom.proj"), window), 0);
        EXPECT_EQ(window.messages, std::vector<std::string>{"The file format was not correct\n" + c.why});
        EXPECT_EQ(window.title, "");
        EXPECT_EQ(window.replaced, 0);
        EXPECT_TRUE(Held(doc) == before);
        // The undo history is the plate's still: redo gives the step back.
        EXPECT_TRUE(doc.RedoLastAction());
        ASSERT_EQ(doc.DiscretizeDomain(), 1);

        RecordingWindow saved;
        EXPECT_EQ(doc.SaveProject(doc.m_strBasePath + ".proj", saved), 1);
        EXPECT_EQ(saved.title, "plate.proj");
        EXPECT_EQ(quarn_test::ReadFile(Path("bom.proj")), c.text);
        EXPECT_EQ(quarn_test::ReadFile(Path("plate.proj")), doc.ProjectText());
    }
}

// A save that cannot write the project file leaves the title, the folder and the base path:
// "Save changes?" later writes the opened project, not the one that failed. The message names
// the file and what the system said. A save that writes the project file takes its name,
// even where it then writes no solver files.
TEST_F(PlateCopy, AFailedSaveKeepsTheNamesALaterSaveWritesUnder) {
    fs::create_directory(Path("sub.proj"));
    CBriselDoc doc;
    RecordingWindow opened;
    ASSERT_EQ(doc.OpenProject(Path("plate.proj"), opened), 1);
    doc.SetMeshCoefficients(0.5, doc.m_dBeta);
    const Held before(doc);

    RecordingWindow window;
    EXPECT_EQ(doc.SaveProject(Path("sub.proj"), window), 0);
    EXPECT_EQ(window.messages, std::vector<std::string>{"Unable to open the following .proj file for writing\n'" +
                                                        Path("sub.proj") + "' (Is a directory)"});
    EXPECT_EQ(window.captions, std::vector<std::string>{"Error"});
    EXPECT_EQ(window.title, "");
    EXPECT_TRUE(Held(doc) == before);
    EXPECT_TRUE(fs::is_directory(Path("sub.proj")));

    // Written, the project file names the window, though the changed model has no mesh.
    RecordingWindow other;
    EXPECT_EQ(doc.SaveProject(Path("other.proj"), other), 0);
    EXPECT_EQ(other.messages, std::vector<std::string>{kNoMesh});
    EXPECT_EQ(other.title, "other.proj");
    EXPECT_EQ(doc.m_strBasePath, Path("other"));
    EXPECT_EQ(doc.m_strProjectFolder, dir.Path() + "/");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(quarn_test::ReadFile(Path("other.proj")), doc.ProjectText());
    // The plate's own files were not touched by either.
    for (const char* name : {"plate.proj", "plate.tem", "plate.in"}) EXPECT_EQ(Bytes(Path(name)), bundled.at(name)) << name;
}

// As a user who may not write the folder chosen: the save fails with the system's reason, and
// the work still goes to the opened project.
TEST_F(PlateCopy, ASaveIntoAFolderTheUserMayNotWriteKeepsTheOpenedName) {
    if (!quarn_test::UnprivilegedScope::Possible()) GTEST_SKIP() << "needs root to act as another user";
    const std::string locked = Path("locked");
    fs::create_directory(locked);
    // The plate's folder is the user's; the other one is root's, which the user may only read.
    ASSERT_EQ(::chown(dir.Path().c_str(), quarn_test::UnprivilegedScope::kUid, quarn_test::UnprivilegedScope::kGid), 0);
    for (const char* name : {"plate.proj", "plate.tem", "plate.in", "material.mat"})
        ASSERT_EQ(::chown(Path(name).c_str(), quarn_test::UnprivilegedScope::kUid, quarn_test::UnprivilegedScope::kGid), 0);
    ASSERT_EQ(::chmod(locked.c_str(), 0755), 0);

    CBriselDoc doc;
    RecordingWindow opened, window, saved;
    {
        quarn_test::UnprivilegedScope user;
        ASSERT_EQ(doc.OpenProject(Path("plate.proj"), opened), 1);
        // Meshed finer than the bundled plate, so that the files written show.
        doc.SetMeshCoefficients(0.7, doc.m_dBeta);
        ASSERT_EQ(doc.DiscretizeDomain(), 1);
        EXPECT_EQ(doc.SaveProject(locked + "/plate.proj", window), 0);
        // What "Save changes? Yes" writes: the base path with ".proj".
        EXPECT_EQ(doc.SaveProject(doc.m_strBasePath + ".proj", saved), 1);
    }
    EXPECT_EQ(window.messages, std::vector<std::string>{"Unable to open the following .proj file for writing\n'" +
                                                        locked + "/plate.proj' (Permission denied)"});
    EXPECT_EQ(window.title, "");
    EXPECT_TRUE(saved.messages.empty()) << saved.messages.front();
    EXPECT_EQ(saved.title, "plate.proj");
    EXPECT_TRUE(fs::is_empty(locked));
    EXPECT_EQ(quarn_test::ReadFile(Path("plate.proj")), doc.ProjectText());
    EXPECT_NE(quarn_test::ReadFile(Path("plate.proj")).find("Alpha 1           0.700000000000\n"), std::string::npos);
    EXPECT_NE(quarn_test::ReadFile(Path("plate.tem")), bundled.at("plate.tem"));
}

// Every file of the plate with CRLF line endings, as a checkout that converts them makes: the
// project opens whole and an unchanged save under its own name keeps the solver files (the
// solvers read them as they are); the project file is written with the system's line ending.
TEST_F(PlateCopy, LineEndingsDoNotMakeAProjectAnother) {
    std::map<std::string, std::string> crlf;
    for (const auto& [name, bytes] : bundled) {
        std::string converted;
        for (char c : bytes) converted += c == '\n' ? std::string("\r\n") : std::string(1, c);
        quarn_test::WriteFile(Path(name), converted);
        crlf[name] = converted;
    }
    CBriselDoc doc;
    RecordingWindow opened;
    ASSERT_EQ(doc.OpenProject(Path("plate.proj"), opened), 1);
    EXPECT_TRUE(opened.messages.empty()) << opened.messages.front();
    EXPECT_EQ(doc.ProjectText(), bundled.at("plate.proj"));
    EXPECT_TRUE(doc.SolverFilesStandFor(Path("plate")));
    RecordingWindow saved;
    EXPECT_EQ(doc.SaveProject(Path("plate.proj"), saved), 1);
    EXPECT_TRUE(saved.messages.empty()) << saved.messages.front();
    EXPECT_EQ(quarn_test::ReadFile(Path("plate.proj")), bundled.at("plate.proj"));
    for (const char* name : {"plate.tem", "plate.in", "material.mat"}) EXPECT_EQ(Bytes(Path(name)), crlf.at(name)) << name;
}

}  // namespace
