// What a save removes, and the question and the messages that name it. A solver file the user
// may not write is never removed by a save: the other one goes instead, so that no solver
// starts on a pair that does not stand for the model, and the message names every file the
// save removed. The question before a save names every file its Yes replaces or removes.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "modeller/model/BriselDoc.h"
#include "tests/generators/ModelExamples.h"
#include "tests/modeller/RecordingWindow.h"
#include "tests/modeller/UnprivilegedScope.h"
#include "tests/support/TestSupport.h"

using namespace brisel::model;
namespace fs = std::filesystem;
using Asked = CBriselDoc::SaveAsked;

namespace {

const char* const kNoMesh = "The domain has no mesh; discretise it before the solver files are written.";
const fs::path kExamples = fs::path(QUARN_SOURCE_DIR) / "examples";

// The bundled plate (its three files and its library) in a folder of the test's own.
class PlateFolder : public ::testing::Test {
protected:
    void SetUp() override {
        for (const fs::directory_entry& entry : fs::directory_iterator(kExamples / "plate-with-hole")) {
            const std::string name = entry.path().filename().string();
            fs::copy_file(entry.path(), File(name));
            bundled[name] = quarn_test::ReadFile(File(name));
        }
    }
    std::string File(const std::string& name) const { return dir.Path() + "/" + name; }

    // Save project under the path, as the command does once its dialog (and the question) gave
    // it: the result, and the messages shown, "caption<tab>text" one a line.
    static int Save(CBriselDoc& doc, const std::string& path, std::string& shown) {
        RecordingWindow window;
        const int result = doc.SaveProject(path, window);
        shown.clear();
        for (std::size_t i = 0; i < window.messages.size(); ++i)
            shown += window.captions[i] + "\t" + window.messages[i] + "\n";
        return result;
    }

    quarn_test::ScopedTempDir dir;
    std::map<std::string, std::string> bundled;
};

// What the user may not write of the two solver files, and whether the model saved has a mesh.
struct Protected {
    const char* name;
    bool mesh, in;  // which are mode 444
    bool meshed;
};

void PrintTo(const Protected& p, std::ostream* out) { *out << p.name; }

class ProtectedSolverFile : public PlateFolder, public ::testing::WithParamInterface<Protected> {};

// As the owner of the folder, not root (who writes everything): the plate opened, made finer
// (Discrete Coefficient 0.5), meshed or not, and saved under its own name. The file of mode
// 444 keeps its bytes and its mode; the other goes, and the message names what went.
TEST_P(ProtectedSolverFile, SurvivesTheSaveAndTheOtherGoesNamed) {
    if (!quarn_test::UnprivilegedScope::Possible()) GTEST_SKIP() << "needs root to act as another user";
    const Protected& p = GetParam();
    ASSERT_EQ(::chown(dir.Path().c_str(), quarn_test::UnprivilegedScope::kUid, quarn_test::UnprivilegedScope::kGid), 0);
    for (const auto& [name, bytes] : bundled)
        ASSERT_EQ(::chown(File(name).c_str(), quarn_test::UnprivilegedScope::kUid, quarn_test::UnprivilegedScope::kGid), 0);
    const std::string mesh = File("plate.tem"), analysis = File("plate.in");
    for (const auto& [file, locked] : {std::pair{mesh, p.mesh}, std::pair{analysis, p.in}})
        if (locked) {
            ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
        }

    CBriselDoc doc;
    std::string shown, question;
    int saved = -1;
    {
        quarn_test::UnprivilegedScope user;
        RecordingWindow opened;
        ASSERT_EQ(doc.OpenProject(File("plate.proj"), opened), 1);
        doc.SetMeshCoefficients(0.5, doc.m_dBeta);
        if (p.meshed) {
            ASSERT_EQ(doc.DiscretizeDomain(), 1);
        }
        // The window's own files, unchanged: nothing to ask.
        question = doc.SaveQuestion(File("plate.proj"), Asked::kByDialog);
        saved = Save(doc, File("plate.proj"), shown);
    }
    EXPECT_EQ(question, "");
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(quarn_test::ReadFile(File("plate.proj")), doc.ProjectText());

    // What the message says: why no solver files were written, then the files the save left
    // and removed, each named once.
    const auto named = [](const std::string& file) { return "'" + file + "'"; };
    // A meshed model's write stops at the first file it may not replace.
    const std::string refused = p.mesh ? mesh : analysis;
    std::string expected = "Error\t";
    expected += p.meshed ? std::string("Unable to open the following ") + (p.mesh ? ".tem" : ".in") +
                               " file for writing\n" + named(refused) + " (Permission denied)"
                         : kNoMesh;
    for (const auto& [file, kept] : {std::pair{mesh, p.mesh}, std::pair{analysis, p.in}})
        if (kept && !(p.meshed && file == refused))
            expected += "\nThe following file was left in place\n" + named(file) + " (Permission denied)";
    if (p.mesh != p.in)
        expected += "\nThe following file was removed, so that no solver starts on it:\n" + named(p.mesh ? analysis : mesh);
    EXPECT_EQ(shown, expected + "\n");

    for (const auto& [file, kept, bytes] :
         {std::tuple{mesh, p.mesh, bundled.at("plate.tem")}, std::tuple{analysis, p.in, bundled.at("plate.in")}}) {
        EXPECT_EQ(fs::exists(file), kept) << file;
        if (!kept) continue;
        EXPECT_TRUE(quarn_test::ReadFile(file) == bytes) << file;
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0444u) << file;
    }
    EXPECT_FALSE(doc.SolverFilesStandFor(File("plate")));
}

