// Vantrel's Help menu: the manual behind "Contents", "Search for help on"
// and F1, the About window and the OpenGL information window.

#include "../testmain.h"
#include "help/helpfrm.h"
#include "help/helpsystem.h"
#include "host/host.h"
#include "scene/viewer.h"
#include "shell/aboutfrm.h"
#include "shell/courseareas.h"
#include "shell/framefrm.h"
#include "shell/glinfofrm.h"

#include <QAction>
#include <QDesktopServices>
#include <functional>
#include <QHelpEngine>
#include <QHelpLink>
#include <QOpenGLContext>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTimer>
#include <memory>

using namespace quarvel;

namespace {
// The laid-out course beside the built programs, with the manuals.
const QString kBuiltCourse = QStringLiteral(QUARVEL_BIN_DIR);
const QString kSourceCourse = QStringLiteral(QUARVEL_CONTENT_DIR);

std::unique_ptr<TFrameFrm> Make(const QString& root) {
    auto f = std::make_unique<TFrameFrm>(root);
    f->show();
    if (!QTest::qWaitForWindowExposed(f.get()))
        qWarning("window not exposed");
    return f;
}

// QUARVEL_SHOT_DIR=DIR saves the windows the tests show there.
void Shot(QWidget* w, const QString& name) {
    const QString dir = qEnvironmentVariable("QUARVEL_SHOT_DIR");
    if (!dir.isEmpty()) {
        QTest::qWait(300);
        w->grab().save(dir + QLatin1Char('/') + name);
    }
}

QList<QWidget*> ShownHelpWindows() {
    QList<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<THelpFrm*>(w) && w->isVisible())
            out << w;
    return out;
}

// Runs `check` on the modal window `trigger` opens, then closes it.
template <class Form>
void OnModal(const std::function<void()>& trigger, const std::function<void(Form*)>& check) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<Form*>(QApplication::activeModalWidget());
        if (form) {
            seen = true;
            check(form);
            form->accept();
        }
    });
    trigger();
    QVERIFY(seen);
}
} // namespace

// Stands in for the user's web browser: records what it was asked to open.
class TBrowserStandIn : public QObject {
    Q_OBJECT
public:
    TBrowserStandIn() {
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "Open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "Open");
    }
    ~TBrowserStandIn() override {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    }
    QList<QUrl> Opened;
public slots:
    void Open(const QUrl& url) { Opened << url; }
};

class TestHelpMenu : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        RegisterCourseAreas();
    }
    void init() { QSettings(QStringLiteral("Brantock"), QStringLiteral("Quarvel")).clear(); }

    void helpMissing();
    void f1OpensTheKeywordPage_data();
    void f1OpensTheKeywordPage();
    void helpItems();
    void aboutWindow_data();
    void aboutWindow();
    void glInfoWithoutContext();
    void glInfoFromTheView();
    void glInfoItemOnlyFor3DTopics_data();
    void glInfoItemOnlyFor3DTopics();
};

// Without the manual both items are disabled and F1 opens nothing.
void TestHelpMenu::helpMissing() {
    auto f = Make(kSourceCourse); // the course sources carry no compiled manual
    QVERIFY(f->Help && !f->Help->Available());
    QVERIFY(!f->ContentsItem->isEnabled());
    QVERIFY(!f->SearchForHelpItem->isEnabled());
    QTest::keyClick(f->StatusLabel, Qt::Key_F1);
    f->CurrentTopicId = 3;
    QTest::keyClick(f.get(), Qt::Key_F1);
    f->ContentsItem->trigger(); // even if something pressed it
    QTest::qWait(50);
    QVERIFY(ShownHelpWindows().isEmpty());
    QVERIFY(!f->Help->Window());
}

void TestHelpMenu::f1OpensTheKeywordPage_data() {
    QTest::addColumn<int>("topic");
    QTest::addColumn<QString>("page");
    QTest::newRow("before any topic: index") << 0 << QStringLiteral("topicindex.html");
    QTest::newRow("3D topic: screen") << 3 << QStringLiteral("screen.html");
    QTest::newRow("movie: screen") << 1004 << QStringLiteral("screen.html");
    QTest::newRow("panel: screen") << 2021 << QStringLiteral("screen.html");
}

