#include "../testmain.h"
#include "browser/navigation.h"
#include "host/host.h"
#include "host/topichost.h"
#include "shell/courseareas.h"
#include "shell/coursebench.h"
#include "shell/framefrm.h"
#include "shell/stallprobe.h"

#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace quarvel;

class TestCourseBench : public QObject {
    Q_OBJECT
private slots:
    void panelRepaintIsOneFrame();
    void figures_data();
    void figures();
    void missedFigures_data();
    void missedFigures();
    void everyTopicHasOnePage();
    void stillsAreNoFramesOfTheMotion();
    void stallsInATimeWindow_data();
    void stallsInATimeWindow();
    void aStoppedProcessIsAStall();
};

void TestCourseBench::panelRepaintIsOneFrame() {
    // A panel is several widgets painted in one repaint of the window: the
    // pupil sees one frame, not one per widget.
    QWidget panel;
    panel.resize(300, 200);
    auto* picture = new QWidget(&panel);
    picture->setGeometry(0, 0, 200, 200);
    auto* readout = new QWidget(&panel);
    readout->setGeometry(200, 0, 100, 200);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QTest::qWait(50);
    TFrameProbe probe;
    probe.WatchPanel(&panel);
    QSignalSpy frames(&probe, &TFrameProbe::FramePresented);
    panel.repaint();
    QTRY_COMPARE(frames.count(), 1);
    QTest::qWait(50);
    QCOMPARE(frames.count(), 1);
    readout->repaint();
    QTRY_COMPARE(frames.count(), 2);
    probe.Clear();
    panel.repaint();
    QTest::qWait(50);
    QCOMPARE(frames.count(), 2); // no longer watched
}

void TestCourseBench::figures_data() {
    QTest::addColumn<QList<double>>("frameMs");
    QTest::addColumn<double>("fps");
    QTest::addColumn<double>("p50");
    QTest::addColumn<double>("p99");
    QList<double> steady(100, 10.0);
    QTest::newRow("steady") << steady << 100.0 << 10.0 << 10.0;
    // One slow frame in a hundred is the 99th percentile; the rate counts it.
    QList<double> oneSlow(99, 10.0);
    oneSlow.insert(40, 40.0);
    QTest::newRow("one slow in a hundred") << oneSlow << 100.0 * 1000.0 / 1030.0 << 10.0 << 40.0;
    QTest::newRow("one frame") << QList<double>{20.0} << 50.0 << 20.0 << 20.0;
}

void TestCourseBench::figures() {
    QFETCH(QList<double>, frameMs);
    QFETCH(double, fps);
    QFETCH(double, p50);
    QFETCH(double, p99);
    const TFrameFigures f = FiguresOf(std::vector<double>(frameMs.begin(), frameMs.end()));
    QCOMPARE(f.Frames, int(frameMs.size()));
    QVERIFY(qAbs(f.Fps - fps) < 1e-9);
    QCOMPARE(f.P50, p50);
    QCOMPARE(f.P99, p99);
}

void TestCourseBench::missedFigures_data() {
    QTest::addColumn<bool>("movie");
    QTest::addColumn<double>("fps");
    QTest::addColumn<double>("p99");
    QTest::addColumn<int>("frames");
    QTest::addColumn<double>("clickMs");
    QTest::addColumn<QStringList>("missed");
    QTest::newRow("a model within all") << false << 60.0 << 16.7 << 180 << 100.0 << QStringList();
    QTest::newRow("a model's long frames")
        << false << 130.0 << 16.71 << 390 << 40.0 << QStringList{QStringLiteral("p99 16.71 ms")};
    QTest::newRow("a slow model, late")
        << false << 59.9 << 12.0 << 180 << 101.0
        << QStringList{QStringLiteral("59.9 fps"), QStringLiteral("first frame 101 ms")};
    // A movie is held to half the rate and twice the frame time.
    QTest::newRow("a movie within its own") << true << 30.0 << 33.0 << 90 << 85.0 << QStringList();
    QTest::newRow("a movie's long frames")
        << true << 58.0 << 45.5 << 170 << 60.0 << QStringList{QStringLiteral("p99 45.50 ms")};
    QTest::newRow("no frames, no first frame")
        << true << 0.0 << 0.0 << 0 << -1.0
        << QStringList{QStringLiteral("no frames"), QStringLiteral("no first frame")};
}

void TestCourseBench::missedFigures() {
    QFETCH(bool, movie);
    QFETCH(double, fps);
    QFETCH(double, p99);
    QFETCH(int, frames);
    QFETCH(double, clickMs);
    QFETCH(QStringList, missed);
    TFrameFigures f;
    f.Fps = fps;
    f.P50 = p99 / 2;
    f.P99 = p99;
    f.Frames = frames;
    QCOMPARE(MissedFigures(movie, f, clickMs), missed);
}

