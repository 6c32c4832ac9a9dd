// The name a save dialog's answer stands for. A dialog gives a name typed without an ending
// the ending of the file kind chosen, after the toolkit's dialog has closed: the toolkit
// asked only about the name as typed, so the name with its ending may name a file nobody
// was asked about. These rules decide; the window layer only shows the question.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace quarn::platform {

// The ending (without its dot) a name typed without one gets: that of the filter left
// chosen when its pattern names exactly one ending ("*.jpg"), else `defaultEnding`.
// `filter` is the dialog's "text|pattern|text|pattern" list; `filterIndex` counts from 0
// (-1 when unknown).
std::string SaveEnding(const std::string& filter, int filterIndex, const std::string& defaultEnding);

// The path with "." + ending appended when its file name has no ending (no dot after the
// name's first character); the path as it is otherwise, or when the ending is empty.
std::string WithEnding(const std::string& path, const std::string& ending);

// Whether writing `path` replaces a file about which the dialog asked nothing: the dialog
// asked about `typed` alone, and `path` (the name with its ending) is another name for an
// existing file, or for anything else in its place.
bool ReplacesUnaskedFile(const std::string& typed, const std::string& path);

// The question before such a file is replaced: "<path> already exists.\nDo you want to
// replace it?"
std::string ReplaceQuestionText(const std::string& path);

// A save dialog's answer: the name as given, and the position of the filter left chosen
// (from 0; -1 when it is not known).
struct SaveAnswer {
    std::string path;
    int filterIndex = -1;
};

// The name a save is written under, asked for until one is taken: `ask` shows the dialog
// (none: cancelled), and `complete` gives the name its answer is written under (with an
// ending added, or as given). Where that replaces a file the dialog did not ask about
// (ReplacesUnaskedFile), `replace` is asked ReplaceQuestionText; No shows the dialog again.
// None once the dialog is cancelled.
std::optional<std::string> AskSaveName(const std::function<std::optional<SaveAnswer>()>& ask,
                                       const std::function<std::string(const SaveAnswer&)>& complete,
                                       const std::function<bool(const std::string& question)>& replace);

}  // namespace quarn::platform