INSTANTIATE_TEST_SUITE_P(Saves, ProtectedSolverFile,
                         ::testing::Values(Protected{"MeshFileMeshed", true, false, true},
                                           Protected{"AnalysisFileMeshed", false, true, true},
                                           Protected{"MeshFileWithoutMesh", true, false, false},
                                           Protected{"AnalysisFileWithoutMesh", false, true, false},
                                           Protected{"BothMeshed", true, true, true},
                                           Protected{"BothWithoutMesh", true, true, false}),
                         [](const ::testing::TestParamInfo<Protected>& info) { return info.param.name; });

// A file's bytes and its identity on the disk: a file written over under a temporary name is
// another file even where its bytes are the same.
struct Seen {
    bool there = false;
    ino_t inode = 0;
    std::string bytes;
};

Seen Look(const std::string& path) {
    Seen seen;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return seen;
    seen.there = true;
    seen.inode = st.st_ino;
    seen.bytes = quarn_test::ReadFile(path);
    return seen;
}

// The files a question asks to replace and to remove: the closing line's lists, or, where it
// asks "Do you want to replace it?" (or "them?"), every file the lines before it name.
void Parse(const std::string& question, const std::string& folder, std::set<std::string>& replace,
           std::set<std::string>& remove) {
    const std::size_t lastLine = question.rfind('\n');
    const std::string last = question.substr(lastLine == std::string::npos ? 0 : lastLine + 1);
    const auto paths = [&folder](const std::string& text) {
        std::set<std::string> found;
        for (std::size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, at + 1)) {
            std::size_t end = at + folder.size();
            while (end < text.size() && text[end] != ' ' && text[end] != ',' && text[end] != '?' && text[end] != '\n')
                ++end;
            found.insert(text.substr(at, end - at));
        }
        return found;
    };
    if (last == "Do you want to replace it?" || last == "Do you want to replace them?") {
        replace = paths(question);
        return;
    }
    const std::size_t removing = last.find("remove ");
    replace = paths(last.substr(0, removing));
    if (removing != std::string::npos) remove = paths(last.substr(removing));
}

// The plate opened; a file of it written by hand or by another program; the model meshed or
// not; then the question, and the save its Yes makes. Every file the save then replaces or
// removes is named in the question under that verb (the project file not again where the
// save dialog asked about it itself), and no other.
struct Situation {
    const char* what;
    std::vector<std::string> edited;  // endings of the files changed after the window opened them
    bool meshed;
};

