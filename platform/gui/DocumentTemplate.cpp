/*
 * Ties wx's document/view framework to the program's document windows and keeps the recent-file
 * list in the user's configuration file. DocumentTemplate makes documents through one factory and
 * a WindowView for each of them. The view builds its DocumentWindow through a second factory and
 * registers it with the parent frame. On close or destruction the view removes the window from the
 * frame and destroys it. DocumentManager keeps a RecentFileList of paths as bytes in place of wx's
 * file history; LoadProfile reads it and stores the name and key that SaveProfile writes back
 * under.
 */
#include "platform/gui/DocumentTemplate.h"

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

#include "platform/PathSetting.h"
#include "platform/gui/CommandRouting.h"

namespace quarn::gui {

WindowView::WindowView(DocumentParentFrame* frame, DocumentWindowFactory factory)
    : m_frame(frame), m_factory(std::move(factory)) {}

WindowView::~WindowView() { ReleaseWindow(); }

// Fails when the base class fails, no factory was given or the factory returns null. On success
// the window becomes the view's frame, is added to the parent frame under the document's readable
// name, and the view is activated.
bool WindowView::OnCreate(wxDocument* doc, long flags) {
    if (!wxView::OnCreate(doc, flags) || !m_factory)
        return false;
    m_window = m_factory(m_frame, doc, this);
    if (!m_window)
        return false;
    SetFrame(m_window);
    m_frame->AddDocumentWindow(m_window, doc->GetUserReadableName());
    Activate(true);
    return true;
}

// Nothing is drawn here; the document window paints itself.
void WindowView::OnDraw(wxDC*) {}

void WindowView::OnUpdate(wxView*, wxObject*) {
    if (m_window)
        m_window->OnDocumentUpdate();
}

// When the base class refuses to close, the window stays as it is.
bool WindowView::OnClose(bool deleteWindow) {
    if (!wxView::OnClose(deleteWindow))
        return false;
    Activate(false);
    // Without deleteWindow the window stays until the destructor releases it.
    if (deleteWindow)
        ReleaseWindow();
    return true;
}

void WindowView::OnChangeFilename() {
    if (m_window && GetDocument())
        m_frame->SetDocumentWindowTitle(m_window, GetDocument()->GetUserReadableName());
}

// m_window is cleared first, so a second call (OnClose, then the destructor) does nothing. The
// window is unset as frame and removed from the parent frame before Destroy.
void WindowView::ReleaseWindow() {
    if (!m_window)
        return;
    DocumentWindow* window = m_window;
    m_window = nullptr;
    SetFrame(nullptr);
    m_frame->RemoveDocumentWindow(window);
    window->Destroy();
}

DocumentTemplate::DocumentTemplate(wxDocManager* manager, const wxString& description,
                                   const wxString& filter, const wxString& extension,
                                   const wxString& typeName, DocumentParentFrame* frame,
                                   DocumentFactory makeDocument, DocumentWindowFactory makeWindow)
    : wxDocTemplate(manager, description, filter, wxEmptyString, extension, typeName, typeName,
                    nullptr, nullptr, wxTEMPLATE_VISIBLE),
      m_frame(frame),
      m_makeDocument(std::move(makeDocument)),
      m_makeWindow(std::move(makeWindow)) {}

// Null when no document factory was given.
wxDocument* DocumentTemplate::DoCreateDocument() {
    return m_makeDocument ? m_makeDocument() : nullptr;
}

// Each view gets its own copy of the window factory.
wxView* DocumentTemplate::DoCreateView() { return new WindowView(m_frame, m_makeWindow); }

// Initialize runs here, not in the base constructor, so the virtual OnCreateFileHistory dispatches
// to this class and no wx file history is made.
DocumentManager::DocumentManager(int recentFiles)
    : wxDocManager(0, false), m_recent(static_cast<std::size_t>(recentFiles)) {
    Initialize();
}

// The user's configuration file of the application, in the XDG configuration folder.
std::unique_ptr<wxFileConfig> OpenProfile(const wxString& appName, bool forWriting) {
    // Set before every open, so the configuration file always lives in the XDG folder.
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
    // The configuration folder may not exist yet on a fresh account.
    if (forWriting)
        wxFileName::Mkdir(wxStandardPaths::Get().GetUserConfigDir(), wxS_DIR_DEFAULT,
                          wxPATH_MKDIR_FULL);
    return std::make_unique<wxFileConfig>(appName, wxEmptyString, wxEmptyString, wxEmptyString,
                                          wxCONFIG_USE_LOCAL_FILE);
}

namespace {

wxString EntryName(const wxString& prefix, std::size_t index) {
    // Entry names count from 1: index 0 with prefix "file" gives "file1".
    return prefix + wxString::Format("%zu", index + 1);
}

// The modeller's entries are named as the toolkit's history named them, so that a list an
// earlier version kept still reads.
constexpr const char* kRecentEntryPrefix = "file";

}  // namespace

// For key "Modeller" the group is "/Modeller/Recent File List".
wxString RecentFilesGroup(const wxString& key) { return "/" + key + "/Recent File List"; }

void ReadRecentFiles(const wxString& appName, const wxString& group, const wxString& prefix,
                     quarn::platform::RecentFileList& list) {
    auto config = OpenProfile(appName, false);
    // A path is a file's name, not a template: "$HOME.out" names the file of that name.
    config->SetExpandEnvVars(false);
    config->SetPath(group);
    // Oldest first, so that the newest ends at the front.
    for (std::size_t k = list.Capacity(); k-- > 0;) {
        wxString text;
        if (config->Read(EntryName(prefix, k), &text) && !text.empty())
            list.Add(quarn::platform::PathFromSettingText(text.utf8_string()));
    }
}

void WriteRecentFiles(const wxString& appName, const wxString& group, const wxString& prefix,
                      const quarn::platform::RecentFileList& list) {
    auto config = OpenProfile(appName, true);
    // Deleting the group first keeps entries from an earlier, longer list from surviving past the
    // current length.
    config->DeleteGroup(group);
    config->SetPath(group);
    const std::vector<std::string>& paths = list.Paths();
    for (std::size_t k = 0; k < paths.size(); ++k)
        config->Write(EntryName(prefix, k),
                      wxString::FromUTF8(quarn::platform::PathSettingText(paths[k])));
    // Writes the file now instead of when config is destroyed.
    config->Flush();
}

void DocumentManager::LoadProfile(const wxString& appName, const wxString& key) {
    m_appName = appName;
    m_key = key;
    ReadRecentFiles(appName, RecentFilesGroup(key), kRecentEntryPrefix, m_recent);
}

void DocumentManager::SaveProfile() {
    if (m_appName.empty())
        return;
    WriteRecentFiles(m_appName, RecentFilesGroup(m_key), kRecentEntryPrefix, m_recent);
}

void DocumentManager::AddFileToHistory(const wxString& file) {
    // The framework names a file by the UTF-8 text its bytes were taken as.
    m_recent.Add(file.utf8_string());
}

wxString DocumentManager::ReadProfileString(const wxString& group, const wxString& entry,
                                            const wxString& fallback) const {
    if (m_appName.empty())
        return fallback;
    auto config = OpenProfile(m_appName, false);
    // Settings sit under the same key as the recent-file group, in group /key/group.
    config->SetPath("/" + m_key + "/" + group);
    return config->Read(entry, fallback);
}

}  // namespace quarn::gui
