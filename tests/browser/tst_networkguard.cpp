// Nothing a page embeds reaches the network: a small HTTP server on the
// loopback counts the requests that reach it while the course pane, the
// test window and the editor's preview show a page that embeds a picture,
// a script, a style sheet and a font from it.

#include "../editor/editortest.h"
#include "browser/coursescheme.h"
#include "browser/courseview.h"
#include "browser/networkguard.h"
#include "questions/testfrm.h"
#include "shell/courseareas.h"
#include "shell/framefrm.h"
#include "browser/topicindex.h"
#include "scene/viewer.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebEngineProfile>
#include <QWebEngineView>

using namespace quarvel;
using namespace quarvel::test;

namespace {

// Answers every request with an empty 200 and counts what arrived.
class TCountingServer : public QTcpServer {
public:
    // Number of HTTP request lines seen; each test resets it just before its page is shown.
    int Requests = 0;
    TCountingServer() {
        connect(this, &QTcpServer::newConnection, this, [this] {
            // Takes every waiting connection, not just one per signal.
            while (QTcpSocket* s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    const QByteArray data = s->readAll();
                    // Every request line carries "HTTP/1.", so several requests arriving in one
                    // read are each counted.
                    Requests += int(data.count("HTTP/1."));
                    // An empty 200 with a header that allows any origin, so script requests read
                    // it as a success; the socket then closes.
                    s->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nAccess-Control-Allow-Origin: *\r\n"
                             "Connection: close\r\n\r\n");
                    s->disconnectFromHost();
                });
                // Each socket deletes itself once the peer has disconnected.
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
};

// Same as the browser test's helper, but an invalid QVariant also comes back when no result
// arrives within 10 seconds.
QVariant Js(QWebEngineView* view, const QString& script) {
    QVariant result;
    bool done = false;
    view->page()->runJavaScript(script, [&](const QVariant& v) {
        result = v;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 10000))
        return {};
    return result;
}

// Waits until the page holding the remote picture has finished loading, and
// then a while longer for whatever the page would fetch late (the font).
bool WaitForRemotePage(QWebEngineView* view) {
    // Polls until the page has finished loading and holds the img that points at the loopback
    // server.
    const bool shown = QTest::qWaitFor(
        [&] {
            return Js(view, "document.readyState == 'complete' && !!document.querySelector('img[src*=\"127.0.0.1\"]')")
                .toBool();
        },
        20000);
    // The extra 1.5 seconds give late fetches, such as the font, time to reach the server.
    QTest::qWait(1500);
    // Reports only whether the page showed; callers check the request count themselves.
    return shown;
}

} // namespace

class TestNetworkGuard : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void allowedRequests_data();
    void allowedRequests();
    void unguardedProfileWouldFetch();
    void coursePaneFetchesNothing();
    void testWindowFetchesNothing();
    void previewFetchesNothing();

private:
    QString Embeds() const;
    // Listens on a loopback port the system chooses, for the whole run.
    TCountingServer m_server;
    QTemporaryDir m_dir;
};

QString TestNetworkGuard::Embeds() const {
    // Every embedded address points at the counting server's port.
    const QString at = QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort());
    return QStringLiteral("<link rel=\"stylesheet\" href=\"%1style.css\">"
                          "<style>@font-face { font-family: Remote; src: url(%1font.woff2); }"
                          " .r { font-family: Remote; } .b { background-image: url(%1background.png); }</style>"
                          "<script src=\"%1script.js\"></script>"
                          "<img src=\"%1picture.png\"><p class=\"r b\">Text in the remote font</p>"
                          "<iframe src=\"%1frame.html\"></iframe><audio src=\"%1sound.wav\" preload=\"auto\"></audio>"
                          "<script>fetch('%1fetch'); navigator.sendBeacon('%1beacon', 'x');"
                          " var x = new XMLHttpRequest(); x.open('GET', '%1xhr'); x.send();"
                          " try { new WebSocket('ws://' + '%1'.substring(7) + 'socket'); } catch (e) {}</script>")
        .arg(at);
}

void TestNetworkGuard::initTestCase() {
    // Must succeed before Embeds can name a port.
    QVERIFY(m_server.listen(QHostAddress::LocalHost));
    RegisterCourseAreas();
    QSettings(QStringLiteral("Brantock"), QStringLiteral("Quarvel")).clear();
    SetBoxAnswerer([](const TBoxRequest&) { return true; });
}

void TestNetworkGuard::allowedRequests_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("allowed");
    // Allowed: the course scheme in any case, data, blob and local file addresses; refused: a file
    // on a named host, http, https, wss, ftp, and an address with no scheme.
    QTest::newRow("course page") << "course:/HTML/MOONPHASE.HTM" << true;
    QTest::newRow("course scheme in capitals") << "COURSE:/HTML/x.png" << true;
    QTest::newRow("inline picture") << "data:image/png;base64,AAAA" << true;
    QTest::newRow("script's blob") << "blob:course:/0d6c1f1e" << true;
    QTest::newRow("local file") << "file:///tmp/q/images/button.gif" << true;
    QTest::newRow("file on a network share") << "file://server/share/x.png" << false;
    QTest::newRow("web page") << "http://example.org/x.png" << false;
    QTest::newRow("secure web page") << "https://example.org/font.woff" << false;
    QTest::newRow("loopback") << "http://127.0.0.1:8080/" << false;
    QTest::newRow("web socket") << "wss://example.org/" << false;
    QTest::newRow("ftp") << "ftp://example.org/x" << false;
    QTest::newRow("no scheme") << "//example.org/x.png" << false;
}