void TestCourseBench::everyTopicHasOnePage() {
    // Each topic once, in topic order: a topic with four pages (the energy
    // sources movie) is not timed four times, and none is left out.
    const QStringList pages = TCourseBenchmark::CoursePages();
    QSet<std::int32_t> ids;
    std::int32_t last = 0;
    for (const QString& page : pages) {
        const std::int32_t id = TopicIdForPage(page, 0);
        QVERIFY2(id > last, qPrintable(page));
        last = id;
        ids.insert(id);
    }
    QSet<std::int32_t> all;
    for (const QString& page : TopicPageNames())
        all.insert(TopicIdForPage(page, 0));
    QCOMPARE(ids, all);
    QVERIFY(pages.contains(QStringLiteral("ESOURCE1.HTM")));
    QVERIFY(pages.contains(QStringLiteral("HCMODEL.HTM")));
}

// The gravity topic's fall ends within a second and its Start then finds
// the satellite on the ground: it draws a still and stops at once. Those
// stills, each a multisampled frame, were timed as frames of the motion
// and made the topic's 99th percentile.
void TestCourseBench::stillsAreNoFramesOfTheMotion() {
    RegisterCourseAreas();
    TFrameFrm f(QStringLiteral(QUARVEL_CONTENT_DIR));
    f.resize(1024, 768);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.Topics->SelectTopic(7);
    TFrameProbe probe;
    probe.WatchView(&f);
    QSignalSpy moving(&probe, &TFrameProbe::FramePresented);
    QSignalSpy stills(&probe, &TFrameProbe::StillPresented);
    // Without MotionOnly every frame counts: the first frame of a topic is a still.
    f.Host->GLViewer->RequestFrame();
    QTRY_VERIFY(moving.count() >= 1);
    QCOMPARE(stills.count(), 0);

    probe.MotionOnly = true;
    moving.clear();
    StartTopicAnimation(&f, 7);
    QVERIFY(f.Host->TimerRunning());
    QTRY_VERIFY_WITH_TIMEOUT(!f.Host->TimerRunning(), 10000); // the satellite has landed
    QVERIFY2(moving.count() >= 10, qPrintable(QString::number(moving.count())));
    QTRY_VERIFY(stills.count() >= 1); // the still after the landing
    QTest::qWait(100);
    QVERIFY2(stills.count() <= 2, qPrintable(QString::number(stills.count()))); // none in the motion
    // A Start on the ground: its first step stops it, and a still follows.
    const int before = stills.count();
    StartTopicAnimation(&f, 7);
    QTRY_VERIFY(stills.count() > before);
    QVERIFY(!f.Host->TimerRunning());
    probe.Clear();
    QVERIFY(!probe.MotionOnly);
}

void TestCourseBench::stallsInATimeWindow_data() {
    // Waits noted at 100 ms (30 ms long, so from 70 ms) and 200 ms (10 ms).
    QTest::addColumn<int>("fromMs");
    QTest::addColumn<int>("toMs");
    QTest::addColumn<double>("longest");
    QTest::newRow("both") << 0 << 300 << 30.0;
    QTest::newRow("the wait began before the window") << 90 << 150 << 30.0;
    QTest::newRow("the wait ended after the window") << 50 << 80 << 30.0;
    QTest::newRow("only the short one") << 101 << 300 << 10.0;
    QTest::newRow("between them") << 120 << 180 << 0.0;
    QTest::newRow("before both") << 0 << 60 << 0.0;
    QTest::newRow("after both") << 201 << 300 << 0.0;
}

void TestCourseBench::stallsInATimeWindow() {
    QFETCH(int, fromMs);
    QFETCH(int, toMs);
    QFETCH(double, longest);
    using namespace std::chrono;
    const TStallProbe::TClock::time_point t0{};
    const std::deque<TStallProbe::TLate> lates{{t0 + milliseconds(100), 30}, {t0 + milliseconds(200), 10}};
    QCOMPARE(TStallProbe::LongestLateMs(lates, t0 + milliseconds(fromMs), t0 + milliseconds(toMs)), longest);
    QCOMPARE(TStallProbe::LongestLateMs({}, t0, t0 + milliseconds(300)), 0.0);
}

void TestCourseBench::aStoppedProcessIsAStall() {
    // The whole process stopped for 80 ms, as when the machine stops
    // running it: the probe's thread is held with everything else, and
    // says so for a window around the stop but not for one after it.
    TStallProbe probe;
    QTest::qWait(50);
    const auto before = TStallProbe::TClock::now();
    const pid_t self = getpid();
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        kill(self, SIGSTOP);
        usleep(80 * 1000);
        kill(self, SIGCONT);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    QTest::qWait(20);
    const auto after = TStallProbe::TClock::now();
    const double held = probe.LongestLateMs(before, after);
    QVERIFY2(held >= 60 && held < 1000, qPrintable(QString::number(held)));
    QTest::qWait(150);
    QVERIFY(probe.LongestLateMs(after + std::chrono::milliseconds(100), TStallProbe::TClock::now()) < held);
}

QUARVEL_GUI_TEST_MAIN(TestCourseBench)
#include "tst_coursebench.moc"

