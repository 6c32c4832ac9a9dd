/*
 * Copies a Picture pixel by pixel into a wxImage with an alpha channel and converts the image to a
 * bitmap; a zero or negative width or height gives wxNullBitmap.
 */
#include "modeller/ui/PictureBitmap.h"

#include <wx/image.h>

wxBitmap PictureToBitmap(const brisel::Picture& picture) {
    if (picture.width <= 0 || picture.height <= 0)
        return wxNullBitmap;
    wxImage image(picture.width, picture.height);
    // The image needs an alpha channel before SetAlpha can write to it.
    image.InitAlpha();
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const brisel::Rgba c = picture.at(x, y);
            image.SetRGB(x, y, c.r, c.g, c.b);
            image.SetAlpha(x, y, c.a);
        }
    return wxBitmap(image);
}
