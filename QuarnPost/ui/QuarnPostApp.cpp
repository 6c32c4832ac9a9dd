/*
 * Runs the viewer's application object. It checks the test-harness options, then makes the print
 * data, the single document and the main frame. After that it either opens a file from the command
 * line or starts an empty document, and then starts the harness. Every open (File Open, a
 * recent-file item, a drop or the command line) goes through OpenDocumentFile, which ends the
 * view's interaction, loads the file, records and saves the recent list, and lets the frame
 * refresh. The object also serves the document as its DocumentHost, passing messages, status text
 * and the main-menu switch to the frame.
 */
#include "QuarnPost/ui/QuarnPostApp.h"

#include <cstdio>

#include <wx/dnd.h>
#include <wx/image.h>
#include <wx/printdlg.h>

#include "QuarnPost/core/CommandIds.h"
#include "QuarnPost/core/FrameRules.h"
#include "QuarnPost/core/QuarnPostDoc.h"
#include "QuarnPost/core/QuarnPostTables.h"
#include "QuarnPost/ui/AboutDlg.h"
#include "QuarnPost/ui/MainFrame.h"
#include "QuarnPost/ui/ResultViewWindow.h"
#include "platform/PathNames.h"
#include "platform/gui/CommandId.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/DocumentTemplate.h"
#include "platform/gui/MainWindow.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/ProgramStart.h"
#include "platform/gui/WindowText.h"

using namespace quarn::post;
using quarn::gui::CommandOf;
using quarn::gui::WxId;

QUARN_IMPLEMENT_WINDOW_PROGRAM(CQuarnPostApp)

namespace {

// A file dropped on the main window opens as File Open opens it.
class FileDrop : public wxFileDropTarget {
public:
    explicit FileDrop(CQuarnPostApp& app) : app_(app) {}
    // With one document, only the first of several dropped files is opened, and an empty drop is
    // refused.
    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& files) override {
        if (files.empty()) return false;
        return app_.OpenDocumentFile(files[0].utf8_string());
    }

private:
    CQuarnPostApp& app_;
};

// The viewer's entries are File1 to File4.
constexpr const char* kRecentEntryPrefix = "File";

}  // namespace

// The recent list holds kRecentFileCount paths, and the recent-file commands are bound as one id
// range of that same length, so menu item k maps to the k-th path. Update handlers are bound only
// for these application commands.
CQuarnPostApp::CQuarnPostApp() : m_recent(kRecentFileCount) {
    Bind(wxEVT_MENU, &CQuarnPostApp::OnAppAbout, this, WxId(ID_APP_ABOUT));
    Bind(wxEVT_MENU, &CQuarnPostApp::OnFileNew, this, WxId(ID_FILE_NEW));
    Bind(wxEVT_MENU, &CQuarnPostApp::OnFileOpen, this, WxId(ID_FILE_OPEN));
    Bind(wxEVT_MENU, &CQuarnPostApp::OnFilePrintSetup, this, WxId(ID_FILE_PRINT_SETUP));
    Bind(wxEVT_MENU, &CQuarnPostApp::OnAppExit, this, WxId(ID_APP_EXIT));
    Bind(wxEVT_MENU, &CQuarnPostApp::OnRecentFile, this, WxId(ID_FILE_MRU_FILE1),
         WxId(ID_FILE_MRU_FILE1 + kRecentFileCount - 1));
    for (int id : {ID_APP_ABOUT, ID_FILE_NEW, ID_FILE_OPEN, ID_APP_EXIT})
        Bind(wxEVT_UPDATE_UI, &CQuarnPostApp::OnUpdateAppCommand, this, WxId(id));
    Bind(wxEVT_UPDATE_UI, &CQuarnPostApp::OnUpdateAppCommand, this, WxId(ID_FILE_MRU_FILE1),
         WxId(ID_FILE_MRU_FILE1 + kRecentFileCount - 1));
}

CQuarnPostApp::~CQuarnPostApp() = default;

bool CQuarnPostApp::OnInit() { return InitInstance(); }

