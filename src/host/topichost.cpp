/*
 * Runs the steps of a topic selection in a fixed order and manages the experiment panel and its
 * docked toolbar. SelectTopic holds S.Busy for its whole run, so a nested selection and handlers
 * that check Busy do nothing. On a change of topic it resets the animation position, stops the
 * movie, shows one pane, releases the old panel and lets the window set its toolbars. It then
 * builds the 3D scene, a panel or a movie. The panel and toolbar are held through QPointer, so
 * they read null once deleted.
 */
#include "host/topichost.h"

#include "host/globals.h"
#include "host/host.h"
#include "host/moviehost.h"
#include "host/panel.h"
#include "widgets/dock.h"

#include <QAction>
#include <QWidget>

namespace quarvel {

TTopicHost::TTopicHost(TFrameState& state, THost& host, THostPanes& panes, QObject* parent)
    : QObject(parent), S(state), m_host(host), m_panes(panes) {}

// Exactly one pane is visible: 5 shows the view, 1003 the movie and 2004 the panel container.
void TTopicHost::ShowPaneForTopic(std::int32_t id) {
    m_panes.ViewPane()->setVisible(id < 1000);
    m_panes.PanelContainer()->setVisible(id >= 2000);
    m_panes.MoviePane()->setVisible(id >= 1000 && id < 2000);
}

void TTopicHost::SelectTopic(std::int32_t id) {
    if (S.Busy)
        return;
    S.Busy = true;
    // BeforeTopic runs even when the same topic is selected again; the steps below run only on a
    // change.
    m_panes.BeforeTopic(id);
    if (id != S.CurrentTopicId) {
        S.AnimPosition = 0;
        AbortLoops = true;
        if (m_movies)
            m_movies->StopMovie();
        S.CurrentTopicId = id;
        ShowPaneForTopic(id);
        if (m_host.C.Start)
            m_host.C.Start->setEnabled(true);
        if (m_host.C.Stop)
            m_host.C.Stop->setEnabled(false);
        ReleasePanel();
        m_panes.ToolbarsForTopic(id);
        if (m_movies)
            m_movies->SetUpCircuitToolbar(id);
        if (id < 1000) {
            m_host.BuildTopic(id);
        } else {
            m_host.TearDown();
            if (id >= 2000)
                CreatePanel(id);
            else if (m_movies)
                m_movies->LoadMovieForTopic(id);
        }
        emit TopicSelected(id);
    }
    S.Busy = false;
}

void TTopicHost::ReleasePanel() {
    // Freed once the events it is handling are done; its toolbar goes with it.
    if (m_panelToolbar)
        m_panelToolbar->deleteLater();
    // Only direct children that are panels are deleted; other widgets in the container stay.
    for (QWidget* w : m_panes.PanelContainer()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (qobject_cast<TPanel*>(w))
            w->deleteLater();
    // Both are cleared at once, because deleteLater leaves the objects alive until the event loop
    // frees them.
    m_panel = nullptr;
    m_panelToolbar = nullptr;
}

void TTopicHost::CreatePanel(std::int32_t id) {
    const TPanelInfo* info = PanelInfo(id);
    if (!info)
        return; // an id without a panel leaves the container empty
    QWidget* container = m_panes.PanelContainer();
    // The panel is created with the top-level window as parent. It stays hidden until it has been
    // moved into the container, sized to fill it and given the container's font.
    TPanel* panel = info->Create(container->window());
    panel->hide();
    panel->setParent(container, Qt::Widget);
    panel->setGeometry(container->rect());
    panel->setFont(container->font());
    m_panel = panel;
    // A panel can dock a toolbar it makes later through this hook; DockPanelToolbar ignores it
    // once m_panel is null.
    panel->ToolbarDocker = [this](TDockToolbar* bar) { DockPanelToolbar(bar); };
    if (info->DockedToolbar)
        if (TDockToolbar* bar = panel->Toolbar())
            DockPanelToolbar(bar);
    if (info->ExtraSetup)
        info->ExtraSetup(panel);
    if (info->LargeButtons)
        panel->SetLargeButtons(m_panes.LargeButtons());
    panel->show();
}

void TTopicHost::DockPanelToolbar(TDockToolbar* bar) {
    if (!bar || !m_panel)
        return;
    bar->setUpdatesEnabled(false);
    // The toolbar goes in at row 1, position 0 of the dock now in use.
    m_panes.ToolbarDock()->Insert(bar, 1, 0);
    bar->SetDropDocks(m_panes.Docks());
    // It stays hidden while the right pane fills the window.
    bar->setVisible(m_panes.PanelToolbarShown());
    bar->setUpdatesEnabled(true);
    m_panelToolbar = bar;
}

void TTopicHost::FollowToolbarDock() {
    if (!m_panelToolbar)
        return;
    // A floating toolbar stays where it is. A docked one is put into the current dock at its
    // present row and position.
    if (m_panelToolbar->IsFloating())
        m_panelToolbar->SetDropDocks(m_panes.Docks()); // it goes back to the dock chosen now
    else
        m_panes.ToolbarDock()->Insert(m_panelToolbar, m_panelToolbar->DockRow(), m_panelToolbar->DockPos());
}

void TTopicHost::ShowPanelToolbar(bool shown) {
    if (m_panelToolbar)
        m_panelToolbar->setVisible(shown);
}

void TTopicHost::SetPanelLargeButtons(bool large) {
    // Applies only to panel topics, and then only to panels marked for large buttons or ids with
    // no panel info.
    if (S.CurrentTopicId < 2000 || !m_panel)
        return;
    const TPanelInfo* info = PanelInfo(S.CurrentTopicId);
    if (!info || info->LargeButtons)
        m_panel->SetLargeButtons(large);
}

bool TTopicHost::RunPanelOperation(const QString& name, const QVariantList& args) {
    return m_panel && m_panel->RunOperation(name, args);
}

void TTopicHost::ContainerResized() {
    if (m_panel)
        m_panel->setGeometry(m_panes.PanelContainer()->rect());
}

} // namespace quarvel
