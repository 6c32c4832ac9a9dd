// A material library that is there but cannot be read (another user's, one the user may write
// but not read, a malformed one) is named with the reason when the project opens, and never
// written over: neither by a save nor after Material > Create. The solver files of an
// unchanged model stay; they hold what the library gave when they were written.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "modeller/model/BriselDoc.h"
#include "tests/modeller/MaterialExamples.h"
#include "tests/modeller/RecordingWindow.h"
#include "tests/modeller/UnprivilegedScope.h"
#include "tests/support/TestSupport.h"

using namespace brisel::model;
namespace fs = std::filesystem;
using quarn_test::UnprivilegedScope;

namespace {

// Steel as the plate's library gives it, and two more.
const char* const kThreeMaterials =
    "3\n"
    "Steel\n0   0   -1    -1   -1\n2.0e+05  3.0e-01  7.8e+00  0.0e+00  0.0e+00  0.0e+00  0.0e+00  \n"
    "Alu\n0   0   -1    -1   -1\n7.0e+04  3.3e-01  2.7e+00  0.0e+00  0.0e+00  0.0e+00  0.0e+00  \n"
    "Copper\n0   0   -1    -1   -1\n1.2e+05  3.4e-01  8.9e+00  0.0e+00  0.0e+00  0.0e+00  0.0e+00  \n";

// How the library cannot be read, and what opening the project says of it.
struct Unreadable {
    const char* what;
    bool asUser;     // the test acts as the unprivileged account
    uid_t owner;     // of the library
    mode_t mode;     // of the library
    std::string text;
    std::string reason;  // after "The material library '<path>' "; empty: malformed
};

const Unreadable kCases[] = {
    {"another user's, mode 600", true, 0, 0600, kThreeMaterials, "cannot be opened (Permission denied)"},
    {"the user's, which the user may write but not read", true, UnprivilegedScope::kUid, 0200, kThreeMaterials,
     "cannot be opened (Permission denied)"},
    {"malformed", false, 0, 0644, "4" + std::string(kThreeMaterials).substr(1) + "Brass\n0 0 -1 -1 -1\n1e5 0.3 nan 0 0 0 0\n",
     ""},
};

std::string ReadMessage(const Unreadable& c, const std::string& library) {
    if (c.reason.empty())
        return "The material library was not correct; no material was read from it:\n'" + library +
               "'\nLine 13: \"nan\" is not a finite number (property 3 of material 4).";
    return "The material library '" + library + "' " + c.reason + "; no material was read from it.";
}

class UnreadableLibrary : public ::testing::Test {
protected:
    // The plate's three files in a folder of the test's, the user's where the test acts as
    // the user, with a library as the case says.
    std::string Folder(const std::string& name, const Unreadable& c, bool withPlate) {
        const std::string folder = dir.Path() + "/" + name;
        fs::create_directory(folder);
        if (withPlate)
            for (const char* ending : {".proj", ".tem", ".in"})
                fs::copy_file(fs::path(QUARN_SOURCE_DIR) / "examples" / "plate-with-hole" / (std::string("plate") + ending),
                              folder + "/plate" + ending);
        const std::string library = folder + "/material.mat";
        quarn_test::WriteFile(library, c.text);
        if (c.asUser) {
            EXPECT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
            for (const fs::directory_entry& entry : fs::directory_iterator(folder))
                EXPECT_EQ(::chown(entry.path().c_str(), UnprivilegedScope::kUid, UnprivilegedScope::kGid), 0);
            EXPECT_EQ(::chown(folder.c_str(), UnprivilegedScope::kUid, UnprivilegedScope::kGid), 0);
            EXPECT_EQ(::chown(library.c_str(), c.owner, c.owner == 0 ? 0 : UnprivilegedScope::kGid), 0);
        }
        EXPECT_EQ(::chmod(library.c_str(), c.mode), 0);
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            if (entry.path().filename() != "material.mat") bytes[entry.path().string()] = quarn_test::ReadFile(entry.path().string());
        return folder;
    }

    // Every file of the folder kept, the library with its three materials.
    void ExpectKept(const std::string& folder, const Unreadable& c) {
        EXPECT_EQ(quarn_test::ReadFile(folder + "/material.mat"), c.text);
        for (const auto& [path, kept] : bytes) {
            if (path.rfind(folder + "/", 0) != 0) continue;
            EXPECT_EQ(quarn_test::FileExists(path) ? quarn_test::ReadFile(path) : "(none)", kept) << path;
        }
    }

