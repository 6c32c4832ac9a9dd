/*
 * Opens a path for reading only when it is a regular file, and reports any other outcome as an
 * InputCheck. Its Text gives a phrase to follow the file's name, such as "is a directory, not a
 * regular file". OpenRegularFile does the opening and the checks. OpenRegularStream wraps its
 * descriptor in a FILE, and ReadRegularFile reads the whole file into a string. ShownToken escapes
 * control bytes so that a token can be quoted in such a message.
 */
#include "platform/InputFile.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quarn::platform {

namespace {

// The kind text is kept for Text. The error number stays at its default.
InputCheck NotRegular(mode_t mode) {
    InputCheck c;
    c.problem = InputProblem::kNotRegular;
    c.kind = FileKind(mode);
    return c;
}

InputCheck Failed(InputProblem problem, int error) {
    InputCheck c;
    c.problem = problem;
    c.error = error;
    return c;
}

}  // namespace

// The callers shown reach this only for files that are not regular, so "something other" covers
// any remaining type.
const char* FileKind(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "something other";
}

std::string InputCheck::Text() const {
    switch (problem) {
    case InputProblem::kNone: return {};
    case InputProblem::kCannotOpen: return "cannot be opened (" + std::string(std::strerror(error)) + ")";
    case InputProblem::kNotRegular: return "is " + kind + ", not a regular file";
    case InputProblem::kCannotRead: return "cannot be read (" + std::string(std::strerror(error)) + ")";
    case InputProblem::kNoMemory: return "is too large for the memory";
    }
    // Reached only by a value outside the enumeration.
    return {};
}

int OpenRegularFile(const std::string& path, InputCheck& check) {
    // Resetting first makes a successful open leave the check at kNone.
    check = InputCheck();
    // Without O_NONBLOCK the open of a named pipe waits for a writer.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // errno is saved before stat, which could overwrite it.
        const int error = errno;
        // A socket cannot be opened at all; say what it is rather than why the open failed.
        struct stat st {};
        // When stat fails, or finds a regular file, the open's own error is reported instead.
        check = stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) ? NotRegular(st.st_mode)
                                                                     : Failed(InputProblem::kCannotOpen, error);
        return -1;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        check = Failed(InputProblem::kCannotOpen, errno);
        close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        check = NotRegular(st.st_mode);
        close(fd);
        return -1;
    }
    // Reads of a regular file never block; the flag goes so that nothing downstream sees it.
    const int flags = fcntl(fd, F_GETFL);
    // If F_GETFL fails, the descriptor stays non-blocking.
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

std::FILE* OpenRegularStream(const std::string& path, const char* mode, InputCheck& check) {
    const int fd = OpenRegularFile(path, check);
    if (fd < 0) return nullptr;
    std::FILE* f = fdopen(fd, mode);
    // On success the FILE owns the descriptor. On failure the descriptor is closed here and
    // nullptr is returned.
    if (!f) {
        check = Failed(InputProblem::kCannotOpen, errno);
        close(fd);
    }
    return f;
}

InputCheck ReadRegularFile(const std::string& path, std::string& text) {
    text.clear();
    InputCheck check;
    const int fd = OpenRegularFile(path, check);
    if (fd < 0) return check;
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};
    struct stat st {};
    if (fstat(fd, &st) != 0) return Failed(InputProblem::kCannotRead, errno);
    // Reads into `into` up to `room` bytes; the count, 0 at the end, -1 after a failure.
    const auto readSome = [fd](char* into, std::size_t room) -> ssize_t {
        for (;;) {
            const ssize_t n = read(fd, into, room);
            // A read cut short by a signal is retried, so EINTR never shows up as a failure.
            if (n >= 0 || errno != EINTR) return n;
        }
    };
    try {
        // The size from fstat is only a first guess. A file that reports 0 skips the first loop
        // and is read whole, 4096 bytes at a time, by the second.
        text.resize(static_cast<std::size_t>(st.st_size));
        std::size_t size = 0;
        while (size < text.size()) {
            const ssize_t n = readSome(text.data() + size, text.size() - size);
            if (n < 0) return Failed(InputProblem::kCannotRead, errno);
            if (n == 0) break;
            size += static_cast<std::size_t>(n);
        }
        // This trims the text when the file shrank after fstat.
        text.resize(size);
        // A file that grew since fstat still reads to its end.
        char more[4096];
        for (;;) {
            const ssize_t n = readSome(more, sizeof more);
            if (n < 0) return Failed(InputProblem::kCannotRead, errno);
            if (n == 0) break;
            text.append(more, static_cast<std::size_t>(n));
        }
    } catch (const std::bad_alloc&) {
        // Swapping with an empty string frees the memory, which clear alone might keep.
        std::string().swap(text);
        return Failed(InputProblem::kNoMemory, ENOMEM);
    } catch (const std::length_error&) {
        std::string().swap(text);
        return Failed(InputProblem::kNoMemory, ENOMEM);
    }
    // Here the check still holds the kNone that OpenRegularFile left.
    return check;
}

// Bytes below 0x20 and 0x7f become \x and two lower-case hex digits. For example, "a" followed by
// a tab and "b" gives a\x09b, since the tab's 9 splits into high digit 0 and low digit 9. Bytes
// from 0x80 upward pass unchanged.
std::string ShownToken(const std::string& token) {
    std::string out;
    for (const char c : token) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            static const char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace quarn::platform
