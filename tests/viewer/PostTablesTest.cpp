/*
 * Checks the viewer's fixed tables and frame rules against literal expectations: the main and
 * context menus, the toolbars, the accelerator keys, the status panes, the document template
 * string, the about box, the entity tree, the command prompts and the toolbar button pictures.
 * Each table is looked up by resource id through FindMenuTable or FindToolbarTable, then walked by
 * position with EntryAt or as a whole with ForEachMenuItem. DeclaredIds reads CommandIds.h as text
 * at run time, so every command the tables send can be checked against the identifiers the header
 * really declares. The PostFrameRules tests cover menu greying by position, the clock, step and
 * cursor pane texts, and the enabled, checked and handled state of frame commands.
 */
#include <gtest/gtest.h>

#include <climits>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "QuarnPost/core/CommandIds.h"
#include "QuarnPost/core/FrameRules.h"
#include "QuarnPost/core/QuarnPostTables.h"

namespace quarn::post {
namespace {

using quarn::platform::MenuEntry;
using quarn::platform::MenuTable;

// IDR_MAINFRAME must have a menu table, because the lookup result is dereferenced with no null
// check.
const MenuTable& MainMenu() { return *FindMenuTable(IDR_MAINFRAME); }

// An entry reached by positions: the popup of the menu bar, then positions inside it.
const MenuEntry& EntryAt(const MenuTable& menu, std::initializer_list<int> path) {
    // Each position in the path indexes the list reached so far. For {3, 1, 1} that is Settings on
    // the bar, then Colors inside it, then Foreground Color inside that. at() throws on a position
    // past the end, so a wrong path fails the test instead of reading stray memory. The path must
    // not be empty.
    const std::vector<MenuEntry>* entries = &menu.entries;
    const MenuEntry* e = nullptr;
    for (int pos : path) {
        e = &entries->at(std::size_t(pos));
        entries = &e->children;
    }
    return *e;
}

// The values of every identifier the header defines.
std::set<int> DeclaredIds() {
    // QUARN_SOURCE_DIR has to be defined by the build. If the file does not open, the text is
    // empty and no ids are found, and the size assertion in EveryCommandIsADeclaredId reports it.
    std::ifstream in(std::string(QUARN_SOURCE_DIR) + "/QuarnPost/core/CommandIds.h");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::set<int> ids;
    const std::string lead = "constexpr int ";
    // Every occurrence of the lead is taken in turn, and searching again from at + 1 steps past
    // the current match. The value is whatever follows the next " = ". For "constexpr int X =
    // 42;", stoi reads 42 and stops at the semicolon. stoi throws if no number follows.
    for (auto at = text.find(lead); at != std::string::npos; at = text.find(lead, at + 1)) {
        const auto equals = text.find(" = ", at);
        if (equals != std::string::npos)
            ids.insert(std::stoi(text.substr(equals + 3)));
    }
    return ids;
}

TEST(PostTables, MainMenuPopupsAndItemsInOrder) {
    const MenuTable& menu = MainMenu();
    const std::vector<std::string> titles = {"&File",    "&Edit",      "&View",
                                             "&Settings", "F&ield",    "Sec&tion",
                                             "&Animation", "Ex&port",  "&Help"};
    // These are the child counts of the nine popups, in bar order. The greying test below sums the
    // ones from Edit to Export.
    const std::vector<std::size_t> counts = {12, 7, 22, 15, 10, 9, 5, 2, 3};
    // This is an ASSERT so that the loop never indexes past a shorter bar.
    ASSERT_EQ(menu.entries.size(), titles.size());
    for (std::size_t i = 0; i < titles.size(); ++i) {
        EXPECT_EQ(menu.entries[i].text, titles[i]);
        EXPECT_EQ(menu.entries[i].children.size(), counts[i]) << titles[i];
    }

    // File in full: its positions are what the frame greys.
    const std::vector<std::pair<std::string, int>> file = {
        {"&Open...\tCtrl+O", ID_FILE_OPEN}, {"", 0},
        {"&Save Image\tCtrl+S", ID_SAVE_IMAGE}, {"Save Image &As...", ID_SAVE_IMAGE_AS},
        {"", 0}, {"&Print...\tCtrl+P", ID_FILE_PRINT}, {"Print Pre&view", ID_FILE_PRINT_PREVIEW},
        {"P&rint Setup...", ID_FILE_PRINT_SETUP}, {"", 0}, {"Recent File", ID_FILE_MRU_FILE1},
        {"", 0}, {"E&xit", ID_APP_EXIT}};
    // A separator is described by an empty text and command 0, so the second member doubles as the
    // test for the entry's kind.
    for (std::size_t i = 0; i < file.size(); ++i) {
        const MenuEntry& e = menu.entries[0].children[i];
        EXPECT_EQ(e.kind == MenuEntry::Kind::Separator, file[i].second == 0) << i;
        EXPECT_EQ(e.text, file[i].first) << i;
        EXPECT_EQ(e.command, file[i].second) << i;
    }

    // Path is the list of positions handed to EntryAt, three deep for items inside a nested popup.
    struct Spot {
        std::initializer_list<int> path;
        const char* text;
        int command;
    };
    const Spot spots[] = {
        {{1, 0}, "&Copy Image\tCtrl+C", ID_EDIT_COPY},
        {{1, 6}, "S&elect Cell", ID_SELECT_CELL},
        {{2, 2}, "&Visualization Bar", ID_VIEW_VISUALIZATION_BAR},
        {{2, 16}, "Translate (&Pan)", ID_TRANSLATE},
        {{2, 21}, "Move Quarn &Logo", ID_MOVE_LOGO},
        {{3, 1, 1}, "&Foreground Color...", ID_FOREGROUND_COLOR},
        {{3, 8}, "Vector Vie&w...", ID_VECTOR_VIEW_SETTINGS},
        {{3, 12, 1}, "&Current Configuration", ID_CURRENT_CONFIGURATION},
        {{3, 14}, "&Options...", ID_OPTIONS},
        {{4, 0, 2}, "St&rain_xy", ID_STRAIN_XY},
        {{4, 1, 6}, "M&ore Stress ...", ID_MORE_STRESS},
        {{4, 9}, "&Failure Zone", ID_FAILURE_ZONE},
        {{5, 8}, "Export &Data ...", ID_EXPORT_SECTION_DATA},
        {{6, 3}, "View &Previous Frame", ID_PREVIOUS_FRAME},
        {{7, 1}, "&Section Value", ID_EXPORT_SECTION_VALUE},
        {{8, 2}, "&About QuarnPost...", ID_APP_ABOUT},
    };
    for (const Spot& s : spots) {
        const MenuEntry& e = EntryAt(menu, s.path);
        EXPECT_EQ(e.text, s.text);
        EXPECT_EQ(e.command, s.command) << s.text;
    }
    // The entries that open nested popups are checked by title only, since the items beneath them
    // carry the commands.
    EXPECT_EQ(EntryAt(menu, {3, 1}).text, "&Colors");
    EXPECT_EQ(EntryAt(menu, {3, 12}).text, "Config&uration");
    EXPECT_EQ(EntryAt(menu, {4, 1}).text, "S&tress");
    EXPECT_EQ(EntryAt(menu, {4, 0}).children.size(), 7u);

    // No menu item, button or key sends the contour view's settings.
    quarn::platform::ForEachMenuItem(menu.entries, [](const MenuEntry& e) {
        // The contour view's settings command must not appear anywhere the walk reaches. Its
        // prompt is also expected to be empty in PromptsByteForByte.
        EXPECT_NE(e.command, ID_CONTOUR_VIEW_PROPERTIES);
    });
}

// The context menu is one popup whose children are the items. Ids are compared as raw numbers,
// with 0 at each separator.
TEST(PostTables, ContextMenuAndToolbarsInOrder) {
    const MenuTable* context = FindMenuTable(IDR_VIEW_CONTEXT_MENU);
    ASSERT_NE(context, nullptr);
    ASSERT_EQ(context->entries.size(), 1u);
    std::vector<std::string> texts;
    std::vector<int> ids;
    for (const MenuEntry& e : context->entries[0].children) {
        texts.push_back(e.text);
        ids.push_back(e.command);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "&Font...", "&Background Color...", "", "&Zoom In", "Z&oom Out",
                         "Zoo&m At...", "&Translate", "&Restore All", "", "Move &Color Ruler",
                         "Move &Vector Scale", "Move Quarn &Logo", "", "&Select Node",
                         "S&elect Cell"}));
    EXPECT_EQ(ids, (std::vector<int>{32200, 32202, 0, 32106, 32107, 32108, 32109, 32110, 0, 32894,
                                     32895, 32896, 0, 32002, 32003}));

