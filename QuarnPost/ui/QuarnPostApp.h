// The viewer's application object: one document, one main frame, the recent files and the
// printer settings for the whole run.
#pragma once

#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/cmndata.h>

#include "QuarnPost/core/DocumentHost.h"
#include "platform/RecentFiles.h"
#include "platform/gui/TestHarness.h"

class CMainFrame;

namespace quarn::post {
class CQuarnPostDoc;
}

class CQuarnPostApp : public wxApp, public quarn::post::DocumentHost {
public:
    CQuarnPostApp();
    ~CQuarnPostApp() override;

    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;
    // Under the test harness a failed check is reported on standard error and fails the
    // run instead of waiting in a dialog.
    void OnAssertFailure(const wxChar* file, int line, const wxChar* func, const wxChar* cond,
                         const wxChar* msg) override;

    bool InitInstance();
    // Opens a result file into the one document, as File Open, a recent file, the command
    // line and a drop do; a refused file leaves what is shown as it was.
    bool OpenDocumentFile(const std::string& path);

private:
    // DocumentHost
    void ShowMessage(const std::string& text) override;
    void ShowStatus(const std::string& text) override;
    bool AskYesNo(const std::string& question) override;
    void EnableMainMenu() override;

    void LoadRecentFiles();
    void SaveRecentFiles() const;

    void OnAppAbout(wxCommandEvent& event);
    void OnFileNew(wxCommandEvent& event);
    void OnFileOpen(wxCommandEvent& event);
    void OnFilePrintSetup(wxCommandEvent& event);
    void OnAppExit(wxCommandEvent& event);
    void OnRecentFile(wxCommandEvent& event);
    void OnUpdateAppCommand(wxUpdateUIEvent& event);

    std::unique_ptr<quarn::post::CQuarnPostDoc> m_doc;
    quarn::platform::RecentFileList m_recent;
    // Made once the toolkit is up: print data made before that holds a printer setting the
    // print dialogs cannot use.
    std::unique_ptr<wxPrintData> m_printData;
    CMainFrame* m_frame = nullptr;  // owned by wx
    std::unique_ptr<quarn::gui::TestHarness> m_harness;
    std::string m_lastMessage;
};

wxDECLARE_APP(CQuarnPostApp);
