// Pictures of the window logic as wx bitmaps (with their transparency).
#pragma once

#include <wx/bitmap.h>

#include "MenuLook.h"

wxBitmap PictureToBitmap(const brisel::Picture& picture);