    // Toolbars are looked up here by raw resource number, and 0 marks the gap between two groups
    // of buttons.
    EXPECT_EQ(FindToolbarTable(128)->buttons,
              (std::vector<int>{57601, 0, 32902, 57634, 57607, 57609, 0, 57664, 57669}));
    EXPECT_EQ(FindToolbarTable(137)->buttons,
              (std::vector<int>{32200, 32202, 0, 32109, 32106, 32107, 32108, 32906, 32110, 0,
                                32002, 32003, 32910, 0, 33006, 33009, 33008, 32208}));
    // Numbers with no table make the lookup return nullptr.
    EXPECT_EQ(FindMenuTable(138), nullptr);
    EXPECT_EQ(FindToolbarTable(155), nullptr);
}

TEST(PostTables, EveryCommandIsADeclaredId) {
    const std::set<int> declared = DeclaredIds();
    // A floor on the count gives a clear failure when the header was not read, before every single
    // check below would fail.
    ASSERT_GT(declared.size(), 90u);
    auto check = [&](int id, const char* where) {
        EXPECT_TRUE(declared.count(id)) << id << " in " << where;
    };
    for (int resource : {IDR_MAINFRAME, IDR_VIEW_CONTEXT_MENU})
        quarn::platform::ForEachMenuItem(FindMenuTable(resource)->entries,
                                         [&](const MenuEntry& e) { check(e.command, "menu"); });
    for (int resource : {IDR_MAINFRAME, IDR_VISUALIZATION_BAR})
        for (int id : FindToolbarTable(resource)->buttons)
            if (id != 0)
                check(id, "toolbar");
    // Both the command a key names and the command it is actually sent as must be declared.
    for (const Accelerator& a : Accelerators()) {
        check(a.command, "accelerators");
        check(a.boundCommand, "accelerators");
    }
    for (const StatusPane& p : StatusPanes())
        if (p.id != 0)
            check(p.id, "status bar");
}

