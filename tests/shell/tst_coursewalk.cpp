// The whole course, walked as a curious pupil would: every page of the index
// in order, each topic run for about a second, Back and Forward, and the
// whole walk three times. No error box, no warning from our own code or our
// pages' scripts, and the memory after the third walk is within a few
// percent of that after the first: a topic opened again and again does not
// pile up scenes, panels, toolbars or timers.

#include "../eventwait.h"
#include "../testmain.h"
#include "browser/courseview.h"
#include "shell/courseareas.h"
#include "shell/framefrm.h"
#include "widgets/dialogs.h"

#include <QAction>
#include <algorithm>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QWebEngineView>
#include <cstdio>
#include <memory>
#include <malloc.h>
#include <unistd.h>

using namespace quarvel;

namespace {

QStringList g_messages; // warnings and worse that are ours

// Qt's own libraries log under their own categories ("qt.*"); what is left
// is our code (the default category) and our pages' scripts ("js").
void Collect(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const QByteArray category = context.category ? QByteArray(context.category) : QByteArray("default");
    if (type != QtDebugMsg && type != QtInfoMsg && !category.startsWith("qt."))
        g_messages << QStringLiteral("%1: %2").arg(QString::fromLatin1(category), text);
    std::fprintf(stderr, "[%s] %s\n", category.constData(), qPrintable(text));
}

// In-use heap, for the trace.
double HeapMegabytes() { return double(mallinfo2().uordblks) / (1024.0 * 1024.0); }

// Resident memory once freed heap pages have gone back to the system, so
// that what is counted is what is held, not how the heap happens to lie.
double ResidentMegabytes() {
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

} // namespace

class TestCourseWalk : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void threeWalks();

private:
    bool Walk(TFrameFrm* f, int walk);
    bool Load(TFrameFrm* f, const std::function<void()>& go, const QString& page);
    QStringList m_errors;
    QList<double> m_pageResident; // this walk's figure after each page
};

void TestCourseWalk::initTestCase() {
    RegisterCourseAreas();
    QSettings(QStringLiteral("Brantock"), QStringLiteral("Quarvel")).clear();
    SetBoxAnswerer([this](const TBoxRequest& r) {
        if (r.Kind == TBoxKind::Error)
            m_errors << r.Text;
        return true;
    });
    qInstallMessageHandler(Collect);
}

// Starts a navigation and waits until `page` is on show.
bool TestCourseWalk::Load(TFrameFrm* f, const std::function<void()>& go, const QString& page) {
    QSignalSpy loaded(f->EWB, &QWebEngineView::loadFinished);
    go();
    if (quarvel::test::WaitUntil(
            [&] { return !loaded.isEmpty() && f->LocationName().compare(page, Qt::CaseInsensitive) == 0; }, 15000))
        return true;
    qWarning("waiting for %s: %s on show, %d loads finished", qPrintable(page), qPrintable(f->LocationName()),
             int(loaded.size()));
    return false;
}

bool TestCourseWalk::Walk(TFrameFrm* f, int walk) {
    QString previous = f->LocationName();
    for (const TEWBHeading& heading : f->TopicIndex.Headings) {
        for (const TEWBChildItem& item : heading.Children) {
            const QString page = QFileInfo(item.Link).fileName();
            if (!Load(f, [&] { f->OpenPage(item.Link); }, page)) {
                qWarning("walk %d: %s did not load", walk, qPrintable(item.Link));
                return false;
            }
            // The topic's animation if it has one; its panel is on show anyway.
            f->RunPageCommand(QStringLiteral("+run"));
            quarvel::test::Spin(1000);
            // Forward as a pupil clicks it: once the button is enabled again,
            // which may come a moment after the page behind is on show.
            QAction* forward = f->Item(QStringLiteral("FwdBtn"));
            if (!Load(f, [&] { f->Item(QStringLiteral("BackBtn"))->trigger(); }, previous) ||
                !quarvel::test::WaitUntil([forward] { return forward->isEnabled(); }, 5000) ||
                !Load(f, [forward] { forward->trigger(); }, page)) {
                qWarning("walk %d: Back and Forward from %s failed", walk, qPrintable(item.Link));
                return false;
            }
            quarvel::test::Spin(100);
            m_pageResident << ResidentMegabytes();
            if (qEnvironmentVariableIsSet("QUARVEL_WALK_TRACE"))
                std::printf("walk %d %-24s resident %.1f MB heap %.1f MB\n", walk, qPrintable(page), ResidentMegabytes(),
                            HeapMegabytes()), std::fflush(stdout);
            previous = page;
        }
    }
    return true;
}

