#include "shell/coursebench.h"

#include "browser/navigation.h"
#include "host/host.h"
#include "host/topichost.h"
#include "scene/viewer.h"
#include "shell/framefrm.h"
#include "widgets/dock.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMap>
#include <QMetaMethod>
#include <QTimer>
#include <QWebEngineView>
#include <algorithm>
#include <cstdio>

namespace quarvel {

namespace {
constexpr int kMeasureMs = 3000;   // frames timed per page and variant
constexpr int kRepaintMs = 1000;   // a panel without a timer: its changes timed for this long
constexpr int kSettleMs = 400;     // after the page has loaded, before timing
constexpr int kFirstFrameMs = 5000; // a pane that shows nothing by then has no first frame
}

void TFrameProbe::WatchView(TFrameFrm* frame) {
    Clear();
    THost* host = frame->Host;
    // Whether the animation ran is taken as the frame is drawn: its last
    // step stops the timer after the frame is on the screen.
    m_paint = connect(host->GLViewer, &TSceneViewer::AfterRender, this,
                      [this, host] { m_paintedMoving = host->TimerRunning(); });
    m_view = connect(host->GLViewer, &QOpenGLWindow::frameSwapped, this, [this] {
        if (MotionOnly && !m_paintedMoving)
            emit StillPresented();
        else
            emit FramePresented();
    });
}

void TFrameProbe::WatchPanel(QWidget* panel) {
    Clear();
    m_widgets << panel;
    panel->installEventFilter(this);
    for (QWidget* w : panel->findChildren<QWidget*>()) {
        m_widgets << w;
        w->installEventFilter(this);
    }
}

bool TFrameProbe::WatchMovie(QWidget* pane) {
    Clear();
    // The movie control reports each animation frame of its page with a
    // signal MovieFrame() while something listens; a pane without such a
    // control cannot be timed.
    for (QObject* o : pane->findChildren<QObject*>()) {
        const int index = o->metaObject()->indexOfSignal("MovieFrame()");
        if (index < 0)
            continue;
        const QMetaMethod signal = o->metaObject()->method(index);
        const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSignal("FramePresented()"));
        m_view = connect(o, signal, this, slot);
        return true;
    }
    return false;
}

void TFrameProbe::Clear() {
    disconnect(m_view);
    disconnect(m_paint);
    MotionOnly = false;
    for (const QPointer<QWidget>& w : std::as_const(m_widgets))
        if (w)
            w->removeEventFilter(this);
    m_widgets.clear();
    m_pending = false;
    ++m_epoch;
}

