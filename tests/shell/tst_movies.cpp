// The movie pane: the movie control over its web view, the topics' movies,
// the movie commands, the page commands that reach movies, the circuit
// toolbar, and the video window. A recording movie (movies/recorder.html)
// stands in for the course's movies and logs every call it gets.

#include "../eventwait.h"
#include "../testmain.h"
#include "browser/courseview.h"
#include "browser/pagecommands.h"
#include "host/flashvideofrm.h"
#include "host/moviehost.h"
#include "host/topicregistry.h"
#include "host/webmovie.h"
#include "shell/courseareas.h"
#include "shell/framefrm.h"
#include "widgets/dialogs.h"
#include "widgets/dock.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMediaPlayer>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <memory>

using namespace quarvel;

namespace {

// The built course; the temporary course in m_root copies from it.
const QString kContent = QStringLiteral(QUARVEL_CONTENT_DIR);
// The recording movie, copied into the temporary course under the names of the course's movies.
const QString kRecorder = QStringLiteral(QUARVEL_TEST_MOVIES "/recorder.html");

// Runs a script in the page and spins the event loop until its result arrives, for up to 10
// seconds; on a timeout it warns and returns an invalid QVariant, so a caller sees an empty log or
// state.
QVariant Eval(QWebEnginePage* page, const QString& script) {
    QVariant out;
    bool done = false;
    page->runJavaScript(script, [&](const QVariant& v) {
        out = v;
        done = true;
    });
    if (!quarvel::test::WaitUntil([&] { return done; }, 10000))
        qWarning("script did not answer: %s", qPrintable(script));
    return out;
}

// The recording movie's log, one "name arg arg" line per call, leaving out
// play and stop unless asked for.
QStringList Log(QWebEnginePage* page, bool withPlayStop = false) {
    // The page stringifies its log and an empty array when there is none; each entry is an array
    // of strings joined with spaces, so ["callFrame", "_root.dospeedx", "2"] becomes "callFrame
    // _root.dospeedx 2".
    const QJsonArray calls =
        QJsonDocument::fromJson(Eval(page, QStringLiteral("JSON.stringify(window.movieLog || [])")).toString().toUtf8())
            .array();
    QStringList out;
    for (const QJsonValue& call : calls) {
        QStringList parts;
        for (const QJsonValue& v : call.toArray())
            parts << v.toString();
        // play and stop are left out by default because most tests care only about the calls a
        // command sends, not whether the movie was started or stopped.
        if (!withPlayStop && (parts.value(0) == QLatin1String("play") || parts.value(0) == QLatin1String("stop")))
            continue;
        out << parts.join(QLatin1Char(' '));
    }
    return out;
}

// Setting the length to 0 empties the same array in place rather than replacing it; nothing
// happens when the page has no log.
void ClearLog(QWebEnginePage* page) { Eval(page, QStringLiteral("window.movieLog && (window.movieLog.length = 0)")); }

// A page without the runtime answers null, which parses to an empty object; tests treat an empty
// state as "no runtime".
QJsonObject State(QWebEnginePage* page) {
    return QJsonDocument::fromJson(
               Eval(page, QStringLiteral("JSON.stringify(window.quarvelMovie ? quarvelMovie.state() : null)"))
                   .toString()
                   .toUtf8())
        .object();
}

// Copies every file below from into the same relative place below to, making each folder first. It
// stops at the first file that cannot be copied, and QFile::copy refuses to overwrite, so a target
// folder must not already hold the files.
bool CopyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).path());
        if (!QFile::copy(file, target))
            return false;
    }
    return true;
}

} // namespace

class TestMovies : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup() { SetBoxAnswerer({}); }

    // The control.
    void callsBeforeLoadArriveInOrder_data();
    void aMovieAskedForWhileAnotherLoadsIsTheOneShown_data();
    void aMovieAskedForWhileAnotherLoadsIsTheOneShown();
    void callsBeforeLoadArriveInOrder();
    void everyMovieLoadsAndAnswers_data();
    void everyMovieLoadsAndAnswers();
    void movieTable();
    void runtimeGoesInsideTheDocument_data();
    void runtimeGoesInsideTheDocument();
    void playingMoviesPaintWhatChanged_data();
    void playingMoviesPaintWhatChanged();

    // The movie pane in the main window.
    void selectionLoadsAndPlaysTheTopicsMovie();
    void topicChangesStopTheMovie_data();
    void topicChangesStopTheMovie();
    void pageCommandsReachTheMovie_data();
    void pageCommandsReachTheMovie();
    void movieCommandsOpenTheEnergyPages();
    void pressingAMovieLinkLoadsItsMovieAhead_data();
    void pressingAMovieLinkLoadsItsMovieAhead();
    void backAndForwardMoveTheTourWithoutOpeningPages();

    // The circuit toolbar.
    void selecting1023SendsNothing();
    void choosingACircuitTellsTheMovieAndOpensItsPage();
    void choosingTheChosenCircuitDoesNothing();
    void bat1ThenACircuitLeavesOneCell();
    void backOntoACircuitPageSetsTheCircuitWithoutALoad();
    void metersTellTheMovieAndChangeTheirHints();
    void circuitToolbarStaysInTheTopDock();

    // The video window.
    void mediaBackendChoice();
    void videoWindowShowsTheVideo_data();
    void videoWindowShowsTheVideo();
    void missingVideoOpensNothing();

private:
    // Builds the window on the temporary course at a fixed size, so the pane layout is the same in
    // every test.
    std::unique_ptr<TFrameFrm> Make() {
        auto f = std::make_unique<TFrameFrm>(m_root.path());
        f->resize(1000, 700);
        f->show();
        if (!QTest::qWaitForWindowExposed(f.get()))
            qWarning("window not exposed");
        return f;
    }
    // The tests need the window's movie control to be the web kind, so that they can reach its
    // page and state.
    static TWebMovieControl* Movie(TFrameFrm* f) { return qobject_cast<TWebMovieControl*>(f->Flash); }
    // Opens a page and waits for it and for its topic's movie.
    static bool Open(TFrameFrm* f, const QString& page) {
        // Fails at once when the window refuses to open the page.
        if (!f->OpenPage(page))
            return false;
        return WaitForPage(f, page);
    }
    // Waits up to 20 seconds until the window's location names the page (ignoring letter case),
    // the page has finished loading, and either no movie file is set or the movie has loaded.
    static bool WaitForPage(TFrameFrm* f, const QString& page) {
        return quarvel::test::WaitUntil(
            [&] {
                return f->LocationName().compare(page, Qt::CaseInsensitive) == 0 && !f->EWB->page()->isLoading() &&
                       (Movie(f)->MovieFile().isEmpty() || Movie(f)->Loaded());
            },
            20000);
    }

    // One temporary course shared by every test, built in initTestCase.
    QTemporaryDir m_root;
};

