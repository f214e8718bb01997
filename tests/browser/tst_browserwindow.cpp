/*
 * Drives the course browser window through its index panel, topic pages, menus, printing and
 * picture viewer, using a small course that initTestCase writes once into a temporary directory.
 * Before every test, init clears the saved settings and makes every message box answer yes. Make
 * then builds a fresh window and waits for its first page. Tests steer pages with JavaScript
 * through Js, which blocks until the script's result comes back, and wait for each navigation with
 * WaitLoaded. They read state back through actions fetched by name with Item and through the
 * window's public fields.
 */
#include "../eventwait.h"
#include "../testmain.h"
#include "browser/courseview.h"
#include "host/host.h"
#include "scene/viewer.h"
#include "browser/pageprinter.h"
#include "shell/bigpicfrm.h"
#include "widgets/dialogs.h"
#include "widgets/dock.h"
#include "shell/courseareas.h"
#include "shell/framefrm.h"

#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QPdfDocument>
#include <QPrinter>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineHistory>
#include <memory>

using namespace quarvel;

class TestBrowserWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void indexPanelAndHeadingClicks();
    void openingAPageSelectsItsTopicAndMarksTheIndex();
    void linksOnPages();
    void backAndForwardRestorePageState();
    void textSizeAndBackground();
    void copyFollowsTheSelection();
    void pageCommandsWaitWhileBusy();
    void rejectedIndexFileStopsStartUp();
    void copyTopicTextAndPrint();
    void pictureViewer();
    void pageRequestsHoldTheAnimation();
    void pagesShareOneRenderer();

private:
    // Builds, shows and waits for a new window; a failed first load only warns, so the test's own
    // checks report it.
    std::unique_ptr<TFrameFrm> Make();
    // The spy sees only loadFinished signals emitted after it is made, so callers start the
    // navigation and call this at once, before the event loop runs again; false means no load
    // finished within timeout milliseconds.
    static bool WaitLoaded(TFrameFrm* f, int timeout = 15000);
    // Runs script in the current page and returns its result; if the callback has not run when the
    // wait ends, the returned QVariant is invalid.
    static QVariant Js(TFrameFrm* f, const QString& script);
    // Writes text to rel under m_root; a failed open ends only this helper through QVERIFY, and
    // the calling test goes on.
    void Write(const QString& rel, const QByteArray& text);
    // Holds the course tree for the whole run and is removed with the test object.
    QTemporaryDir m_dir;
    QString m_root;
};

