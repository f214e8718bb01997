/*
 * Exercises the course program's main window, TFrameFrm, through what a user sees and what it
 * stores: first-run defaults, toolbar and pane layout, split buttons and the splitter limit,
 * closing and the settings it writes, the test menu, help keywords, skins, docking and the toolbar
 * items each topic shows. Each test builds its own window with Make after init has wiped the
 * stored settings. init also installs a box answerer that records every message box request in
 * m_boxes and replies with m_answer, so a test can script a confirmation and then inspect what was
 * asked. cleanup removes that answerer again. Two tests reach outside the window: one runs the
 * built program as a child process with a scripted command and checks its screenshot, and one
 * compares the Qt Quick scene-graph backend against the OpenGL renderer actually found.
 */
#include "../testmain.h"
#include "browser/courseview.h"
#include "browser/navigation.h"
#include "browser/pagecommands.h"
#include "host/host.h"
#include "widgets/dialogs.h"
#include "widgets/dock.h"
#include "questions/questions.h"
#include "shell/courseareas.h"
#include "shell/framefrm.h"
#include "widgets/skins.h"

#include <QAction>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QComboBox>
#include <QSpinBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>
#include <QToolButton>
#include <memory>

using namespace quarvel;

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test, so every window built later sees the same registered course
    // areas.
    void initTestCase() { RegisterCourseAreas(); }
    void init();
    // The answerer set by init captures this; removing it after each test keeps it from answering
    // boxes raised outside a test.
    void cleanup() { SetBoxAnswerer({}); }
    void firstRunDefaults();
    void webViewsDrawInSoftwareWhereOpenGLDoes();
    void windowLayout();
    void toolbarsAtBottomKeepCircuitAtTop();
    void savedToolbarsAtBottom();
    void splitButtons_data();
    void splitButtons();
    void splitterRefusesNarrowLeftPane();
    void closeAnsweredNo();
    void closeAnsweredYesWritesAllValues();
    void testMenuAndMissingQuestionFile();
    void scriptedRunOpensTheTestWindowAndQuits();
    void questionPicturesFoundWithoutCase();
    void f1Keyword();
    void largeButtons();
    void skinsMatchWithoutCase();
    void floatingToolbarReturnsInsteadOfClosing();
    void statusLabelFollowsHint();
    void speedDialogPersists();
    void toolbarItemsPerTopic();
    void everyPageCommandIsCarriedOut();

private:
    // Builds and shows a window on the given content root and waits until it is exposed, so checks
    // that depend on real geometry (pane widths, dock positions) see laid-out sizes. A window that
    // never becomes exposed only produces a warning, which leaves the checks that follow to fail.
    // The caller owns the window, so it is destroyed when the test's pointer goes out of scope.
    std::unique_ptr<TFrameFrm> Make(const QString& root = QStringLiteral(QUARVEL_CONTENT_DIR)) {
        auto f = std::make_unique<TFrameFrm>(root);
        f->show();
        if (!QTest::qWaitForWindowExposed(f.get()))
            qWarning("window not exposed");
        return f;
    }
    // Every message box request since init, in the order the window made them.
    QList<TBoxRequest> m_boxes;
    // The reply given to every box. init does not reset it, so each test that relies on a
    // particular answer sets it itself.
    bool m_answer = false;
};

void TestMainWindow::init() {
    // Clearing and syncing before any window exists means each window's own settings object reads
    // an empty store, so nothing saved by an earlier test can appear as restored state.
    QSettings s(QStringLiteral("Brantock"), QStringLiteral("Quarvel"));
    s.clear();
    s.sync();
    m_boxes.clear();
    // Records the request and answers with whatever m_answer holds at the moment the box is
    // raised, not when the answerer was installed.
    SetBoxAnswerer([this](const TBoxRequest& r) {
        m_boxes.append(r);
        return m_answer;
    });
}

