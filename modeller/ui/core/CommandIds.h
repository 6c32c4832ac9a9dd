// The modeller's command, resource and control identifiers. They stay the integers the
// menus, toolbars, string table and key names have always used, so that every table and
// every handler refers to the same number.
#pragma once

namespace brisel {

// Resources.
constexpr int IDD_ABOUTBOX = 100;
constexpr int IDB_SPLASH = 102;
constexpr int IDR_MAINFRAME = 128;   // main toolbar
constexpr int IDR_VIEW_POPUP = 138;  // the drawing view's context menu
constexpr int IDR_DRAWBAR = 155;
constexpr int IDR_DRAW_EDIT_BAR = 159;
constexpr int IDR_TOOLBAR_191 = 191;  // named by the menu builder, never present
constexpr int IDR_BRISEL = 199;       // document menu, frame title
constexpr int IDB_TOVI = 234;
constexpr int IDB_ZOOM = 235;
// The model tree's image list, in list order, and its context menu with the item images.
constexpr int IDB_TREE_BOUNDARY = 238;
constexpr int IDB_TREE_BOUNDARY_SELECTED = 237;
constexpr int IDB_TREE_MODEL = 239;
constexpr int IDB_TREE_IMAGE_3 = 241;
constexpr int IDB_TREE_SEGMENT = 242;
constexpr int IDB_TREE_IMAGE_5 = 243;
constexpr int IDB_TREE_IMAGE_6 = 244;
constexpr int IDB_TREE_IMAGE_7 = 255;
constexpr int IDR_TREE_BOUNDARY_MENU = 245;
constexpr int IDB_TREE_DELETE = 246;
constexpr int IDB_TREE_COPY = 247;
constexpr int IDB_TREE_PASTE = 248;
constexpr int IDB_TREE_33173 = 249;
constexpr int IDB_TREE_BOUNDARY_COLOR = 250;
constexpr int IDB_TREE_AVERAGE_LENGTH = 252;
constexpr int IDB_TREE_BOUNDARY_PROPERTIES = 259;

// Framework commands.
constexpr int ID_FILE_NEW = 57600;
constexpr int ID_FILE_OPEN = 57601;
constexpr int ID_FILE_CLOSE = 57602;
constexpr int ID_FILE_SAVE = 57603;
constexpr int ID_FILE_PRINT_SETUP = 57606;
constexpr int ID_FILE_PRINT = 57607;
constexpr int ID_FILE_PRINT_DIRECT = 57608;
constexpr int ID_FILE_PRINT_PREVIEW = 57609;
constexpr int ID_EDIT_CUT = 57635;
constexpr int ID_WINDOW_ARRANGE = 57649;
constexpr int ID_WINDOW_CASCADE = 57650;
constexpr int ID_WINDOW_TILE_HORZ = 57651;
constexpr int ID_WINDOW_TILE_VERT = 57652;
constexpr int ID_APP_ABOUT = 57664;
constexpr int ID_APP_EXIT = 57665;
constexpr int ID_VIEW_TOOLBAR = 59392;
constexpr int ID_VIEW_STATUS_BAR = 59393;

// Modeller commands.
constexpr int ID_PROMPT_32771 = 32771;  // the prompt pane's command that does nothing
constexpr int ID_PRINT_IMAGE = 32772;    // the print loop, as 57607
constexpr int ID_PREVIEW_IMAGE = 32773;  // print preview without a fresh capture
constexpr int ID_BACKGROUND_COLOR = 32775;
constexpr int ID_LINE_COLOR = 32776;
constexpr int ID_RUBBER_BAND_COLOR = 32778;  // no menu item or tool-bar button
constexpr int ID_ZOOM_BY = 32779;
constexpr int ID_TRANSLATE = 32780;
constexpr int ID_ZOOM_REGION = 32782;
constexpr int ID_VIEW_EXIT = 32783;
constexpr int ID_FONT = 32785;
constexpr int ID_OPTIONS = 32787;
constexpr int ID_RESTORE_VIEW = 32788;
constexpr int ID_DRAW_LINE = 32803;
constexpr int ID_VIEW_DRAWBAR = 32804;
constexpr int ID_MODELING = 32805;
constexpr int ID_SNAP = 32807;
constexpr int ID_DRAW_DELETE = 32811;
constexpr int ID_DRAW_CIRCLE = 32813;
constexpr int ID_VIEW_DRAW_EDIT_BAR = 32815;
constexpr int ID_MODIFY_ENTITY = 32816;
constexpr int ID_DRAW_ARC = 32817;
constexpr int ID_SELECT_BOUNDARY = 32818;
constexpr int ID_DISCRETE_DOMAIN = 32821;
constexpr int ID_SOURCE_POINT = 32830;
constexpr int ID_DISCRETE_COEFFICIENT = 32834;
constexpr int ID_FORCE = 32840;
constexpr int ID_TRACTION = 32841;
constexpr int ID_BACKGROUND_CELLS = 32846;
constexpr int ID_RUN_EFG_BUCKET = 32847;
constexpr int ID_SAVE_PROJECT = 32852;
constexpr int ID_NODAL_DISPLACEMENT = 32853;
constexpr int ID_ESSENTIAL_BOUNDARY = 32854;
constexpr int ID_HELP_TOPICS = 32870;
constexpr int ID_SAVE_IMAGE = 32884;
constexpr int ID_ABOUT_TOVI = 32885;
constexpr int ID_PREPROCESSOR = 32888;
constexpr int ID_RESULT_VIEWER = 32891;
constexpr int ID_TEXT_WINDOW = 32939;
constexpr int ID_SHOW_NODES = 33038;
// Two document check marks that nothing sets.
constexpr int ID_DOCUMENT_CHECK_33116 = 33116;
constexpr int ID_FINAL_DEFORMED_DOMAIN = 33149;
constexpr int ID_ANALYSIS_MODE = 33152;
// The model tree's commands (its context menu and the menus it keeps but does not show).
constexpr int ID_TREE_AVERAGE_LENGTH = 33166;
constexpr int ID_TREE_BOUNDARY_COLOR = 33167;
constexpr int ID_TREE_BOUNDARY_NODE_SWITCH = 33169;
constexpr int ID_TREE_DELETE = 33170;
constexpr int ID_TREE_COPY = 33171;
constexpr int ID_TREE_PASTE = 33172;
constexpr int ID_TREE_33173 = 33173;
constexpr int ID_TREE_NODES = 33174;
constexpr int ID_TREE_BACKGROUND_MESH = 33175;
constexpr int ID_TREE_DOMAIN_CUT = 33176;
constexpr int ID_TREE_DOMAIN_COPY = 33177;
constexpr int ID_TREE_DOMAIN_PASTE = 33178;
constexpr int ID_TREE_BOUNDARY_NODES = 33179;
constexpr int ID_TREE_DISCRETE_DENSITY = 33188;
constexpr int ID_TREE_ENTITY_NODES = 33189;
constexpr int ID_TREE_ITEM_CUT = 33190;
constexpr int ID_TREE_ITEM_COPY = 33191;
constexpr int ID_TREE_ITEM_PASTE = 33192;
constexpr int ID_TREE_ITEM_EDIT = 33193;
constexpr int ID_MATERIAL_CREATE = 33199;
constexpr int ID_MATERIAL_UPDATE = 33203;
constexpr int ID_MATERIAL_SELECT = 33205;
constexpr int ID_ZOOM_IN = 33208;
constexpr int ID_ZOOM_OUT = 33209;
constexpr int ID_ZOOM_ALL = 33215;
constexpr int ID_CLEAR = 33219;
constexpr int ID_DRAW_SQUARE = 33220;
constexpr int ID_COPY_ENTITY = 33221;
constexpr int ID_PASTE_ENTITY = 33224;
constexpr int ID_UNDO = 33232;
constexpr int ID_REDO = 33234;
constexpr int ID_EXPORT_FIG = 33243;
constexpr int ID_RUN_EFG_TRIANGLE = 33248;
constexpr int ID_RUN_ESPIM_LINEAR = 33249;
constexpr int ID_SET_ADAPTIVE = 33251;
constexpr int ID_RUN_NSPIM_LINEAR = 33252;
constexpr int ID_RUN_FEM = 33253;
constexpr int ID_ADAPTIVE_PARAMETER = 33254;
constexpr int ID_RUN_ESPIM_QUADRATIC = 33255;
constexpr int ID_RUN_NSPIM_QUADRATIC = 33256;
constexpr int ID_RUN_ESRPIM = 33258;

// Modelling commands without an item in the main menu: selecting and moving entities, and
// the placeholders that keep their ids.
constexpr int ID_OUTPUT_ELEMENT = 32801;
constexpr int ID_FILLET = 32833;
constexpr int ID_OFFSET = 32835;
constexpr int ID_ENTITY_COPY = 32836;
constexpr int ID_MODIFY_DENSITY = 32837;
constexpr int ID_NODE_FREEDOM = 32839;
constexpr int ID_NODE_DENSITY_MODIFY = 32843;
constexpr int ID_REMESH_DOMAIN = 32844;
constexpr int ID_CHECK_BOUNDARY = 32848;
constexpr int ID_DELETE_LOADING = 32857;
constexpr int ID_MODIFY_LOADING = 32858;
constexpr int ID_SELECT_OBJECTS = 33223;
constexpr int ID_MOVE = 33225;

// Timers.
constexpr int ID_CLOCK_TIMER = 101;
constexpr int ID_SPLASH_TIMER = 1;
constexpr int kClockPeriodMs = 200;
constexpr int kSplashPeriodMs = 5000;

}  // namespace brisel
