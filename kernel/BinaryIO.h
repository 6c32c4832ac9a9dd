// Little-endian 32-bit integers and 64-bit doubles, written and read field by field so
// that the byte layout of the result files does not depend on the host.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace quarn {

inline void PutInt32(unsigned char* p, std::int32_t v) {
    std::uint32_t u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(u >> (8 * i));
}

inline void PutDouble(unsigned char* p, double v) {
    std::uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    for (int i = 0; i < 8; ++i) p[i] = static_cast<unsigned char>(u >> (8 * i));
}

inline std::int32_t GetInt32(const unsigned char* p) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    return static_cast<std::int32_t>(u);
}

inline double GetDouble(const unsigned char* p) {
    std::uint64_t u = 0;
    for (int i = 0; i < 8; ++i) u |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    double v;
    std::memcpy(&v, &u, sizeof v);
    return v;
}

// A record being assembled in memory before one write.
class RecordBuffer {
public:
    void Int(std::int32_t v) { unsigned char b[4]; PutInt32(b, v); bytes_.append(reinterpret_cast<char*>(b), 4); }
    void Real(double v) { unsigned char b[8]; PutDouble(b, v); bytes_.append(reinterpret_cast<char*>(b), 8); }
    void Raw(const char* p, std::size_t n) { bytes_.append(p, n); }
    const std::string& Bytes() const { return bytes_; }
    void Clear() { bytes_.clear(); }
    // Writes the whole record; true when every byte was written.
    bool WriteTo(std::FILE* f) const {
        return f && std::fwrite(bytes_.data(), 1, bytes_.size(), f) == bytes_.size();
    }

private:
    std::string bytes_;
};

}  // namespace quarn
