#pragma once
// Command-line options shared by both programs: they let tests, benchmarks
// and screenshots drive a program from start to end.

#include <QString>
#include <QStringList>

class QCoreApplication;

namespace quarvel {

struct TCommandLine {
    QString ContentDir;   // --content DIR
    QString OpenPage;     // --open PAGE
    QStringList Commands; // --command WORD, in order
    QString Screenshot;   // --screenshot FILE
    bool Quit = false;    // --quit
    bool Benchmark = false;
    bool BenchmarkCourse = false;   // --benchmark-course (Vantrel)
    QStringList BenchmarkPages;     // --benchmark-page PAGE: only these
    int BenchmarkPressMs = 0;       // --benchmark-press: a click's button goes down this long before it comes up
    bool BenchmarkCompare = false;  // --benchmark-compare: the frame pacing and multisampling side by side
    bool WarmUp = false;            // --warm-up: draw every 3D topic off the screen once (Vantrel)
    // Whether a person is at the program (no option drives it to an end).
    bool Interactive() const {
        return Screenshot.isEmpty() && Commands.isEmpty() && !Quit && !Benchmark && !BenchmarkCourse && !WarmUp;
    }
};

// Parses the options (and handles --help and --version, which exit).
TCommandLine ParseCommandLine(const QCoreApplication& app, const QString& description);

// The content folder: --content, else the program's own folder when the
// course is laid out there (a build), else share/quarvel beside it (an
// installed program, bin/../share/quarvel), else the program's folder.
QString DefaultContentRoot(const QString& fromOption, const QString& programFolder);
// The same for the running program's folder.
QString DefaultContentRoot(const QString& fromOption);

// Milliseconds since this process was started by the system.
double MillisecondsSinceProcessStart();

} // namespace quarvel
