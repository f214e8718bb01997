#pragma once
// --benchmark-course: every topic of the course in one run, in a 1024 x 768
// window. Each page is opened as a click would open it; the time to the
// first frame of the left pane is taken, then a few seconds of its frames
// (the animation "+run" starts, a panel's own timers, a movie playing, or
// for still content frames redrawn back to back, as a drag redraws them).
// One line of a Markdown table per page, with the longest stall of the
// whole machine meanwhile (TStallProbe).

#include "shell/stallprobe.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class QWidget;

namespace quarvel {

class TFrameFrm;

// One "frame presented" signal, whatever the left pane shows: the 3D view's
// swapped frame, a panel's picture reaching the screen (its paint, once per
// repaint of the window), a movie's new frame.
class TFrameProbe : public QObject {
    Q_OBJECT
public:
    explicit TFrameProbe(QObject* parent = nullptr) : QObject(parent) {}
    // Watches the 3D view of `frame`'s host.
    void WatchView(TFrameFrm* frame);
    // While set, a 3D view's frame drawn with its animation stopped (the
    // still after a motion ends, a restart that did not move) is reported
    // as StillPresented instead: it is no frame of the motion. Clear()
    // unsets it.
    bool MotionOnly = false;
    // Watches `panel` and every widget in it.
    void WatchPanel(QWidget* panel);
    // Watches the movie control in `pane`; false when there is none.
    bool WatchMovie(QWidget* pane);
    void Clear();

signals:
    void FramePresented();
    void StillPresented();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMetaObject::Connection m_view, m_paint;
    bool m_paintedMoving = false; // the view's last frame was drawn with its animation running
    QList<QPointer<QWidget>> m_widgets;
    bool m_pending = false;
    int m_epoch = 0; // a frame counted before Clear() is not reported after it
};

// The frame times of one page.
struct TFrameFigures {
    double Fps = 0, P50 = 0, P99 = 0;
    int Frames = 0;
};
TFrameFigures FiguresOf(std::vector<double> frameMs);

// The figures every topic is held to: 60 frames a second with the 99th
// percentile within one frame of a 60 Hz display (a movie, made at 24 to
// 30 frames a second: 30, and 33 ms), and the first frame within 100 ms of
// the click. What `f` misses of them, one phrase each ("p99 20.47 ms"); a
// row with no frames, or no first frame (`clickMs` < 0), misses that.
QStringList MissedFigures(bool movie, const TFrameFigures& f, double clickMs);

// Starts 3D topic `id`'s animation as its page's "+run" does.
void StartTopicAnimation(TFrameFrm* frame, std::int32_t id);

class TCourseBenchmark : public QObject {
    Q_OBJECT
public:
    // `pages` empty: one page per topic, every topic of the course.
    TCourseBenchmark(TFrameFrm* frame, QStringList pages, bool compare, bool quit);
    void Start();
    // Each click's mouse button goes down on the page's link this long
    // before the click (0: the page opens with no press before it).
    int PressMs = 0;

    // The pages measured when none are named: per topic id its first page
    // name, in topic order.
    static QStringList CoursePages();

private:
    enum class TKind { View, Panel, Movie };
    struct TRow {
        QString Page;
        std::int32_t Id = 0;
        double SelectMs = -1; // the click to the topic's selection (the browser's share)
        double ClickMs = -1;  // the click to the left pane's first frame
    };
    void NextPage();
    void PageShown();
    void StartAnimation();
    void Measure(const QString& variant);
    void Record(const QString& mode, std::vector<double> frameMs);
    void Done();
    TKind KindOf(std::int32_t id) const;

    TFrameFrm* m_frame;
    QStringList m_pages;
    bool m_compare;
    bool m_quit;
    int m_next = 0;
    bool m_movieControl = false;
    bool m_ran = false; // "+run" started an animation on this page
    bool m_judged = false; // this page's row as Vantrel draws it is printed
    QStringList m_missed;  // per judged row that missed a figure: what it missed
    TRow m_row;
    QStringList m_variants; // left to measure on this page
    TFrameProbe* m_probe;
    std::unique_ptr<TStallProbe> m_stalls;
    TStallProbe::TClock::time_point m_since; // the click, then each row's end
    QElapsedTimer m_clock;
    std::vector<double> m_frames;
    qint64 m_lastFrame = -1;
    bool m_waitingFirst = false;
    bool m_pressed = false; // the next page's link has been pressed
    int m_generation = 0; // so a page's late timers leave the next page alone
};

} // namespace quarvel