TEST(PostTables, AcceleratorsKeepEveryKeyAndCtrlSSavesTheImage) {
    const std::vector<Accelerator>& keys = Accelerators();
    // Sixteen keys in all. The cases below pin down nine of them.
    ASSERT_EQ(keys.size(), 16u);
    struct Case {
        int modifiers, key, command, bound;
    };
    const Case cases[] = {
        {kAccelCtrl, 'N', ID_FILE_NEW, ID_FILE_NEW},
        {kAccelCtrl, 'S', ID_FILE_SAVE, ID_SAVE_IMAGE},
        {kAccelAlt, kKeyBackspace, ID_EDIT_UNDO, ID_EDIT_UNDO},
        {kAccelShift, kKeyDelete, ID_EDIT_CUT, ID_EDIT_CUT},
        {kAccelCtrl, kKeyInsert, ID_EDIT_COPY, ID_EDIT_COPY},
        {kAccelShift, kKeyInsert, ID_EDIT_PASTE, ID_EDIT_PASTE},
        {kAccelShift, kKeyF6, ID_PREV_PANE, ID_PREV_PANE},
        {kAccelShift, kKeyF1, ID_CONTEXT_HELP, ID_CONTEXT_HELP},
        {0, kKeyF1, ID_HELP, ID_HELP},
    };
    for (const Case& c : cases) {
        int found = 0;
        for (const Accelerator& a : keys)
            if (a.modifiers == c.modifiers && a.key == c.key) {
                ++found;
                EXPECT_EQ(a.command, c.command) << a.text;
                EXPECT_EQ(a.boundCommand, c.bound) << a.text;
            }
        // Exactly one match means no modifier and key pair is bound twice.
        EXPECT_EQ(found, 1) << c.key;
    }
    // Only Save is sent as another command.
    for (const Accelerator& a : keys)
        EXPECT_EQ(a.boundCommand == a.command, a.command != ID_FILE_SAVE) << a.text;

    // A shortcut a menu item shows is a key that sends that item's command.
    quarn::platform::ForEachMenuItem(MainMenu().entries, [&](const MenuEntry& e) {
        // The text after a tab is the shortcut the item displays. For "&Save Image\tCtrl+S",
        // "Ctrl+S" must match exactly one key's text, and that key's boundCommand, ID_SAVE_IMAGE,
        // must equal the item's command. Items without a tab are skipped.
        const auto tab = e.text.find('\t');
        if (tab == std::string::npos)
            return;
        const std::string shown = e.text.substr(tab + 1);
        int matches = 0;
        for (const Accelerator& a : keys)
            if (shown == a.text) {
                ++matches;
                EXPECT_EQ(a.boundCommand, e.command) << shown;
            }
        EXPECT_EQ(matches, 1) << shown;
    });
}

