/*
 * Plays one video file in a dialog. QMediaPlayer decodes into a QVideoSink, and each frame is
 * converted to a QImage that TVideoPicture paints scaled to fit, with black bars. Player signals
 * keep the strip in step: the duration sets the slider range, the position moves the slider and
 * clock unless the user is dragging, and state changes swap the play/pause icon. Playback starts
 * only on the first show, loops forever, and is stopped in the destructor. Double-click toggles
 * full screen, Escape leaves full screen, and Space toggles play.
 */
#include "host/flashvideofrm.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMediaPlayer>
#include <QPainter>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>

namespace quarvel {

void ChooseMediaBackend() {
    if (qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        return;
    // The FFmpeg plugin is chosen only when its library is found in one of Qt's plugin folders;
    // otherwise Qt's own choice stands.
    for (const QString& folder : QCoreApplication::libraryPaths())
        if (QFileInfo::exists(folder + QStringLiteral("/multimedia/libffmpegmediaplugin.so"))) {
            qputenv("QT_MEDIA_BACKEND", "ffmpeg");
            return;
        }
}

void TVideoPicture::SetFrame(const QImage& frame) {
    // The frame is stored and a repaint is scheduled; painting happens in paintEvent.
    m_frame = frame;
    update();
}

void TVideoPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (m_frame.isNull())
        return;
    // A 390x264 frame in a 780x800 widget becomes 780x528 and is centred, leaving 136 black pixels
    // above and below.
    QSize size = m_frame.size().scaled(this->size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), size);
    target.moveCenter(rect().center());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, m_frame);
}

void TVideoPicture::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        emit DoubleClicked();
}

namespace {
// Negative times show as 0:00. 125000 ms gives "2:05". Minutes are not capped, so 3725 s shows as
// "62:05".
QString Clock(qint64 ms) {
    const qint64 s = std::max<qint64>(0, ms / 1000);
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}
} // namespace

TFlashVideoFrm::TFlashVideoFrm(const QString& videoFile, int videoWidth, int videoHeight, int number,
                               QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_file(videoFile) {
    Q_UNUSED(number); // one video per window
    setObjectName(QStringLiteral("FlashVideoFrm"));
    setWindowTitle(QFileInfo(videoFile).completeBaseName());
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_picture = new TVideoPicture(this);
    m_picture->setObjectName(QStringLiteral("FPControl"));
    // A 1x1 minimum lets the layout shrink the picture area as far as it needs.
    m_picture->setMinimumSize(1, 1);
    const QString hint = QStringLiteral("Double-click to fill the screen");
    m_picture->setToolTip(hint);
    layout->addWidget(m_picture, 1);

    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("VideoStrip"));
    strip->setFixedHeight(kStripHeight);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(4, 2, 6, 2);
    row->setSpacing(6);
    m_playPause = new QToolButton(strip);
    m_playPause->setObjectName(QStringLiteral("PlayPauseBtn"));
    m_playPause->setAutoRaise(true);
    m_playPause->setIconSize(QSize(18, 18));
    m_position = new QSlider(Qt::Horizontal, strip);
    m_position->setObjectName(QStringLiteral("VideoPosition"));
    m_position->setToolTip(QStringLiteral("Drag to move through the video"));
    m_time = new QLabel(Clock(0), strip);
    m_time->setObjectName(QStringLiteral("VideoTime"));
    row->addWidget(m_playPause);
    row->addWidget(m_position, 1);
    row->addWidget(m_time);
    layout->addWidget(strip);

    // The default 390x264 video gives a 390x294 client size, which is also the smallest the window
    // may be.
    const QSize client = ClientSizeFor(videoWidth, videoHeight);
    setMinimumSize(client);
    resize(client);

    m_player = new QMediaPlayer(this);
    m_sink = new QVideoSink(this);
    m_player->setVideoSink(m_sink);
    auto* audio = new QAudioOutput(this);
    m_player->setAudioOutput(audio);
    m_player->setLoops(QMediaPlayer::Infinite);
    connect(m_sink, &QVideoSink::videoFrameChanged, this, &TFlashVideoFrm::FrameArrived);
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, &TFlashVideoFrm::UpdateStrip);
    connect(m_player, &QMediaPlayer::durationChanged, this, [this](qint64 ms) {
        m_position->setRange(0, int(ms));
        UpdateStrip();
    });
    connect(m_player, &QMediaPlayer::positionChanged, this, [this](qint64 ms) {
        // The slider is left alone while the user holds it, but the clock still follows playback.
        if (!m_position->isSliderDown())
            m_position->setValue(int(ms));
        m_time->setText(Clock(ms));
    });
    // Seeking happens live on every move of the handle, not only on release.
    connect(m_position, &QSlider::sliderMoved, this, [this](int ms) { m_player->setPosition(ms); });
    connect(m_playPause, &QToolButton::clicked, this, &TFlashVideoFrm::PlayPauseClicked);
    connect(m_picture, &TVideoPicture::DoubleClicked, this, &TFlashVideoFrm::ToggleFullScreen);
    // Called once here so the button shows the Play icon before the player reports any state.
    UpdateStrip();
}

