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
// The save dialog (the toolkit's own question covers the name as given): the chosen path as
// given, or none on Cancel; with `filterIndex`, also the filter left chosen (-1 for a scripted
// answer).
std::optional<std::string> AskSavePath(wxWindow* parent, const SaveImageDialog& dialog, int* filterIndex = nullptr);

}  // namespace quarn::post
