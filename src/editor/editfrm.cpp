// The window's start and life: reading the settings, the first file, the
// window's place and colours, the document's state and caption, closing.

#include "editor/editfrm.h"

#include "common/contentpath.h"
#include "common/inifile.h"
#include "editor/editfrmparts.h"
#include "editor/spelling.h"
#include "help/helpsystem.h"
#include "widgets/dialogs.h"
#include "widgets/skins.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QStatusTipEvent>
#include <QWebEngineView>

namespace quarvel {

// The widgets are built before the settings are read, because the later steps fill TopicListbox,
// select rows and enable menu items that must already exist.
TEditFrm::TEditFrm(const TEditorSetup& setup, QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("EditFrm"));
    // Closing hides the window without deleting it, so whoever created it keeps ownership.
    setAttribute(Qt::WA_DeleteOnClose, false);
    QFont f = font();
    f.setPixelSize(13);
    setFont(f);
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    PrinterInstalled = [] { return !QPrinterInfo::availablePrinterNames().isEmpty(); };

    BuildActions();
    BuildMenus();
    BuildToolbar();
    BuildLeftPanel();
    BuildEditPanel();
    BuildStatusBar();
    SetUpSpeller();
    PlaceWindow();

    WorkingCopy = std::make_unique<TMCQuestion>();

    const TVantrelIni ini = ReadVantrelIni(setup.ProgramFolder);
    QuestionFolder = QDir::cleanPath(ini.QuestionFolder);
    const TPagePaths pages = PagePathsOf(QuestionFolder);
    // The folder fields keep no trailing separator, so the last character of the pages' images
    // path is dropped here, and m_pageImages puts one back below.
    ImagesFolder = pages.Images.chopped(1);
    PictureFolder = ImagesFolder;

    // Without a topics file the topic list stays empty. Otherwise each line becomes a checkable
    // item that cannot be selected and starts unchecked.
    if (const QString topics = ResolveContentPath(QuestionFolder, QStringLiteral("test-topics.txt"));
        !topics.isEmpty()) {
        for (const QString& line : ReadTopicList(topics)) {
            auto* item = new QListWidgetItem(line, TopicListbox);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }

    m_styleSheet = pages.StyleSheet;
    // The pupil's pages take their buttons and pictures from the question
    // folder, as the test window does, whatever file is open later.
    m_pageImages = ImagesFolder + QLatin1Char('/');
    SetPagePaths(m_pageImages, m_styleSheet);

    // A command-line file wins and is made absolute with no check that it exists. Otherwise the
    // ini's test file is used only if it exists, and if it does not, nothing opens.
    const QString start = !setup.StartFile.isEmpty() ? QFileInfo(setup.StartFile).absoluteFilePath()
                          : QFileInfo::exists(ini.TestFilePath) ? ini.TestFilePath
                                                                : QString();
    ShowPicture(QString());
    if (!start.isEmpty())
        LoadStartFile(start);

    // The caption is set after the load so that it shows the loaded name and state. With an empty
    // list nothing is selected, and ShowSelectedQuestion runs with no row.
    SetCaption();
    if (Count() > 0)
        Select(0);
    ShowSelectedQuestion();

    // The manual lies in help/ beside the program, or in the installed
    // course folder when the program was installed apart from it.
    const QString helpName = QStringLiteral("help/Pellinor.qhc");
    const QString help = FindHelpCollection(
        {setup.ProgramFolder, QDir::cleanPath(setup.ProgramFolder + QStringLiteral("/../share/quarvel"))}, helpName);
    // HelpFile falls back to the program folder's path even when no collection was found, while
    // the help system gets the empty result and both help items are disabled.
    HelpFile = help.isEmpty() ? QDir(setup.ProgramFolder).filePath(helpName) : help;
    Help = new THelpSystem(help, QStringLiteral("Prelox Help"), this);
    // The file argument is ignored: a search request opens the index, and any other request opens
    // the contents.
    connect(this, &TEditFrm::HelpRequested, Help, [this](const QString&, bool search) {
        if (search)
            Help->ShowIndex();
        else
            Help->ShowContents();
    });
    Contents1->setEnabled(!help.isEmpty());
    SearchforHelpOn1->setEnabled(!help.isEmpty());

    RefreshControls();
    RefreshListButtons();
    ApplyColourScheme();

    PrintBrowser = new QWebEngineView(this);
    PrintBrowser->setObjectName(QStringLiteral("PrintBrowser"));
    PrintBrowser->setFixedSize(0, 0);
    PrintBrowser->hide();
}

TEditFrm::~TEditFrm() {
    // The pages go before their views' profile.
    delete Viewer;
    // Deleting a child explicitly also removes it from the window, so the window's own child
    // cleanup does not delete these two a second time.
    delete PrintBrowser;
}

// Take a 1920x1080 screen with a 1920x1040 work area: the ratio is 1.78, so the window is 1040*4/3
// = 1386 wide and starts at (1920-1386)/2 = 267, and its height stays the work area's.
void TEditFrm::PlaceWindow() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        setWindowState(Qt::WindowMaximized);
        return;
    }
    const QRect work = screen->availableGeometry();
    const QRect full = screen->geometry();
    QRect r = work;
    // On a wide screen a 4:3 window reads better than a stretched one.
    if (double(full.width()) / double(full.height()) > 1.4) {
        r.setWidth(work.height() * 4 / 3);
        r.moveLeft((full.width() - r.width()) / 2);
    }
    setGeometry(r);
}

