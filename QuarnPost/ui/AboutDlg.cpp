/*
 * Builds the about box as a single row: the enlarged button picture, the version line above the
 * second line, and an OK button. All texts come from the shared about-box table.
 */
#include "QuarnPost/ui/AboutDlg.h"

#include <wx/button.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "QuarnPost/core/CommandIds.h"
#include "QuarnPost/core/QuarnPostTables.h"
#include "QuarnPost/ui/PostMenus.h"

CAboutDlg::CAboutDlg(wxWindow* parent)
    : wxDialog(parent, quarn::post::IDD_ABOUTBOX, wxString::FromUTF8(quarn::post::AboutBoxTexts().caption)) {
    const quarn::post::AboutBox& texts = quarn::post::AboutBoxTexts();
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // The about button's picture at twice its size stands for the program's icon.
    wxImage icon = quarn::post::ButtonBitmap(quarn::post::ID_APP_ABOUT).ConvertToImage();
    // Nearest-neighbour scaling keeps the small picture's pixels sharp. An image that is not OK
    // leaves an empty bitmap in the row.
    if (icon.IsOk()) icon.Rescale(icon.GetWidth() * 2, icon.GetHeight() * 2, wxIMAGE_QUALITY_NEAREST);
    row->Add(new wxStaticBitmap(this, wxID_ANY, icon.IsOk() ? wxBitmap(icon) : wxBitmap()), 0, wxALL, 10);
    auto* lines = new wxBoxSizer(wxVERTICAL);
    lines->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(texts.versionLine)), 0, wxBOTTOM, 6);
    lines->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(texts.secondLine)), 0);
    row->Add(lines, 1, wxALL | wxALIGN_CENTER_VERTICAL, 10);
    auto* ok = new wxButton(this, wxID_OK, wxString::FromUTF8(texts.okText));
    // As the default button, OK answers the Enter key.
    ok->SetDefault();
    row->Add(ok, 0, wxALL, 10);
    // The dialog is sized to its contents before being centred on its parent.
    SetSizerAndFit(row);
    CentreOnParent();
}
