/*
 * Shows at most one splash window at a time, tracked in s_pSplashWnd, and only after
 * SetEnabled(true). ShowSplash creates a borderless, always-on-top window that paints a picture
 * drawn in memory. A timer tick, or any key or mouse-button press passed through FilterAppMessage,
 * calls HideSplash. HideSplash clears the static pointer, destroys the window and updates the main
 * window.
 */
#include "modeller/ui/SplashWnd.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include "modeller/ui/core/BriselTables.h"
#include "modeller/ui/core/CommandIds.h"

CSplashWnd* CSplashWnd::s_pSplashWnd = nullptr;
bool CSplashWnd::s_bShowSplashWnd = false;

namespace {

// The splash picture: a meshed plate under the program's name.
wxBitmap SplashPicture() {
    wxBitmap bitmap(brisel::kSplashWidth, brisel::kSplashHeight, 24);
    wxMemoryDC dc(bitmap);
    dc.GradientFillLinear(wxRect(0, 0, brisel::kSplashWidth, brisel::kSplashHeight),
                          wxColour(16, 40, 96), wxColour(96, 150, 210), wxSOUTH);
    dc.SetPen(wxPen(wxColour(200, 220, 255)));
    // The grid is 12 by 4 cells of 28 px from (40,120), so it spans 336 by 112 px.
    const int left = 40, top = 120, step = 28, cols = 12, rows = 4;
    for (int r = 0; r <= rows; ++r)
        dc.DrawLine(left, top + r * step, left + cols * step, top + r * step);
    for (int c = 0; c <= cols; ++c)
        dc.DrawLine(left + c * step, top, left + c * step, top + rows * step);
    // Draws one diagonal per cell, from bottom-left to top-right, which splits each square into
    // two triangles.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            dc.DrawLine(left + c * step, top + (r + 1) * step, left + (c + 1) * step, top + r * step);
    dc.SetTextForeground(*wxWHITE);
    dc.SetFont(wxFontInfo(36).Bold());
    dc.DrawText(brisel::kAppTitle, 40, 40);
    // The bitmap is released from the memory DC before it is returned, so it can be used
    // elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

}  // namespace

void CSplashWnd::SetEnabled(bool enabled) { s_bShowSplashWnd = enabled; }

void CSplashWnd::ShowSplash(wxWindow* parent) {
    // Does nothing while disabled or while a splash is already showing.
    if (!s_bShowSplashWnd || s_pSplashWnd)
        return;
    auto* splash = new CSplashWnd;
    // On failure the object is deleted and s_pSplashWnd stays null, so a later call can try again.
    if (!splash->CreateSplash(parent)) {
        delete splash;
        return;
    }
    s_pSplashWnd = splash;
    splash->Update();
}

bool CSplashWnd::CreateSplash(wxWindow* parent) {
    m_bitmap = SplashPicture();
    if (!m_bitmap.IsOk())
        return false;
    if (!Create(parent, wxID_ANY, wxEmptyString, wxPoint(0, 0),
                wxSize(m_bitmap.GetWidth(), m_bitmap.GetHeight()),
                // Above every window while it shows, the frame included: the window
                // manager maximises the frame after the splash is up, and a user must see
                // why the first click is taken.
                wxBORDER_NONE | wxFRAME_NO_TASKBAR | wxFRAME_FLOAT_ON_PARENT | wxSTAY_ON_TOP))
        return false;
    // OnPaint covers the whole window with the bitmap, so no background erase is needed.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CSplashWnd::OnPaint, this);
    // Centred on the owner when it is visible, else on the screen.
    if (parent && parent->IsShown())
        CentreOnParent();
    else
        CentreOnScreen();
    // The first tick hides the splash, and HideSplash stops the timer.
    m_timer.SetOwner(this, brisel::ID_SPLASH_TIMER);
    Bind(wxEVT_TIMER, &CSplashWnd::OnTimer, this);
    m_timer.Start(brisel::kSplashPeriodMs);
    Show();
    return true;
}

// Clears the pointer as well when the window is destroyed by some path other than HideSplash.
CSplashWnd::~CSplashWnd() {
    if (s_pSplashWnd == this)
        s_pSplashWnd = nullptr;
}

void CSplashWnd::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    dc.DrawBitmap(m_bitmap, 0, 0);
}

void CSplashWnd::OnTimer(wxTimerEvent&) { HideSplash(); }

void CSplashWnd::HideSplash() {
    m_timer.Stop();
    // The pointer is cleared before Destroy, so FilterAppMessage stops taking presses at once,
    // even if the window itself goes later.
    if (s_pSplashWnd == this)
        s_pSplashWnd = nullptr;
    Destroy();
    // Repaints the main window straight away where the splash covered it.
    if (wxWindow* main = wxTheApp->GetTopWindow())
        main->Update();
}

bool CSplashWnd::FilterAppMessage(const wxEvent& event) {
    if (!s_pSplashWnd)
        return false;
    const wxEventType type = event.GetEventType();
    // Only presses count; key releases and mouse moves pass through untouched.
    if (type == wxEVT_KEY_DOWN || type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN ||
        type == wxEVT_MIDDLE_DOWN) {
        s_pSplashWnd->HideSplash();
        // True tells the caller that the press was used to close the splash.
        return true;
    }
    return false;
}
