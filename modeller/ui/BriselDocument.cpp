/*
 * The framework's document of a project window, which is also the model's document. Project
 * commands reach the window through a WindowLink that the document owns; it chooses files, shows
 * messages, sets the title and refreshes the panes. OnOpenProject works in a fixed order: choose
 * the path, settle unsaved work, end the running command, then open. Titles are kept apart from
 * the framework's file naming: m_title starts as the program's name, the framework's renaming
 * resets it, and only SetDisplayTitle puts the project's name in. Archive reading goes through
 * ReadArchive, which reports each failure in a message box and returns false.
 */
#include "modeller/ui/BriselDocument.h"

#include <wx/notebook.h>

#include "modeller/ui/core/BriselTables.h"
#include "platform/gui/CommandId.h"
#include "platform/gui/CommandRouting.h"
#include "modeller/ui/core/CommandIds.h"
#include "modeller/ui/core/ModelCommands.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/DocumentTemplate.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/WindowText.h"
#include "modeller/model/ModelArchive.h"
#include "modeller/model/TextFormat.h"
#include "modeller/ui/Displacementview.h"
#include "modeller/ui/QuarnTreeView.h"
#include "modeller/ui/SmallDialogCommands.h"
#include "modeller/ui/SplitterView.h"
#include "modeller/ui/UnsavedWork.h"

using namespace brisel::model;

using namespace brisel;

// Two check items share one update handler, which tells them apart by command id.
wxBEGIN_EVENT_TABLE(BriselDocument, wxDocument)
    QUARN_EVT_COMMAND(ID_FILE_OPEN, BriselDocument::OnOpenProject)
    QUARN_EVT_COMMAND_UI(ID_FILE_OPEN, BriselDocument::OnUpdateOpenProject)
    QUARN_EVT_COMMAND_UI(ID_DOCUMENT_CHECK_33116, BriselDocument::OnUpdateDocumentCheck)
    QUARN_EVT_COMMAND_UI(ID_FINAL_DEFORMED_DOMAIN, BriselDocument::OnUpdateDocumentCheck)
wxEND_EVENT_TABLE()

namespace {

// Puts the project code's ProjectWindow calls onto this document and its window. It holds a
// reference back to the document, which owns it, so the two live and die together.
class WindowLink : public ProjectWindow {
public:
    explicit WindowLink(BriselDocument& doc) : m_doc(doc) {}

    // Only *.proj files are offered, starting in `folder`; false when no file name comes back, and
    // OnOpenProject then stops.
    bool ChooseProjectToOpen(const std::string& folder, std::string& path) override {
        quarn::gui::FileRequest request;
        request.filter = "*.proj|*.proj";
        request.defaultExtension = "proj";
        request.folder = folder;
        return quarn::gui::AskFileName(Parent(), request, path);
    }

    // An empty caption falls back to the program's title.
    void ShowMessage(const std::string& text, const std::string& caption) override {
        quarn::gui::MessageBox(Parent(), text, caption.empty() ? kAppTitle : caption, wxOK);
    }

    void SetDisplayTitle(const std::string& title) override { m_doc.SetDisplayTitle(title); }

    // The tree is rebuilt first, then the drawing view is fitted to the new model and repainted
    // without erasing. UpdateAllViews runs even when there is no project window.
    void ModelReplaced() override {
        if (CSplitterView* window = m_doc.GetProjectWindow()) {
            window->GetTreeView()->RebuildTree();
            if (CDisplacementview* view = window->GetDrawingView()) {
                view->FitOpenedModel(m_doc);
                view->Refresh(false);
            }
        }
        m_doc.UpdateAllViews();
    }

private:
    // Null while the document has no project window; the dialogs then open with no parent.
    wxWindow* Parent() const { return m_doc.GetProjectWindow(); }

    BriselDocument& m_doc;
};

}  // namespace

// The link is built from *this, so it refers to this document for its whole life.
BriselDocument::BriselDocument()
    : m_title(kAppTitle), m_windowLink(std::make_unique<WindowLink>(*this)) {
    BindSmallDialogCommands(*this);
}

BriselDocument::~BriselDocument() = default;

// The framework's name for the document is m_title, not the file name it holds.
wxString BriselDocument::GetUserReadableName() const { return quarn::gui::WindowText(m_title); }