void TestNetworkGuard::allowedRequests() {
    QFETCH(QString, url);
    QFETCH(bool, allowed);
    QCOMPARE(TNetworkGuard::Allowed(QUrl(url)), allowed);
}

// The server does see what a view without the guard sends: the tests below
// would otherwise prove nothing. (The web engine's own rule for local pages
// keeps most remote pictures and scripts out, but not a socket, and a page
// of the course scheme is a local page only as long as that rule holds.)
void TestNetworkGuard::unguardedProfileWouldFetch() {
    m_server.Requests = 0;
    QWebEngineProfile profile;
    QWebEngineView view;
    // A page on a new profile that has no guard, so nothing stops its requests.
    view.setPage(new QWebEnginePage(&profile, &view));
    // A local directory as base makes the page a local page, as the course pages are.
    view.setHtml(QStringLiteral("<html><body>") + Embeds() + QStringLiteral("</body></html>"),
                 QUrl::fromLocalFile(m_dir.path() + QStringLiteral("/")));
    view.show();
    QVERIFY(WaitForRemotePage(&view));
    // At least one request proves the server can be reached, so a zero count below means
    // something.
    QTRY_VERIFY(m_server.Requests >= 1);
    // The page is deleted by hand before the view and the profile go out of scope.
    delete view.page();
}

void TestNetworkGuard::coursePaneFetchesNothing() {
    const QString root = m_dir.path() + QStringLiteral("/course");
    QDir().mkpath(root + QStringLiteral("/HTML"));
    auto write = [&](const QString& rel, const QByteArray& bytes) {
        QFile f(root + QStringLiteral("/HTML/") + rel);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write(QStringLiteral("index.html"), "<html><body><div id='index'></div></body></html>");
    write(QStringLiteral("Remote.htm"), ("<html><body><h1>Remote</h1>" + Embeds() + "</body></html>").toUtf8());
    TEWBHTMLIndex index;
    index.Headings = {{QStringLiteral("Space"), 1, {{QStringLiteral("Remote"), QStringLiteral("REMOTE.HTM"), false}}, false}};
    write(QStringLiteral("index.ux"), index.SaveToBytes());

    m_server.Requests = 0;
    auto frame = std::make_unique<TFrameFrm>(root);
    frame->show();
    // Opens the page holding the embeds in the course pane.
    QVERIFY(frame->OpenPage(QStringLiteral("REMOTE.HTM")));
    QVERIFY(WaitForRemotePage(frame->EWB));
    // The pane stays on Remote.htm while its requests are held back.
    QCOMPARE(frame->LocationName(), QStringLiteral("Remote.htm"));
    QCOMPARE(m_server.Requests, 0);
}

void TestNetworkGuard::testWindowFetchesNothing() {
    SetPagePaths(m_dir.path() + QStringLiteral("/images/"), m_dir.path() + QStringLiteral("/css/qstyle.css"));
    // A question whose text carries all the embeds.
    TMCQuestion q = Q(QStringLiteral("Which one? ") + Embeds(), 0, {1});
    const QString file = m_dir.path() + QStringLiteral("/remote.umq");
    QVERIFY(WriteQuestionFile(file, {q}));
    m_server.Requests = 0;
    TTopicSet area;
    // The test window runs on an area holding topic 1.
    area.set(1);
    TTestFrm test(file, area);
    test.show();
    QVERIFY(WaitForRemotePage(test.Viewer));
    QCOMPARE(m_server.Requests, 0);
}

void TestNetworkGuard::previewFetchesNothing() {
    TEditorFixture fx;
    auto form = fx.Form(fx.WriteQuestions(QStringLiteral("questions/mctest.umq"),
                                          {Q(QStringLiteral("Which one? ") + Embeds())}));
    form->Select(0);
    form->ShowSelectedQuestion();
    m_server.Requests = 0;
    // HTMLBtn is checkable; checked, it shows the question in the preview.
    form->HTMLBtn->trigger();
    QVERIFY(form->HTMLBtn->isChecked());
    QVERIFY(WaitForRemotePage(form->Viewer));
    QCOMPARE(m_server.Requests, 0);
}

int main(int argc, char** argv) {
    static QTemporaryDir home; // the editor's word list stays out of the real documents folder
    // HOME must change before the QApplication exists.
    qputenv("HOME", home.path().toLocal8Bit());
    // Called before the QApplication is built, as are the next two calls.
    RegisterCourseScheme();
    SetDefaultSceneFormat();
    // Qt WebEngine needs shared OpenGL contexts, and this attribute must be set before the
    // QApplication is created.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestNetworkGuard tc;
    // Lets QFINDTESTDATA find files beside this source file.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_networkguard.moc"
