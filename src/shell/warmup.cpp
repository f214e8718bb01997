#include "shell/warmup.h"

#include "browser/navigation.h"
#include "common/version.h"
#include "host/host.h"
#include "host/topichost.h"
#include "scene/viewer.h"
#include "shell/coursebench.h"
#include "shell/framefrm.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>
#include <set>
#include <sys/resource.h>

namespace quarvel {

QStringList TWarmUpRecord::Keys() const {
    QFile f(m_file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // A record is a few lines; anything far larger is not ours.
    return QString::fromUtf8(f.read(64 * 1024)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool TWarmUpRecord::Holds(const QString& key) const { return !key.isEmpty() && Keys().contains(key); }

bool TWarmUpRecord::Add(const QString& key) {
    if (key.isEmpty() || key.contains(QLatin1Char('\n')))
        return false;
    QStringList keys = Keys();
    keys.removeAll(key);
    keys << key;
    while (keys.size() > kKept)
        keys.removeFirst();
    if (!QDir().mkpath(QFileInfo(m_file).absolutePath()))
        return false;
    // Written whole or not at all: another start may be reading it.
    QSaveFile f(m_file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    f.write(keys.join(QLatin1Char('\n')).toUtf8() + '\n');
    return f.commit();
}

QString WarmUpKey(const QString& driverName) {
    if (driverName.isEmpty())
        return {};
    return QStringLiteral("Vantrel %1; %2").arg(VersionText(), driverName);
}

QString WarmUpRecordFile() {
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/warmed-drivers");
}

bool StartShaderWarmUp(const QString& contentRoot) {
    const QString key = WarmUpKey(SceneDriverName());
    if (key.isEmpty() || TWarmUpRecord(WarmUpRecordFile()).Holds(key))
        return false;
    QProcess p;
    p.setProgram(QCoreApplication::applicationFilePath());
    p.setArguments({QStringLiteral("--warm-up"), QStringLiteral("--content"), contentRoot});
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    // It finishes its work if the course is closed meanwhile.
    return p.startDetached();
}

std::vector<std::int32_t> SceneTopicIds() {
    std::set<std::int32_t> ids;
    for (const QString& page : TopicPageNames()) {
        const std::int32_t id = TopicIdForPage(page, 0);
        if (id > 0 && id < 1000)
            ids.insert(id);
    }
    return {ids.begin(), ids.end()};
}

int RunShaderWarmUp(const QString& contentRoot) {
    // Beside the course on the screen, this uses only what it leaves idle.
    setpriority(PRIO_PROCESS, 0, 19);
    const QString record = WarmUpRecordFile();
    QDir().mkpath(QFileInfo(record).absolutePath());
    // One at a time: a course started twice in quick succession.
    QLockFile lock(record + QStringLiteral(".lock"));
    if (!lock.tryLock(0))
        return 0;
    const QString key = WarmUpKey(SceneDriverName());
    if (key.isEmpty())
        return 1; // no OpenGL off the screen here: nothing can be made
    if (TWarmUpRecord(record).Holds(key))
        return 0;
    TFrameFrm* frame = nullptr;
    try {
        frame = new TFrameFrm(contentRoot);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    frame->resize(1024, 768);
    frame->show();
    frame->Splitter->MoveLeftPaneTo(512);
    auto* warmUp = new TShaderWarmUp(frame, SceneTopicIds(), frame);
    int code = 2; // the watchdog's: something never finished
    QObject::connect(warmUp, &TShaderWarmUp::Finished, qApp, [&code, frame, warmUp, key, record] {
        for (const TShaderWarmUp::TDrawn& d : warmUp->Drawn())
            std::printf("topic %d: %d frames, at most %d objects drawn%s%s\n", d.Id, d.Frames, d.MostItems,
                        d.Multisampled ? ", multisampled" : "", d.Animated ? ", animated" : "");
        code = TWarmUpRecord(record).Add(key) ? 0 : 1;
        QTimer::singleShot(0, qApp, [frame] {
            delete frame;
            QApplication::quit();
        });
    });
    // A step waits at most StepMs; a course of any size is done long before.
    QTimer::singleShot(10 * 60 * 1000, qApp, [] { QApplication::quit(); });
    QTimer::singleShot(0, warmUp, &TShaderWarmUp::Start);
    QApplication::exec();
    return code;
}

TShaderWarmUp::TShaderWarmUp(TFrameFrm* frame, std::vector<std::int32_t> topics, QObject* parent)
    : QObject(parent), m_frame(frame), m_topics(std::move(topics)) {
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, &TShaderWarmUp::StepDone);
}

void TShaderWarmUp::Start() {
    m_swaps = connect(m_frame->Host->GLViewer, &QOpenGLWindow::frameSwapped, this, &TShaderWarmUp::FrameDrawn);
    NextTopic();
}

void TShaderWarmUp::NextTopic() {
    if (m_next >= m_topics.size()) {
        disconnect(m_swaps);
        m_timeout.stop();
        emit Finished();
        return;
    }
    const std::int32_t id = m_topics[m_next++];
    m_drawn.push_back({id});
    m_step = TStep::Selected;
    Wait(2); // the plain first frame and the multisampled one after it
    m_frame->Topics->SelectTopic(id);
    m_frame->Host->GLViewer->RequestFrame();
}

void TShaderWarmUp::Wait(int frames) {
    m_framesLeft = frames;
    m_timeout.start(StepMs);
}

void TShaderWarmUp::FrameDrawn() {
    if (m_drawn.empty() || m_framesLeft <= 0)
        return;
    TDrawn& d = m_drawn.back();
    ++d.Frames;
    d.Multisampled = d.Multisampled || m_frame->Host->GLViewer->LastFrameMultisampled();
    d.MostItems = std::max(d.MostItems, m_frame->Host->GLViewer->LastFrameItems());
    // The next step begins on the next turn, not inside the frame's signal.
    if (--m_framesLeft == 0)
        m_timeout.start(0);
}

void TShaderWarmUp::StepDone() {
    m_framesLeft = 0;
    THost* host = m_frame->Host;
    switch (m_step) {
    case TStep::Selected:
        m_step = TStep::Running;
        StartTopicAnimation(m_frame, m_drawn.back().Id);
        if (!host->TimerRunning()) {
            NextTopic(); // nothing moves in this topic: its frames are drawn
            return;
        }
        m_drawn.back().Animated = true;
        Wait(kRunFrames);
        return;
    case TStep::Running:
        m_step = TStep::Still;
        Wait(1);
        host->Stop();
        host->GLViewer->RequestFrame();
        return;
    case TStep::Still:
        NextTopic();
        return;
    }
}

} // namespace quarvel
