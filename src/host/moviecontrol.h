#pragma once
// The movie control: what the host does with a movie in the left pane.
// Our movies are HTML5 documents of our own in the course's Flash folder,
// drawn by the runtime content/Flash/movie.js; the operations below are the
// ones that runtime answers (window.quarvelMovie). Targets are clip paths
// such as "_root.caller_mc" or "/" for the main timeline. A call the movie
// does not know has no effect.

#include <QObject>
#include <QString>

class QWidget;

namespace quarvel {

class TMovieControl : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The widget that shows the movie.
    virtual QWidget* Widget() = 0;

    // Loads a movie file (layer 0 is the only layer: a new movie replaces
    // the old one). The movie arrives stopped at its first frame unless it
    // plays itself. Calls made before it has loaded are kept and delivered,
    // in order, once it has.
    virtual void LoadMovie(int layer, const QString& file) = 0;
    // Loads a movie document held in memory; `baseFile` names where it
    // would stand (its scripts and pictures are found beside it).
    virtual void LoadMovieFromStream(const QByteArray& document, const QString& baseFile) = 0;
    // The file last loaded, empty if none.
    virtual QString MovieFile() const = 0;
    // Whether that movie has finished loading.
    virtual bool Loaded() const = 0;

    virtual void Play() = 0;
    // A stopped movie runs no timers.
    virtual void Stop() = 0;
    virtual void GotoFrame(int frame) = 0;
    virtual void SetVariable(const QString& name, const QString& value) = 0;
    // Calls a frame label or a frame number of the clip `target`.
    virtual void CallLabel(const QString& target, const QString& label) = 0;
    virtual void CallFrame(const QString& target, int frame) = 0;
    // Calls a function the movie exports, with a request of the form
    // <invoke name="f" returntype="xml"><arguments>...</arguments></invoke>.
    virtual void CallFunction(const QString& request) = 0;

signals:
    // The movie sent a command (only ever from the pupil's click).
    void Command(const QString& command, const QString& argument);
    // The movie just loaded has its first frame on screen.
    void FirstFrame();
};

} // namespace quarvel
