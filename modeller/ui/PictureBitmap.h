// Pictures of the window logic as wx bitmaps (with their transparency).
#pragma once

#include <wx/bitmap.h>

#include "modeller/ui/core/MenuLook.h"

wxBitmap PictureToBitmap(const brisel::Picture& picture);