bool TFrameProbe::eventFilter(QObject* watched, QEvent* event) {
    // The paints of one repaint of the window reach the screen together,
    // after the repaint: one frame, counted once the event is done.
    if (event->type() == QEvent::Paint && !m_pending) {
        m_pending = true;
        QMetaObject::invokeMethod(
            this,
            [this, epoch = m_epoch] {
                if (epoch != m_epoch)
                    return;
                m_pending = false;
                emit FramePresented();
            },
            Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

TFrameFigures FiguresOf(std::vector<double> ms) {
    TFrameFigures f;
    f.Frames = int(ms.size());
    if (ms.empty())
        return f;
    double total = 0;
    for (double v : ms)
        total += v;
    std::sort(ms.begin(), ms.end());
    auto at = [&ms](double q) { return ms[std::min(ms.size() - 1, std::size_t(q * double(ms.size())))]; };
    f.Fps = total > 0 ? 1000.0 * double(ms.size()) / total : 0;
    f.P50 = at(0.5);
    f.P99 = at(0.99);
    return f;
}

QStringList MissedFigures(bool movie, const TFrameFigures& f, double clickMs) {
    const double minFps = movie ? 30.0 : 60.0;
    const double maxP99 = movie ? 33.0 : 16.7;
    QStringList missed;
    if (f.Frames == 0)
        missed << QStringLiteral("no frames");
    else {
        if (f.Fps < minFps)
            missed << QStringLiteral("%1 fps").arg(f.Fps, 0, 'f', 1);
        if (f.P99 > maxP99)
            missed << QStringLiteral("p99 %1 ms").arg(f.P99, 0, 'f', 2);
    }
    if (clickMs < 0)
        missed << QStringLiteral("no first frame");
    else if (clickMs > 100.0)
        missed << QStringLiteral("first frame %1 ms").arg(clickMs, 0, 'f', 0);
    return missed;
}

TCourseBenchmark::TCourseBenchmark(TFrameFrm* frame, QStringList pages, bool compare, bool quit)
    : QObject(frame), m_frame(frame), m_pages(std::move(pages)), m_compare(compare), m_quit(quit),
      m_probe(new TFrameProbe(this)), m_stalls(std::make_unique<TStallProbe>()) {
    if (m_pages.isEmpty())
        m_pages = CoursePages();
    connect(m_probe, &TFrameProbe::FramePresented, this, [this] {
        const qint64 now = m_clock.nsecsElapsed();
        if (m_waitingFirst) {
            m_waitingFirst = false;
            m_row.ClickMs = now / 1e6;
            // The page itself finishes loading, then the pane is left to settle.
            const int generation = m_generation;
            QTimer::singleShot(kSettleMs, this, [this, generation] {
                if (generation == m_generation)
                    PageShown();
            });
            return;
        }
        if (m_lastFrame >= 0)
            m_frames.push_back((now - m_lastFrame) / 1e6);
        m_lastFrame = now;
    });
    // A still between two runs of an animation is left out with the gap.
    connect(m_probe, &TFrameProbe::StillPresented, this, [this] { m_lastFrame = -1; });
    connect(m_frame->Topics, &TTopicHost::TopicSelected, this, [this](std::int32_t id) {
        m_row.Id = id;
        m_row.SelectMs = m_clock.nsecsElapsed() / 1e6;
        switch (KindOf(id)) {
        case TKind::View:
            m_probe->WatchView(m_frame);
            break;
        case TKind::Panel:
            if (m_frame->Topics->HostedPanel())
                m_probe->WatchPanel(m_frame->Topics->HostedPanel());
            break;
        case TKind::Movie:
            m_movieControl = m_probe->WatchMovie(m_frame->FlashPanel);
            if (!m_movieControl) {
                // Nothing to time: the row says so and the next page opens.
                m_waitingFirst = false;
                ++m_generation;
                QTimer::singleShot(0, this, [this] {
                    Record(QStringLiteral("no movie control in the pane yet"), {});
                    NextPage();
                });
            }
            break;
        }
    });
}

QStringList TCourseBenchmark::CoursePages() {
    QMap<std::int32_t, QString> first;
    for (const QString& page : TopicPageNames()) {
        const std::int32_t id = TopicIdForPage(page, 0);
        if (!first.contains(id) || page < first[id])
            first[id] = page;
    }
    return first.values();
}

TCourseBenchmark::TKind TCourseBenchmark::KindOf(std::int32_t id) const {
    return id >= 2000 ? TKind::Panel : id >= 1000 ? TKind::Movie : TKind::View;
}

void TCourseBenchmark::Start() {
    m_frame->showNormal();
    m_frame->resize(1024, 768);
    m_frame->Splitter->MoveLeftPaneTo(512);
    std::printf("Stall probe: %s\n", m_stalls->RealTime() ? "real-time priority" : "normal priority");
    std::printf("| Id | Page | Frames | fps | frame_ms_p50 | frame_ms_p99 | click_to_topic_ms | click_to_frame_ms "
                "| machine_stall_ms |\n"
                "|---|---|---|---|---|---|---|---|---|\n");
    std::fflush(stdout);
    // The index page first, so the first topic's click is like the others.
    QTimer::singleShot(1500, this, &TCourseBenchmark::NextPage);
}

void TCourseBenchmark::NextPage() {
    if (m_next >= m_pages.size()) {
        Done();
        return;
    }
    if (PressMs > 0 && !m_pressed) {
        m_pressed = true;
        if (m_frame->PressLink(m_frame->PageUrl(m_pages[m_next]))) {
            QTimer::singleShot(PressMs, this, &TCourseBenchmark::NextPage);
            return;
        }
    }
    m_pressed = false;
    ++m_generation;
    m_row = TRow{};
    m_row.Page = m_pages[m_next++];
    m_ran = false;
    m_judged = false;
    m_frames.clear();
    m_lastFrame = -1;
    m_waitingFirst = true;
    m_probe->Clear();
    m_clock.restart();
    m_since = TStallProbe::TClock::now();
    if (!m_frame->OpenPage(m_row.Page)) {
        m_waitingFirst = false;
        std::printf("| | %s | no such page | | | | | | |\n", qPrintable(m_row.Page));
        QTimer::singleShot(0, this, &TCourseBenchmark::NextPage);
        return;
    }
    const int generation = m_generation;
    QTimer::singleShot(kFirstFrameMs, this, [this, generation] {
        if (generation != m_generation || !m_waitingFirst)
            return;
        m_waitingFirst = false; // no first frame: the row says so
        PageShown();
    });
}

void TCourseBenchmark::PageShown() {
    const TKind kind = KindOf(m_row.Id);
    if (kind == TKind::Movie) {
        // The movie plays by itself once loaded; a pane without a movie
        // control has no frames to time.
        m_variants = {QStringLiteral("movie")};
    } else if (kind == TKind::View) {
        StartAnimation();
        m_ran = m_frame->Host->TimerRunning();
        if (m_compare)
            m_variants = {QString(), QStringLiteral("paced by the window system, multisampled"),
                          QStringLiteral("paced directly, multisampled"),
                          QStringLiteral("paced directly, no multisampling")};
        else
            m_variants = {QString()};
    } else {
        // A panel's own timers: its Start, or the burner lit.
        if (QWidget* panel = m_frame->Topics->HostedPanel()) {
            QList<QAction*> actions = panel->findChildren<QAction*>();
            if (TDockToolbar* bar = m_frame->Topics->PanelToolbar())
                actions += bar->actions();
            for (QAction* a : actions)
                if ((a->objectName() == QLatin1String("StartBtn") || a->objectName() == QLatin1String("LightBtn")) &&
                    a->isEnabled())
                    a->trigger();
        }
        m_variants = {QString()};
    }
    const int generation = m_generation;
    QTimer::singleShot(300, this, [this, generation] {
        if (generation == m_generation)
            Measure(m_variants.takeFirst());
    });
}

void StartTopicAnimation(TFrameFrm* frame, std::int32_t id) {
    // "+run" presses Start. The left-hand rule has no Start: its Switch runs
    // the frame timer from 0 (a Start would begin from the hidden bar, which
    // still holds the previous topic's position, and stop at once).
    QAction* sw = frame->Host->C.Switch;
    if (id == 11 && sw && sw->isEnabled())
        sw->trigger();
    else
        frame->RunPageCommand(QStringLiteral("+run"));
}

void TCourseBenchmark::StartAnimation() { StartTopicAnimation(m_frame, m_row.Id); }

void TCourseBenchmark::Measure(const QString& variant) {
    const TKind kind = KindOf(m_row.Id);
    TSceneViewer* viewer = m_frame->Host->GLViewer;
    if (kind == TKind::View) {
        // An animation that ended (a heater at its last minute, a trolley
        // at the end of the ramp) starts again for each variant.
        if (m_ran && !m_frame->Host->TimerRunning())
            StartAnimation();
        // The plain run times the view as Vantrel draws it; the comparison
        // names its pacing.
        viewer->Cadencer()->DirectPacing =
            variant.isEmpty() ? TSceneCadencer::kDirectPacing : variant.contains(QLatin1String("paced directly"));
        viewer->Antialiasing = !variant.contains(QLatin1String("no multisampling"));
        // Multisampling given up in motion when frames run slow, as Vantrel
        // draws; the comparison keeps it or leaves it out throughout.
        viewer->Cadencer()->Quality.Enabled = variant.isEmpty();
    }
    m_frames.clear();
    m_lastFrame = -1;
    m_probe->MotionOnly = kind == TKind::View && m_ran;
    // Content that does not animate by itself is redrawn frame after frame,
    // as a drag redraws it.
    QString mode = variant;
    QMetaObject::Connection redraw;
    if (kind == TKind::View && !m_frame->Host->TimerRunning()) {
        mode = mode.isEmpty() ? QStringLiteral("redrawn") : mode + QStringLiteral(", redrawn");
        redraw = connect(viewer, &QOpenGLWindow::frameSwapped, viewer, &TSceneViewer::RequestFrame);
        viewer->RequestFrame();
    } else if (kind == TKind::View) {
        mode = mode.isEmpty() ? QStringLiteral("+run") : QStringLiteral("+run, ") + mode;
    }
    // An animation that ends while it is timed (a launch, a trolley run, the
    // left-hand rule's push) starts again; the gap is not a frame.
    auto* restart = new QTimer(this);
    if (kind == TKind::View && m_ran) {
        connect(restart, &QTimer::timeout, this, [this] {
            if (!m_frame->Host->TimerRunning() && !m_frame->Host->Turning()) {
                StartAnimation();
                m_lastFrame = -1;
            }
        });
        restart->start(50);
    }
    const int generation = m_generation;
    QTimer::singleShot(kMeasureMs, this, [this, generation, mode, redraw, kind, restart] {
        delete restart;
        if (generation != m_generation)
            return;
        disconnect(redraw);
        if (kind == TKind::Panel && m_frames.size() < 10) {
            // A panel without a timer of its own shows a new picture only on
            // a change: the cost of putting its picture on the screen again.
            // Each time: the panel asks for a repaint and the time runs
            // until its paint is done (the probe's report, one turn after
            // it), as a change the pupil makes comes to the screen.
            // Changes for a second: a thousand or so, so that the 99th
            // percentile is not simply the slowest of a hundred.
            QWidget* panel = m_frame->Topics->HostedPanel();
            std::vector<double> ms;
            QElapsedTimer t, all;
            all.start();
            bool painted = false;
            const auto seen = connect(m_probe, &TFrameProbe::FramePresented, this, [&painted] { painted = true; });
            while (panel && all.elapsed() < kRepaintMs) {
                painted = false;
                t.start();
                // The panel and what is in it: a picture that covers the
                // panel is opaque, and Qt repaints only what was asked.
                panel->update();
                for (QWidget* w : panel->findChildren<QWidget*>())
                    w->update();
                while (!painted && t.elapsed() < 1000)
                    QApplication::processEvents();
                if (!painted)
                    break; // nothing of it was painted: no figures
                ms.push_back(t.nsecsElapsed() / 1e6);
            }
            disconnect(seen);
            Record(QStringLiteral("repainted"), ms);
        } else {
            Record(mode.isEmpty() ? QStringLiteral("own timers") : mode, m_frames);
        }
        if (!m_variants.isEmpty()) {
            Measure(m_variants.takeFirst());
            return;
        }
        m_frame->Host->GLViewer->Cadencer()->DirectPacing = TSceneCadencer::kDirectPacing;
        m_frame->Host->GLViewer->Antialiasing = true;
        m_frame->Host->GLViewer->Cadencer()->Quality.Enabled = true;
        NextPage();
    });
}

void TCourseBenchmark::Record(const QString& mode, std::vector<double> frameMs) {
    const TFrameFigures f = FiguresOf(std::move(frameMs));
    const QString click = m_row.ClickMs >= 0 ? QString::number(m_row.ClickMs, 'f', 0) : QStringLiteral("none");
    const QString select = m_row.SelectMs >= 0 ? QString::number(m_row.SelectMs, 'f', 0) : QStringLiteral("none");
    // The machine's longest hold since the click (the first row of a page)
    // or the row before.
    const TStallProbe::TClock::time_point now = TStallProbe::TClock::now();
    const double stall = m_stalls->LongestLateMs(m_since, now);
    m_since = now;
    if (f.Frames == 0)
        std::printf("| %d | %s | %s | | | | %s | %s | %.0f |\n", m_row.Id, qPrintable(m_row.Page), qPrintable(mode),
                    qPrintable(select), qPrintable(click), stall);
    else
        std::printf("| %d | %s | %s: %d | %.1f | %.2f | %.2f | %s | %s | %.0f |\n", m_row.Id, qPrintable(m_row.Page),
                    qPrintable(mode), f.Frames, f.Fps, f.P50, f.P99, qPrintable(select), qPrintable(click), stall);
    std::fflush(stdout);
    // A page's first row is how Vantrel draws it; the comparison's other
    // ways are not held to the figures.
    if (!m_judged) {
        m_judged = true;
        const QStringList missed = MissedFigures(KindOf(m_row.Id) == TKind::Movie, f, m_row.ClickMs);
        if (!missed.isEmpty())
            m_missed << QStringLiteral("%1 (%2; machine stall %3 ms)")
                            .arg(m_row.Page, missed.join(QStringLiteral(", ")))
                            .arg(stall, 0, 'f', 0);
    }
}

void TCourseBenchmark::Done() {
    std::printf("\nFigures missed: %s\n",
                m_missed.isEmpty() ? "none" : qPrintable(m_missed.join(QStringLiteral("; "))));
    std::fflush(stdout);
    if (!m_quit)
        return;
    TFrameFrm* frame = m_frame;
    m_frame = nullptr;
    QTimer::singleShot(0, qApp, [frame] {
        delete frame; // saves the settings, as closing does
        QApplication::quit();
    });
}

} // namespace quarvel
