/*
 * Turns any bytes into valid UTF-8 by keeping each well-formed character and replacing each other
 * byte, one at a time; Utf8CharacterLength makes the check at each position.
 */
#include "platform/ReadableText.h"

namespace quarn::platform {

std::size_t Utf8CharacterLength(std::string_view s) {
    if (s.empty()) return 0;
    const auto byte = [&s](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    // Each lead byte fixes the length and the range of the second byte: E0 from A0 and F0 from 90
    // rule out overlong forms, ED up to 9F rules out surrogates, and F4 up to 8F stops at
    // U+10FFFF; C0, C1 and F5 up never lead.
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead == 0xE0) length = 3, low = 0xA0;
    else if (lead == 0xED) length = 3, high = 0x9F;
    else if (lead >= 0xE1 && lead <= 0xEF) length = 3;
    else if (lead == 0xF0) length = 4, low = 0x90;
    else if (lead == 0xF4) length = 4, high = 0x8F;
    else if (lead >= 0xF1 && lead <= 0xF3) length = 4;
    else return 0;
    if (s.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

std::string ReadableText(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::size_t length = Utf8CharacterLength(bytes);
        if (length == 0) {
            text += "\xEF\xBF\xBD";
            // Only one byte goes per replacement, so "\xE2\x82" cut short at the end gives two
            // replacement characters, and a valid character right after a bad byte is kept.
            bytes.remove_prefix(1);
        } else {
            text.append(bytes.substr(0, length));
            bytes.remove_prefix(length);
        }
    }
    return text;
}

}  // namespace quarn::platform
