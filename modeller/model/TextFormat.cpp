/*
 * Formats printf-style text, appending it to or returning it as a std::string, and gives the
 * shortest exact exponent form of a double. It also turns a failed text write into a message:
 * WriteTextFile hands the platform's result to WriteFailure, which gives empty text on success.
 */
#include "modeller/model/TextFormat.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "platform/OutputFile.h"

namespace brisel::model {

namespace {

void AppendFormatV(std::string& out, const char* format, va_list args) {
    va_list measure;
    // vsnprintf uses up a va_list, so the length is measured on a copy and the original is kept
    // for the real write.
    va_copy(measure, args);
    const int needed = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    // A failed format (negative) or empty text appends nothing.
    if (needed <= 0) return;
    std::vector<char> buffer(static_cast<std::size_t>(needed) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    out.append(buffer.data(), static_cast<std::size_t>(needed));
}

}  // namespace

void AppendFormat(std::string& out, const char* format, ...) {
    va_list args;
    va_start(args, format);
    AppendFormatV(out, format, args);
    va_end(args);
}

std::string Format(const char* format, ...) {
    std::string out;
    va_list args;
    va_start(args, format);
    AppendFormatV(out, format, args);
    va_end(args);
    return out;
}

std::string ExactExponent(double value, int minDecimals, int width) {
    // Sixteen decimals (seventeen significant digits) always give the double back.
    std::string text;
    // A minDecimals above 16 is lowered to 16, so the loop runs once. For example, 0.5 with
    // minDecimals 3 reads back from 5.000e-01 at once, while 0.1 + 0.2 needs 16 decimals.
    for (int decimals = minDecimals < 16 ? minDecimals : 16; decimals <= 16; ++decimals) {
        text = Format("%*.*e", width, decimals, value);
        if (std::strtod(text.c_str(), nullptr) == value) break;
    }
    return text;
}

std::string WriteTextFile(const std::string& path, const std::string& text, const char* kind) {
    return WriteFailure(quarn::platform::WriteWholeFile(path, text), path, kind);
}

std::string WriteFailure(const quarn::platform::OutputCheck& written, const std::string& path, const char* kind) {
    if (written) return std::string();
    const std::string reason = written.Reason();
    // A file that could not be created is reported as not opened; any other failure is reported as
    // not written.
    if (written.problem == quarn::platform::OutputProblem::kCannotCreate)
        return Format("Unable to open the following %s file for writing\n'%s' (%s)", kind, path.c_str(), reason.c_str());
    return Format("Unable to write the following %s file\n'%s' (%s)", kind, path.c_str(), reason.c_str());
}

quarn::platform::InputCheck ReadTextFile(const std::string& path, std::string& text) {
    return quarn::platform::ReadRegularFile(path, text);
}

}  // namespace brisel::model
