// What a file holds, taken when a window reads or writes it, so that a later save can tell
// whether another program has changed it since: nothing there, something other than a
// regular file, one that cannot be read, or a regular file's size and a hash of its bytes.
// File times are never looked at: a copy or a checkout writes files in any order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brisel::model {

struct FileDigest {
    enum class Kind { kMissing, kRegular, kOther, kUnreadable };
    Kind kind = Kind::kMissing;
    std::uint64_t size = 0;
    std::uint64_t hash = 0;  // of the bytes; for another kind, its file type

    // The file at `path` as it is now. A named pipe or a device is never opened, and a link
    // is followed (one that leads nowhere counts as something other than a regular file).
    static FileDigest Of(const std::string& path);
    // A regular file that holds these bytes.
    static FileDigest OfBytes(std::string_view bytes);

    // Whether two digests say the file held the same. A file that could not be read is in
    // doubt, and so equals nothing.
    bool Same(const FileDigest& other) const;
};

}  // namespace brisel::model
