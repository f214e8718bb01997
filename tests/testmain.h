/*
 * Supplies a main() for GUI test suites that prepares the course URL scheme, the OpenGL scene
 * format and the web renderers in the order they require before running the given test object.
 */
#pragma once
// main() for suites that show windows with the course browser: the course
// URL scheme must be registered before the application object exists.

#include "browser/coursescheme.h"
#include "browser/webcomposition.h"
#include "scene/viewer.h"

#include <QApplication>
#include <QTest>

// Qt reads AA_ShareOpenGLContexts and the default surface format only if they are set before the
// QApplication is made; the web composition choice and renderer sharing come after, once the
// application exists. QTEST_SET_MAIN_SOURCE_PATH lets QFINDTESTDATA resolve paths from the test's
// own source folder.
#define QUARVEL_GUI_TEST_MAIN(TestObject)                                                          \
    int main(int argc, char** argv) {                                                              \
        quarvel::RegisterCourseScheme();                                                          \
        quarvel::SetDefaultSceneFormat();                                                          \
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);                                \
        QApplication app(argc, argv);                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        quarvel::ChooseWebComposition();                                                           \
        quarvel::ShareWebRenderers();                                                              \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
