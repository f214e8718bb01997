// The main window's toolbars and menus, built from their tables.

#include "shell/framefrm.h"

#include "browser/courseview.h"
#include "common/version.h"
#include "host/globals.h"
#include "host/host.h"
#include "widgets/datamod.h"
#include "widgets/dialogs.h"
#include "widgets/dock.h"
#include "widgets/skins.h"

#include <QActionGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QSpinBox>
#include <QToolButton>

namespace quarvel {

// Builds the page, animation and circuit toolbars and the menu bar, and wires their items to the
// main window's operations. Each item is stored in m_items under its object name, where Item() and
// ShowMainToolbarItems find it. Items made with an image are also recorded in m_itemImages, so
// SetToolbarImages can swap icon sets. Widgets in m_scaledWidgets take their fonts from
// SetLargeButtons. Drop-down menus with a current choice tick it in aboutToShow from the window's
// state rather than storing it. Handlers call Host, EWB and Topics without checks, so those must
// exist before any item is triggered.
QAction* TFrameFrm::AddItem(TDockToolbar* bar, const QString& name, const QString& caption,
                            const QString& hint, int image) {
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    a->setToolTip(hint.isEmpty() ? QString() : hint);
    // The hint shows both as the tool tip and in the status bar.
    a->setStatusTip(hint);
    // An image of -1 gives no icon and no m_itemImages entry, so changing the button size leaves
    // that item alone (SlitBtn).
    if (image >= 0) {
        // Items start with the 24-pixel set; SetToolbarImages swaps icons later by the stored
        // index.
        a->setIcon(TDataMod::Instance()->Images24().Icon(image));
        m_itemImages.insert(a, image);
    }
    bar->addAction(a);
    // The tool button takes the action's name too, so it can be found by name. Widgets that are
    // not tool buttons keep theirs.
    if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(a)))
        b->setObjectName(name);
    // A second item with the same name replaces the first in m_items.
    m_items.insert(name, a);
    return a;
}

QAction* TFrameFrm::AddDropDown(TDockToolbar* bar, const QString& name, const QString& caption,
                                const QString& hint, int image, QMenu* menu) {
    QAction* a = AddItem(bar, name, caption, hint, image);
    a->setMenu(menu);
    // InstantPopup opens the menu as soon as the button is pressed, and the button's own action is
    // not triggered.
    if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(a)))
        b->setPopupMode(QToolButton::InstantPopup);
    return a;
}

