#include "modeller/model/ProjectPaths.h"

#include <filesystem>
#include <system_error>

#include <sys/stat.h>

#include "platform/InputFile.h"
#include "platform/OutputFile.h"
#include "platform/PathNames.h"

namespace brisel::model {

namespace {

const std::string kEnding = ".proj";

bool EndsInProj(const std::string& path) {
    return path.size() >= kEnding.size() && path.compare(path.size() - kEnding.size(), kEnding.size(), kEnding) == 0;
}

// What stands at the path when it is something other than a regular file (or a link to one):
// "a directory", "a named pipe", ..., "a link that leads nowhere"; empty for a regular file or
// nothing at all.
std::string NotAFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return S_ISREG(st.st_mode) ? std::string() : quarn::platform::FileKind(st.st_mode);
    return ::lstat(path.c_str(), &st) == 0 ? "a link that leads nowhere" : std::string();
}

}  // namespace

std::string ProjectFileOf(const std::string& path) { return EndsInProj(path) ? path : path + kEnding; }

std::string ProjectBase(const std::string& path) {
    const std::string file = ProjectFileOf(path);
    const std::string base = file.substr(0, file.size() - kEnding.size());
    // The file a write replaces, and a read reads: the links on its last part followed.
    const std::string target = quarn::platform::WriteTarget(file);
    if (target == file || !EndsInProj(target)) return base;
    // The target's folder as the system resolves it: a link's "../B" counts from where the
    // link is, whatever links lead there, which text alone cannot tell.
    const std::filesystem::path named(target);
    const std::string folder = quarn::platform::ResolvedFolder(named.parent_path().string());
    if (folder.empty()) return target.substr(0, target.size() - kEnding.size());
    const std::string name = named.filename().string();
    return (std::filesystem::path(folder) / name.substr(0, name.size() - kEnding.size())).string();
}

bool SameBase(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    const auto resolved = [](const std::string& base, std::error_code& error) {
        const std::filesystem::path absolute = std::filesystem::absolute(base, error);
        return error ? absolute : std::filesystem::weakly_canonical(absolute, error);
    };
    std::error_code errorA, errorB;
    const std::filesystem::path resolvedA = resolved(a, errorA), resolvedB = resolved(b, errorB);
    return !errorA && !errorB && resolvedA == resolvedB;
}

SolverFilePlace PlaceOf(const std::string& path) {
    SolverFilePlace place;
    // Nothing this program wrote, nor a file a solver would start on.
    if (const std::string kind = NotAFile(path); !kind.empty()) {
        place.kind = SolverFilePlace::kLeft;
        place.why = "Is " + kind + ", not a regular file";
        return place;
    }
    // A file the user may not write is kept from every change, removal included: the rule
    // that keeps a write from replacing it.
    bool exists = false;
    const quarn::platform::OutputCheck check = quarn::platform::MayReplace(path, &exists);
    if (!check) {
        place.kind = SolverFilePlace::kLeft;
        place.why = check.Reason();
    } else if (exists) {
        place.kind = SolverFilePlace::kFile;
    }
    return place;
}

}  // namespace brisel::model
