// The name a save dialog's answer stands for: the ending a name typed without one gets, and
// whether the name so completed replaces a file the dialog did not ask about.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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

// The file a save writes: a name keeps its ending only where it is one the dialog's filters
// name (a project's in its own case), whatever other dots it holds; any other gets the ending
// of the filter chosen.
TEST(SaveName, ANameKeepsOnlyAnEndingOfTheKindsOffered) {
    const SaveKinds project{"*.proj|*.proj", "proj", {}, true};
    const SaveKinds pictures{"Bitmap Files (*.bmp)|*.bmp|JPEG Files (*.jpg)|*.jpg|All Files (*.*)|*.*||", "bmp", {},
                             false};
    const SaveKinds data{"Data (*.dat;*.txt)|*.dat;*.txt|All Files (*.*)|*.*", "dat", {}, false};
    const SaveKinds any{"All Files (*.*)|*.*", "", {}, false};
    const struct {
        const SaveKinds& kinds;
        SaveAnswer answer;
        const char* saved;
    } cases[] = {
        {project, {"/p/plate.v2"}, "/p/plate.v2.proj"},
        {project, {"/p/plate.proj"}, "/p/plate.proj"},
        {project, {"/p/plate.v1.proj"}, "/p/plate.v1.proj"},
        {project, {"/p/plate.PROJ"}, "/p/plate.PROJ.proj"},  // the base would not be the name's
        {project, {"/p/old.proj.bak"}, "/p/old.proj.bak.proj"},
        {project, {"/p.d/beam"}, "/p.d/beam.proj"},
        {project, {"/p/.proj"}, "/p/.proj.proj"},  // a hidden name, not an ending
        {project, {"plate"}, "plate.proj"},
        {project, {""}, ""},
        {pictures, {"/p/shot.v2", 0}, "/p/shot.v2.bmp"},
        {pictures, {"/p/shot.v2", 1}, "/p/shot.v2.jpg"},
        {pictures, {"/p/shot.v2", 2}, "/p/shot.v2.bmp"},
        {pictures, {"/p/shot.BMP", -1}, "/p/shot.BMP"},
        {pictures, {"/p/shot.Jpg", 0}, "/p/shot.Jpg"},
        {pictures, {"/p/shot.png", 1}, "/p/shot.png.jpg"},
        {pictures, {"/p/jpg", 1}, "/p/jpg.jpg"},
        {data, {"/p/cut.txt", 1}, "/p/cut.txt"},
        {data, {"/p/cut.v2", 0}, "/p/cut.v2.dat"},  // two patterns: the default ending
        {any, {"/p/cut.v2", 0}, "/p/cut.v2"},  // nothing to add
    };
    for (const auto& c : cases)
        EXPECT_EQ(SavedFileName(c.answer, c.kinds), c.saved) << c.answer.path << " " << c.answer.filterIndex;
    EXPECT_EQ(SavedFileName({"/p/shot.jpeg", 0}, pictures), "/p/shot.jpeg.bmp");
    EXPECT_EQ(SavedFileName({"/p/shot.jpeg", 0}, SaveKinds{pictures.filter, "bmp", {"jpeg"}, false}), "/p/shot.jpeg");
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

// The dialog comes again after No as often as No is answered; Cancel there, or at first, gives
// no name; a name typed with its ending, or one that names nothing yet, is not asked about,
// and a name with a dot in it is asked about as the file it is saved as.
TEST(SaveName, NoShowsTheDialogAgainAndCancelGivesNoName) {
    quarn_test::ScopedTempDir dir;
    for (const char* name : {"cantilever.proj", "cantilever.v2.proj"})
        quarn_test::WriteFile(dir.Path() + "/" + name, "kept\n");
    const SaveKinds project{"*.proj|*.proj", "proj", {}, true};
    const std::string taken = "cantilever.proj";
    const struct {
        const char* what;
        std::vector<std::optional<std::string>> typed;  // the dialog's answers (none: Cancel)
        std::vector<bool> replies;                      // the answers to the question, in turn
        std::optional<std::string> saved;               // relative to the folder
        std::vector<std::string> asked;                 // the files asked about
    } cases[] = {
        {"No, then a new name", {"cantilever", "beam"}, {false}, "beam.proj", {taken}},
        {"No twice, then Yes", {"cantilever", "cantilever", "cantilever"}, {false, false, true}, taken,
         {taken, taken, taken}},
        {"No, then Cancel", {"cantilever", std::nullopt}, {false}, std::nullopt, {taken}},
        {"Cancel at once", {std::nullopt}, {}, std::nullopt, {}},
        {"typed with its ending", {"cantilever.proj"}, {}, taken, {}},
        {"a new name", {"beam"}, {}, "beam.proj", {}},
        {"a dot in the name: No, then Yes", {"cantilever.v2", "cantilever.v2"}, {false, true}, "cantilever.v2.proj",
         {"cantilever.v2.proj", "cantilever.v2.proj"}},
    };
    for (const auto& c : cases) {
        std::deque<std::optional<std::string>> typed(c.typed.begin(), c.typed.end());
        std::deque<bool> replies(c.replies.begin(), c.replies.end());
        std::vector<std::string> questions;
        int shown = 0;
        const std::optional<std::string> saved = AskSaveName(
            [&]() -> std::optional<SaveAnswer> {
                ++shown;
                if (typed.empty() || !typed.front()) return std::nullopt;
                SaveAnswer answer{dir.Path() + "/" + *typed.front()};
                typed.pop_front();
                return answer;
            },
            [&project](const SaveAnswer& answer) { return SavedFileName(answer, project); },
            [&](const std::string& question) {
                questions.push_back(question);
                const bool yes = !replies.empty() && replies.front();
                if (!replies.empty()) replies.pop_front();
                return yes;
            });
        EXPECT_EQ(saved, c.saved ? std::optional<std::string>(dir.Path() + "/" + *c.saved) : std::nullopt) << c.what;
        EXPECT_EQ(shown, static_cast<int>(c.typed.size())) << c.what;
        std::vector<std::string> expected;
        for (const std::string& name : c.asked) expected.push_back(ReplaceQuestionText(dir.Path() + "/" + name));
        EXPECT_EQ(questions, expected) << c.what;
    }
    EXPECT_EQ(quarn_test::ReadFile(dir.Path() + "/" + taken), "kept\n");
}

}  // namespace
