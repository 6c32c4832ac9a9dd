// The splash picture shown over the screen's centre while the program starts; it goes
// after five seconds or at the first key or mouse-button press, which it swallows.
#pragma once

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/timer.h>

class CSplashWnd : public wxFrame {
public:
    static void SetEnabled(bool enabled);
    static void ShowSplash(wxWindow* parent);
    // True (the event is consumed) when the event is a key or mouse-button press while the
    // splash is open; the splash then goes.
    static bool FilterAppMessage(const wxEvent& event);
    static bool IsOpen() { return s_pSplashWnd != nullptr; }
    static CSplashWnd* Open() { return s_pSplashWnd; }

    ~CSplashWnd() override;

private:
    CSplashWnd() = default;
    bool CreateSplash(wxWindow* parent);
    void HideSplash();
    void OnPaint(wxPaintEvent& event);
    void OnTimer(wxTimerEvent& event);

    wxBitmap m_bitmap;
    wxTimer m_timer;

    static CSplashWnd* s_pSplashWnd;
    static bool s_bShowSplashWnd;
};
