#pragma once
// The video window: a page link to a ".FLV" file plays it in a small
// window of its own over the main window, with a play/pause strip below
// the picture. The frames are painted from a video sink (a video widget
// would grab as grey where there is no GPU surface).

#include <QDialog>
#include <QImage>

class QLabel;
class QMediaPlayer;
class QSlider;
class QToolButton;
class QVideoFrame;
class QVideoSink;

namespace quarvel {

// Qt Multimedia's FFmpeg backend plays the course's videos; the backend
// Qt would try first here shows nothing for them. Chooses it unless the
// user set QT_MEDIA_BACKEND. Call once the application object exists and
// before anything plays.
void ChooseMediaBackend();

// The picture area: the latest frame, shown whole with its aspect kept.
class TVideoPicture : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    void SetFrame(const QImage& frame);
    QImage Frame() const { return m_frame; }

signals:
    void DoubleClicked();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    QImage m_frame;
};

class TFlashVideoFrm : public QDialog {
    Q_OBJECT
public:
    // The strip under the picture is this many pixels high.
    static constexpr int kStripHeight = 30;

    // `number` tells the player which of its video slots to use: always 1.
    TFlashVideoFrm(const QString& videoFile, int videoWidth, int videoHeight, int number, QWidget* parent);
    ~TFlashVideoFrm() override;

    // Plays `videoFile` in a video window over `parent`, modal to the whole
    // program, and frees the window when it closes; returns the window.
    // A missing file opens nothing: nullptr.
    static TFlashVideoFrm* PlayVideo(const QString& videoFile, QWidget* parent);

    QString VideoFile() const { return m_file; }
    QMediaPlayer* Player() const { return m_player; }
    TVideoPicture* Picture() const { return m_picture; }
    QToolButton* PlayPauseButton() const { return m_playPause; }
    // The picture area plus the strip: the window's client size and minimum.
    static QSize ClientSizeFor(int videoWidth, int videoHeight) {
        return {videoWidth, videoHeight + kStripHeight};
    }

signals:
    // The first frame of the video has been painted.
    void FirstFrame();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void FrameArrived(const QVideoFrame& frame);
    void PlayPauseClicked();
    void UpdateStrip();
    void ToggleFullScreen();

    QString m_file;
    QMediaPlayer* m_player = nullptr;
    QVideoSink* m_sink = nullptr;
    TVideoPicture* m_picture = nullptr;
    QToolButton* m_playPause = nullptr;
    QSlider* m_position = nullptr;
    QLabel* m_time = nullptr;
    bool m_started = false;
    bool m_firstFrame = false;
    bool m_seeking = false;
};

} // namespace quarvel
