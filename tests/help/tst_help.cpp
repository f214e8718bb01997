// The manuals as compiled into bin/help and the help window that shows them.

#include "help/helpfrm.h"
#include "help/helpsystem.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchResult>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace quarvel;

namespace {
// Every manual the tests read is taken from this folder, the one QUARVEL_HELP_DIR names at build
// time.
const QString kHelpDir = QStringLiteral(QUARVEL_HELP_DIR);

// Gives the collection file of a shipped manual, for example "Vantrel" becomes
// kHelpDir/Vantrel.qhc.
QString Shipped(const QString& name) { return kHelpDir + QLatin1Char('/') + name + QStringLiteral(".qhc"); }

// Copies a manual's two files into `dir`/help.
void CopyManual(const QString& name, const QString& dir) {
    // The help subfolder has to exist before QFile::copy can write into it, and QFile::copy does
    // not overwrite an existing file, so `dir` should not already hold the manual.
    QDir().mkpath(dir + QStringLiteral("/help"));
    // The collection file and its documentation file are copied as a pair. A failed copy marks the
    // test failed and returns from this helper only, so the caller carries on.
    for (const char* ext : {".qhc", ".qch"})
        QVERIFY(QFile::copy(kHelpDir + QLatin1Char('/') + name + QLatin1String(ext),
                            dir + QStringLiteral("/help/") + name + QLatin1String(ext)));
}

// Pages are compared by file name alone, so the namespace and folder parts of a help URL play no
// part in the check.
QString PageName(const QUrl& url) { return url.fileName(); }

// QUARVEL_SHOT_DIR=DIR saves the windows the tests show there.
void Shot(QWidget* w, const QString& name) {
    // With the variable unset or empty, nothing is saved and no time is spent.
    const QString dir = qEnvironmentVariable("QUARVEL_SHOT_DIR");
    if (!dir.isEmpty()) {
        // This gives the window 200 ms to paint before it is grabbed.
        QTest::qWait(200);
        w->grab().save(dir + QLatin1Char('/') + name);
    }
}

// All top-level widgets are scanned, not one THelpSystem's window, so a help window opened by any
// system still counts.
bool AnyHelpWindowShown() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<THelpFrm*>(w) && w->isVisible())
            return true;
    return false;
}
} // namespace

// Each test builds its own THelpSystem with its own subfolder of m_cache as the last argument.
// Results from one test therefore do not carry over to the next, except where a test reuses a
// subfolder on purpose.
class TestHelp : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void manualIsComplete_data();
    void manualIsComplete();
    void keywordOpensItsPage_data();
    void keywordOpensItsPage();
    void contentsOpenOnTheFirstPage_data();
    void contentsOpenOnTheFirstPage();
    void missingHelpShowsNothing_data();
    void missingHelpShowsNothing();
    void keywordIndex();
    void fullTextSearch_data();
    void fullTextSearch();
    void readOnlyInstallation();
    void rebuiltManualIsReadAfresh();
    void findCollection_data();
    void findCollection();
    void linksBetweenPages();

private:
    // Removed with the test object. Each test appends its own name to this path.
    QTemporaryDir m_cache;
};

void TestHelp::initTestCase() {
    // Test mode points QStandardPaths at test locations, so the user's real folders are not
    // touched.
    QStandardPaths::setTestModeEnabled(true);
    // If the build has no compiled manuals, the run fails here, before any test starts.
    QVERIFY(QFile::exists(Shipped(QStringLiteral("Vantrel"))));
    QVERIFY(QFile::exists(Shipped(QStringLiteral("Pellinor"))));
}

void TestHelp::manualIsComplete_data() {
    QTest::addColumn<QString>("name");
    // This is the least number of HTML pages the manual must hold.
    QTest::addColumn<int>("minimumPages");
    QTest::newRow("Vantrel") << QStringLiteral("Vantrel") << 12;
    QTest::newRow("Prelox") << QStringLiteral("Pellinor") << 9;
}