// Order matters here. A bad option ends the program with a line on stderr before any window
// exists. Image handlers are installed before menus and cursors build pictures, and the recent
// list is loaded before the frame that shows it.
bool CQuarnPostApp::InitInstance() {
    quarn::gui::HarnessOptions options = quarn::gui::ParseHarnessOptions(quarn::gui::ProgramArguments(*this));
    if (!options.error.empty()) {
        std::fprintf(stderr, "QuarnPost: %s\n", options.error.c_str());
        return false;
    }
    SetAppName(kAppName);
    SetAppDisplayName(kAppName);  // the caption of the program's own messages
    wxInitAllImageHandlers();
    LoadRecentFiles();

    m_printData = std::make_unique<wxPrintData>();
    m_doc = std::make_unique<CQuarnPostDoc>(*this);
    m_frame = new CMainFrame(*m_doc, m_recent, *m_printData);
    // A frame that cannot build its parts is destroyed here, and the false result from OnInit ends
    // the program.
    if (!m_frame->OnCreate()) {
        m_frame->Destroy();
        m_frame = nullptr;
        return false;
    }
    SetTopWindow(m_frame);
    quarn::gui::ShowMainWindow(*m_frame, options);
    m_frame->SetDropTarget(new FileDrop(*this));
    // The first file is fitted to the view's final size: let the toolkit lay the shown
    // frame out first.
    wxYield();

    // The harness answers the messages the first file may already show.
    const std::vector<std::string> rest = options.rest;
    // The harness takes the options by move, which is why the remaining arguments were copied out
    // on the line before.
    m_harness = std::make_unique<quarn::gui::TestHarness>(std::move(options), m_frame, m_frame);
    // A command-line file that fails to open ends start-up. The last message shown goes to stderr,
    // or the path itself when no message was shown, and the harness is released before the frame
    // it points at is destroyed.
    if (!rest.empty() && !OpenDocumentFile(rest.front())) {
        std::fprintf(stderr, "QuarnPost: %s\n", m_lastMessage.empty() ? rest.front().c_str() : m_lastMessage.c_str());
        m_harness.reset();
        m_frame->Destroy();
        m_frame = nullptr;
        return false;
    }
    if (rest.empty()) {
        // With no file named, the document starts empty and the frame shows that state, so the
        // harness starts from a defined view.
        m_doc->OnNewDocument();
        m_frame->OnDocumentChanged();
    }
    m_frame->Update();
    m_harness->Start();
    return true;
}

bool CQuarnPostApp::OpenDocumentFile(const std::string& path) {
    // Returns false before start-up has made the document and the frame.
    if (!m_doc || !m_frame) return false;
    // The path as the user gave it, made absolute for the recent list and kept as bytes,
    // which name the file whatever the locale; never shortened as text, since "link/.." is
    // where the link leads and up, not where the link is.
    const std::string absolute = quarn::platform::AbsolutePath(path);
    // The picks and an animation point into the records the open replaces.
    if (ResultViewWindow* view = m_frame->GetResultView()) view->EndInteraction();
    // A refused file returns before the recent list changes, so only files that opened are added
    // to it.
    if (!m_doc->OnOpenDocument(absolute)) return false;
    m_recent.Add(absolute);
    // The list is written out on every successful open, not only at the end of the run.
    SaveRecentFiles();
    m_frame->OnDocumentChanged();
    return true;
}

int CQuarnPostApp::OnRun() {
    const int status = wxApp::OnRun();
    // The harness's verdict overrides the loop's status: a failed harness makes the exit status 1,
    // whatever the loop returned.
    return m_harness && m_harness->Failed() ? 1 : status;
}

int CQuarnPostApp::OnExit() {
    // The harness is released before the base class's clean-up runs.
    m_harness.reset();
    return wxApp::OnExit();
}

void CQuarnPostApp::OnAssertFailure(const wxChar* file, int line, const wxChar* func, const wxChar* cond,
                                    const wxChar* msg) {
    // With no active harness the default wx handling runs. Otherwise the assertion is printed in
    // UTF-8 and the run carries on, marked as failed.
    if (!quarn::gui::TestHarness::Active()) {
        wxApp::OnAssertFailure(file, line, func, cond, msg);
        return;
    }
    std::fprintf(stderr, "QuarnPost: assertion \"%s\" failed in %s (%s:%d): %s\n", wxString(cond).utf8_str().data(),
                 wxString(func).utf8_str().data(), wxString(file).utf8_str().data(), line,
                 wxString(msg).utf8_str().data());
    quarn::gui::TestHarness::Active()->MarkFailed();
}

void CQuarnPostApp::ShowMessage(const std::string& text) {
    // The text is kept so that a failed command-line open can report the reason on stderr.
    m_lastMessage = text;
    quarn::gui::MessageBox(m_frame, text, kAppName, wxOK | wxICON_EXCLAMATION);
}

void CQuarnPostApp::ShowStatus(const std::string& text) {
    // Status text always goes to the status bar's first pane.
    if (m_frame) m_frame->SetStatusText(quarn::gui::WindowText(text), 0);
}

