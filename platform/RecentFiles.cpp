/*
 * Keeps the paths newest first with no duplicates, and turns them into numbered menu texts.
 */
#include "platform/RecentFiles.h"

#include <algorithm>

namespace quarn::platform {

void RecentFileList::Add(const std::string& path) {
    if (path.empty() || capacity_ == 0) return;
    // Removing first keeps each path once: with capacity 3, [a, b, c] plus b gives [b, a, c], and
    // then plus d gives [d, b, a].
    Remove(path);
    paths_.insert(paths_.begin(), path);
    if (paths_.size() > capacity_) paths_.resize(capacity_);
}

void RecentFileList::Remove(const std::string& path) {
    paths_.erase(std::remove(paths_.begin(), paths_.end(), path), paths_.end());
}

std::vector<std::string> RecentFileList::MenuTexts() const {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < paths_.size(); ++i) {
        std::string text = "&" + std::to_string(i + 1) + " ";
        for (char c : paths_[i]) {
            // Example: a second path "R&D.txt" becomes "&2 R&&D.txt".
            if (c == '&') text += '&';
            text += c;
        }
        texts.push_back(text);
    }
    return texts;
}

}  // namespace quarn::platform
