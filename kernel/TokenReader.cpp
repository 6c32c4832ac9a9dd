#include "kernel/TokenReader.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace quarn {

bool TokenReader::Open(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    SetText(path, text.str());
    return true;
}

void TokenReader::SetText(const std::string& name, const std::string& text) {
    name_ = name;
    text_ = text;
    pos_ = 0;
}

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace

void TokenReader::SkipSpace() {
    while (pos_ < text_.size() && IsSpace(text_[pos_])) ++pos_;
}

bool TokenReader::AtEnd() {
    SkipSpace();
    return pos_ >= text_.size();
}

void TokenReader::Fail(const std::string& message) const {
    throw InputError("Error: file \"" + name_ + "\": " + message + ".");
}

std::string TokenReader::Next(const std::string& what) {
    if (AtEnd()) Fail("the file ends where " + what + " was expected");
    std::size_t start = pos_;
    while (pos_ < text_.size() && !IsSpace(text_[pos_])) ++pos_;
    return text_.substr(start, pos_ - start);
}

std::string TokenReader::ReadWord(const std::string& what) { return Next(what); }

int TokenReader::ReadInt(const std::string& what) {
    const std::string t = Next(what);
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(t.c_str(), &end, 10);
    if (end == t.c_str() || *end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX)
        Fail(what + " \"" + t + "\" is not an integer");
    return static_cast<int>(v);
}

double TokenReader::ReadReal(const std::string& what) {
    const std::string t = Next(what);
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    if (end == t.c_str() || *end != '\0' || !std::isfinite(v))
        Fail(what + " \"" + t + "\" is not a finite number");
    return v;
}

int TokenReader::ReadIntIn(const std::string& what, long lo, long hi) {
    int v = ReadInt(what);
    if (v < lo || v > hi)
        Fail(what + " " + std::to_string(v) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
    return v;
}

int TokenReader::ReadCount(const std::string& what, std::size_t tokensEach) {
    int v = ReadInt(what);
    if (v < 0) Fail(what + " " + std::to_string(v) + " is negative");
    // Every token takes at least one character and one separator.
    SkipSpace();
    const std::size_t remainingTokensAtMost = (text_.size() - pos_ + 1) / 2;
    if (tokensEach > 0 && static_cast<std::size_t>(v) > remainingTokensAtMost / tokensEach)
        Fail(what + " " + std::to_string(v) + " is more than the rest of the file holds");
    return v;
}

}  // namespace quarn
