// A save replaces or removes only what this window read or wrote as it is now, unless the
// user says otherwise: solver files that another project left under the name saved, and a
// project's files that another program (another window) changed since this window opened or
// saved them, are named in one question first, with every file its Yes replaces or removes; a
// save never removes what is not a regular file, nor a file the user may not write (the other
// solver file goes instead), and its message names every file it removed. A project opened through a link keeps its files together, beside the file the link
// names. A figure export that fails leaves the file it was to replace as it was.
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
#include "modeller/model/FigureFile.h"
#include "modeller/model/WriteReport.h"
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

// A file's bytes, or "(none)" where nothing is.
std::string Bytes(const std::string& path) {
    return fs::exists(fs::symlink_status(path)) && fs::is_regular_file(path) ? quarn_test::ReadFile(path) : "(none)";
}

// Save project under the path, as the command does once its dialog (and the question) gave
// it: the result, and the messages shown, "caption<tab>text" one a line.
int Save(CBriselDoc& doc, const std::string& path, std::string& shown) {
    RecordingWindow window;
    const int result = doc.SaveProject(path, window);
    shown.clear();
    for (std::size_t i = 0; i < window.messages.size(); ++i) shown += window.captions[i] + "\t" + window.messages[i] + "\n";
    return result;
}

bool Open(CBriselDoc& doc, const std::string& path) {
    RecordingWindow window;
    return doc.OpenProject(path, window) == 1 && window.messages.empty();
}

// The bundled plate with a hole in a folder of the test's own, with files of another
// project's beside it.
class OthersFiles : public ::testing::Test {
protected:
    void SetUp() override {
        for (const fs::directory_entry& entry : fs::directory_iterator(kExamples / "plate-with-hole"))
            fs::copy_file(entry.path(), File(entry.path().filename().string()));
    }
    std::string File(const std::string& name) const { return dir.Path() + "/" + name; }
    // A file of the bundled plate as it is bundled.
    static std::string Bundled(const std::string& name) {
        return quarn_test::ReadFile((kExamples / "plate-with-hole" / name).string());
    }

    quarn_test::ScopedTempDir dir;
};

// "beam.tem" and "beam.in" without a "beam.proj": a save as "beam" removes both without a
// mesh and replaces both with one, so both are named once, with what the save does to them,
// whoever asked about the project file.
TEST_F(OthersFiles, SolverFilesOfAnotherProjectAreNamedInOneQuestion) {
    quarn_test::WriteFile(File("beam.tem"), "beam's mesh\n");
    quarn_test::WriteFile(File("beam.in"), "beam's analysis\n");
    CBriselDoc doc;
    ASSERT_TRUE(Open(doc, File("plate.proj")));
    const std::string none = "The save writes no solver files for the model as it stands.\n";
    const std::string both = File("beam.tem") + " and " + File("beam.in") + " already exist.\n" + none +
                             "Do you want to remove " + File("beam.tem") + " and " + File("beam.in") + "?";
    for (const Asked asked : {Asked::kByDialog, Asked::kNotByDialog, Asked::kNoDialog})
        EXPECT_EQ(doc.SaveQuestion(File("beam.proj"), asked), both) << int(asked);
    // One of them alone is asked about as any file is.
    fs::remove(File("beam.in"));
    EXPECT_EQ(doc.SaveQuestion(File("beam"), Asked::kByDialog),
              File("beam.tem") + " already exists.\n" + none + "Do you want to remove " + File("beam.tem") + "?");
    quarn_test::WriteFile(File("beam.in"), "beam's analysis\n");

    // The project's own files, as it opened them, are asked about only where the dialog
    // named the project file without asking itself.
    EXPECT_EQ(doc.SaveQuestion(File("plate.proj"), Asked::kByDialog), "");
    EXPECT_EQ(doc.SaveQuestion(File("plate.proj"), Asked::kNoDialog), "");
    EXPECT_EQ(doc.SaveQuestion(File("plate"), Asked::kNotByDialog),
              File("plate.proj") + " already exists.\nDo you want to replace it?");
    // A project file of another project with its solver files: all three in one question.
    for (const char* ending : quarn_gen::kExampleEndings)
        fs::copy_file(kExamples / "cantilever" / (std::string("cantilever") + ending), File(std::string("cantilever") + ending));
    EXPECT_EQ(doc.SaveQuestion(File("cantilever"), Asked::kNotByDialog),
              File("cantilever.proj") + ", " + File("cantilever.tem") + " and " + File("cantilever.in") +
                  " already exist.\n" + none + "Do you want to replace " + File("cantilever.proj") + ", and remove " +
                  File("cantilever.tem") + " and " + File("cantilever.in") + "?");
    EXPECT_EQ(doc.SaveQuestion(File("cantilever.proj"), Asked::kByDialog),
              File("cantilever.tem") + " and " + File("cantilever.in") + " already exist.\n" + none +
                  "Do you want to remove " + File("cantilever.tem") + " and " + File("cantilever.in") + "?");

    // Meshed, the plate replaces all that is there; after Yes they are this window's from
    // then on.
    ASSERT_EQ(doc.DiscretizeDomain(), 1);
    EXPECT_EQ(doc.SaveQuestion(File("cantilever"), Asked::kNotByDialog),
              File("cantilever.proj") + ", " + File("cantilever.tem") + " and " + File("cantilever.in") +
                  " already exist.\nDo you want to replace them?");
    EXPECT_EQ(doc.SaveQuestion(File("beam.proj"), Asked::kByDialog),
              File("beam.tem") + " and " + File("beam.in") + " already exist.\nDo you want to replace them?");
    std::string shown;
    ASSERT_EQ(Save(doc, File("beam.proj"), shown), 1) << shown;
    EXPECT_EQ(quarn_test::ReadFile(File("beam.in")), quarn_test::ReadFile(File("plate.in")));
    EXPECT_NE(quarn_test::ReadFile(File("beam.tem")), "beam's mesh\n");
    EXPECT_EQ(doc.SaveQuestion(File("beam.proj"), Asked::kByDialog), "");
    EXPECT_EQ(doc.SaveQuestion(File("beam.proj"), Asked::kNoDialog), "");
}

