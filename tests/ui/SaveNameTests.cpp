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
// no name; a name typed with its ending, or one that names nothing yet, is not asked about.
TEST(SaveName, NoShowsTheDialogAgainAndCancelGivesNoName) {
    quarn_test::ScopedTempDir dir;
    const std::string taken = dir.Path() + "/cantilever.proj";
    quarn_test::WriteFile(taken, "kept\n");
    const struct {
        const char* what;
        std::vector<std::optional<std::string>> typed;  // the dialog's answers (none: Cancel)
        std::vector<bool> replies;                      // the answers to the question, in turn
        std::optional<std::string> saved;               // relative to the folder
        int asked;                                      // questions asked
    } cases[] = {
        {"No, then a new name", {"cantilever", "beam"}, {false}, "beam.proj", 1},
        {"No twice, then Yes", {"cantilever", "cantilever", "cantilever"}, {false, false, true}, "cantilever.proj", 3},
        {"No, then Cancel", {"cantilever", std::nullopt}, {false}, std::nullopt, 1},
        {"Cancel at once", {std::nullopt}, {}, std::nullopt, 0},
        {"typed with its ending", {"cantilever.proj"}, {}, "cantilever.proj", 0},
        {"a new name", {"beam"}, {}, "beam.proj", 0},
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
            [](const SaveAnswer& answer) { return WithEnding(answer.path, "proj"); },
            [&](const std::string& question) {
                questions.push_back(question);
                const bool yes = !replies.empty() && replies.front();
                if (!replies.empty()) replies.pop_front();
                return yes;
            });
        EXPECT_EQ(saved, c.saved ? std::optional<std::string>(dir.Path() + "/" + *c.saved) : std::nullopt) << c.what;
        EXPECT_EQ(shown, static_cast<int>(c.typed.size())) << c.what;
        EXPECT_EQ(questions, std::vector<std::string>(c.asked, ReplaceQuestionText(taken))) << c.what;
    }
    EXPECT_EQ(quarn_test::ReadFile(taken), "kept\n");
}

}  // namespace
