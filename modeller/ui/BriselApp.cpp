/*
 * Starts and ends the program. OnInit parses the harness options, sets up the document manager,
 * the main frame and its menu, shows the frame and opens the first document from the command line.
 * OnExit saves the manager's profile and frees it. The event table routes About, New, Print Setup
 * and Exit here, each enabled according to FrameCommandState. Under the test harness, a failed
 * assertion is printed and makes the exit status 1.
 */
#include "modeller/ui/BriselApp.h"

#include <cstdio>

#include <wx/notebook.h>
#include <wx/printdlg.h>

#include "modeller/ui/AboutDlg.h"
#include "modeller/ui/BriselDocument.h"
#include "modeller/ui/core/BriselTables.h"
#include "modeller/ui/core/CommandIds.h"
#include "modeller/ui/core/FrameCommands.h"
#include "modeller/ui/HelpWindow.h"
#include "modeller/ui/MainFrame.h"
#include "modeller/ui/SplashWnd.h"
#include "modeller/ui/SplitterView.h"
#include "platform/gui/MainWindow.h"
#include "platform/gui/ProgramStart.h"

using namespace brisel;

QUARN_IMPLEMENT_WINDOW_PROGRAM(CBriselApp)

wxBEGIN_EVENT_TABLE(CBriselApp, wxApp)
    QUARN_EVT_COMMAND(ID_APP_ABOUT, CBriselApp::OnAppAbout)
    QUARN_EVT_COMMAND(ID_FILE_NEW, CBriselApp::OnFileNew)
    QUARN_EVT_COMMAND(ID_FILE_PRINT_SETUP, CBriselApp::OnFilePrintSetup)
    QUARN_EVT_COMMAND(ID_APP_EXIT, CBriselApp::OnAppExit)
    QUARN_EVT_COMMAND_UI(ID_APP_ABOUT, CBriselApp::OnUpdateAppCommand)
    QUARN_EVT_COMMAND_UI(ID_FILE_NEW, CBriselApp::OnUpdateAppCommand)
    QUARN_EVT_COMMAND_UI(ID_FILE_PRINT_SETUP, CBriselApp::OnUpdateAppCommand)
    QUARN_EVT_COMMAND_UI(ID_APP_EXIT, CBriselApp::OnUpdateAppCommand)
wxEND_EVENT_TABLE()

namespace {

// The length of the recent-file list the document manager keeps.
constexpr int kRecentFiles = 4;
constexpr const char* kProfileName = "Brisel";
constexpr const char* kProfileKey = "Local AppWizard-Generated Applications";

}  // namespace

bool CBriselApp::OnInit() {
    quarn::gui::HarnessOptions options = quarn::gui::ParseHarnessOptions(quarn::gui::ProgramArguments(*this));
    if (!options.error.empty()) {
        std::fprintf(stderr, "Brisel: %s\n", options.error.c_str());
        // Returning false from OnInit ends the program before any window exists.
        return false;
    }
    SetAppDisplayName(kAppTitle);  // the caption of the program's own messages
    m_printData = std::make_unique<wxPrintData>();
    CSplashWnd::SetEnabled(true);
    BindHelpCommands(*this);

    m_docManager = new quarn::gui::DocumentManager(kRecentFiles);
    m_docManager->LoadProfile(kProfileName, kProfileKey);

    auto* frame = new CMainFrame;
    // The frame must exist before the template, which takes it as its parent, and before the menu
    // it builds.
    if (!frame->OnCreate()) {
        frame->Destroy();
        return false;
    }
    RegisterTemplate(frame);
    SetTopWindow(frame);
    wxMenuBar* menu = frame->BuildMainMenu();
    if (!menu) {
        frame->Destroy();
        return false;
    }
    frame->SetMenuBar(menu);

    quarn::gui::ShowMainWindow(*frame, options);
    // The harness answers the messages the first document may already show.
    const std::vector<std::string> shellArgs = options.rest;
    // options is moved into the harness here, which is why the remaining arguments were copied
    // first.
    m_harness = std::make_unique<quarn::gui::TestHarness>(std::move(options), frame, frame);
    if (!ProcessShellCommand(shellArgs)) {
        frame->Destroy();
        return false;
    }
    frame->Update();
    // Started only after the first document is open and the frame has been repainted.
    m_harness->Start();
    return true;
}