void TestMainWindow::firstRunDefaults() {
    auto f = Make();
    QCOMPARE(f->ActiveSkin(), QStringLiteral("Office 2007 Blue"));
    QCOMPARE(f->FontSizeIndex, 2);
    QVERIFY(!f->ToolbarsAtBottom);
    QVERIFY(f->ToolbarsAtTopItem->isChecked());
    // The cleared store has no saved position, so the window is placed by default.
    QVERIFY(!f->PositionRestored());
    QVERIFY(!f->Busy);
    QCOMPARE(f->windowTitle(), QStringLiteral("Quarvel"));
    QCOMPARE(f->FlashMajorVersion, 10);
    // The default question file path is built from the content root the window was given.
    QCOMPARE(f->TestFilePath, QStringLiteral(QUARVEL_CONTENT_DIR "/questions/mctest.umq"));
    // The window is placed by default: the left pane is half of it and the
    // page toolbar starts above the page.
    QVERIFY(qAbs(f->LeftPaneWidth() - f->width() / 2) <= 3);
    // The page toolbar's dock position equals the left pane's width, so the toolbar begins exactly
    // where the page pane begins.
    QCOMPARE(f->HTMLToolbar->DockPos(), f->LeftPaneWidth());
}

// Checks the window straight after construction with no topic chosen: of the three toolbars only
// the page toolbar shows, and with no history the Back, Forward and Stop items are disabled.
void TestMainWindow::windowLayout() {
    auto f = Make();
    QVERIFY(f->HTMLToolbar->isVisible());
    QVERIFY(!f->MainToolbar->isVisible());
    QVERIFY(!f->CircuitToolbar->isVisible());
    QVERIFY(f->ContainerTW->isVisible());
    QVERIFY(!f->GLToolwin->isVisible());
    QVERIFY(!f->FlashPanel->isVisible());
    QCOMPARE(f->GLHsb->maximum(), 360);
    QCOMPARE(f->Splitter->handleWidth(), 5);
    QVERIFY(!f->Item("FwdBtn")->isEnabled());
    QVERIFY(!f->Item("BackBtn")->isEnabled());
    QVERIFY(!f->Item("StopBtn")->isEnabled());
    // slit3 is the item checked by default among the slit choices.
    QVERIFY(f->Item("slit3")->isChecked());
    QVERIFY(!f->EditMenu->menuAction()->isVisible());
    QVERIFY(!f->AnimationMenu->menuAction()->isVisible());
    QCOMPARE(f->Item("FontBtn")->text(), QStringLiteral("Font"));
    QCOMPARE(f->Item("FontBtn")->statusTip(), QStringLiteral("Set the font size"));
    QCOMPARE(f->Item("Size4")->text(), QStringLiteral("Largest"));
    QCOMPARE(f->CircuitCB->itemText(2), QStringLiteral("Two bulbs in parallel"));
    QCOMPARE(f->LightGateSE->value(), 100);
    QCOMPARE(f->LightGateSE->maximum(), 200);
    // Every toolbar item with an image has one.
    for (const char* name : {"IndexBtn", "StartBtn", "PrismBtn", "AmmeterBtn", "NightDayMarker"})
        QVERIFY2(!f->Item(QLatin1String(name))->icon().isNull(), name);
}

// Moving the toolbars to the bottom moves the page and main toolbars but leaves the circuit
// toolbar in the top dock; triggering the top item puts the page toolbar back.
void TestMainWindow::toolbarsAtBottomKeepCircuitAtTop() {
    auto f = Make();
    f->ToolbarsAtBottomItem->trigger();
    QVERIFY(f->ToolbarsAtBottom);
    QCOMPARE(f->HTMLToolbar->Dock(), f->BottomDock);
    QCOMPARE(f->MainToolbar->Dock(), f->BottomDock);
    QCOMPARE(f->CircuitToolbar->Dock(), f->TopDock);
    QVERIFY(f->HTMLToolbar->isVisible());
    f->ToolbarsAtTopItem->trigger();
    QCOMPARE(f->HTMLToolbar->Dock(), f->TopDock);
    QVERIFY(!f->ToolbarsAtBottom);
}

