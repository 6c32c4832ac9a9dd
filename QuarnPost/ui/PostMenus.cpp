/*
 * Turns the viewer's resource tables into wx objects. Menu tables become a menu bar or a popup
 * menu by walking their entries recursively. Button and cursor pictures become bitmaps and cursors
 * through one shared pixel conversion, and the accelerator list becomes a wx accelerator table
 * with its key codes mapped. Each builder looks its table up by resource or command, and returns
 * null, an invalid bitmap or the arrow cursor when nothing fits, so callers check the result
 * before use.
 */
#include "QuarnPost/ui/PostMenus.h"

#include <vector>

#include <wx/image.h>
#include <wx/menu.h>

#include "QuarnPost/core/CommandIds.h"
#include "QuarnPost/core/CursorArt.h"
#include "QuarnPost/core/FrameRules.h"
#include "QuarnPost/core/QuarnPostTables.h"
#include "platform/gui/CommandId.h"

namespace quarn::post {

namespace {

using quarn::platform::MenuEntry;

// Appends entries in table order and recurses into each popup, so nesting of any depth is kept.
// Items get their command's status prompt as help text, and become check items when the command is
// a check command. A separator's text is not used.
void Fill(wxMenu* menu, const std::vector<MenuEntry>& entries) {
    for (const MenuEntry& e : entries) {
        const wxString text = wxString::FromUTF8(e.text);
        switch (e.kind) {
            case MenuEntry::Kind::Separator: menu->AppendSeparator(); break;
            case MenuEntry::Kind::Popup: {
                auto* sub = new wxMenu;
                Fill(sub, e.children);
                menu->AppendSubMenu(sub, text);
                break;
            }
            case MenuEntry::Kind::Item: {
                const std::string prompt = quarn::platform::StatusPrompt(PromptOf(e.command));
                menu->Append(quarn::gui::WxId(e.command), text, wxString::FromUTF8(prompt),
                             IsCheckCommand(e.command) ? wxITEM_CHECK : wxITEM_NORMAL);
                break;
            }
        }
    }
}

}  // namespace

// Only the two menu-bar resources pass, so a popup resource that is found in the tables still
// gives null. Top-level entries that are not popups are skipped, since a wxMenuBar takes only
// menus.
wxMenuBar* BuildMenuBar(int resource) {
    const quarn::platform::MenuTable* table = FindMenuTable(resource);
    if (!table || (resource != IDR_MAINFRAME && resource != IDR_SECTION_CURVE)) return nullptr;
    auto* bar = new wxMenuBar;
    for (const MenuEntry& e : table->entries) {
        if (e.kind != MenuEntry::Kind::Popup) continue;
        auto* menu = new wxMenu;
        Fill(menu, e.children);
        bar->Append(menu, wxString::FromUTF8(e.text));
    }
    return bar;
}

// The menu-bar resources and tables without entries are refused. Only the first top-level entry's
// children are used, so any further top-level entries are left out.
wxMenu* BuildPopupMenu(int resource) {
    const quarn::platform::MenuTable* table = FindMenuTable(resource);
    if (!table || resource == IDR_MAINFRAME || resource == IDR_SECTION_CURVE || table->entries.empty()) return nullptr;
    auto* menu = new wxMenu;
    Fill(menu, table->entries.front().children);
    return menu;
}

namespace {

// A picture of the tables as an image, transparent where the picture is not opaque.
wxImage PictureImage(const ButtonPicture& picture) {
    // Pixels are read row by row from flat arrays of width × height entries: in a 16 × 15 picture,
    // pixel (3, 2) is index 2·16+3 = 35. InitAlpha must come before SetAlpha, and each pixel ends
    // up either fully opaque or fully clear.
    wxImage image(picture.width, picture.height);
    image.InitAlpha();
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(picture.width) + std::size_t(x);
            const ColorRef c = picture.colors[i];
            image.SetRGB(x, y, RedOf(c), GreenOf(c), BlueOf(c));
            image.SetAlpha(x, y, picture.opaque[i] ? 255 : 0);
        }
    return image;
}

}  // namespace

// A picture with zero or negative size means the command has no picture, and the invalid bitmap
// returned lets callers tell that apart.
wxBitmap ButtonBitmap(int command) {
    const ButtonPicture picture = ButtonImage(command);
    if (picture.width <= 0 || picture.height <= 0) return wxBitmap();
    return wxBitmap(PictureImage(picture));
}

wxCursor ModeCursorBitmap(int resource) {
    const CursorPicture cursor = CursorImage(resource);
    // An empty picture falls back to the arrow, so the caller always gets a usable cursor; the hot
    // spot goes in as image options, which wxCursor reads when it is built from an image.
    if (cursor.picture.width <= 0 || cursor.picture.height <= 0) return wxCursor(wxCURSOR_ARROW);
    wxImage image = PictureImage(cursor.picture);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, cursor.hotX);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, cursor.hotY);
    return wxCursor(image);
}

wxAcceleratorTable BuildAccelerators() {
    std::vector<wxAcceleratorEntry> entries;
    for (const Accelerator& a : Accelerators()) {
        int flags = wxACCEL_NORMAL;
        if (a.modifiers & kAccelCtrl) flags |= wxACCEL_CTRL;
        if (a.modifiers & kAccelAlt) flags |= wxACCEL_ALT;
        if (a.modifiers & kAccelShift) flags |= wxACCEL_SHIFT;
        int key = a.key;
        switch (a.key) {
            case kKeyBackspace: key = WXK_BACK; break;
            case kKeyInsert: key = WXK_INSERT; break;
            case kKeyDelete: key = WXK_DELETE; break;
            default:
                // F1 to F12 are mapped by their offset, so a key three past kKeyF1 becomes WXK_F4;
                // any other key passes through as it stands, while the modifier flags add up bit
                // by bit.
                if (a.key >= kKeyF1 && a.key <= kKeyF1 + 11) key = WXK_F1 + (a.key - kKeyF1);
                break;
        }
        entries.emplace_back(flags, key, quarn::gui::WxId(a.boundCommand));
    }
    return wxAcceleratorTable(int(entries.size()), entries.data());
}

}  // namespace quarn::post
