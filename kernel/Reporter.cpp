/*
 * Holds the current sink, which starts as a writer to stdout. SetReportSink swaps it, and Reportf
 * formats in two passes before handing the text to Report.
 */
#include "kernel/Reporter.h"

#include <cstdarg>
#include <cstdio>

namespace quarn {

namespace {

class StandardOutput : public ReportSink {
public:
    void Write(const std::string& text) override { std::fwrite(text.data(), 1, text.size(), stdout); }
};

StandardOutput standardOutput;
ReportSink* current = &standardOutput;

}  // namespace

ReportSink* SetReportSink(ReportSink* sink) {
    ReportSink* previous = current;
    // Null restores the default.
    current = sink ? sink : &standardOutput;
    return previous;
}

void Report(const std::string& text) { current->Write(text); }

void Reportf(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    // The first vsnprintf uses up args, so the second pass needs its own copy.
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text;
    if (length > 0) {
        // One byte more for the terminator vsnprintf writes, which is then cut off. An empty or
        // failed format reports nothing.
        text.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, again);
        text.resize(static_cast<std::size_t>(length));
    }
    va_end(again);
    if (!text.empty()) Report(text);
}

}  // namespace quarn
