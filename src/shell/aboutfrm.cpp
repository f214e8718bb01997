/*
 * Builds the modal About dialog: the picture, framed in white, fills the top, and a fixed-height
 * bottom panel holds a link, the contact lines, the version text and an OK button. The picture's
 * framed size sets the dialog's fixed size, which never drops below the design size. The link
 * label is not a real hyperlink: the dialog filters its events and opens the site when the mouse
 * button is released on it.
 */
#include "shell/aboutfrm.h"

#include "common/version.h"

#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace quarvel {

const char* const kPublisherSite = "https://www.brantock.example/quarvel/";

QString AboutVersionText(const QString& version) { return QStringLiteral("version ") + FourPartVersion(version); }

QImage FramedAboutPicture(const QImage& picture) {
    if (picture.isNull())
        return picture;
    // QPainter cannot paint on every image format, such as indexed ones, so the copy is converted
    // first; any alpha channel is dropped.
    QImage out = picture.convertToFormat(QImage::Format_RGB32);
    QPainter p(&out);
    const int w = out.width(), h = out.height(), band = 10;
    p.fillRect(0, 0, w, band, Qt::white);
    p.fillRect(0, h - band, w, band, Qt::white);
    p.fillRect(0, 0, band, h, Qt::white);
    p.fillRect(w - band, 0, band, h, Qt::white);
    // Drawn after the bands, so it overwrites the last row of the bottom band. For a 100 x 80
    // picture, the white covers rows 0–9 and 70–79 and columns 0–9 and 90–99, and the grey line
    // takes row 79.
    p.fillRect(0, h - 1, w, 1, QColor(127, 127, 127));
    return out;
}

namespace {
// The design size; a larger picture widens and heightens the window.
constexpr int kWidth = 502, kHeight = 409, kBottom = 70;
} // namespace

TAboutFrm::TAboutFrm(const QString& picturePath, const QString& version, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutFrm"));
    setWindowTitle(QStringLiteral("About"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFont(QFont(QStringLiteral("Arial"), 10));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Pic = new QLabel(this);
    Pic->setObjectName(QStringLiteral("Pic"));
    Pic->setAlignment(Qt::AlignCenter);
    // A missing or unreadable file gives a null image, and the label stays empty.
    const QImage picture(picturePath);
    if (!picture.isNull())
        Pic->setPixmap(QPixmap::fromImage(FramedAboutPicture(picture)));
    layout->addWidget(Pic, 1);

    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("BottomPanel"));
    bottom->setFixedHeight(kBottom);
    auto* row = new QHBoxLayout(bottom);
    row->setContentsMargins(12, 6, 12, 6);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    LinkLabel = new QLabel(bottom);
    LinkLabel->setObjectName(QStringLiteral("LinkLabel"));
    LinkLabel->setText(QStringLiteral("www.brantock.example/quarvel"));
    QFont linkFont = font();
    linkFont.setUnderline(true);
    LinkLabel->setFont(linkFont);
    LinkLabel->setStyleSheet(QStringLiteral("color: blue"));
    LinkLabel->setCursor(Qt::PointingHandCursor);
    // Routes the label's events through eventFilter below, which is what makes the text act as a
    // link.
    LinkLabel->installEventFilter(this);
    texts->addWidget(LinkLabel);
    auto* contact = new QLabel(QStringLiteral("Telephone: 01632 960 418\nFax: 01632 960 419"), bottom);
    contact->setObjectName(QStringLiteral("ContactLabel"));
    texts->addWidget(contact);
    row->addLayout(texts);
    row->addStretch(1);
    VersionLabel = new QLabel(AboutVersionText(version), bottom);
    VersionLabel->setObjectName(QStringLiteral("VersionLabel"));
    row->addWidget(VersionLabel, 0, Qt::AlignBottom);
    row->addSpacing(16);
    auto* ok = new QPushButton(QStringLiteral("OK"), bottom);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(ok, 0, Qt::AlignVCenter);
    layout->addWidget(bottom);

    // For a 600 x 380 picture the size becomes 600 x max(409, 380 + 70) = 600 x 450. A smaller
    // picture, or none, keeps 502 x 409.
    const QSize pic = Pic->pixmap().isNull() ? QSize() : Pic->pixmap().size();
    setFixedSize(std::max(kWidth, pic.width()), std::max(kHeight, pic.height() + kBottom));
    // Centres the dialog over its parent.
    if (parent)
        move(parent->geometry().center() - rect().center());
}

bool TAboutFrm::eventFilter(QObject* watched, QEvent* e) {
    if (watched == LinkLabel && e->type() == QEvent::MouseButtonRelease)
        QDesktopServices::openUrl(QUrl(QString::fromLatin1(kPublisherSite)));
    // The event is always passed on, so the label still handles the release itself.
    return QDialog::eventFilter(watched, e);
}

} // namespace quarvel
