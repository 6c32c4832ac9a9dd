// What a window did to the material library, by name: each material it created, and each one
// it modified, renamed or deleted, with the material as the window had it before its first
// change. The library file is shared by every window and program of a folder, so a window
// writes these changes onto the file as it stands when it is written, never its whole copy:
// what the others wrote meanwhile stays.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "modeller/model/Material.h"

namespace brisel::model {

class MaterialChanges {
public:
    struct Change {
        std::optional<CMaterial> before;  // as the window had it; none for a material it created
        std::optional<CMaterial> after;   // what the window made of it; none once deleted
    };

    MaterialChanges() = default;
    // Changes each made on the library as it stood before any of them.
    explicit MaterialChanges(std::vector<Change> changes) : changes_(std::move(changes)) {}

    // A material created.
    void Create(const CMaterial& material);
    // `before`, a material of the library as it stands now, replaced by `after` (renamed where
    // the names differ).
    void Modify(const CMaterial& before, const CMaterial& after);
    // `before`, a material of the library as it stands now, taken out.
    void Delete(const CMaterial& before);
    // The changes made after these, on the library as these left it.
    void Then(const MaterialChanges& later);
    // Forgets every change that ends in, or started from, a material of that name; false
    // when there was none.
    bool Forget(const std::string& name);

    bool Empty() const { return changes_.empty(); }
    const std::vector<Change>& Changes() const { return changes_; }

private:
    // The change whose material bears the name now; -1 when none does.
    int Live(const std::string& name) const;

    std::vector<Change> changes_;
};

// The question about a material the window changed that another window or program changed,
// created or deleted meanwhile: true takes the window's, false keeps the file's.
using MaterialQuestion = std::function<bool(const std::string& question)>;

struct MaterialMerge {
    std::vector<CMaterial> library;  // the file's materials in its order, the changes taken, new ones last
    MaterialChanges taken;           // the changes taken, each from the material the file held
};

// The window's changes applied by name to the library as the file at `path` holds it (`file`).
// A change whose material the file still holds as the window had it is taken as it is; one
// whose material the file holds otherwise, or no longer holds, or whose name the file now
// gives another material, is asked about (the window's material with Yes, the file's kept
// with No); where both came to the same nothing is asked. Without a question every change is
// taken.
MaterialMerge MergeMaterialChanges(const std::vector<CMaterial>& file, const MaterialChanges& changes,
                                   const std::string& path, const MaterialQuestion& ask);

// The position of the material of that name; -1 when none has it.
int FindMaterial(const std::vector<CMaterial>& library, const std::string& name);
// Whether two libraries hold the same materials in the same order, to the bit.
bool SameMaterials(const std::vector<CMaterial>& a, const std::vector<CMaterial>& b);

}  // namespace brisel::model