void TestMovies::initTestCase() {
    RegisterCourseAreas();
    // A course whose movies are all the recording movie.
    QVERIFY(m_root.isValid());
    // The course pages are copied as they are, so every page command and link works against the
    // real pages.
    QVERIFY(CopyFolder(kContent + QStringLiteral("/HTML"), m_root.path() + QStringLiteral("/HTML")));
    QVERIFY(QDir().mkpath(m_root.path() + QStringLiteral("/Flash")));
    QVERIFY(QDir().mkpath(m_root.path() + QStringLiteral("/Video")));
    // The movie runtime goes beside the copied movies.
    QVERIFY(QFile::copy(kContent + QStringLiteral("/Flash/movie.js"), m_root.path() + QStringLiteral("/Flash/movie.js")));
    // Only these three videos are copied, so links to other videos find nothing.
    for (const char* video : {"MoonOrbit.flv", "CompassNeedle.flv", "SoundWave.flv"})
        QVERIFY(QFile::copy(kContent + QStringLiteral("/Video/") + QLatin1String(video),
                            m_root.path() + QStringLiteral("/Video/") + QLatin1String(video)));
    // Names in another letter case than the table's: found all the same.
    for (const char* name : {"CIRCUIT.HTML", "E_Types.html", "ear.html", "Force.html", "cyclist.html", "MagForce.html"})
        QVERIFY(QFile::copy(kRecorder, m_root.path() + QStringLiteral("/Flash/") + QLatin1String(name)));
}

void TestMovies::init() {
    QSettings s(QStringLiteral("Brantock"), QStringLiteral("Quarvel"));
    // Each test starts with an empty settings store.
    s.clear();
    s.sync();
    // Every box is answered yes, so a "Close program?" confirmation never holds up a window being
    // destroyed.
    SetBoxAnswerer([](const TBoxRequest&) { return true; });
}

void TestMovies::callsBeforeLoadArriveInOrder_data() {
    // Whether the movie is handed over as bytes or loaded by its path.
    QTest::addColumn<bool>("fromStream");
    QTest::newRow("file") << false;
    QTest::newRow("stream") << true;
}

void TestMovies::aMovieAskedForWhileAnotherLoadsIsTheOneShown_data() {
    QTest::addColumn<QString>("first"); // empty: the control's own empty page
    QTest::addColumn<QString>("second");
    QTest::newRow("while the empty page loads") << "" << "CIRCUIT.HTML";
    QTest::newRow("while another movie loads") << "ear.html" << "CIRCUIT.HTML";
    QTest::newRow("the same movie again") << "ear.html" << "ear.html";
}

// The control is built with no host inside a bare widget, so only the control itself decides which
// document ends up loaded.
void TestMovies::aMovieAskedForWhileAnotherLoadsIsTheOneShown() {
    // A movie asked for the moment another document has begun loading (the
    // control's empty page just made, a movie loaded ahead of its click)
    // is the one that loads.
    QFETCH(QString, first);
    QFETCH(QString, second);
    QWidget pane;
    auto* movie = new TWebMovieControl(m_root.path(), nullptr, &pane);
    const QString flash = m_root.path() + QStringLiteral("/Flash/");
    if (!first.isEmpty()) {
        QTest::qWait(500); // the empty page has loaded
        // For the other rows, the first movie is asked for once the empty page is in, so that its
        // load is what the second request interrupts.
        movie->LoadMovie(0, flash + first);
    }
    bool asked = false;
    // urlChanged fires as a document begins loading. The second movie is asked for, and played, at
    // that moment; asked stops the second load's own urlChanged from asking again.
    connect(movie->Page(), &QWebEnginePage::urlChanged, this, [&] {
        if (!asked) {
            asked = true;
            movie->LoadMovie(0, flash + second);
            movie->Play();
        }
    });
    QVERIFY(quarvel::test::WaitUntil([&] { return asked; }, 15000));
    QVERIFY(quarvel::test::WaitUntil([&] { return movie->Loaded(); }, 15000));
    // Both the control's idea of its file and the page's real address must end in the second
    // movie, so the first load cannot have won.
    QCOMPARE(QFileInfo(movie->MovieFile()).fileName(), second);
    QTRY_COMPARE_WITH_TIMEOUT(QUrl(Eval(movie->Page(), QStringLiteral("location.href")).toString()).fileName(),
                              second, 5000);
    // The Play given during the load must survive it.
    QTRY_VERIFY(State(movie->Page()).value("playing").toBool());
    delete movie;
}

void TestMovies::callsBeforeLoadArriveInOrder() {
    QFETCH(bool, fromStream);
    QWidget pane;
    // A control in a shown, sized pane, so the movie has somewhere to draw.
    TWebMovieControl movie(m_root.path(), nullptr, &pane);
    movie.Widget()->resize(300, 200);
    pane.resize(300, 200);
    pane.show();
    const QString file = m_root.path() + QStringLiteral("/Flash/CIRCUIT.HTML");
    // With no movie asked for, a call goes nowhere (not to the next movie).
    movie.SetVariable(QStringLiteral("early"), QStringLiteral("lost"));
    if (fromStream) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file name goes with the bytes, so the movie still knows where it came from.
        movie.LoadMovieFromStream(f.readAll(), file);
    } else {
        movie.LoadMovie(0, file);
    }
    // The movie has not loaded yet, so the calls below must be held until it does.
    QVERIFY(!movie.Loaded());
    // Texts that would break a script if spliced into it as they are.
    movie.SetVariable(QStringLiteral("_root.ncells"), QStringLiteral("3"));
    // The label carries an apostrophe, double quotes and a closing script tag.
    movie.CallLabel(QStringLiteral("_root.caller_mc"), QStringLiteral("it's \"quoted\" </script>"));
    movie.GotoFrame(12);
    movie.CallFrame(QStringLiteral("_root.dospeedx"), 2);
    // The invocation carries a backslash and a newline.
    movie.CallFunction(QStringLiteral("<invoke name=\"echo\" returntype=\"xml\"><arguments><string>a\\b\nc</string>"
                                      "</arguments></invoke>"));
    movie.Play();
    QVERIFY(quarvel::test::WaitUntil([&] { return movie.Loaded(); }, 15000));
    // The early call is absent; the five held calls arrive in the order they were made, followed
    // by the play.
    QTRY_COMPARE_WITH_TIMEOUT(Log(movie.Page(), true),
                              QStringList({QStringLiteral("setVariable _root.ncells 3"),
                                           QStringLiteral("callLabel _root.caller_mc it's \"quoted\" </script>"),
                                           QStringLiteral("gotoFrame 12"), QStringLiteral("callFrame _root.dospeedx 2"),
                                           QStringLiteral("callFunction <invoke name=\"echo\" returntype=\"xml\">"
                                                          "<arguments><string>a\\b\nc</string></arguments></invoke>"),
                                           QStringLiteral("play")}),
                              5000);
    // No script errors means every text reached the movie without breaking the script that carried
    // it.
    QVERIFY2(movie.ScriptErrors().isEmpty(), qPrintable(movie.ScriptErrors().join('\n')));
    // Once loaded, calls go straight to the movie.
    movie.Stop();
    // Once loaded, stop reaches the movie at once and is its last call.
    QCOMPARE(Log(movie.Page(), true).constLast(), QStringLiteral("stop"));
    QCOMPARE(State(movie.Page()).value("playing").toBool(), false);
}