void TestMainWindow::savedToolbarsAtBottom() {
    {
        // The inner scope destroys this settings object before Make, so its values are written out
        // before the window reads them.
        QSettings s(QStringLiteral("Brantock"), QStringLiteral("Quarvel"));
        // A stored TBTop of 0 is what puts the toolbars at the bottom, as the checks below show;
        // zoom 3 comes back as FontSizeIndex 3.
        s.setValue("TBTop", 0);
        s.setValue("zoom", 3);
    }
    auto f = Make();
    QVERIFY(f->ToolbarsAtBottom);
    QVERIFY(f->ToolbarsAtBottomItem->isChecked());
    QCOMPARE(f->HTMLToolbar->Dock(), f->BottomDock);
    QCOMPARE(f->CircuitToolbar->Dock(), f->TopDock);
    QCOMPARE(f->FontSizeIndex, 3);
    // Other values were absent: their defaults hold.
    QCOMPARE(f->ActiveSkin(), QStringLiteral("Office 2007 Blue"));
    QVERIFY(!f->PositionRestored());
}

// Each row names the topic made current, the split button clicked, and whether the left tool
// window, right panel, page toolbar and main toolbar show afterwards. In every row the page
// toolbar follows the right panel, while the main toolbar shows only for topic 5 and only while
// its left pane is visible.
void TestMainWindow::splitButtons_data() {
    QTest::addColumn<int>("topic");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("left");
    QTest::addColumn<bool>("right");
    QTest::addColumn<bool>("htmlBar");
    QTest::addColumn<bool>("mainBar");
    QTest::newRow("3D, max right") << 5 << "MaxRightBtn" << false << true << true << false;
    QTest::newRow("3D, normal") << 5 << "NormalSplitBtn" << true << true << true << true;
    QTest::newRow("3D, max left") << 5 << "MaxLeftBtn" << true << false << false << true;
    QTest::newRow("movie, normal") << 1005 << "NormalSplitBtn" << true << true << true << false;
    QTest::newRow("panel, max left") << 2002 << "MaxLeftBtn" << true << false << false << false;
}

void TestMainWindow::splitButtons() {
    QFETCH(int, topic);
    QFETCH(QString, button);
    QFETCH(bool, left);
    QFETCH(bool, right);
    QFETCH(bool, htmlBar);
    QFETCH(bool, mainBar);
    auto f = Make();
    // The topic is set directly rather than selected, so only the split logic runs and no topic
    // change rebuilds the toolbars.
    f->CurrentTopicId = topic;
    f->SplitBtnClick(f->MaxRightBtn); // start from the state that hides most
    auto* b = f->findChild<QToolButton*>(button);
    QVERIFY(b);
    // A real mouse click goes through the button's own connection instead of calling SplitBtnClick
    // again.
    QTest::mouseClick(b, Qt::LeftButton);
    QVERIFY(b->isChecked());
    QCOMPARE(f->LeftToolwin->isVisible(), left);
    QCOMPARE(f->RightPanel->isVisible(), right);
    QCOMPARE(f->HTMLToolbar->isVisible(), htmlBar);
    QCOMPARE(f->MainToolbar->isVisible(), mainBar);
    // Only the normal split restores the half-width left pane, allowing 3 pixels for the
    // splitter's rounding.
    if (button == "NormalSplitBtn")
        QVERIFY(qAbs(f->LeftPaneWidth() - f->width() / 2) <= 3);
}

