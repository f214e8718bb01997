// The editor's commands for learning platforms: exporting the checked
// questions (or all) to Moodle XML and GIFT, importing a platform's bank with
// its report, and leaving the document alone when a file is refused.

#include "editortest.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>

using namespace quarvel;
using namespace quarvel::test;

namespace {

// One question the editor can take, with its picture embedded as a file element and a category
// naming the Light topic, beside three it must skip: an essay, a matching question and a
// multichoice with two half-credit answers.
const QByteArray kMixedMoodle = R"(<?xml version="1.0" encoding="UTF-8"?>
<quiz>
  <question type="category"><category><text>$course$/top/Light</text></category></question>
  <question type="multichoice">
    <name><text>Colours</text></name>
    <questiontext format="html"><text><![CDATA[<p><img src="@@PLUGINFILE@@/prism.png"></p><p>How many colours?</p>]]></text>
      <file name="prism.png" path="/" encoding="base64">cHJpc20gcGljdHVyZQ==</file></questiontext>
    <answer fraction="100"><text>Seven</text></answer>
    <answer fraction="0"><text>Three</text></answer>
  </question>
  <question type="essay"><questiontext><text>Why?</text></questiontext></question>
  <question type="matching"><questiontext><text>Match</text></questiontext></question>
  <question type="multichoice">
    <questiontext><text>Which two?</text></questiontext>
    <single>false</single>
    <answer fraction="50"><text>a</text></answer><answer fraction="50"><text>b</text></answer>
    <answer fraction="0"><text>c</text></answer>
  </question>
</quiz>
)";

} // namespace

class TestEditExchange : public QObject {
    Q_OBJECT
private slots:
    void menuItems();
    void exportsCheckedOrAll_data();
    void exportsCheckedOrAll();
    void importAddsAndReports();
    void importKeepsTeachersPictures();
    void refusedImportChangesNothing_data();
    void refusedImportChangesNothing();
    void importRefusedWhileEditing();
};

// The three exchange commands follow XML1 in the File menu with one entry between them; export
// needs questions, but import is allowed into an empty list.
void TestEditExchange::menuItems() {
    TEditorFixture fx;
    auto form = fx.Form();
    const QList<QAction*> items = form->File1->actions();
    const qsizetype xml = items.indexOf(form->XML1);
    QVERIFY(xml >= 0);
    QCOMPARE(items[xml + 2], form->ExportMoodle1);
    QCOMPARE(items[xml + 3], form->ExportGift1);
    QCOMPARE(items[xml + 4], form->ImportMoodleGift1);
    QCOMPARE(form->ExportMoodle1->text(), QStringLiteral("Export to Moodle XML"));
    QCOMPARE(form->ExportGift1->text(), QStringLiteral("Export to GIFT"));
    QCOMPARE(form->ImportMoodleGift1->text(), QStringLiteral("Import from Moodle XML or GIFT"));
    // Nothing to export from an empty list; importing into one is what a new bank starts with.
    form->File1Popup();
    QVERIFY(!form->ExportMoodle1->isEnabled());
    QVERIFY(!form->ExportGift1->isEnabled());
    QVERIFY(form->ImportMoodleGift1->isEnabled());
    // File1Popup runs again so the enabled states are read after the list holds questions.
    form->OpenFile(fx.WriteQuestions(QStringLiteral("doc.umq"), Qs(2)));
    form->File1Popup();
    QVERIFY(form->ExportMoodle1->isEnabled());
    QVERIFY(form->ExportGift1->isEnabled());
}

// Checked rows are zero-based, so {1, 3} exports Q2 and Q4; an empty list of checks exports every
// question.
void TestEditExchange::exportsCheckedOrAll_data() {
    QTest::addColumn<bool>("moodle");
    QTest::addColumn<QList<int>>("checked");
    QTest::addColumn<QStringList>("exported");
    QTest::newRow("Moodle XML, two checked") << true << QList<int>{1, 3} << QStringList{"Q2", "Q4"};
    QTest::newRow("Moodle XML, none checked") << true << QList<int>{} << QStringList{"Q1", "Q2", "Q3", "Q4"};
    QTest::newRow("GIFT, one checked") << false << QList<int>{2} << QStringList{"Q3"};
    QTest::newRow("GIFT, none checked") << false << QList<int>{} << QStringList{"Q1", "Q2", "Q3", "Q4"};
}

