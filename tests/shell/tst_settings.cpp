/*
 * Tests the shell's stored settings and several small layout and helper functions. Settings are
 * written with WriteSettings, checked key by key and byte by byte through QSettings, and read back
 * with ReadStoredSettings and ApplySpeeds. The pure functions (DefaultPlacement, StartPictureRect,
 * SplitterAccepts, ApplicationErrorText, LanczosScaled, DefaultContentRoot) are driven with fixed
 * inputs whose expected values are worked out in the rows. The settings tests depend on init()
 * emptying the application's settings store before each test function.
 */
#include "widgets/errorhandler.h"
#include "widgets/lanczos.h"
#include "widgets/options.h"
#include "shell/placement.h"
#include "shell/settings.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace quarvel;

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init() before every test function, so each one starts with no stored keys;
    // keyMissing depends on this, and the key count of eight in the round trip would grow if keys
    // from other tests were left behind.
    void init() {
        QSettings s(QStringLiteral("Brantock"), QStringLiteral("Quarvel"));
        s.clear();
        s.sync();
    }
    void keyMissing();
    void roundTripOfAllEightValues();
    void shortSpeedsChangeOnlyLeadingRates();
    void builtInRates();
    void defaultPlacement_data();
    void defaultPlacement();
    void startPicture_data();
    void startPicture();
    void splitterLimit();
    void errorText();
    void lanczosKeepsFlatColourAndAveragesDetail();
    void contentRoot_data();
    void contentRoot();
};

// With the store empty, every optional field stays unset rather than falling back to a default, so
// callers can tell "never saved" from a saved value.
void TestSettings::keyMissing() {
    const TStoredSettings s = ReadStoredSettings();
    QVERIFY(!s.KeyExists);
    QVERIFY(!s.Skin && !s.Zoom && !s.Position && !s.Speeds);
}

// Writes one value for each of the eight settings, then checks the raw store before reading back,
// so a matching round trip cannot hide a change in the stored format.
void TestSettings::roundTripOfAllEightValues() {
    TSettingsToSave v;
    v.Zoom = 4;
    v.TextBgnd = QStringLiteral("#E6F0FF");
    v.TBTop = false;
    v.Skin = QStringLiteral("Office 2007 Black");
    v.Large = true;
    v.GLColor = 0x00FF8040;
    v.Position = QRect(10, 20, 800, 600);
    v.Speeds = BuiltInTopicRates();
    // One rate is changed to a negative value so the round trip shows that rates are not simply
    // reset to the built-in table.
    v.Speeds[16] = -3;
    WriteSettings(v);

    QSettings raw(QStringLiteral("Brantock"), QStringLiteral("Quarvel"));
    QCOMPARE(raw.allKeys().size(), 8);
    // The byte layouts are a contract with other installations.
    const QByteArray pos = raw.value("position").toByteArray();
    QCOMPARE(pos.size(), 16);
    QCOMPARE(pos, QByteArray("\x0A\0\0\0\x14\0\0\0\x2A\x03\0\0\x6C\x02\0\0", 16)); // 10, 20, 810, 620
    // 68 bytes is 17 rates at 4 bytes each, matching the 17 entries in the built-in table.
    QCOMPARE(raw.value("Speeds").toByteArray().size(), 68);
    // The boolean is stored as an integer rather than as a string.
    QCOMPARE(raw.value("TBTop").toInt(), 0);

    const TStoredSettings s = ReadStoredSettings();
    QVERIFY(s.KeyExists);
    QCOMPARE(*s.Zoom, 4);
    QCOMPARE(*s.TextBgnd, v.TextBgnd);
    QCOMPARE(*s.TBTop, false);
    QCOMPARE(*s.Skin, v.Skin);
    QCOMPARE(*s.Large, true);
    QCOMPARE(*s.GLColor, 0x00FF8040u);
    QCOMPARE(*s.Position, v.Position);
    TTopicRates rates{};
    // Speeds comes back as raw bytes, and only ApplySpeeds turns it into rates, so the comparison
    // goes through the same path a start of the program would use.
    ApplySpeeds(*s.Speeds, rates);
    QCOMPARE(rates, v.Speeds);
}

