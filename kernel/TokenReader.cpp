/*
 * Holds a whole input file as one string and hands out whitespace-separated tokens from a cursor,
 * converting each with format and range checks. Any problem throws an InputError whose text names
 * the file and the line of the offending token. Open or SetText resets the cursor before reading
 * begins. Next records where each token starts, so Place can report its line, and CheckCountFits
 * bounds a count by the text still unread.
 */
#include "kernel/TokenReader.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace quarn {

platform::InputCheck TokenReader::Open(const std::string& path) {
    // The text is held once: a file of blanks as large as the memory allows still reads.
    std::string text;
    const platform::InputCheck check = platform::ReadRegularFile(path, text);
    // A file that cannot be read leaves the reader with empty text, so any later read fails at
    // once as an early end of file.
    SetText(path, check ? std::move(text) : std::string());
    return check;
}

void TokenReader::SetText(const std::string& name, std::string text) {
    name_ = name;
    text_ = std::move(text);
    pos_ = 0;
    tokenStart_ = 0;
}

std::string InputFileMessage(const platform::InputCheck& check, const std::string& what, const std::string& path) {
    const std::string quoted = "\"" + path + "\"";
    switch (check.problem) {
    case platform::InputProblem::kNone: return {};
    case platform::InputProblem::kCannotOpen: return "Error: cannot open " + what + " " + quoted + ".";
    case platform::InputProblem::kNoMemory:
        return "Error: there is not enough memory to read " + what + " " + quoted + ".";
    default: return "Error: " + what + " " + quoted + " " + check.Text() + ".";
    }
}

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

std::string IntegerRangeText(bool tooLarge) {
    return tooLarge ? "too large: the largest integer the file can hold is " + std::to_string(INT_MAX)
                    : "too small: the smallest integer the file can hold is " + std::to_string(INT_MIN);
}

void TokenReader::SkipSpace() {
    while (pos_ < text_.size() && IsSpace(text_[pos_])) ++pos_;
}

bool TokenReader::AtEnd() {
    SkipSpace();
    return pos_ >= text_.size();
}

std::size_t TokenReader::LineOf(std::size_t pos) const {
    const std::size_t end = pos < text_.size() ? pos : text_.size();
    std::size_t line = 1;
    for (std::size_t i = 0; i < end; ++i) line += text_[i] == '\n';
    return line;
}

std::string TokenReader::Place() const {
    return "file \"" + name_ + "\", line " + std::to_string(LineOf(tokenStart_));
}

void TokenReader::Fail(const std::string& message) const {
    throw InputError("Error: " + Place() + ": " + message + ".");
}

std::string TokenReader::Next(const std::string& what) {
    // AtEnd has skipped the blanks, so the token starts at a non-space character and is never
    // empty.
    if (AtEnd()) Fail("the file ends where " + what + " was expected");
    tokenStart_ = pos_;
    while (pos_ < text_.size() && !IsSpace(text_[pos_])) ++pos_;
    return text_.substr(tokenStart_, pos_ - tokenStart_);
}

std::string TokenReader::ReadWord(const std::string& what) { return Next(what); }

int TokenReader::ReadInt(const std::string& what) {
    const std::string t = Next(what);
    // strtol sets errno only on overflow, so a value left over from earlier would pass for a range
    // error.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(t.c_str(), &end, 10);
    // The whole token: a NUL inside it would end the conversion early and pass unseen.
    if (end == t.c_str() || end != t.c_str() + t.size())
        Fail(what + " \"" + ShownToken(t) + "\" is not an integer");
    // An integer all the same, only one the file's integers cannot hold.
    if (errno == ERANGE || v < INT_MIN || v > INT_MAX)
        Fail(what + " \"" + ShownToken(t) + "\" is " + IntegerRangeText(v > 0));
    return static_cast<int>(v);
}

double TokenReader::ReadReal(const std::string& what) {
    const std::string t = Next(what);
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    // strtod accepts spellings of infinity and not-a-number and overflows to infinity, so the
    // finiteness test refuses those as well.
    if (end == t.c_str() || end != t.c_str() + t.size() || !std::isfinite(v))
        Fail(what + " \"" + ShownToken(t) + "\" is not a finite number");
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
    CheckCountFits(what, v, tokensEach);
    return v;
}

void TokenReader::CheckCountFits(const std::string& what, int count, std::size_t tokensEach) {
    // Every token takes at least one character and one separator.
    SkipSpace();
    // The +1 lets the last token stand without a trailing separator: e.g. 3 characters left hold
    // at most (3 + 1) / 2 = 2 tokens, as in "1 2".
    const std::size_t remainingTokensAtMost = (text_.size() - pos_ + 1) / 2;
    // Dividing the bound instead of multiplying the count keeps the test from overflowing; a count
    // of zero or less passes.
    if (tokensEach > 0 && count > 0 && static_cast<std::size_t>(count) > remainingTokensAtMost / tokensEach)
        Fail(what + " " + std::to_string(count) + " is more than the rest of the file holds");
}

void TokenReader::ExpectEnd(const std::string& last) {
    if (AtEnd()) return;
    // The stray token is read so that Place names its line in the message.
    const std::string token = Next("more text");
    Fail("unexpected text \"" + ShownToken(token) + "\" after " + last + ", where the file should end");
}

}  // namespace quarn
