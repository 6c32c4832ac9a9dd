// "Option": how the drawing view shows the model. The dialog reads its values from the
// drawing view and its document when it opens, and writes them back on OK.
#pragma once

#include <wx/dialog.h>

#include "modeller/ui/core/SmallDialogs.h"

class BriselDocument;
class CDisplacementview;
class wxCheckBox;
class wxSlider;

class COptionDlg : public wxDialog {
public:
    static constexpr int IDD = 142;
    static constexpr int IDC_SHOW_NODE_NUMBER = 1018;
    static constexpr int IDC_SPEED = 1086;
    // The help command the dialog routes; no button of its own sends it.
    static constexpr int IDC_HELP = 1197;

    COptionDlg(wxWindow* parent, CDisplacementview& view, BriselDocument& doc);

    // The values are in the view and the document after OK.
    bool TransferDataFromWindow() override;

private:
    CDisplacementview& m_view;
    BriselDocument& m_doc;
    brisel::OptionValues m_values;
    double m_numbers[4] = {};
    wxCheckBox* m_showNumbers = nullptr;
    wxSlider* m_speed = nullptr;
};
