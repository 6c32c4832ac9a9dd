/*
 * Each Edit method opens the dialog of its own condition kind over the parent window. The dialog
 * gets the drawing view and domain, and the method returns the dialog's Run result. The harness
 * steps reach conditions by entity and condition index. "condition" queues an Edit to run once the
 * step has returned and saves its result in g_lastEditResult. "conditions" writes every
 * condition's record, followed by that saved result. Each lookup is checked both when the step is
 * read and again when the queued Edit runs.
 */
#include "modeller/ui/ConditionDialogEditor.h"

#include <cstdio>
#include <fstream>
#include <string>

#include <wx/app.h>

#include "modeller/model/BoundaryCondition.h"
#include "modeller/model/BriselDoc.h"
#include "modeller/model/Entity.h"
#include "modeller/ui/BriselDocument.h"
#include "modeller/ui/Displacementview.h"
#include "modeller/ui/DistributedDisplacementDlg.h"
#include "modeller/ui/DistributedLoadingDlg.h"
#include "modeller/ui/IntensiveDisplacementDlg.h"
#include "modeller/ui/IntensiveForceDlg.h"
#include "modeller/ui/SplitterView.h"
#include "platform/NumberText.h"
#include "platform/gui/TestHarness.h"

CConditionDialogEditor::CConditionDialogEditor(wxWindow* parent, CDisplacementview* view,
                                               brisel::model::CDomain* domain)
    : m_parent(parent), m_view(view), m_domain(domain) {}

// The dialog lives on the stack, so it is destroyed as soon as Run returns.
int CConditionDialogEditor::EditDistributedDisplacement(
    brisel::model::CDistributedDisplacement& condition) {
    CDistributedDisplacementDlg dialog(m_parent, condition, m_view, m_domain);
    return dialog.Run();
}

int CConditionDialogEditor::EditDistributedLoading(brisel::model::CDistributedLoading& condition) {
    CDistributedLoadingDlg dialog(m_parent, condition, m_view, m_domain);
    return dialog.Run();
}

int CConditionDialogEditor::EditIntensiveDisplacement(
    brisel::model::CIntensiveDisplacement& condition) {
    CIntensiveDisplacementDlg dialog(m_parent, condition, m_view, m_domain);
    return dialog.Run();
}

int CConditionDialogEditor::EditIntensiveLoading(brisel::model::CIntensiveLoading& condition) {
    CIntensiveForceDlg dialog(m_parent, condition, m_view, m_domain);
    return dialog.Run();
}

namespace {

// The result of the last Edit run by a step; -1 before the first.
int g_lastEditResult = -1;

// Null for a missing entity or an index outside 0..count−1; with two conditions, index 2 gives
// null.
brisel::model::CBoundaryCondition* ConditionAt(brisel::model::CBriselDoc& doc, int entity,
                                               int index) {
    const brisel::model::CEntity* owner = doc.GetEntity(entity);
    if (!owner || index < 0 || index >= static_cast<int>(owner->GetConditions().size()))
        return nullptr;
    return owner->GetConditions()[static_cast<std::size_t>(index)];
}

// Conditions are written in entity order, then condition order, both counted from 0. The stream is
// binary, so '\n' is not translated. The stream state is read after close, so a failure to open,
// write or flush returns false.
bool WriteConditions(brisel::model::CBriselDoc& doc, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    for (int e = 0; e < doc.GetEntityCount(); ++e) {
        const auto& conditions = doc.GetEntity(e)->GetConditions();
        for (std::size_t c = 0; c < conditions.size(); ++c) {
            brisel::model::ConditionRecord r;
            conditions[c]->GetRecord(r);
            out << "condition." << e << '.' << c << '=' << r.kind;
            for (double v : {r.t0, r.t1})
                out << ' ' << quarn::platform::ShortestText(v);
            out << ' ' << r.direction;
            for (double v : {r.startValue, r.endValue, r.startWeight, r.endWeight, r.angle})
                out << ' ' << quarn::platform::ShortestText(v);
            out << ' ' << r.reversed << ' ' << r.fixedAngle << ' ' << r.oppositeSide << '\n';
        }
    }
    out << "condition.result=" << g_lastEditResult << '\n';
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

bool RunConditionStep(const quarn::gui::HarnessStep& step, CSplitterView* window) {
    BriselDocument* doc = window ? window->GetBriselDocument() : nullptr;
    if (!doc)
        return false;
    if (step.name == "conditions")
        return WriteConditions(*doc, step.arg);
    if (step.name != "condition")
        return false;
    int entity = -1, index = -1;
    char tail = 0;
    // The trailing %c rejects extra text: "3,1" converts 2 fields and is accepted, "3,1x" converts
    // 3 and "3" converts 1, and both of those fail.
    if (std::sscanf(step.arg.c_str(), "%d,%d%c", &entity, &index, &tail) != 2 ||
        !ConditionAt(*doc, entity, index))
        return false;
    // The dialog runs modally after the step has returned, so the harness goes on with the
    // steps that drive it.
    wxTheApp->CallAfter([window, doc, entity, index] {
        brisel::model::CBoundaryCondition* condition = ConditionAt(*doc, entity, index);
        if (!condition)
            return;
        // The view may be null, which the editor accepts.
        CConditionDialogEditor editor(window, window->GetDrawingView(), &doc->GetDomain());
        // As "Edit condition" does: only a change of what the project file holds counts.
        brisel::model::CBriselDoc::InPlaceEdit edit(*doc);
        // Kept for the next "conditions" step.
        g_lastEditResult = condition->Edit(editor);
        edit.Settle();
    });
    return true;
}