// Only a regular file is removed or replaced: a folder, a named pipe or a device in a solver
// file's place is left where it is, and the failure names it; the other file goes, and the
// question and the failure name it as removed.
TEST_F(OthersFiles, WhatIsNotARegularFileIsLeftInPlaceAndNamed) {
    using quarn_test::NotAFile;
    for (const NotAFile kind : {NotAFile::Folder, NotAFile::NamedPipe, NotAFile::DeviceLink}) {
        for (const bool meshed : {false, true}) {
            SCOPED_TRACE(std::to_string(int(kind)) + (meshed ? " meshed" : " without mesh"));
            quarn_test::TimeLimit limit(20);
            quarn_test::MakeNotAFile(File("beam.tem"), kind);
            quarn_test::WriteFile(File("beam.in"), "beam's analysis\n");
            CBriselDoc doc;
            ASSERT_TRUE(Open(doc, File("plate.proj")));
            if (meshed) {
                ASSERT_EQ(doc.DiscretizeDomain(), 1);
            }
            EXPECT_EQ(doc.SaveQuestion(File("beam.proj"), Asked::kByDialog),
                      File("beam.tem") + " and " + File("beam.in") +
                          " already exist.\nThe save writes no solver files for the model as it stands.\nDo you "
                          "want to remove " + File("beam.in") + "?");
            std::string shown;
            EXPECT_EQ(Save(doc, File("beam.proj"), shown), 0);
            const std::string named = "'" + File("beam.tem") + "'";
            EXPECT_NE(shown.find(named), std::string::npos) << shown;
            if (!meshed) {
                EXPECT_NE(shown.find(kNoMesh), std::string::npos) << shown;
                EXPECT_NE(shown.find("The following file was left in place\n" + named + " (Is "), std::string::npos)
                    << shown;
            }
            // Named once, whether the write or the removal met it; the analysis file as removed.
            EXPECT_EQ(shown.find(named), shown.rfind(named)) << shown;
            EXPECT_NE(shown.find("\nThe following file was removed, so that no solver starts on it:\n'" +
                                 File("beam.in") + "'\n"),
                      std::string::npos)
                << shown;
            EXPECT_TRUE(fs::exists(fs::symlink_status(File("beam.tem"))));
            EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(File("beam.tem"))));
            EXPECT_FALSE(fs::exists(File("beam.in")));
            EXPECT_TRUE(fs::exists(File("beam.proj")));
            fs::remove_all(File("beam.tem"));
            fs::remove(File("beam.proj"));
        }
    }
}

