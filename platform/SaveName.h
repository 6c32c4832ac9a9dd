// The file a save dialog's answer stands for. A save gives a name that does not end in the
// ending of a kind it offers the ending of the kind chosen, after the toolkit's dialog has
// closed: the toolkit asked only about the name as typed, so the name with its ending may
// name a file nobody was asked about. These rules decide; the window layer only shows the
// dialog and the question.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quarn::platform {

// The ending (without its dot) a name typed without one gets: that of the filter left
// chosen when its pattern names exactly one ending ("*.jpg"), else `defaultEnding`.
// `filter` is the dialog's "text|pattern|text|pattern" list; `filterIndex` counts from 0
// (-1 when unknown).
std::string SaveEnding(const std::string& filter, int filterIndex, const std::string& defaultEnding);

// The path with "." + ending appended when its file name has no ending (no dot after the
// name's first character); the path as it is otherwise, or when the ending is empty. For a
// file to open, which exists under the name given.
std::string WithEnding(const std::string& path, const std::string& ending);

// A save dialog's answer: the name as given, and the position of the filter left chosen
// (from 0; -1 when it is not known).
struct SaveAnswer {
    std::string path;
    int filterIndex = -1;
};

// The kinds of file a save dialog offers: its filter list, the ending of the kind written
// where the filter chosen names none, endings a name may end in besides those the filters
// name ("jpeg" beside "jpg"), and whether endings compare with their case (a project is its
// base with exactly ".proj").
struct SaveKinds {
    std::string filter;
    std::string defaultEnding;
    std::vector<std::string> alsoKept;
    bool caseMatters = false;
};

// The file a save writes for the dialog's answer, the one rule of every save that gives a name
// its ending: the name as given when its file name ends in "." + one of the kinds' endings
// after at least one other character, else with "." + the ending of the filter chosen
// (SaveEnding) added, whatever dots it holds: "plate.v2" is saved as "plate.v2.proj". Without
// any ending to add, the name as given.
std::string SavedFileName(const SaveAnswer& answer, const SaveKinds& kinds);

// Whether writing `path` replaces a file about which the dialog asked nothing: the dialog
// asked about `typed` alone, and `path` (the name with its ending) is another name for an
// existing file, or for anything else in its place.
bool ReplacesUnaskedFile(const std::string& typed, const std::string& path);

// The question before such a file is replaced: "<path> already exists.\nDo you want to
// replace it?"
std::string ReplaceQuestionText(const std::string& path);

// The name a save is written under, asked for until one is taken: `ask` shows the dialog
// (none: cancelled), and `complete` gives the name its answer is written under (with an
// ending added, or as given). Where that replaces a file the dialog did not ask about
// (ReplacesUnaskedFile), `replace` is asked ReplaceQuestionText; No shows the dialog again.
// None once the dialog is cancelled.
std::optional<std::string> AskSaveName(const std::function<std::optional<SaveAnswer>()>& ask,
                                       const std::function<std::string(const SaveAnswer&)>& complete,
                                       const std::function<bool(const std::string& question)>& replace);

// The same, with the question decided by the caller: `question` gives, for the name as the
// dialog gave it and the file written, the question to ask before that file is written
// (empty: none), in place of the rule above; No shows the dialog again.
std::optional<std::string> AskSaveName(const std::function<std::optional<SaveAnswer>()>& ask,
                                       const std::function<std::string(const SaveAnswer&)>& complete,
                                       const std::function<std::string(const std::string& typed, const std::string& path)>& question,
                                       const std::function<bool(const std::string& question)>& replace);

}  // namespace quarn::platform
