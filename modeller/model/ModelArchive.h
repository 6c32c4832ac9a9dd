// The byte form of the document archive: little-endian fixed-width fields and
// length-prefixed strings (one byte below 255; 255 and a 16-bit length below 65534;
// 255, 0xffff and a 32-bit length beyond).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace brisel::model {

class ArchiveWriter {
public:
    void WriteInt32(std::int32_t value);
    void WriteUInt32(std::uint32_t value);
    void WriteDouble(double value);
    void WriteString(const std::string& text);
    const std::string& Bytes() const { return bytes_; }

private:
    void WriteUInt16(std::uint16_t value);
    void WriteByte(std::uint8_t value);

    std::string bytes_;
};

class ArchiveReader {
public:
    explicit ArchiveReader(const std::string& bytes) : bytes_(bytes) {}

    // Each read returns false, leaving the value untouched, when the bytes run out.
    bool ReadInt32(std::int32_t& value);
    bool ReadUInt32(std::uint32_t& value);
    bool ReadDouble(double& value);
    bool ReadString(std::string& text);
    std::size_t Remaining() const { return bytes_.size() - pos_; }

private:
    bool ReadBytes(void* out, std::size_t count);
    bool ReadUInt16(std::uint16_t& value);

    const std::string& bytes_;
    std::size_t pos_ = 0;
};

}  // namespace brisel::model
