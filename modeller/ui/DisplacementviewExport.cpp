// The drawing view's figure export: the file, the five questions of what to write, then
// the model's figure writer.
#include "modeller/ui/Displacementview.h"

#include "modeller/model/FigureFile.h"
#include "modeller/ui/BriselDocument.h"
#include "modeller/ui/core/CommandIds.h"
#include "platform/gui/CommandId.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/MessageBox.h"

using namespace brisel;

void CDisplacementview::BindExportCommands() {
    const int id = quarn::gui::WxId(ID_EXPORT_FIG);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { ExportFig(); }, id);
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(m_pDoc != nullptr); },
         id);
}

void CDisplacementview::ExportFig() {
    if (!m_pDoc)
        return;
    using model::FigureContent;
    quarn::gui::FileRequest request;
    // A save dialog: the figure is a new file, and an existing one is replaced only when
    // the user agrees.
    request.save = true;
    request.filter = "Figure Files (*.fig)|*.fig|All Files (*.*)|*.*";
    request.defaultExtension = "fig";
    request.folder = m_pDoc->m_strProjectFolder;
    request.promptOverwrite = true;
    std::string path;
    if (!quarn::gui::AskFileName(this, request, path))
        return;
    // The file is made at once, so that one that cannot be made is told before any question
    // is asked; the figure takes the place of a file there only once it is written whole.
    model::FigureFile file(path);
    if (const std::string failure = file.Failure(); !failure.empty()) {
        quarn::gui::MessageBox(this, failure, FigureContent::kCaption, wxOK | wxICON_ERROR);
        return;
    }

    FigureContent content;
    bool* const fields[5] = {&content.geometry, &content.conditions, &content.sourceNodes,
                             &content.boundaryNodes, &content.triangles};
    for (int i = 0; i < 5; ++i)
        *fields[i] = quarn::gui::MessageBox(this, FigureContent::kQuestions[i],
                                            FigureContent::kCaption, wxYES_NO) == wxYES;
    std::string message;
    if (!file.Commit(*m_pDoc, content, message))
        quarn::gui::MessageBox(this, message, FigureContent::kCaption, wxOK | wxICON_ERROR);
}
