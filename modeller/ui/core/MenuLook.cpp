#include "modeller/ui/core/MenuLook.h"

#include <algorithm>

namespace brisel {

std::map<int, ImageSource> ToolbarImages(const std::vector<quarn::platform::MenuEntry>& menu,
                                         const std::vector<const quarn::platform::ToolbarTable*>& toolbars) {
    std::vector<int> commands;
    quarn::platform::ForEachMenuItem(menu, [&](const quarn::platform::MenuEntry& e) { commands.push_back(e.command); });

    std::map<int, ImageSource> images;
    for (const quarn::platform::ToolbarTable* toolbar : toolbars) {
        if (!toolbar)
            continue;
        int index = 0;
        for (int button : toolbar->buttons) {
            if (button == 0)
                continue;
            if (std::find(commands.begin(), commands.end(), button) != commands.end())
                images[button] = {toolbar->resource, index};
            ++index;
        }
    }
    return images;
}

void AlignShortcuts(std::vector<std::string>& texts,
                    const std::function<int(const std::string&)>& width) {
    int widest = 0;
    for (const std::string& text : texts)
        widest = std::max(widest, width(text.substr(0, text.find('\t')) + " "));
    for (std::string& text : texts) {
        const auto tab = text.find('\t');
        if (tab == std::string::npos)
            continue;
        std::string label = text.substr(0, tab);
        const std::string rest = text.substr(tab);
        // A blank of zero width would never reach the target.
        for (int guard = 0; width(label) < widest && guard < 1000; ++guard)
            label += ' ';
        text = label + rest;
    }
}

namespace {

void Fill(Picture& p, int left, int top, int right, int bottom, Rgba c) {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (p.Inside(x, y))
                p.at(x, y) = c;
}

// A one-pixel frame: `topLeft` along the top and left edges, `bottomRight` along the
// other two.
void Frame(Picture& p, int left, int top, int right, int bottom, Rgba topLeft, Rgba bottomRight) {
    Fill(p, left, top, right, top + 1, topLeft);
    Fill(p, left, top, left + 1, bottom, topLeft);
    Fill(p, left, bottom - 1, right, bottom, bottomRight);
    Fill(p, right - 1, top, right, bottom, bottomRight);
}

// Copies the opaque pixels of `src` to (x, y) of `dst`.
void Blend(Picture& dst, const Picture& src, int x, int y) {
    for (int j = 0; j < src.height; ++j)
        for (int i = 0; i < src.width; ++i)
            if (src.at(i, j).a != 0 && dst.Inside(x + i, y + j))
                dst.at(x + i, y + j) = src.at(i, j);
}

bool SameColour(Rgba a, Rgba b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

}  // namespace

Picture EmbossedImage(const Picture& image, const MenuColors& colors) {
    const int w = kItemImageWidth, h = kItemImageHeight;
    // Dark where the image has something other than face or highlight: the image's
    // transparent parts count as face.
    auto dark = [&](int x, int y) {
        if (!image.Inside(x, y))
            return false;
        const Rgba c = image.at(x, y);
        return c.a != 0 && !SameColour(c, colors.face) && !SameColour(c, colors.highlight);
    };
    // The work bitmap starts as face; face pixels of the result stay transparent so the
    // menu's own background shows through.
    Picture work(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (dark(x, y))
                work.at(x, y) = colors.highlight;

    Picture result(w + 1, h + 1);
    Blend(result, work, 1, 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (dark(x - 1, y - 1))
                work.at(x, y) = colors.highlight;
            if (dark(x, y))
                work.at(x, y) = colors.shadow;
        }
    // The second copy covers the first over the whole W x H area, face included.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            result.at(x, y) = work.at(x, y);
    return result;
}

Picture ItemPicture(const Picture* image, bool checked, bool grayed, const MenuColors& colors) {
    Picture box(kItemBoxWidth, kItemBoxHeight);
    const int w = kItemImageWidth, h = kItemImageHeight;
    if (image) {
        if (grayed) {
            Blend(box, EmbossedImage(*image, colors), 2, 2);
        } else {
            if (checked) {
                Fill(box, 1, 1, w + 3, h + 3, colors.light3d);
                Frame(box, 0, 0, w + 4, h + 4, colors.shadow, colors.highlight);
            }
            Blend(box, *image, 2, 2);
        }
        return box;
    }
    if (!checked)
        return box;
    // A check mark in a sunken box: seven columns of three pixels each, the middle of the
    // tick lowest.
    const int left = 1, top = 2;
    Fill(box, left, top, left + w, top + h, colors.light3d);
    Frame(box, left - 1, top - 1, left + w + 1, top + h + 1, colors.shadow, colors.highlight);
    static const int rise[7] = {2, 3, 4, 3, 2, 1, 0};
    const int x0 = left + 4, y0 = top + 4;
    for (int k = 0; k < 7; ++k)
        Fill(box, x0 + k, y0 + rise[k], x0 + k + 1, y0 + rise[k] + 3,
             colors.menuText);
    return box;
}

}  // namespace brisel
