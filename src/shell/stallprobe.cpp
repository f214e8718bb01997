/*
 * Implements the stall probe: the constructor starts a thread in Run, which sleeps kPeriod at a
 * time and records each wake more than kNotedFromMs late in m_lates, dropping the oldest past
 * kKept. LongestLateMs reads those records under the same mutex. The destructor sets m_stop and
 * joins, and the thread only sees the flag after its next sleep, so destruction waits up to about
 * one period.
 */
#include "shell/stallprobe.h"

#include <algorithm>
#include <pthread.h>
#include <sched.h>

namespace quarvel {

TStallProbe::TStallProbe() {
    m_thread = std::thread([this] { Run(); });
    // Asked here, so RealTime() holds once the constructor returns.
    sched_param p{};
    p.sched_priority = 10;
    // If the system refuses the priority, the thread keeps running at normal priority and
    // RealTime() is false.
    m_realTime = pthread_setschedparam(m_thread.native_handle(), SCHED_FIFO, &p) == 0;
}

TStallProbe::~TStallProbe() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_thread.join();
}

void TStallProbe::Run() {
    TClock::time_point last = TClock::now();
    for (;;) {
        std::this_thread::sleep_for(kPeriod);
        const TClock::time_point now = TClock::now();
        // Measured from the previous wake: for example, waking 7.5 ms after it gives 5.5 ms late,
        // which is over 4 and noted.
        const double late = std::chrono::duration<double, std::milli>(now - last - kPeriod).count();
        last = now;
        std::lock_guard lock(m_mutex);
        if (m_stop)
            return;
        if (late > kNotedFromMs) {
            m_lates.push_back({now, late});
            if (m_lates.size() > kKept)
                m_lates.pop_front();
        }
    }
}

double TStallProbe::LongestLateMs(TClock::time_point from, TClock::time_point to) const {
    std::lock_guard lock(m_mutex);
    return LongestLateMs(m_lates, from, to);
}

double TStallProbe::LongestLateMs(const std::deque<TLate>& lates, TClock::time_point from, TClock::time_point to) {
    double longest = 0;
    for (const TLate& l : lates) {
        // The wait ran from about At - Ms to At; it counts if that span overlaps [from, to]. For
        // example, At 100 ms and Ms 6 give 94 to 100, which meets the window 90 to 95.
        const auto began = l.At - std::chrono::duration_cast<TClock::duration>(std::chrono::duration<double, std::milli>(l.Ms));
        if (l.At >= from && began <= to)
            longest = std::max(longest, l.Ms);
    }
    return longest;
}

} // namespace quarvel