// Every page of the contents is in the manual with a title and real text,
// every picture and page it names is there too, and no page is unfinished.
void TestHelp::manualIsComplete() {
    QFETCH(QString, name);
    QFETCH(int, minimumPages);
    // The arguments are the collection, the window title (checked in contentsOpenOnTheFirstPage),
    // no parent, and a folder of this test's own under m_cache.
    THelpSystem help(Shipped(name), name, nullptr, m_cache.path() + QStringLiteral("/complete-") + name);
    QHelpEngine* engine = help.Engine();
    QVERIFY(engine);
    const QStringList manuals = engine->registeredDocumentations();
    // The collection must register exactly one documentation.
    QCOMPARE(manuals.size(), 1);
    // The filter attributes are empty and the extension is "html", so every HTML page of that
    // documentation is listed.
    const QList<QUrl> pages = engine->files(manuals.first(), QString(), QStringLiteral("html"));
    QVERIFY2(pages.size() >= minimumPages, qPrintable(QString::number(pages.size())));
    static const QRegularExpression unfinished(QStringLiteral("TODO|FIXME|lorem|placeholder|to be written|XXX"),
                                               QRegularExpression::CaseInsensitiveOption);
    // Captures relative src and href values and drops any fragment. For example,
    // href="view3d.html#a" gives "view3d.html". Values with a colon, such as http: or mailto:
    // links, do not match. A bare "#top" does not match either, because at least one character
    // must come before the '#'.
    static const QRegularExpression refs(QStringLiteral("(?:src|href)=\"([^\"#:]+)(?:#[^\"]*)?\""));
    for (const QUrl& page : pages) {
        const QString html = QString::fromUtf8(engine->fileData(page));
        QVERIFY2(!html.contains(unfinished), qPrintable(page.toString()));
        QTextDocument doc;
        doc.setHtml(html);
        // Measured after simplified(), so whitespace and markup don't count toward the 400
        // characters.
        QVERIFY2(doc.toPlainText().simplified().size() > 400, qPrintable(page.toString()));
        // The title comes from the page's <title> element.
        QVERIFY2(!doc.metaInformation(QTextDocument::DocumentTitle).isEmpty(), qPrintable(page.toString()));
        for (auto m = refs.globalMatch(html); m.hasNext();) {
            // Resolved against the page's own URL, so "img/a.png" named in ".../doc/x.html"
            // becomes ".../doc/img/a.png". Empty data means that file is not in the manual.
            const QUrl target = page.resolved(QUrl(m.next().captured(1)));
            QVERIFY2(!engine->fileData(target).isEmpty(),
                     qPrintable(page.fileName() + QStringLiteral(" names ") + target.toString()));
        }
    }
}

void TestHelp::keywordOpensItsPage_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("page");
    // F1 in Vantrel: "screen" with a topic on show, "index" before.
    QTest::newRow("screen") << QStringLiteral("Vantrel") << QStringLiteral("screen") << QStringLiteral("screen.html");
    QTest::newRow("index") << QStringLiteral("Vantrel") << QStringLiteral("index") << QStringLiteral("topicindex.html");
    QTest::newRow("protractor") << QStringLiteral("Vantrel") << QStringLiteral("protractor")
                                << QStringLiteral("view3d.html");
    QTest::newRow("prelox pictures") << QStringLiteral("Pellinor") << QStringLiteral("pictures")
                                     << QStringLiteral("pictures.html");
    // An empty page means no page is expected. ShowKeyword must then return false and open no
    // window.
    QTest::newRow("unknown") << QStringLiteral("Vantrel") << QStringLiteral("no such keyword") << QString();
}