// Two windows on one folder: A opens the plate, B opens the cantilever and saves it, meshed,
// as "plate". A's files are then another program's: A's save names all three, whatever
// asked about the project file, and an unchanged plate no longer takes the cantilever's
// solver files for its own.
TEST_F(OthersFiles, FilesAnotherWindowSavedSinceAreNamedAndNoLongerStandForTheModel) {
    for (const char* ending : quarn_gen::kExampleEndings)
        fs::copy_file(kExamples / "cantilever" / (std::string("cantilever") + ending), File(std::string("cantilever") + ending));
    CBriselDoc a, b;
    ASSERT_TRUE(Open(a, File("plate.proj")));
    ASSERT_TRUE(Open(b, File("cantilever.proj")));
    EXPECT_EQ(a.SaveQuestion(File("plate.proj"), Asked::kNoDialog), "");
    ASSERT_EQ(b.DiscretizeDomain(), 1);
    EXPECT_EQ(b.SaveQuestion(File("plate"), Asked::kNotByDialog),
              File("plate.proj") + ", " + File("plate.tem") + " and " + File("plate.in") +
                  " already exist.\nDo you want to replace them?");
    std::string shown;
    ASSERT_EQ(Save(b, File("plate.proj"), shown), 1) << shown;
    std::map<std::string, std::string> saved;
    for (const char* ending : quarn_gen::kExampleEndings) saved[ending] = Bytes(File(std::string("plate") + ending));
    EXPECT_EQ(saved[".proj"], b.ProjectText());
    EXPECT_EQ(quarn_test::Tokens(saved[".tem"]).front(), "1169");

    // A has no mesh: its save replaces the project file and removes the solver files.
    const std::string changed = File("plate.proj") + ", " + File("plate.tem") + " and " + File("plate.in") +
                                " were changed by another program since this window opened or saved them.\n"
                                "The save writes no solver files for the model as it stands.\n"
                                "Do you want to replace " + File("plate.proj") + ", and remove " + File("plate.tem") +
                                " and " + File("plate.in") + "?";
    for (const Asked asked : {Asked::kByDialog, Asked::kNotByDialog, Asked::kNoDialog})
        EXPECT_EQ(a.SaveQuestion(File("plate.proj"), asked), changed) << int(asked);
    EXPECT_FALSE(a.SolverFilesStandFor(File("plate")));
    // B saved them itself: nothing to ask there.
    EXPECT_EQ(b.SaveQuestion(File("plate.proj"), Asked::kNoDialog), "");
    EXPECT_TRUE(b.SolverFilesStandFor(File("plate")));

    // Yes: the plate's project file, and no solver files of the cantilever's beside it.
    ASSERT_EQ(Save(a, File("plate.proj"), shown), 0);
    EXPECT_EQ(shown, std::string("Error\t") + kNoMesh +
                         "\nThe following files were removed, so that no solver starts on them:\n'" + File("plate.tem") +
                         "'\n'" + File("plate.in") + "'\n");
    EXPECT_EQ(quarn_test::ReadFile(File("plate.proj")),
              quarn_test::ReadFile((kExamples / "plate-with-hole" / "plate.proj").string()));
    EXPECT_FALSE(fs::exists(File("plate.tem")));
    EXPECT_FALSE(fs::exists(File("plate.in")));
    // Now B's project file is one another program changed; its solver files are gone.
    EXPECT_EQ(b.SaveQuestion(File("plate.proj"), Asked::kByDialog),
              File("plate.proj") +
                  " was changed by another program since this window opened or saved it.\nDo you want to replace it?");
    EXPECT_FALSE(b.SolverFilesStandFor(File("plate")));
}

