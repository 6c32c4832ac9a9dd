/*
 * Keeps one help viewer, built on first use, and opens it at pages. ShowHelpPage asks Help for the
 * viewer. On its first call Help registers an archive handler, loads the book that sits beside the
 * executable and hooks the top window's destruction to drop the viewer; later calls reuse it.
 * ShowHelpContext maps a context number to a page name, and HandleHelpButton maps a button clicked
 * inside a dialog to a context. BindHelpCommands routes the always-enabled Topics command to the
 * topics page. A failed load is not stored, so each later request tries the book again and reports
 * again.
 */
#include "modeller/ui/HelpWindow.h"

#include <memory>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/fs_arc.h>
#include <wx/html/helpctrl.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

#include "modeller/ui/core/CommandIds.h"
#include "modeller/ui/core/HelpBook.h"
#include "platform/gui/CommandId.h"
#include "platform/gui/MessageBox.h"

namespace {

// The viewer and its book, made on first use. It lives until the main window goes: its
// own window has no parent, so it must not outlive the program's.
std::unique_ptr<wxHtmlHelpController> g_help;

wxString BookPath() {
    const wxFileName program(wxStandardPaths::Get().GetExecutablePath());
    return wxFileName(program.GetPath(), brisel::kHelpBookFile).GetFullPath();
}

wxHtmlHelpController* Help() {
    if (g_help)
        return g_help.get();
    wxWindow* top = wxTheApp->GetTopWindow();
    // The book is read as an archive through the file system, so an archive handler is added
    // unless one already claims such a path.
    if (!wxFileSystem::HasHandlerForPath("book.htb#zip:index.html"))
        wxFileSystem::AddHandler(new wxArchiveFSHandler);
    const wxString path = BookPath();
    auto help = std::make_unique<wxHtmlHelpController>(wxHF_DEFAULT_STYLE);
    bool added = false;
    {
        // The reason is told below, in one message, not in the library's log windows.
        wxLogNull quiet;
        // The readable check runs first, so AddBook is never called on a missing file; either
        // failure leaves added false.
        added = wxFileName::IsFileReadable(path) && help->AddBook(wxFileName(path));
    }
    if (!added) {
        quarn::gui::MessageBox(top, "The help book " + path.utf8_string() + " could not be read.",
                               "", wxOK | wxICON_ERROR);
        // Nothing is kept on failure, so the next request loads the book again and shows the
        // message again.
        return nullptr;
    }
    help->SetTitleFormat("Quarn2D Help: %s");
    if (top)
        top->Bind(wxEVT_DESTROY, [top](wxWindowDestroyEvent& event) {
            event.Skip();
            // Only the top window's own destroy event drops the viewer; Skip lets other handlers
            // still see the event.
            if (event.GetEventObject() == top)
                g_help.reset();
        });
    g_help = std::move(help);
    return g_help.get();
}

void OnHelpTopics(wxCommandEvent&) { ShowHelpPage(brisel::kHelpTopicsPage); }

void OnUpdateHelpTopics(wxUpdateUIEvent& event) { event.Enable(true); }

}  // namespace

bool ShowHelpPage(const std::string& page) {
    wxHtmlHelpController* help = Help();
    return help && help->Display(wxString::FromUTF8(page));
}

bool ShowHelpContext(int context) {
    const std::string page = brisel::HelpPageOf(context);
    return !page.empty() && ShowHelpPage(page);
}

void BindHelpCommands(wxApp& app) {
    const int id = quarn::gui::WxId(brisel::ID_HELP_TOPICS);
    app.Bind(wxEVT_MENU, &OnHelpTopics, id);
    app.Bind(wxEVT_UPDATE_UI, &OnUpdateHelpTopics, id);
}

bool HandleHelpButton(wxEvent& event) {
    if (event.GetEventType() != wxEVT_BUTTON)
        return false;
    const int context = brisel::HelpContextOfControl(event.GetId());
    auto* button = dynamic_cast<wxWindow*>(event.GetEventObject());
    // A zero context means the control has no help page, and a button outside a dialog is left to
    // other handlers.
    if (!context || !button || !dynamic_cast<wxDialog*>(wxGetTopLevelParent(button)))
        return false;
    ShowHelpContext(context);
    return true;
}