TEST_F(PlateFolder, TheQuestionNamesEveryFileTheSaveThenReplacesOrRemoves) {
    const Situation situations[] = {
        {"the analysis file edited by hand", {".in"}, false},
        {"the analysis file edited by hand, meshed", {".in"}, true},
        {"the mesh file edited by hand", {".tem"}, false},
        {"the project file edited", {".proj"}, false},
        {"the project file edited, meshed", {".proj"}, true},
        {"all three written by another window", {".proj", ".tem", ".in"}, false},
        {"all three written by another window, meshed", {".proj", ".tem", ".in"}, true},
    };
    for (const Situation& s : situations) {
        for (const Asked asked : {Asked::kByDialog, Asked::kNotByDialog, Asked::kNoDialog}) {
            SCOPED_TRACE(std::string(s.what) + ", asked " + std::to_string(int(asked)));
            for (const auto& [name, bytes] : bundled) quarn_test::WriteFile(File(name), bytes);
            CBriselDoc doc;
            RecordingWindow opened;
            ASSERT_EQ(doc.OpenProject(File("plate.proj"), opened), 1);
            for (const std::string& ending : s.edited)
                quarn_test::WriteFile(File("plate" + ending), bundled.at("plate" + ending) + "\n");
            if (s.meshed) {
                ASSERT_EQ(doc.DiscretizeDomain(), 1);
            }
            const std::string path = asked == Asked::kNotByDialog ? File("plate") : File("plate.proj");
            const std::string question = doc.SaveQuestion(path, asked);
            ASSERT_NE(question, "");
            std::map<std::string, Seen> before;
            for (const char* ending : quarn_gen::kExampleEndings) before[ending] = Look(File(std::string("plate") + ending));
            doc.SaveProject(path, opened);

            std::set<std::string> replaced, removed, askedReplace, askedRemove;
            for (const char* ending : quarn_gen::kExampleEndings) {
                const std::string file = File(std::string("plate") + ending);
                const Seen after = Look(file);
                if (!before[ending].there) continue;
                if (!after.there)
                    removed.insert(file);
                else if (after.inode != before[ending].inode || after.bytes != before[ending].bytes)
                    replaced.insert(file);
            }
            Parse(question, dir.Path() + "/", askedReplace, askedRemove);
            // The dialog's own question covered the project file.
            if (asked == Asked::kByDialog && !askedReplace.count(File("plate.proj"))) replaced.erase(File("plate.proj"));
            EXPECT_EQ(askedReplace, replaced) << question;
            EXPECT_EQ(askedRemove, removed) << question;
        }
    }
}

// The sequence as a user meets it: plate.in edited by hand, the unchanged project saved. The
// question names plate.in as changed and both solver files as removed; Yes removes both, and
// the message says so.
TEST_F(PlateFolder, AnAnalysisFileEditedByHandIsNamedWithTheMeshFileTheSaveRemoves) {
    CBriselDoc doc;
    RecordingWindow opened;
    ASSERT_EQ(doc.OpenProject(File("plate.proj"), opened), 1);
    quarn_test::WriteFile(File("plate.in"), bundled.at("plate.in") + "edited by hand\n");
    const std::string mesh = File("plate.tem"), analysis = File("plate.in");
    EXPECT_EQ(doc.SaveQuestion(File("plate.proj"), Asked::kByDialog),
              analysis + " was changed by another program since this window opened or saved it.\n"
                         "The save writes no solver files for the model as it stands.\n"
                         "Do you want to remove " + mesh + " and " + analysis + "?");
    EXPECT_EQ(doc.SaveQuestion(File("plate.proj"), Asked::kNoDialog),
              analysis + " was changed by another program since this window opened or saved it.\n"
                         "The save writes no solver files for the model as it stands.\n"
                         "Do you want to replace " + File("plate.proj") + ", and remove " + mesh + " and " +
                  analysis + "?");
    std::string shown;
    EXPECT_EQ(Save(doc, File("plate.proj"), shown), 0);
    EXPECT_EQ(shown, std::string("Error\t") + kNoMesh +
                         "\nThe following files were removed, so that no solver starts on them:\n'" + mesh + "'\n'" +
                         analysis + "'\n");
    EXPECT_FALSE(fs::exists(mesh));
    EXPECT_FALSE(fs::exists(analysis));
    EXPECT_EQ(quarn_test::ReadFile(File("plate.proj")), bundled.at("plate.proj"));

    // Meshed, the same edit asks to replace both, which the save then writes anew.
    for (const auto& [name, bytes] : bundled) quarn_test::WriteFile(File(name), bytes);
    CBriselDoc meshed;
    ASSERT_EQ(meshed.OpenProject(File("plate.proj"), opened), 1);
    quarn_test::WriteFile(File("plate.in"), bundled.at("plate.in") + "edited by hand\n");
    ASSERT_EQ(meshed.DiscretizeDomain(), 1);
    EXPECT_EQ(meshed.SaveQuestion(File("plate.proj"), Asked::kByDialog),
              analysis + " was changed by another program since this window opened or saved it.\n"
                         "Do you want to replace " + mesh + " and " + analysis + "?");
}

}  // namespace