bool CQuarnPostApp::AskYesNo(const std::string& question) {
    return quarn::gui::MessageBox(m_frame, question, kAppName, wxYES_NO | wxICON_QUESTION) == wxYES;
}

void CQuarnPostApp::EnableMainMenu() {
    if (m_frame) m_frame->EnableMainMenu();
}

void CQuarnPostApp::LoadRecentFiles() {
    quarn::gui::ReadRecentFiles(kAppName, quarn::gui::RecentFilesGroup(kProfileKey), kRecentEntryPrefix, m_recent);
}

void CQuarnPostApp::SaveRecentFiles() const {
    quarn::gui::WriteRecentFiles(kAppName, quarn::gui::RecentFilesGroup(kProfileKey), kRecentEntryPrefix, m_recent);
}

void CQuarnPostApp::OnAppAbout(wxCommandEvent&) {
    CAboutDlg dialog(m_frame);
    dialog.ShowModal();
}

void CQuarnPostApp::OnFileNew(wxCommandEvent&) {
    // As before an open, the view's interaction ends first. A refused new document leaves the path
    // and the frame as they were; otherwise the path is cleared before the frame updates, so no
    // file is shown.
    if (ResultViewWindow* view = m_frame->GetResultView()) view->EndInteraction();
    if (!m_doc->OnNewDocument()) return;
    m_doc->FilePath.clear();
    m_frame->OnDocumentChanged();
}

void CQuarnPostApp::OnFileOpen(wxCommandEvent&) {
    const DocumentTemplateFields fields = SplitDocumentTemplate(kDocumentTemplateString);
    quarn::gui::FileRequest request;
    // "Quarn Data Files (*.out; *.msg)" with the patterns of its extensions, then all files.
    std::string patterns;
    // Splits the template's extension list on ';' and puts '*' before each piece, so ".out;.msg"
    // gives "*.out;*.msg". start runs up to size() inclusive so that the last piece, which has no
    // ';' after it, is taken. Empty pieces from a doubled or trailing ';' fail end > start and are
    // skipped.
    for (std::size_t start = 0; start <= fields.filterExtension.size();) {
        const std::size_t end = std::min(fields.filterExtension.find(';', start), fields.filterExtension.size());
        if (end > start) patterns += (patterns.empty() ? "*" : ";*") + fields.filterExtension.substr(start, end - start);
        start = end + 1;
    }
    // wx filters are description|patterns pairs. The data files come first so they are the default
    // choice, and the dialog opens in the folder of the last document.
    request.filter = fields.filterName + "|" + patterns + "|All Files (*.*)|*";
    request.folder = m_doc->FileFolder;
    std::string path;
    if (quarn::gui::AskFileName(m_frame, request, path)) OpenDocumentFile(path);
}

void CQuarnPostApp::OnFilePrintSetup(wxCommandEvent&) {
    // GTK's page set-up dialog holds the printer's paper and orientation choices.
    if (!m_printData) return;
    // The dialog edits a copy. Only OK writes back into the shared print data, which the frame and
    // the view also hold by reference.
    wxPageSetupDialogData data(*m_printData);
    wxPageSetupDialog dialog(m_frame, &data);
    if (dialog.ShowModal() == wxID_OK) *m_printData = dialog.GetPageSetupDialogData().GetPrintData();
}

void CQuarnPostApp::OnAppExit(wxCommandEvent&) {
    if (m_frame) m_frame->Close();
}

void CQuarnPostApp::OnRecentFile(wxCommandEvent& event) {
    // The item's offset from the first recent-file id is the list index. An index past the end of
    // the list does nothing, and so does an id below the range, which wraps to a huge value.
    const std::size_t k = std::size_t(CommandOf(event.GetId()) - ID_FILE_MRU_FILE1);
    if (k < m_recent.Paths().size()) OpenDocumentFile(m_recent.Paths()[k]);
}

void CQuarnPostApp::OnUpdateAppCommand(wxUpdateUIEvent& event) {
    const int command = CommandOf(event.GetId());
    // The frame rules are asked with every flag at its default.
    const CommandState state = FrameCommandState(command, FrameFlags{});
    bool enabled = state.enabled;
    // The "Recent File" place holder of an empty list is greyed.
    if (command >= ID_FILE_MRU_FILE1 && command < ID_FILE_MRU_FILE1 + kRecentFileCount)
        enabled = std::size_t(command - ID_FILE_MRU_FILE1) < m_recent.Paths().size();
    event.Enable(enabled);
}
