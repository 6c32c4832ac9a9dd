#include "platform/OutputFile.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "platform/InputFile.h"

namespace quarn::platform {

namespace {

OutputCheck Failed(OutputProblem problem, int error) {
    OutputCheck c;
    c.problem = problem;
    c.error = error;
    return c;
}

// The folder part of a path ("." for a bare name), and its last part.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Another process may have made a name of the same form (a program stopped in a write).
constexpr unsigned kAttempts = 100;

// The first bytes of a name, at most `size` of them, not cut inside a UTF-8 character.
std::string NameStart(const std::string& name, std::size_t size) {
    if (name.size() <= size) return name;
    std::size_t end = size;
    // Back over the continuation bytes of a character the cut would split (a name that is
    // no UTF-8 there is cut where it falls).
    for (std::size_t back = 0; back < 3 && end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80; ++back)
        --end;
    if ((static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) end = size;
    return name.substr(0, end);
}

// What stands at `target` as a write would replace it: nothing (ok, *old untouched), a
// regular file the user may write (ok, *old its status), or the reason it may not be
// replaced.
OutputCheck CheckTarget(const std::string& target, struct stat& old, bool& exists) {
    exists = false;
    if (::stat(target.c_str(), &old) != 0) {
        if (errno == ENOENT) return OutputCheck();
        return Failed(OutputProblem::kCannotCreate, errno);
    }
    exists = true;
    if (!S_ISREG(old.st_mode)) {
        // Never a device or a pipe replaced by a file, nor a folder by anything.
        OutputCheck check = Failed(OutputProblem::kCannotCreate, S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
        check.kind = FileKind(old.st_mode);
        return check;
    }
    // A file the user may not write is not replaced behind the permission's back. The user
    // is the one the program acts as: the effective ids, which the system's own checks of an
    // open or a rename take.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return Failed(OutputProblem::kCannotCreate, errno);
    return OutputCheck();
}

}  // namespace

std::size_t NameLimit(const std::string& folder) {
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : 255;
}

std::string FittedName(const std::string& start, const std::string& tail, std::size_t limit) {
    return NameStart(start, limit > tail.size() ? limit - tail.size() : 0) + tail;
}

std::string OutputCheck::Text() const {
    switch (problem) {
    case OutputProblem::kNone: return {};
    case OutputProblem::kCannotCreate:
        if (!kind.empty()) return "is " + kind + ", not a regular file";
        return "cannot be created (" + std::string(std::strerror(error)) + ")";
    case OutputProblem::kCannotWrite: return "cannot be written (" + std::string(std::strerror(error)) + ")";
    case OutputProblem::kCannotReplace: return "cannot be replaced (" + std::string(std::strerror(error)) + ")";
    }
    return {};
}

std::string OutputCheck::Reason() const {
    if (problem == OutputProblem::kNone) return {};
    if (!kind.empty() && error != EISDIR) return "Is " + kind + ", not a regular file";
    return std::strerror(error);
}

std::string TemporaryNameFor(const std::string& target, unsigned attempt) {
    const std::string folder = target.find('/') == std::string::npos ? std::string() : FolderOf(target);
    const std::string tail = "." + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".part";
    // A name near the file system's limit leaves no room for the rest: its start stays, so
    // that the temporary is still known for the file's.
    const std::size_t limit = NameLimit(folder.empty() ? "." : folder);
    const std::string name = "." + FittedName(NameOf(target), tail, limit > 0 ? limit - 1 : 0);
    if (folder.empty()) return name;
    return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string WriteTarget(const std::string& path) {
    std::string at = path;
    // As many links as the system itself follows before it gives up.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
        std::vector<char> buffer(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
        const ssize_t n = ::readlink(at.c_str(), buffer.data(), buffer.size());
        if (n < 0 || static_cast<std::size_t>(n) >= buffer.size()) return at;
        const std::string link(buffer.data(), static_cast<std::size_t>(n));
        if (link.empty()) return at;
        // A relative link counts from the folder the link is in.
        if (link[0] == '/' || at.find('/') == std::string::npos) at = link;
        else at = FolderOf(at) + "/" + link;
    }
    return path;
}

OutputCheck MayReplace(const std::string& path, bool* exists) {
    struct stat old {};
    bool there = false;
    const OutputCheck check = CheckTarget(WriteTarget(path), old, there);
    if (exists) *exists = there;
    return check;
}

ReplacingFile::ReplacingFile(const std::string& path) : target_(WriteTarget(path)) {
    check_ = CheckTarget(target_, old_, replaces_);
    if (!check_) return;
    // While it is written, the temporary is the writer's alone where it replaces a file (whose
    // group and mode it takes only at the commit; until then its group is the writer's, whose
    // other members may not be the file's); a new file is made as the umask makes it.
    const mode_t mode = replaces_ ? 0600 : 0666;
    for (unsigned attempt = 0; fd_ < 0 && attempt < kAttempts; ++attempt) {
        const std::string name = TemporaryNameFor(target_, attempt);
        fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        if (fd_ >= 0) temporary_ = name;
        else if (errno != EEXIST) break;
    }
    if (fd_ < 0) check_ = Failed(OutputProblem::kCannotCreate, errno);
}

ReplacingFile::~ReplacingFile() { Discard(); }

void ReplacingFile::Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

bool ReplacingFile::Write(const void* data, std::size_t size) {
    if (!check_) return false;
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd_, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            check_ = Failed(OutputProblem::kCannotWrite, n < 0 ? errno : EIO);
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

OutputCheck ReplacingFile::Commit() {
    if (check_ && ::fsync(fd_) != 0) check_ = Failed(OutputProblem::kCannotWrite, errno);
    if (check_ && replaces_) {
        // The owner first: a change of owner clears the set-id bits the mode then restores.
        // Only the superuser may give a file away; where the system refuses, the new file is
        // the writer's, but keeps its group where the writer is a member of it (a folder
        // shared by a group stays the group's whoever saved last).
        struct stat made {};
        if (::fstat(fd_, &made) != 0) {
            check_ = Failed(OutputProblem::kCannotWrite, errno);
        } else if (made.st_uid != old_.st_uid || made.st_gid != old_.st_gid) {
            if (::fchown(fd_, old_.st_uid, old_.st_gid) != 0) {
                if (errno != EPERM)
                    check_ = Failed(OutputProblem::kCannotWrite, errno);
                else if (made.st_gid != old_.st_gid && ::fchown(fd_, static_cast<uid_t>(-1), old_.st_gid) != 0 &&
                         errno != EPERM)
                    check_ = Failed(OutputProblem::kCannotWrite, errno);
            }
        }
        if (check_ && ::fchmod(fd_, old_.st_mode & 07777) != 0) check_ = Failed(OutputProblem::kCannotWrite, errno);
    }
    if (check_) {
        const int closed = ::close(fd_);
        fd_ = -1;
        if (closed != 0) check_ = Failed(OutputProblem::kCannotWrite, errno);
    }
    if (check_ && ::rename(temporary_.c_str(), target_.c_str()) != 0)
        check_ = Failed(OutputProblem::kCannotReplace, errno);
    if (!check_) {
        Discard();
        return check_;
    }
    temporary_.clear();
    // The new name on the disk too; a folder that cannot be synced still holds the file.
    const int folder = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return check_;
}

OutputCheck WriteWholeFile(const std::string& path, std::string_view bytes) {
    ReplacingFile file(path);
    file.Write(bytes.data(), bytes.size());
    return file.Commit();
}

}  // namespace quarn::platform
