// A path kept in a settings file. The settings file is text (UTF-8), and a path is bytes
// that need not be text: the setting holds the path's UTF-8 characters as they are, and
// writes each byte that is no part of a character as \xHH (two upper-case hex digits). A
// backslash that would otherwise begin such a sequence (a backslash, 'x' and two hex
// digits in the path itself) is written \x5C. Nothing else is changed: '$', '%' and '~'
// are the path's own characters and are never expanded.
#pragma once

#include <string>
#include <string_view>

namespace quarn::platform {

// The setting's text for a path: always valid UTF-8.
std::string PathSettingText(std::string_view path);

// The path a setting's text names. Only the form PathSettingText writes is read as escapes:
// any other text, such as a plain path an earlier version wrote that happens to hold a
// backslash, is the path as it stands.
std::string PathFromSettingText(std::string_view text);

}  // namespace quarn::platform