void CBriselApp::RegisterTemplate(CMainFrame* frame) {
    new quarn::gui::DocumentTemplate(
        m_docManager, kAppTitle, "*.*", "", "Brisel Project", frame,
        [] { return new BriselDocument; },
        [](quarn::gui::DocumentParentFrame* parent, wxDocument* doc, wxView* view)
            -> quarn::gui::DocumentWindow* {
            // Each document's window is a page in the parent's notebook; if its client cannot be
            // created, the window is destroyed and null is returned.
            auto* window = new CSplitterView(parent->GetClientNotebook(), doc, view);
            if (!window->OnCreateClient()) {
                window->Destroy();
                return nullptr;
            }
            return window;
        });
}

bool CBriselApp::ProcessShellCommand(const std::vector<std::string>& args) {
    if (args.empty())
        return m_docManager->CreateNewDocument() != nullptr;
    // A project opens in a new window as Open project opens it; any other file is read as
    // the framework's document archive. Either is named by the bytes of its path.
    const std::string& path = args.front();
    auto* doc = dynamic_cast<BriselDocument*>(m_docManager->CreateNewDocument());
    if (!doc)
        return false;
    // A file that cannot be opened ends the start; the message has said why.
    const std::string ending = ".proj";
    // Only a path longer than ".proj" and ending in it counts: "a.proj" opens as a project, while
    // ".proj" alone or "a.PROJ" opens as an archive.
    if (path.size() > ending.size() && path.compare(path.size() - ending.size(), ending.size(), ending) == 0)
        return doc->OpenProject(path, doc->GetWindowLink()) != 0;
    if (!doc->OpenArchive(path))
        return false;
    // Only an archive opened here is added to the recent files.
    m_docManager->AddRecentFile(path);
    return true;
}

int CBriselApp::OnRun() {
    const int status = wxApp::OnRun();
    // A harness failure makes the status 1 whatever the loop returned.
    return m_harness && m_harness->Failed() ? 1 : status;
}

int CBriselApp::OnExit() {
    // The harness goes first, and the profile is saved before the manager is deleted.
    m_harness.reset();
    if (m_docManager) {
        m_docManager->SaveProfile();
        delete m_docManager;
        m_docManager = nullptr;
    }
    return wxApp::OnExit();
}

int CBriselApp::FilterEvent(wxEvent& event) {
    // The splash window and the help button get each event first; Event_Skip lets the event go on
    // as usual.
    if (CSplashWnd::FilterAppMessage(event) || HandleHelpButton(event))
        return Event_Processed;
    return Event_Skip;
}

void CBriselApp::OnAssertFailure(const wxChar* file, int line, const wxChar* func,
                                  const wxChar* cond, const wxChar* msg) {
    if (!quarn::gui::TestHarness::Active()) {
        // Without the harness, wx's usual assertion handling runs.
        wxApp::OnAssertFailure(file, line, func, cond, msg);
        return;
    }
    std::fprintf(stderr, "Brisel: assertion \"%s\" failed in %s (%s:%d): %s\n",
                 wxString(cond).utf8_str().data(), wxString(func).utf8_str().data(),
                 wxString(file).utf8_str().data(), line, wxString(msg).utf8_str().data());
    // The run goes on, and OnRun then returns 1.
    quarn::gui::TestHarness::Active()->MarkFailed();
}

void CBriselApp::OnAppAbout(wxCommandEvent&) {
    CAboutDlg dialog(GetTopWindow());
    dialog.ShowModal();
}

void CBriselApp::OnFileNew(wxCommandEvent&) { m_docManager->CreateNewDocument(); }

void CBriselApp::OnFilePrintSetup(wxCommandEvent&) {
    // GTK's page set-up dialog holds the printer's paper and orientation choices.
    wxPageSetupDialogData data(*m_printData);
    // The copy is edited, so the stored print data changes only on OK.
    wxPageSetupDialog dialog(GetTopWindow(), &data);
    if (dialog.ShowModal() == wxID_OK)
        *m_printData = dialog.GetPageSetupDialogData().GetPrintData();
}

void CBriselApp::OnAppExit(wxCommandEvent&) {
    // Closing the frame lets its own close handling run instead of quitting at once.
    if (wxWindow* frame = GetTopWindow())
        frame->Close();
}

void CBriselApp::OnUpdateAppCommand(wxUpdateUIEvent& event) {
    // FrameFlags are empty, so the answer depends on the command alone.
    const CommandState state = FrameCommandState(quarn::gui::CommandOf(event.GetId()), FrameFlags{});
    event.Enable(state.enabled);
}
