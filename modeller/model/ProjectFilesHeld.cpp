// What this window read and wrote of the files of its projects, and the question before a
// save replaces or removes one it did not: the solver files another project left there, and
// the files another program changed since this window read or wrote them. The question
// names every file its Yes replaces or removes.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "modeller/model/BriselDoc.h"
#include "modeller/model/ProjectPaths.h"
#include "modeller/model/WriteReport.h"
#include "platform/OutputFile.h"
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

void CBriselDoc::SolverFilesASaveChanges(const std::string& base, std::vector<std::string>& replaced,
                                         std::vector<std::string>& removed) {
    // The save reads the library again before it decides, so the answer is judged by the
    // library as the save will find it, not by this window's copy; the copy itself changes
    // only at the save, whose warnings compare it with the file.
    std::vector<CMaterial> library;
    bool unread = false;
    LibraryASaveReads(base, library, unread);
    std::swap(materials_, library);
    std::swap(libraryUnread_, unread);
    [&] {
        if (SolverFilesStandFor(base)) return;
        const std::string files[2] = {base + ".tem", base + ".in"};
        // As WriteSolverFiles goes: both written where they can be composed and both places
        // may be written, else the earlier ones removed where a save may remove them.
        std::string mesh, analysis;
        WriteReport ignored;
        bool exists[2] = {false, false};
        bool write = ComposeSolverFiles(mesh, analysis, ignored);
        for (int i = 0; i < 2; ++i) write = quarn::platform::MayReplace(files[i], &exists[i]) && write;
        for (int i = 0; i < 2; ++i)
            if (write ? exists[i] : PlaceOf(files[i]).kind == SolverFilePlace::kFile)
                (write ? replaced : removed).push_back(files[i]);
    }();
    std::swap(materials_, library);
    std::swap(libraryUnread_, unread);
}

std::string CBriselDoc::SaveQuestion(const std::string& path, SaveAsked asked) {
    const std::string base = ProjectBase(path);
    const FilesHeld* held = FilesHeldUnder(base);
    std::vector<std::string> there, changed;
    bool projectThere = false;
    for (int i = 0; i < 3; ++i) {
        const FileDigest now = FileDigest::Of(base + kEndings[i]);
        if (now.kind == FileDigest::Kind::kMissing) continue;
        if (i == 0) projectThere = true;
        // The project file is named as chosen (a link leads to the one written).
        const std::string name = i == 0 ? ProjectFileOf(path) : base + kEndings[i];
        if (held && !held->files[i].Same(now))
            changed.push_back(name);
        else if (i > 0 ? !held : asked == SaveAsked::kNotByDialog || (asked == SaveAsked::kNoDialog && !held))
            there.push_back(name);
    }
    if (there.empty() && changed.empty()) return std::string();

    // What Yes then does, named whole: the project file is written over (unless the dialog
    // just asked about it itself), and the solver files are written anew, or removed where
    // the save writes none.
    std::vector<std::string> named = there;
    named.insert(named.end(), changed.begin(), changed.end());
    const std::string project = ProjectFileOf(path);
    const bool projectNamed = std::find(named.begin(), named.end(), project) != named.end();
    std::vector<std::string> replaced, removed;
    if (projectThere && (asked != SaveAsked::kByDialog || projectNamed)) replaced.push_back(project);
    SolverFilesASaveChanges(base, replaced, removed);
    // Nothing there that the answer would replace or remove: the save leaves them all.
    if (replaced.empty() && removed.empty()) return std::string();

    const bool asNamed = removed.empty() && replaced.size() == named.size() &&
                         std::is_permutation(replaced.begin(), replaced.end(), named.begin());
    if (asNamed && named.size() == 1 && there.size() == 1) return quarn::platform::ReplaceQuestionText(there.front());
    std::string text;
    if (!there.empty()) text += Listed(there) + (there.size() == 1 ? " already exists.\n" : " already exist.\n");
    if (!changed.empty())
        text += Listed(changed) + (changed.size() == 1
                                       ? " was changed by another program since this window opened or saved it.\n"
                                       : " were changed by another program since this window opened or saved them.\n");
    if (asNamed) return text + (named.size() == 1 ? "Do you want to replace it?" : "Do you want to replace them?");
    if (!removed.empty()) text += "The save writes no solver files for the model as it stands.\n";
    text += "Do you want to ";
    if (!replaced.empty()) text += "replace " + Listed(replaced) + (removed.empty() ? "" : ", and ");
    if (!removed.empty()) text += "remove " + Listed(removed);
    return text + "?";
}

}  // namespace brisel::model
