/*
 * Maps movie topics to movie files, loads them into the movie control and drives the circuit movie
 * of topic 1023 from its toolbar. A topic selection calls StopMovie, SetUpCircuitToolbar and
 * LoadMovieForTopic in that order. PreloadMovieForTopic may have loaded the file earlier;
 * m_preloaded remembers it so the later load can be skipped. Toolbar changes and page commands
 * reach the movie the same way: a variable under _root is set, then a frame label of
 * _root.caller_mc is called. The shared S.Busy and S.CircuitIndex keep program-made changes from
 * reaching the movie a second time.
 */
#include "host/moviehost.h"

#include "browser/pagecommands.h"
#include "common/contentpath.h"
#include "common/rounding.h"
#include "host/moviecontrol.h"

#include <QAction>
#include <QComboBox>
#include <QSpinBox>
#include <QWidget>

#include <utility>

namespace quarvel {

// Any circuit outside 0..2 gives an empty string; for example 1 gives "Circuits2.htm".
QString CircuitPage(int circuit) {
    static const char* const pages[] = {"Circuits.htm", "Circuits2.htm", "Circuits3.htm"};
    return circuit >= 0 && circuit < 3 ? QLatin1String(pages[circuit]) : QString();
}

TMovieHost::TMovieHost(TFrameState& state, TMovieControl& movie, const QString& flashFolder,
                       TCircuitControls controls, QObject* parent)
    : QObject(parent), S(state), m_movie(movie), m_flashFolder(flashFolder), C(controls) {
    // The movie's commands are acted on only in topic 1000 (see MovieCommand).
    connect(&m_movie, &TMovieControl::Command, this, &TMovieHost::MovieCommand);
    if (C.Cells)
        connect(C.Cells, &QSpinBox::valueChanged, this, &TMovieHost::CellsChanged);
    // Only the pupil's choice: the program sets the list without this reaction.
    if (C.Circuit)
        connect(C.Circuit, &QComboBox::activated, this, &TMovieHost::CircuitChosen);
    // triggered carries the action's new checked state, which is passed straight on as `on`.
    if (C.Ammeter)
        connect(C.Ammeter, &QAction::triggered, this, [this](bool on) { MeterClicked(false, on); });
    if (C.Voltmeter)
        connect(C.Voltmeter, &QAction::triggered, this, [this](bool on) { MeterClicked(true, on); });
}

// For example topic 1003 has the name "PowerGen", which is looked up as "PowerGen.html" in the
// flash folder.
QString TMovieHost::MovieFileForTopic(std::int32_t id) const {
    const QString name = MovieNameForTopic(id);
    if (name.isEmpty())
        return {};
    return ResolveContentPath(m_flashFolder, name + QStringLiteral(".html"));
}

void TMovieHost::StopMovie() { m_movie.Stop(); }

void TMovieHost::SetUpCircuitToolbar(std::int32_t id) {
    // Every topic other than 1023 clears the movie widget's hint.
    if (id != 1023) {
        SetHint(QString());
        return;
    }
    // Set while the host is busy: the movie hears nothing of it.
    S.CircuitIndex = 0;
    S.CellCount = 1;
    if (C.Ammeter) {
        C.Ammeter->setChecked(false);
        C.Ammeter->setToolTip(QStringLiteral("Add ammeters"));
        C.Ammeter->setStatusTip(C.Ammeter->toolTip());
    }
    if (C.Voltmeter) {
        C.Voltmeter->setChecked(false);
        C.Voltmeter->setToolTip(QStringLiteral("Add voltmeters"));
        C.Voltmeter->setStatusTip(C.Voltmeter->toolTip());
    }
    // setCurrentIndex does not emit activated, so CircuitChosen does not run and no circuit page
    // opens.
    if (C.Circuit)
        C.Circuit->setCurrentIndex(0);
    if (C.Cells)
        C.Cells->setValue(1);
    SetHint(MovieHint());
}

void TMovieHost::SetHint(const QString& hint) {
    if (QWidget* w = m_movie.Widget()) {
        w->setToolTip(hint);
        w->setStatusTip(hint);
    }
}

void TMovieHost::PreloadMovieForTopic(std::int32_t id) {
    // Preloads only outside a selection, for a movie topic other than the current one, and only
    // while the current topic is not a movie topic. For example, a mouse-down on a link to 1003
    // while topic 5 shows loads the movie; the same mouse-down while 1002 shows does nothing.
    if (S.Busy || id == S.CurrentTopicId || id < 1000 || id >= 2000 ||
        (S.CurrentTopicId >= 1000 && S.CurrentTopicId < 2000))
        return;
    const QString file = MovieFileForTopic(id);
    // Repeated mouse-downs on the same link do not reload a file that is still in the control.
    if (file.isEmpty() || (file == m_preloaded && m_movie.MovieFile() == file))
        return;
    m_movie.LoadMovie(0, file);
    m_preloaded = file;
}

void TMovieHost::LoadMovieForTopic(std::int32_t id) {
    const QString file = MovieFileForTopic(id);
    // std::exchange clears m_preloaded on every call, so a preload serves only the next load.
    const QString preloaded = std::exchange(m_preloaded, {});
    if (file.isEmpty())
        return; // the pane keeps what it showed, stopped
    // A movie loaded ahead is still at its first frame: nothing has played
    // it or called it, so it is the same as loading it now.
    if (file != preloaded || m_movie.MovieFile() != file)
        m_movie.LoadMovie(0, file);
    // Our movies wait at their first frame; the pane plays them as it shows them.
    m_movie.Play();
    emit MovieLoaded(file);
}

void TMovieHost::MovieCommand(const QString& command, const QString& /*argument*/) {
    // Only topic 1000's movie has commands here, and they need an OpenPage handler. The argument
    // is unused.
    if (S.CurrentTopicId != 1000 || !OpenPage)
        return;
    static const char* const commands[] = {"start", "kinetic", "fuel", "fuel2"};
    // Command index i opens ESource{i+1}.htm; for example "fuel" is index 2 and opens
    // "ESource3.htm". An unknown command does nothing.
    for (int i = 0; i < 4; ++i)
        if (command == QLatin1String(commands[i])) {
            OpenPage(QStringLiteral("ESource%1.htm").arg(i + 1));
            return;
        }
}

void TMovieHost::CellsChanged(int value) {
    // During a selection the program resets the spin to 1; returning here keeps that reset from
    // reaching the movie.
    if (S.Busy)
        return;
    S.CellCount = std::int32_t(RoundHalfEven(double(value)));
    m_movie.SetVariable(QStringLiteral("_root.ncells"), QString::number(S.CellCount));
    m_movie.CallLabel(QStringLiteral("_root.caller_mc"), QStringLiteral("DoTotalCells"));
}

void TMovieHost::CircuitChosen(int item) { ApplyCircuit(item, true); }

// Used for Back or Forward. The list is moved without emitting activated, and no page is opened.
void TMovieHost::SetCircuitType(int item) {
    if (item < 0 || item > 2)
        return;
    if (C.Circuit)
        C.Circuit->setCurrentIndex(item);
    ApplyCircuit(item, false);
}

void TMovieHost::ApplyCircuit(int item, bool openPage) {
    // An out-of-range item is ignored, and so is the circuit already shown. Choosing the current
    // circuit again therefore neither resets the movie nor reopens its page.
    if (item < 0 || item > 2 || item == S.CircuitIndex)
        return;
    S.CircuitIndex = item;
    // The movie's vis takes 1..3; for example item 2, two bulbs in parallel, sends "3".
    m_movie.SetVariable(QStringLiteral("_root.caller_mc.vis"), QString::number(item + 1));
    m_movie.CallLabel(QStringLiteral("_root.caller_mc"), QStringLiteral("DoSetCircuit"));
    // Each circuit starts with one cell; the spin tells the movie.
    if (C.Cells && C.Cells->value() != 1)
        C.Cells->setValue(1);
    if (openPage && OpenPage)
        OpenPage(CircuitPage(item));
}

void TMovieHost::MeterClicked(bool voltmeter, bool checked) {
    // The tooltip offers the opposite of the new state: a checked voltmeter button reads "Remove
    // voltmeters".
    QAction* button = voltmeter ? C.Voltmeter : C.Ammeter;
    const QString what = voltmeter ? QStringLiteral("voltmeters") : QStringLiteral("ammeters");
    if (button) {
        button->setToolTip((checked ? QStringLiteral("Remove ") : QStringLiteral("Add ")) + what);
        button->setStatusTip(button->toolTip());
    }
    // vis is reused here as an on/off flag, read by the ShowVoltmeter or ShowAmmeter label.
    m_movie.SetVariable(QStringLiteral("_root.caller_mc.vis"), checked ? QStringLiteral("1") : QStringLiteral("0"));
    m_movie.CallLabel(QStringLiteral("_root.caller_mc"),
                      voltmeter ? QStringLiteral("ShowVoltmeter") : QStringLiteral("ShowAmmeter"));
}

// A missing argument reads as a default QVariant, which gives an empty string, 0 or false.
void TMovieHost::RegisterOperations(TOperationRegistry& ops) {
    ops.Register(QStringLiteral("MovieCallLabel"), [this](const QVariantList& a) {
        m_movie.CallLabel(a.value(0).toString(), a.value(1).toString());
    });
    ops.Register(QStringLiteral("MovieCallFrame"), [this](const QVariantList& a) {
        m_movie.CallFrame(a.value(0).toString(), a.value(1).toInt());
    });
    ops.Register(QStringLiteral("MovieGotoFrame"), [this](const QVariantList& a) {
        m_movie.GotoFrame(a.value(0).toInt());
        // When the optional second argument is true, the movie plays from the frame it jumped to.
        if (a.value(1).toBool())
            m_movie.Play();
    });
    ops.Register(QStringLiteral("CircuitType"), [this](const QVariantList& a) { SetCircuitType(a.value(0).toInt()); });
    // Unlike CircuitType, this acts as the pupil's choice and opens the circuit's page.
    ops.Register(QStringLiteral("CircuitChoice"), [this](const QVariantList& a) {
        const int item = a.value(0).toInt();
        if (C.Circuit)
            C.Circuit->setCurrentIndex(item);
        CircuitChosen(item);
    });
    // The value goes through the spin, which clamps it to its range; valueChanged then reaches
    // CellsChanged.
    ops.Register(QStringLiteral("CellCount"), [this](const QVariantList& a) {
        if (C.Cells)
            C.Cells->setValue(a.value(0).toInt());
    });
    // setChecked does not emit triggered, so MeterClicked is called directly to update the tooltip
    // and the movie.
    ops.Register(QStringLiteral("Ammeter"), [this](const QVariantList& a) {
        if (C.Ammeter)
            C.Ammeter->setChecked(a.value(0).toBool());
        MeterClicked(false, a.value(0).toBool());
    });
    ops.Register(QStringLiteral("Voltmeter"), [this](const QVariantList& a) {
        if (C.Voltmeter)
            C.Voltmeter->setChecked(a.value(0).toBool());
        MeterClicked(true, a.value(0).toBool());
    });
}

} // namespace quarvel
