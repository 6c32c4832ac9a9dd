// The material library file "material.mat": the count, then per material its name, its five
// option indices and its seven properties. The properties are written with as many digits
// as they need to read back unchanged; values of two significant digits keep the short
// "%.1e" form, so older libraries and new ones look alike.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "modeller/model/BriselDoc.h"
#include "modeller/model/ProjectPaths.h"
#include "modeller/model/TextFormat.h"
#include "modeller/model/TokenReader.h"
#include "modeller/model/WriteReport.h"
#include "platform/InputFile.h"
#include "platform/NumberText.h"

namespace brisel::model {

namespace {

// Whether two paths name the library of one folder, however they are spelt (a project opened
// by a relative name and saved by its full one).
bool SamePlace(const std::string& a, const std::string& b) { return a == b || SameBase(a, b); }

std::string NotWritten(const std::string& path) {
    return "The material library '" + path +
           "' could not be read; it was not written, so that the materials it holds are kept.";
}

}  // namespace

std::string CBriselDoc::MaterialFilePath() const {
    namespace fs = std::filesystem;
    if (!m_strBasePath.empty()) return (fs::path(m_strBasePath).parent_path() / "material.mat").string();
    // The XDG rule: a data folder must be given as an absolute path to count.
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/') return std::string(data) + "/quarn/material.mat";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/share/quarn/material.mat";
    return std::string();
}

int CBriselDoc::SaveMaterialFile() {
    std::string message;
    return SaveMaterialFile(message);
}

namespace {

std::string LibraryText(const std::vector<CMaterial>& materials) {
    std::string text = Format("%d\n", static_cast<int>(materials.size()));
    for (const CMaterial& material : materials) {
        CMaterial::Options options;
        CMaterial::Properties properties;
        material.GetOptions(options);
        material.GetProperties(properties);
        text += material.GetName() + "\n";
        AppendFormat(text, "%d   %d   %d    %d   %d\n", options[0], options[1], options[2], options[3], options[4]);
        for (double property : properties) text += ExactExponent(property, 1) + "  ";
        text += "\n";
    }
    return text;
}

// The materials of a library file, and what the file held (`held`, compared by its bytes):
// 1 when they were read or there is no file (none read); 0 with the reason when the file
// cannot be read (no permission, ...), is short or malformed, or is something other than a
// file. A folder in its place counts as no file, with a note in the message.
int ReadLibrary(const std::string& path, std::vector<CMaterial>& read, std::string& message, FileDigest& held) {
    read.clear();
    held = FileDigest();
    if (path.empty()) return 1;
    std::string text;
    const quarn::platform::InputCheck check = ReadTextFile(path, text);
    if (check.problem == quarn::platform::InputProblem::kNotRegular) {
        // Never opened: a named pipe would wait for a writer, a device never ends.
        held = FileDigest::Of(path);
        message = Format("The material library '%s' %s; no material was read from it.", path.c_str(),
                         check.Text().c_str());
        std::error_code error;
        return std::filesystem::is_directory(path, error) ? 1 : 0;
    }
    // No library yet is no fault; one that is there and cannot be read is not none.
    if (check.problem == quarn::platform::InputProblem::kCannotOpen && (check.error == ENOENT || check.error == ENOTDIR))
        return 1;
    if (!check) {
        held.kind = FileDigest::Kind::kUnreadable;
        message = Format("The material library '%s' %s; no material was read from it.", path.c_str(),
                         check.Text().c_str());
        return 0;
    }
    held = FileDigest::OfBytes(text);
    TokenReader in(std::move(text));
    if (in.AtEnd()) return 1;

    // Every counted material must be there in full; the option indices pick entries of the
    // dialog's lists, so they must lie inside them.
    int count = 0;
    bool correct = in.ReadInt(count) && count >= 0;
    std::string where;  // the line of a value the solvers could not take
    for (int i = 0; correct && i < count; ++i) {
        std::string name;
        CMaterial::Options options;
        CMaterial::Properties properties;
        correct = in.ReadWord(name);
        for (std::size_t k = 0; k < options.size() && correct; ++k)
            correct = in.ReadInt(options[k]) && options[k] >= -1 && options[k] <= CMaterial::kLastOption[k];
        for (std::size_t k = 0; k < properties.size() && correct; ++k) {
            correct = in.ReadDouble(properties[k]);
            if (correct && !std::isfinite(properties[k])) {
                correct = false;
                where = Format("\nLine %d: \"", in.LastLine()) + quarn::platform::ShownToken(in.LastToken()) +
                        Format("\" is not a finite number (property %d of material %d).", static_cast<int>(k) + 1,
                               i + 1);
            }
        }
        if (!correct) break;
        CMaterial material;
        material.SetName(name);
        material.SetOptions(options);
        material.SetProperties(properties);
        read.push_back(material);
    }
    if (!correct) {
        read.clear();
        message = Format("The material library was not correct; no material was read from it:\n'%s'", path.c_str()) +
                  where;
        return 0;
    }
    return 1;
}

// The values a library gives a material other than the window showed, named as the Material
// dialog names them.
std::string OtherValues(const CMaterial& held, const CMaterial& shown) {
    CMaterial::Options heldOptions, shownOptions;
    CMaterial::Properties heldValues, shownValues;
    held.GetOptions(heldOptions);
    shown.GetOptions(shownOptions);
    held.GetProperties(heldValues);
    shown.GetProperties(shownValues);
    std::vector<std::string> named;
    if (heldOptions != shownOptions) named.push_back("another model or other options");
    for (std::size_t i = 0; i < heldValues.size(); ++i)
        if (heldValues[i] != shownValues[i])
            named.push_back(std::string(CMaterial::kPropertyNames[i]) + " " +
                            quarn::platform::ShortestText(heldValues[i]) + " (this window showed " +
                            quarn::platform::ShortestText(shownValues[i]) + ")");
    std::string text;
    for (std::size_t i = 0; i < named.size(); ++i) text += (i > 0 ? ", " : "") + named[i];
    return text;
}

}  // namespace

int CBriselDoc::SaveMaterialFile(std::string& message) {
    const std::filesystem::path path = MaterialFilePath();
    if (path.empty()) {
        message = "The material library has no folder: save the project first.";
        return 0;
    }
    // A library read from another place would replace this place's materials.
    if (!librarySource_.empty() && !SamePlace(librarySource_, path.string())) {
        message = Format("The material library held belongs to '%s', not to '%s'; it was not written.",
                         librarySource_.c_str(), path.string().c_str());
        return 0;
    }
    // Nor may one whose materials are not known replace them.
    if (libraryUnread_) {
        message = NotWritten(path.string());
        return 0;
    }
    const std::string text = LibraryText(materials_);
    std::error_code error;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
    message = WriteTextFile(path.string(), text, "material");
    if (!message.empty()) return 0;
    librarySource_ = path.string();
    libraryDigest_ = FileDigest::OfBytes(text);
    libraryChanges_ = MaterialChanges();
    return 1;
}

int CBriselDoc::LoadMaterialFile(std::string& message) {
    const std::string path = MaterialFilePath();
    std::vector<CMaterial> read;
    FileDigest held;
    if (!ReadLibrary(path, read, message, held)) return 0;
    materials_.insert(materials_.begin(), read.begin(), read.end());
    if (!path.empty()) {
        librarySource_ = path;
        libraryUnread_ = false;
        libraryDigest_ = held;
    }
    return 1;
}

int CBriselDoc::FollowMaterialLibrary(std::string& message) {
    const std::string path = MaterialFilePath();
    const bool same = SamePlace(path, librarySource_);
    // Tied to the place even when its file is bad, so that it is reported once.
    librarySource_ = path;
    if (same) return 1;
    std::vector<CMaterial> read;
    const int result = ReadLibrary(path, read, message, libraryDigest_);
    materials_ = std::move(read);
    // What this window could not write belongs to the other place's file.
    libraryChanges_ = MaterialChanges();
    libraryUnread_ = result == 0;
    return result;
}

int CBriselDoc::ReadMaterialLibraryAgain(std::string& message, std::vector<CMaterial>* file) {
    const std::string path = MaterialFilePath();
    if (path.empty() || !SamePlace(path, librarySource_)) {
        const int result = FollowMaterialLibrary(message);
        if (file && result) *file = materials_;
        return result;
    }
    librarySource_ = path;
    // The bytes are read to be compared: reading them is all a check costs.
    std::vector<CMaterial> read;
    std::string fault;
    FileDigest held;
    const bool wasUnread = libraryUnread_;
    if (!ReadLibrary(path, read, fault, held)) {
        // Said once, until the file can be read again.
        if (!wasUnread) message = fault;
        libraryUnread_ = true;
        libraryDigest_ = held;
        return 0;
    }
    libraryUnread_ = false;
    if (file) *file = read;
    if (!wasUnread && held.Same(libraryDigest_)) return 1;
    message = fault;
    libraryDigest_ = held;
    materials_ = MergeMaterialChanges(read, libraryChanges_, path, MaterialQuestion()).library;
    return 1;
}

int CBriselDoc::RefreshMaterialLibrary(std::string& message) {
    const std::string before = CurrentMaterialText();
    const int result = ReadMaterialLibraryAgain(message);
    MaterialLibraryEdited(before);
    return result;
}

int CBriselDoc::CommitMaterialChanges(const MaterialChanges& changes, const MaterialQuestion& ask,
                                      std::string& message) {
    libraryChanges_.Then(changes);
    // Nothing done, nothing written: the file stays as the others left it.
    if (libraryChanges_.Empty()) return 1;
    const std::string path = MaterialFilePath();
    if (path.empty()) {
        message = "The material library has no folder: save the project first.";
        return 0;
    }
    // The changes go onto the file as it is now, whatever was written since it was read.
    std::vector<CMaterial> file;
    std::string fault;
    FileDigest held;
    librarySource_ = path;
    if (!ReadLibrary(path, file, fault, held)) {
        libraryUnread_ = true;
        libraryDigest_ = held;
        message = NotWritten(path);
        return 0;
    }
    libraryUnread_ = false;
    libraryDigest_ = held;
    MaterialMerge merge = MergeMaterialChanges(file, libraryChanges_, path, ask);
    materials_ = merge.library;
    if (SameMaterials(merge.library, file)) {
        libraryChanges_ = MaterialChanges();
        return 1;
    }
    const std::string text = LibraryText(merge.library);
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    message = WriteTextFile(path, text, "material");
    if (!message.empty()) {
        // Kept for the next write, from what the file holds now: what was answered stands.
        libraryChanges_ = std::move(merge.taken);
        return 0;
    }
    libraryDigest_ = FileDigest::OfBytes(text);
    libraryChanges_ = MaterialChanges();
    return 1;
}

void CBriselDoc::TakeSavedMaterial(WriteReport& report) {
    const std::string path = MaterialFilePath();
    const std::string& name = m_strMaterialName;
    const int shownAt = FindMaterial(materials_, name);
    const std::optional<CMaterial> shown =
        shownAt >= 0 ? std::optional<CMaterial>(materials_[static_cast<std::size_t>(shownAt)]) : std::nullopt;
    std::string message;
    std::vector<CMaterial> file;
    const int read = ReadMaterialLibraryAgain(message, &file);
    if (!message.empty()) report.Warn(message);
    if (!read || path.empty() || name.empty()) return;
    // The analysis carries the material as the file holds it, and the window shows it so:
    // a change of it that this window could not write gives way.
    const int heldAt = FindMaterial(file, name);
    const int at = FindMaterial(materials_, name);
    if (libraryChanges_.Forget(name)) {
        materials_ = MergeMaterialChanges(file, libraryChanges_, path, MaterialQuestion()).library;
    } else if (at >= 0 && heldAt >= 0) {
        materials_[static_cast<std::size_t>(at)] = file[static_cast<std::size_t>(heldAt)];
    } else if (at >= 0) {
        materials_.erase(materials_.begin() + at);
    } else if (heldAt >= 0) {
        materials_.push_back(file[static_cast<std::size_t>(heldAt)]);
    }
    if (!shown) return;
    if (heldAt < 0)
        report.Warn("The material library '" + path + "' no longer holds the material \"" + name +
                    "\" that this window showed: another window or program deleted or renamed it since this window "
                    "read the library.");
    else if (!file[static_cast<std::size_t>(heldAt)].SameValues(*shown))
        report.Warn("The material library '" + path + "' gives the material \"" + name +
                    "\" other values than this window showed: another window or program changed it since this "
                    "window read the library. The analysis takes the library's: " +
                    OtherValues(file[static_cast<std::size_t>(heldAt)], *shown) + ".");
}

void CBriselDoc::LibraryASaveReads(const std::string& base, std::vector<CMaterial>& materials, bool& unread) const {
    materials = materials_;
    unread = libraryUnread_;
    const std::string path = (std::filesystem::path(base).parent_path() / "material.mat").string();
    std::vector<CMaterial> file;
    std::string fault;
    FileDigest held;
    const bool read = ReadLibrary(path, file, fault, held);
    unread = !read;
    if (!SamePlace(path, librarySource_)) {
        // Carried into another folder: that folder's materials win, the held ones join them.
        if (!read) {
            materials.clear();
            return;
        }
        for (const CMaterial& mine : materials_)
            if (FindMaterial(file, mine.GetName()) < 0) file.push_back(mine);
        materials = std::move(file);
        return;
    }
    if (!read || m_strMaterialName.empty()) return;
    const int heldAt = FindMaterial(file, m_strMaterialName);
    const int at = FindMaterial(materials, m_strMaterialName);
    if (at >= 0 && heldAt >= 0)
        materials[static_cast<std::size_t>(at)] = file[static_cast<std::size_t>(heldAt)];
    else if (at >= 0)
        materials.erase(materials.begin() + at);
    else if (heldAt >= 0)
        materials.push_back(file[static_cast<std::size_t>(heldAt)]);
}

bool CBriselDoc::CarryMaterialLibrary(WriteReport& report) {
    const std::string path = MaterialFilePath();
    if (path.empty() || SamePlace(path, librarySource_)) return false;
    std::string message;
    std::vector<CMaterial> merged;
    libraryChanges_ = MaterialChanges();
    if (!ReadLibrary(path, merged, message, libraryDigest_)) {
        // Its materials are not known, so the file is left as it is and nothing is carried.
        report.Warn(message + "\nIt was left as it is: the materials held were not added to it.");
        librarySource_ = path;
        libraryUnread_ = true;
        materials_.clear();
        return true;
    }
    libraryUnread_ = false;
    const std::size_t found = merged.size();
    for (const CMaterial& held : materials_) {
        const int same = FindMaterial(merged, held.GetName());
        if (same < 0)
            merged.push_back(held);
        else if (!merged[static_cast<std::size_t>(same)].SameValues(held))
            report.Warn("The material library beside the project already holds a material \"" + held.GetName() +
                        "\" with other values; the project takes that one.");
    }
    materials_ = std::move(merged);
    librarySource_ = path;
    if (materials_.size() == found) return true;
    const std::string text = LibraryText(materials_);
    message = WriteTextFile(path, text, "material");
    if (!message.empty())
        report.Warn(message);
    else
        libraryDigest_ = FileDigest::OfBytes(text);
    return true;
}

}  // namespace brisel::model
