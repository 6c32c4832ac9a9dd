// The drawing view's part of the launcher: the eight solver commands, the "Adaptive"
// switch that enables three or five of them, and the adaptive parameters.
#include "modeller/ui/Displacementview.h"

#include <ostream>

#include <wx/toplevel.h>

#include "modeller/ui/AdaptiveParamDlg.h"
#include "modeller/ui/BriselDocument.h"
#include "modeller/ui/MainFrame.h"
#include "modeller/ui/UnsavedWork.h"
#include "modeller/ui/core/BriselTables.h"
#include "modeller/ui/core/CommandIds.h"
#include "platform/gui/CommandId.h"
#include "platform/gui/DialogLayout.h"
#include "platform/gui/MessageBox.h"

using namespace brisel;

namespace {

// Finds the top-level window that holds the view and gives null when it isn't a CMainFrame, so
// every caller checks the result before use.
CMainFrame* MainFrameOf(wxWindow* window) {
    return dynamic_cast<CMainFrame*>(wxGetTopLevelParent(window));
}

}  // namespace

void CDisplacementview::BindLaunchCommands() {
    using quarn::gui::WxId;
    // Pairs each menu command with its handler so that one loop binds all ten menu events; a
    // command left out of this table gets no menu handler.
    const struct {
        int command;
        void (CDisplacementview::*handler)(wxCommandEvent&);
    } commands[] = {
        {ID_RUN_ESPIM_LINEAR, &CDisplacementview::OnRunESPIMLinear},
        {ID_RUN_EFG_BUCKET, &CDisplacementview::OnRunEFGBucket},
        {ID_RUN_EFG_TRIANGLE, &CDisplacementview::OnRunEFGTriangle},
        {ID_RUN_NSPIM_LINEAR, &CDisplacementview::OnRunNSPIMLinear},
        {ID_RUN_FEM, &CDisplacementview::OnRunFEM},
        {ID_RUN_ESPIM_QUADRATIC, &CDisplacementview::OnRunESPIMQuadratic},
        {ID_RUN_NSPIM_QUADRATIC, &CDisplacementview::OnRunNSPIMQuadratic},
        {ID_RUN_ESRPIM, &CDisplacementview::OnRunESRPIM},
        {ID_SET_ADAPTIVE, &CDisplacementview::OnSetAdaptive},
        {ID_ADAPTIVE_PARAMETER, &CDisplacementview::OnAdaptiveParameter},
    };
    for (const auto& c : commands)
        Bind(wxEVT_MENU, c.handler, this, WxId(c.command));
    // Each solver's adaptive flag picks which update handler it gets; both handlers ask
    // LaunchCommandState about the event's own command, so the enable rules live there.
    for (const SolverCommand& solver : SolverCommands())
        Bind(wxEVT_UPDATE_UI,
             solver.adaptive ? &CDisplacementview::OnUpdateAdaptiveSolver
                             : &CDisplacementview::OnUpdateNonAdaptiveSolver,
             this, WxId(solver.command));
    Bind(wxEVT_UPDATE_UI, &CDisplacementview::OnUpdateSetAdaptive, this, WxId(ID_SET_ADAPTIVE));
    // "Adaptive parameters" is enabled in every state; OnAdaptiveParameter itself copes with a
    // missing document or a project with no parameter path.
    Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(true); },
         WxId(ID_ADAPTIVE_PARAMETER));
}

// Runs one solver in a fixed order: find the solver, offer a save, plan the launch, clear an
// earlier adaptive run, locate the program, then start it. Each later stage runs only while error
// is empty, and any error from any stage is shown once, at the end.
void CDisplacementview::RunSolver(int command) {
    const SolverCommand* solver = FindSolverCommand(command);
    CMainFrame* frame = MainFrameOf(this);
    // An unknown command, no document or a view outside a CMainFrame ends the run silently, before
    // the save offer.
    if (!solver || !m_pDoc || !frame)
        return;
    // The save offer comes before the plan, so the base path read below is the one left after any
    // save made here.
    switch (OfferSaveBeforeSolver(*m_pDoc, this)) {
    case SaveOffer::Cancelled:
        return;
    // A failed save tells the user the solver was not started and stops; there is no retry.
    case SaveOffer::SaveFailed:
        quarn::gui::MessageBox(this, NotStartedAfterSaveText(solver->program), kAppTitle, wxOK);
        return;
    case SaveOffer::Go:
        break;
    }
    const SolverLaunch launch = PlanSolverLaunch(solver->program, m_pDoc->m_strBasePath,
                                                 frame->StartedPrograms().Running());
    // The plan's refusal seeds the error: when it is non-empty, every later stage is skipped and
    // only the refusal is shown.
    std::string error = launch.refusal;
    if (error.empty()) {
        const EarlierAdaptiveRun earlier = FindEarlierAdaptiveRun(launch);
        // When files of an earlier adaptive run exist, the user must confirm. "No" ends without a
        // message; "Yes" removes them, and a removal failure becomes the error.
        if (!earlier.files.empty()) {
            if (quarn::gui::MessageBox(this, earlier.question, kAppTitle, wxYES_NO | wxICON_QUESTION) != wxYES)
                return;
            error = RemoveEarlierAdaptiveRun(earlier);
        }
    }
    if (error.empty()) {
        // The program is found by name; a lookup error stops before anything is started.
        const quarn::platform::ProgramLookup lookup =
            quarn::platform::FindSuiteProgram(solver->program, kLauncherName);
        error = lookup.error;
        if (error.empty()) {
            quarn::platform::StartRequest request;
            request.program = lookup.path;
            request.args = SolverArguments(lookup.path, launch);
            request.workingFolder = launch.workingFolder;
            request.logPath = launch.logPath;
            // Started through the frame, which also owns the StartedPrograms list that the plan
            // above checks.
            error = frame->StartProgram(solver->program, request);
        }
    }
    if (!error.empty())
        quarn::gui::MessageBox(this, error, kAppTitle, wxOK);
}

