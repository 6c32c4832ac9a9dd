// A 24-bit bottom-up bitmap file (".bmp") of an image read back from the drawing window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brisel {

// File bytes for an image of width x height pixels given as rows of RGB triples, the
// bottom row first (the order OpenGL reads pixels in). Each row of the file is padded to
// a multiple of four bytes; the file is exactly as long as the header and the rows.
std::vector<std::uint8_t> EncodeBitmap24(int width, int height,
                                         const std::vector<std::uint8_t>& rgbBottomUp);

// Writes the bytes to a file; false when it cannot be written completely.
bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace brisel
