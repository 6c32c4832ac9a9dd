#include "modeller/model/MaterialChanges.h"

#include <cstddef>

namespace brisel::model {

int FindMaterial(const std::vector<CMaterial>& library, const std::string& name) {
    for (std::size_t i = 0; i < library.size(); ++i)
        if (library[i].GetName() == name) return static_cast<int>(i);
    return -1;
}

bool SameMaterials(const std::vector<CMaterial>& a, const std::vector<CMaterial>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!a[i].Same(b[i])) return false;
    return true;
}

int MaterialChanges::Live(const std::string& name) const {
    for (std::size_t i = 0; i < changes_.size(); ++i)
        if (changes_[i].after && changes_[i].after->GetName() == name) return static_cast<int>(i);
    return -1;
}

void MaterialChanges::Create(const CMaterial& material) { changes_.push_back({std::nullopt, material}); }

void MaterialChanges::Modify(const CMaterial& before, const CMaterial& after) {
    // The library's names are unique at every step, so the name finds the one change it
    // stands for.
    int live = Live(before.GetName());
    if (live < 0) {
        changes_.push_back({before, after});
        live = static_cast<int>(changes_.size()) - 1;
    } else {
        changes_[static_cast<std::size_t>(live)].after = after;
    }
    // Modified back to what the window had, or to itself: no change at all.
    const Change& change = changes_[static_cast<std::size_t>(live)];
    if (change.before && change.before->Same(*change.after)) changes_.erase(changes_.begin() + live);
}

void MaterialChanges::Delete(const CMaterial& before) {
    const int live = Live(before.GetName());
    if (live < 0) {
        changes_.push_back({before, std::nullopt});
        return;
    }
    Change& change = changes_[static_cast<std::size_t>(live)];
    // A material created and deleted again is no change at all.
    if (change.before)
        change.after.reset();
    else
        changes_.erase(changes_.begin() + live);
}

void MaterialChanges::Then(const MaterialChanges& later) {
    // Every later change names a material of the library these changes left, so each is
    // matched against them before any is applied: names exchanged between two materials
    // would otherwise meet the wrong change.
    std::vector<int> matched;
    for (const Change& change : later.changes_) matched.push_back(change.before ? Live(change.before->GetName()) : -1);
    std::vector<bool> gone(changes_.size(), false);
    std::vector<Change> added;
    for (std::size_t i = 0; i < later.changes_.size(); ++i) {
        const Change& change = later.changes_[i];
        if (matched[i] < 0) {
            added.push_back(change);
            continue;
        }
        Change& earlier = changes_[static_cast<std::size_t>(matched[i])];
        earlier.after = change.after;
        if (!earlier.before && !earlier.after) gone[static_cast<std::size_t>(matched[i])] = true;
    }
    std::vector<Change> kept;
    for (std::size_t i = 0; i < changes_.size(); ++i)
        if (!gone[i]) kept.push_back(changes_[i]);
    kept.insert(kept.end(), added.begin(), added.end());
    changes_ = std::move(kept);
}

bool MaterialChanges::Forget(const std::string& name) {
    std::vector<Change> kept;
    for (const Change& change : changes_)
        if (!(change.before && change.before->GetName() == name) && !(change.after && change.after->GetName() == name))
            kept.push_back(change);
    const bool forgotten = kept.size() < changes_.size();
    changes_ = std::move(kept);
    return forgotten;
}

namespace {

const char* const kElsewhere = "by another window or program since this window read it.\n";

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

// Why the change to `before` is asked about: the file holds it otherwise or no longer.
std::string ChangedElsewhere(const CMaterial& before, bool gone, const std::optional<CMaterial>& after,
                             const std::string& path) {
    std::string text =
        gone ? "The material " + Quoted(before.GetName()) + " is no longer in the material library '" + path +
                   "': another window or program deleted or renamed it since this window read it.\n"
             : "The material " + Quoted(before.GetName()) + " was changed in the material library '" + path + "' " +
                   kElsewhere;
    if (!after) return text + "Do you want to delete it all the same?";
    if (gone) return text + "Do you want to add this window's " + Quoted(after->GetName()) + " to it all the same?";
    return text + "Do you want to replace it with this window's " + Quoted(after->GetName()) + "?";
}

// Why a material the window created, or renamed, is asked about: the file now gives its name
// to another material.
std::string NameTakenElsewhere(const CMaterial& after, const std::string& path) {
    return "The material library '" + path + "' holds a material " + Quoted(after.GetName()) +
           " that another window or program put there since this window read it.\nDo you want to replace it with "
           "this window's " +
           Quoted(after.GetName()) + "?";
}

}  // namespace

