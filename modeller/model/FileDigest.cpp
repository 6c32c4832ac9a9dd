#include "modeller/model/FileDigest.h"

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/InputFile.h"

namespace brisel::model {

namespace {

// A hash over the bytes taken eight at a time, fed in pieces so that a large mesh file is
// never held whole. Only this program compares it, within one run.
class Hasher {
public:
    void Add(const char* data, std::size_t size) {
        size_ += size;
        std::size_t i = 0;
        while (i < size && filled_ != 0) AddByte(data[i++]);
        // Whole words, read in the same byte order as the bytes one by one, so that the hash
        // does not depend on where the pieces were cut.
        for (; i + 8 <= size; i += 8) {
            const auto* b = reinterpret_cast<const unsigned char*>(data + i);
            word_ = std::uint64_t(b[0]) | std::uint64_t(b[1]) << 8 | std::uint64_t(b[2]) << 16 |
                    std::uint64_t(b[3]) << 24 | std::uint64_t(b[4]) << 32 | std::uint64_t(b[5]) << 40 |
                    std::uint64_t(b[6]) << 48 | std::uint64_t(b[7]) << 56;
            Mix();
        }
        while (i < size) AddByte(data[i++]);
    }
    std::uint64_t Size() const { return size_; }
    std::uint64_t Value() {
        if (filled_ > 0) Mix();
        std::uint64_t h = hash_ ^ size_;
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdULL;
        h ^= h >> 33;
        return h;
    }

private:
    void AddByte(char byte) {
        word_ |= std::uint64_t(static_cast<unsigned char>(byte)) << (8 * filled_);
        if (++filled_ == 8) Mix();
    }
    void Mix() {
        hash_ = (hash_ ^ (word_ * 0x9e3779b97f4a7c15ULL)) * 0xbf58476d1ce4e5b9ULL;
        hash_ = (hash_ << 29) | (hash_ >> 35);
        word_ = 0;
        filled_ = 0;
    }

    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
    std::uint64_t word_ = 0;
    unsigned filled_ = 0;
    std::uint64_t size_ = 0;
};

FileDigest OfKind(FileDigest::Kind kind, std::uint64_t type = 0) {
    FileDigest digest;
    digest.kind = kind;
    digest.hash = type;
    return digest;
}

}  // namespace

FileDigest FileDigest::Of(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // A link that leads nowhere is still something in the file's place.
        struct stat link {};
        return ::lstat(path.c_str(), &link) == 0 ? OfKind(Kind::kOther, S_IFLNK) : OfKind(Kind::kMissing);
    }
    if (!S_ISREG(st.st_mode)) return OfKind(Kind::kOther, st.st_mode & S_IFMT);
    quarn::platform::InputCheck check;
    const int fd = quarn::platform::OpenRegularFile(path, check);
    if (fd < 0) return OfKind(check.problem == quarn::platform::InputProblem::kNotRegular ? Kind::kOther : Kind::kUnreadable);
    Hasher hasher;
    char buffer[1 << 16];
    bool read = true;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            read = false;
            break;
        }
        hasher.Add(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (!read) return OfKind(Kind::kUnreadable);
    FileDigest digest;
    digest.kind = Kind::kRegular;
    digest.size = hasher.Size();
    digest.hash = hasher.Value();
    return digest;
}

FileDigest FileDigest::OfBytes(std::string_view bytes) {
    Hasher hasher;
    hasher.Add(bytes.data(), bytes.size());
    FileDigest digest;
    digest.kind = Kind::kRegular;
    digest.size = hasher.Size();
    digest.hash = hasher.Value();
    return digest;
}

bool FileDigest::Same(const FileDigest& other) const {
    if (kind == Kind::kUnreadable || other.kind == Kind::kUnreadable) return false;
    return kind == other.kind && size == other.size && hash == other.hash;
}

}  // namespace brisel::model