// ApplySpeeds writes only the complete 4-byte values it is given; a trailing partial value and
// every rate past the data keep what the array already held.
void TestSettings::shortSpeedsChangeOnlyLeadingRates() {
    TTopicRates rates = BuiltInTopicRates();
    const TTopicRates before = rates;
    // Two whole values and half of a third.
    ApplySpeeds(QByteArray("\x07\0\0\0\x08\0\0\0\x09\0", 10), rates);
    // Here the two whole values land in rates[0] and rates[1]; the two bytes of the third value
    // are not enough, so rates[2] keeps its built-in value.
    QCOMPARE(rates[0], 7);
    QCOMPARE(rates[1], 8);
    for (int i = 2; i < kTopicRateCount; ++i)
        QCOMPARE(rates[i], before[i]);
}

void TestSettings::builtInRates() {
    const TTopicRates r = BuiltInTopicRates();
    const TTopicRates expected = {100, 100, 100, 50, 100, 200, 50, 250, 100,
                                  200, 100, 100, 200, 50, 50, 50, 100};
    QCOMPARE(r, expected);
}

// In every row the left pane is half the width used, either of the bounds or of the screen when
// maximised: 1386 / 2 = 693, 1024 / 2 = 512, 1366 / 2 = 683.
void TestSettings::defaultPlacement_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QRect>("work");
    QTest::addColumn<bool>("hasWork");
    QTest::addColumn<bool>("maximise");
    QTest::addColumn<QRect>("bounds");
    QTest::addColumn<int>("leftPane");
    // 16:9: a 4:3 rectangle of the work-area height, centred (1040 * 4 / 3 = 1386).
    QTest::newRow("16:9") << QSize(1920, 1080) << QRect(0, 0, 1920, 1040) << true << false
                          << QRect(267, 0, 1386, 1040) << 693;
    QTest::newRow("4:3 keeps the work area") << QSize(1024, 768) << QRect(0, 0, 1024, 740) << true
                                             << false << QRect(0, 0, 1024, 740) << 512;
    // With no work area the window is maximised, and the bounds are not compared in that case (see
    // defaultPlacement).
    QTest::newRow("no work area") << QSize(1366, 768) << QRect() << false << true << QRect() << 683;
}

void TestSettings::defaultPlacement() {
    QFETCH(QSize, screen);
    QFETCH(QRect, work);
    QFETCH(bool, hasWork);
    QFETCH(bool, maximise);
    QFETCH(QRect, bounds);
    QFETCH(int, leftPane);
    const TPlacement p = DefaultPlacement(screen, hasWork ? std::optional<QRect>(work) : std::nullopt);
    QCOMPARE(p.Maximise, maximise);
    if (!maximise)
        QCOMPARE(p.Bounds, bounds);
    QCOMPARE(p.LeftPaneWidth, leftPane);
}

// A picture that fits is centred at its own size. A wider one is scaled to the container width
// less 10 with its aspect kept: 300 * 200 / 400 = 150 high, placed at ((210 - 200) / 2, (300 -
// 150) / 2) = (5, 75).
void TestSettings::startPicture_data() {
    QTest::addColumn<QSize>("container");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("fits: own size, centred") << QSize(500, 400) << QSize(300, 200) << QRect(100, 100, 300, 200);
    QTest::newRow("narrower: shrunk to width - 10")
        << QSize(210, 300) << QSize(400, 300) << QRect(5, 75, 200, 150);
    QTest::newRow("odd difference rounds toward zero")
        << QSize(301, 201) << QSize(300, 200) << QRect(0, 0, 300, 200);
}

void TestSettings::startPicture() {
    QFETCH(QSize, container);
    QFETCH(QSize, picture);
    QFETCH(QRect, expected);
    QCOMPARE(StartPictureRect(container, picture), expected);
}

