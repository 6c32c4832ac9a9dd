// A file name is bytes: the system names files by them whatever the locale, and they need
// not be UTF-8. A window shows text, so a name on its way to a title or a message goes
// through this first.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quarn::platform {

// The bytes as UTF-8 text: valid UTF-8 as it is, each byte that is no part of a valid
// character as U+FFFD (the replacement character).
std::string ReadableText(std::string_view bytes);

// The length of the valid UTF-8 character at the start of `bytes`: 1 to 4, or 0 where none
// starts there (no overlong form, no surrogate, nothing beyond U+10FFFF, not cut short).
std::size_t Utf8CharacterLength(std::string_view bytes);

}  // namespace quarn::platform