void TestMovies::everyMovieLoadsAndAnswers_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("topic");
    // The recording movie is tested as topic 1023's movie, so the circuit calls below are sent to
    // it too.
    QTest::newRow("recording movie") << kRecorder << 1023;
    // Every movie of the course, as far as it has any yet.
    const QDir flash(kContent + QStringLiteral("/Flash"));
    for (const QString& name : flash.entryList({QStringLiteral("*.html")}, QDir::Files)) {
        int topic = 0;
        // Finds the topic whose movie name matches the file's base name, ignoring case:
        // cyclist.html gives 1018. A file with no match keeps topic 0, and if several topics
        // matched, the highest would win.
        for (int id = 1000; id <= 1025; ++id)
            if (!MovieNameForTopic(id).isEmpty() &&
                QFileInfo(name).completeBaseName().compare(MovieNameForTopic(id), Qt::CaseInsensitive) == 0)
                topic = id;
        // Each row is named after its file.
        QTest::newRow(qPrintable(name)) << flash.filePath(name) << topic;
    }
}

void TestMovies::everyMovieLoadsAndAnswers() {
    QFETCH(QString, file);
    QFETCH(int, topic);
    // The course's movies are served from the course; the recording movie
    // from a copy of the runtime beside it.
    const bool fixture = file == kRecorder;
    // The recording movie is loaded from the temporary course, served under the name of topic
    // 1023's movie; the course's own movies load from the built course.
    const QString root = fixture ? m_root.path() : kContent;
    const QString served = fixture ? m_root.path() + QStringLiteral("/Flash/CIRCUIT.HTML") : file;
    QWidget pane;
    TWebMovieControl movie(root, nullptr, &pane);
    pane.resize(480, 360);
    movie.Widget()->resize(480, 360);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    // FirstFrame signals that the movie has drawn its first frame.
    QSignalSpy shown(&movie, &TMovieControl::FirstFrame);
    movie.LoadMovie(0, served);
    QVERIFY(shown.wait(15000));
    QVERIFY2(movie.ScriptErrors().isEmpty(), qPrintable(movie.ScriptErrors().join('\n')));

    QJsonObject state = State(movie.Page());
    QVERIFY2(!state.isEmpty(), "the movie has no runtime");
    QVERIFY(!state.value("playing").toBool()); // loaded stopped
    // Every movie reports at least one frame.
    const int total = state.value("totalFrames").toInt();
    QVERIFY(total >= 1);

    // Play runs the clock; stop ends every timer.
    movie.Play();
    // Waits up to 5 seconds for more than three clock steps.
    QVERIFY(quarvel::test::WaitUntil([&] { return State(movie.Page()).value("ticks").toInt() > 3; }, 5000));
    QVERIFY(State(movie.Page()).value("playing").toBool());
    movie.Stop();
    // The step count after Stop must not change over the next 400 milliseconds, so no timer is
    // left running.
    const int ticks = State(movie.Page()).value("ticks").toInt();
    quarvel::test::Spin(400);
    state = State(movie.Page());
    QCOMPARE(state.value("ticks").toInt(), ticks);
    QVERIFY(!state.value("playing").toBool());
    // Jumps to the last and then the first frame, both of which must be reported back exactly.
    movie.GotoFrame(total - 1);
    QCOMPARE(State(movie.Page()).value("frame").toInt(), total - 1);
    movie.GotoFrame(0);
    QCOMPARE(State(movie.Page()).value("frame").toInt(), 0);

    // The calls its topic's pages and toolbar make, and calls it does not know.
    for (const char* word : {"+1", "+2", "+3", "+4", "+5", "+6", "+sn", "+ns", "+nn", "+ss", "+bat1", "+bat2"})
        if (const auto steps = RoutePageCommand(QLatin1String(word), topic, false, false))
            for (const TCommandStep& s : *steps) {
                if (s.Operation == QLatin1String("MovieCallLabel"))
                    movie.CallLabel(s.Args.value(0).toString(), s.Args.value(1).toString());
                else if (s.Operation == QLatin1String("MovieCallFrame"))
                    movie.CallFrame(s.Args.value(0).toString(), s.Args.value(1).toInt());
            }
    if (topic == 1023) {
        // Sends what the circuit toolbar sends: 1 to 5 cells, then each of circuits 3, 2 and 1
        // with each meter turned on and off. That makes 5 + 3 × 5 = 20 label calls.
        for (int n = 1; n <= 5; ++n) {
            movie.SetVariable(QStringLiteral("_root.ncells"), QString::number(n));
            movie.CallLabel(QStringLiteral("_root.caller_mc"), QStringLiteral("DoTotalCells"));
        }
        for (int c = 3; c >= 1; --c) {
            movie.SetVariable(QStringLiteral("_root.caller_mc.vis"), QString::number(c));
            movie.CallLabel(QStringLiteral("_root.caller_mc"), QStringLiteral("DoSetCircuit"));
            for (const char* meter : {"ShowAmmeter", "ShowVoltmeter"})
                for (const char* on : {"1", "0"}) {
                    movie.SetVariable(QStringLiteral("_root.caller_mc.vis"), QLatin1String(on));
                    movie.CallLabel(QStringLiteral("_root.caller_mc"), QLatin1String(meter));
                }
        }
    }
    // A missing clip, a frame far past the end, an unknown variable and an unknown function must
    // all pass without a script error.
    movie.CallLabel(QStringLiteral("_root.nothing_mc"), QStringLiteral("nolabel"));
    movie.CallFrame(QStringLiteral("/"), 100000);
    movie.SetVariable(QStringLiteral("_root.unknown"), QStringLiteral("x"));
    movie.CallFunction(QStringLiteral("<invoke name=\"nothing\" returntype=\"xml\"><arguments/></invoke>"));
    // The runtime still answers after all these calls.
    QVERIFY(!State(movie.Page()).isEmpty());
    quarvel::test::Spin(200); // a frame painted after the calls
    QVERIFY2(movie.ScriptErrors().isEmpty(), qPrintable(movie.ScriptErrors().join('\n')));
}

void TestMovies::runtimeGoesInsideTheDocument_data() {
    QTest::addColumn<QByteArray>("movie");
    QTest::addColumn<QString>("runtimeName");
    QTest::addColumn<QByteArray>("runtime");
    QTest::addColumn<bool>("inlined");
    const QByteArray code = "window.ran = 1;";
    const QByteArray plain = "<p>a</p><script src=\"movie.js\"></script><script>go()</script>";
    // Each row gives the movie's text, the name of the runtime file written beside it (none when
    // empty), that file's text, and whether the runtime should be written into the document.
    QTest::newRow("as our movies load it") << plain << "movie.js" << code << true;
    QTest::newRow("other letter case and quotes")
        << QByteArray("<SCRIPT SRC='MOVIE.JS'> </SCRIPT >") << "Movie.js" << code << true;
    QTest::newRow("no runtime beside it") << plain << "" << code << false;
    // A runtime containing a closing script tag would end the inline element early, so it is not
    // inlined.
    QTest::newRow("a runtime that would end the element")
        << plain << "movie.js" << QByteArray("var s = '</SCRIPT>';") << false;
    // A runtime referenced from another folder is not the file beside the movie, so it is not
    // inlined.
    QTest::newRow("runtime loaded some other way")
        << QByteArray("<script src=\"lib/movie.js\"></script>") << "movie.js" << code << false;
}