TEST(PostTables, StatusPanesTemplateAboutBoxAndTree) {
    const std::vector<StatusPane>& panes = StatusPanes();
    ASSERT_EQ(panes.size(), 5u);
    // The first pane has id 0.
    EXPECT_EQ(panes[0].id, 0);
    EXPECT_EQ(panes[1].id, ID_INDICATOR_STEP);
    EXPECT_STREQ(panes[1].sizingText, "Load Increment Step: 00000");
    EXPECT_EQ(panes[2].id, ID_INDICATOR_CURSOR);
    // The cursor pane is sized by thirty zeros.
    EXPECT_EQ(std::string(panes[2].sizingText), std::string(30, '0'));
    EXPECT_EQ(panes[3].id, ID_INDICATOR_TIME);
    EXPECT_STREQ(panes[3].sizingText, "00:00:00");
    EXPECT_EQ(panes[4].id, ID_INDICATOR_DATE);
    EXPECT_STREQ(panes[4].sizingText, "00/00/2000");

    // The template is split on newlines into its fields in a fixed order. An empty field, such as
    // the document name here, stays empty.
    const DocumentTemplateFields f = SplitDocumentTemplate(kDocumentTemplateString);
    EXPECT_EQ(f.windowTitle, "QuarnPost");
    EXPECT_EQ(f.docName, "");
    EXPECT_EQ(f.fileNewName, "QnPost");
    EXPECT_EQ(f.filterName, "Quarn Data Files (*.out; *.msg)");
    EXPECT_EQ(f.filterExtension, ".out;.msg");
    EXPECT_EQ(f.regFileTypeId, "QuarnPost.Document");
    EXPECT_EQ(f.regFileTypeName, "QnPost Document");
    // "Title\n\nNew" gives the fields Title, empty and New. Every field past the last newline is
    // expected to come back empty instead of failing.
    const DocumentTemplateFields shortOne = SplitDocumentTemplate("Title\n\nNew");
    EXPECT_EQ(shortOne.fileNewName, "New");
    EXPECT_EQ(shortOne.filterName, "");
    EXPECT_EQ(shortOne.regFileTypeName, "");
    EXPECT_STREQ(kAppName, "QuarnPost");

    EXPECT_STREQ(AboutBoxTexts().caption, "About QuarnPost");
    EXPECT_STREQ(AboutBoxTexts().versionLine, "QuarnPost Version 1.0");

    const std::vector<TreeItem>& tree = EntityTree();
    ASSERT_EQ(tree.size(), 9u);
    std::vector<std::string> expanded;
    for (std::size_t i = 0; i < tree.size(); ++i) {
        // Each parent index is below its child's own index, so a parent can be inserted before its
        // children. The root's parent is -1.
        EXPECT_LT(tree[i].parent, int(i)) << "parent before child: " << tree[i].text;
        if (tree[i].expanded)
            expanded.push_back(tree[i].text);
    }
    EXPECT_EQ(expanded, (std::vector<std::string>{"All Entities", "Block1", "Block 2"}));
    EXPECT_EQ(tree[0].parent, -1);
    EXPECT_STREQ(tree[4].text, "Phase3");
    // Data holds a number per leaf, such as 102 for Phase3 under Block1 and 201 for Phase 1 under
    // Block 2.
    EXPECT_EQ(tree[4].data, 102);
    EXPECT_STREQ(tree[tree[4].parent].text, "Block1");
    EXPECT_STREQ(tree[6].text, "Phase 1");
    EXPECT_EQ(tree[6].data, 201);
    EXPECT_STREQ(tree[tree[6].parent].text, "Block 2");
    EXPECT_EQ(tree[5].data, 2);
    EXPECT_EQ(tree[5].parent, 0);
}