void TestHelpMenu::f1OpensTheKeywordPage() {
    QFETCH(int, topic);
    QFETCH(QString, page);
    auto f = Make(kBuiltCourse);
    QVERIFY(f->Help && f->Help->Available());
    f->CurrentTopicId = topic;
    QTest::keyClick(f->StatusLabel, Qt::Key_F1);
    QVERIFY(f->Help->Window());
    QVERIFY(f->Help->Window()->isVisible());
    QCOMPARE(f->Help->Window()->CurrentPage().fileName(), page);
    // The manual's own answer for the keyword, not a page named alike.
    const QString keyword = topic ? QStringLiteral("screen") : QStringLiteral("index");
    const QList<QHelpLink> links = f->Help->Engine()->documentsForKeyword(keyword);
    QCOMPARE(links.size(), 1);
    QCOMPARE(f->Help->Window()->CurrentPage(), f->Help->Engine()->findFile(links.first().url));
}

// "Contents" opens the manual on its contents at its first page, "Search
// for help on" on its keyword index with an empty keyword.
void TestHelpMenu::helpItems() {
    auto f = Make(kBuiltCourse);
    QVERIFY(f->ContentsItem->isEnabled());
    QVERIFY(f->SearchForHelpItem->isEnabled());
    f->ContentsItem->trigger();
    THelpFrm* w = f->Help->Window();
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("Vantrel Help"));
    QCOMPARE(w->Tabs()->currentIndex(), int(THelpFrm::ContentsTab));
    QCOMPARE(w->CurrentPage().fileName(), QStringLiteral("index.html"));
    w->IndexEdit()->setText(QStringLiteral("left over"));
    f->SearchForHelpItem->trigger();
    QCOMPARE(f->Help->Window(), w); // one window for the program
    QCOMPARE(w->Tabs()->currentIndex(), int(THelpFrm::IndexTab));
    QVERIFY(w->IndexEdit()->text().isEmpty());
}

void TestHelpMenu::aboutWindow_data() {
    QTest::addColumn<bool>("withPicture");
    QTest::newRow("the course's picture") << true;
    QTest::newRow("no picture") << false;
}

// The About window from the menu: version, link, contact lines, "OK"; the
// 560 x 400 picture fits inside, or the window keeps its design size.
void TestHelpMenu::aboutWindow() {
    QFETCH(bool, withPicture);
    QTemporaryDir empty;
    auto f = Make(withPicture ? kSourceCourse : empty.path());
    OnModal<TAboutFrm>([&] { f->AboutItem->trigger(); }, [&](TAboutFrm* about) {
        QCOMPARE(about->windowTitle(), QStringLiteral("About"));
        QCOMPARE(about->VersionLabel->text(), QStringLiteral("version 1.0.0.0"));
        QVERIFY(about->LinkLabel->font().underline());
        QCOMPARE(about->LinkLabel->cursor().shape(), Qt::PointingHandCursor);
        // A click on the link opens the publisher's site in the web browser.
        TBrowserStandIn browser;
        QTest::mouseClick(about->LinkLabel, Qt::LeftButton);
        QCOMPARE(browser.Opened, QList<QUrl>{QUrl(QString::fromLatin1(kPublisherSite))});
        QCOMPARE(about->Pic->pixmap().isNull(), !withPicture);
        if (withPicture) {
            const QSize pic = about->Pic->pixmap().size();
            QCOMPARE(pic, QSize(560, 400));
            QVERIFY(about->Pic->width() >= pic.width() && about->Pic->height() >= pic.height());
            const QImage shown = about->Pic->pixmap().toImage();
            QCOMPARE(shown.pixelColor(5, 5), QColor(Qt::white));
            QCOMPARE(shown.pixelColor(280, 399), QColor(127, 127, 127));
            Shot(about, QStringLiteral("about.png"));
        } else {
            QCOMPARE(about->size(), QSize(502, 409));
        }
        QStringList texts;
        for (QLabel* l : about->findChildren<QLabel*>())
            texts << l->text();
        QVERIFY(texts.join(QLatin1Char('\n')).contains(QStringLiteral("Telephone")));
        QVERIFY(texts.join(QLatin1Char('\n')).contains(QStringLiteral("Fax")));
    });
}

