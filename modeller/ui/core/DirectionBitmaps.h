// The two pictures of the load dialogs' "Direction" choice: an arrow pointing onto a
// slanted surface (the load pushes) and one pointing away from it (the load pulls).
#pragma once

#include "modeller/ui/core/MenuLook.h"

namespace brisel {

constexpr int IDB_DIRECTION_ONTO = 185;
constexpr int IDB_DIRECTION_AWAY = 186;

// Size of both pictures in pixels.
constexpr int kDirectionBitmapSize = 32;

// The picture of 185 or 186 on a transparent background; false for any other number.
bool DirectionBitmap(int resource, Picture& picture);

}  // namespace brisel
