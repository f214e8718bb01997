/*
 * Tests the warm-up that draws each 3D topic once so that later starts of the course can skip it.
 * TWarmUpRecord keeps a file of driver keys, one per line, and its rows check ordering, eviction
 * and rejected keys. TShaderWarmUp is run against a real TFrameFrm window, both shown and never
 * shown, and its Drawn() summary is checked after Finished fires. The last test starts the vantrel
 * program with --warm-up twice under scratch cache and config folders and checks its output, the
 * record file and that no settings file appears.
 */
#include "../testmain.h"
#include "host/host.h"
#include "scene/viewer.h"
#include "shell/courseareas.h"
#include "shell/framefrm.h"
#include "shell/warmup.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace quarvel;

class TestWarmUp : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterCourseAreas(); }
    void record_data();
    void record();
    void recordThatCannotBeWritten();
    void drawsEachTopic();
    void stepsWithoutFramesAreLeft();
    void warmUpProcessRecordsTheDriverOnce();
};

// Each row adds the "before" keys one by one, then "added", and expects the file to hold "after"
// from oldest to newest.
void TestWarmUp::record_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("added");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("no record yet") << QStringList{} << "A" << true << QStringList{"A"};
    QTest::newRow("a second driver") << QStringList{"A"} << "B" << true << QStringList{"A", "B"};
    QTest::newRow("the same driver again is kept once, last")
        << QStringList{"A", "B"} << "A" << true << QStringList{"B", "A"};
    QStringList eight;
    for (int i = 1; i <= TWarmUpRecord::kKept; ++i)
        eight << QStringLiteral("K%1").arg(i);
    // Once the record holds kKept keys, adding another drops the first one written.
    QTest::newRow("a ninth lets the oldest go") << eight << "K9" << true << (eight.mid(1) << "K9");
    QTest::newRow("no driver (no OpenGL) is never recorded") << QStringList{"A"} << "" << false << QStringList{"A"};
    // A key containing a newline is refused, because the one-key-per-line file would read it back
    // as two keys.
    QTest::newRow("a key of two lines would read as two") << QStringList{"A"} << "B\nC" << false << QStringList{"A"};
}

void TestWarmUp::record() {
    QFETCH(QStringList, before);
    QFETCH(QString, added);
    QFETCH(bool, written);
    QFETCH(QStringList, after);
    QTemporaryDir dir;
    const QString file = dir.filePath("cache/Quarvel/warmed-drivers"); // its folder made when written
    TWarmUpRecord r(file);
    for (const QString& k : before)
        QVERIFY(r.Add(k));
    QCOMPARE(r.Add(added), written);
    for (const QString& k : after)
        QVERIFY2(r.Holds(k), qPrintable(k));
    if (!after.contains(added))
        QVERIFY(!r.Holds(added));
    QFile f(file);
    // With nothing to keep no file is checked; otherwise the file must end with a newline after
    // the last key.
    if (!after.isEmpty()) {
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()), after.join('\n') + '\n');
    }
}

