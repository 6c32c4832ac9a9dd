// Time stamps of the console log: "14:03:27.045, Sun Dec 13, 2026\n".
#pragma once

#include <ctime>
#include <string>

namespace quarn {

class Timer {
public:
    Timer() = default;
    virtual ~Timer() = default;

    // Stamps the current time and prints it on the standard output.
    void PrintTime();
    // Stamps the current time and returns the text PrintTime prints.
    std::string FormatTime();

    // The text for a given time in the local time zone (TZ applies).
    static std::string FormatStamp(std::time_t seconds, unsigned milliseconds);

private:
    std::time_t seconds_ = 0;
    unsigned milliseconds_ = 0;
    void Stamp();
};

}  // namespace quarn
