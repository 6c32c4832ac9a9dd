// The material library file "material.mat": the count, then per material its name, its five
// option indices and its seven properties. The properties are written with as many digits
// as they need to read back unchanged; values of two significant digits keep the short
// "%.1e" form, so older libraries and new ones look alike.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "modeller/model/BriselDoc.h"
#include "modeller/model/TextFormat.h"
#include "modeller/model/TokenReader.h"
#include "modeller/model/WriteReport.h"
#include "platform/InputFile.h"

namespace brisel::model {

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

// The materials of a library file: 1 when they were read or there is no file (none read);
// 0 with the reason when the file cannot be read (no permission, ...), is short or
// malformed, or is something other than a file. A folder in its place counts as no file,
// with a note in the message.
int ReadLibrary(const std::string& path, std::vector<CMaterial>& read, std::string& message) {
    read.clear();
    if (path.empty()) return 1;
    std::string text;
    const quarn::platform::InputCheck check = ReadTextFile(path, text);
    if (check.problem == quarn::platform::InputProblem::kNotRegular) {
        // Never opened: a named pipe would wait for a writer, a device never ends.
        message = Format("The material library '%s' %s; no material was read from it.", path.c_str(),
                         check.Text().c_str());
        std::error_code error;
        return std::filesystem::is_directory(path, error) ? 1 : 0;
    }
    // No library yet is no fault; one that is there and cannot be read is not none.
    if (check.problem == quarn::platform::InputProblem::kCannotOpen && (check.error == ENOENT || check.error == ENOTDIR))
        return 1;
    if (!check) {
        message = Format("The material library '%s' %s; no material was read from it.", path.c_str(),
                         check.Text().c_str());
        return 0;
    }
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

bool SameValues(const CMaterial& a, const CMaterial& b) {
    CMaterial::Options oa, ob;
    CMaterial::Properties pa, pb;
    a.GetOptions(oa);
    b.GetOptions(ob);
    a.GetProperties(pa);
    b.GetProperties(pb);
    return oa == ob && pa == pb;
}

}  // namespace

int CBriselDoc::SaveMaterialFile(std::string& message) {
    const std::filesystem::path path = MaterialFilePath();
    if (path.empty()) {
        message = "The material library has no folder: save the project first.";
        return 0;
    }
    // A library read from another place would replace this place's materials.
    if (!librarySource_.empty() && librarySource_ != path.string()) {
        message = Format("The material library held belongs to '%s', not to '%s'; it was not written.",
                         librarySource_.c_str(), path.string().c_str());
        return 0;
    }
    // Nor may one whose materials are not known replace them.
    if (libraryUnread_) {
        message = Format("The material library '%s' could not be read; it was not written, so that the materials it "
                         "holds are kept.",
                         path.string().c_str());
        return 0;
    }
    std::error_code error;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
    message = WriteTextFile(path.string(), LibraryText(materials_), "material");
    if (!message.empty()) return 0;
    librarySource_ = path.string();
    return 1;
}

int CBriselDoc::LoadMaterialFile(std::string& message) {
    const std::string path = MaterialFilePath();
    std::vector<CMaterial> read;
    if (!ReadLibrary(path, read, message)) return 0;
    materials_.insert(materials_.begin(), read.begin(), read.end());
    if (!path.empty()) {
        librarySource_ = path;
        libraryUnread_ = false;
    }
    return 1;
}

int CBriselDoc::FollowMaterialLibrary(std::string& message) {
    const std::string path = MaterialFilePath();
    if (path == librarySource_) return 1;
    // Tied to the place even when its file is bad, so that it is reported once.
    librarySource_ = path;
    std::vector<CMaterial> read;
    const int result = ReadLibrary(path, read, message);
    materials_ = std::move(read);
    libraryUnread_ = result == 0;
    return result;
}

void CBriselDoc::CarryMaterialLibrary(WriteReport& report) {
    const std::string path = MaterialFilePath();
    if (path.empty() || path == librarySource_) return;
    std::string message;
    std::vector<CMaterial> merged;
    if (!ReadLibrary(path, merged, message)) {
        // Its materials are not known, so the file is left as it is and nothing is carried.
        report.Warn(message + "\nIt was left as it is: the materials held were not added to it.");
        librarySource_ = path;
        libraryUnread_ = true;
        materials_.clear();
        return;
    }
    libraryUnread_ = false;
    const std::size_t found = merged.size();
    for (const CMaterial& held : materials_) {
        const auto same = std::find_if(merged.begin(), merged.end(),
                                       [&](const CMaterial& m) { return m.GetName() == held.GetName(); });
        if (same == merged.end())
            merged.push_back(held);
        else if (!SameValues(*same, held))
            report.Warn("The material library beside the project already holds a material \"" + held.GetName() +
                        "\" with other values; the project takes that one.");
    }
    materials_ = std::move(merged);
    librarySource_ = path;
    if (materials_.size() == found) return;
    message = WriteTextFile(path, LibraryText(materials_), "material");
    if (!message.empty()) report.Warn(message);
}

}  // namespace brisel::model
