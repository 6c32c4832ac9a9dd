/*
 * Keeps one wxTimer per number, made on the first Start of that number and reused afterwards; Stop
 * and IsRunning on a number never started do nothing and give false.
 */
#include "platform/gui/Timers.h"

namespace quarn::gui {

void TimerSet::Start(int id, int periodMs) {
    auto& timer = m_timers[id];
    if (!timer)
        timer = std::make_unique<wxTimer>(m_owner, id);
    timer->Start(periodMs);
}

void TimerSet::Stop(int id) {
    const auto it = m_timers.find(id);
    if (it != m_timers.end())
        it->second->Stop();
}

bool TimerSet::IsRunning(int id) const {
    const auto it = m_timers.find(id);
    return it != m_timers.end() && it->second->IsRunning();
}

}  // namespace quarn::gui