void TFrameFrm::CreateHTMLToolbar() {
    HTMLToolbar = new TDockToolbar(QStringLiteral("HTMLToolbar"), QStringLiteral("Page"), this);
    HTMLToolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    HTMLToolbar->setIconSize(QSize(24, 24));
    AddItem(HTMLToolbar, QStringLiteral("IndexBtn"), QStringLiteral("Index"), QStringLiteral("Main index"), 0);
    AddItem(HTMLToolbar, QStringLiteral("FwdBtn"), QStringLiteral("Forward"), QStringLiteral("Move forward"), 1);
    AddItem(HTMLToolbar, QStringLiteral("BackBtn"), QStringLiteral("Back"), QStringLiteral("Move back"), 2);

    auto* fontMenu = new QMenu(this);
    auto* fontGroup = new QActionGroup(this);
    const QStringList sizes = {QStringLiteral("Smallest"), QStringLiteral("Small"),
                               QStringLiteral("Medium"), QStringLiteral("Large"),
                               QStringLiteral("Largest")};
    // Size0 to Size4 carry their index as data, matching FontSizeIndex. The group lets only one be
    // ticked.
    for (int i = 0; i < sizes.size(); ++i) {
        QAction* s = fontMenu->addAction(sizes[i]);
        s->setObjectName(QStringLiteral("Size%1").arg(i));
        s->setData(i); // tag
        s->setCheckable(true);
        fontGroup->addAction(s);
        m_items.insert(s->objectName(), s);
    }
    AddDropDown(HTMLToolbar, QStringLiteral("FontBtn"), QStringLiteral("Font"),
                QStringLiteral("Set the font size"), 6, fontMenu);

    auto* colMenu = new QMenu(this);
    for (auto [name, caption] : {std::pair{"BColWhite", "White"}, std::pair{"BColBlue", "Pale blue"},
                                 std::pair{"BColYellow", "Pale yellow"}}) {
        QAction* c = colMenu->addAction(QLatin1String(caption));
        c->setObjectName(QLatin1String(name));
        m_items.insert(c->objectName(), c);
    }
    AddDropDown(HTMLToolbar, QStringLiteral("TextBackColorBtn"), QStringLiteral("Colour"),
                QStringLiteral("Text background colour"), 7, colMenu);

    auto* optMenu = new QMenu(this);
    for (auto [name, caption] :
         {std::pair{"AllowAllExpanded1", "Allow all expanded"}, std::pair{"ExpandAll1", "Expand all"},
          std::pair{"CollapseAll1", "Collapse all"}}) {
        QAction* o = optMenu->addAction(QLatin1String(caption));
        o->setObjectName(QLatin1String(name));
        m_items.insert(o->objectName(), o);
    }
    // Only "Allow all expanded" is a toggle; "Expand all" and "Collapse all" are one-shot
    // commands.
    m_items.value(QStringLiteral("AllowAllExpanded1"))->setCheckable(true);
    AddDropDown(HTMLToolbar, QStringLiteral("IndexOptBtns"), QStringLiteral("Options"),
                QStringLiteral("Index options"), 8, optMenu);

    // Copy and Print show only their images, with no caption or hint.
    AddItem(HTMLToolbar, QStringLiteral("CopyBtn"), QString(), QString(), 3);
    AddItem(HTMLToolbar, QStringLiteral("PrintBtn"), QString(), QString(), 9);
    for (QMenu* m : {fontMenu, colMenu, optMenu})
        m_scaledWidgets.append(m);

    connect(Item(QStringLiteral("IndexBtn")), &QAction::triggered, this,
            [this] { OpenPage(QStringLiteral("index.html")); });
    // BackForwardPending is raised and the frames are held before the browser starts the
    // navigation, as for any page request.
    connect(Item(QStringLiteral("FwdBtn")), &QAction::triggered, this, [this] {
        BackForwardPending = true;
        HoldFramesForPage();
        EWB->forward();
    });
    connect(Item(QStringLiteral("BackBtn")), &QAction::triggered, this, [this] {
        BackForwardPending = true;
        HoldFramesForPage();
        EWB->back();
    });
    // Ticks the item matching FontSizeIndex; an index without an item leaves none ticked.
    connect(fontMenu, &QMenu::aboutToShow, this, [this] {
        if (QAction* a = Item(QStringLiteral("Size%1").arg(FontSizeIndex)))
            a->setChecked(true);
    });
    for (int i = 0; i < sizes.size(); ++i)
        connect(Item(QStringLiteral("Size%1").arg(i)), &QAction::triggered, this,
                [this, i] { SetFontSizeIndex(i); });
    // The colour items become checkable only now, after the menu is complete.
    for (QAction* c : colMenu->actions())
        c->setCheckable(true);
    // Ticks by exact string match against TextBackColour, so a colour written any other way ticks
    // none.
    connect(colMenu, &QMenu::aboutToShow, this, [this] {
        Item(QStringLiteral("BColWhite"))->setChecked(TextBackColour == QLatin1String("#FFFFFF"));
        Item(QStringLiteral("BColBlue"))->setChecked(TextBackColour == QLatin1String("#D9EAFF"));
        Item(QStringLiteral("BColYellow"))->setChecked(TextBackColour == QLatin1String("#FFFFE0"));
    });
    connect(Item(QStringLiteral("BColWhite")), &QAction::triggered, this,
            [this] { SetTextBackColour(QStringLiteral("#FFFFFF")); });
    connect(Item(QStringLiteral("BColBlue")), &QAction::triggered, this,
            [this] { SetTextBackColour(QStringLiteral("#D9EAFF")); });
    connect(Item(QStringLiteral("BColYellow")), &QAction::triggered, this,
            [this] { SetTextBackColour(QStringLiteral("#FFFFE0")); });
    // The item shows the inverse of SingleExpanded; triggering it flips the flag.
    connect(optMenu, &QMenu::aboutToShow, this, [this] {
        Item(QStringLiteral("AllowAllExpanded1"))->setChecked(!TopicIndex.SingleExpanded);
    });
    connect(Item(QStringLiteral("AllowAllExpanded1")), &QAction::triggered, this,
            [this] { TopicIndex.SingleExpanded = !TopicIndex.SingleExpanded; });
    // The index state changes first, then RefreshIndexPanel writes the new markup into the page.
    connect(Item(QStringLiteral("ExpandAll1")), &QAction::triggered, this, [this] {
        TopicIndex.ExpandAll();
        RefreshIndexPanel();
    });
    connect(Item(QStringLiteral("CollapseAll1")), &QAction::triggered, this, [this] {
        TopicIndex.CollapseAll();
        RefreshIndexPanel();
    });
    QAction* copy = Item(QStringLiteral("CopyBtn"));
    // Copy starts disabled.
    copy->setEnabled(false);
    connect(copy, &QAction::triggered, this, [this] { EWB->triggerPageAction(QWebEnginePage::Copy); });
    connect(Item(QStringLiteral("PrintBtn")), &QAction::triggered, this, &TFrameFrm::PrintTopic);
}

