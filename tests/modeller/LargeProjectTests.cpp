// Projects of many sections: the reader names the right line wherever it stops, and what it
// costs to name a line does not grow with the position in the file, so that opening a
// project takes time in proportion to its size.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "modeller/model/BriselDoc.h"
#include "modeller/model/TextFormat.h"
#include "modeller/model/TokenReader.h"
#include "tests/modeller/RecordingWindow.h"
#include "tests/support/TestSupport.h"

using namespace brisel::model;

namespace {

// Lines of text with their line numbers kept as they are written.
class NumberedText {
public:
    // The line the next text starts on.
    int Line() const { return line_; }
    void Add(const std::string& text) {
        for (char c : text) line_ += c == '\n';
        text_ += text;
    }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
    int line_ = 1;
};

}  // namespace

TEST(LargeProject, TheReaderNamesEveryLineWithoutReadingTheFileAgain) {
    // Tokens one, two and three to a line, blank lines and lines of blanks between, tabs
    // and carriage returns inside; every token knows its line.
    NumberedText text;
    std::vector<std::pair<std::string, int>> tokens;
    for (int i = 0; i < 6000; ++i) {
        const int line = text.Line();
        for (int k = 0; k <= i % 3; ++k) {
            tokens.emplace_back(Format("t%d.%d", i, k), line);
            text.Add((k ? " \t" : "") + tokens.back().first);
        }
        text.Add(i % 7 == 0 ? "\r\n\n   \n" : "\n");
    }

    TokenReader in(text.Text());
    EXPECT_EQ(in.LastLine(), 0);
    std::string word;
    for (const auto& [token, line] : tokens) {
        ASSERT_TRUE(in.ReadWord(word));
        ASSERT_EQ(word, token);
        ASSERT_EQ(in.LastLine(), line) << token;
    }
    EXPECT_FALSE(in.ReadWord(word));
    EXPECT_EQ(in.LastLine(), tokens.back().second);
    // Naming the line of each of 12,000 tokens looks at each character of the file a few
    // times at most, not at every character before each token.
    EXPECT_LE(in.Scanned(), 2 * text.Text().size());
}

TEST(LargeProject, MessagesNameTheirLineDeepInAProjectOfManySections) {
    quarn_test::ScopedTempDir folder;
    // A circle and thousands of seed nodes, some of them written over two lines.
    NumberedText head;
    head.Add("1\nCIRCLE\n0 0 10\n0\nExtendedFileFormat\nVersion 2 1 1\n");
    for (int i = 0; i < 5000; ++i)
        head.Add(i % 4 == 0 ? Format("SourceNode 4\n   %d.5 0.5 0.1 1\n", i % 9) : "SourceNode 4 0.5 0.5 0.1 1\n");

    struct Case {
        const char* what;
        std::string tail;  // after the seeds; "@" marks where the line named must be
        int result;
        std::string message;  // with %d for that line
    };
    const std::vector<Case> cases = {
        {"a seed value that is no number", "SourceNode 4 0.5\n@x 0.1 1\nBeta 1 1.0\n", 0,
         "The file format was not correct\nLine %d: \"x\" is not a finite number in the SourceNode section."},
        {"a condition off its entity", "Beta 1 1.0\nIntensiveLoading 8 0 1.5 0 0\n@ 0 1 -1 0\nBeta 1 1.0\n", 0,
         "The file format was not correct\nLine %d: the IntensiveLoading on entity 0 has a position outside the "
         "entity (0 to 1) or a value that is not finite."},
        {"a section of another version whose count runs past the end",
         "@Future 12 a b\nSourceNode 4 0.5 0.5 0.1 1\nBeta 1 1.0\n", 1,
         "Line %d: the count of the Future section (12) runs past the end of the file; the sections after it were "
         "not read.\nIf you overwrite this file, the rest of it will be lost"},
    };
    for (const Case& c : cases) {
        NumberedText file = head;
        const std::size_t at = c.tail.find('@');
        file.Add(c.tail.substr(0, at));
        const int line = file.Line();
        file.Add(c.tail.substr(at + 1));
        quarn_test::WriteFile("many.proj", file.Text());

        CBriselDoc doc;
        RecordingWindow window;
        EXPECT_EQ(doc.OpenProject("many.proj", window), c.result) << c.what;
        EXPECT_EQ(window.messages, std::vector<std::string>{Format(c.message.c_str(), line)}) << c.what;
        EXPECT_EQ(doc.GetSourceNodes().size(), c.result ? 5000u : 0u) << c.what;
    }
}
