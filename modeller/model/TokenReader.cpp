/*
 * Splits the text into whitespace-separated tokens by peeking at a token's bounds and consuming it
 * only when it parses. PeekToken skips white space, counting lines and scanned characters, and
 * finds the token's end. NextToken records that token as the last one, or notes that the text ran
 * out. Each Read method moves pos_ past the token only on success, so a refused token is met again
 * by the next read.
 */
#include "modeller/model/TokenReader.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

namespace brisel::model {

TokenReader::TokenReader(std::string text) : text_(std::move(text)) {}

bool TokenReader::PeekToken(std::size_t& begin, std::size_t& end) {
    // A token holds no white space, so every line break is met here, once: pos_ only moves on.
    for (; pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_])); ++pos_, ++scanned_)
        if (text_[pos_] == '\n') ++line_;
    if (pos_ >= text_.size()) return false;
    begin = pos_;
    end = pos_;
    while (end < text_.size() && !std::isspace(static_cast<unsigned char>(text_[end]))) ++end;
    // Counted on every peek, so a token that is refused and then read again adds its length twice.
    scanned_ += end - begin;
    return true;
}

bool TokenReader::NextToken(std::size_t& begin, std::size_t& end) {
    if (PeekToken(begin, end)) {
        lastBegin_ = begin;
        lastEnd_ = end;
        lastLine_ = line_;
        return true;
    }
    // AtEnd calls PeekToken directly, so only a read ever sets ranOut_.
    ranOut_ = true;
    return false;
}

bool TokenReader::AtEnd() {
    std::size_t begin = 0, end = 0;
    return !PeekToken(begin, end);
}

bool TokenReader::ReadWord(std::string& word) {
    std::size_t begin = 0, end = 0;
    if (!NextToken(begin, end)) return false;
    word.assign(text_, begin, end - begin);
    pos_ = end;
    return true;
}

bool TokenReader::ReadInt(int& value) {
    std::size_t begin = 0, end = 0;
    if (!NextToken(begin, end)) return false;
    const std::string token(text_, begin, end - begin);
    // Cleared first, so an ERANGE left by an earlier call is not taken as this token's overflow.
    errno = 0;
    char* stop = nullptr;
    const long parsed = std::strtol(token.c_str(), &stop, 10);
    // Where long is 64 bits, "3000000000" parses without ERANGE, so the int range is checked as
    // well; "12x" stops at 'x' and is refused.
    if (stop != token.c_str() + token.size() || errno == ERANGE || parsed < INT_MIN ||
        parsed > INT_MAX)
        return false;
    value = static_cast<int>(parsed);
    pos_ = end;
    return true;
}

bool TokenReader::ReadDouble(double& value) {
    std::size_t begin = 0, end = 0;
    if (!NextToken(begin, end)) return false;
    const std::string token(text_, begin, end - begin);
    char* stop = nullptr;
    const double parsed = std::strtod(token.c_str(), &stop);
    if (stop != token.c_str() + token.size()) return false;
    value = parsed;
    pos_ = end;
    return true;
}

}  // namespace brisel::model
