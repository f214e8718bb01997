#include "host/webmovie.h"

#include "browser/coursescheme.h"
#include "browser/networkguard.h"
#include "common/contentpath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaMethod>
#include <QRegularExpression>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <utility>

namespace quarvel {

namespace {
constexpr char kFramePainted[] = "quarvel-movie-frame";
constexpr char kFrameTick[] = "quarvel-movie-tick";
}

// The movie's page: its console carries the movie's commands.
class TMoviePage : public QWebEnginePage {
public:
    TMoviePage(QWebEngineProfile* profile, TWebMovieControl* control)
        : QWebEnginePage(profile, control), m_control(control) {}

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override {
        if (level == ErrorMessageLevel)
            m_control->ConsoleMessage(int(level), QStringLiteral("%1 (%2:%3)").arg(message, source).arg(line));
        else
            m_control->ConsoleMessage(int(level), message);
    }
    // A movie opens nothing: its commands go to the host.
    bool acceptNavigationRequest(const QUrl&, NavigationType type, bool isMainFrame) override {
        return !isMainFrame || type == NavigationTypeTyped || type == NavigationTypeOther ||
               type == NavigationTypeReload;
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

private:
    TWebMovieControl* m_control;
};

TWebMovieControl::TWebMovieControl(const QString& contentRoot, QWebEngineProfile* profile, QWidget* parent)
    : TMovieControl(parent), m_root(QDir(contentRoot).absolutePath()), m_profile(profile) {
    if (!m_profile) {
        m_profile = new QWebEngineProfile(this);
        TCourseSchemeHandler::Install(m_profile, m_root);
        GuardProfile(m_profile); // a movie reaches nothing outside the course
    }
    m_page = new TMoviePage(m_profile, this);
    m_page->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    m_page->setBackgroundColor(Qt::white);
    m_view = new QWebEngineView(parent);
    m_view->setObjectName(QStringLiteral("Flash"));
    m_view->setPage(m_page);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    m_view->setAcceptDrops(false);
    connect(m_page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
            return;
        m_inFlight = false;
        if (m_waiting) { // asked for while this document loaded: its turn now
            const QByteArray document = *std::exchange(m_waiting, std::nullopt);
            Issue(document);
            return;
        }
        if (info.url() == m_expectUrl)
            LoadFinished(info.status() == QWebEngineLoadingInfo::LoadSucceededStatus);
    });
    // An empty document from the course at once: the page's renderer is
    // running before the first movie is asked for.
    m_inFlight = true;
    m_issued.start();
    m_page->setHtml(QStringLiteral("<!DOCTYPE html><html><body style=\"background:#fff\"></body></html>"),
                    CourseUrl(QStringLiteral("Flash/")));
}

void TWebMovieControl::Request(const QByteArray& document) {
    // The web engine drops a document asked for while the one before is
    // between its commit and the end of its load: the pane then kept the
    // old one for good. One load at a time; the latest request waits for
    // the end of the one under way (which always comes, but not after a
    // wait this long).
    constexpr qint64 kLongestWaitMs = 5000;
    if (m_inFlight && m_issued.elapsed() < kLongestWaitMs) {
        m_waiting = document;
        return;
    }
    m_waiting.reset();
    Issue(document);
}

void TWebMovieControl::Issue(const QByteArray& document) {
    m_inFlight = true;
    m_issued.start();
    if (!document.isEmpty())
        m_page->setContent(document, QStringLiteral("text/html;charset=UTF-8"), m_expectUrl);
    else
        m_page->load(m_expectUrl);
}

TWebMovieControl::~TWebMovieControl() {
    // The page goes before the view and the profile it runs on.
    if (m_view)
        m_view->setPage(nullptr);
    delete m_page;
    m_page = nullptr;
}

QWidget* TWebMovieControl::Widget() { return m_view; }

QWebEnginePage* TWebMovieControl::Page() const { return m_page; }

QString TWebMovieControl::CommandPrefix() { return QStringLiteral("quarvel-movie-command "); }

QString TWebMovieControl::JsString(const QString& text) {
    // JSON's string form is a JavaScript literal; "</" and the two line
    // separators are escaped as well so nothing ends a script early.
    QString s = QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact));
    s = s.mid(1, s.size() - 2);
    s.replace(QStringLiteral("</"), QStringLiteral("<\\/"));
    s.replace(QChar(0x2028), QStringLiteral("\\u2028"));
    s.replace(QChar(0x2029), QStringLiteral("\\u2029"));
    return s;
}

void TWebMovieControl::LoadMovie(int /*layer*/, const QString& file) {
    const QFileInfo info(file);
    const QString absolute = info.absoluteFilePath();
    m_file = absolute;
    m_loaded = false;
    m_errors.clear();
    ++m_loadSerial;
    m_expectUrl = IsInsideRoot(m_root, absolute) ? CourseUrl(QDir(m_root).relativeFilePath(absolute))
                                                 : QUrl::fromLocalFile(absolute);
    // With the runtime inside the document the movie needs no second
    // request: the course scheme serves its requests on this thread, where
    // the runtime waited behind the page loading beside it, and a second
    // movie's first frame came a fifth of a second later for it.
    Request(DocumentWithRuntime(absolute));
}

