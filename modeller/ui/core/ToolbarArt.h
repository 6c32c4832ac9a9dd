// The modeller's toolbar and menu images, drawn here pixel by pixel: 16 x 15 pictures
// with transparent backgrounds.
#pragma once

#include "platform/CommandTable.h"
#include "modeller/ui/core/MenuLook.h"

namespace brisel {

// The button image of a command; a blank picture for a command without one.
Picture ButtonImage(int command);

// A toolbar's strip: its buttons' images side by side, separators not counted.
Picture ToolbarStrip(const quarn::platform::ToolbarTable& toolbar);

// One image out of a strip (index counted from 0); blank when out of range.
Picture StripImage(const Picture& strip, int index);

// Single bitmap resources (234 the web page, 235 zoom, the model tree's images and its
// context menu's); false for any other number.
bool BitmapResource(int resource, Picture& image);

}  // namespace brisel