// MoveLeftPaneTo refuses any width of 50 or less and leaves the pane untouched; 51 is the smallest
// width it accepts.
void TestMainWindow::splitterRefusesNarrowLeftPane() {
    auto f = Make();
    const int before = f->LeftPaneWidth();
    QVERIFY(!f->Splitter->MoveLeftPaneTo(50));
    QCOMPARE(f->LeftPaneWidth(), before);
    QVERIFY(!f->Splitter->MoveLeftPaneTo(10));
    QCOMPARE(f->LeftPaneWidth(), before);
    QVERIFY(f->Splitter->MoveLeftPaneTo(51));
    QCOMPARE(f->LeftPaneWidth(), 51);

    // Dragging the bar with the mouse obeys the same rule.
    QSplitterHandle* handle = f->Splitter->handle(1);
    // handle(1) is the bar between the first two panes. Pressing at its centre and moving 40
    // pixels left would ask for about 51 − 40 = 11 pixels, below the limit, so the width must stay
    // at 51.
    const QPoint centre = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, centre);
    // The move event carries the left button as held, as during a drag, so the handle treats it as
    // a drag rather than a hover.
    QMouseEvent move(QEvent::MouseMove, QPointF(centre) + QPointF(-40, 0),
                     handle->mapToGlobal(QPointF(centre) + QPointF(-40, 0)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QTest::mouseRelease(handle, Qt::LeftButton);
    QCOMPARE(f->LeftPaneWidth(), 51);
}

void TestMainWindow::closeAnsweredNo() {
    auto f = Make();
    m_answer = false;
    // With the answer "no", close reports the close as refused, and exactly one confirmation box
    // was raised.
    QVERIFY(!f->close());
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].Kind, TBoxKind::Confirmation);
    QCOMPARE(m_boxes[0].Text, QStringLiteral("Close program?"));
    QVERIFY(f->isVisible());
    // A fresh settings object reads the store as it now is; since init emptied it, any key here
    // could only have come from the refused close.
    QSettings s(QStringLiteral("Brantock"), QStringLiteral("Quarvel"));
    QVERIFY(s.allKeys().isEmpty()); // nothing written
}

void TestMainWindow::closeAnsweredYesWritesAllValues() {
    auto f = Make();
    // Changes a toolbar placement, the skin and one topic's rate so that the written values differ
    // from the defaults.
    f->SetToolbarsAtBottom(true);
    f->ApplySkin("xito");
    f->TopicRates[7] = 333;
    m_answer = true;
    // As a user closes: the close event is accepted and the event loop ends;
    // nobody deletes the window after that.
    QVERIFY(f->close());
    // The zero-delay timer quits the loop that exec starts, so exec returns after one pass of the
    // event loop instead of blocking.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    QSettings s(QStringLiteral("Brantock"), QStringLiteral("Quarvel"));
    QStringList keys = s.allKeys();
    keys.sort();
    // The list is sorted first because the comparison depends on order; capital letters sort
    // before lower case, which is why position, textbgnd and zoom come last.
    QCOMPARE(keys, QStringList({"GLColor", "Large", "Skin", "Speeds", "TBTop", "position", "textbgnd",
                                "zoom"}));
    // The skin was applied as "xito" but is stored in its listed spelling, because skin names are
    // matched without regard to case.
    QCOMPARE(s.value("Skin").toString(), QStringLiteral("Xito"));
    // Toolbars at the bottom are stored as TBTop 0, the same value savedToolbarsAtBottom feeds in.
    QCOMPARE(s.value("TBTop").toInt(), 0);
    // A fixed four-byte slice of the stored Speeds value carries the rate given to topic 7; the
    // same slice is checked again below after that rate changes.
    QCOMPARE(s.value("Speeds").toByteArray().mid(28, 4), QByteArray("\x4D\x01\0\0", 4));

    // Written once, when the close was accepted: going later changes nothing.
    f->TopicRates[7] = 444;
    // Destroying the window after the accepted close must not write the later rate of 444 over the
    // stored one.
    f.reset();
    s.sync();
    QCOMPARE(QSettings(QStringLiteral("Brantock"), QStringLiteral("Quarvel")).value("Speeds").toByteArray().mid(28, 4),
             QByteArray("\x4D\x01\0\0", 4));

    // The next run starts where this one ended.
    auto g = Make();
    QVERIFY(g->PositionRestored());
    QCOMPARE(g->ActiveSkin(), QStringLiteral("Xito"));
    QCOMPARE(g->TopicRates[7], 333);
    QVERIFY(g->ToolbarsAtBottom);
}

