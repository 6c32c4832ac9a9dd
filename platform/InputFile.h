// Opening the files a program is given to read. Only a regular file is taken: a named pipe
// would hold the program up for ever, a device such as /dev/zero never ends, and a directory
// reads as an empty or broken file. The open itself never waits, whatever the path names.
#pragma once

#include <cstdio>
#include <string>

#include <sys/types.h>

namespace quarn::platform {

enum class InputProblem {
    kNone,
    kCannotOpen,  // missing, no permission, ...
    kNotRegular,  // a directory, a named pipe, a device, a socket
    kCannotRead,  // a read failed
    kNoMemory,    // the file is larger than the memory can hold
};

// The outcome of an open or read; true when there is nothing wrong.
struct InputCheck {
    InputProblem problem = InputProblem::kNone;
    int error = 0;     // errno of a failed open or read
    std::string kind;  // what the path is when it is not a regular file: "a directory", ...

    explicit operator bool() const { return problem == InputProblem::kNone; }
    // What is wrong, to follow the file's name in a message: "is a named pipe, not a regular
    // file", "cannot be opened (No such file or directory)", "cannot be read (...)", "is too
    // large for the memory"; empty when nothing is.
    std::string Text() const;
};

// What a file of that mode is when it is not a regular file: "a directory", "a named pipe",
// "a character device", "a block device", "a socket".
const char* FileKind(mode_t mode);

// A descriptor open for reading on a regular file (closed on exec), or -1 with the reason in
// `check`.
int OpenRegularFile(const std::string& path, InputCheck& check);

// The same as a stream opened with `mode` ("rb" or "r"); null with the reason in `check`.
std::FILE* OpenRegularStream(const std::string& path, const char* mode, InputCheck& check);

// The whole of a regular file in `text`, read into one buffer of the file's size, so that a
// file takes its own size in memory and no more.
InputCheck ReadRegularFile(const std::string& path, std::string& text);

// A token of a text file as a message shows it: a byte that prints as nothing (a NUL, a
// control character) appears as \xNN, so that the message neither ends early nor hides it.
std::string ShownToken(const std::string& token);

}  // namespace quarn::platform
