#include "modeller/ui/UnsavedWork.h"

#include <string>

#include "modeller/ui/BriselDocument.h"
#include "modeller/ui/core/BriselTables.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/MessageBox.h"

using namespace brisel;

namespace {

// Under the project's own name when it has one, else under a name asked for; 1 when every
// file was written, 0 otherwise (the project file may have been written even so).
bool SaveNow(BriselDocument& doc, wxWindow* parent) {
    if (doc.m_strBasePath.empty())
        return SaveProjectWithDialog(doc, parent);
    return doc.SaveProject(doc.m_strBasePath + ".proj", doc.GetWindowLink()) == 1;
}

bool IsNamePattern(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return path.find_first_of("*?", slash == std::string::npos ? 0 : slash + 1) != std::string::npos;
}

}  // namespace

bool SaveProjectWithDialog(BriselDocument& doc, wxWindow* parent) {
    quarn::gui::FileRequest request;
    request.save = true;
    request.title = "Save Parameter Set";
    request.filter = "*.proj|*.proj";
    request.defaultExtension = "proj";
    // The project file is its base with exactly ".proj".
    request.endingCaseMatters = true;
    request.defaultFile = "*.proj";
    request.folder = doc.m_strProjectFolder;
    request.promptOverwrite = true;
    std::string path;
    // The proposed "*.proj" stands for the files the dialog lists: a name with a wildcard is
    // a pattern, not a file to write, so the dialog comes again.
    do {
        if (!quarn::gui::AskFileName(parent, request, path))
            return false;
    } while (IsNamePattern(path));
    return doc.SaveProject(path, doc.GetWindowLink()) == 1;
}

bool ConfirmUnsavedWork(BriselDocument& doc, wxWindow* parent) {
    if (!doc.IsModified())
        return true;
    switch (quarn::gui::MessageBox(parent, kSaveChangesQuestion, kAppTitle,
                                   wxYES_NO | wxCANCEL | wxICON_QUESTION)) {
    case wxYES:
        SaveNow(doc, parent);
        // The model is safe once the project file holds it, whatever the solver files said.
        return !doc.IsModified();
    case wxNO:
        return true;
    default:
        return false;
    }
}

SaveOffer OfferSaveBeforeSolver(BriselDocument& doc, wxWindow* parent) {
    if (!doc.IsModified())
        return SaveOffer::Go;
    switch (quarn::gui::MessageBox(parent, kSaveBeforeSolverQuestion, kAppTitle,
                                   wxYES_NO | wxCANCEL | wxICON_QUESTION)) {
    case wxYES:
        return SaveNow(doc, parent) ? SaveOffer::Go : SaveOffer::SaveFailed;
    case wxNO:
        return SaveOffer::Go;
    default:
        return SaveOffer::Cancelled;
    }
}