void TestMainWindow::testMenuAndMissingQuestionFile() {
    QTemporaryDir dir;
    // The course in the temporary folder has only a topic list, with no question file at all.
    QDir().mkpath(dir.path() + "/Questions");
    QFile list(dir.path() + "/Questions/Test-Topics.txt");
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write("Magnets\r\n\r\nLight \x96 sound\r\n"); // an older list: an en dash of the Windows code page
    list.close();
    // The window takes the temporary folder as its content root, so both the topic list and the
    // missing question file are looked up there.
    auto f = Make(dir.path());
    const QList<QAction*> items = f->TestMenu->actions();
    QCOMPARE(items.size(), 3); // "All topics" and two; the blank line keeps the numbering
    QCOMPARE(items[0]->text(), QStringLiteral("All topics"));
    QCOMPARE(items[1]->text(), QStringLiteral("Magnets"));
    QCOMPARE(items[1]->data().toInt(), 0);
    QCOMPARE(items[2]->text(), QStringLiteral("Light \u2013 sound"));
    QCOMPARE(items[2]->data().toInt(), 2);

    QSignalSpy started(f.get(), &TFrameFrm::TopicTestRequested);
    items[2]->trigger();
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].Kind, TBoxKind::Error);
    QCOMPARE(m_boxes[0].Text, QStringLiteral("File of test questions not found."));
    // The request signal is never emitted when the question file is missing.
    QCOMPARE(started.size(), 0);
}

// "@TestAll1" opens the modal test window without holding up the run: the
// picture is taken with the test window in it, and --quit still ends the run.
void TestMainWindow::scriptedRunOpensTheTestWindowAndQuits() {
    QTemporaryDir dir;
    const QString shot = dir.filePath("test.png");
    // The built program runs as a child process so that its modal test window and its quitting can
    // be watched from outside.
    QProcess vantrel;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Pointing XDG_CONFIG_HOME into the temporary folder gives the child its own settings store
    // instead of the user's.
    env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    vantrel.setProcessEnvironment(env);
    vantrel.start(QCoreApplication::applicationDirPath() + "/vantrel",
                  {"--command", "@TestAll1", "--screenshot", shot, "--quit"}); // the built course, with its question file
    QVERIFY(vantrel.waitForStarted());
    // Allows the whole scripted run up to 90 seconds before failing.
    QVERIFY2(vantrel.waitForFinished(90000), "the scripted run did not end");
    QCOMPARE(vantrel.exitStatus(), QProcess::NormalExit);
    QCOMPARE(vantrel.exitCode(), 0);
    QImage picture(shot);
    QVERIFY(!picture.isNull());
    // Question 1's heading of the test page stands over the left pane, in the page's dark blue.
    int blue = 0;
    for (int y = 0; y < picture.height() / 3; ++y)
        for (int x = 0; x < picture.width() / 2; x += 4) {
            const QColor c = picture.pixelColor(x, y);
            blue += c.blue() > 150 && c.red() < 90 && c.green() < 140;
        }
    // The failure message shows the count that was found.
    QVERIFY2(blue > 500, qPrintable(QString::number(blue)));
}

