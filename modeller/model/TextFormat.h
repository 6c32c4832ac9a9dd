// printf-style formatting into a growing text buffer; the modeller's text files are built
// this way and written out in one piece.
#pragma once

#include <string>

#include "platform/InputFile.h"
#include "platform/OutputFile.h"

namespace brisel::model {

#if defined(__GNUC__)
#define QUARN_PRINTF_LIKE(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define QUARN_PRINTF_LIKE(fmt, args)
#endif

void AppendFormat(std::string& out, const char* format, ...) QUARN_PRINTF_LIKE(2, 3);
std::string Format(const char* format, ...) QUARN_PRINTF_LIKE(1, 2);

// The value in exponent form ("%*.*e") with the fewest decimals, at least minDecimals, that
// reads back as the same double, right-aligned in width characters. Values that have only a
// few significant digits keep the short form; the others get as many digits as they need.
std::string ExactExponent(double value, int minDecimals, int width = 0);

// Writes the text as the whole file, replacing the file there only once all of it is written
// (platform/OutputFile.h). "" when it was; otherwise the reason, naming the kind of file
// (".proj", ".tem", ...) and the path, then what the system said: "... '/a/sub.proj' (Is a
// directory)".
std::string WriteTextFile(const std::string& path, const std::string& text, const char* kind);
// The same message for a write made otherwise (a ReplacingFile): "" when nothing went wrong.
std::string WriteFailure(const quarn::platform::OutputCheck& written, const std::string& path, const char* kind);
// The whole of a regular file; what kept it from being read, when anything did. A named
// pipe, a device or a folder is refused at once, without waiting for a writer or reading
// without end.
quarn::platform::InputCheck ReadTextFile(const std::string& path, std::string& text);

}  // namespace brisel::model
