/*
 * Chooses between software and OpenGL composition for the web views. It checks the OpenGL renderer
 * name through a throwaway context, unless QT_QUICK_BACKEND decides, and adds a Chromium flag that
 * makes the web views share renderer processes.
 */
#include "browser/webcomposition.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace quarvel {

bool IsSoftwareRenderer(const QString& renderer) {
    // Mesa names its software rasterisers in the renderer string.
    static const char* const software[] = {"llvmpipe", "softpipe", "swrast", "software rasterizer", "lavapipe"};
    // Case-insensitive substring match against each known name.
    for (const char* s : software)
        if (renderer.contains(QLatin1String(s), Qt::CaseInsensitive))
            return true;
    return false;
}

namespace {
// Gives an empty name when no context can be created or made current.
QString RendererName() {
    QOpenGLContext context;
    if (!context.create())
        return {};
    QOffscreenSurface surface;
    // The surface takes the context's format so that makeCurrent can succeed on it.
    surface.setFormat(context.format());
    surface.create();
    if (!context.makeCurrent(&surface))
        return {};
    const auto* name = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    const QString renderer = name ? QString::fromLatin1(name) : QString();
    context.doneCurrent();
    return renderer;
}
} // namespace

bool ChooseWebComposition() {
    // When the variable is set, only the value "software" counts as drawing in software.
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        return qEnvironmentVariable("QT_QUICK_BACKEND") == QLatin1String("software");
    // No OpenGL at all: Qt Quick would fall back to software by itself.
    const QString renderer = RendererName();
    if (renderer.isEmpty() || !IsSoftwareRenderer(renderer))
        return false;
    // Must happen before the first Qt Quick window is created.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    return true;
}

void ShareWebRenderers() {
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    // The flag is added only once, and the flags already present are kept, separated by a space.
    if (flags.contains("--process-per-site"))
        return;
    if (!flags.isEmpty())
        flags += ' ';
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + "--process-per-site");
}

} // namespace quarvel
