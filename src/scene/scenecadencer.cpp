#include "scene/scenecadencer.h"

#include "scene/viewer.h"

namespace quarvel {

TSceneCadencer::TSceneCadencer(TSceneViewer* viewer) : QObject(viewer), m_viewer(viewer) {
    connect(viewer, &QOpenGLWindow::frameSwapped, this, &TSceneCadencer::FrameDone);
    m_hold.setSingleShot(true);
    connect(&m_hold, &QTimer::timeout, this, &TSceneCadencer::Resume);
}

void TSceneCadencer::Hold(int ms) {
    // The frame already asked for would be drawn before the click's page is
    // even decided, holding this thread for as long as the drawing threads
    // take: it waits with the rest. A still view holds only such a frame
    // (the last of a drag or a turn of the wheel).
    const bool waiting = m_viewer->CancelFrameRequest();
    if (!m_enabled && !waiting)
        return;
    m_hold.start(ms);
    m_frameWaiting = m_frameWaiting || waiting;
}

void TSceneCadencer::Resume() {
    m_hold.stop();
    if (!m_frameWaiting)
        return;
    m_frameWaiting = false;
    if (m_enabled) {
        m_afterHold = true;
        m_viewer->RequestFrame();
    } else if (m_viewer->Shown()) {
        // A still view hidden meanwhile (the click chose another kind of
        // topic) draws when it is shown again, not now for nobody.
        m_viewer->RequestFrame();
    }
}

void TSceneCadencer::SetEnabled(bool on) {
    if (on == m_enabled)
        return;
    m_enabled = on;
    m_hold.stop();
    m_frameWaiting = m_afterHold = false;
    const bool reduced = !Quality.Multisample();
    Quality.SetMoving(on);
    if (on) {
        m_clock.start();
        m_viewer->RequestFrame();
    } else if (reduced && m_viewer->Shown()) {
        // The still picture, multisampled again; a hidden view (the topic
        // has changed) draws nothing until it is shown again.
        m_viewer->update();
    }
}

void TSceneCadencer::FrameDone() {
    if (!m_enabled)
        return;
    const double dt = m_clock.nsecsElapsed() / 1e9;
    m_clock.restart();
    if (!m_afterHold) // a wait of ours says nothing about the scene's cost
        Quality.FrameTook(dt * 1000, m_viewer->LastFrameMultisampled());
    m_afterHold = false;
    emit Progress(dt);
    if (!m_enabled)
        return;
    if (m_hold.isActive())
        m_frameWaiting = true;
    else
        m_viewer->RequestFrame();
}

} // namespace quarvel
