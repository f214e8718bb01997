#include "scene/viewer.h"

#include "scene/camera.h"
#include "common/errors.h"
#include "scene/material.h"
#include "scene/primitives.h"
#include "scene/solids.h"

#include <QCoreApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QPaintEvent>
#include <QOpenGLFunctions>
#include <QOpenGLFunctions_2_1>
#include <QOpenGLVersionFunctionsFactory>
#include <QPainter>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace quarvel {

namespace {
std::array<GLfloat, 4> F4(const QVector4D& v) { return {v.x(), v.y(), v.z(), v.w()}; }
} // namespace

void SetDefaultSceneFormat() {
    QSurfaceFormat f = QSurfaceFormat::defaultFormat();
    f.setRenderableType(QSurfaceFormat::OpenGL);
    f.setProfile(QSurfaceFormat::CompatibilityProfile);
    f.setVersion(2, 1);
    f.setDepthBufferSize(24);
    // The plane mirrors mask their reflection with the stencil buffer. A
    // window's format is fixed when it is made, so every view has one.
    f.setStencilBufferSize(8);
    QSurfaceFormat::setDefaultFormat(f);
}

namespace {

// Samples of the off-screen picture a multisampled frame is drawn into
// (0: the driver has no multisampled frame buffers); needs a current context.
int FrameBufferSamples(QOpenGLContext* context) {
    if (!QOpenGLFramebufferObject::hasOpenGLFramebufferObjects() ||
        !QOpenGLFramebufferObject::hasOpenGLFramebufferBlit())
        return 0;
    GLint most = 0;
    context->functions()->glGetIntegerv(GL_MAX_SAMPLES, &most);
    return std::min(4, int(most));
}

} // namespace

namespace {

// What the first context of the program learns of the driver.
struct TDriverProbe {
    bool Multisampled = false;
    QString Name;
};

const TDriverProbe& Probe() {
    static const TDriverProbe probe = [] {
        TDriverProbe p;
        QOpenGLContext context;
        if (!context.create())
            return p;
        QOffscreenSurface surface;
        surface.setFormat(context.format());
        surface.create();
        if (!context.makeCurrent(&surface))
            return p;
        p.Multisampled = FrameBufferSamples(&context) > 0;
        const auto text = [&context](GLenum name) {
            return QString::fromLatin1(reinterpret_cast<const char*>(context.functions()->glGetString(name)));
        };
        p.Name = text(GL_RENDERER) + QStringLiteral(", OpenGL ") + text(GL_VERSION);
        context.doneCurrent();
        return p;
    }();
    return probe;
}

} // namespace

bool ProbeMultisampling() { return Probe().Multisampled; }

QString SceneDriverName() { return Probe().Name; }

void TSceneViewer::RequestFrame() {
    if (!m_cadencer->DirectPacing) {
        update();
        return;
    }
    // Drawn from a zero timer on the next turn of the event loop: the web
    // engine's work is driven by timers too, and a timer takes its turn among
    // them, where a stream of posted events kept a page from loading.
    if (!m_frameTimer.isActive())
        m_frameTimer.start();
}

bool TSceneViewer::Shown() const {
    // The window's exposure comes back from the window system later; the
    // container's visibility changes at once.
    return isExposed() && (!m_container || m_container->isVisible());
}

bool TSceneViewer::CancelFrameRequest() {
    if (!m_frameTimer.isActive())
        return false;
    m_frameTimer.stop();
    return true;
}

TSceneViewer::TSceneViewer() : m_cadencer(new TSceneCadencer(this)) {
    m_frameTimer.setSingleShot(true);
    m_frameTimer.setInterval(0);
    m_frameTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_frameTimer, &QTimer::timeout, this, [this] {
        // A view never shown has no surface to draw on (its context cannot
        // be made current); its first frame comes when it is exposed.
        if (!handle())
            return;
        QPaintEvent paint(QRect(QPoint(), size()));
        QCoreApplication::sendEvent(this, &paint);
    });
    // The window itself is single-sampled: a multisampled window would
    // store and resolve four samples a pixel even for the frames drawn
    // without multisampling (in motion, see TMotionQuality), which cost
    // software OpenGL twice the time. Multisampled frames are drawn into a
    // picture of their own and resolved into the window.
    setFormat(QSurfaceFormat::defaultFormat());
}

