// Vantrel: the course program.

#include "browser/coursescheme.h"
#include "browser/webcomposition.h"
#include "scene/material.h"
#include "scene/viewer.h"
#include "common/contentpath.h"
#include "common/version.h"
#include "host/flashvideofrm.h"
#include "models/electromagnetism/permmagfrm.h"
#include "widgets/datamod.h"
#include "shell/courseareas.h"
#include "shell/coursebench.h"
#include "shell/driver.h"
#include "widgets/errorhandler.h"
#include "shell/framefrm.h"
#include "shell/warmup.h"
#include "widgets/options.h"
#include "widgets/splashfrm.h"

#include <QDir>
#include <QIcon>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QScreen>
#include <QUrl>
#include <QWebEngineView>
#include <cstdio>
#include <optional>
#include <unistd.h>

using namespace quarvel;

static const char* const kDescription = "Quarvel science course for ages 11 to 16.";
static constexpr int kWarmUpAfterMs = 2000;

int main(int argc, char** argv) {
    // --help and --version answer without a display.
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--help" || a == "-h" || a == "--help-all" || a == "--version" || a == "-v") {
            QCoreApplication core(argc, argv);
            QCoreApplication::setApplicationName(QStringLiteral("vantrel"));
            QCoreApplication::setApplicationVersion(VersionText());
            ParseCommandLine(core, QLatin1String(kDescription));
            return 0;
        }
    }
    // The warm-up draws off the screen and keeps its window's settings to
    // itself: the pupil's are not touched. Both are set before the
    // application object exists, so before the options are parsed.
    std::optional<QTemporaryDir> warmUpSettings;
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]) == "--warm-up" && !warmUpSettings) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            warmUpSettings.emplace(QDir::tempPath() + QStringLiteral("/vantrel-warm-up-XXXXXX"));
            QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, warmUpSettings->path());
        }
    // The browser's sandbox cannot run as root; pupils' accounts never are.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    RegisterCourseScheme();
    SetDefaultSceneFormat();
    TQuarvelApplication app(argc, argv);
    ChooseWebComposition();
    ShareWebRenderers();
    LimitPictureMemory();
    ChooseMediaBackend();
    QCoreApplication::setOrganizationName(QStringLiteral("Brantock"));
    QCoreApplication::setApplicationName(QStringLiteral("Quarvel"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Quarvel"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.brantock.Vantrel"));
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("org.brantock.Vantrel"), QIcon(QStringLiteral(":/icons/VantrelLogo.svg"))));
    QCoreApplication::setApplicationVersion(VersionText());

    const TCommandLine options =
        ParseCommandLine(app, QLatin1String(kDescription));
    const QString root = DefaultContentRoot(options.ContentDir);
    if (options.WarmUp) {
        RegisterCourseAreas();
        return RunShaderWarmUp(root);
    }

    QApplication::setOverrideCursor(Qt::BusyCursor);
    auto* splash = new TSplashFrm(ResolveContentPath(root, QStringLiteral("HTML/images/Splash.png")));
    if (QScreen* screen = QGuiApplication::primaryScreen())
        splash->ShowCentredOn(screen->availableGeometry());

    RegisterCourseAreas();
    TFrameFrm* frame = nullptr;
    try {
        frame = new TFrameFrm(root);
        TDataMod::Instance();
        // One magnets panel waits, hidden, for the life of the program.
        (new Tem_PermMagFrm(frame))->hide();
    } catch (const std::exception& e) {
        HandleApplicationError(e);
    }
    frame->SetSplash(splash);
    if (options.BenchmarkCourse) {
        auto* bench = new TCourseBenchmark(frame, options.BenchmarkPages, options.BenchmarkCompare, options.Quit);
        bench->PressMs = options.BenchmarkPressMs;
        frame->show();
        bench->Start();
        return app.exec();
    }
    auto* driver = new TStartupDriver(frame, options);
    frame->show();
    // Opened once the window is up: a page bound to a topic builds it then.
    if (!options.OpenPage.isEmpty() && !frame->OpenPage(options.OpenPage))
        std::fprintf(stderr, "No page %s in the course.\n", qPrintable(options.OpenPage));
    driver->Start();
    // Once the first page is up and read, the drawing code of the 3D topics
    // is made in the background (first start with this driver only).
    if (options.Interactive())
        QTimer::singleShot(kWarmUpAfterMs, frame, [root] { StartShaderWarmUp(root); });
    return app.exec();
}
