// The File menu's recent-file list.
#include <gtest/gtest.h>

#include "QuarnPost/core/RecentFiles.h"

using quarn::post::RecentFileList;

TEST(ViewerRecentFiles, NewestFirstWithoutRepeatsUpToTheCapacity) {
    RecentFileList list(4);
    // The capacity is 4. Adding /b.out again moves it to the front instead of repeating it, and
    // the empty path is expected to be ignored.
    for (const char* path : {"/a.out", "/b.out", "/c.out", "/d.out", "/b.out", "/e.out", ""}) list.Add(path);
    EXPECT_EQ(list.Paths(), (std::vector<std::string>{"/e.out", "/b.out", "/d.out", "/c.out"}));
    list.Remove("/d.out");
    EXPECT_EQ(list.Paths(), (std::vector<std::string>{"/e.out", "/b.out", "/c.out"}));
    list.Add("/x & y.out");
    // The menu numbers entries from &1, and a literal & in a path is doubled so it shows as text
    // instead of marking a mnemonic.
    EXPECT_EQ(list.MenuTexts(),
              (std::vector<std::string>{"&1 /x && y.out", "&2 /e.out", "&3 /b.out", "&4 /c.out"}));
    EXPECT_EQ(RecentFileList::EntryName(0), "File1");
    EXPECT_EQ(RecentFileList::EntryName(3), "File4");
}