QWidget* TSceneViewer::Container(QWidget* parent) {
    if (!m_container) {
        m_container = QWidget::createWindowContainer(this, parent);
        m_container->setFocusPolicy(Qt::ClickFocus);
        m_container->setMinimumSize(16, 16);
    }
    return m_container;
}

void TSceneViewer::SetHint(const QString& hint) {
    if (m_container) {
        m_container->setToolTip(hint);
        m_container->setStatusTip(hint);
    }
}

void TSceneViewer::SetPointer(Qt::CursorShape shape) { setCursor(shape); }

TSceneViewer::~TSceneViewer() {
    makeCurrent();
    m_gpu.ReleaseUnused(-1);
    m_multisampleBuffer.reset();
    doneCurrent();
}

namespace {
// How many pixels the largest half-extent of the group's nearest copy spans.
float PixelRadius(const std::vector<const TDrawItem*>& group, const QMatrix4x4& view,
                  const QMatrix4x4& projection, QSize pixels) {
    const auto& [lo, hi] = group.front()->Object->GeometryBounds();
    const QVector3D half = (hi - lo) / 2, centre = (hi + lo) / 2;
    const float extent = std::max({half.x(), half.y(), half.z()});
    // Pixels a unit spans at w = 1; the field of view spans the narrower side.
    const float scale = std::max(projection(0, 0) * pixels.width(), projection(1, 1) * pixels.height()) / 2;
    float most = 0;
    for (const TDrawItem* item : group) {
        const QMatrix4x4 m = view * item->Matrix;
        float grow = 0;
        for (int c = 0; c < 3; ++c)
            grow = std::max(grow, m.column(c).toVector3D().length());
        const QVector3D at = m.map(centre);
        const float w = projection(3, 0) * at.x() + projection(3, 1) * at.y() + projection(3, 2) * at.z() +
                        projection(3, 3);
        if (w <= 1e-4f) // at or behind the eye: drawn in full
            return std::numeric_limits<float>::max();
        most = std::max(most, extent * grow * scale / w);
    }
    return most;
}
} // namespace

void TSceneViewer::DrawBatched(std::vector<const TDrawItem*>& group, const QMatrix4x4& view,
                               const QMatrix4x4& projection) {
    const float radius = PixelRadius(group, view, projection, size() * devicePixelRatio());
    TSceneObject* merged = m_gpu.Merged(group, Camera->AbsolutePosition(), radius);
    const TDrawItem whole{merged, QMatrix4x4(), nullptr, group.front()->Material};
    DrawItem(whole, view);
}

void TSceneViewer::ReleaseGpuData() {
    m_plainFirstFrame = true;
    if (!m_gl) { // nothing was ever uploaded: no context to make current
        m_gpu.ReleaseUnused(-1);
        return;
    }
    makeCurrent();
    m_gpu.ReleaseUnused(-1);
    doneCurrent();
}

void CheckSceneContext(QOpenGLContext* context) {
    if (!context || !context->isValid())
        throw EOpenGLError("No OpenGL context could be made for the 3D view.");
    if (!QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(context))
        throw EOpenGLError("The OpenGL driver offers no OpenGL 2.1 compatibility profile.");
}

void TSceneViewer::initializeGL() {
    // A view that cannot draw is an error the pupil is told about, not a blank pane.
    CheckSceneContext(context());
    m_gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(context());
    m_gl->initializeOpenGLFunctions();
    m_gpu.SetFunctions(m_gl);
    m_samples = FrameBufferSamples(context());
}

void TSceneViewer::wheelEvent(QWheelEvent* e) {
    emit WheelTurned(e);
    e->accept();
}

TPickResult TSceneViewer::PickAt(QPointF pixel) const {
    if (!Root || !Camera)
        return {};
    return Pick(Root, Library, Viewport(), pixel);
}

