// The framework's document of a modeller project window. The model itself is the
// modeller's document class, which this object is; the framework side adds the window
// title, the archive form the framework opens, and the document's own commands.
#pragma once

#include <memory>
#include <string>

#include <wx/docview.h>

#include "modeller/model/BriselDoc.h"
#include "modeller/model/ProjectWindow.h"
#include "modeller/ui/core/MaterialDialogs.h"

class CSplitterView;

class BriselDocument : public wxDocument, public brisel::model::CBriselDoc {
public:
    BriselDocument();
    ~BriselDocument() override;

    // The title the window shows: "Quarn2D" whenever the framework sets a title, the
    // project's file name after it was opened or saved.
    wxString GetUserReadableName() const override;
    // Sets the shown title (the project's file name) and tells the windows.
    void SetDisplayTitle(const std::string& title);

    // The project window of this document; null while it has none.
    CSplitterView* GetProjectWindow() const;
    // What the project commands show and ask through: the dialogs, message boxes, the title
    // and the refresh of the panes of this document's project window.
    brisel::model::ProjectWindow& GetWindowLink() { return *m_windowLink; }

    // Reads the framework's document archive at `path` (the bytes of its name, whatever the
    // locale) into this new document, as the framework's own open does; false, after saying
    // why, when the file is not one.
    bool OpenArchive(const std::string& path);

    // When the material commands read the library.
    brisel::MaterialLibraryWatch m_materialWatch;

    // Unsaved work: the framework's modified flag is the model's own, and closing the
    // window asks "Save changes?" while it is set.
    bool IsModified() const override { return CBriselDoc::IsModified(); }
    void Modify(bool modified) override { CBriselDoc::SetModifiedFlag(modified); }
    bool OnSaveModified() override;

protected:
    // The framework names the document whenever it gives it a file name; the modeller's
    // title stays its own name then.
    void OnChangeFilename(bool notifyViews) override;
    // The archive form: the drawn entities alone. A file that is not one leaves no document.
    bool DoOpenDocument(const wxString& file) override;

private:
    bool ReadArchive(const std::string& path);
    void OnOpenProject(wxCommandEvent& event);
    void OnUpdateOpenProject(wxUpdateUIEvent& event);
    void OnUpdateDocumentCheck(wxUpdateUIEvent& event);

    std::string m_title;
    std::unique_ptr<brisel::model::ProjectWindow> m_windowLink;
    // Check marks of two commands; nothing sets them.
    int m_nDocumentCheck33116 = 0;
    int m_nFinalDeformedDomain = 0;

    wxDECLARE_EVENT_TABLE();
};
