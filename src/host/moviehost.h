#pragma once
// The movie pane's rules: which movie a topic loads, stopping on every
// topic change, the movie's own commands, the page commands that reach the
// movie, and the circuit toolbar of topic 1023 (cells, circuit list,
// ammeters and voltmeters), which drives the circuit movie through its
// variables and frame labels.

#include "host/framestate.h"
#include "host/topicregistry.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>

class QAction;
class QComboBox;
class QSpinBox;

namespace quarvel {

class TMovieControl;
class TOperationRegistry;

// The circuit toolbar's controls, owned by the window that shows them.
struct TCircuitControls {
    QSpinBox* Cells = nullptr;      // 1..5
    QComboBox* Circuit = nullptr;   // single bulb, two in series, two in parallel
    QAction* Ammeter = nullptr;     // checkable
    QAction* Voltmeter = nullptr;   // checkable
};

// The circuit movie's page for a circuit (0..2): "Circuits.htm", ...
QString CircuitPage(int circuit);

class TMovieHost : public QObject {
    Q_OBJECT
public:
    // `flashFolder` is where movies are found, without regard to case.
    TMovieHost(TFrameState& state, TMovieControl& movie, const QString& flashFolder,
               TCircuitControls controls, QObject* parent = nullptr);

    // Opens a page of the HTML folder in the browser.
    std::function<void(const QString& page)> OpenPage;

    TMovieControl& Movie() { return m_movie; }
    // The movie file of a topic, or empty when it has none or it is missing.
    QString MovieFileForTopic(std::int32_t id) const;

    // --- steps of a topic selection ---
    // Every topic change stops the movie first.
    void StopMovie();
    // The circuit toolbar's items and the movie's hint for the new topic.
    void SetUpCircuitToolbar(std::int32_t id);
    // Loads the topic's movie; a missing movie (or topic 1001) keeps the
    // last one, stopped.
    void LoadMovieForTopic(std::int32_t id);
    // A page of topic `id` is about to be asked for (the mouse went down on
    // its link). While the movie pane is hidden, the topic's movie starts
    // loading there at once, so that it is ready, or nearly, when the click
    // selects the topic; LoadMovieForTopic then only plays it. A shown movie
    // is never replaced before its topic changes.
    void PreloadMovieForTopic(std::int32_t id);

    // --- the circuit toolbar ---
    // The cells spin changed (by the pupil or the program).
    void CellsChanged(int value);
    // The pupil chose a circuit in the list: the movie and the circuit's page.
    void CircuitChosen(int item);
    // Back or Forward onto a circuit's page: the list follows, no page opens.
    void SetCircuitType(int item);
    // The ammeter or voltmeter button is now `checked`.
    void MeterClicked(bool voltmeter, bool checked);

    // The page-command and page-state steps of the movie topics.
    void RegisterOperations(TOperationRegistry& ops);

    static QString MovieHint() {
        return QStringLiteral("Click the switches to operate; click the cells to reverse direction.");
    }

signals:
    // A movie was loaded for a topic (after the calls of the selection).
    void MovieLoaded(const QString& file);

private:
    void MovieCommand(const QString& command, const QString& argument);
    void ApplyCircuit(int item, bool openPage);
    void SetHint(const QString& hint);

    TFrameState& S;
    TMovieControl& m_movie;
    QString m_flashFolder;
    QString m_preloaded; // the movie loaded ahead of its topic, not yet shown
    TCircuitControls C;
};

} // namespace quarvel
