/*
 * Runs the editor from the command line: it parses the options, delivers events so that an
 * escaping exception becomes an error box, and drives the window for scripted runs.
 * TEditorDriver::Start either schedules the benchmark, or it waits for a first paint, triggers the
 * named actions or opens the named menus, and schedules Finish. The benchmark opens, edits and
 * saves a generated file and then quits. Finish saves a picture of the window with any open dialog
 * or menu drawn in. With --quit it then closes those and the window without asking, and quits the
 * application.
 */
#include "editor/editorapp.h"

#include "common/version.h"
#include "editor/editfrm.h"
#include "widgets/dialogs.h"

#include <QAction>
#include <QCommandLineParser>
#include <QDialog>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace quarvel {

TEditorOptions ParseEditorCommandLine(const QCoreApplication& app) {
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Quarvel question editor: writes the question files of the course's tests."));
    p.addHelpOption();
    p.addVersionOption();
    p.addPositionalArgument(QStringLiteral("file"),
                            QStringLiteral("Question file (.umq) to open; each further file opens in an "
                                           "editor of its own."),
                            QStringLiteral("[FILE]..."));
    const QCommandLineOption shot(QStringLiteral("screenshot"),
                                  QStringLiteral("Save a picture of the window to <file> once it has drawn."),
                                  QStringLiteral("file"));
    const QCommandLineOption press(QStringLiteral("press"),
                                   QStringLiteral("Press the menu or toolbar item <name> (such as EditBtn, "
                                                  "HTMLBtn, Spellcheck2) or open the menu <name> (such as File1) once the "
                                                  "window is up; repeatable."),
                                   QStringLiteral("name"));
    const QCommandLineOption yes(QStringLiteral("yes"),
                                 QStringLiteral("Answer Yes to the questions the pressed items ask (such as "
                                                "DeleteBtn's); other messages are shown."));
    const QCommandLineOption quit(QStringLiteral("quit"), QStringLiteral("Exit after the above, without asking."));
    const QCommandLineOption bench(QStringLiteral("benchmark"),
                                   QStringLiteral("Open, change and save a file of 10 000 questions, print the "
                                                  "times as 'name: value' lines and exit."));
    p.addOptions({shot, press, yes, quit, bench});
    // The first positional argument becomes File and the rest become MoreFiles, while a repeated
    // --press gives a list. As with any QCommandLineParser::process, --help, --version and unknown
    // options end the program here.
    p.process(app);
    TEditorOptions o;
    const QStringList files = p.positionalArguments();
    o.File = files.value(0);
    o.MoreFiles = files.mid(1);
    o.Screenshot = p.value(shot);
    o.Press = p.values(press);
    o.Yes = p.isSet(yes);
    o.Quit = p.isSet(quit);
    o.Benchmark = p.isSet(bench);
    return o;
}

TEditorApplication::TEditorApplication(int& argc, char** argv) : QApplication(argc, argv) {}

// An exception escaping any event handler is shown over the active window, and the event then
// counts as unhandled.
bool TEditorApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ErrorBox(activeWindow(), QString::fromUtf8(e.what()));
    } catch (...) {
        ErrorBox(activeWindow(), QStringLiteral("Unknown error"));
    }
    return false;
}

// The driver is a child of the window, so it is deleted along with the window.
TEditorDriver::TEditorDriver(TEditFrm* form, TEditorOptions options)
    : QObject(form), m_form(form), m_options(std::move(options)) {}

void TEditorDriver::Start() {
    // The benchmark overrides all other options. Without a picture, --quit or items to press,
    // Start does nothing.
    if (m_options.Benchmark) {
        QTimer::singleShot(200, this, [this] {
            RunEditorBenchmark(m_form, 10000);
            m_form->CloseWithoutAsking();
            QApplication::quit();
        });
        return;
    }
    if (m_options.Screenshot.isEmpty() && !m_options.Quit && m_options.Press.isEmpty())
        return;
    if (m_options.Yes) {
        // Confirmations are answered Yes without showing anything, while errors and notices still
        // appear as modal boxes over the window.
        SetBoxAnswerer([form = m_form](const TBoxRequest& r) {
            if (r.Kind == TBoxKind::Confirmation)
                return true;
            QMessageBox box(r.Kind == TBoxKind::Error ? QMessageBox::Critical : QMessageBox::Information, r.Title,
                            r.Text, QMessageBox::Ok, form);
            box.exec();
            return true;
        });
    }
    // Time for the first paint, then the items; the picture is taken later
    // so that a page or a dialog the items opened has drawn too.
    QTimer::singleShot(400, this, [this] {
        if (!m_options.Screenshot.isEmpty() || m_options.Quit)
            QTimer::singleShot(m_options.Press.isEmpty() ? 300 : 1800, this, &TEditorDriver::Finish);
        for (const QString& name : std::as_const(m_options.Press)) {
            auto* item = m_form->findChild<QAction*>(name);
            // A menu of the menu bar opens as if clicked, for a picture of it.
            if (auto* menu = m_form->findChild<QMenu*>(name); !item && menu) {
                QTimer::singleShot(0, menu, [form = m_form, menu] {
                    form->menuBar()->setActiveAction(menu->menuAction());
                });
                continue;
            }
            if (!item) {
                std::fprintf(stderr, "No item %s.\n", qPrintable(name));
                continue;
            }
            // A checkable action is toggled here and its triggered signal is emitted directly,
            // since trigger() would toggle it a second time. Each press runs in a later turn of
            // the event loop, and not at all if the action is gone by then.
            if (item->isCheckable())
                item->setChecked(!item->isChecked());
            // A modal dialog opened here keeps its own loop: the timer above still fires.
            QTimer::singleShot(0, item, [item] {
                if (item->isCheckable())
                    emit item->triggered(item->isChecked());
                else
                    item->trigger();
            });
        }
    });
}

