#include "platform/PathNames.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include <sys/stat.h>

namespace quarn::platform {

std::string AbsolutePath(const std::string& path) {
    if (path.empty()) return path;
    std::string whole = path;
    if (path[0] != '/') {
        std::error_code error;
        const std::filesystem::path current = std::filesystem::current_path(error);
        if (error) return path;
        whole = current.string() + "/" + path;
    }
    // Part by part: a "." part and an empty one (a repeated separator) go; the rest stays.
    std::string out;
    std::size_t start = 0;
    while (start <= whole.size()) {
        std::size_t end = whole.find('/', start);
        if (end == std::string::npos) end = whole.size();
        const std::string part = whole.substr(start, end - start);
        if (!part.empty() && part != ".") out += "/" + part;
        start = end + 1;
    }
    // A path that named a folder by its ending ("a/", "a/.") keeps saying so.
    const bool folderEnding = whole.back() == '/' || (whole.size() >= 2 && whole.compare(whole.size() - 2, 2, "/.") == 0);
    if (out.empty()) return "/";
    if (folderEnding) out += "/";
    return out;
}

std::string ResolvedFolder(const std::string& folder) {
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(folder.empty() ? "." : folder.c_str(), nullptr),
                                                               &std::free);
    struct stat st {};
    if (!resolved || ::stat(resolved.get(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
    return resolved.get();
}

}  // namespace quarn::platform
