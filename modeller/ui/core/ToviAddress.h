// Where "About Tovi" goes: the address kept in the modeller's configuration file, or the
// help book's start page when none is kept. The address is data from a file the user can
// edit, so it is opened only as a web address or a local file, never handed to a shell;
// what cannot be opened that way is refused with the reason.
#pragma once

#include <string>

namespace brisel {

// The configuration entry that holds the address: group and key in Brisel.conf.
constexpr const char* kToviSettingsGroup = "Settings";
constexpr const char* kToviAddressKey = "ToviAddress";

struct ToviTarget {
    enum Kind {
        kHelpBook,  // no address kept: the help book at its start page
        kWebPage,   // an http or https address, for the system's browser
        kLocalFile, // an existing local file, as a file: address for the system's browser
        kRefused,   // nothing to open; `reason` says why
    };
    Kind kind = kRefused;
    std::string url;     // what the browser is given (web page, local file)
    std::string reason;  // why it was refused
};

// Decides what an address opens. Blanks around it are not part of it. A local path is
// taken relative to `folder` when it is not absolute; "file:" addresses and paths must
// name an existing regular file.
ToviTarget ResolveToviAddress(const std::string& address, const std::string& folder);

// The message shown when the address could not be opened.
std::string ToviFailureText(const std::string& address, const std::string& reason);

}  // namespace brisel
