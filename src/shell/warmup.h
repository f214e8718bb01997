#pragma once
// The driver's drawing code, made before a pupil needs it. Software OpenGL
// compiles its code for each new combination of drawing states the first
// time a scene uses it, and keeps that code in its disk cache: on a
// machine's first run, some 3D topics' first frames waited 120 to 220 ms for
// it. So on the first start with a driver, Vantrel starts a copy of itself
// off the screen and at the lowest priority (vantrel --warm-up) that draws
// every 3D topic once: its first frame, a multisampled still, a few frames
// of its animation. The course's own first frames then find the code in
// the cache. A record in the user's cache folder names the drivers done.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <vector>

namespace quarvel {

class TFrameFrm;

// The drivers (and program versions) whose code has been made, one per
// line of a small text file; the last kKept are kept, as a home folder
// shared between machines sees a few drivers.
class TWarmUpRecord {
public:
    explicit TWarmUpRecord(QString file) : m_file(std::move(file)) {}
    static constexpr int kKept = 8;
    bool Holds(const QString& key) const;
    // False when the record cannot be written (the warm-up then runs again
    // on the next start, which does no harm).
    bool Add(const QString& key);

private:
    QStringList Keys() const;
    QString m_file;
};

// The program's version with the driver: a new version may draw with
// states the cache has not seen.
QString WarmUpKey(const QString& driverName);
// "warmed-drivers" in the user's cache folder for the program.
QString WarmUpRecordFile();

// Starts `vantrel --warm-up` for the course in `contentRoot` in the
// background unless the record holds this driver. True when started.
bool StartShaderWarmUp(const QString& contentRoot);

// vantrel --warm-up: runs the warm-up of the course in `contentRoot` in this
// process (off the screen, at the lowest priority) and records the driver.
// Returns the exit code.
int RunShaderWarmUp(const QString& contentRoot);

// Every 3D topic of the course, in topic order.
std::vector<std::int32_t> SceneTopicIds();

// Draws each topic in turn in `frame`'s 3D view: selected (a plain first
// frame and the multisampled one after it), its animation running for a
// few frames, then stopped (a still). A step whose frames do not come in
// time (StepMs) is left.
class TShaderWarmUp : public QObject {
    Q_OBJECT
public:
    TShaderWarmUp(TFrameFrm* frame, std::vector<std::int32_t> topics, QObject* parent = nullptr);
    void Start();

    struct TDrawn {
        std::int32_t Id = 0;
        int Frames = 0;
        int MostItems = 0;         // objects in its fullest frame
        bool Multisampled = false; // one of them was
        bool Animated = false;     // its animation ran
    };
    const std::vector<TDrawn>& Drawn() const { return m_drawn; }

    int StepMs = 3000; // at most, for the frames of one step
    static constexpr int kRunFrames = 8;

signals:
    void Finished();

private:
    enum class TStep { Selected, Running, Still };
    void NextTopic();
    void Wait(int frames);
    void StepDone();
    void FrameDrawn();

    TFrameFrm* m_frame;
    std::vector<std::int32_t> m_topics;
    std::size_t m_next = 0;
    std::vector<TDrawn> m_drawn;
    TStep m_step = TStep::Selected;
    int m_framesLeft = 0;
    QTimer m_timeout;
    QMetaObject::Connection m_swaps;
};

} // namespace quarvel
