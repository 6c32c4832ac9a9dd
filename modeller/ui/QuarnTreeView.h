// The model tree pane on the left of a project window.
#pragma once

#include <wx/treectrl.h>

class CQuarnTreeView : public wxTreeCtrl {
public:
    explicit CQuarnTreeView(wxWindow* parent);
};