void TestSettings::splitterLimit() {
    // The limit is strict: only widths above 50 are accepted, so 50 itself is rejected.
    QVERIFY(!SplitterAccepts(50));
    QVERIFY(!SplitterAccepts(0));
    QVERIFY(SplitterAccepts(51));
}

// A general exception gets the generic line added after its own message, while EOpenGLError gets
// two lines about OpenGL set-up instead, so the subclass has to be told apart from
// std::runtime_error.
void TestSettings::errorText() {
    QCOMPARE(ApplicationErrorText(std::runtime_error("Invalid unicode index file")),
             QStringLiteral("Invalid unicode index file\n An unexpected error has occured."));
    QCOMPARE(ApplicationErrorText(EOpenGLError("Could not create a context")),
             QStringLiteral("Could not create a context\nUnable to initialize openGL graphics.\n"
                            "Please see the ReadMe file on the CD for a solution."));
}

// A flat image must keep its exact colour at the corners and the centre after scaling, since
// filter weights that do not sum to one would tint it.
void TestSettings::lanczosKeepsFlatColourAndAveragesDetail() {
    QImage flat(64, 48, QImage::Format_ARGB32_Premultiplied);
    flat.fill(qRgb(200, 100, 50));
    const QImage small = LanczosScaled(flat, QSize(20, 15));
    QCOMPARE(small.size(), QSize(20, 15));
    for (QPoint p : {QPoint(0, 0), QPoint(10, 7), QPoint(19, 14)})
        QCOMPARE(QColor(small.pixel(p)), QColor(200, 100, 50));

    QImage stripes(64, 64, QImage::Format_ARGB32_Premultiplied);
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 64; ++y)
            stripes.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    const QImage grey = LanczosScaled(stripes, QSize(16, 16));
    // Columns alternate black and white, so a 4:1 reduction should land near mid-grey; the
    // tolerance of 12 allows for ringing of the filter.
    QVERIFY(qAbs(qRed(grey.pixel(8, 8)) - 128) < 12); // one-pixel stripes average out
}

// Where a program started from usr/bin finds its course, with the folders of
// a row made under a scratch folder.
void TestSettings::contentRoot_data() {
    // The order of choice shown by the rows: --content first, then an HTML folder (in any letter
    // case) beside the program, then share/quarvel when it holds HTML, and otherwise the program's
    // own folder.
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("expected");
    QTest::newRow("course beside the program (a build)") << QStringList{"usr/bin/HTML"} << QString() << "usr/bin";
    QTest::newRow("pages folder in another case") << QStringList{"usr/bin/html"} << QString() << "usr/bin";
    QTest::newRow("installed: share/quarvel beside bin")
        << QStringList{"usr/bin", "usr/share/quarvel/HTML"} << QString() << "usr/share/quarvel";
    QTest::newRow("the build's course wins over an installed one")
        << QStringList{"usr/bin/HTML", "usr/share/quarvel/HTML"} << QString() << "usr/bin";
    QTest::newRow("share/quarvel without a course")
        << QStringList{"usr/bin", "usr/share/quarvel/Video"} << QString() << "usr/bin";
    QTest::newRow("no course anywhere") << QStringList{"usr/bin"} << QString() << "usr/bin";
    QTest::newRow("--content wins")
        << QStringList{"usr/bin/HTML", "usr/share/quarvel/HTML", "mine/HTML"} << "mine" << "mine";
}

void TestSettings::contentRoot() {
    QFETCH(QStringList, folders);
    QFETCH(QString, option);
    QFETCH(QString, expected);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QDir top(scratch.path());
    for (const QString& f : folders)
        QVERIFY(top.mkpath(f));
    // An empty option stands for no --content at all, so it is passed as a null string and not as
    // the scratch folder's path.
    const QString fromOption = option.isEmpty() ? QString() : top.filePath(option);
    // The expected folder is made absolute through QDir, so the result is compared as a normalised
    // absolute path.
    QCOMPARE(DefaultContentRoot(fromOption, top.filePath(QStringLiteral("usr/bin"))),
             QDir(top.filePath(expected)).absolutePath());
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
