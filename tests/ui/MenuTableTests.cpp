// The menu, toolbar and string tables agree with each other and keep their texts.
#include <gtest/gtest.h>

#include <set>

#include "modeller/ui/core/BriselTables.h"
#include "modeller/ui/core/CommandIds.h"

using namespace brisel;

namespace {

// Walks the menu resource with ForEachMenuItem and gathers each item's command into a set, so a
// command that sits on several items counts once. The resource must have a menu table, since the
// lookup's result is used without a check.
std::set<int> MenuCommands(int resource) {
    std::set<int> commands;
    quarn::platform::ForEachMenuItem(FindMenuTable(resource)->entries,
                           [&](const quarn::platform::MenuEntry& e) { commands.insert(e.command); });
    return commands;
}

// Searches depth first in entry order, going into a popup's children before looking at later
// siblings. It returns the first non-popup entry with the command, or nullptr if there is none.
// That order is why an item earlier in the menu hides a later one with the same command.
const quarn::platform::MenuEntry* FindItem(const std::vector<quarn::platform::MenuEntry>& entries, int command) {
    for (const quarn::platform::MenuEntry& e : entries) {
        if (e.kind == quarn::platform::MenuEntry::Kind::Popup) {
            if (const quarn::platform::MenuEntry* found = FindItem(e.children, command))
                return found;
        } else if (e.command == command) {
            return &e;
        }
    }
    return nullptr;
}

}  // namespace

// Toolbar buttons and the document menu must agree. Each button is in the menu unless it is in the
// toolbar-only set.
TEST(MenuTables, EveryToolbarButtonIsOnTheMenuExceptTheToolbarOnlyCommands) {
    const std::set<int> menu = MenuCommands(IDR_BRISEL);
    const std::set<int> toolbarOnly = {ID_UNDO, ID_REDO, ID_ZOOM_IN, ID_ZOOM_OUT, ID_TRANSLATE};
    for (int resource : {IDR_MAINFRAME, IDR_DRAW_EDIT_BAR, IDR_DRAWBAR}) {
        const quarn::platform::ToolbarTable* toolbar = FindToolbarTable(resource);
        ASSERT_NE(toolbar, nullptr);
        for (int button : toolbar->buttons) {
            // A zero in a toolbar's button list is a separator slot, not a command, so it has no
            // menu item or text to check.
            if (button == 0)
                continue;
            // Compares two booleans, so it fails both ways. A normal button missing from the menu
            // fails, and so does a toolbar-only command that turns up in it.
            EXPECT_EQ(menu.count(button) == 1, toolbarOnly.count(button) == 0) << button;
            // Every button has a tool tip to show.
            EXPECT_FALSE(quarn::platform::ToolTip(CommandText(button)).empty()) << button;
        }
    }
    // This toolbar has no table at all; the lookup gives nullptr rather than an empty toolbar.
    EXPECT_EQ(FindToolbarTable(IDR_TOOLBAR_191), nullptr);
    // The tree keeps menus 256 and 258 but never shows them.
    EXPECT_EQ(FindMenuTable(256), nullptr);
}

TEST(MenuTables, TheTreesBoundaryMenuHoldsDeleteCopyAndPaste) {
    const quarn::platform::MenuTable* menu = FindMenuTable(IDR_TREE_BOUNDARY_MENU);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->entries.size(), 1u);
    std::vector<std::pair<std::string, int>> items;
    // ForEachMenuItem visits only the items, in menu order, and skips the popup itself. The single
    // top-level entry therefore gives three pairs, not four.
    quarn::platform::ForEachMenuItem(menu->entries, [&](const quarn::platform::MenuEntry& e) {
        items.emplace_back(e.text, e.command);
    });
    EXPECT_EQ(items, (std::vector<std::pair<std::string, int>>{
                         {"Delete", ID_TREE_DELETE}, {"Copy", ID_TREE_COPY}, {"Paste", ID_TREE_PASTE}}));
}

// The stored texts keep every trailing blank, misspelling and doubled ampersand, so a comparison
// with a corrected string would fail.
TEST(MenuTables, TextsAreKeptByteForByte) {
    const auto& entries = FindMenuTable(IDR_BRISEL)->entries;
    const struct {
        int command;
        const char* text;
    } cases[] = {
        {ID_FILE_PRINT, "&Print image\tCtrl+P"},
        {ID_RUN_ESPIM_LINEAR, "ESPIM (Linear) "},
        {ID_RUN_EFG_TRIANGLE, "EFG (surrounding triangle )"},
        {ID_MATERIAL_UPDATE, "Show && Update"},
        {ID_WINDOW_TILE_HORZ, "&Tile Orizontally"},
        {ID_NODAL_DISPLACEMENT, "Nodal diaplacement"},
        {ID_TEXT_WINDOW, "&Text Window\tCtrl+T"},
    };
    for (const auto& c : cases) {
        const quarn::platform::MenuEntry* item = FindItem(entries, c.command);
        ASSERT_NE(item, nullptr) << c.command;
        EXPECT_EQ(item->text, c.text);
    }
    // The first item of a command is the one found; "Seeds" shares "Source point"'s.
    EXPECT_EQ(FindItem(entries, ID_SOURCE_POINT)->text, "Source point");
    // The checked flag comes from the table: adaptive starts ticked and the text window does not.
    EXPECT_TRUE(FindItem(entries, ID_SET_ADAPTIVE)->checked);
    EXPECT_FALSE(FindItem(entries, ID_TEXT_WINDOW)->checked);

    // Only the top-level entries are read here, which are the popup titles in menu-bar order.
    std::vector<std::string> titles;
    for (const quarn::platform::MenuEntry& e : entries)
        titles.push_back(e.text);
    EXPECT_EQ(titles, (std::vector<std::string>{"File", "Edit", "View", "&Window", "Settings",
                                                "Geometry", "Discretisation", "Loading",
                                                "Material", "Processors", "Help"}));
}

TEST(CommandStrings, PromptIsBeforeTheLineBreakAndTipAfterIt) {
    const struct {
        int command;
        const char* prompt;
        const char* tip;
    } cases[] = {
        {ID_DRAW_LINE, "Draw Line ", "Line"},
        {ID_CLEAR, "Clear all ", " Clear all"},
        // A tab is not a line break: the whole text is the prompt and there is no tip.
        {ID_SAVE_IMAGE, "Saving image as bmp format\tSaving image as bmp format", ""},
        {ID_RUN_EFG_BUCKET, "Element Free Method\\EFG", ""},
        {ID_EXPORT_FIG, "", ""},
    };
    // The prompt is the text before the first line break and the tip is what follows it. Neither a
    // tab nor a backslash counts as a break, and a command with no text gives an empty prompt and
    // an empty tip.
    for (const auto& c : cases) {
        const std::string text = CommandText(c.command);
        EXPECT_EQ(quarn::platform::StatusPrompt(text), c.prompt) << c.command;
        EXPECT_EQ(quarn::platform::ToolTip(text), c.tip) << c.command;
    }
}