void TestWarmUp::recordThatCannotBeWritten() {
    // Its folder is a file: the warm-up runs again next time, nothing worse.
    QTemporaryDir dir;
    QFile blocker(dir.filePath("Quarvel"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TWarmUpRecord r(dir.filePath("Quarvel/warmed-drivers"));
    // A failed write is reported by Add, and the key is not held in memory either, so Holds agrees
    // with what a later run would read from disk.
    QVERIFY(!r.Add("A"));
    QVERIFY(!r.Holds("A"));
}

// The three kinds of 3D topic: animated (the Moon's phases), still (the
// relay) and a mirror (its own stencil and clip plane states).
void TestWarmUp::drawsEachTopic() {
    TFrameFrm f(QStringLiteral(QUARVEL_CONTENT_DIR));
    f.resize(1024, 768);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // Topics 1, 10 and 18 cover the three kinds named above; Drawn() reports them in this order.
    TShaderWarmUp warmUp(&f, {1, 10, 18});
    QSignalSpy finished(&warmUp, &TShaderWarmUp::Finished);
    warmUp.Start();
    QVERIFY(finished.wait(60000));
    const std::vector<TShaderWarmUp::TDrawn>& drawn = warmUp.Drawn();
    QCOMPARE(drawn.size(), std::size_t(3));
    const bool multisampling = f.Host->GLViewer->MultisampleAvailable();
    const std::int32_t ids[] = {1, 10, 18};
    const bool animated[] = {true, false, false};
    for (std::size_t i = 0; i < 3; ++i) {
        const QString what = QStringLiteral("topic %1").arg(drawn[i].Id);
        QCOMPARE(drawn[i].Id, ids[i]);
        // A still topic needs at least two frames; an animated one also runs kRunFrames more.
        QVERIFY2(drawn[i].Frames >= (animated[i] ? 2 + TShaderWarmUp::kRunFrames : 2), qPrintable(what));
        QVERIFY2(drawn[i].MostItems > 0, qPrintable(what)); // the model was built and drawn
        // Each topic must be drawn with multisampling exactly when the viewer says it is
        // available.
        QCOMPARE(drawn[i].Multisampled, multisampling);
        QCOMPARE(drawn[i].Animated, animated[i]);
    }
    // The warm-up drives the host's timer and must stop it when it finishes.
    QVERIFY(!f.Host->TimerRunning()); // left stopped
}

void TestWarmUp::stepsWithoutFramesAreLeft() {
    // A window never shown draws nothing: each step gives up in its time.
    TFrameFrm f(QStringLiteral(QUARVEL_CONTENT_DIR));
    TShaderWarmUp warmUp(&f, {1, 10});
    // StepMs shortens the time a step waits for frames, so both steps give up well within the
    // 5-second wait.
    warmUp.StepMs = 100;
    QSignalSpy finished(&warmUp, &TShaderWarmUp::Finished);
    warmUp.Start();
    QVERIFY(finished.wait(5000));
    // A step that times out still leaves an entry, with zero frames.
    QCOMPARE(warmUp.Drawn().size(), std::size_t(2));
    for (const TShaderWarmUp::TDrawn& d : warmUp.Drawn())
        QCOMPARE(d.Frames, 0);
    QVERIFY(!f.Host->TimerRunning());
}

// The program itself: off the screen, every 3D topic drawn, the driver
// recorded under the key a start of the course looks for, the pupil's
// settings untouched; a second run finds the record and draws nothing.
void TestWarmUp::warmUpProcessRecordsTheDriverOnce() {
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The XDG variables point the program's cache and config folders into the scratch folder, so
    // the record and any settings it writes can be inspected here.
    env.insert("XDG_CACHE_HOME", dir.filePath("cache"));
    env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    const auto run = [&env] {
        QProcess vantrel;
        vantrel.setProcessEnvironment(env);
        vantrel.start(QStringLiteral(QUARVEL_BIN_DIR "/vantrel"), {"--warm-up"});
        // On any failure the lambda returns a single "failed: " line with the standard error, so
        // the comparisons below fail and show why.
        if (!vantrel.waitForStarted() || !vantrel.waitForFinished(120000) ||
            vantrel.exitStatus() != QProcess::NormalExit || vantrel.exitCode() != 0)
            return QStringList{QStringLiteral("failed: ") + QString::fromUtf8(vantrel.readAllStandardError())};
        // One line is expected for each topic, in the order SceneTopicIds gives them.
        return QString::fromUtf8(vantrel.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    };
    const QStringList lines = run();
    const std::vector<std::int32_t> topics = SceneTopicIds();
    QVERIFY(topics.size() >= 20);
    QCOMPARE(lines.size(), qsizetype(topics.size()));
    for (std::size_t i = 0; i < topics.size(); ++i) {
        const QString& line = lines[qsizetype(i)];
        QVERIFY2(line.startsWith(QStringLiteral("topic %1: ").arg(topics[i])), qPrintable(line));
        QVERIFY2(!line.contains(QLatin1String(" 0 frames")) && !line.contains(QLatin1String("at most 0 objects")),
                 qPrintable(line));
    }
    QFile record(dir.filePath("cache/Brantock/Quarvel/warmed-drivers"));
    QVERIFY(record.open(QIODevice::ReadOnly));
    // The record holds one key, and it is the one WarmUpKey makes from the driver name.
    QCOMPARE(QString::fromUtf8(record.readAll()).trimmed(), WarmUpKey(SceneDriverName()));
    QVERIFY(!QFile::exists(dir.filePath("config/Brantock/Quarvel.conf")));
    // A second run finds the driver already recorded and prints no topic lines.
    QCOMPARE(run(), QStringList{});
}

QUARVEL_GUI_TEST_MAIN(TestWarmUp)
#include "tst_warmup.moc"
