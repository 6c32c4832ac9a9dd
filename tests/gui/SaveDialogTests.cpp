// "Save project" writes under a file name, never under the dialog's pattern: accepting the
// proposed "*.proj" writes no file and shows the dialog again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "modeller/model/BriselDoc.h"
#include "modeller/ui/core/CommandIds.h"
#include "tests/gui/GuiTestSupport.h"

using namespace quarn_test;
namespace fs = std::filesystem;

TEST_F(BriselGui, AcceptingTheProposedPatternWritesNoFileAndAsksAgain) {
    brisel::model::CBriselDoc plate;
    const std::string project = WritePlateProject(plate);
    const std::string save = "post:" + std::to_string(brisel::ID_SAVE_PROJECT);
    Run({"post:" + std::to_string(brisel::ID_DISCRETE_DOMAIN), "file:" + File("*.proj"), "file:" + File("p?.proj"),
         "file:" + File("named.proj"), save, "dump:" + File("saved.txt"), "file:" + File("*.proj"), save,
         "dump:" + File("cancelled.txt")},
        project);

    const State saved = ReadState(File("saved.txt"));
    EXPECT_EQ(saved.at("dialog"), "save\t*.proj|*.proj\nsave\t*.proj|*.proj\nsave\t*.proj|*.proj");
    EXPECT_EQ(saved.count("message"), 0u) << saved.at("message");
    EXPECT_EQ(saved.at("doc.title"), "named.proj");
    for (const char* ending : {".proj", ".tem", ".in"}) EXPECT_TRUE(fs::exists(File("named") + ending)) << ending;
    // The pattern, and then Cancel: nothing is written and the project keeps its name.
    const State cancelled = ReadState(File("cancelled.txt"));
    EXPECT_EQ(cancelled.at("doc.title"), "named.proj");
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_.Path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(name.find_first_of("*?"), std::string::npos) << name;
    }
}
