// The viewer's menus, toolbar pictures and keys as wx objects, built from its resource
// tables.
#pragma once

#include <wx/accel.h>
#include <wx/bitmap.h>
#include <wx/cursor.h>

class wxMenu;
class wxMenuBar;

namespace quarn::post {

// Menu 128 or 186 as a menu bar; null for a resource that is not a menu bar.
wxMenuBar* BuildMenuBar(int resource);
// The single popup of a context-menu resource (169); null for others.
wxMenu* BuildPopupMenu(int resource);
// The 16 x 15 picture of a toolbar button, the face showing through its transparent pixels.
wxBitmap ButtonBitmap(int command);
// The 32 x 32 cursor of a mouse mode's cursor resource, pointing at its hot spot; the
// standard arrow for an unknown resource.
wxCursor ModeCursorBitmap(int resource);
// Accelerator table 128 with each key sending the command it is bound to here.
wxAcceleratorTable BuildAccelerators();

}  // namespace quarn::post
