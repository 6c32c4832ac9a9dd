// The material selection dialog (template 266): the library's names in a list; choosing one
// shows it in the "Material" dialog, and OK takes the list's text as the current material
// when the library holds a material of that name.
#pragma once

#include <string>

#include <wx/dialog.h>

#include "modeller/ui/core/MaterialDialogs.h"

class wxComboBox;

namespace brisel::model {
class CBriselDoc;
}

class CSelectMaterialDlg : public wxDialog {
public:
    CSelectMaterialDlg(wxWindow* parent, brisel::model::CBriselDoc& doc);

    // The name chosen with OK.
    const std::string& GetChosenName() const { return m_strName; }

private:
    void OnSelectionChanged(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

    brisel::model::CBriselDoc& m_doc;
    brisel::SelectMaterialState m_state;
    std::string m_strName;
    wxComboBox* m_pList = nullptr;
};