// A change of the project file alone, or a solver file put back by hand as it was, asks
// about what differs from what this window read or wrote, and nothing else.
TEST_F(OthersFiles, OnlyWhatDiffersFromWhatTheWindowReadOrWroteIsNamed) {
    CBriselDoc doc;
    ASSERT_TRUE(Open(doc, File("plate.proj")));
    const std::string project = quarn_test::ReadFile(File("plate.proj"));
    quarn_test::WriteFile(File("plate.proj"), project + "\n");
    EXPECT_EQ(doc.SaveQuestion(File("plate.proj"), Asked::kNoDialog),
              File("plate.proj") +
                  " was changed by another program since this window opened or saved it.\nDo you want to replace it?");
    EXPECT_TRUE(doc.SolverFilesStandFor(File("plate")));
    quarn_test::WriteFile(File("plate.proj"), project);
    EXPECT_EQ(doc.SaveQuestion(File("plate.proj"), Asked::kNoDialog), "");
    // Removed, nothing is replaced; written anew by another program, it is.
    const std::string analysis = quarn_test::ReadFile(File("plate.in"));
    fs::remove(File("plate.in"));
    EXPECT_EQ(doc.SaveQuestion(File("plate.proj"), Asked::kNoDialog), "");
    EXPECT_FALSE(doc.SolverFilesStandFor(File("plate")));
    quarn_test::WriteFile(File("plate.in"), analysis);
    EXPECT_EQ(doc.SaveQuestion(File("plate.proj"), Asked::kNoDialog), "");
    EXPECT_TRUE(doc.SolverFilesStandFor(File("plate")));

    // Saved, what the save left is the window's: the next save asks nothing.
    std::string shown;
    ASSERT_EQ(Save(doc, File("plate.proj"), shown), 1) << shown;
    EXPECT_EQ(doc.SaveQuestion(File("plate.proj"), Asked::kNoDialog), "");
    ASSERT_EQ(doc.DiscretizeDomain(), 1);
    ASSERT_EQ(Save(doc, File("plate.proj"), shown), 1) << shown;
    EXPECT_EQ(doc.SaveQuestion(File("plate.proj"), Asked::kByDialog), "");
    // Another project opened in the window makes the plate's files another project's, which
    // the cantilever, not meshed, would remove.
    ASSERT_TRUE(Open(doc, (kExamples / "cantilever" / "cantilever.proj").string()));
    EXPECT_EQ(doc.SaveQuestion(File("plate.proj"), Asked::kByDialog),
              File("plate.tem") + " and " + File("plate.in") +
                  " already exist.\nThe save writes no solver files for the model as it stands.\nDo you want to "
                  "remove " + File("plate.tem") + " and " + File("plate.in") + "?");
}

// What the user may not write of the two solver files, and whether the model saved has a mesh.
struct Protected {
    const char* name;
    bool mesh, in;  // which are mode 444
    bool meshed;
};

void PrintTo(const Protected& p, std::ostream* out) { *out << p.name; }

class ProtectedSolverFile : public OthersFiles, public ::testing::WithParamInterface<Protected> {};

// As the owner of the folder, not root (who writes everything): the plate opened, made finer
// (Discrete Coefficient 0.5), meshed or not, and saved under its own name. The file of mode
// 444 keeps its bytes and its mode; the other goes, and the message names what went.
TEST_P(ProtectedSolverFile, SurvivesTheSaveAndTheOtherGoesNamed) {
    if (!quarn_test::UnprivilegedScope::Possible()) GTEST_SKIP() << "needs root to act as another user";
    const Protected& p = GetParam();
    ASSERT_EQ(::chown(dir.Path().c_str(), quarn_test::UnprivilegedScope::kUid, quarn_test::UnprivilegedScope::kGid), 0);
    for (const fs::directory_entry& entry : fs::directory_iterator(dir.Path()))
        ASSERT_EQ(::chown(entry.path().c_str(), quarn_test::UnprivilegedScope::kUid, quarn_test::UnprivilegedScope::kGid), 0);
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
         {std::tuple{mesh, p.mesh, Bundled("plate.tem")}, std::tuple{analysis, p.in, Bundled("plate.in")}}) {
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
    const char* library = nullptr;  // the library another program wrote after the open, if any
};

const char* const kSteelStiffer = "1\nSteel\n0   0   -1    -1   -1\n2.1e+05 3.0e-01 7.8e+00 0 0 0 0\n";
const char* const kSteelGone = "1\nAlu\n0   0   -1    -1   -1\n7.0e+04 3.3e-01 2.7e+00 0 0 0 0\n";