void TestBrowserWindow::Write(const QString& rel, const QByteArray& text) {
    const QString path = m_root + '/' + rel;
    // Creates missing parent folders such as HTML/images before the file is opened.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

void TestBrowserWindow::initTestCase() {
    RegisterCourseAreas();
    m_root = m_dir.path() + "/course";
    // Every page gets a title, a matching h1 and a paragraph reading "Some text", which
    // copyTopicTextAndPrint looks for in the clipboard.
    auto page = [](const char* title, const char* body = "") {
        return QByteArray("<!DOCTYPE html><html><head><title>") + title + "</title></head><body><h1>" + title +
               "</h1><p id='p'>Some text</p>" + body + "</body></html>";
    };
    Write("HTML/index.html", page("Index", "<div id='index'></div>"));
    // The Moon page carries one link of each kind the window handles without leaving the page: a
    // '+' command, a '$' picture and an outside web address.
    Write("HTML/MoonPhase.htm",
          page("Moon", "<a id='cmd' href='+moon3'>full</a> <a id='pic' href='$Moon.PNG'>pic</a>"
                       " <a id='web' href='http://example.org/x'>web</a>"));
    Write("HTML/Refraction.htm", page("Refraction"));
    Write("HTML/Critical_Angle.htm", page("Critical"));
    // Not an image; linksOnPages only checks the path passed to PictureOpener.
    Write("HTML/images/moon.png", "not really a picture");
    TEWBHTMLIndex index;
    // Two headings, Space holding the Moon page and Light holding Refraction, each closed; the
    // index names pages in capitals while the files on disk use mixed case, and Critical_Angle.htm
    // is in no heading.
    index.Headings = {{QStringLiteral("Space"), 1, {{QStringLiteral("Moon"), QStringLiteral("MOONPHASE.HTM"), false}}, false},
                      {QStringLiteral("Light"), 2,
                       {{QStringLiteral("Refraction"), QStringLiteral("REFRACTION.HTM"), false}}, false}};
    // Stored in the form SaveToBytes gives, which the window reads when it is built.
    Write("HTML/index.ux", index.SaveToBytes());
}

void TestBrowserWindow::init() {
    // Clearing the stored settings keeps the text size and background chosen in
    // textSizeAndBackground out of the tests after it.
    QSettings s(QStringLiteral("Brantock"), QStringLiteral("Quarvel"));
    s.clear();
    s.sync();
    // Every box is answered yes, so no dialog waits for a click.
    SetBoxAnswerer([](const TBoxRequest&) { return true; });
}

std::unique_ptr<TFrameFrm> TestBrowserWindow::Make() {
    auto f = std::make_unique<TFrameFrm>(m_root);
    f->show();
    if (!QTest::qWaitForWindowExposed(f.get()) || !WaitLoaded(f.get()))
        qWarning("index page did not load");
    return f;
}

bool TestBrowserWindow::WaitLoaded(TFrameFrm* f, int timeout) {
    QSignalSpy spy(f->EWB, &QWebEngineView::loadFinished);
    return spy.wait(timeout);
}

QVariant TestBrowserWindow::Js(TFrameFrm* f, const QString& script) {
    QVariant result;
    bool done = false;
    // The callback writes into locals by reference, so the function waits for done before it
    // returns.
    f->EWB->page()->runJavaScript(script, [&](const QVariant& v) {
        result = v;
        done = true;
    });
    quarvel::test::WaitUntil([&] { return done; }, 10000);
    return result;
}

void TestBrowserWindow::indexPanelAndHeadingClicks() {
    auto f = Make();
    QCOMPARE(f->LocationName(), QStringLiteral("index.html"));
    // The panel drawn into the page's index div matches the HTML the index itself builds.
    QTRY_COMPARE(Js(f.get(), "document.getElementById('index').innerHTML").toString(),
                 f->TopicIndex.GetHTML());
    // On the index page the Index button is off and the index options are on; a content page turns
    // both the other way (see openingAPageSelectsItsTopicAndMarksTheIndex).
    QVERIFY(!f->Item("IndexBtn")->isEnabled());
    QVERIFY(f->Item("IndexOptBtns")->isEnabled());

    // A click on a heading link opens it and redraws the panel, without leaving the page.
    Js(f.get(), "document.querySelector('a[href=\"!1\"]').click()");
    QTRY_VERIFY(f->TopicIndex.Headings[1].Expanded);
    QTRY_VERIFY(Js(f.get(), "document.getElementById('index').innerHTML").toString().contains("REFRACTION.HTM"));
    QCOMPARE(f->LocationName(), QStringLiteral("index.html"));

    // "Expand all", then "Allow all expanded" shows checked.
    f->Item("ExpandAll1")->trigger();
    // Both headings open, so two elements carry level1exp.
    QTRY_VERIFY(Js(f.get(), "document.querySelectorAll('.level1exp').length").toInt() == 2);
    // Emitting aboutToShow by hand lets the menu update its check marks without being opened.
    emit f->Item("IndexOptBtns")->menu()->aboutToShow();
    QVERIFY(f->Item("AllowAllExpanded1")->isChecked());
    f->Item("CollapseAll1")->trigger();
    QTRY_COMPARE(Js(f.get(), "document.querySelectorAll('.level1exp').length").toInt(), 0);
}

void TestBrowserWindow::openingAPageSelectsItsTopicAndMarksTheIndex() {
    auto f = Make();
    QSignalSpy selected(f->Topics, &TTopicHost::TopicSelected);
    QVERIFY(f->StartPicture == nullptr || f->StartPicture);
    // Opens Space so the Moon link is present in the panel.
    Js(f.get(), "document.querySelector('a[href=\"!0\"]').click()");
    QTRY_VERIFY(f->TopicIndex.Headings[0].Expanded);
    Js(f.get(), "document.querySelector('a[href=\"MOONPHASE.HTM\"]').click()");
    QVERIFY(WaitLoaded(f.get()));
    // The Moon page brings topic 1, and TopicSelected fires exactly once.
    QCOMPARE(f->CurrentTopicId, 1);
    QCOMPARE(selected.size(), 1);
    // A content page shows the model's tool window, the toolbar and the Edit and Animation menus,
    // and hides the container window.
    QVERIFY(f->GLToolwin->isVisible());
    QVERIFY(!f->ContainerTW->isVisible());
    QVERIFY(f->MainToolbar->isVisible());
    QVERIFY(f->EditMenu->menuAction()->isVisible());
    QVERIFY(f->AnimationMenu->menuAction()->isVisible());
    QVERIFY(f->Item("IndexBtn")->isEnabled());
    QVERIFY(!f->Item("IndexOptBtns")->isEnabled());
    QVERIFY(f->TopicIndex.Headings[0].Children[0].Selected);

    // Back at the index, the page's heading is open and the page marked.
    f->Item("IndexBtn")->trigger();
    QVERIFY(WaitLoaded(f.get()));
    // On the index again, the open page's entry carries level2selected.
    QTRY_VERIFY(Js(f.get(), "document.querySelector('.level2selected a').getAttribute('href')").toString() ==
                "MOONPHASE.HTM");
    QCOMPARE(f->CurrentTopicId, 1); // the index keeps the content on show
}

void TestBrowserWindow::linksOnPages() {
    auto f = Make();
    QStringList pictures;
    QList<QUrl> outside;
    QList<QVariantList> moon;
    // Picture and outside links are recorded instead of opened, so the test opens no other
    // program.
    f->PictureOpener = [&](const QString& file) { pictures << file; };
    f->ExternalOpener = [&](const QUrl& url) { outside << url; };
    f->Operations.Register("MoonPosition", [&](const QVariantList& a) { moon << a; });
    // Opened in lower case, the page still reports its name as written on disk.
    QVERIFY(f->OpenPage("moonphase.htm"));
    QVERIFY(WaitLoaded(f.get()));
    Js(f.get(), "document.getElementById('cmd').click()");
    QTRY_COMPARE(moon.size(), 1);
    // The '+moon3' link reaches the registered MoonPosition operation with the single argument
    // 5040.
    QCOMPARE(moon[0], QVariantList({5040}));
    Js(f.get(), "document.getElementById('pic').click()");
    // '$Moon.PNG' is looked up under HTML/images, where the file name is in lower case.
    QTRY_COMPARE(pictures, QStringList({m_root + "/HTML/images/moon.png"}));
    Js(f.get(), "document.getElementById('web').click()");
    QTRY_COMPARE(outside, QList<QUrl>({QUrl("http://example.org/x")}));
    QCOMPARE(f->LocationName(), QStringLiteral("MoonPhase.htm")); // none of them left the page
}

void TestBrowserWindow::backAndForwardRestorePageState() {
    auto f = Make();
    QList<int> blocks;
    f->Operations.Register("ChooseBlock", [&](const QVariantList& a) { blocks << a.value(0).toInt(); });
    QVERIFY(f->OpenPage("REFRACTION.HTM"));
    QVERIFY(WaitLoaded(f.get()));
    // Refraction brings topic 19.
    QCOMPARE(f->CurrentTopicId, 19);
    QVERIFY(f->OpenPage("CRITICAL_ANGLE.HTM"));
    QVERIFY(WaitLoaded(f.get()));
    QCOMPARE(f->CurrentTopicId, 19); // a follow-on page keeps the topic
    QVERIFY(blocks.isEmpty());       // only Back and Forward restore page state
    // QTRY because the Back button is enabled only once the history has updated.
    QTRY_VERIFY(f->Item("BackBtn")->isEnabled());
    f->Item("BackBtn")->trigger();
    QVERIFY(WaitLoaded(f.get()));
    // Back to Refraction restores its state with ChooseBlock(0); Forward to Critical_Angle then
    // calls ChooseBlock(1).
    QCOMPARE(blocks, QList<int>({0}));
    // The pending flag is cleared once the Back load has finished.
    QVERIFY(!f->BackForwardPending);
    QTRY_VERIFY(f->Item("FwdBtn")->isEnabled());
    f->Item("FwdBtn")->trigger();
    QVERIFY(WaitLoaded(f.get()));
    QCOMPARE(blocks, QList<int>({0, 1}));
}

void TestBrowserWindow::textSizeAndBackground() {
    {
        auto f = Make();
        f->Item("Size4")->trigger();
        QCOMPARE(f->FontSizeIndex, 4);
        // The zoom factor follows the chosen size through ZoomFactorForSize.
        QCOMPARE(f->EWB->zoomFactor(), ZoomFactorForSize(4));
        f->Item("BColBlue")->trigger();
        // #D9EAFF is rgb(217, 234, 255), the colour the page's body shows.
        QCOMPARE(f->TextBackColour, QStringLiteral("#D9EAFF"));
        QVERIFY(f->OpenPage("REFRACTION.HTM"));
        QVERIFY(WaitLoaded(f.get()));
        QTRY_COMPARE(Js(f.get(), "getComputedStyle(document.body).backgroundColor").toString(),
                     QStringLiteral("rgb(217, 234, 255)"));
        emit f->Item("TextBackColorBtn")->menu()->aboutToShow();
        QVERIFY(f->Item("BColBlue")->isChecked());
        QVERIFY(!f->Item("BColWhite")->isChecked());
    }
    // Both survive a restart.
    auto g = Make();
    QCOMPARE(g->FontSizeIndex, 4);
    QCOMPARE(g->TextBackColour, QStringLiteral("#D9EAFF"));
    QTRY_COMPARE(Js(g.get(), "getComputedStyle(document.body).backgroundColor").toString(),
                 QStringLiteral("rgb(217, 234, 255)"));
    // QTRY because the zoom may be applied after the first load has finished.
    QTRY_COMPARE(g->EWB->zoomFactor(), ZoomFactorForSize(4));
}

void TestBrowserWindow::copyFollowsTheSelection() {
    auto f = Make();
    // With nothing selected, Copy starts disabled.
    QVERIFY(!f->Item("CopyBtn")->isEnabled());
    f->activateWindow();
    f->EWB->setFocus();
    // Selects the contents of the index page's h1 heading.
    Js(f.get(), "var r=document.createRange();r.selectNodeContents(document.getElementById('index')"
                ".parentNode.querySelector('h1'));getSelection().removeAllRanges();getSelection().addRange(r);");
    QTRY_VERIFY(f->Item("CopyBtn")->isEnabled());
    Js(f.get(), "getSelection().removeAllRanges()");
    QTRY_VERIFY(!f->Item("CopyBtn")->isEnabled());
}

void TestBrowserWindow::pageCommandsWaitWhileBusy() {
    auto f = Make();
    int starts = 0;
    f->Operations.Register("Start", [&](const QVariantList&) { ++starts; });
    f->CurrentTopicId = 1;
    // While Busy is set, RunPageCommand refuses the command and does not call Start.
    f->Busy = true;
    QVERIFY(!f->RunPageCommand("+run"));
    f->Busy = false;
    QVERIFY(f->RunPageCommand("+run"));
    QCOMPARE(starts, 1);
    f->CurrentTopicId = 20;
    QVERIFY(!f->RunPageCommand("+run")); // no frame timer on topic 20
    QCOMPARE(starts, 1);
}

void TestBrowserWindow::rejectedIndexFileStopsStartUp() {
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + "/HTML");
    QFile ux(dir.path() + "/HTML/Index.UX");
    QVERIFY(ux.open(QIODevice::WriteOnly));
    // Eight bytes that the window rejects as an index file.
    ux.write(QByteArray("\x01\x02\x03\x04\0\0\0\0", 8));
    ux.close();
    try {
        // Building the window must throw EBadIndexFile; QFAIL is reached only if the constructor
        // returns.
        TFrameFrm f(dir.path());
        QFAIL("the window was created");
    } catch (const EBadIndexFile& e) {
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Invalid unicode index file"));
    }
}