void TestEditExchange::exportsCheckedOrAll() {
    QFETCH(bool, moodle);
    QFETCH(QList<int>, checked);
    QFETCH(QStringList, exported);
    TEditorFixture fx;
    std::vector<TMCQuestion> four = Qs(4);
    // The question names its picture in capitals while the file on disk is lower case; the XML
    // rows expect the picture found and embedded under the question's spelling.
    four[1].Picture = QStringLiteral("Moon.PNG");
    fx.WriteText(QStringLiteral("questions/images/moon.png"), "moon picture");
    auto form = fx.Form(fx.WriteQuestions(QStringLiteral("questions/doc.umq"), four));
    for (int i : checked)
        form->SetChecked(i, true);
    form->EditBtn->trigger(); // an open edit changes nothing of what is exported
    form->CancelBtn->trigger();
    const int state = form->DocumentState;
    // Each row answers the dialog with the other format's extension.
    fx.FileAnswers = {fx.Path(moodle ? "bank.txt" : "bank.xml")};
    (moodle ? form->ExportMoodle1 : form->ExportGift1)->trigger();
    // Exactly one dialog, whose filter is given as description and pattern joined by a bar.
    QCOMPARE(fx.FileRequests.size(), 1);
    QCOMPARE(fx.FileRequests[0].Filter,
             moodle ? QStringLiteral("Moodle XML file (*.xml)|*.xml") : QStringLiteral("GIFT file (*.txt)|*.txt"));
    // The format's own extension, whatever was typed.
    const QString file = fx.Path(moodle ? "bank.xml" : "bank.txt");
    QVERIFY(!QFileInfo::exists(fx.Path(moodle ? "bank.txt" : "bank.xml")));
    // The export is checked by reading it back with the form's topic names, which pins the
    // questions and their order but not the exact bytes.
    const TImportResult back = ReadExchangeFile(file, form->TopicNames());
    QStringList texts;
    for (const TMCQuestion& q : back.Questions)
        texts << q.Text;
    QCOMPARE(texts, exported);
    if (moodle && exported.contains("Q2"))
        QCOMPARE(back.Pictures.at("Moon.PNG"), QByteArray("moon picture"));
    // One question gives "Exported 1 question to bank.txt."; four give "Exported 4 questions to
    // bank.xml.".
    QCOMPARE(fx.BoxTexts(), QStringList{QStringLiteral("Exported %1 question%2 to %3.")
                                            .arg(exported.size())
                                            .arg(exported.size() == 1 ? "" : "s")
                                            .arg(QFileInfo(file).fileName())});
    // Exporting changes neither the document's state nor its list.
    QCOMPARE(form->DocumentState, state);
    QCOMPARE(form->Count(), 4);
}

// Of the bank's four questions only Colours is added, after the three already there.
void TestEditExchange::importAddsAndReports() {
    TEditorFixture fx;
    fx.WriteText(QStringLiteral("light.xml"), kMixedMoodle);
    auto form = fx.Form(fx.WriteQuestions(QStringLiteral("questions/doc.umq"), Qs(3)));
    fx.FileAnswers = {fx.Path("light.xml")};
    form->ImportMoodleGift1->trigger();
    QCOMPARE(fx.FileRequests[0].Title, QStringLiteral("Import from Moodle XML or GIFT"));
    QCOMPARE(Captions(*form), QStringList({"Question 1", "Question 2", "Question 3", "Question 4"}));
    const TMCQuestion* added = form->Question(3);
    QCOMPARE(added->Text, QStringLiteral("How many colours?"));
    // The bank's two answers are padded with empty strings to five.
    QCOMPARE(added->Answers, (QStringList{"Seven", "Three", "", "", ""}));
    QCOMPARE(added->CorrectAnswer, 0);
    QVERIFY(added->TopicAreas.test(3)); // "Light" is line 4 of the topic list
    QCOMPARE(added->Picture, QStringLiteral("prism.png"));
    // The embedded picture is written into the images folder under its own name.
    QCOMPARE(ReadAll(fx.Path("questions/images/prism.png")), QByteArray("prism picture"));
    // The import marks the named document changed and keeps its file name, so Save writes back to
    // doc.umq.
    QCOMPARE(form->DocumentState, int(dsNamedChanged));
    QCOMPARE(form->FileName, fx.Path("questions/doc.umq"));
    QCOMPARE(form->Selected(), 0);
    // The report counts skipped questions by reason, one line each, joined with CRLF.
    QCOMPARE(fx.BoxTexts(),
             QStringList{"Imported 1 question from light.xml.\r\n"
                         "Skipped 3 questions (the tests ask multiple-choice questions with one right answer and at "
                         "most five answers):\r\n"
                         "- essay, not multiple choice: 1\r\n"
                         "- matching, not multiple choice: 1\r\n"
                         "- multiple choice with more than one right answer: 1"});
}