MaterialMerge MergeMaterialChanges(const std::vector<CMaterial>& file, const MaterialChanges& changes,
                                   const std::string& path, const MaterialQuestion& ask) {
    const std::vector<MaterialChanges::Change>& all = changes.Changes();
    const std::size_t count = all.size();
    const auto take = [&](const std::string& question) { return !ask || ask(question); };
    // Every change is placed on the file before any is applied, so that materials whose names
    // the window exchanged meet their own: the file's material of the name the window's
    // started from (the first change to claim one has it).
    std::vector<int> at(count, -1);
    std::vector<bool> claimed(file.size(), false);
    for (std::size_t i = 0; i < count; ++i) {
        if (!all[i].before) continue;
        const int found = FindMaterial(file, all[i].before->GetName());
        if (found >= 0 && !claimed[static_cast<std::size_t>(found)]) {
            at[i] = found;
            claimed[static_cast<std::size_t>(found)] = true;
        }
    }
    // Whether each change is taken: one whose material the file no longer holds as the
    // window had it is asked about, unless both came to the same.
    std::vector<bool> taken(count, true);
    for (std::size_t i = 0; i < count; ++i) {
        const MaterialChanges::Change& change = all[i];
        if (!change.before) continue;
        const bool gone = at[i] < 0;
        const CMaterial* held = gone ? nullptr : &file[static_cast<std::size_t>(at[i])];
        if (held && held->Same(*change.before)) continue;
        if ((gone && !change.after) || (held && change.after && held->Same(*change.after)))
            taken[i] = false;
        else
            taken[i] = take(ChangedElsewhere(*change.before, gone, change.after, path));
    }
    // A name the window gave a material, which the file gives a material no change of the
    // window's replaces: another window's or program's, asked about unless it is the same.
    // The window's takes its place (its own stays where it was); a No leaves the file's, and
    // the names are looked at again without that change.
    std::vector<int> replaces(count, -1);
    std::vector<bool> asked(count, false);
    for (bool settled = false; !settled;) {
        settled = true;
        std::vector<bool> replaced(file.size(), false);
        for (std::size_t i = 0; i < count; ++i)
            if (taken[i] && at[i] >= 0) replaced[static_cast<std::size_t>(at[i])] = true;
        for (std::size_t i = 0; i < count && settled; ++i) {
            replaces[i] = -1;
            if (!taken[i] || !all[i].after) continue;
            const int other = FindMaterial(file, all[i].after->GetName());
            if (other < 0 || other == at[i] || replaced[static_cast<std::size_t>(other)]) continue;
            if (asked[i] || file[static_cast<std::size_t>(other)].SameValues(*all[i].after)) {
                replaces[i] = other;
                continue;
            }
            asked[i] = true;
            if (take(NameTakenElsewhere(*all[i].after, path))) {
                replaces[i] = other;
            } else {
                taken[i] = false;
                settled = false;
            }
        }
    }
    // The file's materials in its order, each as the change taken on it leaves it; the
    // window's new ones last, in the order it made them.
    MaterialMerge merge;
    std::vector<MaterialChanges::Change> made;
    std::vector<int> by(file.size(), -1);
    std::vector<bool> dropped(file.size(), false);
    for (std::size_t i = 0; i < count; ++i) {
        if (!taken[i]) continue;
        if (at[i] >= 0) by[static_cast<std::size_t>(at[i])] = static_cast<int>(i);
        if (replaces[i] >= 0) {
            const std::size_t other = static_cast<std::size_t>(replaces[i]);
            if (at[i] < 0)
                by[other] = static_cast<int>(i);
            else
                dropped[other] = true;
        }
    }
    for (std::size_t j = 0; j < file.size(); ++j) {
        if (by[j] >= 0) {
            const MaterialChanges::Change& change = all[static_cast<std::size_t>(by[j])];
            if (change.after) merge.library.push_back(*change.after);
            made.push_back({file[j], change.after});
        } else if (dropped[j]) {
            made.push_back({file[j], std::nullopt});
        } else {
            merge.library.push_back(file[j]);
        }
    }
    for (std::size_t i = 0; i < count; ++i)
        if (taken[i] && at[i] < 0 && replaces[i] < 0 && all[i].after) {
            merge.library.push_back(*all[i].after);
            made.push_back({std::nullopt, all[i].after});
        }
    merge.taken = MaterialChanges(std::move(made));
    return merge;
}

}  // namespace brisel::model
