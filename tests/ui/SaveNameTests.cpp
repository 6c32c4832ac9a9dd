// The name a save dialog's answer stands for: the ending a name typed without one gets, and
// whether the name so completed replaces a file the dialog did not ask about.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/SaveName.h"
#include "tests/support/TestSupport.h"

using namespace quarn::platform;

namespace {

TEST(SaveName, TheEndingIsThatOfTheFilterChosenElseTheDefault) {
    const std::string pictures = "Bitmap Files (*.bmp)|*.bmp|JPEG Files (*.jpg)|*.jpg|All Files (*.*)|*.*";
    const struct {
        std::string filter;
        int index;
        const char* ending;
    } cases[] = {
        {pictures, 0, "bmp"}, {pictures, 1, "jpg"}, {pictures, 2, "bmp"},  // "*.*" names no ending
        {pictures, -1, "bmp"}, {pictures, 3, "bmp"},                        // none known, none such
        {"*.proj|*.proj", 0, "proj"}, {"Data (*.dat;*.txt)|*.dat;*.txt", 0, "bmp"},
        {"All|*", 0, "bmp"},          {"Odd|*.b?p", 0, "bmp"}, {"Two dots|*.tar.gz", 0, "bmp"},
        {"", 0, "bmp"},
    };
    for (const auto& c : cases) EXPECT_EQ(SaveEnding(c.filter, c.index, "bmp"), c.ending) << c.filter << " " << c.index;
}

TEST(SaveName, OnlyANameWithoutEndingGetsOne) {
    const struct {
        const char* typed;
        const char* saved;
    } cases[] = {
        {"/p/cantilever", "/p/cantilever.proj"}, {"/p/cantilever.proj", "/p/cantilever.proj"},
        {"/p/plate.PROJ", "/p/plate.PROJ"},      {"/p/old.proj.bak", "/p/old.proj.bak"},
        {"/p.d/beam", "/p.d/beam.proj"},         {"/p/.hidden", "/p/.hidden.proj"},
        {"/p/ends.", "/p/ends."},                {"beam", "beam.proj"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(WithEnding(c.typed, "proj"), c.saved) << c.typed;
    EXPECT_EQ(WithEnding("/p/beam", ""), "/p/beam");
}

TEST(SaveName, OnlyAnExistingNameTheDialogDidNotAskAboutIsAskedAbout) {
    quarn_test::ScopedTempDir dir;
    const std::string taken = dir.Path() + "/cantilever.proj";
    quarn_test::WriteFile(taken, "kept\n");
    std::filesystem::create_directory(dir.Path() + "/folder.proj");
    std::filesystem::create_symlink(dir.Path() + "/nowhere", dir.Path() + "/link.proj");

    EXPECT_TRUE(ReplacesUnaskedFile(dir.Path() + "/cantilever", taken));
    // Typed whole, the dialog asked already.
    EXPECT_FALSE(ReplacesUnaskedFile(taken, taken));
    EXPECT_FALSE(ReplacesUnaskedFile(dir.Path() + "/fresh", dir.Path() + "/fresh.proj"));
    // Whatever holds the name is replaced or refused by the write: it is asked about.
    EXPECT_TRUE(ReplacesUnaskedFile(dir.Path() + "/folder", dir.Path() + "/folder.proj"));
    EXPECT_TRUE(ReplacesUnaskedFile(dir.Path() + "/link", dir.Path() + "/link.proj"));

    EXPECT_EQ(ReplaceQuestionText(taken), taken + " already exists.\nDo you want to replace it?");
}

}  // namespace