// Without a context every value stays "???": no view, and a view that was
// never shown.
void TestHelpMenu::glInfoWithoutContext() {
    TSceneViewer neverShown;
    for (QOpenGLWindow* view : {static_cast<QOpenGLWindow*>(nullptr), static_cast<QOpenGLWindow*>(&neverShown)}) {
        const TGLDriverInfo info = ReadDriverInfo(view);
        QVERIFY(info.Vendor.isEmpty() && info.Renderer.isEmpty() && info.Version.isEmpty());
        TGLInfoFrm form(info);
        QCOMPARE(form.windowTitle(), QStringLiteral("OpenGL information"));
        for (QLabel* l : {form.VendorLabel, form.RendererLabel, form.AccLabel, form.VersionLabel})
            QCOMPARE(l->text(), QStringLiteral("???"));
        QCOMPARE(form.GLPic->pixmap().size(), QSize(128, 32));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        TBrowserStandIn browser;
        QTest::mouseClick(form.GLPic, Qt::LeftButton);
        QCOMPARE(browser.Opened.size(), 1);
        QVERIFY(browser.Opened.first().isValid() && browser.Opened.first().scheme().startsWith(QLatin1String("http")));
    }
}

// On a 3D topic the window reads the driver of the course's own view.
void TestHelpMenu::glInfoFromTheView() {
    auto f = Make(kSourceCourse);
    QVERIFY(f->OpenPage(QStringLiteral("MOONPHASE.HTM")));
    QTRY_COMPARE(f->CurrentTopicId, 1);
    TSceneViewer* view = f->Host->GLViewer;
    QTRY_VERIFY(view->context() && view->context()->isValid());
    OnModal<TGLInfoFrm>([&] { f->OpenGLInfoItem->trigger(); }, [&](TGLInfoFrm* form) {
        QVERIFY(form->VendorLabel->text() != QStringLiteral("???"));
        QVERIFY(form->RendererLabel->text() != QStringLiteral("???"));
        QVERIFY(form->VersionLabel->text().contains(QLatin1Char('.')));
        QCOMPARE(form->AccLabel->text(), AccelerationKind(form->RendererLabel->text()));
        // Under Xvfb the view is drawn by Mesa's software rasteriser.
        if (form->RendererLabel->text().contains(QStringLiteral("llvmpipe")))
            QCOMPARE(form->AccLabel->text(), QStringLiteral("Generic Software Driver"));
        Shot(form, QStringLiteral("glinfo.png"));
    });
}

void TestHelpMenu::glInfoItemOnlyFor3DTopics_data() {
    QTest::addColumn<int>("topic");
    QTest::addColumn<bool>("shown");
    QTest::newRow("no topic") << 0 << false;
    QTest::newRow("first 3D topic") << 1 << true;
    QTest::newRow("last listed") << 16 << true;
    QTest::newRow("17, a 3D topic past the list") << 17 << false;
    QTest::newRow("movie") << 1000 << false;
    QTest::newRow("panel") << 2002 << false;
}

void TestHelpMenu::glInfoItemOnlyFor3DTopics() {
    QFETCH(int, topic);
    QFETCH(bool, shown);
    auto f = Make(kSourceCourse);
    f->CurrentTopicId = topic;
    emit f->HelpMenu->aboutToShow();
    QCOMPARE(f->OpenGLInfoItem->isVisible(), shown);
    QVERIFY(f->AboutItem->isVisible());
}

QUARVEL_GUI_TEST_MAIN(TestHelpMenu)
#include "tst_helpmenu.moc"
