// What this window read and wrote of the files of its projects, and the question before a
// save replaces or removes one it did not: the solver files another project left there, and
// the files another program changed since this window read or wrote them.
#include <filesystem>
#include <string>
#include <vector>

#include "modeller/model/BriselDoc.h"
#include "modeller/model/ProjectPaths.h"
#include "platform/SaveName.h"

namespace brisel::model {

namespace {

const char* const kEndings[3] = {".proj", ".tem", ".in"};

// "a", "a and b", "a, b and c".
std::string Listed(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
        text += items[i];
    }
    return text;
}

}  // namespace

const CBriselDoc::FilesHeld* CBriselDoc::FilesHeldUnder(const std::string& base) const {
    for (const FilesHeld& held : filesHeld_)
        if (SameBase(held.base, base)) return &held;
    return nullptr;
}

void CBriselDoc::NoteProjectFiles(const std::string& base, const FileDigest& project, bool opened) {
    if (opened) filesHeld_.clear();
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(base, error);
    if (error) return;
    FilesHeld held;
    held.base = absolute.string();
    held.files[0] = project;
    // The solver files as a save left them: those that stand for the model are known
    // without reading them again.
    const bool kept = SameBase(base, solverFilesBase_);
    for (int i = 1; i < 3; ++i) held.files[i] = kept ? solverFiles_[i - 1] : FileDigest::Of(base + kEndings[i]);
    for (FilesHeld& earlier : filesHeld_)
        if (SameBase(earlier.base, base)) {
            earlier = held;
            return;
        }
    filesHeld_.push_back(held);
}

std::string CBriselDoc::SaveQuestion(const std::string& path, SaveAsked asked) const {
    const std::string base = ProjectBase(path);
    const FilesHeld* held = FilesHeldUnder(base);
    std::vector<std::string> there, changed;
    for (int i = 0; i < 3; ++i) {
        const FileDigest now = FileDigest::Of(base + kEndings[i]);
        if (now.kind == FileDigest::Kind::kMissing) continue;
        // The project file is named as chosen (a link leads to the one written).
        const std::string name = i == 0 ? ProjectFileOf(path) : base + kEndings[i];
        if (held && !held->files[i].Same(now))
            changed.push_back(name);
        else if (i > 0 ? !held : asked == SaveAsked::kNotByDialog || (asked == SaveAsked::kNoDialog && !held))
            there.push_back(name);
    }
    const std::size_t count = there.size() + changed.size();
    if (count == 0) return std::string();
    if (count == 1 && there.size() == 1) return quarn::platform::ReplaceQuestionText(there.front());
    std::string text;
    if (!there.empty()) text += Listed(there) + (there.size() == 1 ? " already exists.\n" : " already exist.\n");
    if (!changed.empty())
        text += Listed(changed) + (changed.size() == 1
                                       ? " was changed by another program since this window opened or saved it.\n"
                                       : " were changed by another program since this window opened or saved them.\n");
    return text + (count == 1 ? "Do you want to replace it?" : "Do you want to replace them?");
}

}  // namespace brisel::model