void TestCourseWalk::threeWalks() {
    auto f = std::make_unique<TFrameFrm>(QStringLiteral(QUARVEL_BUILT_CONTENT));
    f->resize(1024, 768);
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    QTRY_VERIFY_WITH_TIMEOUT(f->LocationName().compare("index.html", Qt::CaseInsensitive) == 0, 15000);
    int pages = 0;
    for (const TEWBHeading& h : f->TopicIndex.Headings)
        pages += int(h.Children.size());
    QVERIFY2(pages >= 60, "the course's index");

    QList<double> resident, median;
    QElapsedTimer clock;
    clock.start();
    const int walks = qEnvironmentVariableIntValue("QUARVEL_WALKS") > 0 ? qEnvironmentVariableIntValue("QUARVEL_WALKS") : 3;
    for (int walk = 1; walk <= walks; ++walk) {
        m_pageResident.clear();
        QVERIFY(Walk(f.get(), walk));
        quarvel::test::Spin(500);
        resident << ResidentMegabytes();
        std::sort(m_pageResident.begin(), m_pageResident.end());
        median << m_pageResident[m_pageResident.size() / 2];
        std::printf("walk %d: %d pages, resident %.1f MB (heap in use %.1f MB; median over its pages %.1f MB), %.0f s\n",
                    walk, pages, resident.last(), HeapMegabytes(), median.last(), double(clock.elapsed()) / 1000.0);
        std::fflush(stdout);
    }
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(QLatin1Char('\n'))));
    QVERIFY2(g_messages.isEmpty(), qPrintable(g_messages.join(QLatin1Char('\n'))));
    QVERIFY(resident.size() >= 2);
    // The first walk warms the web engine's and Qt's caches, by more or less
    // depending on the machine (in one run 355, 396, 400 MB; in another 391,
    // 387, 399): the last walk is held against the one before it. And the
    // figure at one moment swings by 30 MB and more as the web engine and
    // the allocator let go of memory when they choose (one run ended its
    // walks at 311, 311, 337 MB, the next at 308, 332): each walk is taken
    // by its median over all its pages, which a topic that keeps something
    // on each visit still moves.
    const auto growthOf = [](const QList<double>& figures) {
        const double before = figures[figures.size() > 2 ? figures.size() - 2 : 0];
        return (figures.last() - before) / before * 100.0;
    };
    const double growth = growthOf(median);
    const auto list = [](const QList<double>& figures) {
        QStringList l;
        for (double r : figures)
            l << QString::number(r, 'f', 1);
        return l.join(QStringLiteral(", "));
    };
    std::printf("resident after each walk: %s MB (last against the one before %+.1f%%); median over each walk's "
                "pages: %s MB (%+.1f%%)\n",
                qPrintable(list(resident)), growthOf(resident), qPrintable(list(median)), growth);
    // Each walk used to keep another copy of every topic's textures (about
    // 45 MB a walk); QUARVEL_WALK_TRACE=1 prints the figures page by page.
    QVERIFY2(growth < 5.0, qPrintable(QStringLiteral("memory grew by %1%").arg(growth, 0, 'f', 1)));
}

int main(int argc, char** argv) {
    // Three walks take minutes: more than Qt Test allows one function by default.
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", "1800000");
    RegisterCourseScheme();
    SetDefaultSceneFormat();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    ChooseWebComposition(); // as the program does
    ShareWebRenderers();
    TestCourseWalk tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_coursewalk.moc"
