// The drawing view: the OpenGL pane above the prompt pane of a project window.
#pragma once

#include <memory>
#include <string>

#include <wx/glcanvas.h>

class CDisplacementview : public wxGLCanvas {
public:
    explicit CDisplacementview(wxWindow* parent);
    ~CDisplacementview() override;

    // Colour 0x00BBGGRR into its red (low byte), green and blue components.
    static void SplitColor(unsigned long color, int& red, int& green, int& blue);

    // Draws the view into its back buffer and writes that image as a bitmap file.
    bool CaptureToFile(const std::string& path);

private:
    // True when the context could be made current on this window.
    bool MakeCurrent();
    void Render();
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnEraseBackground(wxEraseEvent& event);

    std::unique_ptr<wxGLContext> m_hRC;
    bool m_bContextFailed = false;
    unsigned long m_crBackground = 0xffffff;
};
