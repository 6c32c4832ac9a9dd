/*
 * Lays out two number rows bound to m_dAlpha and m_dBeta under a positive-number rule, and binds
 * the drawing view's "Discrete Coefficient" command. The command copies the document's values into
 * the dialog, shows it, and on OK hands both values back through SetMeshCoefficients.
 */
#include "modeller/ui/MeshCoefficientDlg.h"

#include "modeller/ui/BriselDocument.h"
#include "modeller/ui/Displacementview.h"
#include "modeller/ui/core/CommandIds.h"
#include "platform/gui/CommandId.h"
#include "platform/gui/DialogLayout.h"

using quarn::platform::PositiveNumber;

CMeshCoefficientDlg::CMeshCoefficientDlg(wxWindow* parent)
    : wxDialog(parent, IDD, "Coefficient for Mesh") {
    quarn::gui::PrepareDialog(this);
    quarn::gui::FormGrid grid(this);
    // NumberRow ties the edit to the field, and the PositiveNumber rule refuses zero and negative
    // values before OK can take them.
    grid.NumberRow("Coefficient Alpha", IDC_ALPHA, &m_dAlpha, PositiveNumber());
    grid.NumberRow("Coefficient Beta", IDC_BETA, &m_dBeta, PositiveNumber());
    quarn::gui::FinishDialog(this, grid.Sizer(), quarn::gui::ButtonRow(this));
}

void BindMeshCoefficientCommand(CDisplacementview& view) {
    const int id = quarn::gui::WxId(brisel::ID_DISCRETE_COEFFICIENT);
    // The view is captured by reference; the handlers are bound on the view itself, so they cannot
    // outlive it.
    view.Bind(
        wxEVT_MENU,
        [&view](wxCommandEvent&) {
            BriselDocument* doc = view.GetDocument();
            if (!doc)
                return;
            CMeshCoefficientDlg dialog(&view);
            dialog.m_dAlpha = doc->m_dAlpha;
            dialog.m_dBeta = doc->m_dBeta;
            // Cancel leaves the document's coefficients untouched.
            if (dialog.ShowModal() != quarn::gui::kIdOk)
                return;
            doc->SetMeshCoefficients(dialog.m_dAlpha, dialog.m_dBeta);
        },
        id);
    // The command is enabled only while the view has a document.
    view.Bind(
        wxEVT_UPDATE_UI, [&view](wxUpdateUIEvent& event) { event.Enable(view.GetDocument() != nullptr); },
        id);
}
