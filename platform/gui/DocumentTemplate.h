// The document template: one kind of document, and the window every document of that
// kind gets. The framework's view is a thin stand-in for the document window; the
// window's panes are ordinary windows routed to by CommandRouting.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <wx/docview.h>

#include "platform/RecentFiles.h"

class wxFileConfig;

namespace quarn::gui {

class DocumentParentFrame;
class DocumentWindow;

// Makes the window of a new document inside the main frame.
using DocumentWindowFactory =
    std::function<DocumentWindow*(DocumentParentFrame*, wxDocument*, wxView*)>;
using DocumentFactory = std::function<wxDocument*()>;

// The framework's view of a document window: it creates the window through the factory
// and takes it away again when the document closes.
class WindowView : public wxView {
public:
    WindowView(DocumentParentFrame* frame, DocumentWindowFactory factory);
    ~WindowView() override;

    bool OnCreate(wxDocument* doc, long flags) override;
    void OnDraw(wxDC* dc) override;
    // The document asked its views to update: the window passes it on to its panes.
    void OnUpdate(wxView* sender, wxObject* hint) override;
    bool OnClose(bool deleteWindow) override;
    void OnChangeFilename() override;

    DocumentWindow* GetWindow() const { return m_window; }

private:
    void ReleaseWindow();

    DocumentParentFrame* m_frame;
    DocumentWindowFactory m_factory;
    DocumentWindow* m_window = nullptr;
};

class DocumentTemplate : public wxDocTemplate {
public:
    DocumentTemplate(wxDocManager* manager, const wxString& description, const wxString& filter,
                     const wxString& extension, const wxString& typeName,
                     DocumentParentFrame* frame, DocumentFactory makeDocument,
                     DocumentWindowFactory makeWindow);

protected:
    wxDocument* DoCreateDocument() override;
    wxView* DoCreateView() override;

private:
    DocumentParentFrame* m_frame;
    DocumentFactory m_makeDocument;
    DocumentWindowFactory m_makeWindow;
};

// The user's configuration file of the application (`appName`.conf in the XDG configuration
// folder); its folder is made first when the file is to be written.
std::unique_ptr<wxFileConfig> OpenProfile(const wxString& appName, bool forWriting);

// The group of the recent-file list under the key of the program's settings.
wxString RecentFilesGroup(const wxString& key);

// A recent-file list in group `group` of the configuration file `appName`: entries `prefix`1
// to `prefix`N, newest first. Each entry holds a path's bytes as they are, never expanded
// (PathSettingText: a byte that is no part of a UTF-8 character as \xHH). Reading adds the
// entries to `list`, up to its capacity, the first at the front; an entry that is missing or
// empty is skipped.
void ReadRecentFiles(const wxString& appName, const wxString& group, const wxString& prefix,
                     quarn::platform::RecentFileList& list);
// Writes the group anew with the list, and flushes the file.
void WriteRecentFiles(const wxString& appName, const wxString& group, const wxString& prefix,
                      const quarn::platform::RecentFileList& list);

// The document manager with a recent-file list of a fixed length, kept in the user's
// configuration file under the application's name and a key. The list holds each file as
// the bytes of its path; the toolkit's own history, which holds text, is not made.
class DocumentManager : public wxDocManager {
public:
    explicit DocumentManager(int recentFiles);

    // Reads the recent-file list from the configuration file `appName`, group `key`.
    void LoadProfile(const wxString& appName, const wxString& key);
    // Writes it back; does nothing before LoadProfile.
    void SaveProfile();
    // A text setting of the same configuration file: entry `entry` of group `group` under
    // the key; `fallback` when it is not there or before LoadProfile.
    wxString ReadProfileString(const wxString& group, const wxString& entry,
                               const wxString& fallback) const;

    // A file opened goes to the front of the list, as the bytes of its path.
    void AddRecentFile(const std::string& path) { m_recent.Add(path); }
    // The same for a file the framework opened by its name.
    void AddFileToHistory(const wxString& file) override;

    wxFileHistory* OnCreateFileHistory() override { return nullptr; }

private:
    quarn::platform::RecentFileList m_recent;
    wxString m_appName;
    wxString m_key;
};

}  // namespace quarn::gui
