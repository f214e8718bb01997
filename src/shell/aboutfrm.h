#pragma once
// The About window: the course's picture in a white frame, the publisher's
// web site and numbers, the program's version and "OK".

#include <QDialog>
#include <QImage>

class QLabel;

namespace quarvel {

// The text of `VersionLabel`: "version " and the four-part version, or
// "version " alone when the program carries none.
QString AboutVersionText(const QString& version);

// The About picture as shown: a white band 10 pixels wide along its four
// edges, then a grey line along its bottom row.
QImage FramedAboutPicture(const QImage& picture);

// The publisher's web site, opened by the About window's link.
extern const char* const kPublisherSite;

class TAboutFrm : public QDialog {
    Q_OBJECT
public:
    // `picturePath`: the About picture (missing: the area stays empty);
    // `version`: the program's version ("" when it has none).
    TAboutFrm(const QString& picturePath, const QString& version, QWidget* parent = nullptr);

    QLabel* Pic = nullptr;
    QLabel* VersionLabel = nullptr;
    QLabel* LinkLabel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
};

} // namespace quarvel