// A course whose question folder spells "Images" and "CSS/QStyle.css" in its
// own letter case still gives the test pages their pictures and style.
void TestMainWindow::questionPicturesFoundWithoutCase() {
    QTemporaryDir dir;
    // The folder itself is lower case while its Images and CSS subfolders keep their own capitals.
    QVERIFY(QDir().mkpath(dir.path() + "/questions/Images"));
    QVERIFY(QDir().mkpath(dir.path() + "/questions/CSS"));
    QFile css(dir.path() + "/questions/CSS/QStyle.css");
    QVERIFY(css.open(QIODevice::WriteOnly));
    // The style sheet is left empty; it only has to exist.
    css.close();
    auto f = Make(dir.path());
    TMCQuestion q;
    q.Text = "Which?";
    q.Picture = "magnet.png";
    q.Answers[0] = "This";
    const QString page = QuestionPage(q, 1);
    // The picture's address is built from the absolute course path with the Images folder in the
    // spelling found on disk.
    QVERIFY2(page.contains(QDir(dir.path()).absolutePath() + "/questions/Images/magnet.png"), qPrintable(page));
    // Only the tail of the style sheet's path is checked, in the spelling found on disk.
    QVERIFY2(page.contains("/questions/CSS/QStyle.css"), qPrintable(page));
}

void TestMainWindow::f1Keyword() {
    auto f = Make();
    QSignalSpy help(f.get(), &TFrameFrm::HelpRequested);
    // With no topic chosen, F1 asks for help on "index".
    QTest::keyClick(f->StatusLabel, Qt::Key_F1);
    QCOMPARE(help.size(), 1);
    QCOMPARE(help[0][0].toString(), QStringLiteral("index"));
    f->CurrentTopicId = 3;
    QTest::keyClick(f.get(), Qt::Key_F1);
    // Topic 3 maps to the keyword "screen".
    QCOMPARE(help.last()[0].toString(), QStringLiteral("screen"));
    // Also while the page has the keyboard.
    f->EWB->setFocus();
    // A web view passes keys to its focus proxy when it has one, so F1 is sent to the widget that
    // really holds the keyboard.
    QWidget* page = f->EWB->focusProxy() ? f->EWB->focusProxy() : f->EWB;
    QTest::keyClick(page, Qt::Key_F1);
    // The third help request shows that F1 is also caught while the page has focus.
    QCOMPARE(help.size(), 3);
}

void TestMainWindow::largeButtons() {
    auto f = Make();
    // Large buttons make the icons 48 pixels square and give the toolbar controls fixed larger
    // sizes; triggering the checkable item again brings back 24-pixel icons and the smaller sizes,
    // for example GLHsb from 30 back to 20 pixels high.
    f->UseLargeButtonsItem->trigger();
    QVERIFY(f->LargeButtons());
    QCOMPARE(f->HTMLToolbar->iconSize(), QSize(48, 48));
    QCOMPARE(f->CircuitToolbar->iconSize(), QSize(48, 48));
    QCOMPARE(f->GLHsb->height(), 30);
    QCOMPARE(f->metalCB->width(), 110);
    QCOMPARE(f->CircuitCB->width(), 190);
    QCOMPARE(f->RampUpDn->width(), 60);
    f->UseLargeButtonsItem->trigger();
    QCOMPARE(f->MainToolbar->iconSize(), QSize(24, 24));
    QCOMPARE(f->GLHsb->height(), 20);
    QCOMPARE(f->TrolleyMassUpDn->width(), 50);
}

void TestMainWindow::skinsMatchWithoutCase() {
    auto f = Make();
    // The list of skin names has 13 entries.
    QCOMPARE(SkinNames().size(), 13);
    // A name in any letter case finds its skin, and ActiveSkin reports the name in its listed
    // spelling.
    QVERIFY(f->ApplySkin("OFFICE 2007 black"));
    QCOMPARE(f->ActiveSkin(), QStringLiteral("Office 2007 Black"));
    const QColor dark = QApplication::palette().color(QPalette::Window);
    QVERIFY(f->ApplySkin("Dream"));
    QVERIFY(QApplication::palette().color(QPalette::Window) != dark); // skins look different
    // An unknown name is refused and leaves the active skin as it was.
    QVERIFY(!f->ApplySkin("No such skin"));
    QCOMPARE(f->ActiveSkin(), QStringLiteral("Dream"));
}