void TestMovies::runtimeGoesInsideTheDocument() {
    QFETCH(QByteArray, movie);
    QFETCH(QString, runtimeName);
    QFETCH(QByteArray, runtime);
    QFETCH(bool, inlined);
    QTemporaryDir dir;
    QFile m(dir.filePath(QStringLiteral("Test.html")));
    QVERIFY(m.open(QIODevice::WriteOnly) && m.write(movie) == movie.size());
    m.close();
    // The "no runtime beside it" row writes no runtime file.
    if (!runtimeName.isEmpty()) {
        QFile r(dir.filePath(runtimeName));
        QVERIFY(r.open(QIODevice::WriteOnly) && r.write(runtime) == runtime.size());
    }
    // Returns the movie's text with the runtime placed inside it, or an empty array when it is to
    // be loaded by its address.
    const QByteArray out = TWebMovieControl::DocumentWithRuntime(m.fileName());
    if (!inlined) {
        QVERIFY(out.isEmpty()); // loaded by its address, as written
        return;
    }
    // The runtime sits inside a plain script element, between newlines.
    QVERIFY(out.contains("<script>\n" + runtime + "\n</script>"));
    // No reference to the runtime file is left, in any letter case.
    QVERIFY(!out.toLower().contains("movie.js"));
    // Everything before the first script tag stays as it was; for the plain movie, that is
    // "<p>a</p>".
    QVERIFY(out.startsWith(movie.left(movie.toLower().indexOf("<script"))));
}

void TestMovies::playingMoviesPaintWhatChanged_data() {
    QTest::addColumn<QByteArray>("definition");
    QTest::addColumn<bool>("everyStep");
    // Six timeline frames a second against the display's steps.
    QTest::newRow("timeline") << QByteArray("frameRate: 6, totalFrames: 600,") << false;
    // A single frame never changes, so at most one paint is allowed.
    QTest::newRow("still") << QByteArray("totalFrames: 1,") << false;
    // smooth and update both ask for a paint on every clock step.
    QTest::newRow("smooth") << QByteArray("frameRate: 6, totalFrames: 600, smooth: true,") << true;
    QTest::newRow("update") << QByteArray("totalFrames: 1, update(m) { m.vars.u = m.time; },") << true;
}

void TestMovies::playingMoviesPaintWhatChanged() {
    QFETCH(QByteArray, definition);
    QFETCH(bool, everyStep);
    QTemporaryDir dir;
    QVERIFY(QFile::copy(kContent + QStringLiteral("/Flash/movie.js"), dir.filePath(QStringLiteral("movie.js"))));
    // The movie's drawing depends on its frame, so a new frame really changes the picture.
    const QByteArray doc = "<!DOCTYPE html><html><body><script src=\"movie.js\"></script><script>"
                           "QuarvelMovie.define({" +
                           definition + " draw(ctx, m) { ctx.fillRect(0, 0, 10 + m.frame, 10); } });</script></body></html>";
    QFile m(dir.filePath(QStringLiteral("Paints.html")));
    QVERIFY(m.open(QIODevice::WriteOnly) && m.write(doc) == doc.size());
    m.close();
    QWidget pane;
    TWebMovieControl movie(dir.path(), nullptr, &pane);
    pane.resize(320, 240);
    movie.Widget()->resize(320, 240);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    QSignalSpy shown(&movie, &TMovieControl::FirstFrame);
    movie.LoadMovie(0, m.fileName());
    QVERIFY(shown.wait(15000));
    // Reads one counter from the movie's state.
    const auto count = [&movie](const char* what) { return State(movie.Page()).value(QLatin1String(what)).toInt(); };

    movie.Play();
    // Counts are taken from this point on, leaving out the paints of loading.
    const int ticks0 = count("ticks"), paints0 = count("paints"), frame0 = count("frame");
    // Waits for at least 30 clock steps.
    QVERIFY(quarvel::test::WaitUntil([&] { return count("ticks") >= ticks0 + 30; }, 10000));
    const int ticks = count("ticks") - ticks0, paints = count("paints") - paints0, frames = count("frame") - frame0;
    const QString figures = QStringLiteral("%1 steps, %2 paints, %3 frames").arg(ticks).arg(paints).arg(frames);
    // Movies that paint every step may lag one step behind; the others may paint at most once per
    // frame reached plus one. If 30 steps reached 3 frames, the timeline row allows at most 4
    // paints.
    if (everyStep)
        QVERIFY2(paints >= ticks - 1, qPrintable(figures));
    else // one paint for each step that reached a new frame, at most
        QVERIFY2(paints <= frames + 1, qPrintable(figures));

    // A call from the host while it plays is painted at the next step.
    const int before = count("paints");
    // A host call while playing must give at least one more paint within 5 seconds.
    movie.SetVariable(QStringLiteral("x"), QStringLiteral("1"));
    QVERIFY(quarvel::test::WaitUntil([&] { return count("paints") > before; }, 5000));
    movie.Stop();
    QVERIFY2(movie.ScriptErrors().isEmpty(), qPrintable(movie.ScriptErrors().join('\n')));
}

void TestMovies::movieTable() {
    QCOMPARE(MovieNameForTopic(1000), QStringLiteral("E_Types"));
    // Topic 1001 has no movie.
    QCOMPARE(MovieNameForTopic(1001), QString());
    QCOMPARE(MovieNameForTopic(1006), QStringLiteral("Ear"));
    QCOMPARE(MovieNameForTopic(1018), QStringLiteral("cyclist"));
    QCOMPARE(MovieNameForTopic(1023), QStringLiteral("circuit"));
    QCOMPARE(MovieNameForTopic(1025), QStringLiteral("SoundVac"));
    // Topics outside 1000 to 1025 have no movie.
    QCOMPARE(MovieNameForTopic(999), QString());
    QCOMPARE(MovieNameForTopic(1026), QString());
    QCOMPARE(MovieNameForTopic(2002), QString());
}

void TestMovies::selectionLoadsAndPlaysTheTopicsMovie() {
    auto f = Make();
    // EAR.HTM is topic 1006, whose movie was copied as ear.html.
    QVERIFY(Open(f.get(), QStringLiteral("EAR.HTM")));
    QCOMPARE(f->CurrentTopicId, 1006);
    QVERIFY(f->FlashPanel->isVisible());
    QCOMPARE(QFileInfo(Movie(f.get())->MovieFile()).fileName(), QStringLiteral("ear.html"));
    QTRY_VERIFY(State(Movie(f.get())->Page()).value("playing").toBool());
    // Only the circuit topic has the movie hint.
    QVERIFY(Movie(f.get())->Widget()->toolTip().isEmpty());
    // The movie pane offers no context menu.
    QCOMPARE(Movie(f.get())->Widget()->contextMenuPolicy(), Qt::NoContextMenu);
}

