/*
 * Works out the name a save dialog's answer is written under, and whether to ask before a file is
 * replaced. SaveEnding and SavedFileName read the dialog's filter list, split on '|' into pairs of
 * text and pattern. SavedFileName keeps a name that already ends in one of the offered endings and
 * otherwise appends the chosen filter's ending. AskSaveName loops through ask, complete and
 * question until a name is taken or the dialog is cancelled, with ReplacesUnaskedFile and
 * ReplaceQuestionText giving the default question.
 */
#include "platform/SaveName.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

namespace quarn::platform {

namespace {

// Empty parts are kept so positions stay paired: "a||b" gives "a", "" and "b", and an empty text
// gives one empty part.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

}  // namespace

std::string SaveEnding(const std::string& filter, int filterIndex, const std::string& defaultEnding) {
    const std::vector<std::string> parts = Split(filter, '|');
    // Patterns sit at odd positions: for "Bitmap|*.bmp|All|*.*", index 0 gives part 1, "*.bmp",
    // and index 1 gives part 3, "*.*".
    const std::size_t at = 2 * static_cast<std::size_t>(filterIndex) + 1;
    if (filterIndex < 0 || at >= parts.size()) return defaultEnding;
    const std::string& pattern = parts[at];
    // One pattern "*.ext" whose ending holds no wildcard and no second pattern.
    if (pattern.size() < 3 || pattern.compare(0, 2, "*.") != 0) return defaultEnding;
    const std::string ending = pattern.substr(2);
    // A ';', a '.', a space or a wildcard means more than one plain ending: "*.*" and
    // "*.dat;*.txt" fall back to defaultEnding, while "*.bmp" gives "bmp".
    if (ending.find_first_of("*?;. ") != std::string::npos) return defaultEnding;
    return ending;
}

std::string WithEnding(const std::string& path, const std::string& ending) {
    if (ending.empty() || path.empty()) return path;
    const std::size_t slash = path.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // The last dot of the whole path is used; a dot in a folder name lies before nameStart and
    // counts as no ending, so "dir.d/file" gets the ending, and so does "/home/u/.cfg".
    const std::size_t dot = path.find_last_of('.');
    // A leading dot marks a hidden file, not an ending.
    if (dot != std::string::npos && dot > nameStart) return path;
    return path + "." + ending;
}

std::string SavedFileName(const SaveAnswer& answer, const SaveKinds& kinds) {
    const std::string& path = answer.path;
    const std::string added = SaveEnding(kinds.filter, answer.filterIndex, kinds.defaultEnding);
    // With nothing to add, the name is kept as given before any ending is looked at.
    if (path.empty() || added.empty()) return path;
    // Every ending a pattern of the filter names ("*.bmp", each of "*.dat;*.txt"), and those
    // kept besides.
    std::vector<std::string> endings = kinds.alsoKept;
    const std::vector<std::string> parts = Split(kinds.filter, '|');
    // Each pattern of a pair is split on ';'; a pattern with a wildcard, a second dot or a space
    // after "*." adds no ending.
    for (std::size_t at = 1; at < parts.size(); at += 2)
        for (const std::string& pattern : Split(parts[at], ';'))
            if (pattern.size() > 2 && pattern.compare(0, 2, "*.") == 0 &&
                pattern.find_first_of("*?. ", 2) == std::string::npos)
                endings.push_back(pattern.substr(2));
    const std::size_t slash = path.find_last_of('/');
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    // Without caseMatters, "A.PROJ" keeps its name against "proj"; tolower gets each byte as
    // unsigned char.
    const auto same = [&kinds](char a, char b) {
        return kinds.caseMatters ? a == b
                                 : std::tolower(static_cast<unsigned char>(a)) ==
                                       std::tolower(static_cast<unsigned char>(b));
    };
    for (const std::string& ending : endings) {
        // A name that is only the ending (".proj") is a hidden file without one.
        if (ending.empty() || name.size() < ending.size() + 2) continue;
        // dot is where the name's dot has to be: "plate.proj" with "proj" gives 5, while ".proj"
        // is 5 long, under 4 + 2, is skipped, and so is saved as ".proj.proj".
        const std::size_t dot = name.size() - ending.size() - 1;
        if (name[dot] == '.' && std::equal(ending.begin(), ending.end(), name.begin() + dot + 1, same)) return path;
    }
    return path + "." + added;
}

bool ReplacesUnaskedFile(const std::string& typed, const std::string& path) {
    // The dialog already asked about the name as typed, so nothing more is asked.
    if (path == typed) return false;
    // The error_code form does not throw, and a status that cannot be read counts as nothing
    // there; symlink_status looks at a link itself, not at what it points to.
    std::error_code error;
    // A link that leads nowhere is replaced as well: it counts.
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

std::string ReplaceQuestionText(const std::string& path) {
    return path + " already exists.\nDo you want to replace it?";
}

std::optional<std::string> AskSaveName(const std::function<std::optional<SaveAnswer>()>& ask,
                                       const std::function<std::string(const SaveAnswer&)>& complete,
                                       const std::function<bool(const std::string& question)>& replace) {
    return AskSaveName(
        ask, complete,
        [](const std::string& typed, const std::string& path) {
            // An empty question means the file is written without asking.
            return ReplacesUnaskedFile(typed, path) ? ReplaceQuestionText(path) : std::string();
        },
        replace);
}

std::optional<std::string> AskSaveName(const std::function<std::optional<SaveAnswer>()>& ask,
                                       const std::function<std::string(const SaveAnswer&)>& complete,
                                       const std::function<std::string(const std::string& typed, const std::string& path)>& question,
                                       const std::function<bool(const std::string& question)>& replace) {
    for (;;) {
        const std::optional<SaveAnswer> answer = ask();
        if (!answer) return std::nullopt;
        // complete, not the answer, decides the name; question gets both, the typed name to tell
        // whether the dialog already asked.
        std::string path = complete(*answer);
        const std::string asked = question(answer->path, path);
        // A No from replace loops back and shows the dialog again, as often as No is answered.
        if (asked.empty() || replace(asked)) return path;
    }
}

}  // namespace quarn::platform