void TestMainWindow::floatingToolbarReturnsInsteadOfClosing() {
    auto f = Make();
    // The toolbars go to the bottom first, so the dock the page toolbar must return to differs
    // from the default top one.
    f->SetToolbarsAtBottom(true);
    f->HTMLToolbar->Float(f->mapToGlobal(QPoint(100, 100)));
    QVERIFY(f->HTMLToolbar->IsFloating());
    // A floating toolbar belongs to no dock.
    QCOMPARE(f->HTMLToolbar->Dock(), nullptr);
    f->HTMLToolbar->RequestClose();
    // The return to a dock is waited for, since it may only happen on a later pass of the event
    // loop.
    QTRY_VERIFY(!f->HTMLToolbar->IsFloating());
    QCOMPARE(f->HTMLToolbar->Dock(), f->BottomDock); // the dock it last sat in
    QVERIFY(f->HTMLToolbar->isVisible());
}

void TestMainWindow::statusLabelFollowsHint() {
    auto f = Make();
    // This is the event a widget with a status tip sends when the pointer moves over it; the
    // window shows its text in StatusLabel.
    QStatusTipEvent tip(QStringLiteral("Main index"));
    QApplication::sendEvent(f.get(), &tip);
    QCOMPARE(f->StatusLabel->text(), QStringLiteral("Main index"));
}

void TestMainWindow::speedDialogPersists() {
    m_answer = true; // "Close program?"
    {
        TFrameFrm frame(QStringLiteral(QUARVEL_CONTENT_DIR));
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        frame.CurrentTopicId = 5;
        int offered = 0;
        // Replaces the dialog with a function that records the rate offered and answers 1, as if
        // the user had picked that rate.
        frame.Host->SpeedDialog = [&](int current) -> std::optional<int> {
            offered = current;
            return 1;
        };
        QVERIFY(frame.Host->ShowSpeedDialog());
        // Topic 5 is offered 200 when the settings store is empty.
        QCOMPARE(offered, 200);
        QCOMPARE(frame.TopicRates[5], 1);
    }
    // The first window has been destroyed without a close, which writes nothing, so the rate the
    // second window reads must have been stored when the dialog answered.
    TFrameFrm again(QStringLiteral(QUARVEL_CONTENT_DIR));
    QCOMPARE(again.TopicRates[5], 1);
}

void TestMainWindow::toolbarItemsPerTopic() {
    TFrameFrm f(QStringLiteral(QUARVEL_CONTENT_DIR));
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    struct TRow {
        std::int32_t Id;
        QStringList Shown;
        QStringList Hidden;
    };
    const TRow rows[] = {
        {5, {"StartBtn", "SSViewBtn", "ssPlanetNamesBtn"}, {"metalCB", "RectBlockBtn", "moFieldBtn"}},
        {8, {"StartBtn", "moCurrentBtn", "moFieldBtn"}, {"SwitchBtn", "SSViewBtn"}},
        {11, {"SwitchBtn", "moCurrentBtn", "moFieldBtn"}, {"StartBtn", "StopBtn"}},
        {13, {"metalCB", "StartBtn"}, {"ResetBtn"}},
        {16, {"ResetBtn", "LightGateSE", "RampUpDn", "TrolleyMassUpDn"}, {"metalCB"}},
        {18, {"SlitBtn", "ProtractorBtn"}, {"StartBtn"}},
        {19, {"RectBlockBtn", "DBlockBtn", "PrismBtn"}, {"StartBtn", "SlitBtn"}},
        {20, {"moCurrentBtn"}, {"moFieldBtn", "StartBtn"}},
    };
    // Topics are chosen through SelectTopic rather than by setting CurrentTopicId, so that the
    // toolbar items really change for each topic.
    for (const TRow& r : rows) {
        f.Topics->SelectTopic(r.Id);
        QCOMPARE(f.CurrentTopicId, r.Id);
        QVERIFY(f.MainToolbar->isVisible());
        for (const QString& n : r.Shown)
            QVERIFY2(f.Item(n)->isVisible(), qPrintable(QString::number(r.Id) + " " + n));
        for (const QString& n : r.Hidden)
            QVERIFY2(!f.Item(n)->isVisible(), qPrintable(QString::number(r.Id) + " " + n));
    }
    // After the last row, topic 20, the GL tool window shows with that topic's scroll bar range.
    QVERIFY(f.GLToolwin->isVisible());
    QCOMPARE(f.GLHsb->minimum(), -15); // topic 20's bar
    // The circuit topic swaps the main toolbar for the circuit toolbar and hides the GL tool
    // window.
    f.Topics->SelectTopic(1023);
    QVERIFY(!f.MainToolbar->isVisible());
    QVERIFY(f.CircuitToolbar->isVisible());
    QVERIFY(!f.GLToolwin->isVisible());
}

