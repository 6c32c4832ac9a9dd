// The drawing window's image as a packed bitmap, captured after a drawing pass: what
// printing, print preview and "Save Image" show and write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <wx/gdicmn.h>

class wxDC;

class CViewBitmap {
public:
    // Reads the rectangle (window pixels from the top-left) of the current OpenGL context's
    // back buffer, the frame just drawn, replacing the image held before. False, with no
    // image held, when it cannot be read.
    bool CaptureFromDC(const wxRect& rect, int windowHeight);
    // Draws the source rectangle of the image into the destination rectangle: copied when
    // the two have one size, stretched otherwise. False when no image is held.
    bool Paint(wxDC& dc, const wxRect& dst, const wxRect& src) const;
    // A ".bmp" file: the file header, then the packed bitmap. False when no image is held
    // or the file cannot be written.
    bool SaveBMP(const std::string& path) const;
    // The same, with what the system said in `reason` when the file cannot be written.
    bool SaveBMP(const std::string& path, std::string& reason) const;
    void Free();
    // From the image's header; 0 when none is held.
    int GetHeight() const;
    int GetWidth() const;

private:
    std::vector<std::uint8_t> m_hDIB;  // information header and bits, empty when none
};
