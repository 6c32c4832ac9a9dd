// Writing the files the programs make for a user: projects and solver files, the material
// library, figure and picture exports, section data, adaptive parameters. A file is written
// beside its place under a temporary name and takes the place of the one there only after
// all of it was written, flushed to the disk and closed, so that a write cut short (a full
// disk, a file-size limit, the program stopped) leaves the earlier file whole. The new file
// keeps the permissions and the group of the file it replaces (the group where the writer
// is a member of it, the owner where the writer is the superuser), and no one may read it
// while it is written who may not read the file it replaces. A symbolic link is written
// through to the file it names: the link stays a link.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <sys/stat.h>

namespace quarn::platform {

enum class OutputProblem {
    kNone,
    kCannotCreate,   // no temporary file beside the target: a missing or read-only folder, a
                     // read-only target, something other than a regular file in its place
    kCannotWrite,    // a write, the flush to the disk or the close failed
    kCannotReplace,  // the written file could not be moved over the old one
};

// The outcome of a write; true when there is nothing wrong.
struct OutputCheck {
    OutputProblem problem = OutputProblem::kNone;
    int error = 0;     // errno of the failed step; EISDIR or EINVAL when the target is not a file
    std::string kind;  // what stands at the target when it is not a regular file: "a directory", ...

    explicit operator bool() const { return problem == OutputProblem::kNone; }
    // What is wrong, to follow the file's name in a message: "cannot be created (Permission
    // denied)", "cannot be written (File too large)", "is a directory, not a regular file";
    // empty when nothing is.
    std::string Text() const;
    // What the system said, for a message that has named the file already: "Is a
    // directory", "Permission denied", "File too large"; something else in the file's place
    // is "Is a named pipe, not a regular file". Empty when nothing is wrong.
    std::string Reason() const;
};

// The longest name (in bytes) the file system of `folder` takes for a file in it; the usual
// 255 where it does not say.
std::size_t NameLimit(const std::string& folder);

// `start` + `tail`, with `start` cut to fit within `limit` bytes (at the start of a UTF-8
// character, so that a name of text stays text; a name that is no UTF-8 there is cut where it
// falls). The tail is kept whole, so that what the name is for is still seen.
std::string FittedName(const std::string& start, const std::string& tail, std::size_t limit);

// The temporary name a file is written under before it replaces `target`: in the target's
// folder, "." + its name + "." + the process id + "-" + `attempt` + ".part", for example
// ".plate.proj.4711-0.part". Where that would be longer than the folder's file system lets a
// name be, the target's name is cut to fit (at the start of a UTF-8 character), so any name
// the file system takes can be written. A file of that form is what a program stopped in a
// write leaves.
std::string TemporaryNameFor(const std::string& target, unsigned attempt);

// The file a write to `path` replaces: `path` with every symbolic link on its last part
// followed (to a file that need not exist yet). A chain of links that does not end (ELOOP)
// gives `path` itself.
std::string WriteTarget(const std::string& path);

// Whether a write to `path` may take the place of what stands there (links followed): true
// where nothing is there or a regular file the user may write is; else the reason, as a
// ReplacingFile of that path would give it (something other than a regular file, or a file
// the user may not write, which is never replaced behind the permission's back). `exists`
// tells whether anything stands at the file a write would replace.
OutputCheck MayReplace(const std::string& path, bool* exists = nullptr);

// One file being written: a temporary beside the target, moved over it by Commit. A
// temporary that was not committed is removed when the object goes.
class ReplacingFile {
public:
    explicit ReplacingFile(const std::string& path);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // What went wrong so far; true while nothing has.
    const OutputCheck& Check() const { return check_; }
    // The temporary file, for a writer that opens files by name (empty when none was made).
    // What it writes there counts once it has closed its own handle.
    const std::string& TemporaryPath() const { return temporary_; }
    // Appends to the temporary file; false (with the reason in Check) once anything failed.
    bool Write(const void* data, std::size_t size);
    // Flushes the temporary file to the disk, gives it the old file's permissions, closes it
    // and moves it over the target. On failure the temporary goes and the target stays.
    OutputCheck Commit();

private:
    void Discard();

    std::string target_;
    std::string temporary_;
    int fd_ = -1;
    bool replaces_ = false;  // a file stood at the target when the write began
    struct stat old_ {};
    OutputCheck check_;
};

// Writes `bytes` as the whole of the file `path` in the way above.
OutputCheck WriteWholeFile(const std::string& path, std::string_view bytes);

}  // namespace quarn::platform