TEST_F(OthersFiles, TheQuestionNamesEveryFileTheSaveThenReplacesOrRemoves) {
    const Situation situations[] = {
        {"the analysis file edited by hand", {".in"}, false},
        {"the analysis file edited by hand, meshed", {".in"}, true},
        {"the mesh file edited by hand", {".tem"}, false},
        {"the project file edited", {".proj"}, false},
        {"the project file edited, meshed", {".proj"}, true},
        {"all three written by another window", {".proj", ".tem", ".in"}, false},
        {"all three written by another window, meshed", {".proj", ".tem", ".in"}, true},
        // The save takes the material as the library holds it then, which decides whether the
        // solver files still stand for the model.
        {"the project file edited, Steel changed in the library", {".proj"}, false, kSteelStiffer},
        {"the project file edited, Steel changed in the library, meshed", {".proj"}, true, kSteelStiffer},
        {"the project file edited, Steel gone from the library", {".proj"}, false, kSteelGone},
        {"the project file edited, Steel gone from the library, meshed", {".proj"}, true, kSteelGone},
    };
    for (const Situation& s : situations) {
        for (const Asked asked : {Asked::kByDialog, Asked::kNotByDialog, Asked::kNoDialog}) {
            SCOPED_TRACE(std::string(s.what) + ", asked " + std::to_string(int(asked)));
            for (const char* ending : quarn_gen::kExampleEndings)
                quarn_test::WriteFile(File(std::string("plate") + ending), Bundled(std::string("plate") + ending));
            quarn_test::WriteFile(File("material.mat"), Bundled("material.mat"));
            CBriselDoc doc;
            RecordingWindow opened;
            ASSERT_EQ(doc.OpenProject(File("plate.proj"), opened), 1);
            for (const std::string& ending : s.edited)
                quarn_test::WriteFile(File("plate" + ending), Bundled("plate" + ending) + "\n");
            if (s.library) quarn_test::WriteFile(File("material.mat"), s.library);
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
TEST_F(OthersFiles, AnAnalysisFileEditedByHandIsNamedWithTheMeshFileTheSaveRemoves) {
    CBriselDoc doc;
    RecordingWindow opened;
    ASSERT_EQ(doc.OpenProject(File("plate.proj"), opened), 1);
    quarn_test::WriteFile(File("plate.in"), Bundled("plate.in") + "edited by hand\n");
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
    EXPECT_EQ(quarn_test::ReadFile(File("plate.proj")), Bundled("plate.proj"));

    // Meshed, the same edit asks to replace both, which the save then writes anew.
    for (const char* ending : quarn_gen::kExampleEndings)
        quarn_test::WriteFile(File(std::string("plate") + ending), Bundled(std::string("plate") + ending));
    CBriselDoc meshed;
    ASSERT_EQ(meshed.OpenProject(File("plate.proj"), opened), 1);
    quarn_test::WriteFile(File("plate.in"), Bundled("plate.in") + "edited by hand\n");
    ASSERT_EQ(meshed.DiscretizeDomain(), 1);
    EXPECT_EQ(meshed.SaveQuestion(File("plate.proj"), Asked::kByDialog),
              analysis + " was changed by another program since this window opened or saved it.\n"
                         "Do you want to replace " + mesh + " and " + analysis + "?");
}

// A/plate.proj is a link to ../B/plate.proj; B holds the plate's solver files and its
// library, A a library of its own and older solver files. Opened through the link, the
// project's files are B's: an unchanged save keeps them, a cleared model saved removes
// them, a meshed one writes them with B's material. A's files stay as they are; the title is
// the name opened.
TEST(ProjectLink, TheProjectsFilesStayBesideTheFileTheLinkNames) {
    quarn_test::ScopedTempDir dir;
    const std::string a = dir.Path() + "/A", b = dir.Path() + "/B";
    fs::create_directory(a);
    fs::copy(kExamples / "plate-with-hole", b);
    fs::create_symlink("../B/plate.proj", a + "/plate.proj");
    quarn_test::WriteFile(a + "/material.mat",
                          "1\nSteel\n0 0 -1 -1 -1\n9.9e+05 3.0e-01 7.8e+00 0 0 0 0\n");
    quarn_test::WriteFile(a + "/plate.tem", "A's mesh\n");
    quarn_test::WriteFile(a + "/plate.in", "A's analysis\n");
    const auto folder = [](const std::string& path) {
        std::map<std::string, std::string> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(path))
            files[entry.path().filename().string()] =
                entry.is_symlink() ? "-> " + fs::read_symlink(entry.path()).string() : quarn_test::ReadFile(entry.path().string());
        return files;
    };
    const std::map<std::string, std::string> aBefore = folder(a), bBefore = folder(b);

    const struct {
        const char* what;
        int change;  // 0 none, 1 cleared, 2 meshed
        const char* saveAs;  // the path saved under: the link, or the base the window holds
    } sequences[] = {{"unchanged", 0, "link"}, {"unchanged", 0, "own"}, {"cleared", 1, "link"},
                     {"meshed", 2, "link"}, {"meshed", 2, "own"}};
    for (const auto& s : sequences) {
        SCOPED_TRACE(std::string(s.what) + " saved as " + s.saveAs);
        for (const auto& [name, bytes] : bBefore) quarn_test::WriteFile(b + "/" + name, bytes);
        CBriselDoc doc;
        RecordingWindow window;
        ASSERT_EQ(doc.OpenProject(a + "/plate.proj", window), 1);
        EXPECT_TRUE(window.messages.empty());
        EXPECT_EQ(window.title, "plate.proj");
        EXPECT_TRUE(fs::equivalent(doc.m_strProjectFolder, b));
        EXPECT_TRUE(fs::equivalent(doc.MaterialFilePath(), b + "/material.mat"));
        EXPECT_TRUE(doc.SolverFilesStandFor(b + "/plate"));
        EXPECT_EQ(doc.SaveQuestion(a + "/plate.proj", Asked::kByDialog), "");
        if (s.change == 1) {
            doc.ClearModel();
            EXPECT_TRUE(doc.IsModified());
        } else if (s.change == 2) {
            ASSERT_EQ(doc.DiscretizeDomain(), 1);
        }
        std::string shown;
        const std::string path = std::string(s.saveAs) == "link" ? a + "/plate.proj" : doc.m_strBasePath + ".proj";
        RecordingWindow saving;
        const int saved = doc.SaveProject(path, saving);
        EXPECT_EQ(saving.title, "plate.proj");
        EXPECT_EQ(folder(a), aBefore);
        EXPECT_TRUE(fs::is_symlink(a + "/plate.proj"));
        EXPECT_EQ(quarn_test::ReadFile(b + "/plate.proj"), doc.ProjectText());
        EXPECT_TRUE(fs::equivalent(doc.m_strProjectFolder, b));
        if (s.change == 0) {
            EXPECT_EQ(saved, 1);
            EXPECT_TRUE(saving.messages.empty());
            EXPECT_EQ(folder(b), bBefore);
        } else if (s.change == 1) {
            EXPECT_EQ(saved, 0);
            ASSERT_EQ(saving.messages.size(), 1u);
            EXPECT_EQ(saving.messages[0], std::string(kNoMesh) +
                                              "\nThe following files were removed, so that no solver starts on "
                                              "them:\n'" + b + "/plate.tem'\n'" + b + "/plate.in'");
            EXPECT_EQ(quarn_test::Tokens(quarn_test::ReadFile(b + "/plate.proj")).front(), "0");
            EXPECT_FALSE(fs::exists(b + "/plate.tem"));
            EXPECT_FALSE(fs::exists(b + "/plate.in"));
        } else {
            EXPECT_EQ(saved, 1);
            EXPECT_TRUE(saving.messages.empty());
            // B's library gives the material: E 2.0e5, not A's 9.9e5.
            const std::string analysis = quarn_test::ReadFile(b + "/plate.in");
            EXPECT_NE(analysis.find("Steel  Elastic   2.00e+05"), std::string::npos) << analysis;
            EXPECT_EQ(quarn_test::Tokens(quarn_test::ReadFile(b + "/plate.tem")).front(),
                      std::to_string(doc.GetDomain().GetNodes().size()));
        }
    }
}

// What a window notes of a file: the same bytes read from the disk or held in memory give the
// same digest whatever their length (the file is read in pieces), and a byte changed, one
// more or one less gives another. What is not a regular file is never opened.
TEST(FileDigestTest, TheSameBytesGiveTheSameDigestAndAnyChangeAnother) {
    quarn_test::ScopedTempDir dir;
    for (const std::size_t size : {0u, 1u, 7u, 8u, 9u, 65535u, 65536u, 65537u, 200003u}) {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 7) & 0xff);
        quarn_test::WriteFile("f", bytes);
        const FileDigest read = FileDigest::Of("f");
        EXPECT_EQ(read.kind, FileDigest::Kind::kRegular) << size;
        EXPECT_TRUE(read.Same(FileDigest::OfBytes(bytes))) << size;
        if (size == 0) continue;
        std::string changed = bytes;
        changed[size / 2] = static_cast<char>(changed[size / 2] ^ 1);
        EXPECT_FALSE(read.Same(FileDigest::OfBytes(changed))) << size;
        EXPECT_FALSE(read.Same(FileDigest::OfBytes(bytes + '\0'))) << size;
        EXPECT_FALSE(read.Same(FileDigest::OfBytes(bytes.substr(0, size - 1)))) << size;
    }
    EXPECT_EQ(FileDigest::Of("missing").kind, FileDigest::Kind::kMissing);
    quarn_test::TimeLimit limit(20);
    for (const quarn_test::NotAFile kind :
         {quarn_test::NotAFile::NamedPipe, quarn_test::NotAFile::DeviceLink, quarn_test::NotAFile::Folder}) {
        const std::string path = "other" + std::to_string(int(kind));
        quarn_test::MakeNotAFile(path, kind);
        EXPECT_EQ(FileDigest::Of(path).kind, FileDigest::Kind::kOther) << path;
        EXPECT_TRUE(FileDigest::Of(path).Same(FileDigest::Of(path))) << path;
    }
    fs::create_symlink("nowhere", "dangling");
    EXPECT_EQ(FileDigest::Of("dangling").kind, FileDigest::Kind::kOther);
}

