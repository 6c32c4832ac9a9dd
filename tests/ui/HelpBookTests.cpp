// The help contexts and the book they open: every context the modeller uses has its page in
// the book, listed in the book's project and contents.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "modeller/ui/core/HelpBook.h"
#include "tests/support/TestSupport.h"

using namespace brisel;

namespace {

// Every page name these tests read is joined to this help directory under the source tree.
const std::string kBook = std::string(QUARN_SOURCE_DIR) + "/modeller/ui/help/";

// The tests treat an empty text from this reader as a page the book lacks.
std::string Book(const std::string& name) { return quarn_test::ReadFile(kBook + name); }

}  // namespace

TEST(HelpBook, ControlsAskForTheirContexts) {
    const struct {
        int control;
        int context;
    } cases[] = {
        {1200, 32874}, {1201, 32875}, {1205, 32883}, {1206, 32877},
        {1211, 32876}, {1197, 32871}, {1210, 32880}, {1, 0}, {32870, 0},
    };
    // Controls with no help, such as 1 and 32870, are expected to give context 0.
    for (const auto& c : cases)
        EXPECT_EQ(HelpContextOfControl(c.control), c.context) << c.control;
}

// Each context must map back to its own page, and that page must exist, be titled after its dialog
// and be listed in both the project and the contents.
TEST(HelpBook, EveryContextHasItsPageInTheBook) {
    const std::string project = Book("Brisel.hhp");
    const std::string contents = Book("contents.hhc");
    ASSERT_FALSE(project.empty());
    EXPECT_NE(project.find("Default topic=" + std::string(kHelpTopicsPage)), std::string::npos);
    std::set<std::string> pages;
    for (const HelpContext& c : HelpContexts()) {
        SCOPED_TRACE(c.context);
        EXPECT_EQ(HelpPageOf(c.context), c.page);
        EXPECT_TRUE(pages.insert(c.page).second) << "two contexts share " << c.page;
        const std::string page = Book(c.page);
        ASSERT_FALSE(page.empty()) << c.page;
        // The page is titled as the dialog it explains.
        EXPECT_NE(page.find("<title>" + std::string(c.title) + "</title>"), std::string::npos);
        // The page must stand on a line of its own in the project, so a name that is only part of
        // a longer line does not count.
        EXPECT_NE(project.find(std::string("\n") + c.page + "\n"), std::string::npos);
        EXPECT_NE(contents.find(std::string("value=\"") + c.page + "\""), std::string::npos);
    }
    // Since duplicate pages already fail the insert check, this count means seven distinct pages.
    EXPECT_EQ(pages.size(), 7u);
    EXPECT_FALSE(Book(kHelpTopicsPage).empty());
    EXPECT_EQ(HelpPageOf(32870), "");
    EXPECT_EQ(HelpPageOf(0), "");
}

TEST(HelpBook, LinksBetweenPagesLeadToPagesOfTheBook) {
    const std::string project = Book("Brisel.hhp");
    std::set<std::string> pages = {kHelpTopicsPage};
    for (const HelpContext& c : HelpContexts())
        pages.insert(c.page);
    for (const std::string& name : pages) {
        const std::string page = Book(name);
        // Searching from at + 1 skips the match just read, so each href occurrence is visited
        // once.
        for (std::size_t at = page.find("href=\""); at != std::string::npos;
             at = page.find("href=\"", at + 1)) {
            // 6 is the length of href=", so for href="a.htm#x" this takes a.htm#x and the next
            // line cuts it to a.htm.
            std::string target = page.substr(at + 6, page.find('"', at + 6) - at - 6);
            target = target.substr(0, target.find('#'));
            // A link to an anchor on the same page leaves nothing before the '#', so it is
            // skipped.
            if (target.empty())
                continue;
            EXPECT_TRUE(pages.count(target)) << name << " links to " << target;
        }
    }
}
