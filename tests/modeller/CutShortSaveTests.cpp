// A save cut short, here by a cap on the size of the files the process may write (as a full
// disk cuts it), leaves the project, its solver files and the material library as they were,
// says so, and leaves no temporary file; a save that goes through keeps the permissions of
// the files it replaces and writes a project whose files are links through to their targets.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "modeller/model/BriselDoc.h"
#include "modeller/model/Material.h"
#include "tests/modeller/RecordingWindow.h"
#include "tests/support/TestSupport.h"

using namespace brisel::model;
namespace fs = std::filesystem;

namespace {

// Every file of a folder (and of its subfolders) with its bytes; a link as where it points.
std::map<std::string, std::string> Contents(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).string();
        if (entry.is_symlink()) files[name] = "-> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_regular_file()) files[name] = quarn_test::ReadFile(entry.path().string());
    }
    return files;
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// A copy of the bundled plate with a hole (its three files and its material library).
class CutShortSave : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(fs::path(QUARN_SOURCE_DIR) / "examples" / "plate-with-hole", dir.Path() + "/real",
                 fs::copy_options::recursive);
    }

    std::string Path(const std::string& name) const { return dir.Path() + "/" + name; }

    quarn_test::ScopedTempDir dir;
};

TEST_F(CutShortSave, TheProjectAndTheLibraryStayWholeAndTheFailureIsShown) {
    CBriselDoc doc;
    RecordingWindow opened;
    ASSERT_EQ(doc.OpenProject(Path("real/plate.proj"), opened), 1);
    // A changed model, meshed: every file of the save would differ from the one it replaces.
    doc.SetMeshCoefficients(0.5, 1.5);
    ASSERT_EQ(doc.DiscretizeDomain(), 1);
    // A library larger than the cap.
    for (int i = 0; i < 40; ++i) {
        CMaterial material = doc.GetMaterials().front();
        material.SetName("Steel" + std::to_string(i));
        doc.GetMaterials().push_back(material);
    }
    const std::map<std::string, std::string> before = Contents(dir.Path());
    ASSERT_GT(before.at("real/plate.proj").size(), 1000u);

    RecordingWindow window;
    int saved = 1, library = 1;
    std::string message;
    {
        const quarn_test::ScopedFileSizeLimit limit(1000);
        if (!limit.Applied()) GTEST_SKIP() << "file size already limited";
        saved = doc.SaveProject(Path("real/plate.proj"), window);
        library = doc.SaveMaterialFile(message);
    }
    EXPECT_EQ(saved, 0);
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.captions[0], "Error");
    EXPECT_EQ(window.messages[0], "Unable to write the following .proj file\n'" + Path("real/plate.proj") + "' (File too large)");
    EXPECT_EQ(library, 0);
    EXPECT_EQ(message, "Unable to write the following material file\n'" + Path("real/material.mat") + "' (File too large)");
    // Every file to the byte, and nothing more in the folder.
    EXPECT_EQ(Contents(dir.Path()), before);

    // Without the cap the same saves go through.
    RecordingWindow again;
    ASSERT_EQ(doc.SaveProject(Path("real/plate.proj"), again), 1);
    EXPECT_TRUE(again.messages.empty());
    ASSERT_EQ(doc.SaveMaterialFile(message), 1) << message;
    EXPECT_EQ(quarn_test::ReadFile(Path("real/plate.proj")), doc.ProjectText());
    EXPECT_NE(quarn_test::ReadFile(Path("real/plate.tem")), before.at("real/plate.tem"));
    EXPECT_GT(quarn_test::ReadFile(Path("real/material.mat")).size(), 1000u);
}

// A project may have any name the file system takes: a base of 245 bytes makes names of up
// to 250 with their endings, which a save writes and an open reads back.
TEST_F(CutShortSave, AProjectWithALongNameSavesAndOpensAgain) {
    CBriselDoc doc;
    RecordingWindow window;
    ASSERT_EQ(doc.OpenProject(Path("real/plate.proj"), window), 1);
    doc.SetMeshCoefficients(0.5, 1.5);
    ASSERT_EQ(doc.DiscretizeDomain(), 1);
    const std::string base = Path("real/" + std::string(245, 'L'));
    ASSERT_EQ(doc.SaveProject(base + ".proj", window), 1) << (window.messages.empty() ? "" : window.messages[0]);
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(quarn_test::ReadFile(base + ".proj"), doc.ProjectText());
    EXPECT_NE(quarn_test::ReadFile(base + ".tem"), "");
    EXPECT_NE(quarn_test::ReadFile(base + ".in"), "");

    CBriselDoc again;
    RecordingWindow reopened;
    ASSERT_EQ(again.OpenProject(base + ".proj", reopened), 1);
    EXPECT_EQ(again.ProjectText(), doc.ProjectText());
    // Saved again over itself, and nothing but the project's files beside the plate's.
    ASSERT_EQ(again.SaveProject(base + ".proj", reopened), 1);
    EXPECT_EQ(Contents(Path("real")).size(), 7u);
}

TEST_F(CutShortSave, ASaveKeepsThePermissionsAndWritesThroughLinks) {
    // The project's files and its library reached through links in another folder.
    fs::create_directory(Path("work"));
    for (const char* name : {"plate.proj", "plate.tem", "plate.in", "material.mat"})
        fs::create_symlink(std::string("../real/") + name, Path(std::string("work/") + name));
    const std::vector<std::pair<std::string, mode_t>> modes = {{".proj", 0640}, {".tem", 0600}, {".in", 0664}};
    for (const auto& [ending, mode] : modes) ASSERT_EQ(chmod(Path("real/plate" + ending).c_str(), mode), 0);
    const std::map<std::string, std::string> before = Contents(dir.Path());

    CBriselDoc doc;
    RecordingWindow window;
    ASSERT_EQ(doc.OpenProject(Path("work/plate.proj"), window), 1);
    doc.SetMeshCoefficients(0.5, 1.5);
    ASSERT_EQ(doc.DiscretizeDomain(), 1);
    ASSERT_EQ(doc.SaveProject(Path("work/plate.proj"), window), 1);
    EXPECT_TRUE(window.messages.empty());

    const std::map<std::string, std::string> after = Contents(dir.Path());
    for (const auto& [ending, mode] : modes) {
        SCOPED_TRACE(ending);
        const std::string name = "plate" + ending;
        EXPECT_EQ(after.at("work/" + name), before.at("work/" + name));  // still the link
        EXPECT_EQ(ModeOf(Path("real/" + name)), mode);
    }
    // The targets hold what the save wrote.
    EXPECT_EQ(after.at("real/plate.proj"), doc.ProjectText());
    EXPECT_NE(after.at("real/plate.tem"), before.at("real/plate.tem"));
    EXPECT_EQ(after.size(), before.size());
}

}  // namespace