TEST(PostTables, PromptsByteForByte) {
    const std::pair<int, const char*> cases[] = {
        {ID_STRAIN_XY, "Show shear strain\nShear Strain"},
        {ID_MISES_STRESS, "Show Mises stress\nMises Stress"},
        {ID_ACCELERATION_VECTOR, "Vector show of acceleration\nAcceleration Vector"},
        {ID_ZOOM_AT, "Zoom by a specified time\nZoom At "},
        {ID_TRANSLATE, "Traslate entire view\nTranslate"},
        {ID_ZOOM_REGION, "Zoom a specified rectangluar region\nZoom Region"},
        {ID_FAILURE_ZONE, "Show failure zone\nFailure Zone"},
        {ID_SHOW_CURVES, "Drawing curves of values along section\nSection Curve"},
        {ID_OPTIONS, ""},
        {ID_CONTOUR_VIEW_PROPERTIES, ""},
        {0, ""},
    };
    // The prompts are compared exactly, the trailing space after "Zoom At" included. The newline
    // separates the status-bar text from the tooltip text. Ids with no prompt, and 0, give an
    // empty string.
    for (const auto& [id, text] : cases)
        EXPECT_EQ(PromptOf(id), text) << id;
    // The tooltip is expected to be the part after the newline.
    EXPECT_EQ(quarn::platform::ToolTip(PromptOf(ID_SHOW_COLOR_RULER)), "Toggle Color Ruler");
}

TEST(PostFrameRules, MenuGreyingByPosition) {
    const MenuTable& menu = MainMenu();
    const std::vector<MenuPosition> greyed = DisableMainMenu(menu);
    // Enabling and disabling are expected to touch the same positions.
    EXPECT_EQ(EnableMainMenu(menu), greyed);

    std::set<int> fileGreyed, popupsTouched;
    std::size_t count = 0;
    for (const MenuPosition& p : greyed) {
        popupsTouched.insert(p.popup);
        if (p.popup == 0)
            fileGreyed.insert(p.item);
        ++count;
    }
    // File's separators at 1 and 4 are greyed along with Save, Save As and the three print items.
    // Positions 0, 9 and 11 (Open, Recent File, Exit) are left alone, and so are the later
    // separators at 8 and 10.
    EXPECT_EQ(fileGreyed, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(popupsTouched, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));  // never Help (8)
    // Every position of Edit .. Export, the entries that open nested popups included.
    EXPECT_EQ(count, 7u + 7 + 22 + 15 + 10 + 9 + 5 + 2);
    for (const MenuPosition nested : {MenuPosition{3, 1}, MenuPosition{4, 1}})  // Colors, Stress
        EXPECT_NE(std::find(greyed.begin(), greyed.end(), nested), greyed.end());
    // Open, the recent files and Exit keep working.
    for (const MenuPosition& p : greyed) {
        if (p.popup == 0) {
            const int command = EntryAt(menu, {0, p.item}).command;
            EXPECT_TRUE(command != ID_FILE_OPEN && command != ID_FILE_MRU_FILE1 &&
                        command != ID_APP_EXIT);
        }
    }

    // A menu bar of File and Help alone greys only File's positions.
    MenuTable small;
    // Help now sits at bar index 1, yet the test expects only File's seven positions to be greyed.
    small.entries = {menu.entries[0], menu.entries[8]};
    EXPECT_EQ(DisableMainMenu(small).size(), 7u);
    // An empty menu bar gives no positions.
    EXPECT_TRUE(DisableMainMenu(MenuTable{}).empty());
}

TEST(PostFrameRules, ClockPanes) {
    std::tm t{};
    t.tm_year = 2001 - 1900;
    // tm_mon counts from 0, so 2 is March and prints as "03". tm_year counts from 1900. The date
    // pane reads day, then month, then year.
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 7;
    t.tm_min = 8;
    t.tm_sec = 9;
    EXPECT_EQ(TimePaneText(t), "07:08:09");
    EXPECT_EQ(DatePaneText(t), "05/03/2001");
    // The last second of a year checks two-digit fields at their upper ends.
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 31;
    t.tm_hour = 23;
    t.tm_min = 59;
    t.tm_sec = 59;
    EXPECT_EQ(TimePaneText(t), "23:59:59");
    EXPECT_EQ(DatePaneText(t), "31/12/2026");
}

TEST(PostFrameRules, StepAndCursorPanes) {
    EXPECT_EQ(StepPaneText(2), " Load Increment Step: 2");
    // A negative step is shown as a refinement step with its magnitude, and step 0 gives an empty
    // pane.
    EXPECT_EQ(StepPaneText(-1), " Refinement Step: 1");
    EXPECT_EQ(StepPaneText(0), "");
    // The magnitude of INT_MIN, 2147483648, does not fit in an int, yet it must still be printed.
    EXPECT_EQ(StepPaneText(INT_MIN), " Refinement Step: 2147483648");
    // Each coordinate fills twelve characters with five decimals: "     1.50000" is five spaces
    // and seven characters.
    EXPECT_EQ(CursorPaneText(1.5, -20.25), " x=     1.50000,  y=   -20.25000");
}

