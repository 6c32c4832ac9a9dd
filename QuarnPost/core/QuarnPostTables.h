// The viewer's resources as data: its menus, accelerators, toolbars and their pictures,
// status panes, command prompts, the document template string, the about box and the
// entity tree. The window layer builds its widgets from these tables and nothing else.
#pragma once

#include <string>
#include <vector>

#include "QuarnPost/core/Canvas.h"
#include "platform/CommandTable.h"

namespace quarn::post {

// Menu resources by number (128 the main menu, 169 the view's context menu, 186 the section
// curve window's menu); null for any other number.
const quarn::platform::MenuTable* FindMenuTable(int resource);

// Toolbar resources by number (128 the main toolbar, 137 the visualisation bar); null for
// any other number.
const quarn::platform::ToolbarTable* FindToolbarTable(int resource);

// The string of a command: status-bar prompt, line break, tool tip. Empty when the command
// has none.
std::string PromptOf(int command);

// Accelerator table 128. Keys are given as the virtual-key codes of the resource: an upper-
// case letter for a letter key, or one of the codes below.
enum AcceleratorModifier { kAccelCtrl = 1, kAccelAlt = 2, kAccelShift = 4 };
constexpr int kKeyBackspace = 0x08;
constexpr int kKeyInsert = 0x2D;
constexpr int kKeyDelete = 0x2E;
constexpr int kKeyF1 = 0x70;
constexpr int kKeyF6 = 0x75;

struct Accelerator {
    int modifiers = 0;       // AcceleratorModifier bits
    int key = 0;             // virtual-key code
    const char* text = "";   // the key as a menu shows it, e.g. "Ctrl+S"
    int command = 0;         // the command the resource names
    int boundCommand = 0;    // the command the key sends in this program
};
const std::vector<Accelerator>& Accelerators();

// The command a key of the resource sends here. The document stores nothing, so its Save
// would only risk the opened result file: Ctrl+S saves the picture instead, as the File menu
// shows beside Save Image. Every other command is sent as it is.
int BoundCommand(int command);

// The status bar's panes in order; pane 0 (id 0) is the stretching prompt pane.
struct StatusPane {
    int id = 0;                   // indicator id, 0 for the prompt pane
    const char* sizingText = "";  // the text the pane is sized for and starts with
};
const std::vector<StatusPane>& StatusPanes();

// String 57344 and the profile key the recent files are kept under.
constexpr const char* kAppName = "QuarnPost";
constexpr const char* kProfileKey = "Local AppWizard-Generated Applications";

// Document template string 128 and its seven fields.
constexpr const char* kDocumentTemplateString =
    "QuarnPost\n\nQnPost\nQuarn Data Files (*.out; *.msg)\n.out;.msg\nQuarnPost.Document\n"
    "QnPost Document";
struct DocumentTemplateFields {
    std::string windowTitle;
    std::string docName;
    std::string fileNewName;
    std::string filterName;
    std::string filterExtension;  // extensions separated by ';'
    std::string regFileTypeId;
    std::string regFileTypeName;
};
// The fields of a template string split at its line breaks; missing fields stay empty.
DocumentTemplateFields SplitDocumentTemplate(const std::string& text);

// About box 100: caption, the two lines of text, the button.
struct AboutBox {
    const char* caption;
    const char* versionLine;
    const char* secondLine;
    const char* okText;
};
const AboutBox& AboutBoxTexts();

// The entity tree of the left pane: items in insertion order, each parent before its
// children.
struct TreeItem {
    const char* text;
    int data;      // item data
    int parent;    // index of the parent item, -1 for the root
    bool expanded; // expanded once the tree is filled
};
const std::vector<TreeItem>& EntityTree();

// Toolbar pictures: 16 x 15 pixels drawn for this program, row by row from the top.
constexpr int kButtonWidth = 16;
constexpr int kButtonHeight = 15;
struct ButtonPicture {
    int width = 0;
    int height = 0;
    std::vector<ColorRef> colors;  // row by row from the top
    std::vector<bool> opaque;      // false where the toolbar's face shows through
};
// The picture of a toolbar button's command; an empty (0 x 0) picture for any other command.
ButtonPicture ButtonImage(int command);

}  // namespace quarn::post
