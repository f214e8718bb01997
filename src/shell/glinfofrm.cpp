#include "shell/glinfofrm.h"

#include "browser/webcomposition.h"

#include <QDesktopServices>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLWindow>
#include <QPainter>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace quarvel {

QString AccelerationKind(const QString& renderer) {
    // A renderer of only whitespace counts as none; otherwise IsSoftwareRenderer alone picks
    // between the two fixed texts.
    if (renderer.trimmed().isEmpty())
        return QStringLiteral("???");
    return IsSoftwareRenderer(renderer) ? QStringLiteral("Generic Software Driver")
                                        : QStringLiteral("Installable Client Driver");
}

TGLDriverInfo ReadDriverInfo(QOpenGLWindow* view) {
    TGLDriverInfo info;
    if (!view || !view->context() || !view->context()->isValid())
        return info;
    view->makeCurrent();
    // makeCurrent can fail to bind this context, so glGetString is only called when it really is
    // current; otherwise every field stays empty.
    if (QOpenGLContext::currentContext() == view->context()) {
        QOpenGLFunctions* gl = view->context()->functions();
        auto text = [gl](GLenum name) {
            const auto* s = reinterpret_cast<const char*>(gl->glGetString(name));
            return s ? QString::fromLatin1(s) : QString();
        };
        info.Vendor = text(GL_VENDOR);
        info.Renderer = text(GL_RENDERER);
        info.Version = text(GL_VERSION);
    }
    // Released on both paths, including when the context did not become current.
    view->doneCurrent();
    return info;
}

namespace {
// Where the picture leads: the pages about the course's 3D layer.
const char* const kSceneSite = "https://www.brantock.example/quarvel/3d/";

// The 128 x 32 picture: a cube and the words "Quarvel 3D", drawn here.
QPixmap ScenePicture() {
    QPixmap pm(128, 32);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 32);
    g.setColorAt(0, QColor(40, 70, 140));
    g.setColorAt(1, QColor(10, 25, 60));
    // The pixmap starts uninitialised, so the gradient must cover every pixel, from lighter blue
    // at the top to darker at the bottom.
    p.fillRect(pm.rect(), g);
    // Front is a square from x 6 to 18; top and side are the front's edges shifted by (6, -6),
    // giving an oblique cube that ends at x 24.
    const QPointF front[] = {{6, 12}, {18, 12}, {18, 26}, {6, 26}};
    const QPointF top[] = {{6, 12}, {12, 6}, {24, 6}, {18, 12}};
    const QPointF side[] = {{18, 12}, {24, 6}, {24, 20}, {18, 26}};
    p.setPen(QPen(QColor(20, 20, 20), 1));
    p.setBrush(QColor(230, 160, 40));
    p.drawPolygon(front, 4);
    p.setBrush(QColor(250, 205, 110));
    p.drawPolygon(top, 4);
    p.setBrush(QColor(180, 110, 20));
    p.drawPolygon(side, 4);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(15);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    // The text box starts at x 30, clear of the cube, and its 96 px width ends at 126, inside the
    // 128 px picture.
    p.drawText(QRect(30, 0, 96, 32), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Quarvel 3D"));
    return pm;
}

QString OrUnknown(const QString& s) { return s.isEmpty() ? QStringLiteral("???") : s; }
} // namespace

TGLInfoFrm::TGLInfoFrm(const TGLDriverInfo& info, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("GLInfoFrm"));
    setWindowTitle(QStringLiteral("OpenGL information"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(4);
    auto row = [this, grid](int r, const QString& caption, const char* name) {
        grid->addWidget(new QLabel(caption, this), r, 0, Qt::AlignRight);
        auto* value = new QLabel(QStringLiteral("???"), this);
        value->setObjectName(QLatin1String(name));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(value, r, 1);
        return value;
    };
    VendorLabel = row(0, QStringLiteral("OpenGL vendor :"), "VendorLabel");
    RendererLabel = row(1, QStringLiteral("Graphics card :"), "RendererLabel");
    AccLabel = row(2, QStringLiteral("Acceleration :"), "AccLabel");
    VersionLabel = row(3, QStringLiteral("Version Info :"), "VersionLabel");
    // Only the value column takes extra width, so long renderer names widen it rather than the
    // captions.
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    layout->addStretch(1);

    // Without a context every value stays "???".
    if (!info.Renderer.isEmpty() || !info.Vendor.isEmpty() || !info.Version.isEmpty()) {
        VendorLabel->setText(OrUnknown(info.Vendor));
        RendererLabel->setText(OrUnknown(info.Renderer));
        AccLabel->setText(AccelerationKind(info.Renderer));
        VersionLabel->setText(OrUnknown(info.Version));
    }

    auto* bottom = new QHBoxLayout;
    GLPic = new QLabel(this);
    GLPic->setObjectName(QStringLiteral("GLPic"));
    GLPic->setPixmap(ScenePicture());
    GLPic->setFixedSize(128, 32);
    GLPic->setCursor(Qt::PointingHandCursor);
    // Lets eventFilter see the label's mouse events.
    GLPic->installEventFilter(this);
    bottom->addWidget(GLPic, 0, Qt::AlignBottom);
    bottom->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("close"), this);
    close->setObjectName(QStringLiteral("CloseBtn"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addWidget(close, 0, Qt::AlignBottom);
    layout->addLayout(bottom);

    // The design size, wider when a long renderer name needs it.
    setMinimumSize(370, 152);
    // For example, a sizeHint 420 wide gives a 420 px dialog, one 300 wide gives 370.
    resize(std::max(370, sizeHint().width()), std::max(152, sizeHint().height()));
    // Shifting by the dialog's own centre puts its midpoint on the parent's midpoint.
    if (parent)
        move(parent->geometry().center() - rect().center());
}

bool TGLInfoFrm::eventFilter(QObject* watched, QEvent* e) {
    // Opens on release, not press; the event is still passed on below, so the label handles it as
    // usual.
    if (watched == GLPic && e->type() == QEvent::MouseButtonRelease)
        QDesktopServices::openUrl(QUrl(QString::fromLatin1(kSceneSite)));
    return QDialog::eventFilter(watched, e);
}

} // namespace quarvel
