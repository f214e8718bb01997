/*
 * Builds a help window around a QHelpEngine, with tabs for contents, keyword index and full-text
 * search on the left and a QTextBrowser on the right that reads qthelp: pages from the engine.
 * Every way of choosing a page (contents tree, index, search results, Home) ends in ShowPage,
 * which maps the URL through the engine's findFile before setting the browser's source. The
 * browser's sourceChanged signal then drives MarkInContents, which selects that page in the
 * contents tree. The browser does not follow links itself: LinkClicked resolves each one, scrolls
 * within the current page, loads other qthelp pages, or hands any other scheme to the desktop.
 */
#include "help/helpfrm.h"

#include <QAction>
#include <QDesktopServices>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolBar>
#include <QVBoxLayout>

namespace quarvel {

THelpBrowser::THelpBrowser(QHelpEngine* engine, QWidget* parent) : QTextBrowser(parent), m_engine(engine) {
    setObjectName(QStringLiteral("HelpBrowser"));
    // Pages open here, other addresses in the user's browser: see THelpFrm.
    setOpenLinks(false);
}

// Only qthelp: addresses come from the engine. Images are returned as raw bytes and everything
// else as decoded text, so a file the engine lacks comes back as an empty page.
QVariant THelpBrowser::loadResource(int type, const QUrl& name) {
    if (name.scheme() != QLatin1String("qthelp"))
        return QTextBrowser::loadResource(type, name);
    const QByteArray bytes = m_engine->fileData(name);
    if (type == QTextDocument::ImageResource)
        return bytes;
    // Pages and style sheets are written in UTF-8.
    return QString::fromUtf8(bytes);
}

THelpFrm::THelpFrm(QHelpEngine* engine, const QString& title, const QUrl& home, QWidget* parent)
    : QMainWindow(parent), m_engine(engine), m_home(home) {
    setObjectName(QStringLiteral("HelpFrm"));
    setWindowTitle(title);
    resize(960, 680);

    auto* split = new QSplitter(this);
    m_tabs = new QTabWidget(split);
    m_tabs->setObjectName(QStringLiteral("HelpTabs"));

    QHelpContentWidget* contents = engine->contentWidget();
    m_tabs->addTab(contents, QStringLiteral("Contents"));
    // The tree hands over a URL that ShowPage can use directly.
    connect(contents, &QHelpContentWidget::linkActivated, this, &THelpFrm::ShowPage);
    // The tree fills in on its own after the engine is set up.
    connect(engine->contentModel(), &QHelpContentModel::contentsCreated, this,
            [this] { MarkInContents(CurrentPage()); });

    auto* indexPage = new QWidget(m_tabs);
    auto* indexLayout = new QVBoxLayout(indexPage);
    indexLayout->addWidget(new QLabel(QStringLiteral("Type in the keyword to find:"), indexPage));
    m_indexEdit = new QLineEdit(indexPage);
    m_indexEdit->setObjectName(QStringLiteral("IndexEdit"));
    m_indexEdit->setClearButtonEnabled(true);
    indexLayout->addWidget(m_indexEdit);
    QHelpIndexWidget* index = engine->indexWidget();
    indexLayout->addWidget(index, 1);
    m_tabs->addTab(indexPage, QStringLiteral("Index"));
    // Each keystroke narrows the list. Return activates the current entry, which emits
    // documentActivated for one document or documentsActivated for several.
    connect(m_indexEdit, &QLineEdit::textChanged, index, [index](const QString& text) { index->filterIndices(text); });
    connect(m_indexEdit, &QLineEdit::returnPressed, index, &QHelpIndexWidget::activateCurrentItem);
    connect(index, &QHelpIndexWidget::documentActivated, this,
            [this](const QHelpLink& link, const QString&) { ShowPage(link.url); });
    // When a keyword names several documents, the first is shown and no choice is offered.
    connect(index, &QHelpIndexWidget::documentsActivated, this,
            [this](const QList<QHelpLink>& links, const QString&) {
                if (!links.isEmpty())
                    ShowPage(links.first().url);
            });

    QHelpSearchEngine* search = engine->searchEngine();
    auto* searchPage = new QWidget(m_tabs);
    auto* searchLayout = new QVBoxLayout(searchPage);
    searchLayout->addWidget(search->queryWidget());
    searchLayout->addWidget(search->resultWidget(), 1);
    m_tabs->addTab(searchPage, QStringLiteral("Search"));
    // The search runs on the text currently in the query widget, not on any saved text.
    connect(search->queryWidget(), &QHelpSearchQueryWidget::search, this,
            [search] { search->search(search->queryWidget()->searchInput()); });
    connect(search->resultWidget(), &QHelpSearchResultWidget::requestShowLink, this, &THelpFrm::ShowPage);

    auto* right = new QWidget(split);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(right);
    bar->setObjectName(QStringLiteral("HelpToolbar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_browser = new THelpBrowser(engine, right);
    QAction* back = bar->addAction(QStringLiteral("Back"), m_browser, &QTextBrowser::backward);
    QAction* forward = bar->addAction(QStringLiteral("Forward"), m_browser, &QTextBrowser::forward);
    bar->addAction(QStringLiteral("Home"), this, [this] { ShowPage(m_home); });
    // Both buttons start disabled; the browser's history signals enable them once there is
    // somewhere to go.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    // anchorClicked reaches LinkClicked only because the constructor turned off setOpenLinks.
    connect(m_browser, &QTextBrowser::anchorClicked, this, &THelpFrm::LinkClicked);
    // This also fires for Back, Forward and followed links, so the tree stays on the shown page
    // whichever way it was reached.
    connect(m_browser, &QTextBrowser::sourceChanged, this, &THelpFrm::MarkInContents);
    rightLayout->addWidget(bar);
    rightLayout->addWidget(m_browser, 1);

    split->addWidget(m_tabs);
    split->addWidget(right);
    // Stretch factor 1 on the right pane gives it any extra width when the window grows; 280 + 680
    // matches the initial 960-pixel width.
    split->setStretchFactor(1, 1);
    split->setSizes({280, 680});
    setCentralWidget(split);
}

QUrl THelpFrm::CurrentPage() const { return m_browser->source(); }

// An empty URL does nothing. When findFile returns an invalid URL because the engine does not know
// the file, the URL is shown as given.
void THelpFrm::ShowPage(const QUrl& url) {
    if (url.isEmpty())
        return;
    const QUrl found = m_engine->findFile(url);
    m_browser->setSource(found.isValid() ? found : url);
}

void THelpFrm::ShowTab(TTab tab) { m_tabs->setCurrentIndex(tab); }

void THelpFrm::ShowIndexFor(const QString& keyword) {
    // The tab is switched before the text is set, so the textChanged filter runs on a visible
    // index.
    ShowTab(IndexTab);
    m_indexEdit->setText(keyword);
    m_indexEdit->setFocus();
}

void THelpFrm::Search(const QString& text) {
    ShowTab(SearchTab);
    QHelpSearchEngine* search = m_engine->searchEngine();
    // The text is placed in the box so the user sees what was searched, and the search is then run
    // directly.
    search->queryWidget()->setSearchInput(text);
    search->search(text);
}

void THelpFrm::MarkInContents(const QUrl& url) {
    QHelpContentWidget* contents = m_engine->contentWidget();
    // Contents entries are whole pages, so the fragment is dropped: ".../page.html#sec" is looked
    // up as ".../page.html". An unknown page leaves the selection unchanged.
    const QModelIndex at = contents->indexOf(url.adjusted(QUrl::RemoveFragment));
    if (at.isValid())
        contents->setCurrentIndex(at);
}

void THelpFrm::LinkClicked(const QUrl& url) {
    const QUrl target = m_browser->source().resolved(url);
    if (target.scheme() == QLatin1String("qthelp")) {
        if (target.adjusted(QUrl::RemoveFragment) == m_browser->source().adjusted(QUrl::RemoveFragment) &&
            target.hasFragment())
            m_browser->scrollToAnchor(target.fragment());
        else
            ShowPage(target);
        return;
    }
    QDesktopServices::openUrl(target);
}

} // namespace quarvel
