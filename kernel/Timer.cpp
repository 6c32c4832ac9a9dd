/*
 * Records the wall-clock time to the millisecond and renders it as a console line. FormatTime
 * takes a fresh stamp before formatting, and PrintTime goes through FormatTime, so each text shows
 * the time of its own call.
 */
#include "kernel/Timer.h"

#include <sys/time.h>

#include <cstdio>

namespace quarn {

void Timer::Stamp() {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    seconds_ = tv.tv_sec;
    // Integer division truncates: e.g. 45999 microseconds give 45 milliseconds.
    milliseconds_ = static_cast<unsigned>(tv.tv_usec / 1000);
}

std::string Timer::FormatStamp(std::time_t seconds, unsigned milliseconds) {
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm t{};
    localtime_r(&seconds, &t);
    // The fields of the classic 24-character time text: "Sun Dec 13 14:03:27 2026".
    char line[96];
    // The remainders keep the table indices within their arrays and the millisecond field at three
    // digits.
    std::snprintf(line, sizeof line, "%02d:%02d:%02d.%03u, %.3s %.3s%3d, %d\n", t.tm_hour, t.tm_min,
                  t.tm_sec, milliseconds % 1000u, kDays[t.tm_wday % 7], kMonths[t.tm_mon % 12], t.tm_mday,
                  t.tm_year + 1900);
    return line;
}

std::string Timer::FormatTime() {
    Stamp();
    return FormatStamp(seconds_, milliseconds_);
}

void Timer::PrintTime() {
    std::fputs(FormatTime().c_str(), stdout);
    std::fflush(stdout);
}

}  // namespace quarn