void TestHelp::keywordOpensItsPage() {
    QFETCH(QString, name);
    QFETCH(QString, keyword);
    QFETCH(QString, page);
    THelpSystem help(Shipped(name), name, nullptr, m_cache.path() + QStringLiteral("/kw-") + name);
    QVERIFY(help.Available());
    // ShowKeyword's result has to match whether this row expects a page.
    QCOMPARE(help.ShowKeyword(keyword), !page.isEmpty());
    if (page.isEmpty()) {
        QVERIFY(!AnyHelpWindowShown());
        return;
    }
    QVERIFY(help.Window() && help.Window()->isVisible());
    QCOMPARE(PageName(help.Window()->CurrentPage()), page);
    // The page itself is on show, not an empty view.
    QVERIFY(help.Window()->Browser()->toPlainText().size() > 200);
}

void TestHelp::contentsOpenOnTheFirstPage_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::newRow("Vantrel") << QStringLiteral("Vantrel") << QStringLiteral("Welcome to Quarvel");
    QTest::newRow("Prelox") << QStringLiteral("Pellinor") << QStringLiteral("Prelox, the question editor");
}

void TestHelp::contentsOpenOnTheFirstPage() {
    QFETCH(QString, name);
    QFETCH(QString, title);
    // The title given here is "<name> Help", and the window title is compared with it below.
    THelpSystem help(Shipped(name), name + QStringLiteral(" Help"), nullptr,
                     m_cache.path() + QStringLiteral("/contents-") + name);
    help.ShowContents();
    THelpFrm* w = help.Window();
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->windowTitle(), name + QStringLiteral(" Help"));
    // Contents opens on the contents tab, whatever tab was current before.
    QCOMPARE(w->Tabs()->currentIndex(), int(THelpFrm::ContentsTab));
    QCOMPARE(PageName(w->CurrentPage()), QStringLiteral("index.html"));
    QCOMPARE(w->Browser()->documentTitle(), title);
    // The manual's style sheet reaches the page: the heading in its blue.
    QTextCursor heading(w->Browser()->document());
    // A cursor's charFormat is that of the character before it, so the cursor moves one step to
    // read the heading's first character.
    heading.movePosition(QTextCursor::NextCharacter);
    QCOMPARE(heading.block().text(), title);
    QCOMPARE(heading.charFormat().foreground().color(), QColor(0x1f, 0x4e, 0x8c));
    // The tree fills in behind and marks the page on show.
    QHelpContentWidget* tree = help.Engine()->contentWidget();
    QTRY_VERIFY(tree->model()->rowCount() > 0);
    // The tree's current entry and its first row must have the same text, which means the first
    // page is marked.
    QTRY_COMPARE(tree->currentIndex().data().toString(), tree->model()->index(0, 0).data().toString());
    // Expanding the tree only affects the screenshot.
    tree->expandAll();
    Shot(w, QStringLiteral("help-contents-") + name + QStringLiteral(".png"));
    // A second Contents goes back to the first page.
    w->ShowPage(help.Engine()->documentsForKeyword(QStringLiteral("print")).value(0).url);
    // This proves the "print" page moved the view away, so the next check shows that Contents
    // brings it back.
    QVERIFY(PageName(w->CurrentPage()) != QStringLiteral("index.html"));
    help.ShowContents();
    QCOMPARE(PageName(w->CurrentPage()), QStringLiteral("index.html"));
}

void TestHelp::missingHelpShowsNothing_data() {
    QTest::addColumn<QString>("collection");
    QTest::newRow("no file named") << QString();
    QTest::newRow("file missing") << QStringLiteral("/nonexistent/help/Vantrel.qhc");
    // The file exists but is an HTML page, not a help collection.
    QTest::newRow("not a collection") << QStringLiteral(QUARVEL_HELP_DIR "/../HTML/index.html");
}

