// The recent-file list both window programs keep.
#include <gtest/gtest.h>

#include "platform/RecentFiles.h"

using quarn::platform::RecentFileList;

TEST(RecentFiles, NewestFirstWithoutRepeatsUpToTheCapacity) {
    RecentFileList list(4);
    for (const char* path : {"/a.out", "/b.out", "/c.out", "/d.out", "/b.out", "/e.out", ""}) list.Add(path);
    EXPECT_EQ(list.Paths(), (std::vector<std::string>{"/e.out", "/b.out", "/d.out", "/c.out"}));
    list.Remove("/d.out");
    EXPECT_EQ(list.Paths(), (std::vector<std::string>{"/e.out", "/b.out", "/c.out"}));
    list.Add("/x & y.out");
    EXPECT_EQ(list.MenuTexts(),
              (std::vector<std::string>{"&1 /x && y.out", "&2 /e.out", "&3 /b.out", "&4 /c.out"}));
    // Paths are bytes: two names that show alike are two files.
    list.Add("/r\xFF.out");
    list.Add("/r\xFE.out");
    EXPECT_EQ(list.Paths(), (std::vector<std::string>{"/r\xFE.out", "/r\xFF.out", "/x & y.out", "/e.out"}));
}
