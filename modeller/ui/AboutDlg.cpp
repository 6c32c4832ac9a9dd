/*
 * Lays out one row: the discrete-domain button's picture, the program title stretched over the
 * spare width, and an OK button. The dialog is fitted to that row and centred on its parent.
 */
#include "modeller/ui/AboutDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "modeller/ui/core/BriselTables.h"
#include "modeller/ui/core/CommandIds.h"
#include "modeller/ui/PictureBitmap.h"
#include "modeller/ui/core/ToolbarArt.h"

CAboutDlg::CAboutDlg(wxWindow* parent)
    : wxDialog(parent, brisel::IDD_ABOUTBOX, wxString("About ") + brisel::kAppTitle) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticBitmap(this, wxID_ANY,
                                PictureToBitmap(brisel::ButtonImage(brisel::ID_DISCRETE_DOMAIN))),
             0, wxALL, 10);
    row->Add(new wxStaticText(this, wxID_ANY, brisel::kAppTitle), 1, wxALL | wxALIGN_CENTER_VERTICAL,
             10);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    // Enter presses OK.
    ok->SetDefault();
    row->Add(ok, 0, wxALL, 10);
    SetSizerAndFit(row);
    CentreOnParent();
}