void TFrameFrm::CreateMainToolbar() {
    MainToolbar = new TDockToolbar(QStringLiteral("MainToolbar"), QStringLiteral("Animation"), this);
    MainToolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    MainToolbar->setIconSize(QSize(24, 24));
    // Every animation item is created here, and ShowMainToolbarItems hides those the topic does
    // not use. Stop starts disabled.
    AddItem(MainToolbar, QStringLiteral("StartBtn"), QString(), QStringLiteral("Start the animation"), 4);
    AddItem(MainToolbar, QStringLiteral("StopBtn"), QString(), QStringLiteral("Stop the animation"), 5)
        ->setEnabled(false);
    AddItem(MainToolbar, QStringLiteral("ResetBtn"), QStringLiteral("Reset"), QStringLiteral("Reset the animation"), 18);
    AddItem(MainToolbar, QStringLiteral("ZoomInBtn"), QString(), QStringLiteral("Zoom in"), 11);
    AddItem(MainToolbar, QStringLiteral("ZoomOutBtn"), QString(), QStringLiteral("Zoom out"), 10);
    AddItem(MainToolbar, QStringLiteral("SwitchBtn"), QStringLiteral("Switch"), QStringLiteral("Switch on or off"), 15)
        ->setCheckable(true);
    AddItem(MainToolbar, QStringLiteral("moCurrentBtn"), QStringLiteral("Current"),
            QStringLiteral("Change the current direction"), 17);
    AddItem(MainToolbar, QStringLiteral("moFieldBtn"), QStringLiteral("Field"),
            QStringLiteral("Change the magnetic field direction"), 16);

    auto* scaleMenu = new QMenu(this);
    for (auto [name, caption] : {std::pair{"Orbits1", "Show orbits to scale"},
                                 std::pair{"Planets1", "Show planets to scale"}}) {
        QAction* s = scaleMenu->addAction(QLatin1String(caption));
        s->setObjectName(QLatin1String(name));
        m_items.insert(s->objectName(), s);
    }
    AddDropDown(MainToolbar, QStringLiteral("SSViewBtn"), QStringLiteral("Scale"), QStringLiteral("Scale options"), 21,
                scaleMenu);
    AddItem(MainToolbar, QStringLiteral("ssPlanetNamesBtn"), QStringLiteral("Names"),
            QStringLiteral("Show planet names"), 28)
        ->setCheckable(true);

    metalCB = new QComboBox(MainToolbar);
    metalCB->setObjectName(QStringLiteral("metalCB"));
    metalCB->addItems({QStringLiteral("Aluminium"), QStringLiteral("Copper"), QStringLiteral("Iron")});
    metalCB->setCurrentIndex(0);
    // The action returned by addWidget is what gets stored, so setVisible on it hides the combo
    // box in the toolbar.
    m_items.insert(QStringLiteral("metalCB"), MainToolbar->addWidget(metalCB));

    auto* slitMenu = new QMenu(this);
    auto* slitGroup = new QActionGroup(this);
    for (auto [name, caption] : {std::pair{"slit1", "Single slit"}, std::pair{"slit3", "Three slits"}}) {
        QAction* s = slitMenu->addAction(QLatin1String(caption));
        s->setObjectName(QLatin1String(name));
        s->setCheckable(true);
        slitGroup->addAction(s);
        m_items.insert(s->objectName(), s);
    }
    // Three slits is the starting choice.
    m_items.value(QStringLiteral("slit3"))->setChecked(true);
    AddDropDown(MainToolbar, QStringLiteral("SlitBtn"), QStringLiteral("Number of slits"), QString(), -1,
                slitMenu);
    AddItem(MainToolbar, QStringLiteral("ProtractorBtn"), QStringLiteral("Measure angles"), QString(), 24);

    // The three blocks are exclusive, and the rectangular block starts selected.
    auto* blocks = new QActionGroup(this);
    for (auto [name, caption, hint, image] :
         {std::tuple{"RectBlockBtn", "Rect", "Use a rectangular block", 22},
          std::tuple{"DBlockBtn", "DShape", "Use a D shaped block", 23},
          std::tuple{"PrismBtn", "Prism", "Use a triangular block", 25}}) {
        QAction* b = AddItem(MainToolbar, QLatin1String(name), QLatin1String(caption), QLatin1String(hint), image);
        b->setCheckable(true);
        blocks->addAction(b);
    }
    m_items.value(QStringLiteral("RectBlockBtn"))->setChecked(true);

    // Adds a label and a spin box, each stored by its toolbar action. With the text read-only,
    // only the arrows change the value, within lo..hi (for example, the light gate runs 5 to 200
    // from 100). The label is scaled; the spin box is not.
    auto addSpin = [&](const char* labelName, const char* labelText, const char* spinName,
                       const char* hint, int lo, int hi, int value) {
        auto* label = new QLabel(QLatin1String(labelText), MainToolbar);
        label->setObjectName(QLatin1String(labelName));
        m_items.insert(label->objectName(), MainToolbar->addWidget(label));
        auto* spin = new QSpinBox(MainToolbar);
        spin->setObjectName(QLatin1String(spinName));
        spin->setRange(lo, hi);
        spin->setValue(value);
        spin->findChild<QLineEdit*>()->setReadOnly(true); // changed with the arrows only
        spin->setToolTip(QLatin1String(hint));
        spin->setStatusTip(QLatin1String(hint));
        m_items.insert(spin->objectName(), MainToolbar->addWidget(spin));
        m_scaledWidgets.append(label);
        return spin;
    };
    LightGateSE = addSpin("LightGateLabel", " Light gate", "LightGateSE", "Set light gate position", 5, 200, 100);
    RampUpDn = addSpin("RampAngleLabel", " Angle ", "RampUpDn", "Change the angle of the ramp", 1, 20, 10);
    TrolleyMassUpDn =
        addSpin("TrolleyMassLabel", " Mass ", "TrolleyMassUpDn", "Change the mass of the trolley", 1, 3, 1);
    // These two spin boxes follow the base font; LightGateSE's font is set apart in
    // SetLargeButtons.
    m_scaledWidgets.append(RampUpDn);
    m_scaledWidgets.append(TrolleyMassUpDn);

    AddItem(MainToolbar, QStringLiteral("NightDayMarker"), QStringLiteral("D"), QStringLiteral("Show coloured markers"),
            30)
        ->setCheckable(true);
    m_scaledWidgets.append(scaleMenu);
    m_scaledWidgets.append(slitMenu);
    // The tool buttons of these two items are scaled as well, since their captions are long.
    for (const char* n : {"SlitBtn", "ProtractorBtn"})
        m_scaledWidgets.append(MainToolbar->widgetForAction(Item(QLatin1String(n))));
}