void TEditorDriver::Finish() {
    // A failed picture is only reported, and quitting still goes ahead. Without --quit the window
    // stays open after the picture.
    if (!m_options.Screenshot.isEmpty() && !SaveEditorPicture(m_form, m_options.Screenshot))
        std::fprintf(stderr, "Could not write %s\n", qPrintable(m_options.Screenshot));
    if (!m_options.Quit)
        return;
    // Close what the items opened, then the window, asking nothing.
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    // Only a QDialog can be rejected, so a modal widget of any other kind stays open.
    if (QWidget* modal = QApplication::activeModalWidget())
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    // Closing waits for the next turn of the event loop, so the rejected dialog's own loop can end
    // first.
    QTimer::singleShot(0, m_form, [form = m_form] {
        form->CloseWithoutAsking();
        QApplication::quit();
    });
}

// A 200x100 dialog placed 50,40 from the window's corner gives a 201x101 frame at 49,39, whose
// 1-pixel outline runs one pixel outside the pasted picture on every side. Returns false when the
// window gives no picture or the file cannot be written.
bool SaveEditorPicture(QWidget* window, const QString& file) {
    QPixmap pm = window->grab();
    if (pm.isNull())
        return false;
    // A dialog or an open menu is a window of its own: draw it where it stands.
    for (QWidget* other : {QApplication::activeModalWidget(), QApplication::activePopupWidget()}) {
        if (!other || other == window)
            continue;
        const QPixmap dialog = other->grab();
        QPainter p(&pm);
        const QPoint at = other->mapToGlobal(QPoint(0, 0)) - window->mapToGlobal(QPoint(0, 0));
        p.drawPixmap(at, dialog);
        p.setPen(QPen(QColor(80, 80, 80), 1));
        p.drawRect(QRect(at, dialog.size()).adjusted(-1, -1, 0, 0));
    }
    return pm.save(file);
}

// The generated questions cycle through ten topic areas and five correct answers, with a picture
// on every seventh. The file lives in a temporary folder that is removed on return. Each lap
// prints milliseconds to one decimal and restarts the timer, so each figure covers only the steps
// since the previous lap.
void RunEditorBenchmark(TEditFrm* form, int count) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.umq"));
    std::vector<TMCQuestion> questions;
    questions.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        TMCQuestion q;
        q.TopicAreas.set(std::size_t(i % 10));
        q.CorrectAnswer = i % 5;
        q.Text = QStringLiteral("Question %1: which of these is the unit of force, and why is it named so?").arg(i);
        q.Picture = i % 7 == 0 ? QStringLiteral("moonphase.png") : QString();
        q.Answers = {QStringLiteral("newton"), QStringLiteral("joule"), QStringLiteral("watt"),
                     QStringLiteral("pascal"), QString()};
        questions.push_back(std::move(q));
    }
    WriteQuestionFile(path, questions);
    QElapsedTimer t;
    auto lap = [&t](const char* name) {
        std::printf("%s: %.1f\n", name, double(t.nsecsElapsed()) / 1e6);
        std::fflush(stdout);
        t.restart();
    };
    t.start();
    form->OpenFile(path);
    lap("open_ms");
    form->Select(count / 2);
    form->ShowSelectedQuestion();
    form->StartEdit();
    form->QEdit->setPlainText(QStringLiteral("A changed question text"));
    form->UpdateQuestion();
    lap("edit_ms");
    for (int i = 0; i < 100; ++i)
        form->MoveBtnClick(true);
    lap("move_100_ms");
    form->Renumber1Click();
    lap("renumber_ms");
    form->CheckAll1Click();
    lap("check_all_ms");
    form->SaveToFile(path);
    lap("save_ms");
    form->ExportXmlTo(dir.filePath(QStringLiteral("bench.xml")));
    lap("export_xml_ms");
    std::printf("questions: %d\n", form->Count());
    std::fflush(stdout);
}

} // namespace quarvel
