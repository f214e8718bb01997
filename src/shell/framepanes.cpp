// The panes and toolbars the topic on show asks for: the split buttons,
// the docks, large buttons, skins and the main toolbar's items per topic.

#include "shell/framefrm.h"

#include "widgets/datamod.h"
#include "widgets/dock.h"
#include "widgets/skins.h"

#include <QMenu>
#include <QActionGroup>
#include <QSpinBox>
#include <QComboBox>
#include <QScrollBar>
#include <QToolButton>

namespace quarvel {

// Fits the main window's panes and toolbars to the pane split mode, the dock side, the button
// size, the skin and the topic on show. Topic ids below 1000 use the main toolbar, and id 1023
// also shows the circuit toolbar. The topic host follows split, dock and size changes through
// ShowPanelToolbar, FollowToolbarDock and SetPanelLargeButtons. BeforeTopic and ToolbarsForTopic
// are the topic host's hooks, and ToolbarsForTopic narrows the main toolbar to the topic's items.
// Changes that resize toolbars end with a relayout of both docks.
void TFrameFrm::SplitBtnClick(QToolButton* button) {
    // PanelToolbarShown reads MaxRightBtn's checked state, so the clicked button is marked before
    // anything else.
    button->setChecked(true);
    // Same test as ToolbarsForTopic: ids below 1000 are the topics that use the main toolbar.
    const bool mainBar = CurrentTopicId < 1000;
    if (button == NormalSplitBtn) {
        LeftToolwin->show();
        RightPanel->show();
        // Handle 1 is the bar between the two panes; it is shown again whenever both panes are on
        // show.
        Splitter->handle(1)->show();
        // Halves the window: a 1000-pixel window gives a 500-pixel left pane. A refusal (50 pixels
        // or less) is ignored.
        Splitter->MoveLeftPaneTo(width() / 2);
        HTMLToolbar->show();
        MainToolbar->setVisible(mainBar);
        CircuitToolbar->setVisible(CurrentTopicId == 1023);
        Topics->ShowPanelToolbar(true);
    } else if (button == MaxLeftBtn) {
        LeftToolwin->show();
        RightPanel->hide();
        HTMLToolbar->hide();
        MainToolbar->setVisible(mainBar);
        CircuitToolbar->setVisible(CurrentTopicId == 1023);
        Topics->ShowPanelToolbar(true);
    } else if (button == MaxRightBtn) {
        // The page fills the window: the animation toolbars and the panel toolbar stay hidden
        // until another split button is pressed.
        RightPanel->show();
        LeftToolwin->hide();
        HTMLToolbar->show();
        MainToolbar->hide();
        CircuitToolbar->hide();
        Topics->ShowPanelToolbar(false);
    }
}

void TFrameFrm::SetToolbarsAtBottom(bool bottom) {
    ToolbarsAtBottom = bottom;
    // ToolbarDock picks its dock from ToolbarsAtBottom, so the flag is set first. Floating bars
    // are not moved, only given both docks to drop on; docked bars keep their row and position in
    // the new dock.
    TDock* dock = ToolbarDock();
    // The circuit toolbar stays at the top.
    for (TDockToolbar* bar : {MainToolbar, HTMLToolbar})
        if (bar->IsFloating())
            bar->SetDropDocks(Docks());
        else
            dock->Insert(bar, bar->DockRow(), bar->DockPos());
    Topics->FollowToolbarDock();
    (bottom ? ToolbarsAtBottomItem : ToolbarsAtTopItem)->setChecked(true);
}

bool TFrameFrm::LargeButtons() { return UseLargeButtonsItem->isChecked(); }

// The panel toolbar counts as shown unless the page fills the window.
bool TFrameFrm::PanelToolbarShown() { return !MaxRightBtn->isChecked(); }

// Icons are looked up again by the image index each item got in AddItem, so only items created
// with an image change. The icon size is square, taken from the list.
void TFrameFrm::SetToolbarImages(bool large) {
    const TImageList& list = TDataMod::Instance()->Images(large);
    for (auto it = m_itemImages.cbegin(); it != m_itemImages.cend(); ++it)
        it.key()->setIcon(list.Icon(it.value()));
    const QSize size(list.Size(), list.Size());
    for (TDockToolbar* bar : {HTMLToolbar, MainToolbar, CircuitToolbar})
        bar->setIconSize(size);
}

// Updates stay off on the three toolbars while icons and fonts change; they are then restored and
// both docks relaid out, so the bars are placed at their new sizes.
void TFrameFrm::SetLargeButtons(bool large) {
    UseLargeButtonsItem->setChecked(large);
    for (TDockToolbar* bar : {HTMLToolbar, MainToolbar, CircuitToolbar})
        bar->setUpdatesEnabled(false);
    SetToolbarImages(large);
    // The widgets of m_scaledWidgets get 150 or 100 per cent of m_baseFontPt. The combo boxes and
    // LightGateSE are sized on their own below.
    const int pct = large ? 150 : 100;
    for (QWidget* w : m_scaledWidgets)
        if (w)
            w->setFont(ScaledFont(font(), m_baseFontPt, pct));
    GLHsb->setFixedHeight(large ? 30 : 20);
    metalCB->setFont(ScaledFont(font(), large ? 12 : 8, 100));
    metalCB->setFixedWidth(large ? 110 : 70);
    LightGateSE->setFont(ScaledFont(font(), m_baseFontPt, large ? 300 : 175));
    RampUpDn->setFixedWidth(large ? 60 : 40);
    TrolleyMassUpDn->setFixedWidth(large ? 75 : 50);
    CircuitCB->setFont(ScaledFont(font(), large ? 12 : 8, 100));
    CircuitCB->setFixedWidth(large ? 190 : 120);
    // Topic 16 is the one that shows the light gate, ramp and mass items, which widen the main
    // toolbar.
    if (large && CurrentTopicId == 16)
        HTMLToolbar->SetDockPos(MainToolbar->width() + 10);
    for (TDockToolbar* bar : {HTMLToolbar, MainToolbar, CircuitToolbar}) {
        bar->setUpdatesEnabled(true);
        bar->updateGeometry();
    }
    TopDock->Relayout();
    BottomDock->Relayout();
    Topics->SetPanelLargeButtons(large);
}

bool TFrameFrm::ApplySkin(const QString& name) {
    const TSkin* skin = FindSkin(name);
    if (!skin)
        return false;
    // FindSkin ignores case, so the skin's own name is kept. The Appearance item is then ticked
    // only on an exact text match.
    m_activeSkin = QString::fromLatin1(skin->Name);
    ApplySkinToApplication(*skin);
    for (QAction* a : m_skinGroup->actions())
        if (a->text() == m_activeSkin)
            a->setChecked(true);
    Splitter->update();
    return true;
}

void TFrameFrm::ShowMainToolbarItems(std::int32_t id) {
    MainToolbar->setUpdatesEnabled(false);
    auto show = [this](const char* name, bool on) {
        if (QAction* a = Item(QLatin1String(name)))
            a->setVisible(on);
    };
    // Membership test: for id 11, animated is false and the current, field and switch items are
    // shown.
    auto in = [id](std::initializer_list<int> ids) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    Moonpic->setVisible(in({1, 6, 16}));
    const bool animated = !in({10, 11, 17, 18, 19, 20, 21, 22});
    show("StartBtn", animated);
    show("StopBtn", animated);
    show("SSViewBtn", id == 5);
    // SSViewBtn and ResetBtn are looked up without a null check, so both items must exist.
    Item(QStringLiteral("SSViewBtn"))->setEnabled(id == 5);
    show("ssPlanetNamesBtn", id == 5);
    show("moCurrentBtn", in({8, 11, 20}));
    show("moFieldBtn", in({8, 11}));
    show("SwitchBtn", in({10, 11}));
    show("metalCB", id == 13);
    show("NightDayMarker", id == 3);
    show("ResetBtn", in({15, 16}));
    // ResetBtn is disabled on every topic change, whatever the id.
    Item(QStringLiteral("ResetBtn"))->setEnabled(false);
    show("SlitBtn", id == 18);
    show("ProtractorBtn", id == 18);
    for (const char* n : {"RectBlockBtn", "DBlockBtn", "PrismBtn"})
        show(n, id == 19);
    for (const char* n : {"LightGateLabel", "LightGateSE", "RampAngleLabel", "RampUpDn",
                          "TrolleyMassLabel", "TrolleyMassUpDn"})
        show(n, id == 16);
    MainToolbar->setUpdatesEnabled(true);
    TopDock->Relayout();
    BottomDock->Relayout();
}

void TFrameFrm::BeforeTopic(std::int32_t id) {
    // The start picture is freed for good once any topic opens.
    delete StartPicture;
    StartPicture = nullptr;
    m_startImage = QImage();
    HTMLToolbar->show();
    // The Animation menu is offered only for ids below 16.
    AnimationMenu->menuAction()->setVisible(id < 16);
    EditMenu->menuAction()->setVisible(true);
}

void TFrameFrm::ToolbarsForTopic(std::int32_t id) {
    MainToolbar->setVisible(id < 1000);
    CircuitToolbar->setVisible(id == 1023);
    if (id < 1000)
        ShowMainToolbarItems(id);
    // The circuit toolbar's items are set up by the movie host, next.
}

} // namespace quarvel
