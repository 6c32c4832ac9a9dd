#include "modeller/ui/core/ToviAddress.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace brisel {

namespace {

std::string Trimmed(const std::string& text) {
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    const auto first = std::find_if_not(text.begin(), text.end(), blank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    return first < last ? std::string(first, last) : std::string();
}

// The scheme before the first ':' in lower case, when the text starts with one; empty
// otherwise.
std::string SchemeOf(const std::string& address) {
    const std::size_t colon = address.find(':');
    if (colon == std::string::npos || colon == 0)
        return {};
    std::string scheme = address.substr(0, colon);
    if (!std::isalpha(static_cast<unsigned char>(scheme[0])))
        return {};
    for (char& c : scheme) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '+' && c != '-' && c != '.')
            return {};
        c = static_cast<char>(std::tolower(u));
    }
    return scheme;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The path of a "file:" address: "file:///p", "file://localhost/p" or "file:/p", with its
// %XX escapes decoded; empty when it names another host or is malformed.
std::string FileUrlPath(const std::string& address) {
    std::string rest = address.substr(5);
    if (rest.rfind("//", 0) == 0) {
        rest = rest.substr(2);
        const std::size_t slash = rest.find('/');
        const std::string host = slash == std::string::npos ? rest : rest.substr(0, slash);
        if (!host.empty() && host != "localhost")
            return {};
        rest = slash == std::string::npos ? std::string() : rest.substr(slash);
    }
    if (rest.empty() || rest[0] != '/')
        return {};
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '%') {
            const int high = i + 2 < rest.size() ? HexValue(rest[i + 1]) : -1;
            const int low = i + 2 < rest.size() ? HexValue(rest[i + 2]) : -1;
            if (high < 0 || low < 0 || (high == 0 && low == 0))
                return {};
            path += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            path += rest[i];
        }
    }
    return path;
}

// Characters a file: address carries as they are; every other byte is escaped.
bool PlainInUrl(unsigned char c) {
    return std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
}

std::string FileUrlOf(const std::string& path) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char c : path) {
        const auto u = static_cast<unsigned char>(c);
        if (PlainInUrl(u)) {
            url += c;
        } else {
            url += '%';
            url += kHex[u >> 4];
            url += kHex[u & 15];
        }
    }
    return url;
}

ToviTarget Refused(const std::string& reason) {
    ToviTarget target;
    target.reason = reason;
    return target;
}

ToviTarget LocalFile(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status))
        return Refused("No such file: '" + path.string() + "'");
    if (!std::filesystem::is_regular_file(status))
        return Refused("Not a file: '" + path.string() + "'");
    ToviTarget target;
    target.kind = ToviTarget::kLocalFile;
    // The file as the system finds it: a browser takes ".." from an address as text, which
    // past a link would lead elsewhere.
    const std::filesystem::path found = std::filesystem::canonical(path, error);
    target.url = FileUrlOf((error ? path : found).string());
    return target;
}

}  // namespace

ToviTarget ResolveToviAddress(const std::string& address, const std::string& folder) {
    const std::string text = Trimmed(address);
    if (text.empty()) {
        ToviTarget target;
        target.kind = ToviTarget::kHelpBook;
        return target;
    }
    // Control characters have no place in an address; a browser would see them.
    if (std::any_of(text.begin(), text.end(),
                    [](char c) { return std::iscntrl(static_cast<unsigned char>(c)) != 0; }))
        return Refused("The address holds control characters.");

    const std::string scheme = SchemeOf(text);
    if (scheme == "http" || scheme == "https") {
        const std::size_t start = scheme.size() + 1;
        if (text.compare(start, 2, "//") != 0 || text.size() <= start + 2 ||
            text[start + 2] == '/' || text.find(' ') != std::string::npos)
            return Refused("The web address is malformed.");
        ToviTarget target;
        target.kind = ToviTarget::kWebPage;
        target.url = text;
        return target;
    }
    if (scheme == "file") {
        const std::string path = FileUrlPath(text);
        if (path.empty())
            return Refused("The file address names no local file.");
        return LocalFile(path);
    }
    // A path starting "/" or a relative one; anything else with a scheme is not opened.
    if (!scheme.empty() && text[0] != '/' && text[0] != '.')
        return Refused("Addresses of the kind \"" + scheme + ":\" are not opened.");
    std::filesystem::path path(text);
    if (path.is_relative() && !folder.empty())
        path = std::filesystem::path(folder) / path;
    return LocalFile(path);
}

std::string ToviFailureText(const std::string& address, const std::string& reason) {
    return "Unable to open the page of Tovi\n'" + address + "'\n" + reason;
}

}  // namespace brisel
