/*
 * Reads all option values from the document and the drawing view through ReadOptions when it is
 * built, copies the numeric ones into m_numbers for the edits' validators, and lays out a check
 * box, one number row per OptionFields entry and a speed slider. On OK, TransferDataFromWindow
 * lets the validators fill m_numbers, collects the check box and slider, folds the numbers back
 * into m_values and applies everything with ApplyOptions. Nothing reaches the view or the document
 * unless OK is pressed and every number passes.
 */
#include "modeller/ui/OptionDlg.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "modeller/ui/BriselDocument.h"
#include "modeller/ui/Displacementview.h"
#include "platform/gui/DialogLayout.h"

using namespace quarn::gui;

COptionDlg::COptionDlg(wxWindow* parent, CDisplacementview& view, BriselDocument& doc)
    : wxDialog(parent, IDD, "Option"), m_view(view), m_doc(doc),
      m_values(brisel::ReadOptions(doc, view)) {
    PrepareDialog(this);
    const std::vector<double> numbers = brisel::OptionNumbers(m_values);
    // OptionNumbers must yield at most four values, the size of m_numbers; field i later edits
    // m_numbers[i].
    std::copy(numbers.begin(), numbers.end(), m_numbers);

    auto* body = new wxBoxSizer(wxVERTICAL);
    m_showNumbers = new wxCheckBox(this, IDC_SHOW_NODE_NUMBER, "Show Node Number");
    m_showNumbers->SetValue(m_values.showNodeNumbers != 0);
    body->Add(m_showNumbers, 0, wxBOTTOM, 2 * kGap);

    FormGrid grid(this);
    const auto& fields = brisel::OptionFields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        grid.NumberRow(fields[i].label, fields[i].control, &m_numbers[i], fields[i].rule);
    body->Add(grid.Sizer(), 0, wxEXPAND | wxBOTTOM, 2 * kGap);

    wxStaticBoxSizer* speed = GroupBox(this, "Speed of Simulation");
    wxWindow* box = speed->GetStaticBox();
    // The slider runs from kSpeedMinimum to kSpeedMaximum and starts at the stored speed; the
    // labels put "High" at its minimum (left) end.
    m_speed = new wxSlider(box, IDC_SPEED, m_values.simulationSpeed, brisel::kSpeedMinimum,
                           brisel::kSpeedMaximum, wxDefaultPosition, wxSize(30 * GetCharWidth(), -1),
                           wxSL_HORIZONTAL | wxSL_AUTOTICKS);
    m_speed->SetTickFreq(brisel::kSpeedTick);
    speed->Add(m_speed, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, kGap);
    auto* ends = new wxBoxSizer(wxHORIZONTAL);
    ends->Add(new wxStaticText(box, wxID_ANY, "High"));
    ends->AddStretchSpacer(1);
    ends->Add(new wxStaticText(box, wxID_ANY, "Low"));
    speed->Add(ends, 0, wxEXPAND | wxALL, kGap);
    body->Add(speed, 0, wxEXPAND);

    FinishDialog(this, body, ButtonRow(this));
}

bool COptionDlg::TransferDataFromWindow() {
    // The edits' validators refuse a wrong number before anything is taken.
    if (!wxDialog::TransferDataFromWindow())
        return false;
    // The flag is stored as 1 or 0.
    m_values.showNodeNumbers = m_showNumbers->GetValue() ? 1 : 0;
    m_values.simulationSpeed = m_speed->GetValue();
    // The numbers go back in the same order OptionNumbers gave them.
    brisel::SetOptionNumbers(std::vector<double>(std::begin(m_numbers), std::end(m_numbers)), m_values);
    // This applies the values only after every validator has accepted; a refused number keeps the
    // dialog open and changes nothing.
    brisel::ApplyOptions(m_values, m_doc, m_view);
    return true;
}
