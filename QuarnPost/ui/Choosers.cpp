#include "QuarnPost/ui/Choosers.h"

#include <cstdint>

#include "QuarnPost/ui/SettingsDialogWindow.h"
#include "platform/gui/CommonDialogs.h"

namespace quarn::post {

bool ChooseViewFont(wxWindow* parent, FontChoice& choice, int logPixelsY) {
    quarn::gui::FontChoice chosen;
    if (!quarn::gui::AskFont(parent, choice.color, chosen)) return false;
    choice.font = LogFontOf(chosen, logPixelsY);
    choice.color = chosen.colour;
    return true;
}

bool ChooseViewColor(wxWindow* parent, ColorRef& color) {
    std::uint32_t chosen = color;
    if (!quarn::gui::AskColour(parent, color, chosen)) return false;
    color = chosen;
    return true;
}

std::optional<std::string> AskSavePath(wxWindow* parent, const SaveImageDialog& dialog, int* filterIndex) {
    quarn::gui::FileRequest request;
    request.save = true;
    request.folder = dialog.folder;
    request.defaultFile = dialog.fileName;
    // The viewer's saves give the name its ending and ask about the file so named themselves
    // (AskSaveFile): the dialog returns the name as given.
    // The tables' filters end in "||"; wx takes the pairs without the end mark.
    std::string filter = dialog.filter;
    while (!filter.empty() && filter.back() == '|') filter.pop_back();
    request.filter = filter;
    request.promptOverwrite = true;
    std::string path;
    if (!quarn::gui::AskFileName(parent, request, path, filterIndex)) return std::nullopt;
    return path;
}

}  // namespace quarn::post
