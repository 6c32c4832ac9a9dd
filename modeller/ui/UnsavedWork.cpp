#include "modeller/ui/UnsavedWork.h"

#include <string>

#include "modeller/ui/BriselDocument.h"
#include "modeller/ui/core/BriselTables.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/MessageBox.h"

using namespace brisel;

namespace {

constexpr const char* kSaveTitle = "Save Parameter Set";

SaveResult Saved(int written) { return written == 1 ? SaveResult::Saved : SaveResult::Failed; }

// Under the project's own name when it has one, else under a name asked for (a Failed save
// may have written the project file even so). Files of the project that another program
// changed since this window read or wrote them are replaced only after a question, whose No
// writes nothing.
SaveResult SaveNow(BriselDocument& doc, wxWindow* parent) {
    if (doc.m_strBasePath.empty())
        return SaveProjectWithDialog(doc, parent);
    const std::string path = doc.m_strBasePath + ".proj";
    const std::string question = doc.SaveQuestion(path, brisel::model::CBriselDoc::SaveAsked::kNoDialog);
    if (!question.empty() && !quarn::gui::AskReplace(parent, question, kSaveTitle))
        return SaveResult::Declined;
    return Saved(doc.SaveProject(path, doc.GetWindowLink()));
}

bool IsNamePattern(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return path.find_first_of("*?", slash == std::string::npos ? 0 : slash + 1) != std::string::npos;
}

}  // namespace

SaveResult SaveProjectWithDialog(BriselDocument& doc, wxWindow* parent) {
    quarn::gui::FileRequest request;
    request.save = true;
    request.title = kSaveTitle;
    request.filter = "*.proj|*.proj";
    request.defaultExtension = "proj";
    // The project file is its base with exactly ".proj".
    request.endingCaseMatters = true;
    request.defaultFile = "*.proj";
    request.folder = doc.m_strProjectFolder;
    request.promptOverwrite = true;
    // A save writes the solver files beside the project file too, and may find files there
    // that are not this window's: the question names every file it would replace unasked.
    request.saveQuestion = [&doc](const std::string& typed, const std::string& path) {
        using Asked = brisel::model::CBriselDoc::SaveAsked;
        return doc.SaveQuestion(path, typed == path ? Asked::kByDialog : Asked::kNotByDialog);
    };
    std::string path;
    // The proposed "*.proj" stands for the files the dialog lists: a name with a wildcard is
    // a pattern, not a file to write, so the dialog comes again.
    do {
        if (!quarn::gui::AskFileName(parent, request, path))
            return SaveResult::Declined;
    } while (IsNamePattern(path));
    return Saved(doc.SaveProject(path, doc.GetWindowLink()));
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
        switch (SaveNow(doc, parent)) {
        case SaveResult::Saved: return SaveOffer::Go;
        case SaveResult::Declined: return SaveOffer::Cancelled;
        case SaveResult::Failed: return SaveOffer::SaveFailed;
        }
        return SaveOffer::SaveFailed;
    case wxNO:
        return SaveOffer::Go;
    default:
        return SaveOffer::Cancelled;
    }
}
