#include "BriselView.h"

#include <wx/settings.h>

CBriselView::CBriselView(wxWindow* parent)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxVSCROLL | wxBORDER_SUNKEN) {
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    // Typing belongs to the drawing view; characters that land here are swallowed.
    Bind(wxEVT_CHAR, &CBriselView::OnChar, this);
    Bind(wxEVT_SIZE, &CBriselView::OnSize, this);
}

void CBriselView::OnSize(wxSizeEvent& event) {
    // A scroll area of 100 x 100 pixels, so scroll bars show only in a very small pane;
    // set once the pane has a real size (GTK complains about bars in a pane of none).
    if (!m_scrollSet && event.GetSize().y > 0 && event.GetSize().x > 0) {
        m_scrollSet = true;
        SetScrollbars(1, 1, 100, 100);
    }
    event.Skip();
}

void CBriselView::OnChar(wxKeyEvent&) {}
