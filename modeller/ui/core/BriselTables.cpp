/*
 * Builds the modeller's user-interface tables as static data and serves them by resource or
 * command number. Three menu tables come from helper functions and are handed out by
 * FindMenuTable; the toolbar button lists, command strings and status panes live in function-local
 * statics built on first use. Each lookup returns a pointer or reference into those statics, so
 * callers may keep it for the rest of the run and must not free it. A number with no table or text
 * gives null or an empty string rather than an error.
 */
#include "modeller/ui/core/BriselTables.h"

#include <algorithm>
#include <map>

#include "modeller/ui/core/CommandIds.h"

namespace brisel {

using quarn::platform::MenuItem;
using quarn::platform::MenuPopup;
using quarn::platform::MenuSeparator;

namespace {

// Builds the document menu: each MenuPopup is a menu-bar entry or a submenu, holding its items in
// screen order. Text after a tab is the shortcut shown beside the item, an ampersand marks the
// access letter, and a doubled one shows a literal ampersand, as in Show && Update. A command may
// sit in more than one place (ID_ZOOM_BY under View and under Settings, ID_SOURCE_POINT under
// Geometry and Discretisation); such items send the same number and so share any enabled or
// checked state kept for it.
quarn::platform::MenuTable MakeDocumentMenu() {
    quarn::platform::MenuTable t;
    // FindMenuTable hands this table out only for IDR_BRISEL, so the resource number here must
    // stay that value for the menu to be found.
    t.resource = IDR_BRISEL;
    // Cut here sends ID_DRAW_DELETE, whereas Cut in the view's context menu sends ID_EDIT_CUT; the
    // two items are different commands.
    t.entries = {
        MenuPopup("File", {MenuItem("&New project\tCtrl+N", ID_FILE_NEW),
                           MenuItem("&Open project\tCtrl+O", ID_FILE_OPEN),
                           MenuItem("Save project", ID_SAVE_PROJECT),
                           MenuItem("Save Image", ID_SAVE_IMAGE),
                           MenuItem("Export .Fig file", ID_EXPORT_FIG), MenuSeparator(),
                           MenuItem("&Print image\tCtrl+P", ID_FILE_PRINT),
                           MenuItem("Print Pre&view", ID_FILE_PRINT_PREVIEW),
                           MenuItem("P&rint Setup...", ID_FILE_PRINT_SETUP), MenuSeparator(),
                           MenuItem("&Close", ID_FILE_CLOSE), MenuSeparator(),
                           MenuItem("E&xit", ID_APP_EXIT)}),
        MenuPopup("Edit", {MenuItem("Cu&t\tCtrl+X", ID_DRAW_DELETE),
                           MenuItem("&Copy\tCtrl+C", ID_COPY_ENTITY),
                           MenuItem("&Paste\tCtrl+V", ID_PASTE_ENTITY), MenuSeparator(),
                           MenuItem("Modify Entity", ID_MODIFY_ENTITY),
                           MenuItem("Clear", ID_CLEAR)}),
        MenuPopup("View", {MenuPopup("Toolbars", {MenuItem("&Toolbar", ID_VIEW_TOOLBAR),
                                                  MenuItem("DrawBar", ID_VIEW_DRAWBAR),
                                                  MenuItem("Drawing Edit Bar",
                                                           ID_VIEW_DRAW_EDIT_BAR)}),
                           MenuItem("&Status Bar", ID_VIEW_STATUS_BAR), MenuSeparator(),
                           MenuItem("Zoom in", ID_ZOOM_REGION),
                           MenuItem("Zoom by...", ID_ZOOM_BY),
                           MenuItem("Overview", ID_ZOOM_ALL), MenuSeparator(),
                           MenuItem("Nodes", ID_SHOW_NODES),
                           MenuItem("Background cells", ID_BACKGROUND_CELLS), MenuSeparator(),
                           MenuItem("&Text Window\tCtrl+T", ID_TEXT_WINDOW)}),
        MenuPopup("&Window", {MenuItem("&Cascade", ID_WINDOW_CASCADE),
                              MenuItem("&Tile Orizontally", ID_WINDOW_TILE_HORZ),
                              MenuItem("Tile &Vertically", ID_WINDOW_TILE_VERT),
                              MenuItem("&Arrange Icons", ID_WINDOW_ARRANGE)}),
        MenuPopup("Settings", {MenuItem("Background Color", ID_BACKGROUND_COLOR),
                               MenuPopup("Scale", {MenuItem("Scale", ID_ZOOM_BY)}),
                               MenuSeparator(),
                               MenuItem("Adaptive Parameter", ID_ADAPTIVE_PARAMETER),
                               MenuItem("Options...", ID_OPTIONS)}),
        MenuPopup("Geometry", {MenuItem("Modeling", ID_MODELING),
                               MenuItem("Line", ID_DRAW_LINE),
                               MenuItem("Square", ID_DRAW_SQUARE),
                               MenuItem("Circle", ID_DRAW_CIRCLE), MenuItem("Arc", ID_DRAW_ARC),
                               MenuItem("Source point", ID_SOURCE_POINT)}),
        MenuPopup("Discretisation", {MenuItem("Select boundary ...", ID_SELECT_BOUNDARY),
                                     MenuItem("Discrete Coefficient", ID_DISCRETE_COEFFICIENT),
                                     MenuItem("Discrete domain", ID_DISCRETE_DOMAIN),
                                     MenuSeparator(), MenuItem("Seeds", ID_SOURCE_POINT)}),
        MenuPopup("Loading", {MenuItem("Force ...", ID_FORCE), MenuItem("Traction", ID_TRACTION),
                              MenuSeparator(),
                              MenuItem("Essential boundary", ID_ESSENTIAL_BOUNDARY),
                              MenuItem("Nodal diaplacement", ID_NODAL_DISPLACEMENT)}),
        MenuPopup("Material", {MenuItem("Create", ID_MATERIAL_CREATE),
                               MenuItem("Show && Update", ID_MATERIAL_UPDATE), MenuSeparator(),
                               MenuItem("Select", ID_MATERIAL_SELECT)}),
        MenuPopup("Processors",
                  {MenuItem("QuarnPre/Preprocessor", ID_PREPROCESSOR),
                   MenuItem("Adaptive", ID_SET_ADAPTIVE, true),
                   MenuPopup("QuarnApp/Analysis",
                             {MenuItem("ESPIM (Linear) ", ID_RUN_ESPIM_LINEAR),
                              MenuItem("NSPIM (Linear)", ID_RUN_NSPIM_LINEAR),
                              MenuItem("FEM", ID_RUN_FEM),
                              MenuItem("ESPIM (Quadratic) ", ID_RUN_ESPIM_QUADRATIC),
                              MenuItem("NSPIM (Quadratic)", ID_RUN_NSPIM_QUADRATIC),
                              MenuItem("ESRPIM", ID_RUN_ESRPIM),
                              MenuItem("EFG (Bucket algorithm)", ID_RUN_EFG_BUCKET),
                              MenuItem("EFG (surrounding triangle )", ID_RUN_EFG_TRIANGLE)}),
                   MenuItem("QuarnPost/Briselor", ID_RESULT_VIEWER)}),
        MenuPopup("Help", {MenuItem("Topics", ID_HELP_TOPICS), MenuSeparator(),
                           MenuItem("&About Quarn2D...", ID_APP_ABOUT),
                           MenuItem("About Tovi", ID_ABOUT_TOVI)}),
    };
    return t;
}

// Builds the drawing view's context menu: one popup with an empty title whose items are split into
// groups by separators. Copy, Paste, Zoom and Zoom All reuse the commands of the document menu's
// Copy, Paste, Zoom in and Overview.
quarn::platform::MenuTable MakeViewPopupMenu() {
    quarn::platform::MenuTable t;
    t.resource = IDR_VIEW_POPUP;
    t.entries = {MenuPopup("", {MenuItem("Exit", ID_VIEW_EXIT), MenuSeparator(),
                                MenuItem("Cut", ID_EDIT_CUT), MenuItem("Copy", ID_COPY_ENTITY),
                                MenuItem("Paste", ID_PASTE_ENTITY), MenuSeparator(),
                                MenuItem("Snap", ID_SNAP), MenuItem("Translate", ID_TRANSLATE),
                                MenuItem("Zoom", ID_ZOOM_REGION),
                                MenuItem("Zoom All", ID_ZOOM_ALL), MenuSeparator(),
                                MenuItem("Tovi", ID_ABOUT_TOVI)})};
    return t;
}

// Builds the model tree's boundary menu in the same one-popup form; only the delete, copy and
// paste tree commands have items, so the other tree commands get no menu table from this file.
quarn::platform::MenuTable MakeTreeBoundaryMenu() {
    quarn::platform::MenuTable t;
    t.resource = IDR_TREE_BOUNDARY_MENU;
    t.entries = {MenuPopup("", {MenuItem("Delete", ID_TREE_DELETE), MenuItem("Copy", ID_TREE_COPY),
                                MenuItem("Paste", ID_TREE_PASTE)})};
    return t;
}

// Toolbar button lists keyed by resource number. Within each list the commands give the buttons in
// order, and each 0 stands between groups in place of a command. The vector is built once, on the
// first call, and lives for the rest of the run.
const std::vector<quarn::platform::ToolbarTable>& Toolbars() {
    static const std::vector<quarn::platform::ToolbarTable> toolbars = {
        {IDR_MAINFRAME,
         {ID_FILE_NEW, ID_FILE_OPEN, ID_SAVE_PROJECT, 0, ID_FILE_PRINT, ID_APP_ABOUT, 0, ID_UNDO,
          ID_REDO, 0, ID_MODIFY_ENTITY, ID_CLEAR, ID_BACKGROUND_COLOR}},
        {IDR_DRAW_EDIT_BAR,
         {ID_SELECT_BOUNDARY, ID_DISCRETE_DOMAIN, 0, ID_FORCE, ID_TRACTION, ID_NODAL_DISPLACEMENT,
          ID_ESSENTIAL_BOUNDARY, 0, ID_TRANSLATE, ID_ZOOM_BY, ID_ZOOM_IN, ID_ZOOM_OUT,
          ID_ZOOM_REGION, ID_ZOOM_ALL}},
        {IDR_DRAWBAR,
         {ID_MODELING, ID_DRAW_LINE, ID_DRAW_SQUARE, ID_DRAW_CIRCLE, ID_DRAW_ARC,
          ID_SOURCE_POINT}},
    };
    return toolbars;
}

// The framework's own commands carry its standard texts; the modeller's carry their own.
const std::map<int, const char*>& Strings() {
    // Each string is the status prompt, a line break, then the tool tip. A std::map keeps one
    // entry per key, so a second entry with an id already listed would be dropped by the
    // initializer-list constructor, the first one winning.
    static const std::map<int, const char*> strings = {
        {ID_FILE_NEW, "Create a new document\nNew"},
        {ID_FILE_OPEN, "Open an existing document\nOpen"},
        {ID_FILE_CLOSE, "Close the active document\nClose"},
        {ID_FILE_PRINT, "Print the active document\nPrint"},
        {ID_FILE_PRINT_PREVIEW, "Display full pages\nPrint Preview"},
        {ID_FILE_PRINT_SETUP, "Change the printer and printing options\nPrint Setup"},
        {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
        {ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
        {ID_VIEW_TOOLBAR, "Show or hide the toolbar\nToggle ToolBar"},
        {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle StatusBar"},
        {ID_WINDOW_CASCADE, "Arrange windows so they overlap\nCascade Windows"},
        {ID_WINDOW_TILE_HORZ, "Arrange windows as non-overlapping tiles\nTile Windows"},
        {ID_WINDOW_TILE_VERT, "Arrange windows as non-overlapping tiles\nTile Windows"},
        {ID_WINDOW_ARRANGE, "Arrange icons at the bottom of the window\nArrange Icons"},
        {ID_SAVE_PROJECT, "File for analysis\nFile for analysis"},
        {ID_SAVE_IMAGE, "Saving image as bmp format\tSaving image as bmp format"},
        {ID_DRAW_DELETE, "Delete Entity \nDelete Entity "},
        {ID_COPY_ENTITY, "Copy the selection and put it on the Clipboard\nCopy"},
        {ID_PASTE_ENTITY, "Insert Clipboard contents\nPaste"},
        {ID_MODIFY_ENTITY, "Edit Entity \nModify"},
        {ID_CLEAR, "Clear all \n Clear all"},
        {ID_VIEW_DRAWBAR, "Show or hide the drawbar\nToggle ToolBar"},
        {ID_ZOOM_REGION, "Zoom a specified rectangluar region\nZoom Region"},
        {ID_ZOOM_BY, "Scale\nScale"},
        {ID_ZOOM_ALL, "Overview\nOverview"},
        {ID_SHOW_NODES, "Show Node\nShow Node"},
        {ID_BACKGROUND_CELLS, "Background cells\nBackground cells"},
        {ID_TEXT_WINDOW, "Command and message window\nCommand and message window"},
        {ID_BACKGROUND_COLOR, "Background Color\nBackground Color"},
        {ID_ADAPTIVE_PARAMETER, "Adaptive Parameter\nAdaptive Parameter"},
        {ID_MODELING, "Set Modeling mode\nSet Modeling mode"},
        {ID_DRAW_LINE, "Draw Line \nLine"},
        {ID_DRAW_SQUARE, "Draw Square \nDraw Square"},
        {ID_DRAW_CIRCLE, "Draw Circle \nCircle"},
        {ID_DRAW_ARC, "Draw Arc \nArc"},
        {ID_SOURCE_POINT, "Source Point\nSource Point"},
        {ID_SELECT_BOUNDARY, "Select Boundary \nSelect Boundary"},
        {ID_DISCRETE_DOMAIN, "Discretizating Doamin\nDiscretizating"},
        {ID_FORCE, "Add Intensive Force\nForce"},
        {ID_TRACTION, "Add Traction\nTraction"},
        {ID_ESSENTIAL_BOUNDARY, "Distribution Displacement\nDistribution Displacement"},
        {ID_NODAL_DISPLACEMENT, "Intensive Displacement\nIntensive Displacement"},
        {ID_MATERIAL_CREATE, "Create Material\nCreate Material"},
        {ID_MATERIAL_UPDATE, "Update Material\n Update Material"},
        {ID_MATERIAL_SELECT, "Select material\nSelect material"},
        {ID_PREPROCESSOR, "Preprecessor\nPreprecessor"},
        {ID_SET_ADAPTIVE, "Set Adaptive\nSet Adaptive"},
        {ID_RUN_ESPIM_LINEAR, "ESPIM (Linear) for adaptive\nESPIM (Linear) for adaptive"},
        {ID_RUN_NSPIM_LINEAR, "NSPIM (Linear) for upper bond\nNSPIM (Linear) for upper bond"},
        {ID_RUN_FEM, "FEM for low bond\nFEM for low bond"},
        {ID_RUN_ESPIM_QUADRATIC, "ESPIM (Quadratic)\nESPIM (Quadratic) "},
        {ID_RUN_NSPIM_QUADRATIC, "NSPIM (Quadratic)\nNSPIM (Quadratic)"},
        {ID_RUN_ESRPIM, "ESRPIM\nESRPIM"},
        {ID_RUN_EFG_BUCKET, "Element Free Method\\EFG"},
        {ID_RUN_EFG_TRIANGLE, "Triangle Influence Domain\nTriangle Influence Domain"},
        {ID_RESULT_VIEWER, "Postprecessor\nPostprecessor"},
        {ID_HELP_TOPICS, "Help Topics\nHelp Topics"},
        {ID_ABOUT_TOVI, "Go to URL of Tovi\n To URL"},
        {ID_UNDO, "Undo\nUndo"},
        {ID_REDO, "Redo\nRedo"},
        {ID_ZOOM_IN, "Zoom in\nZoom in"},
        {ID_ZOOM_OUT, "Zoom out\nZoom out"},
        {ID_TRANSLATE, "Translating\nTranslating"},
    };
    return strings;
}

}  // namespace

const quarn::platform::MenuTable* FindMenuTable(int resource) {
    // All three menus are built together on the first call, whatever number is asked for; C++ runs
    // that initialisation only once even when first calls race, and the returned pointers stay
    // valid until the program ends.
    static const quarn::platform::MenuTable documentMenu = MakeDocumentMenu();
    static const quarn::platform::MenuTable viewPopup = MakeViewPopupMenu();
    static const quarn::platform::MenuTable treeBoundaryMenu = MakeTreeBoundaryMenu();
    // Only these three numbers have menus; every other number gets null, so callers must check the
    // pointer before using the table.
    if (resource == IDR_BRISEL)
        return &documentMenu;
    if (resource == IDR_VIEW_POPUP)
        return &viewPopup;
    if (resource == IDR_TREE_BOUNDARY_MENU)
        return &treeBoundaryMenu;
    return nullptr;
}

const quarn::platform::ToolbarTable* FindToolbarTable(int resource) {
    // A linear search over the three tables, returning the first match; the pointer addresses an
    // element of the static vector, which never changes size, so it stays valid.
    for (const quarn::platform::ToolbarTable& t : Toolbars())
        if (t.resource == resource)
            return &t;
    return nullptr;
}

std::string CommandText(int command) {
    // Strings() returns the same static map on each call, so this find and end() are iterators of
    // one container; the found text is copied into a new std::string.
    const auto it = Strings().find(command);
    return it == Strings().end() ? std::string() : std::string(it->second);
}

// True for the fourteen commands listed here, which are the drawing, modelling, boundary-selection
// and loading commands plus translate, zoom region and modify entity. Commands that act once, such
// as ID_ZOOM_IN, ID_ZOOM_ALL or ID_DISCRETE_DOMAIN, are absent and so show as plain buttons.
bool IsToggleButton(int command) {
    static const int toggles[] = {ID_MODIFY_ENTITY,   ID_SELECT_BOUNDARY, ID_FORCE,
                                  ID_TRACTION,        ID_NODAL_DISPLACEMENT,
                                  ID_ESSENTIAL_BOUNDARY, ID_TRANSLATE, ID_ZOOM_REGION,
                                  ID_MODELING,        ID_DRAW_LINE,       ID_DRAW_SQUARE,
                                  ID_DRAW_CIRCLE,     ID_DRAW_ARC,        ID_SOURCE_POINT};
    // A linear search over the fourteen entries; any command not listed, 0 included, gives false.
    return std::find(std::begin(toggles), std::end(toggles), command) != std::end(toggles);
}

const std::vector<StatusPane>& StatusPanes() {
    // Seven panes in status-bar order. Pane 0 stretches over the free space, CAP, NUM and SCRL are
    // sized to their own text, and the last three are 64 pixels wide each, the clock being the one
    // at kStatusPaneClock, index 6.
    static const std::vector<StatusPane> panes = {
        {"", -1}, {"CAP", 0}, {"NUM", 0}, {"SCRL", 0}, {"", 64}, {"", 64}, {"", 64}};
    return panes;
}

}  // namespace brisel
