#pragma once
// The 3D view's frame timer: while it runs, every frame on the screen asks
// for the next and reports the seconds since the one before.

#include "scene/motionquality.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace quarvel {

class TSceneViewer;

// Reports the time between drawn frames while enabled, and keeps frames coming.
class TSceneCadencer : public QObject {
    Q_OBJECT
public:
    explicit TSceneCadencer(TSceneViewer* viewer);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool on);
    // The next frame is asked for as soon as one is on the screen. With the
    // window system's pacing it waits for the platform's update timer, and
    // behind it for the main window's own repaint (a moving scroll bar, a
    // label), which with the web view inside is composed with OpenGL as a
    // whole window: on software OpenGL that held a light scene to about 15 ms
    // a frame. Direct pacing draws the next frame from a zero timer; the
    // widgets' repaints keep their own timer and the event loop goes on
    // serving input, timers and the web engine between frames.
    static constexpr bool kDirectPacing = true;
    bool DirectPacing = kDirectPacing;
    TMotionQuality Quality;
    // A page is about to load. The web engine decides a page click on this
    // thread, and its page is drawn beside the view's drawing threads: an
    // animation drawn back to back held a click on a topic for up to 100 ms
    // before its page (and its model) even began. The next frames wait
    // until Resume() or for `ms` at most; the animation then goes on where
    // the time has taken it. A view that is not animating holds only a
    // frame already asked for, drawn at the end of the wait.
    void Hold(int ms);
    void Resume();
    bool Holding() const { return m_hold.isActive(); }
signals:
    void Progress(double deltaSeconds);

private:
    void FrameDone();
    TSceneViewer* m_viewer;
    QElapsedTimer m_clock;
    bool m_enabled = false;
    QTimer m_hold;
    bool m_frameWaiting = false; // a frame was due during the hold
    bool m_afterHold = false;    // the next frame's time includes the hold
};

} // namespace quarvel
