/*
 * Finds a shipped help collection and, on first demand, builds a writable collection of the user's
 * own that registers the same manuals, then opens a single help window on it. Engine() does its
 * work only once and keeps the result, engine or null, for every later call. EnsureWindow depends
 * on Engine() and picks a home page. ShowContents, ShowIndex and ShowKeyword all go through
 * EnsureWindow, move the window to the right tab and page, then raise it. The destructor deletes
 * the window before the engine, which is a child of this object and goes with it afterwards.
 */
#include "help/helpsystem.h"

#include "common/contentpath.h"
#include "help/helpfrm.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHelpEngine>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QStandardPaths>

namespace quarvel {

QString FindHelpCollection(const QStringList& roots, const QString& relative) {
    for (const QString& root : roots) {
        // Empty roots are skipped. A match must be a regular file, so a folder with the same name
        // does not count.
        if (root.isEmpty())
            continue;
        const QString found = ResolveContentPath(root, relative);
        if (!found.isEmpty() && QFileInfo(found).isFile())
            return found;
    }
    return QString();
}

THelpSystem::THelpSystem(const QString& collection, const QString& title, QObject* parent,
                         const QString& cacheFolder)
    : QObject(parent), m_title(title) {
    const QFileInfo info(collection);
    // Availability is fixed here. The path is made absolute only when the file exists; otherwise
    // it is kept exactly as given.
    m_available = !collection.isEmpty() && info.isFile();
    m_collection = m_available ? info.absoluteFilePath() : collection;
    m_cacheFolder = !cacheFolder.isEmpty()
                        ? cacheFolder
                        : QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/help");
}

THelpSystem::~THelpSystem() {
    // The window shows the engine's own widgets: it goes first.
    delete m_window;
}

QHelpEngine* THelpSystem::Engine() {
    if (m_engineTried)
        return m_engine;
    // The flag is set before any work, so a failure anywhere below returns null on every later
    // call without a retry.
    m_engineTried = true;
    if (!m_available)
        return nullptr;

    // The manuals the shipped collection names, where they lie now.
    QStringList manuals;
    {
        // The shipped collection is opened read-only in its own scope, so it is closed before the
        // user's engine opens. Manual files that no longer exist are left out.
        QHelpEngineCore shipped(m_collection);
        shipped.setReadOnly(true);
        if (!shipped.setupData())
            return nullptr;
        for (const QString& ns : shipped.registeredDocumentations()) {
            const QFileInfo file(shipped.documentationFileName(ns));
            if (file.isFile())
                manuals << file.absoluteFilePath();
        }
    }
    // There is no help when no manual survives or when the cache folder cannot be created.
    if (manuals.isEmpty() || !QDir().mkpath(m_cacheFolder))
        return nullptr;

    // One user collection per shipped one, so two courses on one machine
    // never mix their manuals.
    const QByteArray key = QCryptographicHash::hash(m_collection.toUtf8(), QCryptographicHash::Md5).toHex().left(12);
    // The name is the shipped base name, a dash, 12 hex digits of the MD5 of its absolute path,
    // then ".qhc". For example, .../help/Vantrel.qhc becomes Vantrel-<12 hex>.qhc in the cache
    // folder.
    const QString user = QDir(m_cacheFolder).filePath(QFileInfo(m_collection).completeBaseName() + QLatin1Char('-') +
                                                      QString::fromLatin1(key) + QStringLiteral(".qhc"));
    auto* engine = new QHelpEngine(user, this);
    engine->setReadOnly(false); // engines open read-only unless told
    engine->setUsesFilterEngine(true);
    engine->searchEngine(); // made now, so it indexes what setting up registers
    if (!engine->setupData()) {
        delete engine;
        return nullptr;
    }

    // A manual is registered again when its file moved or was rebuilt.
    QStringList wanted;
    bool changed = false;
    for (const QString& file : manuals) {
        const QString ns = QHelpEngineCore::namespaceName(file);
        wanted << ns;
        // The stamp is the path plus the modification time. A manual rebuilt in place gets a new
        // time and is registered again. A failed registration stores no stamp, so it is tried
        // again on the next run.
        const QString stamp =
            file + QLatin1Char('|') + QString::number(QFileInfo(file).lastModified().toMSecsSinceEpoch());
        const QString stampKey = QStringLiteral("quarvel/") + ns;
        if (engine->registeredDocumentations().contains(ns)) {
            if (engine->customValue(stampKey).toString() == stamp)
                continue;
            engine->unregisterDocumentation(ns);
        }
        if (engine->registerDocumentation(file)) {
            engine->setCustomValue(stampKey, stamp);
            changed = true;
        }
    }
    // Namespaces the shipped collection no longer names are removed from the user's collection.
    for (const QString& ns : engine->registeredDocumentations())
        if (!wanted.contains(ns)) {
            engine->unregisterDocumentation(ns);
            changed = true;
        }
    // Setting up and reindexing happen only after a change, so reopening an unchanged manual skips
    // the indexing work.
    if (changed) {
        engine->setupData();
        engine->searchEngine()->reindexDocumentation();
    }
    if (engine->registeredDocumentations().isEmpty()) {
        delete engine;
        return nullptr;
    }
    m_engine = engine;
    return m_engine;
}

THelpFrm* THelpSystem::EnsureWindow() {
    if (m_window)
        return m_window;
    QHelpEngine* engine = Engine();
    if (!engine)
        return nullptr;
    // The manual's first page is its index.html.
    QUrl home;
    const QStringList manuals = engine->registeredDocumentations();
    // Engine() has guaranteed at least one registered manual. Among the first manual's html files
    // named index.html, the shortest path wins: doc/index.html beats doc/sub/index.html. With
    // none, home stays empty and ShowPage ignores it.
    for (const QUrl& url : engine->files(manuals.first(), QString(), QStringLiteral("html")))
        if (url.fileName() == QLatin1String("index.html") && (home.isEmpty() || url.path().size() < home.path().size()))
            home = url;
    // The window has no parent. m_window is a QPointer, so if the window is deleted elsewhere a
    // new one is made on the next call.
    m_window = new THelpFrm(engine, m_title, home);
    // Closing the program's own window ends the program, help or no help.
    m_window->setAttribute(Qt::WA_QuitOnClose, false);
    return m_window;
}

namespace {
void Raise(QWidget* w) {
    w->show();
    w->raise();
    w->activateWindow();
}
} // namespace

void THelpSystem::ShowContents() {
    THelpFrm* w = EnsureWindow();
    if (!w)
        return;
    w->ShowTab(THelpFrm::ContentsTab);
    // Always returns to the home page, even when another page was open.
    w->ShowPage(w->Home());
    Raise(w);
}

void THelpSystem::ShowIndex(const QString& keyword) {
    THelpFrm* w = EnsureWindow();
    if (!w)
        return;
    // Keeps the page already shown and falls back to home only when nothing has been shown yet.
    if (w->CurrentPage().isEmpty())
        w->ShowPage(w->Home());
    w->ShowIndexFor(keyword);
    Raise(w);
}

bool THelpSystem::ShowKeyword(const QString& keyword) {
    QHelpEngine* engine = Engine();
    if (!engine)
        return false;
    // The keyword is checked before the window is made, so an unknown keyword opens no window.
    // With several matches, the first page is shown.
    const QList<QHelpLink> links = engine->documentsForKeyword(keyword);
    if (links.isEmpty())
        return false;
    THelpFrm* w = EnsureWindow();
    if (!w)
        return false;
    w->ShowTab(THelpFrm::ContentsTab);
    w->ShowPage(links.first().url);
    Raise(w);
    return true;
}

} // namespace quarvel
