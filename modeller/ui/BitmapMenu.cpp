/*
 * Turns menu tables into wx menus and keeps one ItemRecord per command item: its text, its image
 * source and picture, its native item and the state it shows. LoadMenu builds the top-level menus
 * through Build. SetItemBitmap, LoadToolbarImages and the others then attach images to the records
 * of the menu loaded last, from m_currentFirst on. ApplyState redraws an item's picture when its
 * enabled or checked state changes. Records outlive a detached menu, and only DestroyMenu drops
 * them.
 */
#include "modeller/ui/BitmapMenu.h"

#include <unordered_map>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include "modeller/ui/core/BriselTables.h"
#include "platform/gui/CommandId.h"
#include "platform/gui/MenuImages.h"
#include "modeller/ui/PictureBitmap.h"
#include "modeller/ui/core/ToolbarArt.h"

namespace {

// Alpha is dropped, so every system colour becomes opaque.
brisel::Rgba ToRgba(const wxColour& c) { return brisel::Opaque(c.Red(), c.Green(), c.Blue()); }

// Read once, by the constructor, so the pictures use the colours that were current when the menu
// object was made.
brisel::MenuColors SystemMenuColors() {
    brisel::MenuColors colors;
    colors.menu = ToRgba(wxSystemSettings::GetColour(wxSYS_COLOUR_MENU));
    colors.menuText = ToRgba(wxSystemSettings::GetColour(wxSYS_COLOUR_MENUTEXT));
    colors.face = ToRgba(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    colors.highlight = ToRgba(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT));
    colors.shadow = ToRgba(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));
    colors.light3d = ToRgba(wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT));
    return colors;
}

// Widths of item texts in the menu font.
int MenuTextWidth(const std::string& text) {
    // The 1x1 bitmap only gives the memory DC something to select; nothing is drawn.
    wxBitmap scratch(1, 1);
    wxMemoryDC dc(scratch);
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    return dc.GetTextExtent(wxString::FromUTF8(text)).x;
}

}  // namespace

CBitmapMenu::CBitmapMenu() : m_colors(SystemMenuColors()) {}

CBitmapMenu::~CBitmapMenu() { DestroyMenu(); }

bool CBitmapMenu::LoadMenu(int resource) {
    const quarn::platform::MenuTable* table = brisel::FindMenuTable(resource);
    if (!table)
        return false;
    // Menus not yet detached are deleted. Records stay, so items of a menu already handed to a bar
    // keep theirs, and m_currentFirst marks where this menu's records start.
    for (wxMenu* menu : m_menus)
        delete menu;
    m_menus.clear();
    m_titles.clear();
    m_current = table;
    m_currentFirst = m_items.size();
    for (const quarn::platform::MenuEntry& entry : table->entries) {
        // Only top-level pop-ups become menus; other top-level entries are skipped.
        if (entry.kind != quarn::platform::MenuEntry::Kind::Popup)
            continue;
        auto* menu = new wxMenu;
        Build(menu, entry.children);
        m_menus.push_back(menu);
        m_titles.push_back(entry.text);
    }
    return true;
}

void CBitmapMenu::Build(wxMenu* menu, const std::vector<quarn::platform::MenuEntry>& entries) {
    std::vector<std::string> texts;
    for (const quarn::platform::MenuEntry& e : entries)
        texts.push_back(e.text);
    // Shortcuts are aligned over this level only, with separators included to keep the indices in
    // step. Each sub-menu aligns its own shortcuts in the recursive call.
    brisel::AlignShortcuts(texts, MenuTextWidth);

    for (std::size_t i = 0; i < entries.size(); ++i) {
        const quarn::platform::MenuEntry& e = entries[i];
        const wxString text = wxString::FromUTF8(texts[i]);
        if (e.kind == quarn::platform::MenuEntry::Kind::Separator) {
            menu->AppendSeparator();
        } else if (e.kind == quarn::platform::MenuEntry::Kind::Popup) {
            auto* sub = new wxMenu;
            Build(sub, e.children);
            menu->AppendSubMenu(sub, text);
        } else {
            auto record = std::make_unique<ItemRecord>();
            record->text = texts[i];
            record->command = e.command;
            const std::string prompt = quarn::platform::StatusPrompt(brisel::CommandText(e.command));
            auto* item =
                new wxMenuItem(menu, quarn::gui::WxId(e.command), text, wxString::FromUTF8(prompt), wxITEM_NORMAL);
            // Every item carries a picture from the start, so that all of them are image
            // items and their pictures can change with their states.
            item->SetBitmap(PictureToBitmap(brisel::Picture(brisel::kItemBoxWidth,
                                                            brisel::kItemBoxHeight)));
            menu->Append(item);
            quarn::gui::AlwaysShowMenuImage(item);
            record->item = item;
            // shownState is still -1, so this always draws the first picture.
            ShowPicture(*record, true, e.checked);
            // Lets ApplyState find the record from the native item.
            m_byItem[item] = record.get();
            m_items.push_back(std::move(record));
        }
    }
}

wxMenuBar* CBitmapMenu::DetachMenuBar() {
    if (m_menus.empty())
        return nullptr;
    auto* bar = new wxMenuBar;
    for (std::size_t i = 0; i < m_menus.size(); ++i)
        bar->Append(m_menus[i], wxString::FromUTF8(m_titles[i]));
    // The bar owns these menus now, and clearing the list keeps GetSubMenu and DestroyMenu from
    // touching them. The titles stay until the next LoadMenu.
    m_menus.clear();
    return bar;
}