void TestMovies::topicChangesStopTheMovie_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("shownFile");
    QTest::addColumn<bool>("moviePaneShown");
    // FOSSILFUELS is topic 1001: no movie, the last one stays, stopped.
    QTest::newRow("energy tour then fossil fuels") << "ESOURCE1.HTM" << "FOSSILFUELS.HTM" << "E_Types.html" << true;
    // Expansion's movie is missing from this course.
    QTest::newRow("missing movie") << "CIRCUITS.HTM" << "EXPANSION.HTM" << "CIRCUIT.HTML" << true;
    // Moving to a 3D topic hides the movie pane and stops the movie.
    QTest::newRow("a 3D topic") << "CIRCUITS.HTM" << "MOONPHASE.HTM" << "CIRCUIT.HTML" << false;
}

void TestMovies::topicChangesStopTheMovie() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, shownFile);
    QFETCH(bool, moviePaneShown);
    auto f = Make();
    QVERIFY(Open(f.get(), first));
    // The page is kept, so the checks below can tell whether the same document is still there.
    QWebEnginePage* page = Movie(f.get())->Page();
    QTRY_VERIFY(State(page).value("playing").toBool());
    // A marker in the movie's own script globals; it survives only if the document is not
    // reloaded.
    Eval(page, QStringLiteral("window.keep = 'same document'"));
    QVERIFY(Open(f.get(), second));
    QCOMPARE(QFileInfo(Movie(f.get())->MovieFile()).fileName(), shownFile);
    // The marker is still there, so the movie was stopped in place rather than reloaded.
    QCOMPARE(Eval(page, QStringLiteral("window.keep")).toString(), QStringLiteral("same document"));
    // Stop is the last call the movie received.
    QCOMPARE(Log(page, true).constLast(), QStringLiteral("stop"));
    QVERIFY(!State(page).value("playing").toBool());
    QCOMPARE(f->FlashPanel->isVisible(), moviePaneShown);
}

void TestMovies::pageCommandsReachTheMovie_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("calls");
    // Each row gives the page opened, the command word run, and the calls the movie must get,
    // leaving out play and stop.
    QTest::newRow("forces +1") << "FORCES.HTM" << "+1" << QStringList{"callLabel / stopx"};
    QTest::newRow("forces +6") << "FORCES.HTM" << "+6" << QStringList{"callLabel / slowx"};
    QTest::newRow("distance-time +3") << "DTGRAPH.HTM" << "+3" << QStringList{"callFrame _root.dospeedx 3"};
    QTest::newRow("magnets +ns") << "MAGFORCE.HTM" << "+ns" << QStringList{"callFrame _root.caller_mc 2"};
    QTest::newRow("magnets +ss") << "MAGFORCE.HTM" << "+ss" << QStringList{"callFrame _root.caller_mc 4"};
    QTest::newRow("circuits +bat2") << "CIRCUITS.HTM" << "+bat2"
                                    << QStringList{"callLabel _root.caller_mc Do2batseries"};
    // A word that belongs to another topic sends nothing.
    QTest::newRow("another topic's word") << "DTGRAPH.HTM" << "+ss" << QStringList{};
}

void TestMovies::pageCommandsReachTheMovie() {
    QFETCH(QString, page);
    QFETCH(QString, word);
    QFETCH(QStringList, calls);
    auto f = Make();
    QVERIFY(Open(f.get(), page));
    QWebEnginePage* movie = Movie(f.get())->Page();
    // Only the calls the command sends are left in the log.
    ClearLog(movie);
    f->RunPageCommand(word);
    QCOMPARE(Log(movie), calls);
}

void TestMovies::pressingAMovieLinkLoadsItsMovieAhead_data() {
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("link");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("loadedAhead"); // the movie file after the press
    // Each row gives the page on show, the link, the mouse button pressed, and the movie file the
    // control holds after the press, empty when nothing is loaded.
    QTest::newRow("a movie topic's link, from a 3D topic") << "MOONPHASE.HTM" << "EAR.HTM" << int(Qt::LeftButton)
                                                           << "ear.html";
    QTest::newRow("from a panel") << "MAGNETS.HTM" << "FORCES.HTM" << int(Qt::LeftButton) << "Force.html";
    // The movie on show stays until its topic changes.
    QTest::newRow("from a movie topic") << "ESOURCE1.HTM" << "EAR.HTM" << int(Qt::LeftButton) << "E_Types.html";
    // A link to a 3D topic loads no movie.
    QTest::newRow("a 3D topic's link") << "MOONPHASE.HTM" << "SEASONS.HTM" << int(Qt::LeftButton) << "";
    // Only a left press loads ahead.
    QTest::newRow("the right button") << "MOONPHASE.HTM" << "EAR.HTM" << int(Qt::RightButton) << "";
}

void TestMovies::pressingAMovieLinkLoadsItsMovieAhead() {
    QFETCH(QString, shown);
    QFETCH(QString, link);
    QFETCH(int, button);
    QFETCH(QString, loadedAhead);
    auto f = Make();
    QVERIFY(Open(f.get(), shown));
    const std::int32_t shownTopic = f->CurrentTopicId;
    // The pointer over the link, the button down on it.
    const QUrl url = f->EWB->url().resolved(QUrl(link));
    // The page announces the hovered link as it would when the pointer moves over it; the press
    // then lands on a blank corner, so the hovered link is what counts, not what lies under the
    // pointer.
    emit f->EWB->page()->linkHovered(url.toString());
    QWidget* surface = f->EWB->focusProxy();
    QVERIFY(surface);
    // Five pixels in from the bottom right corner of the view's drawing surface.
    const QPoint blank(surface->width() - 5, surface->height() - 5);
    QTest::mousePress(surface, Qt::MouseButton(button), {}, blank);
    QTest::mouseRelease(surface, Qt::MouseButton(button), {}, blank);
    // The press and release alone leave the topic on show unchanged.
    QCOMPARE(f->CurrentTopicId, shownTopic);
    QCOMPARE(QFileInfo(Movie(f.get())->MovieFile()).fileName(), loadedAhead);
    // When the shown topic is itself a movie topic (1000 to 1999), or nothing was loaded ahead,
    // the rest does not apply.
    if ((shownTopic >= 1000 && shownTopic < 2000) || loadedAhead.isEmpty())
        return;
    // The movie loaded ahead stays hidden while the 3D topic or the panel is on show.
    QVERIFY(!f->FlashPanel->isVisible());
    QVERIFY(quarvel::test::WaitUntil([&] { return Movie(f.get())->Loaded(); }, 15000));
    QWebEnginePage* page = Movie(f.get())->Page();
    QVERIFY(!State(page).value("playing").toBool()); // at its first frame until shown
    // A marker set before the click tells whether the shown movie is the same document.
    Eval(page, QStringLiteral("window.keep = 'loaded ahead'"));
    // The click: the topic shows the movie already loaded, and plays it.
    QVERIFY(Open(f.get(), link));
    QVERIFY(f->FlashPanel->isVisible());
    // The marker survived, so the movie loaded ahead was shown rather than loaded again.
    QCOMPARE(Eval(page, QStringLiteral("window.keep")).toString(), QStringLiteral("loaded ahead"));
    QTRY_VERIFY(State(page).value("playing").toBool());
}

