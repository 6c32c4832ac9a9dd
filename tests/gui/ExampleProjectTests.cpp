// The bundled example projects open from Brisel's command line with their material library,
// and meshing and saving them again gives the bundled files byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "modeller/ui/core/CommandIds.h"
#include "tests/generators/ModelExamples.h"
#include "tests/gui/GuiTestSupport.h"

using namespace quarn_test;

namespace {

// Fixture for the bundled examples: each test below hands one project to the shared check, which
// does all the work.
class ExampleProjects : public BriselGui {
protected:
    void OpensFromTheCommandLineAndSavesTheSameFiles(const quarn_gen::ExampleProject& example);
};

// Opens a copy of the bundled folder from the command line, meshes it, saves it under the same
// name in a second folder, then compares every saved file with the bundled one.
void ExampleProjects::OpensFromTheCommandLineAndSavesTheSameFiles(const quarn_gen::ExampleProject& example) {
    const std::filesystem::path bundled = std::filesystem::path(QUARN_SOURCE_DIR) / "examples" / example.folder;
    const std::string opened = File(std::string("open-") + example.name);
    const std::string saved = File(std::string("saved-") + example.name);
    std::filesystem::create_directories(opened);
    std::filesystem::create_directories(saved);
    // The whole folder is copied, library included, so the opened project finds its material
    // beside it and nothing is written into the source tree.
    std::filesystem::copy(bundled, opened, std::filesystem::copy_options::recursive);
    const std::string name = example.name;

    // The first dump comes before meshing, so it records the document as opened; the target path
    // is given before the save is posted.
    Run({"dump:" + File(name + "-opened.txt"), "post:" + std::to_string(brisel::ID_DISCRETE_DOMAIN),
         "file:" + saved + "/" + name + ".proj", "post:" + std::to_string(brisel::ID_SAVE_PROJECT),
         "dump:" + File(name + "-saved.txt")},
        opened + "/" + name + ".proj");

    const State state = ReadState(File(name + "-opened.txt"));
    EXPECT_EQ(state.at("doc.title"), name + ".proj");
    // Any error box would show up as "message"; on failure the whole dump is printed.
    EXPECT_EQ(ReadState(File(name + "-saved.txt")).count("message"), 0u) << ReadFile(File(name + "-saved.txt"));
    for (const char* ending : quarn_gen::kExampleEndings)
        EXPECT_EQ(ReadFile(saved + "/" + name + ending), ReadFile((bundled / (name + ending)).string()))
            << name << ending;
}

// One test a project, so that they run side by side.
static_assert(std::size(quarn_gen::kExampleProjects) == 3, "a bundled project needs its test below");

// The indices 0, 1 and 2 must follow the order of kExampleProjects; the static_assert above keeps
// the count at three.
TEST_F(ExampleProjects, CantileverOpensFromTheCommandLineAndSavesTheSameFiles) {
    OpensFromTheCommandLineAndSavesTheSameFiles(quarn_gen::kExampleProjects[0]);
}

TEST_F(ExampleProjects, PlateWithHoleOpensFromTheCommandLineAndSavesTheSameFiles) {
    OpensFromTheCommandLineAndSavesTheSameFiles(quarn_gen::kExampleProjects[1]);
}

TEST_F(ExampleProjects, BracketOpensFromTheCommandLineAndSavesTheSameFiles) {
    OpensFromTheCommandLineAndSavesTheSameFiles(quarn_gen::kExampleProjects[2]);
}

}  // namespace
