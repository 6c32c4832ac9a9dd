#include "BitmapFile.h"

#include <fstream>

namespace brisel {

namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v & 0xff));
    out.push_back(std::uint8_t((v >> 8) & 0xff));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> EncodeBitmap24(int width, int height,
                                         const std::vector<std::uint8_t>& rgbBottomUp) {
    const std::uint32_t stride = (std::uint32_t(width) * 3 + 3) & ~3u;
    const std::uint32_t imageSize = stride * std::uint32_t(height);
    const std::uint32_t offset = 14 + 40;
    std::vector<std::uint8_t> out;
    out.reserve(offset + imageSize);
    // File header.
    out.push_back('B');
    out.push_back('M');
    Put32(out, offset + imageSize);
    Put32(out, 0);
    Put32(out, offset);
    // Information header: no compression, no colour table.
    Put32(out, 40);
    Put32(out, std::uint32_t(width));
    Put32(out, std::uint32_t(height));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, imageSize);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = 0; y < height; ++y) {
        const std::size_t row = std::size_t(y) * std::size_t(width) * 3;
        for (int x = 0; x < width; ++x) {
            const std::size_t p = row + std::size_t(x) * 3;
            const bool have = p + 2 < rgbBottomUp.size();
            out.push_back(have ? rgbBottomUp[p + 2] : 0);
            out.push_back(have ? rgbBottomUp[p + 1] : 0);
            out.push_back(have ? rgbBottomUp[p] : 0);
        }
        for (std::uint32_t pad = std::uint32_t(width) * 3; pad < stride; ++pad)
            out.push_back(0);
    }
    return out;
}

bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(file.flush());
}

}  // namespace brisel