// Calls the base class directly: this class's own OnChangeFilename would set m_title back to the
// program's name.
void BriselDocument::SetDisplayTitle(const std::string& title) {
    m_title = title;
    wxDocument::OnChangeFilename(true);
}

// Null unless the first view is a WindowView whose window is a CSplitterView.
CSplitterView* BriselDocument::GetProjectWindow() const {
    const auto* view = dynamic_cast<const quarn::gui::WindowView*>(GetFirstView());
    return view ? dynamic_cast<CSplitterView*>(view->GetWindow()) : nullptr;
}

void BriselDocument::OnOpenProject(wxCommandEvent&) {
    // Only a project window with its model tree can show what is read.
    CSplitterView* window = GetProjectWindow();
    if (!window)
        return;
    // The project is chosen first, then the work it would replace is saved or let go.
    std::string path;
    if (!m_windowLink->ChooseProjectToOpen(m_strProjectFolder, path) ||
        !ConfirmUnsavedWork(*this, window))
        return;
    // Nothing half made by the running command may outlive the model it refers to.
    if (CDisplacementview* view = window->GetDrawingView())
        brisel::EndRunningCommand(*this, *view);
    OpenProject(path, *m_windowLink);
}

// Whatever ConfirmUnsavedWork returns goes to the framework; false keeps the document open.
bool BriselDocument::OnSaveModified() {
    CSplitterView* window = GetProjectWindow();
    // The question names no project: the window it is about comes to the front first.
    if (IsModified() && window)
        if (auto* frame = dynamic_cast<quarn::gui::DocumentParentFrame*>(wxGetTopLevelParent(window)))
            if (wxNotebook* pages = frame->GetClientNotebook()) {
                // A window not among the notebook's pages, or already the selected one, leaves the
                // selection as it is.
                const int page = pages->FindPage(window);
                if (page != wxNOT_FOUND && page != pages->GetSelection())
                    pages->SetSelection(std::size_t(page));
            }
    return ConfirmUnsavedWork(*this, window);
}

// Open Project is enabled at all times, even with no window, though OnOpenProject then does
// nothing.
void BriselDocument::OnUpdateOpenProject(wxUpdateUIEvent& event) { event.Enable(true); }

// The framework calls this each time it gives the document a file name, so after its open or save
// the title is the program's name again.
void BriselDocument::OnChangeFilename(bool notifyViews) {
    m_title = kAppTitle;
    wxDocument::OnChangeFilename(notifyViews);
}

// The name is passed on as its UTF-8 bytes.
bool BriselDocument::DoOpenDocument(const wxString& file) { return ReadArchive(file.utf8_string()); }

// Unlike the framework's open, no file name is set here, so OnChangeFilename is not called and the
// title stays as it was.
bool BriselDocument::OpenArchive(const std::string& path) {
    if (!ReadArchive(path))
        return false;
    // What the framework's open does after the read; the title stays the program's.
    Modify(false);
    UpdateAllViews();
    return true;
}

// There are two failures, a file that cannot be read and bytes that Serialize rejects; each gets
// its own error box with no parent window.
bool BriselDocument::ReadArchive(const std::string& path) {
    // Only a regular file: a named pipe would hold the start up, a device never ends.
    std::string bytes;
    if (const quarn::platform::InputCheck check = ReadTextFile(path, bytes); !check) {
        quarn::gui::MessageBox(nullptr, "Unable to open file\n'" + path + "' " + check.Text(),
                               kAppTitle, wxOK | wxICON_ERROR);
        return false;
    }
    ArchiveReader archive(bytes);
    if (!Serialize(archive)) {
        quarn::gui::MessageBox(nullptr,
                               "The file is not a drawing of " + std::string(kAppTitle) +
                                   " or it is cut short\n'" + path + "'",
                               kAppTitle, wxOK | wxICON_ERROR);
        return false;
    }
    return true;
}

// ID_DOCUMENT_CHECK_33116 reads m_nDocumentCheck33116; any other id bound here reads
// m_nFinalDeformedDomain. Any nonzero value shows a tick.
void BriselDocument::OnUpdateDocumentCheck(wxUpdateUIEvent& event) {
    // No command goes with these marks, so their items stay greyed.
    const int command = quarn::gui::CommandOf(event.GetId());
    event.Enable(false);
    event.Check((command == ID_DOCUMENT_CHECK_33116 ? m_nDocumentCheck33116
                                                    : m_nFinalDeformedDomain) != 0);
}
