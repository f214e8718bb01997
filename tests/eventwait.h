#pragma once
// Waiting in GUI tests by running the event loop.
//
// QTest::qWait and QTRY_* sleep 10 ms between rounds of events. The web
// engine's browser side runs on this thread and needs many short rounds
// to load a page, so beside those sleeps a page that opens in a fraction
// of a second in the program took seconds in a test, and tens of seconds
// on a loaded machine. These waits run a real event loop instead.

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace quarvel::test {

// Runs the event loop until `done()` holds or `timeoutMs` have passed;
// returns `done()`.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    if (done())
        return true;
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() >= timeoutMs)
            loop.quit();
    });
    poll.start();
    loop.exec();
    return done();
}

// Runs the event loop for `ms` milliseconds.
inline void Spin(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace quarvel::test
