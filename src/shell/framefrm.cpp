// The main window: its construction, layout, start picture, events and
// the host it creates.

#include "shell/framefrm.h"

#include "widgets/datamod.h"
#include "questions/questions.h"
#include "shell/placement.h"
#include "browser/courseview.h"
#include "common/contentpath.h"
#include "common/inifile.h"
#include "host/globals.h"
#include "host/flashvideofrm.h"
#include "host/host.h"
#include "host/moviehost.h"
#include "host/webmovie.h"
#include "scene/viewer.h"
#include "widgets/cursors.h"
#include "widgets/dialogs.h"
#include "widgets/dock.h"
#include "widgets/lanczos.h"
#include "widgets/splashfrm.h"

#include <QSpinBox>
#include <QStatusBar>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QSplitterHandle>
#include <QStatusTipEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace quarvel {

namespace {
// Set by the constructor and returned by Instance. The destructor clears it only if it still
// points to that window.
TFrameFrm* g_frame = nullptr;

// Fills its parent with each visible child, one above the other.
class TFillPane : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Every direct child that is not a window, shown or hidden, is given the whole area. A pane
    // that is shown later therefore already fills it.
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (!w->isWindow())
                w->setGeometry(rect());
    }
};

// The grip between the panes, refusing to make the left pane 50 pixels or narrower.
class TSplitterHandle : public QSplitterHandle {
public:
    TSplitterHandle(Qt::Orientation o, QSplitter* parent) : QSplitterHandle(o, parent) {
        const QString hint = QStringLiteral("Drag to resize the left and right panes");
        setToolTip(hint);
        setStatusTip(hint);
    }

protected:
    // m_offset is where inside the handle the press landed, so that dragging keeps that point of
    // the grip under the pointer.
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton)
            m_offset = e->position().toPoint().x();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (!(e->buttons() & Qt::LeftButton))
            return;
        // The pointer's x in the parent's coordinates, minus the grab offset, is the left pane
        // width that is asked for.
        const int x = parentWidget()->mapFromGlobal(e->globalPosition().toPoint()).x() - m_offset;
        static_cast<TSplitter*>(splitter())->MoveLeftPaneTo(x);
    }
    // An empty release handler: the base class never sees the release.
    void mouseReleaseEvent(QMouseEvent*) override {}

private:
    int m_offset = 0;
};
} // namespace

// Scales a base point size by a percentage: 9 pt at 150 gives 13.5 pt.
QFont ScaledFont(QFont f, int basePt, int percent) {
    f.setPointSizeF(basePt * percent / 100.0);
    return f;
}

TSplitter::TSplitter(QWidget* parent) : QSplitter(Qt::Horizontal, parent) {
    setObjectName(QStringLiteral("Splitter"));
    // This 5-pixel handle width is the 5 that showEvent subtracts when it splits the width.
    setHandleWidth(5);
    setOpaqueResize(true);
    setChildrenCollapsible(false);
}

QSplitterHandle* TSplitter::createHandle() { return new TSplitterHandle(orientation(), this); }

// Refuses any width that SplitterAccepts rejects, any call with fewer than two panes, and any
// width not smaller than the two panes together. With sizes {329, 329}, a width of 200 gives {200,
// 458}, while 700 returns false.
bool TSplitter::MoveLeftPaneTo(int width) {
    if (!SplitterAccepts(width) || count() < 2)
        return false;
    const QList<int> old = sizes();
    const int total = old.value(0) + old.value(1);
    if (width >= total)
        return false;
    setSizes({width, total - width});
    return true;
}

TFrameFrm* TFrameFrm::Instance() { return g_frame; }

