// The prompt pane under the drawing view of a project window.
#pragma once

#include <wx/scrolwin.h>

class CBriselView : public wxScrolledWindow {
public:
    explicit CBriselView(wxWindow* parent);

private:
    void OnChar(wxKeyEvent& event);
    void OnSize(wxSizeEvent& event);

    bool m_scrollSet = false;
};
