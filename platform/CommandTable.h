// Menus, toolbars and command strings as plain tables, so that the programs' windows are
// built from data and the data can be checked without a GUI toolkit.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace quarn::platform {

// One entry of a menu: an item with a command, a separator, or a sub-menu.
struct MenuEntry {
    enum class Kind { Item, Separator, Popup };
    Kind kind = Kind::Item;
    std::string text;                 // item text, shortcut after a tab
    int command = 0;                  // 0 for separators and sub-menus
    bool checked = false;             // check mark the menu starts with
    std::vector<MenuEntry> children;  // items of a sub-menu
};

inline MenuEntry MenuItem(std::string text, int command, bool checked = false) {
    MenuEntry e;
    e.text = std::move(text);
    e.command = command;
    e.checked = checked;
    return e;
}

inline MenuEntry MenuSeparator() {
    MenuEntry e;
    e.kind = MenuEntry::Kind::Separator;
    return e;
}

inline MenuEntry MenuPopup(std::string text, std::vector<MenuEntry> children) {
    MenuEntry e;
    e.kind = MenuEntry::Kind::Popup;
    e.text = std::move(text);
    e.children = std::move(children);
    return e;
}

// A menu resource: its top level holds the sub-menus (the titles of a menu bar, or the
// single sub-menu of a context menu).
struct MenuTable {
    int resource = 0;
    std::vector<MenuEntry> entries;
};

// A toolbar resource: buttons in order, 0 for a separator. Button k (separators not
// counted) shows image k of the toolbar's strip.
struct ToolbarTable {
    int resource = 0;
    std::vector<int> buttons;
};

// A command's string: the status-bar prompt, a line break, the tool tip.
struct CommandString {
    int command = 0;
    const char* text = "";
};

// The part of a command string before the first line break.
inline std::string StatusPrompt(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

// The part of a command string after the first line break, empty when it has none.
inline std::string ToolTip(const std::string& text) {
    const auto pos = text.find('\n');
    return pos == std::string::npos ? std::string() : text.substr(pos + 1);
}

// Depth-first visit of every item entry (not separators or sub-menus) of a menu.
template <typename Visit>
void ForEachMenuItem(const std::vector<MenuEntry>& entries, Visit&& visit) {
    for (const MenuEntry& e : entries) {
        if (e.kind == MenuEntry::Kind::Popup)
            ForEachMenuItem(e.children, visit);
        else if (e.kind == MenuEntry::Kind::Item)
            visit(e);
    }
}

}  // namespace quarn::platform
