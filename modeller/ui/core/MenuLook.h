// How the modeller's menus look: which image an item shows, how its shortcut lines up,
// and the picture in front of the item for each of its states. Pure pixel and text
// rules; the window code turns the pictures into the menu items' images.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/CommandTable.h"

namespace brisel {

// Size of an item image and of the box drawn around it.
constexpr int kItemImageWidth = 16;
constexpr int kItemImageHeight = 15;
constexpr int kItemBoxWidth = kItemImageWidth + 4;
constexpr int kItemBoxHeight = kItemImageHeight + 4;

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;  // a: 0 transparent, 255 opaque
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Rgba& o) const { return !(*this == o); }
};

constexpr Rgba Opaque(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return {r, g, b, 255}; }

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;  // row by row from the top

    Picture() = default;
    Picture(int w, int h, Rgba fill = {}) : width(w), height(h), pixels(std::size_t(w) * h, fill) {}
    Rgba& at(int x, int y) { return pixels[std::size_t(y) * width + x]; }
    const Rgba& at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// The system colours a menu item is drawn with.
struct MenuColors {
    Rgba menu;       // menu background
    Rgba menuText;   // item text, check mark
    Rgba face;       // button face
    Rgba highlight;  // button highlight (lit edge)
    Rgba shadow;     // button shadow (dark edge)
    Rgba light3d;    // background of a checked item's box
};

// Where an item's image comes from: a resource (a toolbar strip or a single bitmap) and
// the image's index in it.
struct ImageSource {
    int resource = -1;
    int index = -1;
};

// The images a menu's commands take from toolbars: for every command of the menu that
// has a button on one of the toolbars, the button's image. The toolbars are taken in the
// given order and a later one replaces an earlier one's image; toolbars that are not
// there (null) are skipped.
std::map<int, ImageSource> ToolbarImages(const std::vector<quarn::platform::MenuEntry>& menu,
                                         const std::vector<const quarn::platform::ToolbarTable*>& toolbars);

// Lines up the shortcuts of one menu's item texts: every label (the text before the first
// tab) of an item with a shortcut is padded with blanks until it is as wide as the widest
// label plus one blank, measured with `width`. Texts without a tab are left alone.
void AlignShortcuts(std::vector<std::string>& texts,
                    const std::function<int(const std::string&)>& width);

// The picture shown in front of a menu item (kItemBoxWidth x kItemBoxHeight; transparent
// where the menu's own background shows). `image` is the item's image with transparent
// parts, or null for an item without one.
Picture ItemPicture(const Picture* image, bool checked, bool grayed, const MenuColors& colors);

// The embossed form of an image for a disabled item (kItemImageWidth + 1 by
// kItemImageHeight + 1: the lit copy lies one pixel right of and below the dark one).
Picture EmbossedImage(const Picture& image, const MenuColors& colors);

}  // namespace brisel