// The number of cells runs from 1 to 5, changed with the arrows only, like the main toolbar's spin
// boxes.
void TFrameFrm::CreateCircuitToolbar() {
    CircuitToolbar = new TDockToolbar(QStringLiteral("CircuitToolbar"), QStringLiteral("Circuit"), this);
    CircuitToolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    CircuitToolbar->setIconSize(QSize(24, 24));
    auto* cells = new QLabel(QStringLiteral("Cells "), CircuitToolbar);
    cells->setObjectName(QStringLiteral("CellLabel"));
    m_items.insert(cells->objectName(), CircuitToolbar->addWidget(cells));
    CellSpinEd = new QSpinBox(CircuitToolbar);
    CellSpinEd->setObjectName(QStringLiteral("CellSpinEd"));
    CellSpinEd->setRange(1, 5);
    CellSpinEd->setValue(1);
    CellSpinEd->findChild<QLineEdit*>()->setReadOnly(true);
    CellSpinEd->setToolTip(QStringLiteral("Change the number of cells"));
    CellSpinEd->setStatusTip(CellSpinEd->toolTip());
    m_items.insert(CellSpinEd->objectName(), CircuitToolbar->addWidget(CellSpinEd));
    AddItem(CircuitToolbar, QStringLiteral("AmmeterBtn"), QStringLiteral("Ammeter"), QStringLiteral("Add ammeters"), 32)
        ->setCheckable(true);
    AddItem(CircuitToolbar, QStringLiteral("VoltmeterBtn"), QStringLiteral("Voltmeter"),
            QStringLiteral("Add voltmeters"), 31)
        ->setCheckable(true);
    auto* circuit = new QLabel(QStringLiteral("Circuit "), CircuitToolbar);
    circuit->setObjectName(QStringLiteral("CircuitLabel"));
    m_items.insert(circuit->objectName(), CircuitToolbar->addWidget(circuit));
    CircuitCB = new QComboBox(CircuitToolbar);
    CircuitCB->setObjectName(QStringLiteral("CircuitCB"));
    CircuitCB->addItems({QStringLiteral("Single bulb "), QStringLiteral("Two bulbs in series"),
                         QStringLiteral("Two bulbs in parallel")});
    m_items.insert(CircuitCB->objectName(), CircuitToolbar->addWidget(CircuitCB));
    // Both labels and the cell spin box follow the base font; CircuitCB gets its own size in
    // SetLargeButtons.
    m_scaledWidgets << cells << circuit << CellSpinEd;
}

