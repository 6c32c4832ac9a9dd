// The modeller's application object.
#pragma once

#include <memory>

#include <wx/app.h>
#include <wx/cmndata.h>

#include "platform/gui/DocumentTemplate.h"
#include "platform/gui/TestHarness.h"

class CMainFrame;

class CBriselApp : public wxApp {
public:
    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;
    int FilterEvent(wxEvent& event) override;
    // Under the test harness a failed check is reported on standard error and fails the
    // run instead of waiting in a dialog.
    void OnAssertFailure(const wxChar* file, int line, const wxChar* func, const wxChar* cond,
                         const wxChar* msg) override;

    // The printer and paper of "P&rint Setup...", used by every print and preview.
    wxPrintData& GetPrintData() { return *m_printData; }

private:
    // Registers the project document type; its windows are CSplitterView.
    void RegisterTemplate(CMainFrame* frame);
    bool ProcessShellCommand(const std::vector<std::string>& args);

    void OnAppAbout(wxCommandEvent& event);
    void OnFileNew(wxCommandEvent& event);
    void OnFilePrintSetup(wxCommandEvent& event);
    void OnAppExit(wxCommandEvent& event);
    void OnUpdateAppCommand(wxUpdateUIEvent& event);

    quarn::gui::DocumentManager* m_docManager = nullptr;
    std::unique_ptr<quarn::gui::TestHarness> m_harness;
    // Made in OnInit: print data built before the toolkit is up leaves GTK's print
    // settings unmade, and the print and page set-up dialogs then crash.
    std::unique_ptr<wxPrintData> m_printData;

    wxDECLARE_EVENT_TABLE();
};

wxDECLARE_APP(CBriselApp);