void TestMovies::movieCommandsOpenTheEnergyPages() {
    auto f = Make();
    QVERIFY(Open(f.get(), QStringLiteral("ESOURCE1.HTM")));
    QWebEnginePage* movie = Movie(f.get())->Page();
    // Commands and pages pair by index: kinetic opens ESource2.htm, fuel ESource3.htm, fuel2
    // ESource4.htm, and start goes back to ESource1.htm.
    const char* commands[] = {"kinetic", "fuel", "fuel2", "start"};
    const char* pages[] = {"ESource2.htm", "ESource3.htm", "ESource4.htm", "ESource1.htm"};
    for (int i = 0; i < 4; ++i) {
        // The pupil's click on the movie sends the command.
        Eval(movie, QStringLiteral("quarvelMovie.setVariable('cmd', '%1');"
                                   "document.querySelector('canvas').dispatchEvent(new PointerEvent('pointerdown',"
                                   "{clientX: 100, clientY: 100, button: 0, bubbles: true}));")
                        .arg(QLatin1String(commands[i])));
        QVERIFY2(WaitForPage(f.get(), QLatin1String(pages[i])), pages[i]);
        // Each of the tour's pages belongs to topic 1000.
        QCOMPARE(f->CurrentTopicId, 1000);
    }
    // Other commands, and commands while another topic is on show, open nothing.
    QSignalSpy loads(f->EWB, &QWebEngineView::loadStarted);
    // fuel3 is not one of the commands, so no page may start loading.
    Eval(movie, QStringLiteral("quarvelMovie.setVariable('cmd', 'fuel3');"
                               "document.querySelector('canvas').dispatchEvent(new PointerEvent('pointerdown',"
                               "{clientX: 100, clientY: 100, button: 0, bubbles: true}));"));
    quarvel::test::Spin(300);
    QCOMPARE(loads.count(), 0);
    // FOSSILFUELS.HTM is topic 1001, which keeps the last movie on show.
    QVERIFY(Open(f.get(), QStringLiteral("FOSSILFUELS.HTM")));
    loads.clear();
    // A command from the movie while another topic is on show opens nothing.
    Eval(movie, QStringLiteral("quarvelMovie.setVariable('cmd', 'kinetic');"
                               "document.querySelector('canvas').dispatchEvent(new PointerEvent('pointerdown',"
                               "{clientX: 100, clientY: 100, button: 0, bubbles: true}));"));
    quarvel::test::Spin(300);
    QCOMPARE(loads.count(), 0);
}

void TestMovies::backAndForwardMoveTheTourWithoutOpeningPages() {
    auto f = Make();
    QVERIFY(Open(f.get(), QStringLiteral("ESOURCE1.HTM")));
    QWebEnginePage* movie = Movie(f.get())->Page();
    QVERIFY(Open(f.get(), QStringLiteral("ESOURCE2.HTM")));
    QVERIFY(Open(f.get(), QStringLiteral("ESOURCE3.HTM")));
    ClearLog(movie);
    // The timeline tries to send a command on every frame it reaches.
    const int refusedBefore = Eval(movie, QStringLiteral("window.refusedCommands")).toInt();
    f->Item(QStringLiteral("BackBtn"))->trigger();
    QVERIFY(WaitForPage(f.get(), QStringLiteral("ESource2.htm")));
    // Going back to ESource2.htm moves the movie to frame 30 and plays it, without a new page of
    // its own.
    QTRY_COMPARE(Log(movie), QStringList{QStringLiteral("gotoFrame 30")});
    QVERIFY(Log(movie, true).contains(QStringLiteral("play")));
    f->Item(QStringLiteral("BackBtn"))->trigger();
    QVERIFY(WaitForPage(f.get(), QStringLiteral("ESource1.htm")));
    // Going back again to ESource1.htm moves the movie to frame 0.
    QTRY_COMPARE(Log(movie), (QStringList{QStringLiteral("gotoFrame 30"), QStringLiteral("gotoFrame 0")}));
    f->Item(QStringLiteral("FwdBtn"))->trigger();
    QVERIFY(WaitForPage(f.get(), QStringLiteral("ESource2.htm")));
    // Going forward adds one more frame jump.
    QTRY_COMPARE(Log(movie).size(), 3);
    // The movie played on through its frames, and no page opened of itself.
    QSignalSpy loads(f->EWB, &QWebEngineView::loadStarted);
    quarvel::test::Spin(500);
    // The count grew, so commands reached while playing on were refused rather than opening pages.
    QVERIFY(Eval(movie, QStringLiteral("window.refusedCommands")).toInt() > refusedBefore);
    QCOMPARE(loads.count(), 0);
    QCOMPARE(f->LocationName(), QStringLiteral("ESource2.htm"));
}

void TestMovies::selecting1023SendsNothing() {
    auto f = Make();
    QVERIFY(Open(f.get(), QStringLiteral("FORCES.HTM")));
    // The toolbar as another visit left it.
    f->CellSpinEd->setValue(4);
    f->CircuitCB->setCurrentIndex(2);
    f->Item(QStringLiteral("AmmeterBtn"))->setChecked(true);
    f->Item(QStringLiteral("AmmeterBtn"))->setToolTip(QStringLiteral("Remove ammeters"));
    f->CircuitIndex = 2;
    f->CellCount = 4;
    // Choosing topic 1023 puts the toolbar back to its defaults (circuit 0, one cell, ammeter off
    // with its "Add" hint) and sends nothing to the movie.
    QVERIFY(Open(f.get(), QStringLiteral("CIRCUITS.HTM")));
    QCOMPARE(f->CurrentTopicId, 1023);
    QCOMPARE(Log(Movie(f.get())->Page()), QStringList());
    QCOMPARE(f->CircuitIndex, 0);
    QCOMPARE(f->CellCount, 1);
    QCOMPARE(f->CellSpinEd->value(), 1);
    QCOMPARE(f->CircuitCB->currentIndex(), 0);
    QVERIFY(!f->Item(QStringLiteral("AmmeterBtn"))->isChecked());
    QCOMPARE(f->Item(QStringLiteral("AmmeterBtn"))->toolTip(), QStringLiteral("Add ammeters"));
    QVERIFY(f->CircuitToolbar->isVisible());
    // Only the circuit topic gives the movie its hint.
    QCOMPARE(Movie(f.get())->Widget()->toolTip(), TMovieHost::MovieHint());
    // Leaving the topic hides the toolbar and clears the hint.
    QVERIFY(Open(f.get(), QStringLiteral("FORCES.HTM")));
    QVERIFY(!f->CircuitToolbar->isVisible());
    QVERIFY(Movie(f.get())->Widget()->toolTip().isEmpty());
}

