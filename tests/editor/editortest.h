/*
 * Gives each editor window test a throwaway home and program folder, and lets it script every box,
 * save prompt and file dialog the form raises. A test creates a TEditorFixture, writes its files
 * with WriteText or WriteQuestions, and then calls Form, which installs the answerers before the
 * window is built and shown. The answerers append each request to Boxes, SavePrompts or
 * FileRequests and reply from ConfirmAnswer, SaveAnswer and FileAnswers. A test therefore sets
 * those fields before triggering a command and reads the lists afterwards. Q, Qs, Captions and
 * Texts build question data and read the form's list back as plain strings.
 */
#pragma once
// What the editor's window tests share: a program folder of their own with
// a question folder, answerers for every box and dialog, and a main that
// keeps the tests' word list out of the real documents folder.

#include "browser/webcomposition.h"
#include "editor/editfrm.h"
#include "editor/editordialogs.h"
#include "editor/spelling.h"
#include "widgets/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <memory>

// The folder is static, so it lives until the program exits. HOME points at it before QApplication
// exists, and shared OpenGL contexts are requested first because Qt only honours that attribute
// before the application object is created.
#define QUARVEL_EDITOR_TEST_MAIN(TestObject)                                                       \
    int main(int argc, char** argv) {                                                              \
        static QTemporaryDir home;                                                                 \
        qputenv("HOME", home.path().toLocal8Bit());                                                \
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);                                \
        QApplication app(argc, argv);                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        quarvel::ChooseWebComposition();                                                           \
        quarvel::ShareWebRenderers();                                                              \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }

namespace quarvel::test {

// Answers are the text with " a" to " d" appended plus an empty fifth, so Q("X", 2) marks "X c" as
// right; each topic number sets that index in TopicAreas.
inline TMCQuestion Q(const QString& text, int correct = 0, std::initializer_list<int> topics = {},
                     const QString& picture = QString()) {
    TMCQuestion q;
    q.Text = text;
    q.CorrectAnswer = correct;
    q.Picture = picture;
    for (int t : topics)
        q.TopicAreas.set(std::size_t(t));
    q.Answers = {text + " a", text + " b", text + " c", text + " d", QString()};
    return q;
}

// Numbered from 1 with the right answer cycling through 0 to 4, so Qs(7) gives Q1 to Q7 with
// answers 0, 1, 2, 3, 4, 0, 1.
inline std::vector<TMCQuestion> Qs(int n, const QString& prefix = QStringLiteral("Q")) {
    std::vector<TMCQuestion> out;
    for (int i = 1; i <= n; ++i)
        out.push_back(Q(prefix + QString::number(i), (i - 1) % 5));
    return out;
}

// A missing or unreadable file reads as an empty array, so comparisons fail instead of the test
// stopping.
inline QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A program folder: vantrel.ini's defaults point at questions/ beside it.
class TEditorFixture {
public:
    QTemporaryDir Dir;
    // Every box the form asked for, in order, whatever its kind.
    QList<TBoxRequest> Boxes;
    // Reply to confirmation boxes only; every other kind of box is answered true.
    bool ConfirmAnswer = true;
    QStringList SavePrompts;
    TSaveAnswer SaveAnswer = TSaveAnswer::No;
    QList<TFileRequest> FileRequests;
    std::deque<QString> FileAnswers; // empty: the user cancels

    // The topic list's fourth line is Light, which the exchange tests expect as topic index 3.
    TEditorFixture() {
        QDir(Dir.path()).mkpath(QStringLiteral("questions/images"));
        QDir(Dir.path()).mkpath(QStringLiteral("questions/css"));
        WriteText(QStringLiteral("questions/test-topics.txt"),
                  "Earth and space\nMagnetism\nElectricity\nLight\nSound\n");
        WriteText(QStringLiteral("questions/css/qstyle.css"), "body { font-family: sans-serif; }\n");
    }

    QString Program() const { return Dir.path(); }
    QString QuestionFolder() const { return Dir.path() + QStringLiteral("/questions"); }
    QString Path(const QString& name) const { return Dir.path() + QLatin1Char('/') + name; }

    // A failed open or short write ends the whole run through qFatal rather than letting a test go
    // on against missing data.
    void WriteText(const QString& name, const QByteArray& text) const {
        QFile f(Path(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
            qFatal("cannot write %s", qPrintable(name));
    }

    QString WriteQuestions(const QString& name, const std::vector<TMCQuestion>& qs) const {
        const QString path = Path(name);
        if (!WriteQuestionFile(path, qs))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // Each answerer captures this, so the fixture must outlive the form; tests declare it before
    // the form so it is destroyed last.
    void Install() {
        SetBoxAnswerer([this](const TBoxRequest& r) {
            Boxes << r;
            return r.Kind == TBoxKind::Confirmation ? ConfirmAnswer : true;
        });
        SetYesNoCancelAnswerer([this](const QString& text) {
            SavePrompts << text;
            return SaveAnswer;
        });
        // Answers are taken in order, one per dialog, and a request beyond them reads as a cancel.
        SetFileAnswerer([this](const TFileRequest& r) {
            FileRequests << r;
            if (FileAnswers.empty())
                return QString();
            const QString a = FileAnswers.front();
            FileAnswers.pop_front();
            return a;
        });
    }

    // Install runs before construction, so boxes raised while the form loads its start file are
    // already caught; the fixed size keeps click positions in the list repeatable.
    std::unique_ptr<TEditFrm> Form(const QString& startFile = QString()) {
        Install();
        auto form = std::make_unique<TEditFrm>(TEditorSetup{Program(), startFile});
        form->resize(900, 650);
        form->show();
        return form;
    }

    QStringList BoxTexts() const {
        QStringList out;
        for (const TBoxRequest& r : Boxes)
            out << r.Text;
        return out;
    }
};

// Captions are the list items' labels, which after a move can differ from the position until
// Renumber.
inline QStringList Captions(const TEditFrm& form) {
    QStringList out;
    for (int i = 0; i < form.Count(); ++i)
        out << form.Item(i)->text();
    return out;
}

inline QStringList Texts(const TEditFrm& form) {
    QStringList out;
    for (int i = 0; i < form.Count(); ++i)
        out << form.Question(i)->Text;
    return out;
}

} // namespace quarvel::test