TFrameFrm::TFrameFrm(const QString& contentRoot, QWidget* parent) : QMainWindow(parent) {
    g_frame = this;
    setObjectName(QStringLiteral("FrameFrm"));
    ContentRoot = QDir(contentRoot).absolutePath();
    // The base font size is the application's point size, but never below 8.
    m_baseFontPt = std::max(8, QApplication::font().pointSize());

    // The order below matters: later steps read what earlier ones set.
    FontSizeIndex = 2;
    // Busy stays true until the first show. LayoutStartPicture does nothing while it is set, and
    // the movie clock is not started.
    Busy = true;
    TextBackColour = QStringLiteral("#FFFFFF");
    // The window font stays the desktop's; errors reach the application's handler.
    setWindowTitle(QStringLiteral("Quarvel"));
    TopicRates = BuiltInTopicRates();

    CreateLayout();
    CreateMenus();
    CreateHost();
    SetLargeButtons(false); // the normal sizes of the toolbar items

    // Initial layout of panes and toolbars.
    GLToolwin->hide();
    FlashPanel->hide();
    ContainerTW->show();
    MainToolbar->hide();
    CircuitToolbar->hide();
    Moonpic->hide();
    // The page toolbar is inserted at the left pane's width, and the other two toolbars at 0.
    TopDock->Insert(MainToolbar, 1, 0);
    TopDock->Insert(CircuitToolbar, 1, 0);
    TopDock->Insert(HTMLToolbar, 1, LeftPaneWidth());

    // The status label shows the hint of whatever is under the pointer.
    HtmlFolder = JoinPath(ContentRoot, QStringLiteral("HTML"), true);
    // The joined defaults stand when ResolveContentPath finds nothing; otherwise the path it found
    // replaces them.
    VideoFolder = JoinPath(ContentRoot, QStringLiteral("Video"), true);
    if (const QString found = ResolveContentPath(ContentRoot, QStringLiteral("HTML")); !found.isEmpty())
        HtmlFolder = JoinPath(found, QString(), true);
    if (const QString found = ResolveContentPath(ContentRoot, QStringLiteral("Video")); !found.isEmpty())
        VideoFolder = JoinPath(found, QString(), true);

    // A rejected index file ends the start-up in the application's error handler.
    if (const QString ux = ResolveContentPath(ContentRoot, QStringLiteral("HTML/index.ux")); !ux.isEmpty())
        TopicIndex.LoadFromFile(ux);
    // This needs HtmlFolder and the loaded index to be set first: PageUrl resolves against the
    // folder, and DocumentComplete rebuilds the index panel from TopicIndex.
    OpenPage(QStringLiteral("index.html"));

    TexturesFolder = JoinPath(ContentRoot, QStringLiteral("Textures"), true);
    MeshFolder = JoinPath(ContentRoot, QStringLiteral("3DS"), true);
    if (const QString f = ResolveContentPath(ContentRoot, QStringLiteral("Textures")); !f.isEmpty())
        TexturesFolder = JoinPath(f, QString(), true);
    if (const QString f = ResolveContentPath(ContentRoot, QStringLiteral("3DS")); !f.isEmpty())
        MeshFolder = JoinPath(f, QString(), true);

    CreateStartPicture();
    RegisterZoomCursor();
    BuildTestMenu();
    EditMenu->menuAction()->setVisible(false);
    AnimationMenu->menuAction()->setVisible(false);
    // This comes after TexturesFolder is settled above.
    Host->LoadPlanetMaterials(TexturesFolder);

    const TVantrelIni ini = ReadVantrelIni(ContentRoot);
    TestFilePath = ini.TestFilePath;
    QuestionFolder = ini.QuestionFolder;
    TrolleyErrorFlag = ini.TrolleyErrorFlag;
    // The question folder comes from the ini file, so the page paths can only be set after it is
    // read.
    const TPagePaths pages = PagePathsOf(QuestionFolder);
    SetPagePaths(pages.Images, pages.StyleSheet);

    Item(QStringLiteral("FwdBtn"))->setEnabled(false);
    Item(QStringLiteral("BackBtn"))->setEnabled(false);

    // The antialiasing item is both checked and enabled only when the multisampling probe
    // succeeds.
    MultisampleSupported = ProbeMultisampling();
    AntialiasingItem->setChecked(MultisampleSupported);
    AntialiasingItem->setEnabled(MultisampleSupported);

    CellCount = 1;
    CircuitCB->setCurrentIndex(0);
    // IndexOptBtns takes the opposite state of IndexBtn, as UpdateNavigationButtons does later.
    Item(QStringLiteral("IndexOptBtns"))->setEnabled(!Item(QStringLiteral("IndexBtn"))->isEnabled());

    LoadSettings();
    // With a restored position, the left pane starts at half the window's width. showEvent applies
    // that width again once the splitter knows its real size.
    if (m_positionRestored) {
        m_startLeftWidth = width() / 2;
        Splitter->MoveLeftPaneTo(m_startLeftWidth);
        HTMLToolbar->SetDockPos(m_startLeftWidth);
    } else {
        PlaceWindowByDefault();
    }

    // Our own movie control needs no system player: it reports version 10.
    FlashMajorVersion = 10;
}

