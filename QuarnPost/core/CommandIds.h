// The result viewer's command, resource and pane identifiers. They stay the integers its
// menus, toolbars, accelerators and string table have always used, so that every table and
// every handler refers to the same number.
#pragma once

namespace quarn::post {

// Resources.
constexpr int IDD_ABOUTBOX = 100;
constexpr int IDR_MAINFRAME = 128;        // main menu, main toolbar, accelerators, template string
constexpr int IDR_VISUALIZATION_BAR = 137;
constexpr int IDR_VIEW_CONTEXT_MENU = 169;
constexpr int IDD_CELL_VIEW = 136;        // the display settings dialogs
constexpr int IDD_NODE_VIEW = 139;
constexpr int IDD_VECTOR_SCALE = 142;
constexpr int IDD_CONTOUR_VIEW = 144;
constexpr int IDD_VECTOR_VIEW = 146;
constexpr int IDD_COLOR_RULER = 148;
constexpr int IDS_APP_NAME = 57344;       // "QuarnPost"
constexpr int kClockTimer = 101;          // the frame's one-second timer

// Framework commands.
constexpr int ID_FILE_NEW = 57600;
constexpr int ID_FILE_OPEN = 57601;
constexpr int ID_FILE_SAVE = 57603;
constexpr int ID_FILE_PRINT_SETUP = 57606;
constexpr int ID_FILE_PRINT = 57607;
constexpr int ID_FILE_PRINT_DIRECT = 57608;
constexpr int ID_FILE_PRINT_PREVIEW = 57609;
constexpr int ID_FILE_MRU_FILE1 = 57616;  // the first of the recent files
constexpr int kRecentFileCount = 4;
constexpr int ID_EDIT_COPY = 57634;       // Copy Image
constexpr int ID_EDIT_CUT = 57635;
constexpr int ID_EDIT_PASTE = 57637;
constexpr int ID_EDIT_UNDO = 57643;
constexpr int ID_APP_ABOUT = 57664;
constexpr int ID_APP_EXIT = 57665;
constexpr int ID_HELP_FINDER = 57667;     // Help Topics
constexpr int ID_CONTEXT_HELP = 57669;
constexpr int ID_HELP = 57670;
constexpr int ID_NEXT_PANE = 57680;
constexpr int ID_PREV_PANE = 57681;
constexpr int ID_VIEW_TOOLBAR = 59392;
constexpr int ID_VIEW_STATUS_BAR = 59393;

// Status bar panes.
constexpr int ID_INDICATOR_CURSOR = 59142;
constexpr int ID_INDICATOR_TIME = 59144;
constexpr int ID_INDICATOR_DATE = 59145;
constexpr int ID_INDICATOR_STEP = 59146;

// Queries and mouse modes.
constexpr int ID_FIND_NODE = 32000;
constexpr int ID_FIND_CELL = 32001;
constexpr int ID_SELECT_NODE = 32002;
constexpr int ID_SELECT_CELL = 32003;

// Show toggles and the transform.
constexpr int ID_SHOW_NODES = 32101;
constexpr int ID_SHOW_CELLS = 32102;
constexpr int ID_SHOW_COLOR_RULER = 32103;
constexpr int ID_SHOW_VECTOR_SCALE = 32104;
constexpr int ID_SHOW_LOGO = 32105;
constexpr int ID_ZOOM_IN = 32106;
constexpr int ID_ZOOM_OUT = 32107;
constexpr int ID_ZOOM_AT = 32108;
constexpr int ID_TRANSLATE = 32109;
constexpr int ID_RESTORE_ALL = 32110;
constexpr int ID_SHOW_BORDER = 33005;
constexpr int ID_ZOOM_REGION = 32906;
constexpr int ID_MOVE_COLOR_RULER = 32894;
constexpr int ID_MOVE_VECTOR_SCALE = 32895;
constexpr int ID_MOVE_LOGO = 32896;
constexpr int ID_VIEW_VISUALIZATION_BAR = 32865;

// Settings.
constexpr int ID_SET_FONT = 32200;
constexpr int ID_BACKGROUND_COLOR = 32202;
constexpr int ID_FOREGROUND_COLOR = 32203;
constexpr int ID_COLOR_RULER_SETTINGS = 32204;
constexpr int ID_VECTOR_SCALE_SETTINGS = 32205;
constexpr int ID_NODE_VIEW_PROPERTIES = 32206;
constexpr int ID_CELL_VIEW_PROPERTIES = 32207;
constexpr int ID_STEP_TO_SHOW = 32208;
constexpr int ID_OPTIONS = 32209;  // in the menu, handled by nothing
constexpr int ID_CONTOUR_VIEW_PROPERTIES = 32863;  // no menu item, button or key sends it
constexpr int ID_VECTOR_VIEW_SETTINGS = 32864;
constexpr int ID_INITIAL_CONFIGURATION = 33002;
constexpr int ID_CURRENT_CONFIGURATION = 33003;

// Fields: strains 32400-32405 (codes 16-21), stresses 32407-32412 (codes 32-37), vectors
// 32414-32416 (kinds 1-3), zones 32417-32419.
constexpr int ID_STRAIN_XX = 32400;
constexpr int ID_STRAIN_YY = 32401;
constexpr int ID_STRAIN_XY = 32402;
constexpr int ID_PRINCIPAL_STRAIN_1 = 32403;
constexpr int ID_PRINCIPAL_STRAIN_2 = 32404;
constexpr int ID_EQUIVALENT_STRAIN = 32405;
constexpr int ID_MORE_STRAIN = 32406;  // handled by nothing
constexpr int ID_STRESS_XX = 32407;
constexpr int ID_STRESS_YY = 32408;
constexpr int ID_STRESS_XY = 32409;
constexpr int ID_PRINCIPAL_STRESS_1 = 32410;
constexpr int ID_PRINCIPAL_STRESS_2 = 32411;
constexpr int ID_MISES_STRESS = 32412;
constexpr int ID_MORE_STRESS = 32413;  // handled by nothing
constexpr int ID_DISPLACEMENT_VECTOR = 32414;
constexpr int ID_VELOCITY_VECTOR = 32415;
constexpr int ID_ACCELERATION_VECTOR = 32416;
constexpr int ID_ELASTIC_ZONE = 32417;
constexpr int ID_PLASTIC_ZONE = 32418;
constexpr int ID_FAILURE_ZONE = 32419;

// Sections.
constexpr int ID_SECTION_PROPERTIES = 32500;
constexpr int ID_EXPORT_SECTION_DATA = 32502;
constexpr int ID_CREATE_SECTION = 32910;
constexpr int ID_REMOVE_SECTION = 32911;
constexpr int ID_SHOW_SECTION_LINE = 32913;
constexpr int ID_SHOW_CURVES = 32988;

// Export menu: handled by nothing.
constexpr int ID_EXPORT_NODE_VALUE = 32600;
constexpr int ID_EXPORT_SECTION_VALUE = 32601;

// Steps and animation.
constexpr int ID_SET_UP_ANIMATION = 32700;
constexpr int ID_VIEW_ANIMATION = 33006;
constexpr int ID_NEXT_FRAME = 33008;
constexpr int ID_PREVIOUS_FRAME = 33009;

// Images.
constexpr int ID_SAVE_IMAGE_AS = 32901;
constexpr int ID_SAVE_IMAGE = 32902;

// The section curve window: its menu and frame resource, its dialogs and its commands.
constexpr int IDR_SECTION_CURVE = 186;
constexpr int IDD_CURVE_AXIS = 188;
constexpr int IDD_CURVE_SETTING = 189;
constexpr int IDD_CURVE_GRID = 191;
constexpr int ID_CURVE_STRESS_XX = 32950;
constexpr int ID_CURVE_STRESS_YY = 32951;
constexpr int ID_CURVE_STRESS_XY = 32952;
constexpr int ID_CURVE_PRINCIPAL_STRESS_1 = 32953;
constexpr int ID_CURVE_PRINCIPAL_STRESS_2 = 32954;
constexpr int ID_CURVE_MISES_STRESS = 32955;
constexpr int ID_CURVE_NORMAL_STRESS = 32956;
constexpr int ID_CURVE_TANGENTIAL_STRESS = 32957;
constexpr int ID_CURVE_MORE_STRESS = 32958;  // handled by nothing
constexpr int ID_CURVE_STRAIN_XX = 32959;
constexpr int ID_CURVE_STRAIN_YY = 32960;
constexpr int ID_CURVE_STRAIN_XY = 32961;
constexpr int ID_CURVE_PRINCIPAL_STRAIN_1 = 32962;
constexpr int ID_CURVE_PRINCIPAL_STRAIN_2 = 32963;
constexpr int ID_CURVE_EQUIVALENT_STRAIN = 32964;
constexpr int ID_CURVE_NORMAL_STRAIN = 32965;
constexpr int ID_CURVE_TANGENTIAL_STRAIN = 32966;
constexpr int ID_CURVE_DISPLACEMENT_X = 32967;
constexpr int ID_CURVE_DISPLACEMENT_Y = 32968;
constexpr int ID_CURVE_NORMAL_DISPLACEMENT = 32969;
constexpr int ID_CURVE_TANGENTIAL_DISPLACEMENT = 32970;
constexpr int ID_CURVE_VELOCITY_X = 32971;
constexpr int ID_CURVE_VELOCITY_Y = 32972;
constexpr int ID_CURVE_NORMAL_VELOCITY = 32973;
constexpr int ID_CURVE_TANGENTIAL_VELOCITY = 32974;
constexpr int ID_CURVE_ACCELERATION_X = 32975;
constexpr int ID_CURVE_ACCELERATION_Y = 32976;
constexpr int ID_CURVE_NORMAL_ACCELERATION = 32977;
constexpr int ID_CURVE_TANGENTIAL_ACCELERATION = 32978;
constexpr int ID_CURVE_MORE_STRAIN = 32987;  // handled by nothing
constexpr int ID_CURVE_GRID = 32991;
constexpr int ID_CURVE_AXIS = 32992;
constexpr int ID_CURVE_CURVE = 32993;
constexpr int ID_CURVE_FOREGROUND_COLOR = 32994;
constexpr int ID_CURVE_PRINT = 32995;
constexpr int ID_CURVE_SAVE = 32996;
constexpr int ID_CURVE_CLOSE = 32997;
constexpr int ID_CURVE_COPY_IMAGE = 32998;
constexpr int ID_CURVE_MOMENT = 32999;
constexpr int ID_CURVE_TITLE_FONT = 33000;
constexpr int ID_CURVE_MARK_FONT = 33001;
constexpr int ID_CURVE_BACKGROUND_COLOR = 32989;

}  // namespace quarn::post