// A saved skin name that matches no skin falls back to the default. If the default is missing too,
// no skin is applied. Any skin applied goes to the whole application.
void TEditFrm::ApplyColourScheme() {
    const QSettings vantrel(QStringLiteral("Brantock"), QStringLiteral("Quarvel"));
    const TSkin* skin = nullptr;
    const QVariant value = vantrel.value(QStringLiteral("Skin"));
    if (value.isValid())
        skin = FindSkin(value.toString());
    if (!skin)
        skin = FindSkin(QStringLiteral("Office 2007 blue"));
    if (skin)
        ApplySkinToApplication(*skin);
}

// Only the first show splits the edit panel, once its height is real. An odd height gives the
// extra pixel to the lower pane: 501 becomes 250 and 251.
void TEditFrm::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    const int h = EditPanel->height();
    Splitter2->setSizes({h / 2, h - h / 2});
}

bool TEditFrm::event(QEvent* e) {
    // Every hint goes to the second status panel.
    if (e->type() == QEvent::StatusTip) {
        StatusPanel1->setText(static_cast<QStatusTipEvent*>(e)->tip());
        // Returning true keeps QMainWindow from showing the tip in the status bar's own message
        // area.
        return true;
    }
    return QMainWindow::event(e);
}

void TEditFrm::MarkChanged() {
    const int before = DocumentState;
    DocumentState = MarkedChanged(DocumentState);
    // The caption is rebuilt only when the state really changes, not on every edit.
    if (before != DocumentState)
        SetCaption();
}

void TEditFrm::SetCaption() { setWindowTitle(EditorCaption(DocumentState, FileName)); }

void TEditFrm::ReportError(const QString& text) { ErrorBox(this, text); }

void TEditFrm::closeEvent(QCloseEvent* e) {
    if (m_closeWithoutAsking) {
        e->accept();
        return;
    }
    // A changed document leaves the decision to SavePrompt, and an unchanged one still asks for
    // confirmation. The flag set by CloseWithoutAsking is never cleared.
    bool close = false;
    if (IsChanged(DocumentState))
        close = SavePrompt();
    else
        close = ConfirmBox(this, QStringLiteral("Close program"));
    if (close)
        e->accept();
    else
        e->ignore();
}

void TEditFrm::CloseWithoutAsking() {
    m_closeWithoutAsking = true;
    close();
}

} // namespace quarvel
