#pragma once
// The help window: contents, keyword index and full-text search on the left,
// the page on the right, with Back, Forward and Home.

#include <QMainWindow>
#include <QTextBrowser>
#include <QUrl>

class QHelpEngine;
class QLineEdit;
class QTabWidget;

namespace quarvel {

// Shows the pages of the help collection (qthelp: addresses); links to
// outside addresses go to the user's web browser.
class THelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    THelpBrowser(QHelpEngine* engine, QWidget* parent = nullptr);
    QVariant loadResource(int type, const QUrl& name) override;

private:
    QHelpEngine* m_engine;
};

class THelpFrm : public QMainWindow {
    Q_OBJECT
public:
    // The engine must outlive the window.
    THelpFrm(QHelpEngine* engine, const QString& title, const QUrl& home, QWidget* parent = nullptr);

    enum TTab { ContentsTab = 0, IndexTab = 1, SearchTab = 2 };

    // Opens a page of the manual and marks it in the contents.
    void ShowPage(const QUrl& url);
    void ShowTab(TTab tab);
    // The index tab with `keyword` in its box, the keyboard in the box.
    void ShowIndexFor(const QString& keyword);
    // Runs a full-text search and shows the search tab.
    void Search(const QString& text);

    QUrl Home() const { return m_home; }
    QUrl CurrentPage() const;
    THelpBrowser* Browser() const { return m_browser; }
    QTabWidget* Tabs() const { return m_tabs; }
    QLineEdit* IndexEdit() const { return m_indexEdit; }

private:
    void MarkInContents(const QUrl& url);
    void LinkClicked(const QUrl& url);

    QHelpEngine* m_engine;
    QUrl m_home;
    QTabWidget* m_tabs = nullptr;
    QLineEdit* m_indexEdit = nullptr;
    THelpBrowser* m_browser = nullptr;
};

} // namespace quarvel
