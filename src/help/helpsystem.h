#pragma once
// A program's manual: a compiled Qt help collection shipped in the course
// folder ("help/Vantrel.qhc" with its "Vantrel.qch"). The shipped files may
// sit where the user cannot write, so the manuals are registered in a
// collection of the user's own in the cache folder, which also keeps the
// full-text search index.

#include "help/helpfrm.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

class QHelpEngine;

namespace quarvel {

// The first of `roots` that holds `relative` (any letter case), as an
// absolute path; empty when none does.
QString FindHelpCollection(const QStringList& roots, const QString& relative);

class THelpSystem : public QObject {
    Q_OBJECT
public:
    // `collection`: the shipped .qhc (missing or empty: no help). `title`:
    // the help window's caption. `cacheFolder`: where the user's own
    // collection and search index go (default: the user's cache folder).
    THelpSystem(const QString& collection, const QString& title, QObject* parent = nullptr,
                const QString& cacheFolder = QString());
    ~THelpSystem() override;

    // Whether the shipped collection exists: decided once, when made.
    bool Available() const { return m_available; }
    QString CollectionFile() const { return m_collection; }

    // The window on its contents, at the manual's first page.
    void ShowContents();
    // The window on its keyword index, the keyword box holding `keyword`.
    void ShowIndex(const QString& keyword = QString());
    // The page of `keyword`; false (and nothing shown) when no page has it.
    bool ShowKeyword(const QString& keyword);

    // The engine on the user's collection, set up on first use; null when
    // the help is missing or cannot be opened.
    QHelpEngine* Engine();
    // The window, once something has shown it.
    THelpFrm* Window() const { return m_window; }

private:
    THelpFrm* EnsureWindow();

    QString m_collection;
    QString m_title;
    QString m_cacheFolder;
    bool m_available = false;
    bool m_engineTried = false;
    QHelpEngine* m_engine = nullptr;
    QPointer<THelpFrm> m_window;
};

} // namespace quarvel
