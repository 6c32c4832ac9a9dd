#include "Displacementview.h"

#include <vector>

#include <GL/gl.h>
#include <wx/dcclient.h>

#include "BitmapFile.h"

namespace {

wxGLAttributes PixelFormat() {
    wxGLAttributes attributes;
    attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(24).EndList();
    return attributes;
}

}  // namespace

CDisplacementview::CDisplacementview(wxWindow* parent)
    : wxGLCanvas(parent, PixelFormat(), wxID_ANY, wxDefaultPosition, wxDefaultSize,
                 wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CDisplacementview::OnPaint, this);
    Bind(wxEVT_SIZE, &CDisplacementview::OnSize, this);
    Bind(wxEVT_ERASE_BACKGROUND, &CDisplacementview::OnEraseBackground, this);
}

CDisplacementview::~CDisplacementview() = default;

void CDisplacementview::SplitColor(unsigned long color, int& red, int& green, int& blue) {
    red = int(color & 0xff);
    green = int((color >> 8) & 0xff);
    blue = int((color >> 16) & 0xff);
}

bool CDisplacementview::MakeCurrent() {
    if (!IsShownOnScreen())
        return false;
    if (!m_hRC && !m_bContextFailed) {
        // Made once the window is on the screen, as a legacy context: OpenGL 1.1 calls
        // need the compatibility profile such a context has.
        m_hRC = std::make_unique<wxGLContext>(this);
        if (!m_hRC->IsOK()) {
            m_hRC.reset();
            m_bContextFailed = true;
        }
    }
    return m_hRC && SetCurrent(*m_hRC);
}

void CDisplacementview::Render() {
    const wxSize size = GetClientSize() * GetContentScaleFactor();
    glViewport(0, 0, size.x, size.y);
    int red = 0, green = 0, blue = 0;
    SplitColor(m_crBackground, red, green, blue);
    glClearColor(red / 255.0f, green / 255.0f, blue / 255.0f, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFinish();
}

void CDisplacementview::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    if (!MakeCurrent())
        return;
    Render();
    SwapBuffers();
}

void CDisplacementview::OnSize(wxSizeEvent& event) {
    Refresh(false);
    event.Skip();
}

void CDisplacementview::OnEraseBackground(wxEraseEvent&) {}

bool CDisplacementview::CaptureToFile(const std::string& path) {
    if (!MakeCurrent())
        return false;
    Render();
    const wxSize size = GetClientSize() * GetContentScaleFactor();
    if (size.x <= 0 || size.y <= 0)
        return false;
    std::vector<std::uint8_t> rgb(std::size_t(size.x) * std::size_t(size.y) * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    SwapBuffers();
    if (glGetError() != GL_NO_ERROR)
        return false;
    return brisel::WriteFileBytes(path, brisel::EncodeBitmap24(size.x, size.y, rgb));
}
