// "Source Node": the position, weight and effect radius of a seed node. A seed node's Edit
// runs it through CSourceNodeDialogEditor and takes the values back on OK.
#pragma once

#include <wx/dialog.h>

#include "modeller/model/SourceNodeEditor.h"

class CSourceNodeDlg : public wxDialog {
public:
    static constexpr int IDD = 165;
    // The help command the dialog routes; no button of its own sends it.
    static constexpr int IDC_HELP = 1211;

    explicit CSourceNodeDlg(wxWindow* parent);

    double m_dX = 0.0;
    double m_dY = 0.0;
    double m_dWeight = 0.0;
    double m_dEffectRadius = 0.0;
};

class CSourceNodeDialogEditor : public brisel::model::SourceNodeEditor {
public:
    explicit CSourceNodeDialogEditor(wxWindow* parent) : m_parent(parent) {}
    bool EditSourceNode(double& x, double& y, double& weight, double& effectRadius) override;

private:
    wxWindow* m_parent;
};
