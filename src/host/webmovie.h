#pragma once
// The movie control over a web view: the movie is an HTML5 document of our
// own at its course URL (with the runtime it loads put inside it, so that
// it needs no second request), driven through the JavaScript object the
// movie runtime gives it (window.quarvelMovie).

#include "host/moviecontrol.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QUrl>

#include <optional>

class QWebEngineProfile;
class QWebEnginePage;
class QWebEngineView;

namespace quarvel {

class TMoviePage;

class TWebMovieControl : public TMovieControl {
    Q_OBJECT
public:
    // Movies are served from `contentRoot` through `profile`, which must
    // serve the course scheme there; with no profile the control makes one
    // of its own that keeps nothing on disk.
    TWebMovieControl(const QString& contentRoot, QWebEngineProfile* profile, QWidget* parent);
    ~TWebMovieControl() override;

    QWidget* Widget() override;
    void LoadMovie(int layer, const QString& file) override;
    void LoadMovieFromStream(const QByteArray& document, const QString& baseFile) override;
    QString MovieFile() const override { return m_file; }
    void Play() override;
    void Stop() override;
    void GotoFrame(int frame) override;
    void SetVariable(const QString& name, const QString& value) override;
    void CallLabel(const QString& target, const QString& label) override;
    void CallFrame(const QString& target, int frame) override;
    void CallFunction(const QString& request) override;

    // Whether the movie asked for has loaded (calls go straight to it).
    bool Loaded() const override { return m_loaded; }
    // Script errors the movies reported on the console since the last load.
    QStringList ScriptErrors() const { return m_errors; }
    QWebEnginePage* Page() const;
    // The message prefix the runtime sends commands with.
    static QString CommandPrefix();
    // A JavaScript string literal of `text`, safe anywhere in a script.
    static QString JsString(const QString& text);
    // The movie's document with the runtime it loads ("movie.js" beside it,
    // any letter case) put inside it; empty when that cannot be done safely
    // (no such script tag, no runtime, a runtime that would end the script
    // element, an unreadable or large file), and the movie is loaded by its
    // address instead.
    static QByteArray DocumentWithRuntime(const QString& movieFile);

signals:
    // Each animation frame of the movie's page, while something is connected
    // (the course benchmark): reports cost a message a frame, so they run
    // only while asked for.
    void MovieFrame();

protected:
    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;

private:
    void StartFrameReports();
    // Loads `document` at m_expectUrl (empty: the address itself), now or
    // once the load under way has ended.
    void Request(const QByteArray& document);
    void Issue(const QByteArray& document);
    friend class TMoviePage;
    void Call(const QString& script);
    void Loading(const QUrl& url);
    void LoadFinished(bool ok);
    void ConsoleMessage(int level, const QString& message);

    QString m_root;
    QWebEngineProfile* m_profile = nullptr;
    QWebEngineView* m_view = nullptr;
    TMoviePage* m_page = nullptr;
    QString m_file;
    QUrl m_expectUrl;
    bool m_inFlight = false;          // a document is loading
    QElapsedTimer m_issued;           // since that load was asked for
    std::optional<QByteArray> m_waiting; // the document asked for since
    bool m_loaded = false;
    int m_loadSerial = 0;
    int m_frameListeners = 0;
    QStringList m_pending;
    QStringList m_errors;
};

} // namespace quarvel
