// "About QuarnPost": the program's picture, its name and version, one line on what it is,
// and OK.
#pragma once

#include <wx/dialog.h>

class CAboutDlg : public wxDialog {
public:
    explicit CAboutDlg(wxWindow* parent);
};
