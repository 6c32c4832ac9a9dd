// The File menu's recent-file list: the last files opened, newest first, at most four. A
// file opened again moves to the front; a file that can no longer be opened leaves the
// list. The window layer keeps the list in the user's configuration file and shows it in
// the File menu in place of the "Recent File" item.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quarn::post {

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

    // The entries of the configuration group: "File1" to "FileN" in order.
    static std::string EntryName(std::size_t index);

private:
    std::size_t capacity_;
    std::vector<std::string> paths_;
};

}  // namespace quarn::post