// Nothing opens, nothing is reported: the callers disable their items.
void TestHelp::missingHelpShowsNothing() {
    QFETCH(QString, collection);
    // All three rows share one cache folder, because none of them is expected to create anything
    // in it.
    THelpSystem help(collection, QStringLiteral("Help"), nullptr, m_cache.path() + QStringLiteral("/missing"));
    help.ShowContents();
    help.ShowIndex();
    QVERIFY(!help.ShowKeyword(QStringLiteral("screen")));
    QVERIFY(!help.Window());
    QVERIFY(!AnyHelpWindowShown());
    // No engine exists when the collection can't be used, so callers can test Engine() to see
    // whether help is there.
    QVERIFY(!help.Engine());
}

// "Search for help on": the keyword index with an empty keyword; typing
// narrows the list and Enter opens the keyword's page.
void TestHelp::keywordIndex() {
    THelpSystem help(Shipped(QStringLiteral("Vantrel")), QStringLiteral("Vantrel Help"), nullptr,
                     m_cache.path() + QStringLiteral("/index"));
    help.ShowIndex();
    THelpFrm* w = help.Window();
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->Tabs()->currentIndex(), int(THelpFrm::IndexTab));
    // The index opens with an empty keyword, which lists every entry.
    QVERIFY(w->IndexEdit()->text().isEmpty());
    // The window has to be active before the keyword field can hold focus.
    QVERIFY(QTest::qWaitForWindowActive(w));
    // Focus goes to the keyword field, so the keyClicks below type into it.
    QTRY_VERIFY(w->IndexEdit()->hasFocus());
    QHelpIndexWidget* index = help.Engine()->indexWidget();
    // The index model fills in after the window opens, so the test waits for more than 50 entries.
    QTRY_VERIFY(index->model()->rowCount() > 50);
    QTest::keyClicks(w->IndexEdit(), QStringLiteral("a"));
    // Typing "a" leaves fewer than 50 entries, and "antialias" then leaves just one.
    QTRY_VERIFY(index->model()->rowCount() < 50);
    QTest::keyClicks(w->IndexEdit(), QStringLiteral("ntialias"));
    QTRY_COMPARE(index->model()->rowCount(), 1);
    // Return opens the one remaining entry's page.
    QTest::keyClick(w->IndexEdit(), Qt::Key_Return);
    QTRY_COMPARE(PageName(w->CurrentPage()), QStringLiteral("menus.html"));
    // setText replaces the text rather than adding to it, so only "s" filters the list.
    w->IndexEdit()->setText(QStringLiteral("s"));
    QTRY_VERIFY(index->model()->rowCount() > 5);
    Shot(w, QStringLiteral("help-index.png"));
}

void TestHelp::fullTextSearch_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("page");
    QTest::newRow("Vantrel, one page") << QStringLiteral("Vantrel") << QStringLiteral("whiteboard")
                                       << QStringLiteral("settings.html");
    QTest::newRow("Vantrel, driver") << QStringLiteral("Vantrel") << QStringLiteral("processor")
                                     << QStringLiteral("helpabout.html");
    QTest::newRow("Prelox") << QStringLiteral("Pellinor") << QStringLiteral("British")
                            << QStringLiteral("spelling.html");
}

