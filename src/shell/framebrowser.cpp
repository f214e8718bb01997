// The page pane: the browser, the navigation rules' road, page commands,
// text size and colour, copying, printing and the context menu.

#include "shell/framefrm.h"

#include "browser/coursescheme.h"
#include "browser/courseview.h"
#include "browser/navigation.h"
#include "browser/pageprinter.h"
#include "host/host.h"
#include "host/moviehost.h"
#include "scene/viewer.h"
#include "common/contentpath.h"
#include "shell/bigpicfrm.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QClipboard>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QSplitterHandle>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineHistory>
#include <QWebEngineProfile>

namespace quarvel {

void TFrameFrm::CreateBrowser(QWidget* parent) {
    // A profile of our own that keeps nothing on disk and serves the course.
    m_profile = new QWebEngineProfile(this);
    // The scheme handler is installed on the profile before the page is built on it, so the page's
    // loads of course URLs are answered from files under ContentRoot.
    TCourseSchemeHandler::Install(m_profile, ContentRoot);
    m_page = new TCoursePage(m_profile, this);
    // Each navigation the page asks for passes through EWBBeforeNavigate2, and its return value
    // (true unless the decision cancels) decides whether the browser goes on to load the URL.
    m_page->SetFilter([this](const QUrl& url) { return EWBBeforeNavigate2(url); });
    EWB = new TCourseView(parent);
    EWB->setObjectName(QStringLiteral("EWB"));
    EWB->ShowPage(m_page);
    connect(EWB, &TCourseView::LinkPressed, this, &TFrameFrm::LinkPressed);
    // PageContextMenu returns true when the browser's own menu must not appear, and false to let
    // it show.
    EWB->ContextMenuHandler = [this](QContextMenuEvent* e) { return PageContextMenu(e); };
    connect(EWB, &QWebEngineView::loadFinished, this, &TFrameFrm::DocumentComplete);
    connect(EWB, &QWebEngineView::urlChanged, this, &TFrameFrm::UpdateNavigationButtons);
    connect(m_page, &QWebEnginePage::selectionChanged, this, [this] {
        // The Copy button follows the selection: it is enabled only while some page text is
        // selected.
        Item(QStringLiteral("CopyBtn"))->setEnabled(!m_page->selectedText().isEmpty());
    });
    // The picture window is modal: exec blocks until it closes, and the window lives on the stack
    // only for that time.
    PictureOpener = [this](const QString& file) {
        TBigPicFrm pic(file, this);
        pic.exec();
    };
    ExternalOpener = [](const QUrl& url) { QDesktopServices::openUrl(url); };
}

// An empty QUrl means the page was not found under HtmlFolder. Otherwise the found file is made
// relative to ContentRoot before it becomes a course URL: with ContentRoot /c, the file
// /c/HTML/a.html gives "HTML/a.html".
QUrl TFrameFrm::PageUrl(const QString& name) const {
    const QString file = ResolveContentPath(HtmlFolder, name);
    return file.isEmpty() ? QUrl() : CourseUrl(QDir(ContentRoot).relativeFilePath(file));
}

// Returns false and loads nothing when the name does not resolve. The 3D frames are held before
// the load starts so that the view pauses while the page comes in.
bool TFrameFrm::OpenPage(const QString& name) {
    const QUrl url = PageUrl(name);
    if (url.isEmpty())
        return false;
    HoldFramesForPage();
    EWB->load(url);
    m_pageRequested = true;
    return true;
}

// Takes the last segment of the URL path: "/HTML/index.html" gives "index.html". With no slash,
// lastIndexOf gives -1, so the whole path is returned.
QString TFrameFrm::LocationName() const {
    const QString path = EWB->url().path();
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// Relative links resolve against the page now shown, or against the index page when nothing is
// loaded yet: "b.html" from .../HTML/a.html becomes .../HTML/b.html.
void TFrameFrm::FollowLink(const QString& link) {
    const QUrl base = EWB->url().isEmpty() ? CourseUrl(QStringLiteral("HTML/index.html")) : EWB->url();
    HoldFramesForPage();
    EWB->load(base.resolved(QUrl(link)));
    m_pageRequested = true;
}

// Classifies the URL once, carries out what its kind calls for, then tells the browser whether to
// go on loading.
bool TFrameFrm::EWBBeforeNavigate2(const QUrl& url) {
    const TNavDecision d =
        ClassifyNavigation(url.toString(), HtmlFolder, VideoFolder);
    switch (d.Kind) {
    case TNavKind::HeadingClick:
        // A heading click only folds or unfolds that heading in the index. The panel is rewritten
        // in place by script, with no reload.
        TopicIndex.ToggleHeading(d.Heading);
        RefreshIndexPanel();
        break;
    case TNavKind::PassThrough:
    case TNavKind::Ignored:
        break;
    case TNavKind::Picture:
        if (!d.File.isEmpty() && PictureOpener)
            PictureOpener(d.File);
        break;
    case TNavKind::Video:
        if (!d.File.isEmpty()) {
            // The signal goes out even when no VideoOpener is set, so listeners learn of every
            // video that is asked for.
            emit VideoRequested(d.File);
            if (VideoOpener)
                VideoOpener(d.File);
        }
        break;
    case TNavKind::PageCommand:
        RunPageCommand(d.Segment);
        break;
    case TNavKind::External:
        if (ExternalOpener)
            ExternalOpener(url);
        break;
    case TNavKind::Page: {
        // For any page other than the index itself, the index opens the heading that holds the
        // page, if any (-1 means none), and marks the page as selected.
        if (d.Segment != QLatin1String("index.html")) {
            const int heading = TopicIndex.HeadingOfPage(d.Segment);
            if (heading != -1)
                TopicIndex.ExpandHeading(heading);
            TopicIndex.SelectPage(d.Segment);
        }
        const std::int32_t id = TopicIdForPage(d.Segment, CurrentTopicId);
        // The topic switches only when the page maps to an id other than the current one.
        if (id != CurrentTopicId) {
            // Topics 1000 to 1999 start the movie clock, but not while the window is Busy; -1
            // marks the time as not yet measured. The FirstFrame handler in the main window stops
            // the clock and reads it.
            if (id >= 1000 && id < 2000 && !Busy) {
                m_movieClock.start();
                m_movieFirstFrameMs = -1;
            }
            Topics->SelectTopic(id);
        }
        break;
    }
    }
    // Decided: the animation (of the topic still shown, or of the new one) goes on.
    if (Host && Host->GLViewer)
        Host->GLViewer->Cadencer()->Resume();
    // Whatever the kind, the animation has already been resumed by the time this returns, even for
    // a cancelled navigation.
    return !d.Cancel;
}

void TFrameFrm::LinkPressed() {
    // Only the left button follows a link.
    if (QGuiApplication::mouseButtons() & Qt::LeftButton)
        PressLink(EWB->HoveredLink());
    else
        HoldFramesForPage();
}

// Returns true only when a movie host exists and the URL is a page navigation that is not
// cancelled. In that case the movie for that page's topic starts loading before the page itself is
// requested.
bool TFrameFrm::PressLink(const QUrl& url) {
    HoldFramesForPage();
    // A click's page is asked for when the button comes up, a tenth of a
    // second or so later: time enough for a movie to load.
    if (!Movies)
        return false;
    const TNavDecision d = ClassifyNavigation(url.toString(), HtmlFolder, VideoFolder);
    if (d.Kind != TNavKind::Page || d.Cancel)
        return false;
    Movies->PreloadMovieForTopic(TopicIdForPage(d.Segment, CurrentTopicId));
    return true;
}

// Pauses the 3D frames for kPageHoldMs. This does nothing while there is no host or viewer, which
// is the case during construction.
void TFrameFrm::HoldFramesForPage() {
    if (Host && Host->GLViewer)
        Host->GLViewer->Cadencer()->Hold(kPageHoldMs);
}

void TFrameFrm::RunJavaScript(const QString& script) { m_page->runJavaScript(script); }

// Quotes a string as a single-quoted JavaScript literal. Backslashes are doubled first, so the
// backslashes added by the later replacements are not doubled again. "</" is broken up so the text
// cannot close a script element. For example, it's becomes 'it\'s'.
static QString JsString(const QString& s) {
    QString out = s;
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    out.replace(QLatin1Char('\''), QLatin1String("\\'"));
    out.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    out.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    out.replace(QStringLiteral("</"), QStringLiteral("<\\/"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

void TFrameFrm::PaintPageBackground() {
    // The document.body&& guard skips the assignment instead of throwing when the page has no body
    // yet.
    RunJavaScript(QStringLiteral("document.body&&(document.body.style.backgroundColor=%1);").arg(JsString(TextBackColour)));
}

void TFrameFrm::RefreshIndexPanel() {
    // Replaces the inner HTML of the element with id "index" with the current index HTML; a page
    // without that element is left as it is.
    RunJavaScript(QStringLiteral("(function(){var e=document.getElementById('index');"
                                 "if(e)e.innerHTML=%1;})();")
                      .arg(JsString(TopicIndex.GetHTML())));
}

// A failed load changes nothing. The default white background is not repainted, and the zoom is
// only set when it differs from the chosen size. The index panel is rebuilt only on the index
// page, and the page state and navigation buttons are updated last.
void TFrameFrm::DocumentComplete(bool ok) {
    if (!ok)
        return;
    if (TextBackColour != QLatin1String("#FFFFFF"))
        PaintPageBackground();
    const double zoom = ZoomFactorForSize(FontSizeIndex);
    if (!qFuzzyCompare(EWB->zoomFactor(), zoom))
        EWB->setZoomFactor(zoom);
    const QString location = LocationName();
    if (location == QLatin1String("index.html") || location == QLatin1String("index"))
        RefreshIndexPanel();
    if ((CurrentTopicId == 10 || CurrentTopicId == 2028) && FlashMajorVersion < 7)
        RunJavaScript(QStringLiteral("(function(){var e=document.getElementById('noflash');if(e)"
                                     "e.innerHTML='If the animation above is not visible, "
                                     "<a href=\"http://get.adobe.com/flashplayer/\">update</a> "
                                     "your version of Flash.';})();"));
    ApplyPageState(location);
    UpdateNavigationButtons();
}

// This runs at most once per back or forward step. The flag is cleared before the step runs, so a
// load set off by that step does not apply the state again.
void TFrameFrm::ApplyPageState(const QString& locationName) {
    if (!BackForwardPending)
        return;
    BackForwardPending = false;
    // PageStateFor receives the location in upper case and may return no step, in which case
    // nothing runs.
    if (const auto step = PageStateFor(CurrentTopicId, locationName.toUpper()))
        Operations.Run({*step});
}

void TFrameFrm::UpdateNavigationButtons() {
    Item(QStringLiteral("FwdBtn"))->setEnabled(EWB->history()->canGoForward());
    Item(QStringLiteral("BackBtn"))->setEnabled(EWB->history()->canGoBack());
    // Here `index` is true when the page shown is not index.html. IndexBtn is enabled then, and
    // IndexOptBtns only on the index page.
    const bool index = LocationName().compare(QLatin1String("index.html"), Qt::CaseInsensitive) != 0;
    Item(QStringLiteral("IndexBtn"))->setEnabled(index);
    Item(QStringLiteral("IndexOptBtns"))->setEnabled(!index);
}

bool TFrameFrm::RunPageCommand(const QString& word) {
    // Topic 2007, or any topic with a hosted panel, counts as having a panel for the routing.
    const bool panel = CurrentTopicId == 2007 || Topics->HostedPanel() != nullptr;
    // Returns false when RoutePageCommand gives no steps for this word in the current state.
    const auto steps = RoutePageCommand(word, CurrentTopicId, Busy, panel);
    if (!steps)
        return false;
    Operations.Run(*steps);
    return true;
}

double ZoomFactorForSize(int index) {
    static const double factors[] = {0.8, 0.9, 1.0, 1.2, 1.4};
    // The index is clamped to 0..4: 2 (the starting size) gives 1.0, 7 gives 1.4, and -1 gives
    // 0.8.
    return factors[std::clamp(index, 0, 4)];
}

void TFrameFrm::SetFontSizeIndex(int index) {
    FontSizeIndex = std::clamp(index, 0, 4);
    EWB->setZoomFactor(ZoomFactorForSize(FontSizeIndex));
    // Checks the menu item named Size0 to Size4 that matches, when such an item exists.
    if (QAction* a = Item(QStringLiteral("Size%1").arg(FontSizeIndex)))
        a->setChecked(true);
}

void TFrameFrm::SetTextBackColour(const QString& colour) {
    // The colour is not even stored in this case, so a later DocumentComplete keeps the old
    // colour.
    if (EWB->url().isEmpty())
        return; // without a document nothing changes
    TextBackColour = colour;
    PaintPageBackground();
}

void TFrameFrm::CopyTopicText() {
    // The whole page's text, as selecting all and copying would give, but
    // without touching the pupil's selection or needing the page to have
    // the keyboard.
    m_page->runJavaScript(QStringLiteral("document.body ? document.body.innerText : ''"),
                          [](const QVariant& text) {
                              // The script runs asynchronously and this callback fires later; an
                              // empty page text leaves the clipboard untouched.
                              if (!text.toString().isEmpty())
                                  QApplication::clipboard()->setText(text.toString());
                          });
}

void TFrameFrm::PrintTopic() {
    if (EWB->url().isEmpty())
        return;
    // The printer lives on the heap because printing outlives this method. It is deleted here on
    // cancel, and otherwise in the finished handler together with the job.
    auto* printer = new QPrinter(QPrinter::HighResolution);
    printer->setPageLayout(CoursePageLayout());
    QPrintDialog dialog(printer, this);
    if (dialog.exec() != QDialog::Accepted) {
        delete printer;
        return;
    }
    auto* job = new TPagePrinter(m_page, printer, this);
    // The job is deleted with deleteLater because finished is emitted by the job itself.
    connect(job, &TPagePrinter::finished, this, [job, printer](bool) {
        job->deleteLater();
        delete printer;
    });
    job->Start();
}

bool TFrameFrm::PageContextMenu(QContextMenuEvent* e) {
    QWebEngineContextMenuRequest* request = EWB->lastContextMenuRequest();
    if (!request)
        return true;
    // Only pictures that map back to a course file get the single-item menu. Any other picture
    // gets no menu at all, and the remembered path is cleared.
    if (request->mediaType() == QWebEngineContextMenuRequest::MediaTypeImage) {
        const QString file = CourseFileForUrl(ContentRoot, request->mediaUrl());
        if (file.isEmpty()) {
            ContextPicturePath.clear();
            return true;
        }
        ContextPicturePath = file;
        QMenu menu(this);
        // The action reads ContextPicturePath when it is triggered, and exec below returns only
        // after the menu closes.
        menu.addAction(QStringLiteral("Copy picture to clipboard"), this, [this] {
            QImage image(ContextPicturePath);
            if (!image.isNull())
                QApplication::clipboard()->setImage(image);
        });
        menu.exec(e->globalPos());
        return true;
    }
    ContextPicturePath.clear();
    // Selected text gets the browser's own menu; anything else none.
    return request->selectedText().isEmpty();
}

} // namespace quarvel
