// Reads a text input file as a stream of whitespace-separated tokens and converts them
// with checks, so that a malformed file ends in a message naming the file and the place
// instead of in undefined values.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/InputFile.h"

namespace quarn {

// A problem with an input file; the text is ready to print.
class InputError : public std::runtime_error {
public:
    explicit InputError(const std::string& what) : std::runtime_error(what) {}
};

class TokenReader {
public:
    // Reads the whole file; what kept it from being read, when anything did (a file that
    // cannot be opened, one that is not a regular file, one larger than the memory).
    platform::InputCheck Open(const std::string& path);
    // Takes text directly (the name is used in messages).
    void SetText(const std::string& name, std::string text);

    const std::string& Name() const { return name_; }
    // True when only white space is left.
    bool AtEnd();

    // Each reads the next token; `what` names the value in a message.
    std::string ReadWord(const std::string& what);
    int ReadInt(const std::string& what);
    double ReadReal(const std::string& what);
    // An integer within [lo, hi].
    int ReadIntIn(const std::string& what, long lo, long hi);
    // A count that the rest of the file can hold at tokensEach tokens per item.
    int ReadCount(const std::string& what, std::size_t tokensEach);
    // Fails unless the rest of the file can hold count items of tokensEach tokens each; for
    // a count whose items follow only for some values.
    void CheckCountFits(const std::string& what, int count, std::size_t tokensEach);
    // Fails when anything but white space follows; `last` names the section read last.
    void ExpectEnd(const std::string& last);

    // The 1-based line of a position in the text.
    std::size_t LineOf(std::size_t pos) const;
    // The file and the line of the token read last, for messages.
    std::string Place() const;
    [[noreturn]] void Fail(const std::string& message) const;

private:
    std::string Next(const std::string& what);
    void SkipSpace();
    std::string name_;
    std::string text_;
    std::size_t pos_ = 0;
    std::size_t tokenStart_ = 0;  // where the token read last begins
};

// A token as a message shows it (platform/InputFile.h).
using platform::ShownToken;

// What an integer outside the range of int is told: "too large: the largest integer the
// file can hold is 2147483647" or "too small: the smallest integer the file can hold is
// -2147483648".
std::string IntegerRangeText(bool tooLarge);

// The message for an input file that could not be read: "Error: cannot open the mesh file
// \"beam.tem\".", "Error: the mesh file \"beam.tem\" is a directory, not a regular file.",
// "Error: there is not enough memory to read the mesh file \"beam.tem\"." (`what` names
// the file's role: "the mesh file").
std::string InputFileMessage(const platform::InputCheck& check, const std::string& what, const std::string& path);

}  // namespace quarn
