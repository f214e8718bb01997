// Every input kept in fuzz/seeds and fuzz/regress, run through the reader
// its folder names, as the fuzz targets run them: the inputs that once
// broke a reader stay fixed, in every build (and under the sanitizers in CI).

#include "fuzz/readers.h"
#include "scene/material.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTest>

using namespace quarvel::fuzz;

class TestFuzzInputs : public QObject {
    Q_OBJECT
private slots:
    void inputs_data();
    void inputs();
};

void TestFuzzInputs::inputs_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("file");
    for (const char* kind : {"seeds", "regress"})
        for (const TTarget& t : Targets()) {
            const QDir dir(QStringLiteral(QUARVEL_FUZZ_DIR "/%1/%2").arg(QLatin1String(kind), QLatin1String(t.Name)));
            for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
                QTest::newRow(qPrintable(QStringLiteral("%1/%2/%3").arg(QLatin1String(kind), QLatin1String(t.Name), name)))
                    << QString::fromLatin1(t.Name) << dir.filePath(name);
        }
}

void TestFuzzInputs::inputs() {
    QFETCH(QString, target);
    QFETCH(QString, file);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray input = f.readAll();
    for (const TTarget& t : Targets())
        if (target == QLatin1String(t.Name))
            t.Run(input); // a broken reader crashes or stops here
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    quarvel::LimitPictureMemory(); // as the fuzz targets and the program do
    TestFuzzInputs t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_fuzzinputs.moc"
