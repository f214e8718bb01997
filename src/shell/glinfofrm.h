#pragma once
// The OpenGL information window: the driver behind the 3D view.

#include <QDialog>

class QLabel;
class QOpenGLWindow;

namespace quarvel {

// What the driver says about itself; all empty without a context.
struct TGLDriverInfo {
    QString Vendor;
    QString Renderer;
    QString Version;
};

// The kind of driver, from its renderer string: Mesa's software
// rasterisers count as "Generic Software Driver", any other driver as
// "Installable Client Driver"; "???" when there is no renderer to judge.
QString AccelerationKind(const QString& renderer);

// Reads the strings with `view`'s context made current (and released
// afterwards); empty when the view has no valid context.
TGLDriverInfo ReadDriverInfo(QOpenGLWindow* view);

class TGLInfoFrm : public QDialog {
    Q_OBJECT
public:
    TGLInfoFrm(const TGLDriverInfo& info, QWidget* parent = nullptr);

    QLabel* VendorLabel = nullptr;
    QLabel* RendererLabel = nullptr;
    QLabel* AccLabel = nullptr;
    QLabel* VersionLabel = nullptr;
    QLabel* GLPic = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
};

} // namespace quarvel
