// Which image a menu item takes, how shortcuts line up, and the item pictures.
#include <gtest/gtest.h>

#include "modeller/ui/core/BriselTables.h"
#include "modeller/ui/core/CommandIds.h"
#include "modeller/ui/core/MenuLook.h"
#include "modeller/ui/core/ToolbarArt.h"

using namespace brisel;

namespace {

MenuColors TestColors() {
    MenuColors c;
    c.menu = Opaque(240, 240, 240);
    c.menuText = Opaque(0, 0, 0);
    c.face = Opaque(192, 192, 192);
    c.highlight = Opaque(255, 255, 255);
    c.shadow = Opaque(128, 128, 128);
    c.light3d = Opaque(224, 224, 224);
    return c;
}

int CountColour(const Picture& p, Rgba c) {
    int n = 0;
    for (const Rgba& px : p.pixels)
        n += px == c;
    return n;
}

}  // namespace

TEST(ToolbarImages, LaterToolbarWinsAndSeparatorsAreNotCounted) {
    const std::vector<quarn::platform::MenuEntry> menu = {
        quarn::platform::MenuPopup("A", {quarn::platform::MenuItem("one", 1), quarn::platform::MenuItem("two", 2),
                               quarn::platform::MenuPopup("B", {quarn::platform::MenuItem("three", 3)})})};
    const quarn::platform::ToolbarTable first{10, {1, 0, 2, 9}};
    const quarn::platform::ToolbarTable second{20, {0, 0, 7, 2}};
    const auto images = ToolbarImages(menu, {&first, nullptr, &second});
    ASSERT_EQ(images.size(), 2u);  // 3 has no button, 9 and 7 are not in the menu
    EXPECT_EQ(images.at(1).resource, 10);
    EXPECT_EQ(images.at(1).index, 0);
    EXPECT_EQ(images.at(2).resource, 20);  // the later toolbar's image
    EXPECT_EQ(images.at(2).index, 1);

    // The document menu with the toolbars in the frame's order.
    const auto real = ToolbarImages(FindMenuTable(IDR_BRISEL)->entries,
                                    {FindToolbarTable(IDR_MAINFRAME),
                                     FindToolbarTable(IDR_DRAW_EDIT_BAR),
                                     FindToolbarTable(IDR_TOOLBAR_191),
                                     FindToolbarTable(IDR_DRAWBAR)});
    EXPECT_EQ(real.at(ID_DRAW_LINE).resource, IDR_DRAWBAR);
    EXPECT_EQ(real.at(ID_DRAW_LINE).index, 1);
    EXPECT_EQ(real.at(ID_ZOOM_BY).resource, IDR_DRAW_EDIT_BAR);
    EXPECT_EQ(real.at(ID_ZOOM_BY).index, 7);
    EXPECT_EQ(real.count(ID_UNDO), 0u);  // on a toolbar, but not in the menu
}

TEST(AlignShortcuts, LabelsWithShortcutsAreWidenedToTheWidestLabel) {
    std::vector<std::string> texts = {"&New project\tCtrl+N", "Save project",
                                      "&Print image\tCtrl+P", "P&rint Setup..."};
    AlignShortcuts(texts, [](const std::string& s) { return int(s.size()) * 7; });
    // As wide as the widest label ("P&rint Setup...", 15 characters) plus one blank.
    EXPECT_EQ(texts[0], "&New project    \tCtrl+N");
    EXPECT_EQ(texts[1], "Save project");
    EXPECT_EQ(texts[2], "&Print image    \tCtrl+P");
    EXPECT_EQ(texts[3], "P&rint Setup...");

    // A measure that ignores blanks cannot be satisfied; the padding still ends.
    std::vector<std::string> odd = {"ab\tX", "abcdef"};
    AlignShortcuts(odd, [](const std::string& s) {
        int n = 0;
        for (char c : s)
            n += c != ' ';
        return n;
    });
    EXPECT_EQ(odd[0].substr(0, 2), "ab");
    EXPECT_NE(odd[0].find("\tX"), std::string::npos);
}

