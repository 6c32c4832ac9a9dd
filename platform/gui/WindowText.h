// Text for a window from bytes that hold file names, which need not be UTF-8: wxString's
// own conversion gives nothing at all for such bytes.
#pragma once

#include <string>

#include <wx/string.h>

#include "platform/ReadableText.h"

namespace quarn::gui {

inline wxString WindowText(const std::string& bytes) {
    return wxString::FromUTF8(quarn::platform::ReadableText(bytes));
}

}  // namespace quarn::gui
