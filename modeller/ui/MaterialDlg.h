// The "Material" dialog (template 262): creates materials (mode 1), shows, modifies and
// deletes them (mode 2), or shows the one the selection dialog points at (mode 3). It works
// on the document's material library itself; its rules are MaterialDialogState's, and the
// window only forwards what the user does and shows what the state holds.
#pragma once

#include <array>

#include <wx/dialog.h>

#include "modeller/ui/core/MaterialDialogs.h"

class wxButton;
class wxChoice;
class wxComboBox;
class wxStaticText;
class wxTextCtrl;

namespace brisel::model {
class CBriselDoc;
}

class CMaterialDlg : public wxDialog {
public:
    CMaterialDlg(wxWindow* parent, brisel::model::CBriselDoc& doc);

    // The material mode 3 shows.
    void SetShownMaterial(int index) { m_nShown = index; }
    // Opens in the document's material dialog mode. A Show && Update dialog on an empty
    // library ends at once with OK.
    int ShowModal() override;
    // What the dialog did to the library (materials created, modified, renamed or deleted),
    // whatever button closed it.
    const brisel::model::MaterialChanges& Changes() const { return m_state.changes; }

private:
    // The controls' contents into the state, and the state into the controls.
    void TakeData();
    void ShowState();
    // A refusal, a question or the end of the dialog, as the state replied. True when the
    // dialog goes on.
    bool Follow(const brisel::MaterialReply& reply);
    // The reply's question with Yes and No; true for Yes.
    bool Ask(const brisel::MaterialReply& reply, long icon);

    void OnList(int list);
    void OnNameChosen(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnModify(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);

    brisel::model::CBriselDoc& m_doc;
    brisel::MaterialDialogState m_state;
    int m_nShown = 0;

    wxTextCtrl* m_pName = nullptr;
    wxComboBox* m_pNames = nullptr;
    std::array<wxChoice*, brisel::kMaterialListCount> m_lists = {};
    std::array<wxTextCtrl*, brisel::kPropertyCount> m_edits = {};
};