// The search tab finds pages by the words in them, once the manual is indexed.
void TestHelp::fullTextSearch() {
    QFETCH(QString, name);
    QFETCH(QString, words);
    QFETCH(QString, page);
    THelpSystem help(Shipped(name), name, nullptr, m_cache.path() + QStringLiteral("/search-") + name);
    QHelpEngine* engine = help.Engine();
    QVERIFY(engine);
    // The search below goes through the window, and ShowContents is what creates it.
    help.ShowContents();
    QHelpSearchEngine* search = engine->searchEngine();
    // Indexing runs in the background after set-up; a finished index answers.
    QSignalSpy done(search, &QHelpSearchEngine::searchingFinished);
    // Every round clears the spy, searches, and waits up to 5 s for searchingFinished. A search
    // made before indexing is done finds nothing, so the round is retried until it finds results
    // or 60 s have passed.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            done.clear();
            help.Window()->Search(words);
            return done.wait(5000) && search->searchResultCount() > 0;
        }(),
        60000);
    // A search switches the window to its search tab.
    QCOMPARE(help.Window()->Tabs()->currentIndex(), int(THelpFrm::SearchTab));
    QStringList found;
    // All results are gathered by file name, so the failure message lists every page found.
    for (const QHelpSearchResult& r : search->searchResults(0, search->searchResultCount()))
        found << r.url().fileName();
    QVERIFY2(found.contains(page), qPrintable(found.join(QLatin1Char(' '))));
    // Each result with the expected file name is opened in turn, and the last one opened stays on
    // show.
    for (const QHelpSearchResult& r : search->searchResults(0, search->searchResultCount()))
        if (r.url().fileName() == page)
            help.Window()->ShowPage(r.url());
    QCOMPARE(PageName(help.Window()->CurrentPage()), page);
    // The page's stem names the picture, so "settings.html" gives
    // help-search-Vantrel-settings.png.
    Shot(help.Window(), QStringLiteral("help-search-") + name + QStringLiteral("-") + page.section(QLatin1Char('.'), 0, 0) +
                            QStringLiteral(".png"));
}

