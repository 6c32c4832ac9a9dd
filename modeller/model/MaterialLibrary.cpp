// The material library file "material.mat": the count, then per material its name, its five
// option indices and its seven properties. The properties are written with as many digits
// as they need to read back unchanged; values of two significant digits keep the short
// "%.1e" form, so older libraries and new ones look alike.
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "modeller/model/BriselDoc.h"
#include "modeller/model/TextFormat.h"
#include "modeller/model/TokenReader.h"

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

int CBriselDoc::SaveMaterialFile(std::string& message) {
    const std::filesystem::path path = MaterialFilePath();
    if (path.empty()) {
        message = "The material library has no folder: save the project first.";
        return 0;
    }
    std::error_code error;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);

    std::string text = Format("%d\n", static_cast<int>(materials_.size()));
    for (const CMaterial& material : materials_) {
        CMaterial::Options options;
        CMaterial::Properties properties;
        material.GetOptions(options);
        material.GetProperties(properties);
        text += material.GetName() + "\n";
        AppendFormat(text, "%d   %d   %d    %d   %d\n", options[0], options[1], options[2], options[3], options[4]);
        for (double property : properties) text += ExactExponent(property, 1) + "  ";
        text += "\n";
    }
    message = WriteTextFile(path.string(), text, "material");
    return message.empty() ? 1 : 0;
}

int CBriselDoc::LoadMaterialFile(std::string& message) {
    const std::string path = MaterialFilePath();
    std::string text;
    // No library yet is no fault: the library stays as it is.
    if (path.empty() || !ReadTextFile(path, text)) return 1;
    TokenReader in(std::move(text));
    if (in.AtEnd()) return 1;

    // Every counted material must be there in full; the option indices pick entries of the
    // dialog's lists, so they must lie inside them.
    std::vector<CMaterial> read;
    int count = 0;
    bool correct = in.ReadInt(count) && count >= 0;
    for (int i = 0; correct && i < count; ++i) {
        std::string name;
        CMaterial::Options options;
        CMaterial::Properties properties;
        correct = in.ReadWord(name);
        for (std::size_t k = 0; k < options.size() && correct; ++k)
            correct = in.ReadInt(options[k]) && options[k] >= -1 && options[k] <= CMaterial::kLastOption[k];
        for (std::size_t k = 0; k < properties.size() && correct; ++k) correct = in.ReadDouble(properties[k]);
        if (!correct) break;
        CMaterial material;
        material.SetName(name);
        material.SetOptions(options);
        material.SetProperties(properties);
        read.push_back(material);
    }
    if (!correct) {
        message = Format("The material library was not correct; no material was read from it:\n'%s'", path.c_str());
        return 0;
    }
    materials_.insert(materials_.begin(), read.begin(), read.end());
    return 1;
}

}  // namespace brisel::model