    quarn_test::ScopedTempDir dir;
    std::map<std::string, std::string> bytes;
};

// Opened in place: the library is named with the reason; the unchanged plate saved under its
// own name keeps its solver files; a material created is held but not written over the file.
TEST_F(UnreadableLibrary, IsNamedAndNeverWrittenOverAndTheSolverFilesStay) {
    for (const Unreadable& c : kCases) {
        SCOPED_TRACE(c.what);
        if (c.asUser && !UnprivilegedScope::Possible()) {
            std::cout << "skipped without root: " << c.what << '\n';
            continue;
        }
        const std::string folder = Folder("case" + std::to_string(&c - kCases), c, true);
        const std::string library = folder + "/material.mat";
        CBriselDoc doc;
        RecordingWindow opened, saved;
        std::string created, savedAgain;
        int create = -1;
        {
            std::unique_ptr<UnprivilegedScope> user(c.asUser ? new UnprivilegedScope : nullptr);
            EXPECT_EQ(doc.OpenProject(folder + "/plate.proj", opened), 1);
            EXPECT_TRUE(doc.SolverFilesStandFor(folder + "/plate"));
            EXPECT_EQ(doc.SaveProject(folder + "/plate.proj", saved), 1);
            // Material > Create, then OK: the dialog adds the material and writes the library.
            doc.GetMaterials().push_back(Material("Brass", {0, 0, -1, -1, -1}, {1e5, 0.3, 8.5, 0, 0, 0, 0}));
            create = doc.SaveMaterialFile(created);
            // A later save of the model, still unchanged, keeps everything too.
            RecordingWindow again;
            EXPECT_EQ(doc.SaveProject(folder + "/plate.proj", again), 1);
            for (const std::string& message : again.messages) savedAgain += message;
        }
        EXPECT_EQ(opened.messages, std::vector<std::string>{ReadMessage(c, library)});
        EXPECT_EQ(opened.captions, std::vector<std::string>{"Material"});
        EXPECT_TRUE(saved.messages.empty()) << saved.messages.front();
        EXPECT_EQ(create, 0);
        EXPECT_EQ(created, "The material library '" + library +
                               "' could not be read; it was not written, so that the materials it holds are kept.");
        EXPECT_EQ(savedAgain, "");
        EXPECT_EQ(doc.GetMaterials().size(), 1u);
        ExpectKept(folder, c);
    }
}

// The plate meshed and saved into a folder whose library cannot be read: the library stays
// as it is (nothing is added to it), and the save writes the project file alone and says why.
TEST_F(UnreadableLibrary, AProjectSavedBesideItLeavesItAsItIs) {
    // The plate opened from a folder of its own, whose library the user may read.
    const std::string source = dir.Path() + "/plate";
    fs::copy(fs::path(QUARN_SOURCE_DIR) / "examples" / "plate-with-hole", source);
    for (const Unreadable& c : kCases) {
        SCOPED_TRACE(c.what);
        if (c.asUser && !UnprivilegedScope::Possible()) {
            std::cout << "skipped without root: " << c.what << '\n';
            continue;
        }
        const std::string folder = Folder("case" + std::to_string(&c - kCases), c, false);
        const std::string library = folder + "/material.mat";
        CBriselDoc doc;
        RecordingWindow opened, saved;
        {
            std::unique_ptr<UnprivilegedScope> user(c.asUser ? new UnprivilegedScope : nullptr);
            EXPECT_EQ(doc.OpenProject(source + "/plate.proj", opened), 1);
            EXPECT_EQ(doc.DiscretizeDomain(), 1);
            EXPECT_EQ(doc.SaveProject(folder + "/plate.proj", saved), 0);
        }
        EXPECT_TRUE(opened.messages.empty()) << opened.messages.front();
        EXPECT_EQ(saved.messages,
                  std::vector<std::string>{
                      "The material \"Steel\" that the project names cannot be looked up: the material library '" +
                      library +
                      "' could not be read, so the solver files were not written.\nCreate it with \"Material\" > "
                      "\"Create\" or choose another with \"Material\" > \"Select\", then save again.\n\n" +
                      ReadMessage(c, library) + "\nIt was left as it is: the materials held were not added to it."});
        EXPECT_EQ(quarn_test::ReadFile(folder + "/plate.proj"), doc.ProjectText());
        EXPECT_FALSE(quarn_test::FileExists(folder + "/plate.tem"));
        ExpectKept(folder, c);
    }
}

}  // namespace