TFrameFrm::~TFrameFrm() {
    // No application-wide events reach a window that is being taken apart.
    qApp->removeEventFilter(this);
    SaveSettings(); // a window deleted without closing (a scripted run) still keeps them
    // The host owns the 3D view: both go while the panes they sit in are whole.
    delete Topics;
    Topics = nullptr;
    // The movie's page goes before the profile it shares with the browser.
    delete Movies;
    Movies = nullptr;
    delete Flash;
    Flash = nullptr;
    delete Host;
    Host = nullptr;
    // The page goes before its profile.
    delete EWB;
    EWB = nullptr;
    delete m_page;
    m_page = nullptr;
    delete StartPicture;
    StartPicture = nullptr;
    if (g_frame == this)
        g_frame = nullptr;
}

// Named toolbar items are looked up first, then any child action with that object name. An empty
// name returns nullptr without searching, and a name found in neither place also gives nullptr.
QAction* TFrameFrm::Item(const QString& name) const {
    if (QAction* item = m_items.value(name))
        return item;
    // Menu items carry their names too (TestAll1, Exit1, ...).
    return name.isEmpty() ? nullptr : findChild<QAction*>(name);
}

// Gives 0 only for a shown window whose left pane is hidden. Before the window is shown nothing
// counts as visible, so the splitter's first size is returned.
int TFrameFrm::LeftPaneWidth() const { return LeftToolwin->isVisible() || !isVisible() ? Splitter->sizes().value(0) : 0; }

