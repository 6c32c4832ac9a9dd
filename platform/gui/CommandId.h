// Command ids and wx ids. The programs' command ids are the integers of their tables; wx
// takes window and menu ids only below 0x8000 (its own automatic ids are negative), so a
// command id from 0x8000 up is handed to wx shifted down by 0x8000, and wx ids are shifted
// back before they are compared with a table. Command ids from 0x7000 to 0x7FFF (the
// viewer's own commands start at 32000) are valid wx ids as they stand and keep their
// number; no table uses the commands from 0xF000 up that would shift onto them.
#pragma once

#include <wx/event.h>

namespace quarn::gui {

constexpr int kCommandBase = 0x8000;
constexpr int kUnshiftedCommands = 0x7000;

constexpr int WxId(int command) {
    return command >= kUnshiftedCommands && command < kCommandBase ? command : command - kCommandBase;
}
constexpr int CommandOf(int wxId) { return wxId >= kUnshiftedCommands ? wxId : wxId + kCommandBase; }

}  // namespace quarn::gui

// Event-table entries for a command and for its update query, keyed by command id.
#define QUARN_EVT_COMMAND(command, fn) EVT_MENU(::quarn::gui::WxId(command), fn)
#define QUARN_EVT_COMMAND_UI(command, fn) EVT_UPDATE_UI(::quarn::gui::WxId(command), fn)
// Update queries of a run of command ids; a handler leaves those it does not answer to the
// next handler with event.Skip().
#define QUARN_EVT_COMMAND_UI_RANGE(first, last, fn) \
    EVT_UPDATE_UI_RANGE(::quarn::gui::WxId(first), ::quarn::gui::WxId(last), fn)
