// The mouse-mode cursors: every one a 32 x 32 picture of its own, pointing where its mode
// needs it.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "QuarnPost/core/CursorArt.h"

using namespace quarn::post;

TEST(ViewerCursors, EachCursorPointsWithItsHotSpot) {
    const struct {
        int resource, hotX, hotY;
    } cases[] = {{IDC_SELECT_NODE, 5, 0}, {IDC_SELECT_CELL, 5, 0}, {IDC_ZOOM_REGION, 2, 2}, {IDC_TRANSLATE, 7, 3},
                 {IDC_MOVE_RULER, 4, 3},  {IDC_MOVE_LEGEND, 4, 3}, {IDC_SECTION, 6, 6}};
    std::set<std::vector<ColorRef>> seen;
    for (const auto& c : cases) {
        const CursorPicture cursor = CursorImage(c.resource);
        ASSERT_EQ(cursor.picture.width, kCursorSize) << c.resource;
        ASSERT_EQ(cursor.picture.height, kCursorSize) << c.resource;
        EXPECT_EQ(cursor.hotX, c.hotX) << c.resource;
        EXPECT_EQ(cursor.hotY, c.hotY) << c.resource;
        // The hot spot is drawn or touches the drawing, so the pointer's tip is visible.
        bool near = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = c.hotX + dx, y = c.hotY + dy;
                if (x >= 0 && y >= 0 && x < kCursorSize && y < kCursorSize)
                    near = near || cursor.picture.opaque[std::size_t(y * kCursorSize + x)];
            }
        EXPECT_TRUE(near) << c.resource;
        std::vector<ColorRef> shown;
        for (std::size_t i = 0; i < cursor.picture.colors.size(); ++i)
            shown.push_back(cursor.picture.opaque[i] ? cursor.picture.colors[i] : 0xFFFFFFFFu);
        EXPECT_TRUE(seen.insert(shown).second) << c.resource << " looks like another cursor";
    }
    EXPECT_EQ(CursorImage(100).picture.width, 0);
}
