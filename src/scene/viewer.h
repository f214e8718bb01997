#pragma once
// The 3D view: an OpenGL widget (compatibility profile, fixed-function
// lighting and materials) that draws a scene through a camera, then the
// screen-space texts on top with QPainter. Opaque objects are drawn first,
// transparent ones after, farthest first. The frame timer reports the
// seconds elapsed after every drawn frame while it runs.

#include "scene/gpucache.h"
#include "scene/picking.h"
#include "scene/scenecadencer.h"

#include <QColor>
#include <QMouseEvent>
#include <QOpenGLWindow>
#include <QTimer>
#include <QWheelEvent>
#include <memory>
#include <qopengl.h>

class QOpenGLFramebufferObject;
class QOpenGLFunctions_2_1;

namespace quarvel {

class TCamera;
class TMaterialLibrary;
class TMaterial;
class TLight;
class TScreenText;
class TSceneViewer;

// Throws EOpenGLError unless `context` is a valid context with the OpenGL 2.1
// compatibility functions the view draws with.
void CheckSceneContext(QOpenGLContext* context);

// The view is a window of its own, shown inside the main window through a
// container: its frames reach the screen without the rest of the window
// being composed again, which keeps animations fast on software OpenGL.
class TSceneViewer : public QOpenGLWindow {
    Q_OBJECT
public:
    TSceneViewer();
    ~TSceneViewer() override;

    TSceneObject* Root = nullptr;
    TCamera* Camera = nullptr;
    TMaterialLibrary* Library = nullptr;
    QColor Background = Qt::black;
    float AmbientLevel = 0.2f; // grey level of the scene's ambient light
    float FieldOfView = 76.26f;
    bool Antialiasing = true;  // multisampled frames where the driver has them

    TSceneCadencer* Cadencer() const { return m_cadencer; }
    // Asks for a frame, paced as the frame timer says.
    void RequestFrame();
    // Withdraws a directly paced frame asked for and not yet begun; true
    // when there was one.
    bool CancelFrameRequest();
    // Whether the view is on the screen (not hidden with its pane).
    bool Shown() const;
    // A widget that holds this view in a widget layout (made on first use).
    QWidget* Container(QWidget* parent);
    QWidget* ContainerWidget() const { return m_container; }
    // Hints and cursor go to the container, where the pointer sees them.
    void SetHint(const QString& hint);
    void SetPointer(Qt::CursorShape shape);
    TViewport Viewport() const { return {Camera, size(), FieldOfView}; }
    TPickResult PickAt(QPointF pixel) const;
    // Whether multisampled frames can be drawn (known once the view exists).
    bool MultisampleAvailable() const { return m_samples > 0; }
    // Whether the last frame drawn was multisampled (see TMotionQuality).
    bool LastFrameMultisampled() const { return m_multisampled; }
    // The objects the last frame drew.
    int LastFrameItems() const { return m_items; }
    // Draws the scene as it is now and reads the picture back. (A plain
    // grabFramebuffer reads what the last frame left, which is stale when
    // the scene changed since.)
    QImage Snapshot();
    // Draws `frames` frames at once and returns the mean milliseconds per frame.
    double MeasureFrameTime(int frames);
    // Pictures and meshes held on the graphics side; what has not been
    // drawn for 120 frames is let go.
    int UploadedTextureCount() const { return m_gpu.TextureCount(); }
    // Lets go of everything uploaded at once (the scene was taken down).
    // The next scene's first frame is drawn without multisampling, to be
    // shown sooner, and a multisampled one follows it.
    void ReleaseGpuData();
    int UploadedMeshCount() const { return m_gpu.MeshCount(); }

signals:
    void AfterRender();
    void MousePressed(QMouseEvent* e);
    void MouseMoved(QMouseEvent* e);
    void WheelTurned(QWheelEvent* e);

protected:
    void initializeGL() override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* e) override { emit MousePressed(e); }
    void mouseMoveEvent(QMouseEvent* e) override { emit MouseMoved(e); }
    void wheelEvent(QWheelEvent* e) override;

private:
    void RenderScene(); // into the window, through the multisampled picture when in use
    void DrawScene();
    void SetupLights(const QMatrix4x4& view);
    void DrawItem(const TDrawItem& item, const QMatrix4x4& view);
    void DrawMirror(const TDrawItem& item, const QMatrix4x4& view);
    // Many copies of one geometry in one material (proxies), drawn as one
    // merged mesh in scene coordinates.
    void DrawBatched(std::vector<const TDrawItem*>& group, const QMatrix4x4& view, const QMatrix4x4& projection);
    void ApplyMaterial(const TMaterial& m, bool lit);
    std::vector<TScreenText*> CollectTexts() const;
    void DrawTexts(QPainter& p, const std::vector<TScreenText*>& texts);

    QOpenGLFunctions_2_1* m_gl = nullptr;
    TSceneCadencer* m_cadencer;
    QTimer m_frameTimer; // direct pacing: the next frame, drawn on the next turn
    TGpuCache m_gpu;
    int m_samples = 0; // of the multisampled picture (0: none to be had)
    bool m_multisampled = false;
    int m_items = 0;
    bool m_plainFirstFrame = false; // set when the scene is taken down
    std::unique_ptr<QOpenGLFramebufferObject> m_multisampleBuffer;
    QWidget* m_container = nullptr;
    const TMaterial* m_lastMaterial = nullptr; // the material the GL state now holds
    bool m_stateDirty = true;
};

// The surface format every 3D view builds on: compatibility profile,
// depth and stencil (each view adds its own multisampling).
void SetDefaultSceneFormat();

// Whether the OpenGL driver draws multisampled pictures (asks it once).
bool ProbeMultisampling();

// The OpenGL driver the views draw with: renderer and version ("" when no
// context can be made). Asked with the same probe.
QString SceneDriverName();

} // namespace quarvel
