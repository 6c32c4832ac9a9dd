#include "QuarnTreeView.h"

CQuarnTreeView::CQuarnTreeView(wxWindow* parent)
    : wxTreeCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                 wxTR_HAS_BUTTONS | wxBORDER_SUNKEN) {}