// The figure's file is made at once and replaced once, after the answers: a figure too
// large for the file system (here a cap on the size of the files written) leaves the old one
// to the byte and nothing beside it, and so does an export given up before it was written.
TEST(FigureFileTest, AFailedOrAbandonedExportLeavesTheOldFigure) {
    quarn_test::ScopedTempDir dir;
    CBriselDoc doc;
    ASSERT_TRUE(quarn_gen::BuildPlateWithHole(doc));
    ASSERT_EQ(doc.DiscretizeDomain(), 1);
    const FigureContent all{true, true, true, true, true};
    ASSERT_GT(doc.FigureText(all).size(), 4000u);
    std::string old(81 * 1024, 'x');
    for (std::size_t i = 0; i < old.size(); i += 64) old[i] = '\n';
    quarn_test::WriteFile("old.fig", old);
    const auto names = [&] {
        std::vector<std::string> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir.Path()))
            found.push_back(entry.path().filename().string());
        return found;
    };
    {
        FigureFile file("old.fig");
        EXPECT_EQ(file.Failure(), "");
        EXPECT_EQ(quarn_test::ReadFile("old.fig"), old);
    }
    EXPECT_EQ(quarn_test::ReadFile("old.fig"), old);
    EXPECT_EQ(names(), std::vector<std::string>{"old.fig"});
    {
        quarn_test::ScopedFileSizeLimit cap(4000);
        if (!cap.Applied()) GTEST_SKIP() << "a smaller file-size cap is in force already";
        FigureFile file("old.fig");
        ASSERT_EQ(file.Failure(), "");
        std::string message;
        EXPECT_EQ(file.Commit(doc, all, message), 0);
        EXPECT_EQ(message, "Unable to write the following .fig file\n'old.fig' (File too large)");
        // Within the cap, the figure of the header alone would have gone through.
        EXPECT_EQ(doc.ExportFig("small.fig", FigureContent()), 1);
    }
    EXPECT_EQ(quarn_test::ReadFile("old.fig"), old);
    // A figure written whole replaces it.
    FigureFile file("old.fig");
    std::string message;
    ASSERT_EQ(file.Commit(doc, all, message), 1) << message;
    EXPECT_EQ(quarn_test::ReadFile("old.fig"), doc.FigureText(all));
    // A file that cannot be made is told at once, with the system's reason.
    EXPECT_EQ(FigureFile("missing/x.fig").Failure(),
              "Unable to open the following .fig file for writing\n'missing/x.fig' (No such file or directory)");
}

}  // namespace