double TSceneViewer::MeasureFrameTime(int frames) {
    // Draws straight into the view's frame buffer, waiting for each frame
    // to finish: the cost of drawing, without the window system's share.
    makeCurrent();
    if (!m_gl) {
        doneCurrent();
        return -1;
    }
    context()->functions()->glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
    RenderScene(); // warm up: textures, geometry
    m_gl->glFinish();
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < frames; ++i) {
        RenderScene();
        m_gl->glFinish();
    }
    const double ms = clock.nsecsElapsed() / 1e6 / std::max(1, frames);
    doneCurrent();
    return ms;
}

QImage TSceneViewer::Snapshot() {
    if (!isValid())
        return {};
    m_plainFirstFrame = false; // a picture taken is the finished one
    makeCurrent();
    context()->functions()->glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
    paintGL();
    return grabFramebuffer();
}

void TSceneViewer::paintGL() {
    if (!m_gl)
        return;
    RenderScene();
    // Texts go on top with QPainter, which is only set up when there are any.
    std::vector<TScreenText*> texts = CollectTexts();
    if (!texts.empty()) {
        QPainter painter(this);
        DrawTexts(painter, texts);
    }
    emit AfterRender();
}

std::vector<TScreenText*> TSceneViewer::CollectTexts() const {
    std::vector<TScreenText*> texts;
    std::vector<TSceneObject*> stack{Root};
    while (!stack.empty() && stack.back()) {
        TSceneObject* o = stack.back();
        stack.pop_back();
        if (!o->Visible)
            continue;
        if (auto* t = dynamic_cast<TScreenText*>(o); t && !t->Text.isEmpty())
            texts.push_back(t);
        for (int i = o->Count() - 1; i >= 0; --i)
            stack.push_back(o->Child(i));
    }
    return texts;
}

void TSceneViewer::RenderScene() {
    const QSize pixels = size() * devicePixelRatio();
    m_multisampled = Antialiasing && m_samples > 0 && m_cadencer->Quality.Multisample();
    if (m_multisampled && m_plainFirstFrame) {
        // A new scene's first frame goes out plain and at once, the smooth
        // one straight after it: the software driver readies its resolve on
        // the first multisampled frame (60 ms), and new textures and
        // shading states cost it more again with four samples a pixel.
        m_multisampled = false;
        update();
    }
    m_plainFirstFrame = false;
    if (m_multisampled && (!m_multisampleBuffer || m_multisampleBuffer->size() != pixels)) {
        QOpenGLFramebufferObjectFormat format;
        format.setSamples(m_samples);
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        m_multisampleBuffer = std::make_unique<QOpenGLFramebufferObject>(pixels, format);
        if (!m_multisampleBuffer->isValid()) { // the driver refused: plain frames from now on
            m_multisampleBuffer.reset();
            m_samples = 0;
            m_multisampled = false;
        }
    }
    if (!m_multisampled) {
        DrawScene();
        return;
    }
    m_multisampleBuffer->bind();
    DrawScene();
    QOpenGLExtraFunctions& f = *context()->extraFunctions();
    f.glBindFramebuffer(GL_READ_FRAMEBUFFER, m_multisampleBuffer->handle());
    f.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, defaultFramebufferObject());
    f.glBlitFramebuffer(0, 0, pixels.width(), pixels.height(), 0, 0, pixels.width(), pixels.height(),
                        GL_COLOR_BUFFER_BIT, GL_NEAREST);
    f.glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
}

