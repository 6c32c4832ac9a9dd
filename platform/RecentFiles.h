// A recent-file list: the last files opened, newest first, up to a fixed number. A file
// opened again moves to the front. Each path is kept as the bytes it was opened by, which
// name the file whatever the locale. The window programs keep their lists in the user's
// configuration file (quarn::gui::ReadRecentPaths); the viewer shows its list in the File
// menu in place of the "Recent File" item.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quarn::platform {

class RecentFileList {
public:
    explicit RecentFileList(std::size_t capacity) : capacity_(capacity) {}

    // The path at the front; an equal path further down goes, and the oldest falls off.
    void Add(const std::string& path);
    void Remove(const std::string& path);
    const std::vector<std::string>& Paths() const { return paths_; }
    std::size_t Capacity() const { return capacity_; }

    // The menu texts, "&1 path" and on; a '&' of a path is doubled so it shows.
    std::vector<std::string> MenuTexts() const;

private:
    std::size_t capacity_;
    std::vector<std::string> paths_;
};

}  // namespace quarn::platform