void TFrameFrm::CreateLayout() {
    // The 658-pixel width matches the two 329-pixel panes set on the splitter below.
    resize(658, 603);
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("ClientArea"));
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    TopDock = new TDock(QStringLiteral("TopDock"), central);
    BottomDock = new TDock(QStringLiteral("BottomDock"), central);

    Splitter = new TSplitter(central);
    // The 3D pane, the container pane and the movie pane all sit in this filling pane. The
    // constructor leaves only the container shown.
    LeftToolwin = new TFillPane(Splitter);
    LeftToolwin->setObjectName(QStringLiteral("LeftToolwin"));
    LeftToolwin->setMinimumWidth(0);

    GLToolwin = new QWidget(LeftToolwin);
    GLToolwin->setObjectName(QStringLiteral("GLToolwin"));
    auto* gl = new QVBoxLayout(GLToolwin);
    gl->setContentsMargins(0, 0, 0, 0);
    gl->setSpacing(0);
    Moonpic = new QLabel(GLToolwin);
    Moonpic->setObjectName(QStringLiteral("Moonpic"));
    Moonpic->setFixedHeight(130);
    GLViewer = new QWidget(GLToolwin);
    GLViewer->setObjectName(QStringLiteral("GLViewer"));
    GLViewer->setAutoFillBackground(true);
    const QString viewHint =
        QStringLiteral("Use the left mouse button to rotate and the right button to pan.");
    GLViewer->setToolTip(viewHint);
    GLViewer->setStatusTip(viewHint);
    GLHsb = new QScrollBar(Qt::Horizontal, GLToolwin);
    GLHsb->setObjectName(QStringLiteral("GLHsb"));
    // The animation scroll bar runs from 0 to 360.
    GLHsb->setRange(0, 360);
    GLHsb->setFixedHeight(20);
    GLHsb->setToolTip(QStringLiteral("Scroll through the animation"));
    GLHsb->setStatusTip(GLHsb->toolTip());
    gl->addWidget(Moonpic);
    gl->addWidget(GLViewer, 1);
    gl->addWidget(GLHsb);

    ContainerTW = new QWidget(LeftToolwin);
    ContainerTW->setObjectName(QStringLiteral("ContainerTW"));
    // The container filter catches its resizes. The application-wide filter lets F1 be caught
    // before any control, and the destructor removes it.
    ContainerTW->installEventFilter(this);
    qApp->installEventFilter(this);
    FlashPanel = new QWidget(LeftToolwin);
    FlashPanel->setObjectName(QStringLiteral("FlashPanel"));
    auto* flashLayout = new QVBoxLayout(FlashPanel);
    flashLayout->setContentsMargins(0, 0, 0, 0);

    auto* right = new QFrame(Splitter);
    right->setObjectName(QStringLiteral("RightPanel"));
    right->setFrameShape(QFrame::StyledPanel);
    right->setAutoFillBackground(true);
    QPalette white = right->palette();
    white.setColor(QPalette::Window, Qt::white);
    right->setPalette(white);
    RightPanel = right;
    auto* rl = new QVBoxLayout(right);
    rl->setContentsMargins(1, 1, 1, 1);
    // CreateBrowser makes EWB, and it must run before EWB is added to the layout.
    CreateBrowser(right);
    rl->addWidget(EWB);

    Splitter->addWidget(LeftToolwin);
    Splitter->addWidget(RightPanel);
    // Only the right pane takes extra width when the window grows.
    Splitter->setStretchFactor(0, 0);
    Splitter->setStretchFactor(1, 1);
    Splitter->setSizes({329, 329});

    v->addWidget(TopDock);
    v->addWidget(Splitter, 1);
    v->addWidget(BottomDock);
    setCentralWidget(central);

    CreateHTMLToolbar();
    CreateMainToolbar();
    CreateCircuitToolbar();
    // Both of these toolbars may be dropped on either dock.
    for (TDockToolbar* bar : {HTMLToolbar, MainToolbar})
        bar->SetDropDocks({TopDock, BottomDock});
    // The circuit toolbar never goes to the bottom dock.
    CircuitToolbar->SetDropDocks({TopDock});

    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar"));
    status->setSizeGripEnabled(true);
    // The three split buttons share a parent and are auto-exclusive, so they act as one group:
    // checking one unchecks the others.
    auto makeSplit = [&](const char* name, const char* hint, const char* icon) {
        auto* b = new QToolButton(status);
        b->setObjectName(QLatin1String(name));
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setAutoRaise(true);
        b->setIcon(RenderIcon(QLatin1String(icon), 16));
        b->setIconSize(QSize(16, 16));
        b->setToolTip(QLatin1String(hint));
        b->setStatusTip(QLatin1String(hint));
        connect(b, &QToolButton::clicked, this, [this, b] { SplitBtnClick(b); });
        status->addWidget(b);
        return b;
    };
    MaxRightBtn = makeSplit("MaxRightBtn", "Maximize the right pane", "split_maxright");
    NormalSplitBtn = makeSplit("NormalSplitBtn", "Normal window split", "split_normal");
    MaxLeftBtn = makeSplit("MaxLeftBtn", "Maximize the left pane", "split_maxleft");
    // The normal split is the one checked at start.
    NormalSplitBtn->setChecked(true);
    StatusLabel = new QLabel(status);
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    StatusLabel->setContentsMargins(6, 0, 0, 0);
    status->addWidget(StatusLabel, 1);
    setStatusBar(status);
}