void TSceneViewer::DrawScene() {
    QOpenGLFunctions_2_1& gl = *m_gl;
    const qreal ratio = devicePixelRatio();
    gl.glViewport(0, 0, int(width() * ratio), int(height() * ratio));
    gl.glClearColor(Background.redF(), Background.greenF(), Background.blueF(), 1);
    gl.glClearStencil(0);
    gl.glClearDepth(1);
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    m_items = 0;
    if (!Root || !Camera)
        return;

    // Fixed-function state the whole frame shares.
    gl.glEnable(GL_DEPTH_TEST);
    gl.glDepthFunc(GL_LEQUAL);
    gl.glCullFace(GL_BACK);
    gl.glShadeModel(GL_SMOOTH);
    gl.glEnable(GL_NORMALIZE);
    gl.glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    gl.glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    const GLfloat ambient[4] = {AmbientLevel, AmbientLevel, AmbientLevel, 1};
    gl.glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    if (m_multisampled)
        gl.glEnable(GL_MULTISAMPLE);
    else
        gl.glDisable(GL_MULTISAMPLE);

    m_stateDirty = true;
    m_gpu.BeginFrame();
    const QMatrix4x4 projection = Camera->ProjectionMatrix(size(), FieldOfView);
    const QMatrix4x4 view = Camera->ViewMatrix();
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadMatrixf(projection.constData());
    gl.glMatrixMode(GL_MODELVIEW);
    SetupLights(view);

    std::vector<TDrawItem> items;
    CollectDrawItems(Root, Library, items);
    m_items = int(items.size());
    // Mirrors first: each draws its reflection inside its own shape; then
    // the depth buffer is cleared and the mirrors stand in it as surfaces,
    // so the scene itself is drawn over them correctly.
    std::vector<const TDrawItem*> transparent, mirrors;
    for (const TDrawItem& item : items)
        if (dynamic_cast<TMirror*>(item.Object))
            mirrors.push_back(&item);
    for (const TDrawItem* mirror : mirrors)
        DrawMirror(*mirror, view);
    if (!mirrors.empty()) {
        gl.glClear(GL_DEPTH_BUFFER_BIT);
        gl.glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        for (const TDrawItem* mirror : mirrors) {
            m_stateDirty = true;
            DrawItem(*mirror, view);
        }
        gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        m_stateDirty = true;
    }
    std::map<std::pair<quint64, const TMaterial*>, std::vector<const TDrawItem*>> groups;
    for (const TDrawItem& item : items) {
        if (dynamic_cast<TMirror*>(item.Object)) {
            if (item.Material->IsTransparent())
                transparent.push_back(&item); // the see-through surface over the reflection
        } else if (item.Material->IsTransparent()) {
            transparent.push_back(&item);
        } else if (item.Object->Geometry().Kind == TMesh::TKind::Triangles &&
                   item.CoversWholeMesh(item.Object->Geometry())) {
            groups[{item.Object->GeometryVersion(), item.Material}].push_back(&item);
        } else {
            DrawItem(item, view);
        }
    }
    // Nearest first: what is hidden behind drawn surfaces then fails the
    // depth test before it is shaded, which software OpenGL notices.
    // Each item's depth is worked out once, not in every comparison.
    std::vector<std::pair<float, const TDrawItem*>> byDepth;
    std::vector<std::pair<float, std::vector<const TDrawItem*>*>> ordered;
    for (auto& [key, group] : groups) {
        byDepth.clear();
        for (const TDrawItem* item : group)
            byDepth.emplace_back((view * item->Matrix).map(QVector3D()).z(), item);
        std::stable_sort(byDepth.begin(), byDepth.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        for (std::size_t i = 0; i < group.size(); ++i)
            group[i] = byDepth[i].second;
        ordered.emplace_back(byDepth.front().first, &group);
    }
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& [nearest, group] : ordered) {
        if (group->size() >= 8)
            DrawBatched(*group, view, projection);
        else
            for (const TDrawItem* item : *group)
                DrawItem(*item, view);
    }
    // Farthest first, so nearer glass blends over what is behind it.
    std::sort(transparent.begin(), transparent.end(), [&view](const TDrawItem* a, const TDrawItem* b) {
        return (view * a->Matrix).map(QVector3D()).z() < (view * b->Matrix).map(QVector3D()).z();
    });
    for (const TDrawItem* item : transparent)
        DrawItem(*item, view);

    gl.glDisable(GL_LIGHTING);
    gl.glDisable(GL_BLEND);
    gl.glDepthMask(GL_TRUE);
    gl.glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

void TSceneViewer::DrawMirror(const TDrawItem& item, const QMatrix4x4& view) {
    QOpenGLFunctions_2_1& gl = *m_gl;
    auto* mirror = static_cast<TMirror*>(item.Object);

    // 1. Mark the mirror's shape in the stencil buffer; an opaque mirror
    //    paints its own surface there as the background of the reflection.
    m_stateDirty = true;
    gl.glEnable(GL_STENCIL_TEST);
    gl.glClearStencil(0);
    gl.glClear(GL_STENCIL_BUFFER_BIT);
    gl.glStencilFunc(GL_ALWAYS, 1, 0xFF);
    gl.glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    if (!mirror->Opaque)
        gl.glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    gl.glDepthMask(GL_FALSE);
    DrawItem(item, view);
    m_stateDirty = true;
    gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.glStencilFunc(GL_EQUAL, 1, 0xFF);
    gl.glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    if (mirror->ClearDepth)
        gl.glClear(GL_DEPTH_BUFFER_BIT);

    // 2. The scene reflected in the mirror's plane; the clip plane keeps
    //    what stood behind the mirror out of it.
    const QMatrix4x4 reflected = view * mirror->ReflectionMatrix();
    if (mirror->ClipPlane) {
        const QVector3D n = mirror->AbsoluteDirection();
        const GLdouble plane[4] = {-n.x(), -n.y(), -n.z(), QVector3D::dotProduct(n, mirror->AbsolutePosition())};
        gl.glLoadMatrixf(view.constData());
        gl.glClipPlane(GL_CLIP_PLANE0, plane);
        gl.glEnable(GL_CLIP_PLANE0);
    }
    SetupLights(reflected);
    gl.glFrontFace(GL_CW); // a reflection turns the winding over
    std::vector<TDrawItem> items;
    CollectDrawItems(mirror->MirrorObject ? mirror->MirrorObject : Root, Library, items);
    std::vector<const TDrawItem*> glass;
    for (const TDrawItem& r : items) {
        if (dynamic_cast<TMirror*>(r.Object))
            continue;
        if (r.Material->IsTransparent())
            glass.push_back(&r);
        else
            DrawItem(r, reflected);
    }
    for (const TDrawItem* r : glass)
        DrawItem(*r, reflected);
    gl.glFrontFace(GL_CCW);
    m_stateDirty = true;
    gl.glDisable(GL_CLIP_PLANE0);
    gl.glDisable(GL_STENCIL_TEST);
    gl.glDepthMask(GL_TRUE);
    SetupLights(view);
}

void TSceneViewer::SetupLights(const QMatrix4x4& view) {
    QOpenGLFunctions_2_1& gl = *m_gl;
    std::vector<TLight*> lights;
    std::vector<TSceneObject*> stack{Root};
    if (Camera->Parent() != Root && Camera->Parent() == nullptr)
        stack.push_back(Camera);
    while (!stack.empty()) {
        TSceneObject* o = stack.back();
        stack.pop_back();
        if (!o->Visible)
            continue;
        if (auto* l = dynamic_cast<TLight*>(o); l && l->On)
            lights.push_back(l);
        for (int i = 0; i < o->Count(); ++i)
            stack.push_back(o->Child(i));
    }
    for (int i = 0; i < 8; ++i)
        gl.glDisable(GLenum(GL_LIGHT0 + i));
    for (std::size_t i = 0; i < lights.size() && i < 8; ++i) {
        const TLight& l = *lights[i];
        const GLenum id = GLenum(GL_LIGHT0 + i);
        gl.glEnable(id);
        gl.glLightfv(id, GL_AMBIENT, F4(l.Ambient).data());
        gl.glLightfv(id, GL_DIFFUSE, F4(l.Diffuse).data());
        gl.glLightfv(id, GL_SPECULAR, F4(l.Specular).data());
        gl.glLightf(id, GL_CONSTANT_ATTENUATION, l.ConstantAttenuation);
        QVector4D pos;
        if (l.MovesWithCamera()) {
            // Given in the camera's view.
            gl.glLoadIdentity();
            pos = l.Directional ? QVector4D(l.SpotDirection, 0) : QVector4D(l.Position(), 1);
        } else {
            gl.glLoadMatrixf(view.constData());
            const QMatrix4x4 m = l.Parent() ? l.Parent()->AbsoluteMatrix() : QMatrix4x4();
            pos = l.Directional ? QVector4D(m.mapVector(l.SpotDirection), 0) : QVector4D(l.AbsolutePosition(), 1);
        }
        gl.glLightfv(id, GL_POSITION, F4(pos).data());
    }
    gl.glLoadIdentity();
}

void TSceneViewer::ApplyMaterial(const TMaterial& m, bool lit) {
    QOpenGLFunctions_2_1& gl = *m_gl;
    // Vertex colours: unlit they are drawn as they are; lit they stand for
    // the material's ambient and diffuse colours.
    gl.glDisable(GL_COLOR_MATERIAL);
    if (m.VertexColors == TVertexColors::Unlit)
        lit = false;
    if (lit) {
        gl.glEnable(GL_LIGHTING);
        gl.glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, F4(m.Ambient).data());
        gl.glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, F4(m.Diffuse).data());
        gl.glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, F4(m.Specular).data());
        gl.glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, F4(m.Emission).data());
        gl.glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(m.Shininess, 0.f, 128.f));
        if (m.VertexColors == TVertexColors::Lit) {
            gl.glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
            gl.glEnable(GL_COLOR_MATERIAL);
        }
    } else {
        gl.glDisable(GL_LIGHTING);
    }
    switch (m.Blending) {
    case TBlending::Opaque:
        gl.glDisable(GL_BLEND);
        gl.glDepthMask(GL_TRUE);
        break;
    case TBlending::Transparency:
        gl.glEnable(GL_BLEND);
        gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl.glDepthMask(GL_FALSE);
        break;
    case TBlending::Additive:
        gl.glEnable(GL_BLEND);
        gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        gl.glDepthMask(GL_FALSE);
        break;
    }
    gl.glPolygonMode(GL_FRONT_AND_BACK, m.Wireframe ? GL_LINE : GL_FILL);

    gl.glMatrixMode(GL_TEXTURE);
    gl.glLoadIdentity();
    if (m.HasTexture()) {
        gl.glEnable(GL_TEXTURE_2D);
        gl.glBindTexture(GL_TEXTURE_2D, m_gpu.Texture(m));
        gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, m.TextureMode == TTextureMode::Replace ? GL_REPLACE : GL_MODULATE);
        gl.glTranslatef(m.TextureOffset.x(), m.TextureOffset.y(), 0);
        gl.glScalef(m.TextureScale.x(), m.TextureScale.y(), 1);
        if (m.SphereMapped) {
            gl.glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
            gl.glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
            gl.glEnable(GL_TEXTURE_GEN_S);
            gl.glEnable(GL_TEXTURE_GEN_T);
        } else {
            gl.glDisable(GL_TEXTURE_GEN_S);
            gl.glDisable(GL_TEXTURE_GEN_T);
        }
    } else {
        gl.glDisable(GL_TEXTURE_2D);
        gl.glDisable(GL_TEXTURE_GEN_S);
        gl.glDisable(GL_TEXTURE_GEN_T);
    }
    gl.glMatrixMode(GL_MODELVIEW);
}

