// The bundled example projects open from Brisel's command line with their material library,
// and meshing and saving them again gives the bundled files byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "modeller/ui/core/CommandIds.h"
#include "tests/generators/ModelExamples.h"
#include "tests/gui/GuiTestSupport.h"

using namespace quarn_test;

namespace {

TEST_F(BriselGui, ExampleProjectsOpenFromTheCommandLineAndSaveTheSameFiles) {
    for (const auto& example : quarn_gen::kExampleProjects) {
        SCOPED_TRACE(example.name);
        const std::filesystem::path bundled = std::filesystem::path(QUARN_SOURCE_DIR) / "examples" / example.folder;
        const std::string opened = File(std::string("open-") + example.name);
        const std::string saved = File(std::string("saved-") + example.name);
        std::filesystem::create_directories(opened);
        std::filesystem::create_directories(saved);
        std::filesystem::copy(bundled, opened, std::filesystem::copy_options::recursive);
        const std::string name = example.name;

        Run({"dump:" + File(name + "-opened.txt"), "post:" + std::to_string(brisel::ID_DISCRETE_DOMAIN),
             "file:" + saved + "/" + name + ".proj", "post:" + std::to_string(brisel::ID_SAVE_PROJECT),
             "dump:" + File(name + "-saved.txt")},
            opened + "/" + name + ".proj");

        const State state = ReadState(File(name + "-opened.txt"));
        EXPECT_EQ(state.at("doc.title"), name + ".proj");
        EXPECT_EQ(ReadState(File(name + "-saved.txt")).count("message"), 0u) << ReadFile(File(name + "-saved.txt"));
        for (const char* ending : quarn_gen::kExampleEndings)
            EXPECT_EQ(ReadFile(saved + "/" + name + ending), ReadFile((bundled / (name + ending)).string()))
                << name << ending;
    }
}

}  // namespace
