// GTK shows a menu item's image only when the desktop asks for menu images; the
// programs' menus always show theirs.
#pragma once

class wxMenuItem;

namespace quarn::gui {

// Call after the item is in its menu; does nothing for items without a native widget.
void AlwaysShowMenuImage(wxMenuItem* item);

}  // namespace quarn::gui