void TSceneViewer::DrawItem(const TDrawItem& item, const QMatrix4x4& view) {
    QOpenGLFunctions_2_1& gl = *m_gl;
    const TMesh& mesh = item.Object->Geometry();
    const auto [first, count] = item.Range(mesh);
    if (mesh.Positions.empty() || count == 0)
        return;
    gl.glLoadMatrixf((view * item.Matrix).constData());
    const bool triangles = mesh.Kind == TMesh::TKind::Triangles;
    // Runs of objects in one material (proxies above all) set it once.
    if (!triangles || item.Material != m_lastMaterial || m_stateDirty) {
        ApplyMaterial(*item.Material, triangles);
        m_lastMaterial = triangles ? item.Material : nullptr;
        m_stateDirty = false;
    }

    if (item.Object->IsClosed())
        gl.glEnable(GL_CULL_FACE);
    else
        gl.glDisable(GL_CULL_FACE);
    const TGpuCache::TMeshBuffers& gpu = m_gpu.Mesh(item.Object);
    auto offset = [](std::size_t bytes) { return reinterpret_cast<const void*>(bytes); };
    gl.glBindBuffer(GL_ARRAY_BUFFER, gpu.Vertices);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.Indices);
    gl.glEnableClientState(GL_VERTEX_ARRAY);
    gl.glVertexPointer(3, GL_FLOAT, 0, offset(0));
    if (triangles) {
        gl.glEnableClientState(GL_NORMAL_ARRAY);
        gl.glNormalPointer(GL_FLOAT, 0, offset(gpu.NormalOffset));
        gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        gl.glTexCoordPointer(2, GL_FLOAT, 0, offset(gpu.TexOffset));
    }
    // Triangles take their vertices' colours only in a vertex-colour
    // material; lines and points whenever they have them.
    const bool vertexColors =
        mesh.Colors.size() == mesh.Positions.size() && (!triangles || item.Material->VertexColors != TVertexColors::Off);
    if (vertexColors) {
        gl.glEnableClientState(GL_COLOR_ARRAY);
        gl.glColorPointer(4, GL_FLOAT, 0, offset(gpu.ColorOffset));
    }
    const void* indices = offset(first * sizeof(std::uint32_t));
    GLenum mode = GL_TRIANGLES;
    if (auto* lines = dynamic_cast<TLines*>(item.Object)) {
        mode = mesh.Kind == TMesh::TKind::Lines ? GL_LINES : mesh.Kind == TMesh::TKind::LineLoop ? GL_LINE_LOOP : GL_LINE_STRIP;
        gl.glDisable(GL_TEXTURE_2D);
        gl.glColor4f(lines->LineColor.redF(), lines->LineColor.greenF(), lines->LineColor.blueF(), lines->LineColor.alphaF());
        gl.glLineWidth(lines->LineWidth);
        if (lines->Antialiased) {
            gl.glEnable(GL_LINE_SMOOTH);
            gl.glEnable(GL_BLEND);
            gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        if (lines->StipplePattern != 0xFFFF) {
            gl.glEnable(GL_LINE_STIPPLE);
            gl.glLineStipple(1, lines->StipplePattern);
        }
        gl.glDrawElements(mode, GLsizei(count), GL_UNSIGNED_INT, indices);
        gl.glDisable(GL_LINE_STIPPLE);
        gl.glDisable(GL_LINE_SMOOTH);
        if (lines->ShowNodes) {
            gl.glPointSize(lines->NodeSize);
            gl.glColor4f(lines->NodeColor.redF(), lines->NodeColor.greenF(), lines->NodeColor.blueF(), 1);
            gl.glDrawElements(GL_POINTS, GLsizei(count), GL_UNSIGNED_INT, indices);
        }
    } else if (auto* points = dynamic_cast<TPoints*>(item.Object)) {
        gl.glDisable(GL_TEXTURE_2D);
        gl.glPointSize(points->Size);
        if (points->Round) {
            gl.glEnable(GL_POINT_SMOOTH);
            gl.glEnable(GL_BLEND);
            gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        gl.glDrawElements(GL_POINTS, GLsizei(count), GL_UNSIGNED_INT, indices);
        gl.glDisable(GL_POINT_SMOOTH);
    } else {
        if (!triangles) {
            gl.glDisable(GL_TEXTURE_2D);
            mode = mesh.Kind == TMesh::TKind::Lines      ? GL_LINES
                   : mesh.Kind == TMesh::TKind::LineLoop  ? GL_LINE_LOOP
                   : mesh.Kind == TMesh::TKind::LineStrip ? GL_LINE_STRIP
                                                          : GL_POINTS;
        }
        gl.glColor4f(1, 1, 1, 1);
        gl.glDrawElements(mode, GLsizei(count), GL_UNSIGNED_INT, indices);
    }
    if (!triangles)
        m_stateDirty = true;
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    gl.glDisableClientState(GL_VERTEX_ARRAY);
    gl.glDisableClientState(GL_NORMAL_ARRAY);
    gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glDisableClientState(GL_COLOR_ARRAY);
}

void TSceneViewer::DrawTexts(QPainter& p, const std::vector<TScreenText*>& texts) {
    p.setRenderHint(QPainter::TextAntialiasing);
    for (const TScreenText* t : texts) {
        QFont f(t->FontFamily);
        f.setPointSizeF(t->FontSize);
        f.setBold(t->Bold);
        p.setFont(f);
        p.setPen(t->Color);
        const QRectF box(t->PixelPosition, QSizeF(width(), height()));
        p.drawText(box, int(t->Alignment), t->Text);
    }
}

} // namespace quarvel
