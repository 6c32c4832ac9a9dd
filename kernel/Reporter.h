// The one way the kernel and the approximation tell the user something on the console.
// Reports go to a sink; the default sink writes them to standard output through the same
// stream the programs print on, so they keep their place among the program's own lines.
// A test installs a capture instead and reads what was reported.
#pragma once

#include <string>
#include <utility>

namespace quarn {

class ReportSink {
public:
    virtual ~ReportSink() = default;
    // The text as reported, line ends included.
    virtual void Write(const std::string& text) = 0;
};

// Installs a sink (null: the default one) and returns the one it replaces.
ReportSink* SetReportSink(ReportSink* sink);

void Report(const std::string& text);
void Reportf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Collects every report made during its lifetime, then puts the previous sink back.
class ReportCapture : public ReportSink {
public:
    ReportCapture() : previous_(SetReportSink(this)) {}
    ~ReportCapture() override { SetReportSink(previous_); }
    ReportCapture(const ReportCapture&) = delete;
    ReportCapture& operator=(const ReportCapture&) = delete;

    void Write(const std::string& text) override { text_ += text; }
    const std::string& Text() const { return text_; }
    // The text so far, leaving the capture empty.
    std::string Take() { return std::exchange(text_, std::string()); }

private:
    ReportSink* previous_;
    std::string text_;
};

}  // namespace quarn
