// The About window's version text and picture frame and the OpenGL
// window's driver kind: plain functions, run without a display.

#include "shell/aboutfrm.h"
#include "shell/glinfofrm.h"

#include <QColor>
#include <QImage>
#include <QTest>

using namespace quarvel;

// Data-driven tests: each `_data` method fills a table, and Qt Test runs its partner once per row,
// reading the columns by name with QFETCH.
class TestDriverInfo : public QObject {
    Q_OBJECT
private slots:
    void versionText_data();
    void versionText();
    void framedPicture_data();
    void framedPicture();
    void accelerationKind_data();
    void accelerationKind();
};

void TestDriverInfo::versionText_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("text");
    QTest::newRow("2.1.0.37") << QStringLiteral("2.1.0.37") << QStringLiteral("version 2.1.0.37");
    QTest::newRow("no version") << QString() << QStringLiteral("version ");
    QTest::newRow("three parts") << QStringLiteral("1.0.0") << QStringLiteral("version 1.0.0.0");
    QTest::newRow("largest parts") << QStringLiteral("65535.0.65535.1") << QStringLiteral("version 65535.0.65535.1");
    // 65536 is one past the largest 16-bit value, so the whole text is refused rather than
    // clipped.
    QTest::newRow("not 16-bit") << QStringLiteral("65536.0.0.0") << QStringLiteral("version ");
    QTest::newRow("five parts") << QStringLiteral("1.2.3.4.5") << QStringLiteral("version ");
    QTest::newRow("not a number") << QStringLiteral("2.x.0.1") << QStringLiteral("version ");
}

void TestDriverInfo::versionText() {
    QFETCH(QString, version);
    QFETCH(QString, text);
    QCOMPARE(AboutVersionText(version), text);
}

// The rows probe band edges: white covers rows 0 to 9 and columns 0 to 9 and 90 to 99, so (40, 10)
// and (89, 50) are already the red picture; row 69 is grey across the whole width, corners
// included.
void TestDriverInfo::framedPicture_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("colour");
    const QColor white(Qt::white), grey(127, 127, 127), red(200, 0, 0);
    QTest::newRow("top-left corner") << QPoint(0, 0) << white;
    QTest::newRow("inside the top band") << QPoint(40, 9) << white;
    QTest::newRow("just below the top band") << QPoint(40, 10) << red;
    QTest::newRow("left band") << QPoint(9, 50) << white;
    QTest::newRow("right band") << QPoint(90, 50) << white;
    QTest::newRow("just inside the right band") << QPoint(89, 50) << red;
    QTest::newRow("bottom band") << QPoint(50, 68) << white;
    QTest::newRow("bottom row is grey") << QPoint(50, 69) << grey;
    QTest::newRow("grey over the left band") << QPoint(0, 69) << grey;
    QTest::newRow("middle") << QPoint(50, 35) << red;
}

// A 100 x 70 red picture in its white band and grey bottom line.
void TestDriverInfo::framedPicture() {
    QFETCH(QPoint, at);
    QFETCH(QColor, colour);
    // RGB32 carries no alpha, so each pixel compares exactly with an opaque QColor.
    QImage picture(100, 70, QImage::Format_RGB32);
    picture.fill(QColor(200, 0, 0));
    const QImage framed = FramedAboutPicture(picture);
    // The bands are painted over the picture's own edges rather than added around it, so the size
    // is unchanged.
    QCOMPARE(framed.size(), picture.size());
    QCOMPARE(framed.pixelColor(at), colour);
}

void TestDriverInfo::accelerationKind_data() {
    QTest::addColumn<QString>("renderer");
    QTest::addColumn<QString>("kind");
    const QString soft = QStringLiteral("Generic Software Driver"), icd = QStringLiteral("Installable Client Driver");
    QTest::newRow("llvmpipe") << QStringLiteral("llvmpipe (LLVM 15.0.6, 256 bits)") << soft;
    QTest::newRow("softpipe") << QStringLiteral("softpipe") << soft;
    QTest::newRow("swrast") << QStringLiteral("Mesa DRI swrast") << soft;
    QTest::newRow("Mesa's own name, any case") << QStringLiteral("Software Rasterizer") << soft;
    QTest::newRow("Intel") << QStringLiteral("Mesa Intel(R) UHD Graphics 620 (KBL GT2)") << icd;
    // "LLVM" inside a hardware renderer's text does not make it software, as this row and the
    // virtual machine row show.
    QTest::newRow("AMD, LLVM in the name") << QStringLiteral("AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49)")
                                           << icd;
    QTest::newRow("NVIDIA") << QStringLiteral("NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2") << icd;
    QTest::newRow("virtual machine") << QStringLiteral("SVGA3D; build: RELEASE;  LLVM;") << icd;
    QTest::newRow("no renderer") << QString() << QStringLiteral("???");
    QTest::newRow("blank renderer") << QStringLiteral("  ") << QStringLiteral("???");
}

void TestDriverInfo::accelerationKind() {
    QFETCH(QString, renderer);
    QFETCH(QString, kind);
    QCOMPARE(AccelerationKind(renderer), kind);
}

// Run without a QApplication, so none of these functions may need a display or a widget.
QTEST_GUILESS_MAIN(TestDriverInfo)
#include "tst_driverinfo.moc"