void TFrameFrm::CreateMenus() {
    MenuToolbar = menuBar();
    MenuToolbar->setObjectName(QStringLiteral("MenuToolbar"));

    FileMenu = MenuToolbar->addMenu(QStringLiteral("&File"));
    QAction* print = FileMenu->addAction(QStringLiteral("Print topic text"));
    print->setObjectName(QStringLiteral("PrintTopicText"));
    connect(print, &QAction::triggered, this, &TFrameFrm::PrintTopic);
    FileMenu->addSeparator();
    QAction* exit = FileMenu->addAction(QStringLiteral("Exit"));
    exit->setObjectName(QStringLiteral("Exit1"));
    connect(exit, &QAction::triggered, this, &QWidget::close);

    EditMenu = MenuToolbar->addMenu(QStringLiteral("&Edit"));
    QAction* copy = EditMenu->addAction(QStringLiteral("Copy topic text"));
    copy->setObjectName(QStringLiteral("CopyTopicText"));
    // Ctrl+C copies the topic text through CopyTopicText rather than the browser's own copy.
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    connect(copy, &QAction::triggered, this, &TFrameFrm::CopyTopicText);

    ToolbarsMenu = MenuToolbar->addMenu(QStringLiteral("&Toolbars"));
    UseLargeButtonsItem = ToolbarsMenu->addAction(QStringLiteral("Use large buttons"));
    UseLargeButtonsItem->setObjectName(QStringLiteral("UseLargeButtons"));
    UseLargeButtonsItem->setCheckable(true);
    // triggered passes the new checked state straight to SetLargeButtons.
    connect(UseLargeButtonsItem, &QAction::triggered, this, [this](bool on) { SetLargeButtons(on); });
    // Top and bottom are exclusive, and the window starts with its toolbars at the top.
    auto* dockGroup = new QActionGroup(this);
    ToolbarsAtTopItem = ToolbarsMenu->addAction(QStringLiteral("Toolbars at top"));
    ToolbarsAtBottomItem = ToolbarsMenu->addAction(QStringLiteral("Toolbars at bottom"));
    for (QAction* a : {ToolbarsAtTopItem, ToolbarsAtBottomItem}) {
        a->setCheckable(true);
        dockGroup->addAction(a);
    }
    ToolbarsAtTopItem->setChecked(true);
    connect(ToolbarsAtTopItem, &QAction::triggered, this, [this] { SetToolbarsAtBottom(false); });
    connect(ToolbarsAtBottomItem, &QAction::triggered, this, [this] { SetToolbarsAtBottom(true); });

    AnimationMenu = MenuToolbar->addMenu(QStringLiteral("&Animation"));
    QAction* speed = AnimationMenu->addAction(QStringLiteral("Speed"));
    speed->setObjectName(QStringLiteral("Speed1"));
    connect(speed, &QAction::triggered, this, [this] { Host->ShowSpeedDialog(); });
    QMenu* bg = AnimationMenu->addMenu(QStringLiteral("Back ground colour"));
    bg->setObjectName(QStringLiteral("BackGroundColour1"));
    auto* bgGroup = new QActionGroup(this);
    // Each value is kept as the action's data, so the menu can compare it with GLColor when it
    // opens.
    const std::pair<const char*, std::uint32_t> colours[] = {
        {"Black", 0x000000}, {"White", 0xFFFFFF}, {"Blue", 8666368}}; // blue: red 0, green 60, blue 132
    for (auto [caption, ref] : colours) {
        QAction* c = bg->addAction(QLatin1String(caption));
        c->setCheckable(true);
        c->setData(uint(ref));
        bgGroup->addAction(c);
        connect(c, &QAction::triggered, this, [this, ref = ref] { Host->SetBackground(ref); });
    }
    QAction* other = bg->addAction(QStringLiteral("Other"));
    other->setCheckable(true);
    bgGroup->addAction(other);
    // The dialog opens at the current GLColor; cancelling gives an invalid colour and leaves the
    // background unchanged.
    connect(other, &QAction::triggered, this, [this] {
        int r, g, b;
        RgbFromColorRef(GLColor, r, g, b);
        const QColor c = QColorDialog::getColor(QColor(r, g, b), this);
        if (c.isValid())
            Host->SetBackground(ColorRefFromRgb(c.red(), c.green(), c.blue()));
    });
    // Ticks the first named colour equal to GLColor; any other colour ticks "Other".
    connect(bg, &QMenu::aboutToShow, this, [this, bg, other] {
        bool matched = false;
        for (QAction* a : bg->actions())
            if (a != other && a->data().toUInt() == GLColor && !matched)
                a->setChecked(matched = true);
        if (!matched)
            other->setChecked(true);
    });
    AntialiasingItem = AnimationMenu->addAction(QStringLiteral("Antialiasing"));
    AntialiasingItem->setObjectName(QStringLiteral("Antialiasing1"));
    AntialiasingItem->setCheckable(true);
    // toggled, unlike triggered, also fires when the box is checked from code, so the host follows
    // either way.
    connect(AntialiasingItem, &QAction::toggled, this, [this](bool on) { Host->SetAntialiasing(on); });
    // Background and antialiasing appear only for 3D topics (ids 1 to 999). Antialiasing can be
    // picked only where multisampling is supported.
    connect(AnimationMenu, &QMenu::aboutToShow, this, [this, bg] {
        const bool view = CurrentTopicId > 0 && CurrentTopicId < 1000;
        bg->menuAction()->setVisible(view);
        AntialiasingItem->setVisible(view);
        AntialiasingItem->setEnabled(MultisampleSupported);
    });

    TestMenu = MenuToolbar->addMenu(QStringLiteral("&Test"));
    TestMenu->setObjectName(QStringLiteral("Test1"));
    QAction* all = TestMenu->addAction(QStringLiteral("All topics"));
    all->setObjectName(QStringLiteral("TestAll1"));
    // An empty topic set means a test on all topics.
    connect(all, &QAction::triggered, this, [this] { StartTopicTest(TTopicSet()); });

    AppearanceMenu = MenuToolbar->addMenu(QStringLiteral("Appearance"));
    m_skinGroup = new QActionGroup(this);
    for (const QString& name : SkinNames()) {
        QAction* s = AppearanceMenu->addAction(name);
        s->setCheckable(true);
        m_skinGroup->addAction(s);
        // The item is ticked by ApplySkin itself, which also ticks it when a skin is applied by
        // name.
        connect(s, &QAction::triggered, this, [this, name] { ApplySkin(name); });
    }

    HelpMenu = MenuToolbar->addMenu(QStringLiteral("&Help"));
    HelpMenu->setObjectName(QStringLiteral("Help1"));
    ContentsItem = HelpMenu->addAction(QStringLiteral("Contents"));
    ContentsItem->setObjectName(QStringLiteral("Contents1"));
    // Contents asks for the empty keyword and Search for "?". Both reach OpenHelp through the
    // connection below, and OpenHelp does nothing until SetupHelp has bound a manual.
    connect(ContentsItem, &QAction::triggered, this, [this] { emit HelpRequested(QString()); });
    SearchForHelpItem = HelpMenu->addAction(QStringLiteral("Search for help on"));
    SearchForHelpItem->setObjectName(QStringLiteral("SearchforHelpOn1"));
    connect(SearchForHelpItem, &QAction::triggered, this, [this] { emit HelpRequested(QStringLiteral("?")); });
    connect(this, &TFrameFrm::HelpRequested, this, &TFrameFrm::OpenHelp);
    HelpMenu->addSeparator();
    OpenGLInfoItem = HelpMenu->addAction(QStringLiteral("OpenGL information"));
    OpenGLInfoItem->setObjectName(QStringLiteral("OpenGLinformation1"));
    connect(OpenGLInfoItem, &QAction::triggered, this, &TFrameFrm::ShowGLInfo);
    QAction* glSeparator = HelpMenu->addSeparator();
    AboutItem = HelpMenu->addAction(QStringLiteral("About"));
    AboutItem->setObjectName(QStringLiteral("About1"));
    connect(AboutItem, &QAction::triggered, this, &TFrameFrm::ShowAbout);
    // OpenGL information and its separator appear only for topic ids 1 to 16.
    connect(HelpMenu, &QMenu::aboutToShow, this, [this, glSeparator] {
        const bool gl = CurrentTopicId > 0 && CurrentTopicId <= 16;
        OpenGLInfoItem->setVisible(gl);
        glSeparator->setVisible(gl);
    });
}

} // namespace quarvel