QString TFrameFrm::HelpKeyword() const {
    return CurrentTopicId != 0 ? QStringLiteral("screen") : QStringLiteral("index");
}

void TFrameFrm::SetStatusText(const QString& text) { StatusLabel->setText(text); }

void TFrameFrm::SetSplash(TSplashFrm* splash) { m_splash = splash; }

// When the picture is missing or fails to load, StartPicture stays null, and LayoutStartPicture
// then does nothing.
void TFrameFrm::CreateStartPicture() {
    const QString path = ResolveContentPath(HtmlFolder, QStringLiteral("Images/Splash.png"));
    if (path.isEmpty() || !m_startImage.load(path))
        return;
    StartPicture = new QLabel(ContainerTW);
    StartPicture->setObjectName(QStringLiteral("StartPicture"));
    StartPicture->setPixmap(QPixmap::fromImage(m_startImage));
    StartPicture->adjustSize();
}

// Skipped while Busy. The picture is rescaled with the Lanczos filter only when the rectangle's
// size differs and is not empty; otherwise the original is shown.
void TFrameFrm::LayoutStartPicture() {
    if (Busy || !StartPicture || m_startImage.isNull())
        return;
    const QRect r = StartPictureRect(ContainerTW->size(), m_startImage.size());
    if (r.size() != m_startImage.size() && !r.isEmpty())
        StartPicture->setPixmap(QPixmap::fromImage(LanczosScaled(m_startImage, r.size())));
    else
        StartPicture->setPixmap(QPixmap::fromImage(m_startImage));
    StartPicture->setGeometry(r);
}

// Runs its set-up only on the first show. It also pops every override cursor that is still pushed.
void TFrameFrm::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (m_firstShown)
        return;
    m_firstShown = true;
    // The splitter learns its real width only now: give the left pane the
    // width the placement chose, in pixels the splitter will keep.
    if (m_startLeftWidth > 0)
        Splitter->setSizes({m_startLeftWidth, std::max(1, Splitter->width() - m_startLeftWidth - 5)});
    // Busy is cleared before LayoutStartPicture, which would otherwise return at once. For
    // example, a splitter 800 wide with a start width of 400 got {400, 395} above, since 5 goes to
    // the handle and the right pane keeps at least 1.
    Busy = false;
    LayoutStartPicture();
    SetupHelp();
    if (UseLargeButtonsItem->isChecked())
        SetLargeButtons(true);
    if (m_splash) {
        m_splash->close();
        m_splash->deleteLater();
    }
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// Ignoring the event keeps the window open. AbortLoops is set only once the close is confirmed.
void TFrameFrm::closeEvent(QCloseEvent* e) {
    if (!ConfirmBox(this, QStringLiteral("Close program?"))) {
        e->ignore();
        return;
    }
    // After this, the container's direct children are deleted later, except the start picture.
    AbortLoops = true;
    if (m_splash)
        m_splash->deleteLater();
    // Forms hosted in the left pane go with the window.
    for (QWidget* w : ContainerTW->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w != StartPicture)
            w->deleteLater();
    // Now, not in the destructor: closing ends the event loop, and the window
    // is never deleted after that.
    SaveSettings();
    // Accepting lets the window close.
    e->accept();
}

// Status tips from any child end up in the label. Returning true stops the base class from
// handling the tip as well.
bool TFrameFrm::event(QEvent* e) {
    if (e->type() == QEvent::StatusTip) {
        SetStatusText(static_cast<QStatusTipEvent*>(e)->tip());
        return true;
    }
    return QMainWindow::event(e);
}

