#include "platform/PathSetting.h"

#include "platform/ReadableText.h"

namespace quarn::platform {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Whether an escape \xHH starts at `at`. The digits and the 'x' are ASCII, which both forms
// hold as they are, so the answer is the same in a path and in its setting's text.
bool EscapeAt(std::string_view s, std::size_t at) {
    return at + 4 <= s.size() && s[at] == '\\' && s[at + 1] == 'x' && HexValue(s[at + 2]) >= 0 &&
           HexValue(s[at + 3]) >= 0;
}

void AppendEscape(std::string& text, unsigned char byte) {
    text += "\\x";
    text += kHexDigits[byte >> 4];
    text += kHexDigits[byte & 0xF];
}

// Every escape read as the byte it names, whichever form wrote it.
std::string Unescaped(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (EscapeAt(text, at)) {
            bytes += static_cast<char>(HexValue(text[at + 2]) * 16 + HexValue(text[at + 3]));
            at += 4;
        } else {
            bytes += text[at++];
        }
    }
    return bytes;
}

}  // namespace

std::string PathSettingText(std::string_view path) {
    std::string text;
    text.reserve(path.size());
    for (std::size_t at = 0; at < path.size();) {
        const std::size_t length = Utf8CharacterLength(path.substr(at));
        if (length == 0 || EscapeAt(path, at)) {
            AppendEscape(text, static_cast<unsigned char>(path[at]));
            ++at;
        } else {
            text.append(path.substr(at, length));
            at += length;
        }
    }
    return text;
}

std::string PathFromSettingText(std::string_view text) {
    std::string path = Unescaped(text);
    // Text the writer would not have written for that path is no escaped form: it stands
    // for itself (a lower-case digit, a backslash escaped where it need not be, a byte of a
    // valid character written as an escape).
    if (PathSettingText(path) != text) return std::string(text);
    return path;
}

}  // namespace quarn::platform
