/*
 * Parses the command-line options shared by the programs into a TCommandLine, chooses the course
 * folder from the --content option or from where the program sits, and measures how long the
 * process has been running from the kernel's process table. ParseCommandLine needs the application
 * object to exist already, because QCommandLineParser::process handles --help, --version and
 * unknown options by exiting the process itself.
 */
#include "widgets/options.h"

#include "common/contentpath.h"

#include <algorithm>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <ctime>
#include <unistd.h>

namespace quarvel {

// Each option is declared, registered through addOptions and read back into the struct. An option
// declared with a value name takes a value, and the others are flags. A new option needs all three
// steps, or the parser rejects it on the command line.
TCommandLine ParseCommandLine(const QCoreApplication& app, const QString& description) {
    QCommandLineParser p;
    p.setApplicationDescription(description);
    p.addHelpOption();
    p.addVersionOption();
    const QCommandLineOption content(QStringLiteral("content"),
                                     QStringLiteral("Read the course from <dir>."), QStringLiteral("dir"));
    const QCommandLineOption open(QStringLiteral("open"),
                                  QStringLiteral("Open <page> of the course at start."), QStringLiteral("page"));
    const QCommandLineOption command(QStringLiteral("command"),
                                     QStringLiteral("Run page command <word> once the page has loaded "
                                                    "(repeatable, run in order); @Name presses an item, "
                                                    "and any other word follows that link of the page."),
                                     QStringLiteral("word"));
    const QCommandLineOption shot(QStringLiteral("screenshot"),
                                  QStringLiteral("Save a picture of the window to <file> once the page "
                                                 "has loaded and the left pane has drawn."),
                                  QStringLiteral("file"));
    const QCommandLineOption quit(QStringLiteral("quit"),
                                  QStringLiteral("Exit after the above, without asking."));
    const QCommandLineOption bench(QStringLiteral("benchmark"),
                                   QStringLiteral("Print timing figures as 'name: value' lines."));
    const QCommandLineOption course(QStringLiteral("benchmark-course"),
                                    QStringLiteral("Vantrel: open every topic in turn and print a table of its frame "
                                                   "times and the time from the click to its first frame."));
    const QCommandLineOption coursePage(QStringLiteral("benchmark-page"),
                                        QStringLiteral("With --benchmark-course: only <page> (repeatable)."),
                                        QStringLiteral("page"));
    const QCommandLineOption compare(QStringLiteral("benchmark-compare"),
                                     QStringLiteral("With --benchmark-course: time each 3D topic with the window "
                                                    "system's frame pacing, with direct pacing, and without "
                                                    "multisampling, side by side."));
    const QCommandLineOption press(QStringLiteral("benchmark-press"),
                                   QStringLiteral("With --benchmark-course: each click's mouse button goes down on "
                                                  "its link <ms> milliseconds before it comes up, as a mouse click "
                                                  "does (default 0: no press, as the keyboard opens a link)."),
                                   QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption warmUp(QStringLiteral("warm-up"),
                                    QStringLiteral("Vantrel: draw every 3D topic once off the screen, so that the "
                                                   "OpenGL driver's compiled drawing code is in its disk cache, "
                                                   "then exit (a first start does this in the background)."));
    // process exits on its own for --help, --version and unknown options, so the code below runs
    // only for accepted command lines.
    p.addOptions({content, open, command, shot, quit, bench, course, coursePage, compare, press, warmUp});
    p.process(app);
    TCommandLine c;
    c.ContentDir = p.value(content);
    c.OpenPage = p.value(open);
    // values returns every occurrence in command-line order, which is how repeated --command words
    // run in the order they were given.
    c.Commands = p.values(command);
    c.Screenshot = p.value(shot);
    c.Quit = p.isSet(quit);
    c.Benchmark = p.isSet(bench);
    c.BenchmarkCourse = p.isSet(course);
    c.BenchmarkPages = p.values(coursePage);
    c.BenchmarkCompare = p.isSet(compare);
    // Clamped to 0 through 5000 ms. A non-number gives toInt's 0, so "--benchmark-press abc" means
    // no press, and 9000 becomes 5000.
    c.BenchmarkPressMs = std::clamp(p.value(press).toInt(), 0, 5000);
    c.WarmUp = p.isSet(warmUp);
    return c;
}

// A folder counts as a course when it holds an HTML folder, found without regard to case through
// ResolveContentPath. The program's own folder is tried before the installed location. When
// neither holds a course, the program's folder is returned anyway, so the caller always gets an
// absolute path.
QString DefaultContentRoot(const QString& fromOption, const QString& programFolder) {
    if (!fromOption.isEmpty())
        return QDir(fromOption).absolutePath();
    const QString exeDir = QDir(programFolder).absolutePath();
    const auto holdsCourse = [](const QString& folder) {
        const QString pages = ResolveContentPath(folder, QStringLiteral("HTML"));
        return !pages.isEmpty() && QFileInfo(pages).isDir();
    };
    if (holdsCourse(exeDir))
        return exeDir;
    // cleanPath folds the "..", so a program in /usr/bin gives /usr/share/quarvel.
    const QString installed = QDir::cleanPath(exeDir + QStringLiteral("/../share/quarvel"));
    if (holdsCourse(installed))
        return installed;
    return exeDir;
}

QString DefaultContentRoot(const QString& fromOption) {
    return DefaultContentRoot(fromOption, QCoreApplication::applicationDirPath());
}

// Returns -1 when /proc/self/stat cannot be read or has too few fields, so callers must treat a
// negative result as unknown. The start time is counted in clock ticks since boot, and it is
// compared against CLOCK_BOOTTIME, which also counts from boot.
double MillisecondsSinceProcessStart() {
    // Field 22 of /proc/self/stat is the start time in clock ticks after boot.
    QFile f(QStringLiteral("/proc/self/stat"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = f.readAll();
    // The command name inside the parentheses may itself hold spaces or ')'. Counting starts after
    // the last ')', and field 3 begins two characters later, past ") ".
    const int close = stat.lastIndexOf(')');
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    if (fields.size() < 20)
        return -1;
    const double startTicks = fields[19].toDouble(); // field 22 counted from field 3
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
    // Ticks are converted to milliseconds with the system's tick rate. With 100 ticks per second,
    // a start at tick 12345 is 123450 ms after boot, which is then subtracted from the current
    // time.
    return nowMs - startTicks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

} // namespace quarvel