// Each handler passes its own command id to RunSolver, so this id must match both the binding
// table and the entry in SolverCommands.
void CDisplacementview::OnRunESPIMLinear(wxCommandEvent&) { RunSolver(ID_RUN_ESPIM_LINEAR); }
void CDisplacementview::OnRunEFGBucket(wxCommandEvent&) { RunSolver(ID_RUN_EFG_BUCKET); }
void CDisplacementview::OnRunEFGTriangle(wxCommandEvent&) { RunSolver(ID_RUN_EFG_TRIANGLE); }
void CDisplacementview::OnRunNSPIMLinear(wxCommandEvent&) { RunSolver(ID_RUN_NSPIM_LINEAR); }
void CDisplacementview::OnRunFEM(wxCommandEvent&) { RunSolver(ID_RUN_FEM); }
void CDisplacementview::OnRunESPIMQuadratic(wxCommandEvent&) {
    RunSolver(ID_RUN_ESPIM_QUADRATIC);
}
void CDisplacementview::OnRunNSPIMQuadratic(wxCommandEvent&) {
    RunSolver(ID_RUN_NSPIM_QUADRATIC);
}
void CDisplacementview::OnRunESRPIM(wxCommandEvent&) { RunSolver(ID_RUN_ESRPIM); }

// Writes two lines: the switch, then the six adaptive parameters separated by spaces, in the same
// order as the dialog fields. Doubles go through ShortestText.
void CDisplacementview::WriteLaunchState(std::ostream& out) const {
    using quarn::platform::ShortestText;
    out << "view.adaptive=" << m_bAdaptive << '\n';
    out << "view.adaptive.parameters=" << ShortestText(m_dRefineFraction) << ' ' << m_nIndicator
        << ' ' << ShortestText(m_dScalingUpdate) << ' ' << ShortestText(m_dUnrefinementScaling)
        << ' ' << ShortestText(m_dAllowableError) << ' ' << m_nAllowableSteps << '\n';
}

// Only toggles; the Adaptive switch's update handler reads the new checked state back through
// LaunchCommandState.
void CDisplacementview::OnSetAdaptive(wxCommandEvent&) { ToggleAdaptive(*this); }

void CDisplacementview::OnUpdateAdaptiveSolver(wxUpdateUIEvent& event) {
    event.Enable(LaunchCommandState(quarn::gui::CommandOf(event.GetId()), *this).enabled);
}

void CDisplacementview::OnUpdateNonAdaptiveSolver(wxUpdateUIEvent& event) {
    event.Enable(LaunchCommandState(quarn::gui::CommandOf(event.GetId()), *this).enabled);
}

void CDisplacementview::OnUpdateSetAdaptive(wxUpdateUIEvent& event) {
    const CommandState state = LaunchCommandState(ID_SET_ADAPTIVE, *this);
    event.Enable(state.enabled);
    event.Check(state.checked);
}

// The ".pa" file lives beside the project, so a project never saved is asked for first.
void CDisplacementview::OnAdaptiveParameter(wxCommandEvent&) {
    if (!m_pDoc)
        return;
    // An empty path stops here with a notice: nothing is loaded and no dialog opens.
    const std::string path = AdaptiveParameterPath(m_pDoc->m_strBasePath);
    if (path.empty()) {
        quarn::gui::MessageBox(this, NoParameterFileText(), kAppTitle, wxOK);
        return;
    }
    // Loading comes first so the dialog opens on the file's values. Problems are reported, but the
    // dialog still opens on whatever the members now hold.
    const std::string problems = LoadAdaptiveParameters(path, *this);
    if (!problems.empty())
        quarn::gui::MessageBox(this, problems, kAppTitle, wxOK);

    // Values are copied in and copied back only on OK, so Cancel leaves both the view's members
    // and the file untouched.
    CAdaptiveParamDlg dialog(this);
    dialog.m_dRefineFraction = m_dRefineFraction;
    dialog.m_nIndicator = m_nIndicator;
    dialog.m_dScalingUpdate = m_dScalingUpdate;
    dialog.m_dUnrefinementScaling = m_dUnrefinementScaling;
    dialog.m_dAllowableError = m_dAllowableError;
    dialog.m_nAllowableSteps = m_nAllowableSteps;
    if (dialog.ShowModal() != quarn::gui::kIdOk)
        return;
    m_dRefineFraction = dialog.m_dRefineFraction;
    m_nIndicator = dialog.m_nIndicator;
    m_dScalingUpdate = dialog.m_dScalingUpdate;
    m_dUnrefinementScaling = dialog.m_dUnrefinementScaling;
    m_dAllowableError = dialog.m_dAllowableError;
    m_nAllowableSteps = dialog.m_nAllowableSteps;
    // Saved only after the members are updated; if the save fails, the error is shown but the new
    // values stay in the view.
    const std::string error = SaveAdaptiveParameters(path, *this);
    if (!error.empty())
        quarn::gui::MessageBox(this, error, kAppTitle, wxOK);
}
