// Numbered timers of a window: Start(id, period) repeats until Stop(id); each expiry
// reaches the owner as a wxEVT_TIMER event whose GetId() is the timer's number.
#pragma once

#include <map>
#include <memory>

#include <wx/timer.h>

namespace quarn::gui {

class TimerSet {
public:
    explicit TimerSet(wxEvtHandler* owner) : m_owner(owner) {}
    TimerSet(const TimerSet&) = delete;
    TimerSet& operator=(const TimerSet&) = delete;

    // Starts (or restarts) timer `id` with a period in milliseconds.
    void Start(int id, int periodMs);
    void Stop(int id);
    bool IsRunning(int id) const;

private:
    wxEvtHandler* m_owner;
    std::map<int, std::unique_ptr<wxTimer>> m_timers;
};

}  // namespace quarn::gui
