#pragma once
// The course browser: a web view whose page hands every main-frame
// navigation to a filter before it happens, opens no new windows, accepts
// no drops, and lets its owner decide about the context menu.

#include <QWebEnginePage>
#include <QWebEngineView>
#include <functional>

namespace quarvel {

class TCoursePage : public QWebEnginePage {
    Q_OBJECT
public:
    using TFilter = std::function<bool(const QUrl&)>; // false cancels
    explicit TCoursePage(QWebEngineProfile* profile, QObject* parent = nullptr);
    void SetFilter(TFilter filter) { m_filter = std::move(filter); }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

private:
    TFilter m_filter;
};

class TCourseView : public QWebEngineView {
    Q_OBJECT
public:
    explicit TCourseView(QWidget* parent = nullptr);
    // Decides what a right click shows: return true when handled.
    std::function<bool(QContextMenuEvent*)> ContextMenuHandler;
    // setPage(), and the page's reports of the link under the pointer followed.
    void ShowPage(QWebEnginePage* page);
    // The link under the pointer, as the page last reported it (empty: none).
    QUrl HoveredLink() const { return m_hoveredLink; }

signals:
    // A mouse button went down on a link of the page: a page is about to
    // be asked for, before the web engine has worked out which.
    void LinkPressed();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    QUrl m_hoveredLink;
};

} // namespace quarvel