TFlashVideoFrm::~TFlashVideoFrm() {
    // Stop decoding before the sink it paints into goes.
    m_player->stop();
}

TFlashVideoFrm* TFlashVideoFrm::PlayVideo(const QString& videoFile, QWidget* parent) {
    // An empty or missing path opens nothing. Every window gets the fixed 390x264 size and slot 1.
    if (videoFile.isEmpty() || !QFileInfo(videoFile).isFile())
        return nullptr;
    auto* window = new TFlashVideoFrm(videoFile, 390, 264, 1, parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Modal without a loop of its own: the page's navigation that opened it
    // returns at once.
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    return window;
}

void TFlashVideoFrm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Later shows, such as leaving full screen or restoring the window, neither recentre it nor
    // restart the video.
    if (m_started)
        return;
    m_started = true;
    // The window is centred on its parent's top-level window; without a parent it stays where the
    // window system put it.
    if (QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr) {
        QRect r = frameGeometry();
        r.moveCenter(owner->frameGeometry().center());
        move(r.topLeft());
    }
    // The path is made absolute so that a relative file name still forms a valid local URL.
    m_player->setSource(QUrl::fromLocalFile(QFileInfo(m_file).absoluteFilePath()));
    m_player->play();
}

void TFlashVideoFrm::keyPressEvent(QKeyEvent* e) {
    // Escape in full screen only returns to the normal window. In a normal window it falls through
    // to QDialog, which closes the dialog.
    if (e->key() == Qt::Key_Escape && isFullScreen()) {
        ToggleFullScreen();
        return;
    }
    if (e->key() == Qt::Key_Space) {
        PlayPauseClicked();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TFlashVideoFrm::FrameArrived(const QVideoFrame& frame) {
    // Invalid frames and failed conversions are skipped, so the last good frame stays on screen.
    // FirstFrame is emitted only once per window.
    if (!frame.isValid())
        return;
    const QImage image = frame.toImage();
    if (image.isNull())
        return;
    m_picture->SetFrame(image);
    if (!m_firstFrame) {
        m_firstFrame = true;
        emit FirstFrame();
    }
}

void TFlashVideoFrm::PlayPauseClicked() {
    // Any state other than playing, whether paused or stopped, starts playback.
    if (m_player->playbackState() == QMediaPlayer::PlayingState)
        m_player->pause();
    else
        m_player->play();
}

void TFlashVideoFrm::UpdateStrip() {
    const bool playing = m_player->playbackState() == QMediaPlayer::PlayingState;
    m_playPause->setIcon(style()->standardIcon(playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
    const QString hint = playing ? QStringLiteral("Pause") : QStringLiteral("Play");
    m_playPause->setToolTip(hint);
    m_playPause->setStatusTip(hint);
}

void TFlashVideoFrm::ToggleFullScreen() {
    if (isFullScreen())
        showNormal();
    else
        showFullScreen();
}

} // namespace quarvel
