// printf-style formatting into a growing text buffer; the modeller's text files are built
// this way and written out in one piece.
#pragma once

#include <string>

#if defined(__GNUC__)
#define QUARN_PRINTF_LIKE(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define QUARN_PRINTF_LIKE(fmt, args)
#endif

void AppendFormat(std::string& out, const char* format, ...) QUARN_PRINTF_LIKE(2, 3);
std::string Format(const char* format, ...) QUARN_PRINTF_LIKE(1, 2);