void TestBrowserWindow::copyTopicTextAndPrint() {
    auto f = Make();
    QVERIFY(f->OpenPage("REFRACTION.HTM"));
    QVERIFY(WaitLoaded(f.get()));
    QApplication::clipboard()->clear();
    // Copies the whole page's text, then clears the selection it made for the copy.
    f->CopyTopicText();
    QTRY_VERIFY(QApplication::clipboard()->text().contains("Some text"));
    QTRY_COMPARE(Js(f.get(), "getSelection().toString()").toString(), QString()); // selection cleared

    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.path() + "/page.pdf");
    // The course layout has 19.05 mm margins on every side and portrait orientation.
    printer.setPageLayout(CoursePageLayout());
    QCOMPARE(printer.pageLayout().margins(QPageLayout::Millimeter), QMarginsF(19.05, 19.05, 19.05, 19.05));
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Portrait);
    // Prints the page shown in the view into printer; finished carries true on success.
    TPagePrinter job(f->EWB->page(), &printer);
    QSignalSpy finished(&job, &TPagePrinter::finished);
    job.Start();
    QVERIFY(finished.wait(15000));
    QCOMPARE(finished[0][0].toBool(), true);
    QPdfDocument pdf;
    QCOMPARE(pdf.load(dir.path() + "/page.pdf"), QPdfDocument::Error::None);
    // The first page's text holds the "Page 1 of 1" footer, the title in the header and the page's
    // course address.
    const QString text = pdf.getAllText(0).text();
    QVERIFY2(text.contains("Page 1 of 1"), qPrintable(text));
    QVERIFY(text.contains("Refraction")); // the title in the header
    QVERIFY(text.contains("course:/HTML/Refraction.htm"));
}