// The course check's last step: a page command the table knows must also
// be carried out by the topic on show, by the host, a course area or the
// panel, or the pupil clicks a link that does nothing.
void TestMainWindow::everyPageCommandIsCarriedOut() {
    // Pages that continue a topic page keep that page's topic.
    const QHash<QString, std::int32_t> followOn = {
        {"CIRCUITS2.HTM", 1023}, {"CIRCUITS3.HTM", 1023}, {"CRITICAL_ANGLE.HTM", 19}, {"DISPERSION.HTM", 19}};
    // Every page in the course's HTML folder is scanned for command links.
    const QString html = QStringLiteral(QUARVEL_CONTENT_DIR "/HTML");
    // Captures the value of any href that begins with a plus sign: href = "+bat2" captures
    // "+bat2".
    static const QRegularExpression command(QStringLiteral("href\\s*=\\s*\"(\\+[^\"]*)\""));
    auto f = Make();
    QStringList problems;
    int checked = 0;
    for (const QString& page : QDir(html).entryList({"*.htm"}, QDir::Files)) {
        QFile file(html + '/' + page);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // Names are compared in capitals. A continuation page takes the topic from the table
        // above; any other page gets TopicIdForPage's answer, with 0 when it knows no topic.
        const std::int32_t topic = followOn.value(page.toUpper(), TopicIdForPage(page.toUpper(), 0));
        bool selected = false;
        for (auto it = command.globalMatch(text); it.hasNext();) {
            const QString word = it.next().captured(1);
            // The topic is selected only for pages that have at least one command link, and only
            // once per page.
            if (!selected) {
                f->Topics->SelectTopic(topic);
                selected = true;
            }
            const auto steps = RoutePageCommand(word, topic, false, true);
            // A word that does not route for the page's topic is recorded as a problem and its
            // steps are skipped.
            if (!steps) {
                problems << page + ": " + word + " is no command of its topic";
                continue;
            }
            for (const TCommandStep& step : *steps) {
                ++checked;
                // A step counts as carried out when the window's operations have it by name or
                // their fallback accepts it with its arguments.
                if (!f->Operations.Has(step.Operation) && !f->Operations.Fallback(step.Operation, step.Args))
                    problems << page + ": " + word + " asks for " + step.Operation + ", which nobody carries out";
            }
        }
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
    // Guards against a run that found no commands at all, which would pass with an empty problem
    // list.
    QVERIFY(checked > 0);
}

void TestMainWindow::webViewsDrawInSoftwareWhereOpenGLDoes() {
    // The main (test) made the choice before any web view, as the programs do.
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        QSKIP("QT_QUICK_BACKEND decides");
    // A context on an offscreen surface is enough to ask the driver for its renderer string
    // without showing a window.
    QOpenGLContext context;
    QVERIFY(context.create());
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    QVERIFY(context.makeCurrent(&surface));
    const QString renderer = QString::fromLatin1(reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER)));
    context.doneCurrent();
    // The software scene-graph backend must have been chosen exactly when IsSoftwareRenderer
    // judges the renderer found to be a software one.
    QCOMPARE(QQuickWindow::sceneGraphBackend() == QLatin1String("software"), IsSoftwareRenderer(renderer));
}

QUARVEL_GUI_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