void TestMovies::choosingACircuitTellsTheMovieAndOpensItsPage() {
    auto f = Make();
    QVERIFY(Open(f.get(), QStringLiteral("CIRCUITS.HTM")));
    QWebEnginePage* movie = Movie(f.get())->Page();
    // Changing the cell count sends the new count and then DoTotalCells.
    f->CellSpinEd->setValue(3);
    QCOMPARE(Log(movie), (QStringList{QStringLiteral("setVariable _root.ncells 3"),
                                      QStringLiteral("callLabel _root.caller_mc DoTotalCells")}));
    QCOMPARE(f->CellCount, 3);
    ClearLog(movie);
    // The pupil moves the list down one: "Two bulbs in series".
    f->CircuitCB->setFocus();
    // The list's index 1 is sent as vis 2 (index plus one), followed by DoSetCircuit; changing the
    // circuit then resets the cells to one, which is sent as well.
    QTest::keyClick(f->CircuitCB, Qt::Key_Down);
    QCOMPARE(f->CircuitCB->currentText(), QStringLiteral("Two bulbs in series"));
    QVERIFY(WaitForPage(f.get(), QStringLiteral("Circuits2.htm")));
    QCOMPARE(Log(movie), (QStringList{QStringLiteral("setVariable _root.caller_mc.vis 2"),
                                      QStringLiteral("callLabel _root.caller_mc DoSetCircuit"),
                                      QStringLiteral("setVariable _root.ncells 1"),
                                      QStringLiteral("callLabel _root.caller_mc DoTotalCells")}));
    QCOMPARE(f->CurrentTopicId, 1023);
    QCOMPARE(f->CircuitIndex, 1);
    QCOMPARE(f->CellCount, 1);
    QCOMPARE(f->CellSpinEd->value(), 1);
    // "+parallel" does the same from the page.
    ClearLog(movie);
    // +parallel chooses index 2, which is sent as vis 3. The cells are already one, so no cell
    // calls follow.
    QVERIFY(f->RunPageCommand(QStringLiteral("+parallel")));
    QVERIFY(WaitForPage(f.get(), QStringLiteral("Circuits3.htm")));
    QCOMPARE(f->CircuitCB->currentIndex(), 2);
    QCOMPARE(Log(movie), (QStringList{QStringLiteral("setVariable _root.caller_mc.vis 3"),
                                      QStringLiteral("callLabel _root.caller_mc DoSetCircuit")}));
}

void TestMovies::choosingTheChosenCircuitDoesNothing() {
    auto f = Make();
    QVERIFY(Open(f.get(), QStringLiteral("CIRCUITS.HTM")));
    QWebEnginePage* movie = Movie(f.get())->Page();
    f->CellSpinEd->setValue(3);
    ClearLog(movie);
    QSignalSpy loads(f->EWB, &QWebEngineView::loadStarted);
    // Activating the circuit already chosen sends nothing and opens nothing; the +series that
    // follows then moves to index 1.
    emit f->CircuitCB->activated(0);
    QVERIFY(f->RunPageCommand(QStringLiteral("+series")));
    QVERIFY(WaitForPage(f.get(), QStringLiteral("Circuits2.htm")));
    ClearLog(movie);
    loads.clear();
    // Index 1 is now chosen, so activating it and running +series again change nothing: no call
    // and no load.
    emit f->CircuitCB->activated(1);
    QVERIFY(f->RunPageCommand(QStringLiteral("+series")));
    quarvel::test::Spin(300);
    QCOMPARE(Log(movie), QStringList());
    QCOMPARE(loads.count(), 0);
    QCOMPARE(f->LocationName(), QStringLiteral("Circuits2.htm"));
}

void TestMovies::bat1ThenACircuitLeavesOneCell() {
    auto f = Make();
    QVERIFY(Open(f.get(), QStringLiteral("CIRCUITS.HTM")));
    QWebEnginePage* movie = Movie(f.get())->Page();
    // +bat1 sends Do2bat and sets two cells.
    QVERIFY(f->RunPageCommand(QStringLiteral("+bat1")));
    QCOMPARE(Log(movie), (QStringList{QStringLiteral("callLabel _root.caller_mc Do2bat"),
                                      QStringLiteral("setVariable _root.ncells 2"),
                                      QStringLiteral("callLabel _root.caller_mc DoTotalCells")}));
    QCOMPARE(f->CellSpinEd->value(), 2);
    ClearLog(movie);
    // Choosing a circuit brings the cells back to one.
    QVERIFY(f->RunPageCommand(QStringLiteral("+parallel")));
    QCOMPARE(f->CellSpinEd->value(), 1);
    QCOMPARE(f->CellCount, 1);
    // The first two calls set the circuit; only the cell calls after them are compared.
    QCOMPARE(Log(movie).mid(2), (QStringList{QStringLiteral("setVariable _root.ncells 1"),
                                             QStringLiteral("callLabel _root.caller_mc DoTotalCells")}));
}

void TestMovies::backOntoACircuitPageSetsTheCircuitWithoutALoad() {
    auto f = Make();
    QVERIFY(Open(f.get(), QStringLiteral("CIRCUITS.HTM")));
    QWebEnginePage* movie = Movie(f.get())->Page();
    QVERIFY(f->RunPageCommand(QStringLiteral("+parallel")));
    QVERIFY(WaitForPage(f.get(), QStringLiteral("Circuits3.htm")));
    // The pupil goes back to the single bulb with the list.
    f->CircuitCB->setFocus();
    // Home chooses index 0, the single bulb.
    QTest::keyClick(f->CircuitCB, Qt::Key_Home);
    QVERIFY(WaitForPage(f.get(), QStringLiteral("Circuits.htm")));
    QCOMPARE(f->CircuitIndex, 0);
    ClearLog(movie);
    QSignalSpy loads(f->EWB, &QWebEngineView::loadStarted);
    // Back onto Circuits3.htm sets the list from the page's circuit and tells the movie, without
    // loading anything further.
    f->Item(QStringLiteral("BackBtn"))->trigger();
    QVERIFY(WaitForPage(f.get(), QStringLiteral("Circuits3.htm")));
    // Waited for, since the circuit is set when the page arrives.
    QTRY_COMPARE(f->CircuitIndex, 2);
    QCOMPARE(f->CircuitCB->currentIndex(), 2);
    QCOMPARE(Log(movie), (QStringList{QStringLiteral("setVariable _root.caller_mc.vis 3"),
                                      QStringLiteral("callLabel _root.caller_mc DoSetCircuit")}));
    quarvel::test::Spin(500);
    QCOMPARE(loads.count(), 1); // the Back itself, nothing after it
    QCOMPARE(f->LocationName(), QStringLiteral("Circuits3.htm"));
    QCOMPARE(f->CurrentTopicId, 1023);
}

void TestMovies::metersTellTheMovieAndChangeTheirHints() {
    auto f = Make();
    QVERIFY(Open(f.get(), QStringLiteral("CIRCUITS.HTM")));
    QWebEnginePage* movie = Movie(f.get())->Page();
    QAction* ammeter = f->Item(QStringLiteral("AmmeterBtn"));
    QAction* voltmeter = f->Item(QStringLiteral("VoltmeterBtn"));
    // Each meter toggle sends vis 1 or 0 and then ShowAmmeter or ShowVoltmeter, and swaps the hint
    // between Add and Remove.
    ammeter->trigger();
    QVERIFY(ammeter->isChecked());
    QCOMPARE(ammeter->toolTip(), QStringLiteral("Remove ammeters"));
    ammeter->trigger();
    QCOMPARE(ammeter->toolTip(), QStringLiteral("Add ammeters"));
    // +volt checks the voltmeter as clicking it would, updating both its tooltip and its status
    // tip.
    QVERIFY(f->RunPageCommand(QStringLiteral("+volt")));
    QVERIFY(voltmeter->isChecked());
    QCOMPARE(voltmeter->toolTip(), QStringLiteral("Remove voltmeters"));
    QCOMPARE(voltmeter->statusTip(), QStringLiteral("Remove voltmeters"));
    voltmeter->trigger();
    QCOMPARE(voltmeter->toolTip(), QStringLiteral("Add voltmeters"));
    // +amp turns the ammeter on again.
    QVERIFY(f->RunPageCommand(QStringLiteral("+amp")));
    QCOMPARE(Log(movie), (QStringList{
                             QStringLiteral("setVariable _root.caller_mc.vis 1"),
                             QStringLiteral("callLabel _root.caller_mc ShowAmmeter"),
                             QStringLiteral("setVariable _root.caller_mc.vis 0"),
                             QStringLiteral("callLabel _root.caller_mc ShowAmmeter"),
                             QStringLiteral("setVariable _root.caller_mc.vis 1"),
                             QStringLiteral("callLabel _root.caller_mc ShowVoltmeter"),
                             QStringLiteral("setVariable _root.caller_mc.vis 0"),
                             QStringLiteral("callLabel _root.caller_mc ShowVoltmeter"),
                             QStringLiteral("setVariable _root.caller_mc.vis 1"),
                             QStringLiteral("callLabel _root.caller_mc ShowAmmeter"),
                         }));
    QVERIFY(ammeter->isChecked());
}