// Installed where the user may not write: the manual still opens, its
// search index goes to the user's cache.
void TestHelp::readOnlyInstallation() {
    QTemporaryDir dir;
    CopyManual(QStringLiteral("Vantrel"), dir.path());
    const QString shipped = dir.path() + QStringLiteral("/help/Vantrel.qhc");
    // The collection's bytes are read before the run, so the test can show later that it was not
    // written.
    const QByteArray before = [&] {
        QFile f(shipped);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // Both manual files become read-only for everyone.
    for (const QString& f : {shipped, dir.path() + QStringLiteral("/help/Vantrel.qch")})
        QFile::setPermissions(f, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    // Without write permission on the folder, nothing new can be created beside the manual. Read
    // and execute permission still let it be listed.
    QFile::setPermissions(dir.path() + QStringLiteral("/help"),
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    {
        // The inner scope destroys the help system before the files are checked.
        THelpSystem help(shipped, QStringLiteral("Vantrel Help"), nullptr, m_cache.path() + QStringLiteral("/ro"));
        QVERIFY(help.ShowKeyword(QStringLiteral("screen")));
        QCOMPARE(PageName(help.Window()->CurrentPage()), QStringLiteral("screen.html"));
    }
    QFile f(shipped);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The shipped collection is byte for byte what it was.
    QCOMPARE(f.readAll(), before);
    // Hidden entries are listed too, so any index or lock file written beside the manual would
    // raise the count above the two copied files.
    QCOMPARE(QDir(dir.path() + QStringLiteral("/help")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                 .size(),
             2);
    // Write permission is given back so QTemporaryDir can delete the folder.
    QFile::setPermissions(dir.path() + QStringLiteral("/help"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The user's collection follows the shipped manual when it is rebuilt in
// place: the old pages go, the new ones come.
void TestHelp::rebuiltManualIsReadAfresh() {
    QTemporaryDir dir;
    CopyManual(QStringLiteral("Vantrel"), dir.path());
    const QString shipped = dir.path() + QStringLiteral("/help/Vantrel.qhc");
    // Both systems below use this same folder, so the second one finds what the first one
    // registered.
    const QString cache = m_cache.path() + QStringLiteral("/rebuilt");
    {
        THelpSystem help(shipped, QStringLiteral("Help"), nullptr, cache);
        // The first system registers the Vantrel manual's pages in the user's collection.
        QVERIFY(help.ShowKeyword(QStringLiteral("protractor")));
    }
    // Other contents under the same name, written later.
    const QString qch = dir.path() + QStringLiteral("/help/Vantrel.qch");
    QVERIFY(QFile::remove(qch));
    // The new documentation file keeps the old name but holds the Pellinor documentation.
    QVERIFY(QFile::copy(kHelpDir + QStringLiteral("/Pellinor.qch"), qch));
    QFile touched(qch);
    QVERIFY(touched.open(QIODevice::ReadWrite));
    // The new file is dated a minute ahead, so it is surely later than anything the first system
    // wrote.
    QVERIFY(touched.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    touched.close();

    THelpSystem help(shipped, QStringLiteral("Help"), nullptr, cache);
    QVERIFY(help.ShowKeyword(QStringLiteral("pictures")));
    QCOMPARE(PageName(help.Window()->CurrentPage()), QStringLiteral("pictures.html"));
    // The old manual's keyword must be gone, not just joined by the new ones.
    QVERIFY(!help.ShowKeyword(QStringLiteral("protractor")));
    // Only the new documentation's namespace is still registered.
    QCOMPARE(help.Engine()->registeredDocumentations(), QStringList{QStringLiteral("org.brantock.quarvel.prelox")});
}

void TestHelp::findCollection_data() {
    QTest::addColumn<QStringList>("files"); // made under roots "a" and "b"
    QTest::addColumn<QString>("found");     // relative to the temporary folder
    QTest::newRow("in the first root") << QStringList{"a/help/Vantrel.qhc", "b/help/Vantrel.qhc"}
                                       << QStringLiteral("a/help/Vantrel.qhc");
    QTest::newRow("only in the second") << QStringList{"b/help/Vantrel.qhc"} << QStringLiteral("b/help/Vantrel.qhc");
    QTest::newRow("any letter case") << QStringList{"a/Help/VANTREL.QHC"} << QStringLiteral("a/Help/VANTREL.QHC");
    // The trailing slash makes a folder named Vantrel.qhc under "a", which is passed over in
    // favour of the file under "b".
    QTest::newRow("a folder of that name") << QStringList{"a/help/Vantrel.qhc/", "b/help/Vantrel.qhc"}
                                           << QStringLiteral("b/help/Vantrel.qhc");
    // With no match, the expected result is an empty string.
    QTest::newRow("nowhere") << QStringList{"a/help/Other.qhc"} << QString();
}

void TestHelp::findCollection() {
    QFETCH(QStringList, files);
    QFETCH(QString, found);
    QTemporaryDir dir;
    for (const QString& f : files) {
        const QString path = dir.filePath(f);
        // Rows ending in '/' become folders, not files.
        if (f.endsWith(QLatin1Char('/'))) {
            QVERIFY(QDir().mkpath(path));
            continue;
        }
        // Opening each file for writing creates it empty; it only needs to exist.
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // An empty root comes first in the list, and every row expects it to give no result.
    const QString result =
        FindHelpCollection({QString(), dir.filePath(QStringLiteral("a")), dir.filePath(QStringLiteral("b"))},
                           QStringLiteral("help/Vantrel.qhc"));
    // The expected path is made absolute, the same way a found path is compared.
    QCOMPARE(result, found.isEmpty() ? QString() : QFileInfo(dir.filePath(found)).absoluteFilePath());
}

// A link in a page opens its page in the window; Back returns.
void TestHelp::linksBetweenPages() {
    THelpSystem help(Shipped(QStringLiteral("Vantrel")), QStringLiteral("Vantrel Help"), nullptr,
                     m_cache.path() + QStringLiteral("/links"));
    help.ShowContents();
    THelpFrm* w = help.Window();
    // The signal is emitted directly, as a click on a relative link would do, so no mouse or
    // layout is needed.
    emit w->Browser()->anchorClicked(QUrl(QStringLiteral("tests.html")));
    QCOMPARE(PageName(w->CurrentPage()), QStringLiteral("tests.html"));
    // backward() goes back through the browser's own history, and the window has to report the
    // page it returns to.
    w->Browser()->backward();
    QCOMPARE(PageName(w->CurrentPage()), QStringLiteral("index.html"));
}

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
