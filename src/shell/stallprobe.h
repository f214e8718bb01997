#pragma once
// How long the machine itself held everything up, for the course benchmark.
// A thread asks to wake every 2 ms, at real-time priority where the system
// allows it, and notes each wake that came late. A frame of ours that took
// long while this thread, which nothing in the program can hold up, was
// late too was held by the machine (a virtual machine's host taking its
// processors away, the kernel), not by our drawing: the benchmark prints,
// for each page, the longest such wait during its timing.

#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

namespace quarvel {

class TStallProbe {
public:
    using TClock = std::chrono::steady_clock;
    // A wake `Ms` later than asked, at `At`: the thread could not run from
    // about At - Ms to At.
    struct TLate {
        TClock::time_point At;
        double Ms = 0;
    };

    TStallProbe();
    ~TStallProbe();
    TStallProbe(const TStallProbe&) = delete;
    TStallProbe& operator=(const TStallProbe&) = delete;

    // Whether the thread runs at real-time priority (else at the program's
    // own, where the program's threads can delay it too).
    bool RealTime() const { return m_realTime; }
    // The longest lateness of a wait that overlaps [from, to], in ms.
    double LongestLateMs(TClock::time_point from, TClock::time_point to) const;
    static double LongestLateMs(const std::deque<TLate>& lates, TClock::time_point from, TClock::time_point to);

    static constexpr std::chrono::milliseconds kPeriod{2};
    static constexpr double kNotedFromMs = 4; // later than this is noted
    static constexpr std::size_t kKept = 100000; // the oldest go first

private:
    void Run();

    mutable std::mutex m_mutex;
    std::deque<TLate> m_lates;
    bool m_stop = false;
    bool m_realTime = false;
    std::thread m_thread;
};

} // namespace quarvel