void TestMovies::circuitToolbarStaysInTheTopDock() {
    auto f = Make();
    QVERIFY(Open(f.get(), QStringLiteral("CIRCUITS.HTM")));
    // Even with the other toolbars moved to the bottom, the circuit toolbar stays in the top dock.
    f->ToolbarsAtBottomItem->trigger();
    QCOMPARE(f->CircuitToolbar->Dock(), f->TopDock);
    // Floated while the others sit at the bottom, and its window closed: back at the top.
    f->CircuitToolbar->Float(f->mapToGlobal(QPoint(50, 50)));
    QVERIFY(f->CircuitToolbar->IsFloating());
    f->CircuitToolbar->RequestClose();
    QTRY_COMPARE(f->CircuitToolbar->Dock(), f->TopDock);
    // Large buttons reach its items.
    const int small = f->CircuitCB->width();
    // Large buttons widen the circuit list and give the toolbar 48-pixel icons.
    f->SetLargeButtons(true);
    QVERIFY(f->CircuitCB->width() > small);
    QCOMPARE(f->CircuitToolbar->iconSize(), QSize(48, 48));
}

void TestMovies::mediaBackendChoice() {
    // The user's choice stands; without one, the FFmpeg backend installed here.
    qputenv("QT_MEDIA_BACKEND", "gstreamer");
    ChooseMediaBackend();
    QCOMPARE(qgetenv("QT_MEDIA_BACKEND"), QByteArray("gstreamer"));
    qunsetenv("QT_MEDIA_BACKEND");
    // With none set, the FFmpeg backend is chosen; the variable is left set for the tests that
    // follow.
    ChooseMediaBackend();
    QCOMPARE(qgetenv("QT_MEDIA_BACKEND"), QByteArray("ffmpeg"));
}

void TestMovies::videoWindowShowsTheVideo_data() {
    // The three pages with video links, each followed from its page.
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("link");
    // Each row gives the page that holds the link and the video file it names.
    QTest::newRow("moon phases") << "MOONPHASE.HTM" << "MoonOrbit.flv";
    QTest::newRow("magnets") << "MAGNETS.HTM" << "CompassNeedle.flv";
    QTest::newRow("sound waves") << "SOUNDWAVE.HTM" << "SoundWave.flv";
}

void TestMovies::videoWindowShowsTheVideo() {
    QFETCH(QString, page);
    QFETCH(QString, link);
    // The backend is chosen before any player is made.
    ChooseMediaBackend();
    auto f = Make();
    QVERIFY(Open(f.get(), page));
    QPointer<TFlashVideoFrm> video;
    QSignalSpy opened(f.get(), &TFrameFrm::VideoRequested);
    // Wraps the window's opener: the original opens the video, then the modal widget it left open
    // is kept as the video window.
    const auto open = f->VideoOpener;
    f->VideoOpener = [&](const QString& file) {
        open(file);
        video = qobject_cast<TFlashVideoFrm*>(QApplication::activeModalWidget());
    };
    f->FollowLink(link); // lower-case "flv" plays too
    // Waits until the wrapper has caught a video window.
    QTRY_VERIFY(video);
    QCOMPARE(opened.count(), 1);
    QCOMPARE(QFileInfo(video->VideoFile()).fileName(), link);
    QVERIFY(video->isModal());
    QVERIFY(video->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(video->windowFlags() & Qt::Tool);
    QCOMPARE(video->size(), QSize(390, 294));
    QCOMPARE(video->minimumSize(), QSize(390, 294));
    // The video window is centred over the main window within 4 pixels.
    QVERIFY((video->frameGeometry().center() - f->frameGeometry().center()).manhattanLength() <= 4);
    QSignalSpy frames(video.data(), &TFlashVideoFrm::FirstFrame);
    // The first frame may already be there; otherwise it is waited for up to 15 seconds.
    QVERIFY(!video->Picture()->Frame().isNull() || frames.wait(15000));
    // A real picture: the video's size, not one flat colour.
    const QImage frame = video->Picture()->Frame();
    QCOMPARE(frame.size(), QSize(390, 264));
    QSet<QRgb> colours;
    // Samples every eighth pixel, 49 by 33 of them in a 390 by 264 frame, and needs more than 10
    // distinct colours.
    for (int y = 0; y < frame.height(); y += 8)
        for (int x = 0; x < frame.width(); x += 8)
            colours.insert(frame.pixel(x, y));
    QVERIFY(colours.size() > 10);
    // The strip pauses and plays.
    QTRY_COMPARE(video->Player()->playbackState(), QMediaPlayer::PlayingState);
    video->PlayPauseButton()->click();
    // Each click on the strip's button switches between paused and playing at once.
    QCOMPARE(video->Player()->playbackState(), QMediaPlayer::PausedState);
    video->PlayPauseButton()->click();
    QCOMPARE(video->Player()->playbackState(), QMediaPlayer::PlayingState);
    video->close();
    QTRY_VERIFY(!video); // freed when closed
}

void TestMovies::missingVideoOpensNothing() {
    auto f = Make();
    QVERIFY(Open(f.get(), QStringLiteral("ESOURCE1.HTM")));
    QStringList asked;
    f->VideoOpener = [&](const QString& file) { asked << file; };
    QSignalSpy loads(f->EWB, &QWebEngineView::loadStarted);
    // A link to a video that is not in the course never reaches the opener and leaves the page as
    // it was.
    f->FollowLink(QStringLiteral("NoSuchFilm.FLV"));
    quarvel::test::Spin(300);
    QVERIFY(asked.isEmpty());
    QCOMPARE(f->LocationName(), QStringLiteral("ESource1.htm"));
    // Playing a missing file directly is refused and leaves no modal window open.
    QVERIFY(!TFlashVideoFrm::PlayVideo(m_root.path() + QStringLiteral("/Video/NoSuchFilm.flv"), f.get()));
    QVERIFY(!QApplication::activeModalWidget());
}

QUARVEL_GUI_TEST_MAIN(TestMovies)
#include "tst_movies.moc"