TEST(PostFrameRules, FrameCommandStates) {
    FrameFlags bare;
    for (int id : {ID_OPTIONS, ID_MORE_STRAIN, ID_MORE_STRESS, ID_EXPORT_NODE_VALUE,
                   ID_EXPORT_SECTION_VALUE, ID_HELP_FINDER, ID_HELP, ID_CONTEXT_HELP}) {
        EXPECT_TRUE(IsAlwaysGreyed(id)) << id;
        FrameFlags loaded;
        loaded.menuEnabled = true;
        const CommandState s = FrameCommandState(id, loaded);
        // These commands are handled and disabled even when the menu is enabled.
        EXPECT_TRUE(s.handled && !s.enabled) << id;
    }
    EXPECT_FALSE(IsAlwaysGreyed(ID_APP_ABOUT));
    for (int id : {ID_FILE_OPEN, ID_APP_EXIT, ID_APP_ABOUT, ID_FILE_MRU_FILE1 + 3})
        EXPECT_TRUE(FrameCommandState(id, bare).enabled) << id;
    // FILE1 + 3 is still handled and enabled, while FILE1 + 4 is not handled by the frame at all,
    // so four recent entries are covered.
    EXPECT_FALSE(FrameCommandState(ID_FILE_MRU_FILE1 + 4, bare).handled);
    EXPECT_FALSE(FrameCommandState(ID_FILE_PRINT_SETUP, bare).enabled);
    // ID_ZOOM_IN is left for something other than the frame to handle.
    EXPECT_FALSE(FrameCommandState(ID_ZOOM_IN, bare).handled);

    FrameFlags flags;
    flags.menuEnabled = true;
    flags.visualizationBarShown = false;
    // With the menu enabled, the bar's item is enabled, and its check mark follows
    // visualizationBarShown.
    CommandState bar = FrameCommandState(ID_VIEW_VISUALIZATION_BAR, flags);
    EXPECT_TRUE(bar.enabled);
    EXPECT_FALSE(bar.checked);
    flags.visualizationBarShown = true;
    EXPECT_TRUE(FrameCommandState(ID_VIEW_VISUALIZATION_BAR, flags).checked);
    EXPECT_TRUE(FrameCommandState(ID_FILE_PRINT_SETUP, flags).enabled);
}

TEST(PostTables, EveryToolbarButtonHasItsOwnPicture) {
    std::set<std::vector<ColorRef>> seen;
    int buttons = 0;
    for (int resource : {IDR_MAINFRAME, IDR_VISUALIZATION_BAR})
        for (int id : FindToolbarTable(resource)->buttons) {
            if (id == 0)
                continue;
            ++buttons;
            const ButtonPicture p = ButtonImage(id);
            ASSERT_EQ(p.width, kButtonWidth) << id;
            ASSERT_EQ(p.height, kButtonHeight) << id;
            ASSERT_EQ(p.colors.size(), std::size_t(kButtonWidth * kButtonHeight));
            ASSERT_EQ(p.opaque.size(), p.colors.size());
            int opaque = 0;
            std::vector<ColorRef> key;  // colours with the transparent pixels marked
            for (std::size_t i = 0; i < p.colors.size(); ++i) {
                opaque += p.opaque[i];
                // Transparent pixels are replaced by kInvalidColor, so two pictures that differ
                // only where nothing is drawn count as the same picture.
                key.push_back(p.opaque[i] ? p.colors[i] : kInvalidColor);
            }
            // Something to see, and the face showing somewhere around it.
            EXPECT_GT(opaque, 20) << id;
            // At least one pixel must stay transparent so the button face shows through.
            EXPECT_LT(opaque, kButtonWidth * kButtonHeight) << id;
            EXPECT_TRUE(seen.insert(key).second) << "picture repeated for " << id;
        }
    EXPECT_EQ(buttons, 22);
    // A command with no button gets an empty picture of width 0.
    EXPECT_EQ(ButtonImage(ID_OPTIONS).width, 0);
    EXPECT_TRUE(ButtonImage(ID_OPTIONS).colors.empty());
}

}  // namespace
}  // namespace quarn::post