// Prism.png differs from the incoming prism.png only in letter case, yet it counts as a clash: the
// new picture is saved as prism-2.png, the question points there and the teacher's file keeps its
// bytes.
void TestEditExchange::importKeepsTeachersPictures() {
    TEditorFixture fx;
    fx.WriteText(QStringLiteral("light.xml"), kMixedMoodle);
    fx.WriteText(QStringLiteral("questions/images/Prism.png"), "the teacher's own prism");
    auto form = fx.Form(fx.WriteQuestions(QStringLiteral("questions/doc.umq"), Qs(1)));
    QVERIFY(form->ImportExchangeFile(fx.Path("light.xml")));
    QCOMPARE(form->Question(1)->Picture, QStringLiteral("prism-2.png"));
    QCOMPARE(ReadAll(fx.Path("questions/images/Prism.png")), QByteArray("the teacher's own prism"));
    QCOMPARE(ReadAll(fx.Path("questions/images/prism-2.png")), QByteArray("prism picture"));
    QVERIFY(fx.BoxTexts().value(0).endsWith(
        "\r\nPictures saved under new names, as the images folder holds other pictures of those names: "
        "prism.png as prism-2.png"));
}

// Every row writes to bank.xml, yet three rows are read as GIFT, so the format is judged from the
// content, not the extension; an empty message marks a file that reads but holds nothing usable.
void TestEditExchange::refusedImportChangesNothing_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("Moodle XML cut short") << kMixedMoodle.left(300)
                                          << "bank.xml\r\nThis Moodle XML file cannot be read: ";
    QTest::newRow("GIFT cut short") << QByteArray("Is it? {=yes ~no}\n\nAnd this? {=yes\n~n")
                                    << "bank.xml\r\nThis GIFT file cannot be read: the question at line 3";
    QTest::newRow("not a bank") << QByteArray("Shopping: milk, eggs.\n")
                                << "bank.xml\r\nThis is not a GIFT file";
    // In GIFT, {} is an essay and {T} a true/false question, so neither can be asked.
    QTest::newRow("only questions the tests cannot ask") << QByteArray("Why? {}\n\nTrue? {T}\n") << QString();
}

void TestEditExchange::refusedImportChangesNothing() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    TEditorFixture fx;
    fx.WriteText(QStringLiteral("bank.xml"), bytes);
    auto form = fx.Form(fx.WriteQuestions(QStringLiteral("questions/doc.umq"), Qs(3)));
    // A selection away from the first shows that a refused import doesn't reset it to 0 as a
    // successful one does.
    form->Select(2);
    fx.FileAnswers = {fx.Path("bank.xml")};
    form->ImportMoodleGift1->trigger();
    QCOMPARE(Texts(*form), QStringList({"Q1", "Q2", "Q3"}));
    QCOMPARE(form->DocumentState, int(dsNamed));
    QCOMPARE(form->Selected(), 2);
    // Exactly one box: the refusal is reported once and nothing else is asked.
    QCOMPARE(fx.Boxes.size(), 1);
    if (message.isEmpty()) {
        // Read, but nothing to add: told so, as information.
        QCOMPARE(fx.Boxes[0].Kind, TBoxKind::Information);
        QVERIFY(fx.Boxes[0].Text.startsWith("No questions imported from bank.xml.\r\nSkipped 2 questions"));
    } else {
        QCOMPARE(fx.Boxes[0].Kind, TBoxKind::Error);
        QVERIFY2(fx.Boxes[0].Text.startsWith(message), qPrintable(fx.Boxes[0].Text));
    }
}

// The import is refused before the file dialog opens, so FileRequests stays empty and the
// half-written text is left in the editor.
void TestEditExchange::importRefusedWhileEditing() {
    TEditorFixture fx;
    fx.WriteText(QStringLiteral("light.xml"), kMixedMoodle);
    auto form = fx.Form(fx.WriteQuestions(QStringLiteral("questions/doc.umq"), Qs(2)));
    form->EditBtn->trigger();
    form->QEdit->setPlainText(QStringLiteral("half written"));
    fx.FileAnswers = {fx.Path("light.xml")};
    form->ImportMoodleGift1->trigger();
    QCOMPARE(form->Count(), 2);
    QVERIFY(fx.FileRequests.isEmpty());
    QCOMPARE(fx.BoxTexts(), QStringList{"Please update or cancel the question you are editing\r\n"
                                        "before importing questions."});
    QCOMPARE(form->QEdit->toPlainText(), QStringLiteral("half written"));
}

QUARVEL_EDITOR_TEST_MAIN(TestEditExchange)
#include "tst_editexchange.moc"
