/*
 * Builds the viewer's fixed interface tables: the three menus, the two toolbars, the command
 * prompts, the keyboard accelerators, the status-bar panes, the about-box texts, an entity tree
 * and the toolbar button pictures. Each table is a function-local static, built on the first call
 * and then handed out by reference or pointer for the rest of the run. The lookup functions
 * FindMenuTable, FindToolbarTable, PromptOf and ButtonImage search these tables by resource or
 * command id. ButtonImage turns one-character-per-pixel art into colours and an opacity mask
 * through PaletteColor. Accelerators sends every key through BoundCommand, which redirects only
 * the save command.
 */
#include "QuarnPost/core/QuarnPostTables.h"

#include <map>

#include "QuarnPost/core/CommandIds.h"

namespace quarn::post {

using quarn::platform::MenuEntry;
using quarn::platform::MenuItem;
using quarn::platform::MenuPopup;
using quarn::platform::MenuSeparator;
using quarn::platform::MenuTable;
using quarn::platform::ToolbarTable;

namespace {

// Builds the main frame's menu. It is called only once, from FindMenuTable's static initialiser.
// Labels keep '&' before the mnemonic letter and '\t' before the shortcut text. That text is
// display only: the keys themselves come from Accelerators, so a shortcut changed here must also
// change there.
MenuTable MakeMainMenu() {
    MenuTable t;
    // FindMenuTable chooses a table by comparing its argument with the same constants, not by
    // reading this field. A new menu therefore needs a branch there as well as a resource here.
    t.resource = IDR_MAINFRAME;
    // The top-level popups appear in the order listed, and each popup keeps its items in order.
    // Nested MenuPopup calls make submenus, as in Colors and Configuration under Settings.
    t.entries = {
        MenuPopup("&File", {MenuItem("&Open...\tCtrl+O", ID_FILE_OPEN), MenuSeparator(),
                            MenuItem("&Save Image\tCtrl+S", ID_SAVE_IMAGE),
                            MenuItem("Save Image &As...", ID_SAVE_IMAGE_AS), MenuSeparator(),
                            MenuItem("&Print...\tCtrl+P", ID_FILE_PRINT),
                            MenuItem("Print Pre&view", ID_FILE_PRINT_PREVIEW),
                            MenuItem("P&rint Setup...", ID_FILE_PRINT_SETUP), MenuSeparator(),
                            // The framework puts the recent files in this item's place.
                            MenuItem("Recent File", ID_FILE_MRU_FILE1), MenuSeparator(),
                            MenuItem("E&xit", ID_APP_EXIT)}),
        MenuPopup("&Edit", {MenuItem("&Copy Image\tCtrl+C", ID_EDIT_COPY), MenuSeparator(),
                            MenuItem("&Find Node...", ID_FIND_NODE),
                            MenuItem("F&ind Cell...", ID_FIND_CELL), MenuSeparator(),
                            MenuItem("&Select Node", ID_SELECT_NODE),
                            MenuItem("S&elect Cell", ID_SELECT_CELL)}),
        MenuPopup("&View", {MenuItem("&Toolbar", ID_VIEW_TOOLBAR),
                            MenuItem("&Status Bar", ID_VIEW_STATUS_BAR),
                            MenuItem("&Visualization Bar", ID_VIEW_VISUALIZATION_BAR),
                            MenuSeparator(), MenuItem("&Node", ID_SHOW_NODES),
                            MenuItem("&Background Cell", ID_SHOW_CELLS),
                            MenuItem("&Domain Border", ID_SHOW_BORDER), MenuSeparator(),
                            MenuItem("&Color Ruler", ID_SHOW_COLOR_RULER),
                            MenuItem("V&ector Scale", ID_SHOW_VECTOR_SCALE),
                            MenuItem("Q&uarn Logo", ID_SHOW_LOGO), MenuSeparator(),
                            MenuItem("&Zoom In", ID_ZOOM_IN), MenuItem("Zoom &Out", ID_ZOOM_OUT),
                            MenuItem("Zoom &At...", ID_ZOOM_AT),
                            MenuItem("Zoom Re&gion", ID_ZOOM_REGION),
                            MenuItem("Translate (&Pan)", ID_TRANSLATE),
                            MenuItem("&Restore All", ID_RESTORE_ALL), MenuSeparator(),
                            MenuItem("Move Color R&uler", ID_MOVE_COLOR_RULER),
                            MenuItem("&Move Vector Scale", ID_MOVE_VECTOR_SCALE),
                            MenuItem("Move Quarn &Logo", ID_MOVE_LOGO)}),
        MenuPopup("&Settings",
                  {MenuItem("&Font...", ID_SET_FONT),
                   MenuPopup("&Colors", {MenuItem("&Background Color...", ID_BACKGROUND_COLOR),
                                         MenuItem("&Foreground Color...", ID_FOREGROUND_COLOR)}),
                   MenuSeparator(), MenuItem("Color &Ruler...", ID_COLOR_RULER_SETTINGS),
                   MenuItem("&Vector Scale...", ID_VECTOR_SCALE_SETTINGS), MenuSeparator(),
                   MenuItem("&Node View Properties...", ID_NODE_VIEW_PROPERTIES),
                   MenuItem("Cell View &Properties...", ID_CELL_VIEW_PROPERTIES),
                   MenuItem("Vector Vie&w...", ID_VECTOR_VIEW_SETTINGS), MenuSeparator(),
                   MenuItem("&Step to Show...", ID_STEP_TO_SHOW), MenuSeparator(),
                   MenuPopup("Config&uration",
                             {MenuItem("&Initial Configuration", ID_INITIAL_CONFIGURATION),
                              MenuItem("&Current Configuration", ID_CURRENT_CONFIGURATION)}),
                   MenuSeparator(), MenuItem("&Options...", ID_OPTIONS)}),
        MenuPopup("F&ield",
                  {MenuPopup("&Strain", {MenuItem("&Strain_xx", ID_STRAIN_XX),
                                         MenuItem("S&train_yy", ID_STRAIN_YY),
                                         MenuItem("St&rain_xy", ID_STRAIN_XY),
                                         MenuItem("&Principal Strain 1", ID_PRINCIPAL_STRAIN_1),
                                         MenuItem("Pr&incipal Strain 2", ID_PRINCIPAL_STRAIN_2),
                                         MenuItem("&Equivalent Strain", ID_EQUIVALENT_STRAIN),
                                         MenuItem("&More Strain...", ID_MORE_STRAIN)}),
                   MenuPopup("S&tress", {MenuItem("&Stress_xx", ID_STRESS_XX),
                                         MenuItem("S&tress_yy", ID_STRESS_YY),
                                         MenuItem("St&ress_xy", ID_STRESS_XY),
                                         MenuItem("&Principal Stress 1", ID_PRINCIPAL_STRESS_1),
                                         MenuItem("Pr&incipal Stress 2", ID_PRINCIPAL_STRESS_2),
                                         MenuItem("&Mises Stress", ID_MISES_STRESS),
                                         MenuItem("M&ore Stress ...", ID_MORE_STRESS)}),
                   MenuSeparator(), MenuItem("&Displacement Vector", ID_DISPLACEMENT_VECTOR),
                   MenuItem("&Velocity Vector", ID_VELOCITY_VECTOR),
                   MenuItem("&Acceleration Vector", ID_ACCELERATION_VECTOR), MenuSeparator(),
                   MenuItem("&Elastic Zone", ID_ELASTIC_ZONE),
                   MenuItem("&Plastic Zone", ID_PLASTIC_ZONE),
                   MenuItem("&Failure Zone", ID_FAILURE_ZONE)}),
        MenuPopup("Sec&tion", {MenuItem("&Create Section", ID_CREATE_SECTION),
                               MenuItem("&Remove Section", ID_REMOVE_SECTION),
                               MenuItem("&Section Properties", ID_SECTION_PROPERTIES),
                               MenuSeparator(), MenuItem("Show Section &Line", ID_SHOW_SECTION_LINE),
                               MenuSeparator(), MenuItem("Show Curves...", ID_SHOW_CURVES),
                               MenuSeparator(),
                               MenuItem("Export &Data ...", ID_EXPORT_SECTION_DATA)}),
        MenuPopup("&Animation", {MenuItem("&Set Up Animation...", ID_SET_UP_ANIMATION),
                                 MenuSeparator(), MenuItem("&View Animation", ID_VIEW_ANIMATION),
                                 MenuItem("View &Previous Frame", ID_PREVIOUS_FRAME),
                                 MenuItem("View &Next Frame", ID_NEXT_FRAME)}),
        MenuPopup("Ex&port", {MenuItem("&Node Value", ID_EXPORT_NODE_VALUE),
                              MenuItem("&Section Value", ID_EXPORT_SECTION_VALUE)}),
        MenuPopup("&Help", {MenuItem("&Help Topics", ID_HELP_FINDER), MenuSeparator(),
                            MenuItem("&About QuarnPost...", ID_APP_ABOUT)}),
    };
    // The table is returned by value, and FindMenuTable keeps its own static copy for the whole
    // run.
    return t;
}

// Builds the view's right-click menu. It uses the same command ids as the main menu, so the same
// handlers and update handlers serve both menus.
MenuTable MakeContextMenu() {
    MenuTable t;
    t.resource = IDR_VIEW_CONTEXT_MENU;
    // A single popup with an empty title holds every item, so the context menu is that popup's
    // item list.
    t.entries = {MenuPopup(
        "", {MenuItem("&Font...", ID_SET_FONT),
             MenuItem("&Background Color...", ID_BACKGROUND_COLOR), MenuSeparator(),
             MenuItem("&Zoom In", ID_ZOOM_IN), MenuItem("Z&oom Out", ID_ZOOM_OUT),
             MenuItem("Zoo&m At...", ID_ZOOM_AT), MenuItem("&Translate", ID_TRANSLATE),
             MenuItem("&Restore All", ID_RESTORE_ALL), MenuSeparator(),
             MenuItem("Move &Color Ruler", ID_MOVE_COLOR_RULER),
             MenuItem("Move &Vector Scale", ID_MOVE_VECTOR_SCALE),
             MenuItem("Move Quarn &Logo", ID_MOVE_LOGO), MenuSeparator(),
             MenuItem("&Select Node", ID_SELECT_NODE), MenuItem("S&elect Cell", ID_SELECT_CELL)})};
    return t;
}

// Builds the menu of the section curve window. Its commands are the ID_CURVE_* ids, which are
// separate from the main view's field commands: the strain and stress items here add normal and
// tangential components, and the main menu has none.
MenuTable MakeSectionCurveMenu() {
    MenuTable t;
    t.resource = IDR_SECTION_CURVE;
    t.entries = {
        MenuPopup("&File", {MenuItem("&Save Curve", ID_CURVE_SAVE),
                            MenuItem("Copy Curve &Image", ID_CURVE_COPY_IMAGE), MenuSeparator(),
                            MenuItem("&Print Curve...", ID_CURVE_PRINT), MenuSeparator(),
                            MenuItem("&Close", ID_CURVE_CLOSE)}),
        MenuPopup("&Setting", {MenuItem("&Foreground Color...", ID_CURVE_FOREGROUND_COLOR),
                               MenuItem("&Background Color...", ID_CURVE_BACKGROUND_COLOR), MenuSeparator(),
                               MenuItem("&Mark Font...", ID_CURVE_MARK_FONT),
                               MenuItem("Axis &Title Font...", ID_CURVE_TITLE_FONT), MenuSeparator(),
                               MenuItem("&Axis...", ID_CURVE_AXIS), MenuItem("&Curve...", ID_CURVE_CURVE),
                               MenuItem("&Grid...", ID_CURVE_GRID)}),
        MenuPopup("&Displacement",
                  {MenuItem("&Displacement_x", ID_CURVE_DISPLACEMENT_X),
                   MenuItem("Di&splacement_y", ID_CURVE_DISPLACEMENT_Y), MenuSeparator(),
                   MenuItem("&Normal Displacement", ID_CURVE_NORMAL_DISPLACEMENT),
                   MenuItem("&Tangential Displacement", ID_CURVE_TANGENTIAL_DISPLACEMENT)}),
        MenuPopup("&Velocity", {MenuItem("&Velocity_x", ID_CURVE_VELOCITY_X),
                                MenuItem("V&elocity_y", ID_CURVE_VELOCITY_Y), MenuSeparator(),
                                MenuItem("&Normal Velocity", ID_CURVE_NORMAL_VELOCITY),
                                MenuItem("&Tangential Velocity", ID_CURVE_TANGENTIAL_VELOCITY)}),
        MenuPopup("&Acceleration",
                  {MenuItem("&Acceleration_x", ID_CURVE_ACCELERATION_X),
                   MenuItem("A&cceleration_y", ID_CURVE_ACCELERATION_Y), MenuSeparator(),
                   MenuItem("&Normal Acceleration", ID_CURVE_NORMAL_ACCELERATION),
                   MenuItem("&Tangential Acceleration", ID_CURVE_TANGENTIAL_ACCELERATION)}),
        MenuPopup("Strai&n", {MenuItem("&Strain_xx", ID_CURVE_STRAIN_XX),
                              MenuItem("St&rain_yy", ID_CURVE_STRAIN_YY),
                              MenuItem("Str&ain_xy", ID_CURVE_STRAIN_XY), MenuSeparator(),
                              MenuItem("&Principal Strain 1", ID_CURVE_PRINCIPAL_STRAIN_1),
                              MenuItem("Prin&cipal Strain 2", ID_CURVE_PRINCIPAL_STRAIN_2),
                              MenuItem("&Equivalent Strain", ID_CURVE_EQUIVALENT_STRAIN), MenuSeparator(),
                              MenuItem("&Normal Strain", ID_CURVE_NORMAL_STRAIN),
                              MenuItem("&Tangential Strain", ID_CURVE_TANGENTIAL_STRAIN), MenuSeparator(),
                              MenuItem("&More Strain...", ID_CURVE_MORE_STRAIN)}),
        MenuPopup("Str&ess", {MenuItem("&Stress_xx", ID_CURVE_STRESS_XX),
                              MenuItem("St&ress_yy", ID_CURVE_STRESS_YY),
                              MenuItem("Str&ess_xy", ID_CURVE_STRESS_XY), MenuSeparator(),
                              MenuItem("&Principal Stress 1", ID_CURVE_PRINCIPAL_STRESS_1),
                              MenuItem("Prin&cipal Stress 2", ID_CURVE_PRINCIPAL_STRESS_2),
                              MenuItem("&Mises Stress", ID_CURVE_MISES_STRESS), MenuSeparator(),
                              MenuItem("&Normal Stress", ID_CURVE_NORMAL_STRESS),
                              MenuItem("&Tangential Stress", ID_CURVE_TANGENTIAL_STRESS), MenuSeparator(),
                              MenuItem("M&ore Stress...", ID_CURVE_MORE_STRESS)}),
        MenuPopup("&Other", {MenuItem("&Moment", ID_CURVE_MOMENT)}),
    };
    return t;
}

// Lists the buttons of the two toolbars by command id, keyed by toolbar resource. A 0 entry sits
// between groups of commands. Every nonzero command listed here has an entry in ButtonArts, so
// ButtonImage finds a picture for each one. A new button needs a picture there too, or it gets an
// empty ButtonPicture.
const std::vector<ToolbarTable>& Toolbars() {
    // The vector is never changed after it is built, so the pointers that FindToolbarTable returns
    // into it stay valid until exit.
    static const std::vector<ToolbarTable> toolbars = {
        {IDR_MAINFRAME,
         {ID_FILE_OPEN, 0, ID_SAVE_IMAGE, ID_EDIT_COPY, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, 0,
          ID_APP_ABOUT, ID_CONTEXT_HELP}},
        {IDR_VISUALIZATION_BAR,
         {ID_SET_FONT, ID_BACKGROUND_COLOR, 0, ID_TRANSLATE, ID_ZOOM_IN, ID_ZOOM_OUT, ID_ZOOM_AT,
          ID_ZOOM_REGION, ID_RESTORE_ALL, 0, ID_SELECT_NODE, ID_SELECT_CELL, ID_CREATE_SECTION, 0,
          ID_VIEW_ANIMATION, ID_PREVIOUS_FRAME, ID_NEXT_FRAME, ID_STEP_TO_SHOW}},
    };
    return toolbars;
}

// The framework's own commands carry its standard texts, as in the modeller; the viewer's
// carry their own.
const std::map<int, const char*>& Prompts() {
    // Each text has two parts split by '\n': a longer sentence first and a short title after it.
    // Commands missing from this map get an empty string from PromptOf; in the menus, that
    // includes the More, section-curve and export items.
    static const std::map<int, const char*> prompts = {
        {ID_FILE_NEW, "Create a new document\nNew"},
        {ID_FILE_OPEN, "Open an existing document\nOpen"},
        {ID_FILE_PRINT, "Print the active document\nPrint"},
        {ID_FILE_PRINT_PREVIEW, "Display full pages\nPrint Preview"},
        {ID_FILE_PRINT_SETUP, "Change the printer and printing options\nPrint Setup"},
        {ID_EDIT_COPY, "Copy the selection and put it on the Clipboard\nCopy"},
        {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
        {ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
        {ID_VIEW_TOOLBAR, "Show or hide the toolbar\nToggle ToolBar"},
        {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle StatusBar"},
        {ID_STRAIN_XX, "Show strain_xx\nStrain_xx"},
        {ID_STRAIN_YY, "Show strain_yy\nStrain_yy"},
        {ID_STRAIN_XY, "Show shear strain\nShear Strain"},
        {ID_PRINCIPAL_STRAIN_1, "Show principal strain 1\nPrincipal Strain 1"},
        {ID_PRINCIPAL_STRAIN_2, "Show principal strain 2\nPrincipal Strain 2"},
        {ID_EQUIVALENT_STRAIN, "Show equivalent strain\nEquivalent Strain"},
        {ID_STRESS_XX, "Show stress_xx\nStress_xx"},
        {ID_STRESS_YY, "Show stress_yy\nStress_yy"},
        {ID_STRESS_XY, "Show shear stress\nShear Stress"},
        {ID_PRINCIPAL_STRESS_1, "Show principal stress 1\nPrincipal Stress 1"},
        {ID_PRINCIPAL_STRESS_2, "Show principal stress 2\nPrincipal Stress 2"},
        {ID_MISES_STRESS, "Show Mises stress\nMises Stress"},
        {ID_DISPLACEMENT_VECTOR, "Vector show of displacement\nDisplacement Vector"},
        {ID_VELOCITY_VECTOR, "Vector show of velocity\nVelocity Vector"},
        {ID_ACCELERATION_VECTOR, "Vector show of acceleration\nAcceleration Vector"},
        {ID_SHOW_COLOR_RULER, "Show or hide color ruler\nToggle Color Ruler"},
        {ID_SHOW_LOGO, "Show or hide Quarn logo\nQuarn Logo"},
        {ID_ZOOM_IN, "Zoom by 2 times every click\nZoom In"},
        {ID_ZOOM_OUT, "Zoom by half time every click\nZoom Out"},
        {ID_ZOOM_AT, "Zoom by a specified time\nZoom At "},
        {ID_TRANSLATE, "Traslate entire view\nTranslate"},
        {ID_RESTORE_ALL, "Restore to original size\nRestore All"},
        {ID_ZOOM_REGION, "Zoom a specified rectangluar region\nZoom Region"},
        {ID_ELASTIC_ZONE, "Show elastic zone\nElastic Zone"},
        {ID_PLASTIC_ZONE, "Show plastic zone\nPlastic Zone"},
        {ID_FAILURE_ZONE, "Show failure zone\nFailure Zone"},
        {ID_CREATE_SECTION,
         "Create a section defined by starting and ending points using mouse\nCreate Section"},
        {ID_REMOVE_SECTION, "Remove the active section\nRemove Section"},
        {ID_SECTION_PROPERTIES, "Define section properties\nSection Properties"},
        {ID_SHOW_SECTION_LINE, "Show or hide section line\nShow Section Line"},
        {ID_SHOW_CURVES, "Drawing curves of values along section\nSection Curve"},
    };
    return prompts;
}

// Toolbar pictures, one character a pixel; the palette below gives the colours.
struct ButtonArt {
    // The command whose button this picture draws; ButtonImage matches on it.
    int command;
    // One string per pixel row. ButtonImage reads at most kButtonWidth characters of a row and
    // stops early at the row's terminating '\0', so a shorter row leaves the rest of that row
    // transparent.
    const char* rows[kButtonHeight];
};

// Holds one picture per toolbar command. Each character is one pixel, and PaletteColor maps it to
// a colour. ButtonImage uses the first entry whose command matches.
const std::vector<ButtonArt>& ButtonArts() {
    static const std::vector<ButtonArt> arts = {
        {ID_FILE_OPEN,
         {"................",
          "................",
          ".oooo...........",
          "oyyyyo..........",
          "oyyyyyooooooo...",
          "oyyyyyyyyyyyo...",
          "oyyyoooooooooooo",
          "oyyoyyyyyyyyyyo.",
          "oyyoyyyyyyyyyyo.",
          "oyoyyyyyyyyyyo..",
          "oyoyyyyyyyyyyo..",
          "ooyyyyyyyyyyo...",
          "ooooooooooooo...",
          "................",
          "................"}},
        {ID_SAVE_IMAGE,
         {"nnnnnnnnnnnnnn..",
          "nnwwwwwwwwwwnn..",
          "nnwwwwwwwwwwnn..",
          "nnwwwwwwwwwwnn..",
          "nnwwwwwwwwwwnn..",
          "nnnnnnnnnnnnnn..",
          "nnnnnnnnnnnnnn..",
          "nnnlllllllllnn..",
          "nnnlllllllkkkkkk",
          "nnnllllllkcccccc",
          "nnnllllllkcccGcc",
          "nnnllllllkccGGGc",
          ".nnnnnnnnkcGGGGG",
          ".........kGGGGGG",
          ".........kkkkkkk"}},
        {ID_EDIT_COPY,
         {"kkkkkkkk........",
          "kwwwwwwk........",
          "kwgggggk........",
          "kwwwwwwk........",
          "kwgggkkkkkkkkkk.",
          "kwwwwkcccccccck.",
          "kwgggkccccccyck.",
          "kwwwwkcccccccck.",
          "kkkkkkccccGcccck",
          ".....kcccGGGccck",
          ".....kccGGGGGcck",
          ".....kcGGGGGGGck",
          ".....kGGGGGGGGGk",
          ".....kkkkkkkkkkk",
          "................"}},
        {ID_FILE_PRINT,
         {"................",
          "....kkkkkkkk....",
          "....kwwwwwwk....",
          "....kwggggwk....",
          "....kwwwwwwk....",
          "....kwggggwk....",
          ".kkkkkkkkkkkkkk.",
          "kllllllllllllllk",
          "kllllllllllGGllk",
          "kllllllllllllllk",
          "kggggggggggggggk",
          "kgkwwwwwwwwwwkgk",
          ".kkwwwwwwwwwwkk.",
          "...kkkkkkkkkk...",
          "................"}},
        {ID_FILE_PRINT_PREVIEW,
         {"kkkkkkkkkk......",
          "kwwwwwwwwkk.....",
          "kwggggggwwkk....",
          "kwwwwwwwwwwk....",
          "kwgggnnnnwwk....",
          "kwggnccccnwk....",
          "kwwnccccccnk....",
          "kwgnccccccnk....",
          "kwwnccccccnk....",
          "kwgnccccccnk....",
          "kwwwnccccnok....",
          "kwwwwnnnnwooo...",
          "kkkkkkkkkkkooo..",
          "............ooo.",
          ".............oo."}},
        {ID_APP_ABOUT,
         {".....bbbbbb.....",
          "...bbwwwwwwbb...",
          "..bwwwwwwwwwwb..",
          ".bwwwwwbbwwwwwb.",
          ".bwwwwwbbwwwwwb.",
          "bwwwwwwwwwwwwwwb",
          "bwwwwwbbbwwwwwwb",
          "bwwwwwwbbwwwwwwb",
          "bwwwwwwbbwwwwwwb",
          "bwwwwwwbbwwwwwwb",
          ".bwwwwwbbwwwwwb.",
          ".bwwwwbbbbwwwwb.",
          "..bwwwwwwwwwwb..",
          "...bbwwwwwwbb...",
          ".....bbbbbb....."}},
        {ID_CONTEXT_HELP,
         {"k...............",
          "kk..............",
          "kwk.............",
          "kwwk............",
          "kwwwk...........",
          "kwwwwk....nnnn..",
          "kwwwwwk..nn..nn.",
          "kwwwwwwk.....nn.",
          "kwwwkkkk....nn..",
          "kwkwwk.....nn...",
          "kk.kwwk....nn...",
          "k...kwwk........",
          ".....kwwk...nn..",
          "......kk....nn..",
          "................"}},
        {ID_SET_FONT,
         {"................",
          ".....kk.........",
          ".....kk.........",
          "....kkkk........",
          "....k.kk........",
          "...kk..kk.......",
          "...kk..kk.......",
          "..kk....kk..rrr.",
          "..kkkkkkkk....rr",
          ".kk......kk.rrrr",
          ".kk......kk.r.rr",
          "kkkk....kkkk.rrr",
          "................",
          "................",
          "................"}},
        {ID_BACKGROUND_COLOR,
         {"................",
          "kkkkkkkkkkkkkkk.",
          "kwwwwwwwwwwwwwk.",
          "kwrrrrGGGGbbbbk.",
          "kwrrrrGGGGbbbbk.",
          "kwrrrrGGGGbbbbk.",
          "kwrrrrGGGGbbbbk.",
          "kwyyyyttttnnnnk.",
          "kwyyyyttttnnnnk.",
          "kwyyyyttttnnnnk.",
          "kwyyyyttttnnnnk.",
          "kwwwwwwwwwwwwwk.",
          "kkkkkkkkkkkkkkk.",
          "................",
          "................"}},
        {ID_TRANSLATE,
         {".......k........",
          "......kkk.......",
          ".....kkkkk......",
          ".......k........",
          ".......k........",
          "..k....k....k...",
          ".kk....k....kk..",
          "kkkkkkkkkkkkkkk.",
          ".kk....k....kk..",
          "..k....k....k...",
          ".......k........",
          ".......k........",
          ".....kkkkk......",
          "......kkk.......",
          ".......k........"}},
        {ID_ZOOM_IN,
         {"....nnnnn.......",
          "...nccccnn......",
          "..nccckccn......",
          ".ncccckcccn.....",
          ".nccckkkccn.....",
          ".nckkkkkkkn.....",
          ".ncccckcccn.....",
          ".ncccckcccn.....",
          "..nccccccn......",
          "...nnnnnnoo.....",
          ".........ooo....",
          "..........ooo...",
          "...........ooo..",
          "............ooo.",
          ".............oo."}},
        {ID_ZOOM_OUT,
         {"....nnnnn.......",
          "...nccccnn......",
          "..nccccccn......",
          ".nccccccccn.....",
          ".nccccccccn.....",
          ".nckkkkkkkn.....",
          ".nccccccccn.....",
          ".nccccccccn.....",
          "..nccccccn......",
          "...nnnnnnoo.....",
          ".........ooo....",
          "..........ooo...",
          "...........ooo..",
          "............ooo.",
          ".............oo."}},
        {ID_ZOOM_AT,
         {"....nnnnn.......",
          "...nccccnn......",
          "..ncccccccn.....",
          ".nckcccckcn.....",
          ".ncckcckccn.....",
          ".nccckkcccn.....",
          ".nccckkcccn.....",
          ".ncckcckccn.....",
          "..nkcccckn......",
          "...nnnnnnoo.....",
          ".........ooo....",
          "..........ooo...",
          "...........ooo..",
          "............ooo.",
          ".............oo."}},
        {ID_ZOOM_REGION,
         {"k.k.k.k.........",
          "................",
          "k.....k.........",
          ".....nnnnn......",
          "k...nccccnn.....",
          "...ncccccccn....",
          "k.k.k.k.cccn....",
          "...ncccccccn....",
          "...ncccccccn....",
          "....nccccccn....",
          ".....nnnnnnoo...",
          "...........ooo..",
          "............ooo.",
          ".............ooo",
          "..............oo"}},
        {ID_RESTORE_ALL,
         {"kkkkk....kkkkk..",
          "kk..........kk..",
          "k.k........k.k..",
          "k..k......k..k..",
          "k...........k...",
          ".....nnnnn......",
          ".....nwwwn......",
          ".....nwwwn......",
          ".....nnnnn......",
          "k............k..",
          "k..k......k..k..",
          "k.k........k.k..",
          "kk..........kk..",
          "kkkkk....kkkkk..",
          "................"}},
        {ID_SELECT_NODE,
         {"k...............",
          "kk..............",
          "kwk.............",
          "kwwk............",
          "kwwwk...........",
          "kwwwwk..........",
          "kwwwwwk.........",
          "kwwwwwwk........",
          "kwwwkkkk.rrrr...",
          "kwkwwk..rr..rr..",
          "kk.kwwk.r....r..",
          "k...kwwkr....r..",
          ".....kwkrr..rr..",
          "......kk.rrrr...",
          "................"}},
        {ID_SELECT_CELL,
         {"k...............",
          "kk..............",
          "kwk.............",
          "kwwk............",
          "kwwwk...........",
          "kwwwwk..........",
          "kwwwwwk.........",
          "kwwwwwwk........",
          "kwwwkkkk...G....",
          "kwkwwk....GGG...",
          "kk.kwwk..GG.GG..",
          "k...kwwk.G...G..",
          ".....kwkGG...GG.",
          "......kkGGGGGGG.",
          "................"}},
        {ID_CREATE_SECTION,
         {"tttttttttttttt..",
          "tt..........tt..",
          "t.t........t.t..",
          "t..t......t..tr.",
          "t...t....t..rt..",
          "t....t..t..r.t..",
          "t.....tt..r..t..",
          "t.....tt.r...t..",
          "t....t..r....t..",
          "t...t..r.t...t..",
          "t..t..r...t..t..",
          "t.t..r.....t.t..",
          "tt..r.......tt..",
          "ttttrttttttttt..",
          "...r............"}},
        {ID_VIEW_ANIMATION,
         {"kkkkkkkkkkkkkkkk",
          "kwkwkwkwkwkwkwkk",
          "kkkkkkkkkkkkkkkk",
          "k...GG.........k",
          "k...GGGG.......k",
          "k...GGGGGG.....k",
          "k...GGGGGGGG...k",
          "k...GGGGGGGGG..k",
          "k...GGGGGGGG...k",
          "k...GGGGGG.....k",
          "k...GGGG.......k",
          "k...GG.........k",
          "kkkkkkkkkkkkkkkk",
          "kwkwkwkwkwkwkwkk",
          "kkkkkkkkkkkkkkkk"}},
        {ID_PREVIOUS_FRAME,
         {"................",
          "................",
          "..nn.........nn.",
          "..nn.......nnnn.",
          "..nn.....nnnnnn.",
          "..nn...nnnnnnnn.",
          "..nn.nnnnnnnnnn.",
          "..nnnnnnnnnnnnn.",
          "..nn.nnnnnnnnnn.",
          "..nn...nnnnnnnn.",
          "..nn.....nnnnnn.",
          "..nn.......nnnn.",
          "..nn.........nn.",
          "................",
          "................"}},
        {ID_NEXT_FRAME,
         {"................",
          "................",
          ".nn.........nn..",
          ".nnnn.......nn..",
          ".nnnnnn.....nn..",
          ".nnnnnnnn...nn..",
          ".nnnnnnnnnn.nn..",
          ".nnnnnnnnnnnnn..",
          ".nnnnnnnnnn.nn..",
          ".nnnnnnnn...nn..",
          ".nnnnnn.....nn..",
          ".nnnn.......nn..",
          ".nn.........nn..",
          "................",
          "................"}},
        {ID_STEP_TO_SHOW,
         {"................",
          "...........kkkk.",
          "...........kyyk.",
          "...........kyyk.",
          ".......kkkkkyyk.",
          ".......kyyyyyyk.",
          ".......kyyyyyyk.",
          "...kkkkkyyyyyyk.",
          "...kyyyyyyyyyyk.",
          "...kyyyyyyyyyyk.",
          "kkkkyyyyyyyyyyk.",
          "kyyyyyyyyyyyyyk.",
          "kyyyyyyyyyyyyyk.",
          "kkkkkkkkkkkkkkk.",
          "................"}},
    };
    return arts;
}

// The colour of a picture character; false for '.', where the toolbar's face shows, and for
// any character the palette does not know.
bool PaletteColor(char c, ColorRef& color) {
    // The switch is case-sensitive, so 'g' (grey) and 'G' (green) are different colours. A new
    // letter in the art needs its own case here.
    switch (c) {
    case 'k': color = Rgb(0, 0, 0); return true;
    case 'w': color = Rgb(255, 255, 255); return true;
    case 'g': color = Rgb(128, 128, 128); return true;
    case 'l': color = Rgb(192, 192, 192); return true;
    case 'n': color = Rgb(0, 0, 128); return true;
    case 'b': color = Rgb(0, 64, 224); return true;
    case 'r': color = Rgb(208, 0, 0); return true;
    case 'G': color = Rgb(0, 144, 0); return true;
    case 'y': color = Rgb(240, 200, 40); return true;
    case 'o': color = Rgb(160, 96, 0); return true;
    case 't': color = Rgb(0, 128, 128); return true;
    case 'c': color = Rgb(200, 230, 255); return true;
    // Covers '.' and every unknown character. `color` is left as the caller set it, and
    // ButtonImage then keeps that pixel at 0 and not opaque.
    default: return false;
    }
}

}  // namespace

// Each of the three menus is built once, on the first call, and lives until exit, so the returned
// pointer never dangles. Any resource other than these three gives nullptr, which the caller must
// check.
const MenuTable* FindMenuTable(int resource) {
    static const MenuTable mainMenu = MakeMainMenu();
    static const MenuTable contextMenu = MakeContextMenu();
    static const MenuTable sectionCurveMenu = MakeSectionCurveMenu();
    if (resource == IDR_MAINFRAME)
        return &mainMenu;
    if (resource == IDR_VIEW_CONTEXT_MENU)
        return &contextMenu;
    if (resource == IDR_SECTION_CURVE)
        return &sectionCurveMenu;
    return nullptr;
}

// Linear search over the two toolbars; it gives nullptr for an unknown resource.
const ToolbarTable* FindToolbarTable(int resource) {
    for (const ToolbarTable& t : Toolbars())
        if (t.resource == resource)
            return &t;
    return nullptr;
}

std::string PromptOf(int command) {
    // Prompts() returns the same static map on both calls, so comparing against its end() is
    // valid.
    const auto it = Prompts().find(command);
    // An unknown command gives an empty string rather than a failure.
    return it == Prompts().end() ? std::string() : std::string(it->second);
}

// Builds the keyboard accelerator table once. The lambda fills each entry's last field with
// BoundCommand of its command, so the table records both the command the key names and the one
// that actually runs. For example, Ctrl+S names ID_FILE_SAVE but is bound to ID_SAVE_IMAGE, which
// matches the "Ctrl+S" shown on the main menu's Save Image item. Every other key is bound to its
// own command.
const std::vector<Accelerator>& Accelerators() {
    auto key = [](int modifiers, int k, const char* text, int command) {
        // The field order is modifiers, key, shown text, named command, then bound command.
        return Accelerator{modifiers, k, text, command, BoundCommand(command)};
    };
    // Two keys can name the same command. Ctrl+C and Ctrl+Insert both run ID_EDIT_COPY, and F1 and
    // Shift+F1 name different help commands.
    static const std::vector<Accelerator> table = {
        key(kAccelCtrl, 'N', "Ctrl+N", ID_FILE_NEW),
        key(kAccelCtrl, 'O', "Ctrl+O", ID_FILE_OPEN),
        key(kAccelCtrl, 'S', "Ctrl+S", ID_FILE_SAVE),
        key(kAccelCtrl, 'P', "Ctrl+P", ID_FILE_PRINT),
        key(kAccelCtrl, 'Z', "Ctrl+Z", ID_EDIT_UNDO),
        key(kAccelAlt, kKeyBackspace, "Alt+Backspace", ID_EDIT_UNDO),
        key(kAccelCtrl, 'X', "Ctrl+X", ID_EDIT_CUT),
        key(kAccelShift, kKeyDelete, "Shift+Delete", ID_EDIT_CUT),
        key(kAccelCtrl, 'C', "Ctrl+C", ID_EDIT_COPY),
        key(kAccelCtrl, kKeyInsert, "Ctrl+Insert", ID_EDIT_COPY),
        key(kAccelCtrl, 'V', "Ctrl+V", ID_EDIT_PASTE),
        key(kAccelShift, kKeyInsert, "Shift+Insert", ID_EDIT_PASTE),
        key(0, kKeyF6, "F6", ID_NEXT_PANE),
        key(kAccelShift, kKeyF6, "Shift+F6", ID_PREV_PANE),
        key(kAccelShift, kKeyF1, "Shift+F1", ID_CONTEXT_HELP),
        key(0, kKeyF1, "F1", ID_HELP),
    };
    return table;
}

// Only ID_FILE_SAVE is redirected; every other id maps to itself. The document has no save format,
// so the standard save key runs the image save instead.
int BoundCommand(int command) { return command == ID_FILE_SAVE ? ID_SAVE_IMAGE : command; }

// The panes are listed in order. The first has id 0 and empty text; each of the others carries a
// template text with zeros in the digit places. For example, the step pane holds "Load Increment
// Step: 00000", with five digit places.
const std::vector<StatusPane>& StatusPanes() {
    static const std::vector<StatusPane> panes = {
        {0, ""},
        {ID_INDICATOR_STEP, "Load Increment Step: 00000"},
        {ID_INDICATOR_CURSOR, "000000000000000000000000000000"},
        {ID_INDICATOR_TIME, "00:00:00"},
        {ID_INDICATOR_DATE, "00/00/2000"},
    };
    return panes;
}

// Splits a '\n'-separated document-template string into exactly seven fields; fields missing from
// the text stay empty. Tracing "a\nb": field 0 is "a" and start becomes 2. Field 1 finds no
// newline, takes substr(2) = "b" and sets start to size+1 = 4. Field 2 then sees 4 > 3 and stops,
// so fields 2–6 are empty. Text after a seventh newline is dropped.
DocumentTemplateFields SplitDocumentTemplate(const std::string& text) {
    std::vector<std::string> fields(7);
    std::size_t start = 0;
    for (std::string& field : fields) {
        // Once the last field has been taken, start is size+1. Stopping here keeps substr from
        // being called with a start past the end, which would throw std::out_of_range.
        if (start > text.size())
            break;
        const std::size_t end = text.find('\n', start);
        // With no further newline, the field runs to the end of the text. Otherwise it ends just
        // before the newline, so a run of newlines gives empty fields: "\n\nx" yields "", "" and
        // "x".
        field = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // A trailing newline leaves start equal to size. That is still in range, and the next
        // field becomes "", so "a\n" gives "a" and then an empty second field. Only the no-newline
        // case pushes start past the end.
        start = end == std::string::npos ? text.size() + 1 : end + 1;
    }
    return {fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6]};
}

// Holds the four fixed texts of the about box, built once.
const AboutBox& AboutBoxTexts() {
    static const AboutBox box = {"About QuarnPost", "QuarnPost Version 1.0",
                                 "Result viewer for plane solid mechanics", "OK"};
    return box;
}

// Holds the items of a fixed entity tree. The third value of each item is the vector index of its
// parent, with -1 for the root. Block1 points to index 0, and the Block 2 phases point to index 5,
// where Block 2 sits. Inserting or removing an item shifts those indexes, so every later parent
// value must be rechecked. The last value is true exactly on the items that other items name as a
// parent.
const std::vector<TreeItem>& EntityTree() {
    static const std::vector<TreeItem> items = {
        {"All Entities", 0, -1, true},
        {"Block1", 1, 0, true},
        {"Phase1", 100, 1, false},
        {"Phase2", 101, 1, false},
        {"Phase3", 102, 1, false},
        {"Block 2", 2, 0, true},
        {"Phase 1", 201, 5, false},
        {"Phase 2", 202, 5, false},
        {"Phase 3", 203, 5, false},
    };
    return items;
}

// Renders a command's toolbar art into a row-major colour array and a matching opacity mask. A
// command with no art returns ButtonPicture as default-built, with no pixels filled, so callers
// should check the size before use. The pixel at row y, column x goes to index y * kButtonWidth +
// x. For example, row 2, column 3 lands at 2 * kButtonWidth + 3.
ButtonPicture ButtonImage(int command) {
    ButtonPicture picture;
    for (const ButtonArt& art : ButtonArts()) {
        if (art.command != command)
            continue;
        picture.width = kButtonWidth;
        picture.height = kButtonHeight;
        // Every pixel starts at colour 0 and transparent, so characters that PaletteColor rejects,
        // and the tail of a short row, stay see-through. The product is taken in std::size_t, not
        // int.
        picture.colors.assign(std::size_t(kButtonWidth) * kButtonHeight, 0);
        picture.opaque.assign(picture.colors.size(), false);
        for (int y = 0; y < kButtonHeight; ++y)
            for (int x = 0; x < kButtonWidth && art.rows[y][x] != '\0'; ++x) {
                const std::size_t at = std::size_t(y) * kButtonWidth + x;
                ColorRef color = 0;
                // Colour and opacity are set together, so the mask marks exactly the pixels that
                // have a palette colour.
                if (PaletteColor(art.rows[y][x], color)) {
                    picture.colors[at] = color;
                    picture.opaque[at] = true;
                }
            }
        // Only the first picture for a command is used; a later entry with the same id is ignored.
        break;
    }
    return picture;
}

}  // namespace quarn::post