bool TFrameFrm::eventFilter(QObject* watched, QEvent* e) {
    // The window sees keys before its controls, the page included: F1 is
    // always help.
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) {
        // The ShortcutOverride is accepted too, so F1 is not taken as a shortcut. Only the
        // KeyPress emits, so each press gives one request, and only for widgets in this window.
        auto* k = static_cast<QKeyEvent*>(e);
        auto* w = qobject_cast<QWidget*>(watched);
        if (k->key() == Qt::Key_F1 && k->modifiers() == Qt::NoModifier && w && w->window() == this) {
            if (e->type() == QEvent::KeyPress)
                emit HelpRequested(HelpKeyword());
            e->accept();
            return true;
        }
    }
    // Resizing the container lays out the start picture again and tells the topic host, once it
    // exists.
    if (watched == ContainerTW && e->type() == QEvent::Resize) {
        LayoutStartPicture();
        if (Topics)
            Topics->ContainerResized();
    }
    return QMainWindow::eventFilter(watched, e);
}

// Collects the controls the host drives, mostly by item name, then builds the host, the topic host
// and the movie host in that order and wires the buttons.
void TFrameFrm::CreateHost() {
    THostControls c;
    c.ViewParent = GLToolwin;
    c.ViewPlaceholder = GLViewer;
    c.Moonpic = Moonpic;
    c.Bar = GLHsb;
    c.Start = Item(QStringLiteral("StartBtn"));
    c.Stop = Item(QStringLiteral("StopBtn"));
    c.Reset = Item(QStringLiteral("ResetBtn"));
    c.Scale = Item(QStringLiteral("SSViewBtn"));
    c.Names = Item(QStringLiteral("ssPlanetNamesBtn"));
    c.Orbits = Item(QStringLiteral("Orbits1"));
    c.Planets = Item(QStringLiteral("Planets1"));
    for (QAction* a : {c.Orbits, c.Planets})
        a->setCheckable(true);
    c.Switch = Item(QStringLiteral("SwitchBtn"));
    c.Current = Item(QStringLiteral("moCurrentBtn"));
    c.Field = Item(QStringLiteral("moFieldBtn"));
    c.Markers = Item(QStringLiteral("NightDayMarker"));
    c.Slit1 = Item(QStringLiteral("slit1"));
    c.Slit3 = Item(QStringLiteral("slit3"));
    c.Protractor = Item(QStringLiteral("ProtractorBtn"));
    c.RectBlock = Item(QStringLiteral("RectBlockBtn"));
    c.DBlock = Item(QStringLiteral("DBlockBtn"));
    c.Prism = Item(QStringLiteral("PrismBtn"));
    c.Metal = metalCB;
    c.LightGate = LightGateSE;
    c.RampAngle = RampUpDn;
    c.TrolleyMass = TrolleyMassUpDn;
    c.OpenPage = [this](const QString& page) { OpenPage(page); };
    // The protractor is placed 550 pixels left of the window's right edge.
    c.ProtractorPlace = [this] {
        // Near the top right, just below the menu and the page toolbar.
        return mapToGlobal(QPoint(width() - 550, MenuToolbar->height() + HTMLToolbar->height() + 30));
    };
    c.ScreenWidth = [this] {
        QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        // When no screen is available at all, a width of 1152 is assumed.
        return screen ? screen->size().width() : 1152;
    };
    Host = new THost(*this, c, this);
    Topics = new TTopicHost(*this, *Host, *this, this);
    // From here on, GLViewer is the host's real view widget instead of the placeholder made in
    // CreateLayout.
    GLViewer = Host->GLViewer->ContainerWidget();
    Host->RegisterOperations(Operations);
    // Steps nobody else knows go to the panel on show.
    Operations.Fallback = [this](const QString& name, const QVariantList& args) {
        return Topics->RunPanelOperation(name, args);
    };

    // The movie pane: one movie control for the life of the window.
    FlashFolder = JoinPath(ContentRoot, QStringLiteral("Flash"), true);
    if (const QString found = ResolveContentPath(ContentRoot, QStringLiteral("Flash")); !found.isEmpty())
        FlashFolder = JoinPath(found, QString(), true);
    // The movie control shares m_profile with the browser, which is why the destructor deletes
    // Movies and Flash before the page and its profile.
    auto* movie = new TWebMovieControl(ContentRoot, m_profile, FlashPanel);
    FlashPanel->layout()->addWidget(movie->Widget());
    Flash = movie;
    TCircuitControls circuit;
    circuit.Cells = CellSpinEd;
    circuit.Circuit = CircuitCB;
    circuit.Ammeter = Item(QStringLiteral("AmmeterBtn"));
    circuit.Voltmeter = Item(QStringLiteral("VoltmeterBtn"));
    Movies = new TMovieHost(*this, *Flash, FlashFolder, circuit, this);
    Movies->OpenPage = [this](const QString& page) { OpenPage(page); };
    Movies->RegisterOperations(Operations);
    Topics->SetMovieHost(Movies);
    connect(Flash, &TMovieControl::FirstFrame, this, [this] {
        // Only a clock started by a topic switch is read, and it is then invalidated, so only the
        // first frame after each switch is timed. For example, 123,456,789 ns gives 123.456789 ms.
        if (!m_movieClock.isValid())
            return;
        m_movieFirstFrameMs = double(m_movieClock.nsecsElapsed()) / 1e6;
        m_movieClock.invalidate();
        emit MovieFirstFrame(m_movieFirstFrameMs);
    });
    VideoOpener = [this](const QString& file) { TFlashVideoFrm::PlayVideo(file, this); };

    connect(c.Start, &QAction::triggered, Host, &THost::Start);
    connect(c.Stop, &QAction::triggered, Host, &THost::Stop);
    connect(c.Reset, &QAction::triggered, Host, &THost::ResetClicked);
    connect(Item(QStringLiteral("ZoomInBtn")), &QAction::triggered, Host, [this] { Host->Zoom(true); });
    connect(Item(QStringLiteral("ZoomOutBtn")), &QAction::triggered, Host, [this] { Host->Zoom(false); });
    connect(c.Switch, &QAction::triggered, Host, &THost::SwitchClicked);
    connect(c.Field, &QAction::triggered, Host, [this] { Host->FieldOrCurrentClicked(true); });
    connect(c.Current, &QAction::triggered, Host, [this] { Host->FieldOrCurrentClicked(false); });
    connect(metalCB, &QComboBox::activated, Host, &THost::MetalChosen);
    connect(c.Markers, &QAction::triggered, Host, &THost::MarkersClicked);
    connect(c.Slit1, &QAction::triggered, Host, [this] { Host->SlitChosen(true); });
    connect(c.Slit3, &QAction::triggered, Host, [this] { Host->SlitChosen(false); });
    connect(c.Protractor, &QAction::triggered, Host, &THost::ShowProtractor);
    // Pages and blocks are paired by index: block 0, the rectangular block, goes with
    // Refraction.htm.
    const char* pages[] = {"Refraction.htm", "Critical_angle.htm", "Dispersion.htm"};
    QAction* blocks[] = {c.RectBlock, c.DBlock, c.Prism};
    for (int b = 0; b < 3; ++b)
        connect(blocks[b], &QAction::triggered, Host, [this, b, page = QLatin1String(pages[b])] {
            // When the host accepts the block, its page opens. Otherwise, if the host's block
            // differs from b, RectBlockBtn is checked again.
            if (Host->BlockChosen(b))
                OpenPage(page);
            else if (Host->Block() != b) // not the refraction topic: keep the buttons as they were
                Item(QStringLiteral("RectBlockBtn"))->setChecked(true);
        });
}

} // namespace quarvel
