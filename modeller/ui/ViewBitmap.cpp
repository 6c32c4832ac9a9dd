/*
 * Keeps the captured frame as a packed 24-bit bitmap. CaptureFromDC reads the back buffer and
 * packs it, Paint unpacks it and draws a stretched part of it onto a device context, and SaveBMP
 * puts the file header in front and writes the file.
 */
#include "modeller/ui/ViewBitmap.h"

#include <GL/gl.h>
#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/image.h>

#include "modeller/ui/core/BitmapFile.h"

bool CViewBitmap::CaptureFromDC(const wxRect& rect, int windowHeight) {
    // Cleared first so that every early return leaves no earlier image behind.
    Free();
    if (rect.width <= 0 || rect.height <= 0)
        return false;
    brisel::RgbImage image{rect.width, rect.height, {}};
    image.rgb.resize(std::size_t(rect.width) * std::size_t(rect.height) * 3);
    glReadBuffer(GL_BACK);
    // Alignment 1 makes the rows arrive unpadded, so width*height*3 bytes is exactly enough. With
    // a 600-pixel-high window, a rectangle at y 100 and 200 high starts at OpenGL row 300.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // OpenGL counts rows from the bottom.
    glReadPixels(rect.x, windowHeight - rect.y - rect.height, rect.width, rect.height, GL_RGB,
                 GL_UNSIGNED_BYTE, image.rgb.data());
    if (glGetError() != GL_NO_ERROR)
        return false;
    m_hDIB = brisel::PackDib24(image);
    return !m_hDIB.empty();
}

bool CViewBitmap::Paint(wxDC& dc, const wxRect& dst, const wxRect& src) const {
    brisel::RgbImage image;
    if (!brisel::UnpackDib24(m_hDIB, image))
        return false;
    const brisel::RgbImage part =
        brisel::StretchImage(image, src.x, src.y, src.width, src.height, dst.width, dst.height);
    // A source cut that misses the image, or a destination with no area, draws nothing but still
    // counts as success.
    if (part.Empty())
        return true;
    wxImage shown(part.width, part.height);
    for (int row = 0; row < part.height; ++row)
        for (int column = 0; column < part.width; ++column) {
            const std::uint8_t* p = part.PixelFromTop(column, row);
            shown.SetRGB(column, row, p[0], p[1], p[2]);
        }
    dc.DrawBitmap(wxBitmap(shown), dst.x, dst.y);
    return true;
}

bool CViewBitmap::SaveBMP(const std::string& path) const {
    std::string reason;
    return SaveBMP(path, reason);
}

bool CViewBitmap::SaveBMP(const std::string& path, std::string& reason) const {
    // With no image held, nothing is written and reason is left as it was.
    if (m_hDIB.empty())
        return false;
    return brisel::WriteFileBytes(path, brisel::DibFileBytes(m_hDIB), reason);
}

void CViewBitmap::Free() { m_hDIB.clear(); }

int CViewBitmap::GetHeight() const { return brisel::DibHeight(m_hDIB); }

int CViewBitmap::GetWidth() const { return brisel::DibWidth(m_hDIB); }
