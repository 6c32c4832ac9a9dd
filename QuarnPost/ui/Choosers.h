// The system's choosers as the viewer's windows ask for them: a font with its colour, a
// colour, and the save-file dialog of a picture or a data file.
#pragma once

#include <optional>
#include <string>

#include "QuarnPost/core/Canvas.h"
#include "QuarnPost/core/ImageExport.h"

class wxWindow;

namespace quarn::post {

// The font chooser opened on `choice`: true with the chosen font (as a character height at
// `logPixelsY`) and colour in it.
bool ChooseViewFont(wxWindow* parent, FontChoice& choice, int logPixelsY);
// The colour chooser opened on `color`: true with the chosen colour in it.
bool ChooseViewColor(wxWindow* parent, ColorRef& color);
// The save dialog (it asks before replacing a file): the chosen path, or none on Cancel;
// with `filterIndex`, also the filter left chosen (-1 for a scripted answer).
std::optional<std::string> AskSavePath(wxWindow* parent, const SaveImageDialog& dialog, int* filterIndex = nullptr);
// A question with Yes and No buttons: true for Yes.
bool AskYesNo(wxWindow* parent, const std::string& text, const std::string& title);

}  // namespace quarn::post