wxMenu* CBitmapMenu::GetSubMenu(int position) const {
    if (position < 0 || std::size_t(position) >= m_menus.size())
        return nullptr;
    return m_menus[std::size_t(position)];
}

CBitmapMenu::ItemRecord* CBitmapMenu::FindRecord(int command) {
    // Searches only the last menu's records, in build order (depth first), and returns the first
    // match.
    for (std::size_t i = m_currentFirst; i < m_items.size(); ++i)
        if (m_items[i]->command == command)
            return m_items[i].get();
    return nullptr;
}

bool CBitmapMenu::LoadImage(ItemRecord& record, int resource) {
    record.imageIndex = 0;
    bool loaded = false;
    // With a toolbar, the command's button index picks the image from the toolbar strip, and index
    // 0 is used if the command has no button. Otherwise the resource is taken as a single bitmap.
    if (const quarn::platform::ToolbarTable* toolbar = brisel::FindToolbarTable(resource)) {
        const auto images = brisel::ToolbarImages({quarn::platform::MenuItem("", record.command)}, {toolbar});
        const auto it = images.find(record.command);
        if (it != images.end())
            record.imageIndex = it->second.index;
        record.image = brisel::StripImage(brisel::ToolbarStrip(*toolbar), record.imageIndex);
        loaded = true;
    } else {
        loaded = brisel::BitmapResource(resource, record.image);
    }
    if (!loaded) {
        // On failure the record drops any earlier image, so its picture is drawn without one.
        record.imageResource = -1;
        record.imageIndex = -1;
        record.image = brisel::Picture();
        return false;
    }
    record.imageResource = resource;
    return true;
}

void CBitmapMenu::SetItemBitmap(const std::optional<std::string>& text, int command,
                                int resource) {
    ItemRecord* record = FindRecord(command);
    if (!record) {
        // The menu lacks the command: the record is kept, but no item shows it.
        m_items.push_back(std::make_unique<ItemRecord>());
        record = m_items.back().get();
        record->command = command;
    }
    if (text) {
        record->text = *text;
        if (record->item)
            record->item->SetItemLabel(wxString::FromUTF8(*text));
    }
    LoadImage(*record, resource);
    if (record->item) {
        // Forces a redraw, because the image changed even though the state may not have.
        record->shownState = -1;
        ShowPicture(*record, record->item->IsEnabled(), record->checked);
    }
}

bool CBitmapMenu::SetItemBitmapByText(const std::optional<std::string>& text,
                                      const std::string& existing, int resource) {
    for (std::size_t i = m_currentFirst; i < m_items.size(); ++i) {
        ItemRecord& record = *m_items[i];
        // Texts are stored after shortcut alignment, so `existing` must match the aligned text.
        if (record.text != existing)
            continue;
        SetItemBitmap(text, record.command, resource);
        return true;
    }
    return false;
}

bool CBitmapMenu::LoadToolbarImages(int toolbarResource) {
    const quarn::platform::ToolbarTable* toolbar = brisel::FindToolbarTable(toolbarResource);
    if (!toolbar || !m_current)
        return false;
    // ToolbarImages maps commands of the loaded menu's entries to image sources; each one is
    // applied without changing its item's text.
    for (const auto& [command, source] : brisel::ToolbarImages(m_current->entries, {toolbar}))
        SetItemBitmap(std::nullopt, command, source.resource);
    return true;
}

bool CBitmapMenu::LoadToolbars(const std::vector<int>& toolbarResources) {
    bool all = true;
    for (int resource : toolbarResources)
        all = LoadToolbarImages(resource) && all;
    return all;
}

void CBitmapMenu::DestroyMenu() {
    // Menus handed to a bar are no longer in m_menus and are left to the bar.
    for (wxMenu* menu : m_menus)
        delete menu;
    m_menus.clear();
    m_titles.clear();
    m_byItem.clear();
    m_items.clear();
    m_current = nullptr;
    m_currentFirst = 0;
}

void CBitmapMenu::ShowPicture(ItemRecord& record, bool enabled, bool checked) {
    // Bit 1 means enabled and bit 2 means checked: enabled and checked gives 3, disabled and
    // unchecked gives 0.
    const int state = (enabled ? 1 : 0) | (checked ? 2 : 0);
    // The checked flag is kept even when nothing is redrawn, so SetItemBitmap's redraw can use it.
    record.checked = checked;
    if (state == record.shownState)
        return;
    record.shownState = state;
    const brisel::Picture picture = brisel::ItemPicture(
        record.imageResource >= 0 ? &record.image : nullptr, checked, !enabled, m_colors);
    record.item->SetBitmap(PictureToBitmap(picture));
    record.item->SetupBitmaps(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
    // Enable is called only when the state changes.
    if (record.item->IsEnabled() != enabled)
        record.item->Enable(enabled);
}

bool CBitmapMenu::ApplyState(wxMenuItem* item, bool enabled, bool checked) {
    const auto it = m_byItem.find(item);
    // Items not built by this object, or dropped by DestroyMenu, are refused.
    if (it == m_byItem.end())
        return false;
    ShowPicture(*it->second, enabled, checked);
    return true;
}

brisel::ImageSource CBitmapMenu::ImageOf(int command) const {
    for (const auto& record : m_items)
        if (record->command == command && record->item)
            return {record->imageResource, record->imageIndex};
    return {};
}
