// The modeller's menus: built from the menu tables, with the toolbar images of their
// commands in front of the items, check marks and disabled images drawn as pictures,
// and the shortcuts of each menu lined up. The items are native menu items; the pictures
// are their images.
#pragma once

#include <memory>
#include <unordered_map>
#include <optional>
#include <string>
#include <vector>

#include "modeller/ui/core/MenuLook.h"

class wxMenu;
class wxMenuBar;
class wxMenuItem;

class CBitmapMenu {
public:
    CBitmapMenu();
    ~CBitmapMenu();
    CBitmapMenu(const CBitmapMenu&) = delete;
    CBitmapMenu& operator=(const CBitmapMenu&) = delete;

    // Builds the menu of a menu resource; false when there is no such resource. May run
    // again after the previous menu was detached: the records of the earlier menu stay and
    // keep serving it.
    bool LoadMenu(int resource);

    // Hands the loaded menu over as a menu bar (its titles the top-level entries); the menu
    // bar owns the menus from then on. Null when nothing is loaded.
    wxMenuBar* DetachMenuBar();
    // A top-level sub-menu of the loaded menu (for context menus); stays owned by this
    // object. Null when out of range.
    wxMenu* GetSubMenu(int position) const;

    // Gives the item with `command` (this menu and its sub-menus, depth first) the image
    // `command` has in resource `resource` (a toolbar) or the resource's single bitmap;
    // replaces its text when one is given.
    void SetItemBitmap(const std::optional<std::string>& text, int command, int resource);
    // The same for the item whose text is `existing`; false when there is none.
    bool SetItemBitmapByText(const std::optional<std::string>& text, const std::string& existing,
                             int resource);
    // Takes a toolbar's button images for the commands the menu contains; false when the
    // toolbar does not exist.
    bool LoadToolbarImages(int toolbarResource);
    bool LoadToolbars(const std::vector<int>& toolbarResources);

    // Removes every menu and record this object made.
    void DestroyMenu();

    // Shows an item's state (enabled, checked) in its picture; false when the item is not
    // one of this menu's.
    bool ApplyState(wxMenuItem* item, bool enabled, bool checked);

    // The image source of the item with `command` (the first one); resource -1 when none.
    brisel::ImageSource ImageOf(int command) const;

private:
    struct ItemRecord {
        std::string text;
        int imageIndex = -1;
        int imageResource = -1;
        int command = 0;
        brisel::Picture image;
        wxMenuItem* item = nullptr;
        int shownState = -1;  // the state the item's picture shows, -1 none yet
        bool checked = false;
    };

    void Build(wxMenu* menu, const std::vector<quarn::platform::MenuEntry>& entries);
    ItemRecord* FindRecord(int command);
    bool LoadImage(ItemRecord& record, int resource);
    void ShowPicture(ItemRecord& record, bool enabled, bool checked);

    std::vector<std::unique_ptr<ItemRecord>> m_items;
    std::unordered_map<const wxMenuItem*, ItemRecord*> m_byItem;
    const quarn::platform::MenuTable* m_current = nullptr;  // the menu loaded last
    std::size_t m_currentFirst = 0;               // its first record
    std::vector<std::string> m_titles;
    std::vector<wxMenu*> m_menus;  // top-level menus not yet handed over
    brisel::MenuColors m_colors;
};
