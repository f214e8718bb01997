/*
 * TCoursePage installs the network guard on its profile and passes each main-frame navigation
 * through the owner's filter. TCourseView shows such pages and records the link the current page
 * reports under the pointer. Because the engine draws in a child widget, the view filters that
 * child's events and emits LinkPressed when a button goes down over a link.
 */
#include "browser/courseview.h"

#include "browser/networkguard.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>

namespace quarvel {

TCoursePage::TCoursePage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent) {
    GuardProfile(profile);
}

bool TCoursePage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
    // Sub-frame navigations, and every navigation made before a filter is set, go ahead.
    if (!isMainFrame || !m_filter)
        return true;
    return m_filter(url);
}

TCourseView::TCourseView(QWidget* parent) : QWebEngineView(parent) {
    setAcceptDrops(false);
}

void TCourseView::ShowPage(QWebEnginePage* page) {
    setPage(page);
    // The link reported by the previous page no longer applies.
    m_hoveredLink = QUrl();
    connect(page, &QWebEnginePage::linkHovered, this, [this, page](const QUrl& url) {
        // The old page stays connected after being replaced, so only reports from the page
        // currently shown are kept.
        if (page == this->page())
            m_hoveredLink = url;
    });
}

bool TCourseView::event(QEvent* e) {
    // The web engine draws the page in a child widget of its own, which
    // receives the mouse.
    if (e->type() == QEvent::ChildAdded)
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(e)->child()))
            child->installEventFilter(this);
    return QWebEngineView::event(e);
}

bool TCourseView::eventFilter(QObject* watched, QEvent* e) {
    // The press is only reported, never consumed: it still goes on to the engine.
    if (e->type() == QEvent::MouseButtonPress && !m_hoveredLink.isEmpty())
        emit LinkPressed();
    return QWebEngineView::eventFilter(watched, e);
}

void TCourseView::contextMenuEvent(QContextMenuEvent* e) {
    // The base menu is shown only when there is no handler or the handler returns false.
    if (ContextMenuHandler && ContextMenuHandler(e))
        return;
    QWebEngineView::contextMenuEvent(e);
}

void TCourseView::dragEnterEvent(QDragEnterEvent* e) { e->ignore(); }
void TCourseView::dropEvent(QDropEvent* e) { e->ignore(); }

} // namespace quarvel