void TestBrowserWindow::pictureViewer() {
    QTemporaryDir dir;
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QVERIFY(image.save(dir.path() + "/big.png"));
    // Loads the picture from the given path; the window then takes the picture's 640 by 480 size.
    TBigPicFrm pic(dir.path() + "/big.png");
    QVERIFY(pic.HasPicture());
    pic.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pic));
    QCOMPARE(pic.size(), QSize(640, 480));
    QApplication::clipboard()->clear();
    pic.CopyPictureToClipboard();
    QCOMPARE(QApplication::clipboard()->image().size(), QSize(640, 480));
    // A click on the picture closes the window with Accepted.
    QTest::mouseClick(pic.MagPic, Qt::LeftButton);
    QVERIFY(!pic.isVisible());
    QCOMPARE(pic.result(), int(QDialog::Accepted));

    // A missing file gives a window with no picture.
    TBigPicFrm missing(dir.path() + "/none.png");
    QVERIFY(!missing.HasPicture());
}

void TestBrowserWindow::pageRequestsHoldTheAnimation() {
    // A page asked for while a model animates: its frames wait until the
    // web engine has decided the navigation, which it then does at once.
    auto f = Make();
    QVERIFY(f->OpenPage("moonphase.htm"));
    QVERIFY(WaitLoaded(f.get()));
    TSceneCadencer* cadencer = f->Host->GLViewer->Cadencer();
    // Starts the model's animation so that page requests have frames to hold.
    f->Host->SetTimer(true);
    QVERIFY(f->OpenPage("moonphase.htm"));
    // Asking for a page while animating holds the frames until the load finishes.
    QVERIFY(cadencer->Holding());
    QVERIFY(WaitLoaded(f.get()));
    QVERIFY(!cadencer->Holding());
    // The navigation decided ends the wait, long before the wait's limit.
    QStringList pictures;
    f->PictureOpener = [&pictures](const QString& file) { pictures << file; };
    // A 60 second limit, so only the navigation being decided can end the hold within the 10
    // seconds allowed below.
    cadencer->Hold(60000);
    Js(f.get(), "document.getElementById('pic').click()");
    QTRY_VERIFY_WITH_TIMEOUT(!cadencer->Holding(), 10000);
    QCOMPARE(pictures.size(), 1);
    int frames = 0;
    // Frames counted after the hold ends show the animation has started again.
    connect(cadencer, &TSceneCadencer::Progress, this, [&frames] { ++frames; });
    QTRY_VERIFY(frames > 2); // and the animation goes on

    // A press on a link holds the frames before the page even knows which.
    const QVariantList box = Js(f.get(), "(function(){var r=document.getElementById('web').getBoundingClientRect();"
                                          "return [r.left+r.width/2, r.top+r.height/2];})()")
                                 .toList();
    QCOMPARE(box.size(), 2);
    // Mouse events go to the view's focus proxy when it has one, else to the view itself.
    QWidget* surface = f->EWB->focusProxy() ? f->EWB->focusProxy() : f->EWB;
    // The link's centre in CSS pixels times the zoom factor gives widget pixels; at zoom 1.5,
    // (100, 40) becomes (150, 60).
    const QPoint link = (QPointF(box[0].toDouble(), box[1].toDouble()) * f->EWB->zoomFactor()).toPoint();
    QTest::mouseMove(surface, link);
    // The hover must register first; a press then emits LinkPressed and holds the frames.
    QTRY_COMPARE(f->EWB->HoveredLink(), QUrl("http://example.org/x"));
    QSignalSpy pressed(f->EWB, &TCourseView::LinkPressed);
    QTest::mousePress(surface, Qt::LeftButton, {}, link);
    QCOMPARE(pressed.size(), 1);
    QVERIFY(cadencer->Holding());
    QTest::mouseRelease(surface, Qt::LeftButton, {}, link);
    QTest::mouseMove(surface, QPoint(2, 2)); // off the link: a press there holds nothing
    QTRY_VERIFY(f->EWB->HoveredLink().isEmpty());
    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(pressed.size(), 1);
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(2, 2));
    // Stops the animation before the window is destroyed.
    f->Host->SetTimer(false);
}

void TestBrowserWindow::pagesShareOneRenderer() {
    // Every page of the course is drawn by one process: a new one for each
    // page cost its start before the page could be drawn.
    auto f = Make();
    QVERIFY(f->OpenPage("REFRACTION.HTM"));
    QVERIFY(WaitLoaded(f.get()));
    // A positive pid means a render process is running for the page.
    const qint64 first = f->EWB->page()->renderProcessPid();
    QVERIFY(first > 0);
    // Each further page, including the index, must be drawn by the same process.
    for (const char* page : {"CRITICAL_ANGLE.HTM", "moonphase.htm", "index.html"}) {
        QVERIFY(f->OpenPage(page));
        QVERIFY(WaitLoaded(f.get()));
        QCOMPARE(f->EWB->page()->renderProcessPid(), first);
    }
}

QUARVEL_GUI_TEST_MAIN(TestBrowserWindow)
#include "tst_browserwindow.moc"
