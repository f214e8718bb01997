// Prelox: the question editor of the course.

#include "browser/webcomposition.h"
#include "common/version.h"
#include "editor/editfrm.h"
#include "editor/editorapp.h"
#include "editor/editoricons.h"
#include "widgets/options.h"

#include <QProcess>
#include <unistd.h>

using namespace quarvel;

int main(int argc, char** argv) {
    // --help and --version answer without a display.
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--help" || a == "-h" || a == "--help-all" || a == "--version" || a == "-v") {
            QCoreApplication core(argc, argv);
            QCoreApplication::setApplicationName(QStringLiteral("prelox"));
            QCoreApplication::setApplicationVersion(VersionText());
            ParseEditorCommandLine(core);
            return 0;
        }
    }
    // The browser's sandbox cannot run as root; teachers' accounts never are.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    TEditorApplication app(argc, argv);
    ChooseWebComposition();
    ShareWebRenderers();
    QCoreApplication::setOrganizationName(QStringLiteral("Brantock"));
    QCoreApplication::setApplicationName(QStringLiteral("Question editor"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Quarvel question editor"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.brantock.Prelox"));
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("org.brantock.Prelox"), EditorIcon(QStringLiteral("PreloxLogo"), 64)));
    QCoreApplication::setApplicationVersion(VersionText());
    const TEditorOptions options = ParseEditorCommandLine(app);

    // The editor edits one file a window: the file manager may hand it
    // several, and each of the others gets an editor of its own.
    for (const QString& file : options.MoreFiles)
        QProcess::startDetached(QCoreApplication::applicationFilePath(), {file});

    // vantrel.ini and the question folder come from the course, beside the
    // program in the build and in share/quarvel when installed.
    TEditFrm form({DefaultContentRoot(QString()), options.File});
    auto* driver = new TEditorDriver(&form, options);
    form.show();
    driver->Start();
    return app.exec();
}
