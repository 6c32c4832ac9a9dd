// The main frame's part of the launcher: the result viewer's command, and the children
// that every project window starts, reaped here so that none is left a zombie and the
// status bar tells how each ended.
#include "modeller/ui/MainFrame.h"

#include "modeller/ui/core/BriselTables.h"
#include "modeller/ui/core/CommandIds.h"
#include "modeller/ui/core/LaunchRules.h"
#include "platform/gui/CommandId.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/WindowText.h"

using namespace brisel;

namespace {

constexpr int kReapTimer = 102;  // beside the clock's timer
constexpr int kReapPeriodMs = 250;

}  // namespace

void CMainFrame::BindLaunchCommands() {
    Bind(wxEVT_MENU, &CMainFrame::OnStartResultViewer, this,
         quarn::gui::WxId(ID_RESULT_VIEWER));
    Bind(wxEVT_TIMER, &CMainFrame::OnReapTimer, this, kReapTimer);
}

std::string CMainFrame::StartProgram(const std::string& name,
                                     const quarn::platform::StartRequest& request) {
    const quarn::platform::StartedProcess started = m_children.Start(name, request);
    if (started.pid < 0)
        return started.error;
    if (!m_timers.IsRunning(kReapTimer))
        m_timers.Start(kReapTimer, kReapPeriodMs);
    return {};
}

// Without a document as well: the viewer opens its result files itself, and starts in our
// own folder.
void CMainFrame::OnStartResultViewer(wxCommandEvent&) {
    const quarn::platform::ProgramLookup lookup =
        quarn::platform::FindSuiteProgram(kViewerProgram, kLauncherName);
    std::string error = lookup.error;
    if (error.empty()) {
        quarn::platform::StartRequest request;
        request.program = lookup.path;
        request.args = {lookup.path};
        error = StartProgram(kViewerProgram, request);
    }
    if (!error.empty())
        quarn::gui::MessageBox(this, error, kAppTitle, wxOK);
}

void CMainFrame::OnReapTimer(wxTimerEvent&) {
    // The log's path is bytes, which need not be UTF-8: shown as the title shows a name.
    for (const quarn::platform::FinishedProcess& end : m_children.Poll())
        SetStatusText(quarn::gui::WindowText(FinishedText(end)), 0);
    if (m_children.Running().empty())
        m_timers.Stop(kReapTimer);
}
