// The system's file and colour choosers. Under the test harness they are not shown: the
// request is logged and the answer is the one the test scripted (Cancel when it scripted
// none), so a test never waits for a choice.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class wxWindow;

namespace quarn::gui {

struct FileRequest {
    bool save = false;              // a save dialog (else an open dialog)
    std::string title;              // empty: the toolkit's own title
    std::string filter;             // "text|pattern|text|pattern..." as wx takes it
    std::string defaultExtension;   // without the dot; empty: a save completes no name
    bool endingCaseMatters = false; // a name keeps its ending only in the filter's own case
    std::string defaultFile;
    std::string folder;             // initial folder, as bytes, as the system resolves it (a
                                    // link before ".." followed); empty, or no folder there:
                                    // the toolkit's choice
    bool promptOverwrite = false;   // ask before an existing file is replaced
    // For a save that writes more than the file named, or must ask of the file named more
    // than whether it exists: the question before the file is written, for the name as the
    // dialog gave it and the file written (empty: none), in place of the one about a file the
    // dialog did not ask about. No shows the dialog again.
    std::function<std::string(const std::string& typed, const std::string& path)> saveQuestion;
};

// The caption of the question before a file is replaced, for a dialog without a title.
constexpr const char* kReplaceCaption = "Confirm Save As";

// True with the chosen path (the bytes the file system names it by), false on Cancel. With `filterIndex`, also the position of the
// filter the user left chosen (from 0), or -1 where no dialog showed (a scripted answer).
// With a default extension, a save writes the file quarn::platform::SavedFileName gives (a
// name that does not end in an ending the filter names gets that of the filter chosen, else
// the default one), and an open takes a name typed without an ending with the default one.
// A save dialog that prompts before overwriting asks AskReplace, "<path> already
// exists.\nDo you want to replace it?", when that ending makes the name one of an existing
// file (the toolkit asked about the name as typed only); No shows the dialog again, on the
// name as typed.
bool AskFileName(wxWindow* parent, const FileRequest& request, std::string& path,
                 int* filterIndex = nullptr);

// The question before a save replaces a file, under the caption, with Yes and No and No as its
// default (Return answers No): true for Yes. Every save of the programs asks it.
bool AskReplace(wxWindow* parent, const std::string& question, const std::string& caption);

// A colour as 0x00BBGGRR. True with the chosen colour, false on Cancel.
bool AskColour(wxWindow* parent, std::uint32_t initial, std::uint32_t& chosen);

struct FontChoice {
    std::string face;
    int pointSize = 0;
    bool bold = false;
    bool italic = false;
    bool underlined = false;
    bool struckThrough = false;
    std::uint32_t colour = 0;  // 0x00BBGGRR
};
// The font chooser for screen fonts with their effects and a text colour, opened without an
// initial font and with `initialColour`. The toolkit's own font dialog has no colour, so a
// dialog titled "Font" holds the system's font picker (face, size, style), underline and
// strikeout check boxes, a "Color..." button opening AskColour and a sample in the chosen
// font and colour. True with the choice (the colour as chosen), false on Cancel. Under the
// harness the answer is the next "font" choice, "FACE,POINTS,RRGGBB" (empty: Cancel).
bool AskFont(wxWindow* parent, std::uint32_t initialColour, FontChoice& chosen);

}  // namespace quarn::gui