QByteArray TWebMovieControl::DocumentWithRuntime(const QString& movieFile) {
    // Well under the page's 2 MB limit for documents given as content.
    constexpr qint64 kLargest = 1024 * 1024;
    QFile movie(movieFile);
    if (movie.size() > kLargest || !movie.open(QIODevice::ReadOnly))
        return {};
    QByteArray document = movie.readAll();
    static const QRegularExpression tag(QStringLiteral(R"(<script\s+src\s*=\s*(["']?)movie\.js\1\s*>\s*</script\s*>)"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = tag.match(QString::fromLatin1(document));
    if (!m.hasMatch())
        return {};
    const QString runtimePath = ResolveContentPath(QFileInfo(movieFile).absolutePath(), QStringLiteral("movie.js"));
    QFile runtime(runtimePath);
    if (runtime.size() > kLargest || !runtime.open(QIODevice::ReadOnly))
        return {};
    const QByteArray code = runtime.readAll();
    if (code.toLower().contains("</script"))
        return {};
    // Latin-1 keeps one character a byte, so the match's offsets are the
    // document's byte offsets whatever its encoding.
    document.replace(m.capturedStart(), m.capturedLength(), "<script>\n" + code + "\n</script>");
    return document;
}

void TWebMovieControl::LoadMovieFromStream(const QByteArray& document, const QString& baseFile) {
    const QString absolute = QFileInfo(baseFile).absoluteFilePath();
    m_file = absolute;
    m_loaded = false;
    m_errors.clear();
    ++m_loadSerial;
    m_expectUrl = IsInsideRoot(m_root, absolute) ? CourseUrl(QDir(m_root).relativeFilePath(absolute))
                                                 : QUrl::fromLocalFile(absolute);
    Request(document.isEmpty() ? QByteArray("<!DOCTYPE html>") : document);
}

void TWebMovieControl::LoadFinished(bool ok) {
    Q_UNUSED(ok); // a movie that failed to load takes the calls and ignores them
    if (m_loaded)
        return;
    m_loaded = true;
    const QStringList pending = std::exchange(m_pending, {});
    for (const QString& script : pending)
        m_page->runJavaScript(script);
    // Two animation frames later the first frame has been on screen.
    m_page->runJavaScript(QStringLiteral("requestAnimationFrame(function(){requestAnimationFrame(function(){"
                                         "console.debug('%1 %2');});});")
                              .arg(QLatin1String(kFramePainted))
                              .arg(m_loadSerial));
    if (m_frameListeners > 0)
        StartFrameReports();
}

void TWebMovieControl::StartFrameReports() {
    // One report for each animation frame of the page; a new document
    // starts with none running.
    m_page->runJavaScript(QStringLiteral("(function(){window.quarvelTicks=true;if(window.quarvelTicker)return;"
                                         "window.quarvelTicker=true;function f(){if(!window.quarvelTicks){"
                                         "window.quarvelTicker=false;return;}console.debug('%1');"
                                         "requestAnimationFrame(f);}requestAnimationFrame(f);})();")
                              .arg(QLatin1String(kFrameTick)));
}

void TWebMovieControl::connectNotify(const QMetaMethod& signal) {
    if (signal != QMetaMethod::fromSignal(&TWebMovieControl::MovieFrame))
        return;
    if (m_frameListeners++ == 0 && m_loaded)
        StartFrameReports();
}

void TWebMovieControl::disconnectNotify(const QMetaMethod& signal) {
    // Disconnecting everything at once arrives with an invalid method.
    if (signal.isValid() && signal != QMetaMethod::fromSignal(&TWebMovieControl::MovieFrame))
        return;
    if (m_frameListeners > 0 && --m_frameListeners == 0 && m_page)
        m_page->runJavaScript(QStringLiteral("window.quarvelTicks=false;"));
}

void TWebMovieControl::ConsoleMessage(int level, const QString& message) {
    if (level == QWebEnginePage::ErrorMessageLevel) {
        m_errors << message;
        return;
    }
    if (message == QLatin1String(kFrameTick)) {
        emit MovieFrame();
        return;
    }
    if (message.startsWith(QLatin1String(kFramePainted))) {
        if (message.mid(int(sizeof kFramePainted)).toInt() == m_loadSerial)
            emit FirstFrame();
        return;
    }
    if (!message.startsWith(CommandPrefix()))
        return;
    const QJsonArray call = QJsonDocument::fromJson(message.mid(CommandPrefix().size()).toUtf8()).array();
    if (call.isEmpty())
        return;
    emit Command(call.at(0).toString(), call.at(1).toString());
}

void TWebMovieControl::Call(const QString& script) {
    // Calls wait for the movie being loaded; a page without the runtime
    // ignores them, and with no movie asked for they go nowhere.
    if (m_file.isEmpty())
        return;
    const QString guarded = QStringLiteral("(function(q){if(q){%1}})(window.quarvelMovie);").arg(script);
    if (!m_loaded) {
        m_pending << guarded;
        return;
    }
    m_page->runJavaScript(guarded);
}

void TWebMovieControl::Play() { Call(QStringLiteral("q.play();")); }
void TWebMovieControl::Stop() { Call(QStringLiteral("q.stop();")); }
void TWebMovieControl::GotoFrame(int frame) { Call(QStringLiteral("q.gotoFrame(%1);").arg(frame)); }

void TWebMovieControl::SetVariable(const QString& name, const QString& value) {
    Call(QStringLiteral("q.setVariable(%1,%2);").arg(JsString(name), JsString(value)));
}

void TWebMovieControl::CallLabel(const QString& target, const QString& label) {
    Call(QStringLiteral("q.callLabel(%1,%2);").arg(JsString(target), JsString(label)));
}

void TWebMovieControl::CallFrame(const QString& target, int frame) {
    Call(QStringLiteral("q.callFrame(%1,%2);").arg(JsString(target)).arg(frame));
}

void TWebMovieControl::CallFunction(const QString& request) {
    Call(QStringLiteral("q.callFunction(%1);").arg(JsString(request)));
}

} // namespace quarvel
