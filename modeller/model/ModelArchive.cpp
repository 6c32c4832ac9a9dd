/*
 * Writes and reads the archive's byte form. ArchiveWriter appends each field to its own string,
 * least significant byte first. ArchiveReader walks a caller's string with a position and checks
 * the remaining bytes before each read. A failed read leaves the position where it was, so a
 * caller can stop cleanly on short input. The reader keeps a reference to that string, so the
 * string must outlive it.
 */
#include "modeller/model/ModelArchive.h"

#include <cstring>
#include <stdexcept>

namespace brisel::model {

void ArchiveWriter::WriteByte(std::uint8_t value) { bytes_.push_back(static_cast<char>(value)); }

// Low byte first: 0x1234 is written as 34 12.
void ArchiveWriter::WriteUInt16(std::uint16_t value) {
    WriteByte(static_cast<std::uint8_t>(value & 0xffu));
    WriteByte(static_cast<std::uint8_t>(value >> 8));
}

void ArchiveWriter::WriteUInt32(std::uint32_t value) {
    // i = 0 takes the lowest byte, so 0x12345678 is written as 78 56 34 12.
    for (int i = 0; i < 4; ++i) WriteByte(static_cast<std::uint8_t>((value >> (8 * i)) & 0xffu));
}

// The conversion keeps the two's-complement bits, so -1 is written as ff ff ff ff.
void ArchiveWriter::WriteInt32(std::int32_t value) { WriteUInt32(static_cast<std::uint32_t>(value)); }

void ArchiveWriter::WriteDouble(double value) {
    std::uint64_t bits = 0;
    // The double's 8 bytes are copied into an integer so that they can be emitted low byte first,
    // whatever the host byte order.
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i) WriteByte(static_cast<std::uint8_t>((bits >> (8 * i)) & 0xffu));
}

void ArchiveWriter::WriteString(const std::string& text) {
    const std::size_t length = text.size();
    // This limit can only trip where size_t is wider than 32 bits.
    if (length > 0xffffffffu) throw std::length_error("string too long for the archive");
    // Worked lengths: 254 takes the single byte; 300 gives 255, 2c 01; 70000 gives 255, ff ff, 70
    // 11 01 00.
    if (length < 255) {
        WriteByte(static_cast<std::uint8_t>(length));
    } else if (length < 65534) {
        WriteByte(255);
        WriteUInt16(static_cast<std::uint16_t>(length));
    } else {
        WriteByte(255);
        WriteUInt16(0xffff);
        WriteUInt32(static_cast<std::uint32_t>(length));
    }
    // The text follows raw, with no terminator.
    bytes_.append(text);
}

bool ArchiveReader::ReadBytes(void* out, std::size_t count) {
    // On a shortfall nothing is copied and pos_ stays put.
    if (Remaining() < count) return false;
    std::memcpy(out, bytes_.data() + pos_, count);
    pos_ += count;
    return true;
}

bool ArchiveReader::ReadUInt16(std::uint16_t& value) {
    unsigned char raw[2];
    if (!ReadBytes(raw, 2)) return false;
    value = static_cast<std::uint16_t>(raw[0] | (raw[1] << 8));
    return true;
}

bool ArchiveReader::ReadUInt32(std::uint32_t& value) {
    unsigned char raw[4];
    if (!ReadBytes(raw, 4)) return false;
    value = 0;
    // Builds the value from the highest byte down, undoing the writer's order.
    for (int i = 3; i >= 0; --i) value = (value << 8) | raw[i];
    return true;
}

bool ArchiveReader::ReadInt32(std::int32_t& value) {
    std::uint32_t raw = 0;
    if (!ReadUInt32(raw)) return false;
    value = static_cast<std::int32_t>(raw);
    return true;
}

bool ArchiveReader::ReadDouble(double& value) {
    unsigned char raw[8];
    if (!ReadBytes(raw, 8)) return false;
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | raw[i];
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

bool ArchiveReader::ReadString(std::string& text) {
    // The start is saved so that a prefix cut off midway rewinds the whole string read. For
    // example, 255 followed by one byte leaves pos_ at the 255.
    const std::size_t start = pos_;
    unsigned char first = 0;
    if (!ReadBytes(&first, 1)) return false;
    std::size_t length = first;
    if (first == 255) {
        std::uint16_t shortLength = 0;
        if (!ReadUInt16(shortLength)) {
            pos_ = start;
            return false;
        }
        length = shortLength;
        if (shortLength == 0xffff) {
            std::uint32_t longLength = 0;
            if (!ReadUInt32(longLength)) {
                pos_ = start;
                return false;
            }
            length = longLength;
        }
    }
    // The length is checked against what is there before anything is allocated.
    if (Remaining() < length) {
        pos_ = start;
        return false;
    }
    // The text is copied straight out of the source string at the current position.
    text.assign(bytes_, pos_, length);
    pos_ += length;
    return true;
}

}  // namespace brisel::model