TEST(ItemPicture, CheckMarkWithoutImageIsTheSevenColumnTick) {
    const MenuColors colors = TestColors();
    const Picture box = ItemPicture(nullptr, true, false, colors);
    ASSERT_EQ(box.width, kItemBoxWidth);
    ASSERT_EQ(box.height, kItemBoxHeight);
    EXPECT_EQ(CountColour(box, colors.menuText), 21);
    const int rise[7] = {2, 3, 4, 3, 2, 1, 0};
    for (int k = 0; k < 7; ++k)
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(box.at(5 + k, 6 + rise[k] + r), colors.menuText) << k << " " << r;
    EXPECT_EQ(box.at(1, 2), colors.light3d);  // inside the box
    EXPECT_EQ(box.at(0, 1), colors.shadow);    // sunken: dark top-left edge
    // Unchecked and without an image: nothing to draw.
    EXPECT_EQ(CountColour(ItemPicture(nullptr, false, false, colors), Rgba{}),
              kItemBoxWidth * kItemBoxHeight);
}

TEST(ItemPicture, ImageStatesFrameEmbossOrShowAsIs) {
    const MenuColors colors = TestColors();
    Picture image(kItemImageWidth, kItemImageHeight);
    const Rgba red = Opaque(200, 0, 0);
    image.at(3, 4) = red;

    const Picture plain = ItemPicture(&image, false, false, colors);
    EXPECT_EQ(plain.at(2 + 3, 2 + 4), red);
    EXPECT_EQ(CountColour(plain, Rgba{}), kItemBoxWidth * kItemBoxHeight - 1);

    const Picture checked = ItemPicture(&image, true, false, colors);
    EXPECT_EQ(checked.at(5, 6), red);
    EXPECT_EQ(checked.at(1, 1), colors.light3d);
    EXPECT_EQ(checked.at(0, 0), colors.shadow);
    EXPECT_EQ(checked.at(kItemBoxWidth - 1, kItemBoxHeight - 1), colors.highlight);

    // Disabled: the image's own colours are gone; a dark copy sits over a lit copy moved
    // one pixel right and down.
    const Picture grayed = ItemPicture(&image, false, true, colors);
    EXPECT_EQ(CountColour(grayed, red), 0);
    EXPECT_EQ(grayed.at(5, 6), colors.shadow);
    EXPECT_EQ(grayed.at(6, 7), colors.highlight);
    EXPECT_EQ(CountColour(grayed, colors.shadow), 1);
    EXPECT_EQ(CountColour(grayed, colors.highlight), 1);
}

TEST(ToolbarArt, EveryButtonHasItsOwnPictureInTheStrip) {
    for (int resource : {IDR_MAINFRAME, IDR_DRAW_EDIT_BAR, IDR_DRAWBAR}) {
        const quarn::platform::ToolbarTable& toolbar = *FindToolbarTable(resource);
        const Picture strip = ToolbarStrip(toolbar);
        int index = 0;
        for (int button : toolbar.buttons) {
            if (button == 0)
                continue;
            const Picture image = StripImage(strip, index++);
            EXPECT_EQ(image.pixels, ButtonImage(button).pixels) << button;
            EXPECT_LT(CountColour(image, Rgba{}), kItemImageWidth * kItemImageHeight) << button;
        }
        EXPECT_EQ(strip.width, index * kItemImageWidth);
        EXPECT_EQ(CountColour(StripImage(strip, index), Rgba{}),
                  kItemImageWidth * kItemImageHeight);  // past the end: blank
    }
    Picture single;
    EXPECT_TRUE(BitmapResource(IDB_TOVI, single));
    EXPECT_FALSE(BitmapResource(IDR_MAINFRAME, single));
}
