// Reads a text file as a stream of whitespace-separated tokens, the way the modeller's
// project file is read. A number must fill its whole token; line breaks carry no meaning.
#pragma once

#include <cstddef>
#include <string>

namespace brisel::model {

class TokenReader {
public:
    explicit TokenReader(std::string text);

    // Each read skips white space first. On failure (end of text, or a token that is not a
    // whole number of the asked type and range) nothing is consumed and false is returned.
    bool ReadWord(std::string& word);
    bool ReadInt(int& value);
    bool ReadDouble(double& value);

    // True when only white space is left.
    bool AtEnd();
    // True once a read failed because the text had run out (rather than on a malformed
    // token): a file cut short, not a file written wrongly.
    bool RanOut() const { return ranOut_; }
    // The last token a read looked at, whether it was taken or refused, and its line
    // (counted from 1); empty and 0 before any. The line is counted as the reader goes, so
    // naming it costs the same at the end of a large file as at its start.
    std::string LastToken() const { return text_.substr(lastBegin_, lastEnd_ - lastBegin_); }
    int LastLine() const { return lastEnd_ == 0 ? 0 : lastLine_; }
    // Characters looked at so far, white space and tokens (a token looked at again counts
    // again): what reading has cost.
    std::size_t Scanned() const { return scanned_; }

private:
    // The next token's bounds; false, noting that the text ran out, when there is none.
    bool NextToken(std::size_t& begin, std::size_t& end);
    bool PeekToken(std::size_t& begin, std::size_t& end);

    std::string text_;
    std::size_t pos_ = 0;
    // The line of pos_: the line breaks among the white space skipped so far, plus one.
    int line_ = 1;
    bool ranOut_ = false;
    std::size_t lastBegin_ = 0, lastEnd_ = 0;
    int lastLine_ = 0;
    std::size_t scanned_ = 0;
};

}  // namespace brisel::model
