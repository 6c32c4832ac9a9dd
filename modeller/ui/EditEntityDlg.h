// "Edit entity": the conditions attached to a drawn entity, its two default weights, and
// deleting the entity. The rules are EditEntityLogic's; this window shows its list and
// texts and passes the buttons on.
#pragma once

#include <memory>

#include <wx/dialog.h>

#include "modeller/ui/core/EditEntityLogic.h"

class BriselDocument;
class CDisplacementview;
class wxListBox;
class wxTextCtrl;

namespace brisel::model {
class CEntity;
class ConditionEditor;
}  // namespace brisel::model

class CEditEntityDlg : public wxDialog, public brisel::EditEntityHost {
public:
    static constexpr int IDD = 278;
    static constexpr int IDC_CONDITIONS = 1256;
    static constexpr int IDC_CONDITIONS_LABEL = 1257;
    static constexpr int IDC_DELETE_CONDITION = 4;
    static constexpr int IDC_EDIT_CONDITION = 1042;
    static constexpr int IDC_DELETE_ENTITY = 1259;
    static constexpr int IDC_START_WEIGHT = 1277;
    static constexpr int IDC_END_WEIGHT = 1278;

    // `view` may be null: then nothing is repainted. "Edit condition" runs the condition's
    // dialog over this one, which stays open beneath it.
    CEditEntityDlg(wxWindow* parent, brisel::model::CEntity& entity, CDisplacementview* view,
                   BriselDocument& doc);
    ~CEditEntityDlg() override;

    // EditEntityHost
    void RepaintDrawing() override;
    bool AskOkCancel(const std::string& text, const std::string& caption) override;
    bool AskYesNo(const std::string& text, const std::string& caption) override;

private:

    void FillList();
    void OnSelectionChanged(wxCommandEvent& event);
    void OnEditCondition(wxCommandEvent& event);
    void OnDeleteCondition(wxCommandEvent& event);
    void OnDeleteEntity(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    // OK's settling; the dialog ends unless an edit is refused.
    void Accept();

    CDisplacementview* m_pView;
    std::unique_ptr<brisel::model::ConditionEditor> m_editor;
    wxListBox* m_list = nullptr;
    wxTextCtrl* m_startWeight = nullptr;
    wxTextCtrl* m_endWeight = nullptr;
    std::unique_ptr<brisel::EditEntityLogic> m_logic;
};
