// Question banks of learning platforms: the sample bank out to Moodle XML and
// GIFT and back unchanged, GIFT's escaping, platform files with questions the
// tests cannot ask, and files that must be refused whole.

#include "questions/exchange.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace quarvel;

namespace {

// Tests the exchange of multiple-choice question banks with learning platforms in Moodle XML and
// GIFT. Writers (MoodleXmlBytes, GiftBytes) take pointers to questions and a topic list and fill
// an optional TExportReport; readers (ReadExchangeBytes, which picks the format from the bytes, or
// ReadMoodleXml and ReadGift directly) return a TImportResult with questions, picture bytes, skip
// counts and unknown topics, or throw EBadFile for a file refused whole. Topic areas travel as
// category paths and tags named through TTopicNames, so writing and reading must use the same
// names. Imported pictures go through StoreImportedPicture, and the last test drives the
// command-line tool over real files.
const QString kContent = QStringLiteral(QUARVEL_CONTENT_DIR);

// An empty array for a file that cannot be opened, so a missing fixture fails a comparison rather
// than the run.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed open or a short write ends the whole test run through qFatal.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// The sample bank as the course builds it (content/questions/mctest.json).
std::vector<TMCQuestion> SampleBank() {
    // Each JSON object gives topic indices set as bits of TopicAreas, the correct answer's index,
    // text, picture name and the answers as stored, without padding.
    std::vector<TMCQuestion> out;
    const QJsonArray list = QJsonDocument::fromJson(ReadAll(kContent + "/questions/mctest.json")).array();
    for (const QJsonValue& v : list) {
        const QJsonObject o = v.toObject();
        TMCQuestion q;
        for (const QJsonValue& t : o.value("topics").toArray())
            q.TopicAreas.set(std::size_t(t.toInt()));
        q.CorrectAnswer = o.value("correct").toInt();
        q.Text = o.value("text").toString();
        q.Picture = o.value("picture").toString();
        q.Answers.clear();
        for (const QJsonValue& a : o.value("answers").toArray())
            q.Answers << a.toString();
        out.push_back(q);
    }
    return out;
}

// In the tests below, area 0 of this list is Earth and space, 1 Magnetism, 2 Electricity and 3
// Light.
TTopicNames SampleTopics() { return TTopicNames::FromFile(kContent + "/questions/test-topics.txt"); }

// Pointers into the caller's vector: valid only while that vector lives and is not resized.
std::vector<const TMCQuestion*> Pointers(const std::vector<TMCQuestion>& qs) {
    std::vector<const TMCQuestion*> out;
    for (const TMCQuestion& q : qs)
        out.push_back(&q);
    return out;
}

// Picture lookup for the Moodle writer: std::nullopt for a name with no readable file in the
// images folder, which the export report then lists.
std::optional<QByteArray> SamplePicture(const QString& name) {
    QFile f(kContent + "/questions/images/" + name);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

// Pads the answers with empty strings up to five slots; the correct index refers to the padded
// list, and -1 marks none chosen.
TMCQuestion Question(const QString& text, const QStringList& answers, int correct, std::initializer_list<int> topics = {}) {
    TMCQuestion q;
    q.Text = text;
    q.Answers = answers;
    while (q.Answers.size() < 5)
        q.Answers << QString();
    q.CorrectAnswer = correct;
    for (int t : topics)
        q.TopicAreas.set(std::size_t(t));
    return q;
}

// Reads as bank.xml, so every refusal message starts with that name; a file read without complaint
// returns a text no expected message starts with.
QString Refusal(const QByteArray& bytes) {
    try {
        ReadExchangeBytes(bytes, QStringLiteral("bank.xml"), SampleTopics());
    } catch (const EBadFile& e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("(read without complaint)");
}

// A Moodle bank as a platform writes one: a category, two single-answer
// questions (one with a picture), and questions the tests cannot ask.
QByteArray MixedMoodleFile() {
    // The real compass picture is embedded as base64 under a name with a space, which the img src
    // writes as %20. Of the seven questions after the category, two can be taken: Compass, with
    // one answer at 100, and Plain, which says single false yet has exactly one answer at 100. The
    // rest are two essays, a matching, one with two answers at 50 and one with six answers.
    const QByteArray png = ReadAll(kContent + "/questions/images/compass.png").toBase64();
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<quiz>
<!-- question: 0  -->
  <question type="category">
    <category><text>$course$/top/Default for Year 8/Magnetism</text></category>
    <info format="html"><text></text></info>
  </question>
  <question type="multichoice">
    <name><text>Compass</text></name>
    <questiontext format="html">
      <text><![CDATA[<p dir="ltr"><img src="@@PLUGINFILE@@/my%20compass.png" alt="a compass" width="200"></p><p>Which way does a compass needle point?</p>]]></text>
      <file name="my compass.png" path="/" encoding="base64">)" + png + R"(</file>
    </questiontext>
    <single>true</single>
    <answer fraction="0" format="html"><text><![CDATA[<p>South</p>]]></text><feedback format="html"><text>No</text></feedback></answer>
    <answer fraction="100" format="html"><text><![CDATA[<p>North</p>]]></text><feedback format="html"><text>Yes</text></feedback></answer>
    <answer fraction="-33.33333" format="html"><text>East</text></answer>
  </question>
  <question type="essay">
    <name><text>Describe</text></name>
    <questiontext format="html"><text>Describe a magnet.</text></questiontext>
  </question>
  <question type="matching">
    <name><text>Match</text></name>
    <questiontext format="html"><text>Match them.</text></questiontext>
    <subquestion format="html"><text>N</text><answer><text>north</text></answer></subquestion>
  </question>
  <question type="multichoice">
    <name><text>Two right</text></name>
    <questiontext format="html"><text>Which are magnetic?</text></questiontext>
    <single>false</single>
    <answer fraction="50"><text>Iron</text></answer>
    <answer fraction="50"><text>Nickel</text></answer>
    <answer fraction="-100"><text>Copper</text></answer>
  </question>
  <question type="essay">
    <name><text>Explain</text></name>
    <questiontext format="html"><text>Explain a field.</text></questiontext>
  </question>
  <question type="multichoice">
    <name><text>Six</text></name>
    <questiontext format="plain_text"><text>Pick one</text></questiontext>
    <answer fraction="100"><text>1</text></answer><answer fraction="0"><text>2</text></answer>
    <answer fraction="0"><text>3</text></answer><answer fraction="0"><text>4</text></answer>
    <answer fraction="0"><text>5</text></answer><answer fraction="0"><text>6</text></answer>
  </question>
  <question type="multichoice">
    <name><text>Plain</text></name>
    <questiontext format="plain_text"><text>Is 2 &lt; 3 &amp; 3 &gt; 2?
Say which.</text></questiontext>
    <single>false</single>
    <answer fraction="100"><text>Yes</text></answer>
    <answer fraction="0"><text>No</text></answer>
    <answer fraction="0"><text>   </text></answer>
    <tags><tag><text>electricity</text></tag><tag><text>Chemistry</text></tag></tags>
  </question>
</quiz>
)";
}

} // namespace

class TestExchange : public QObject {
    Q_OBJECT
private slots:
    void topicNames();
    void sampleBankRoundTrip_data();
    void sampleBankRoundTrip();
    void giftEscapesSpecialCharacters_data();
    void giftEscapesSpecialCharacters();
    void giftWritesOneBlockPerQuestion();
    void moodleWritesMultichoice();
    void exportsLeaveOutWhatPlatformsCannotAsk();
    void moodleImportSkipsAndReports();
    void moodleOlderPictureLayout();
    void giftImportSkipsAndReports();
    void refusedFiles_data();
    void refusedFiles();
    void importedPicturesStoredSafely();
    void commandLine();
};

// Names are trimmed and found by index; an index with no name reads as Topic area N, and that text
// maps back to N. Lookup by name ignores case; an unknown name, an empty one and Topic area 256
// give -1.
void TestExchange::topicNames() {
    const TTopicNames names(QStringList{"Earth and space", "Heat/temperature", " Light "});
    QCOMPARE(names.NameOf(1), QStringLiteral("Heat/temperature"));
    QCOMPARE(names.NameOf(2), QStringLiteral("Light"));
    QCOMPARE(names.NameOf(12), QStringLiteral("Topic area 12"));
    QCOMPARE(names.AreaOf("earth AND space"), 0);
    QCOMPARE(names.AreaOf("light"), 2);
    QCOMPARE(names.AreaOf("Topic area 12"), 12);
    QCOMPARE(names.AreaOf("Topic area 256"), -1);
    QCOMPARE(names.AreaOf("Chemistry"), -1);
    QCOMPARE(names.AreaOf(""), -1);
}

void TestExchange::sampleBankRoundTrip_data() {
    QTest::addColumn<bool>("moodle");
    QTest::newRow("Moodle XML") << true;
    QTest::newRow("GIFT") << false;
}

void TestExchange::sampleBankRoundTrip() {
    QFETCH(bool, moodle);
    const std::vector<TMCQuestion> bank = SampleBank();
    QVERIFY(bank.size() > 100);
    // A name with a slash and an area the list does not name must come back too.
    std::vector<TMCQuestion> questions = bank;
    // CRLF in the text, an empty answer B with C right, and area 40, which the list does not name.
    questions.push_back(Question("Two areas, one unnamed\r\nand a second line", {"a", "", "c"}, 2, {1, 40}));
    questions.push_back(Question("No topic area", {"x", "y"}, 1));
    QStringList lines = SampleTopics().Lines();
    // Area 7 renamed so a name containing a slash must survive the category path written for it.
    lines[7] = QStringLiteral("Heat/temperature");
    const TTopicNames names(lines);

    TExportReport report;
    // Every question must be written: none has an unset right answer or fewer than two answers.
    const QByteArray bytes = moodle ? MoodleXmlBytes(Pointers(questions), names, SamplePicture, &report)
                                    : GiftBytes(Pointers(questions), names, &report);
    QCOMPARE(report.Written, int(questions.size()));
    QCOMPARE(report.LeftOut(), 0);
    QVERIFY(report.MissingPictures.isEmpty());

    // The name has no extension, so the format must be detected from the bytes.
    const TImportResult back = ReadExchangeBytes(bytes, "bank", names);
    QCOMPARE(back.Format, moodle ? QStringLiteral("Moodle XML") : QStringLiteral("GIFT"));
    QCOMPARE(back.SkippedCount(), 0);
    QCOMPARE(back.UnknownTopics, QStringList());
    QCOMPARE(back.Questions.size(), questions.size());
    for (std::size_t i = 0; i < questions.size(); ++i) {
        const TMCQuestion& a = questions[i];
        const TMCQuestion& b = back.Questions[i];
        QCOMPARE(b.Text, a.Text);
        QCOMPARE(b.Picture, a.Picture);
        QCOMPARE(b.TopicAreas, a.TopicAreas);
        // Platforms have no empty answer between two others: those close up.
        QStringList packed;
        // E.g. answers a, empty, c with C right pack to a, c and three empties with B right: the
        // right index moves from 2 to 1.
        int right = -1;
        for (int k = 0; k < a.Answers.size(); ++k)
            if (!a.Answers[k].isEmpty()) {
                if (k == a.CorrectAnswer)
                    right = int(packed.size());
                packed << a.Answers[k];
            }
        while (packed.size() < 5)
            packed << QString();
        QCOMPARE(b.Answers, packed);
        QCOMPARE(b.CorrectAnswer, right);
        // Only Moodle XML carries picture bytes, which must equal the file in the images folder.
        if (moodle && !a.Picture.isEmpty())
            QCOMPARE(back.Pictures.at(a.Picture), *SamplePicture(a.Picture));
    }
    // For the sample bank itself nothing closes up: every question comes back as it was.
    for (std::size_t i = 0; i < bank.size(); ++i) {
        QCOMPARE(back.Questions[i].Answers, bank[i].Answers);
        QCOMPARE(back.Questions[i].CorrectAnswer, bank[i].CorrectAnswer);
    }
    // GIFT carries a picture's name in the text but never its bytes.
    if (!moodle)
        QVERIFY(back.Pictures.empty());
}

// Each GIFT control character gets a backslash, and a CRLF break becomes a backslash and n. E.g.
// C:\data becomes C\:\\data: the colon escaped, the backslash doubled.
void TestExchange::giftEscapesSpecialCharacters_data() {
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("tilde") << "a~b" << "a\\~b";
    QTest::newRow("equals") << "v = s/t" << "v \\= s/t";
    QTest::newRow("hash") << "#1" << "\\#1";
    QTest::newRow("open brace") << "{x" << "\\{x";
    QTest::newRow("close brace") << "x}" << "x\\}";
    QTest::newRow("colon") << "Ratio 1:2" << "Ratio 1\\:2";
    QTest::newRow("backslash") << "C:\\data" << "C\\:\\\\data";
    QTest::newRow("escape-looking text") << "\\n is not a break" << "\\\\n is not a break";
    QTest::newRow("line break") << "one\r\ntwo" << "one\\ntwo";
    QTest::newRow("all at once") << "~=#{}:\\" << "\\~\\=\\#\\{\\}\\:\\\\";
}

void TestExchange::giftEscapesSpecialCharacters() {
    QFETCH(QString, raw);
    QFETCH(QString, escaped);
    QCOMPARE(GiftEscaped(raw), escaped);
    // In the text and in every answer, and back again unchanged.
    const TMCQuestion q = Question("Q " + raw, {"right " + raw, raw + " wrong", "::" + raw}, 0, {0});
    const QByteArray bytes = GiftBytes({&q}, SampleTopics());
    const QString file = QString::fromUtf8(bytes);
    // Each question is written as ::name::[html]text{ with the right answer after = and wrong ones
    // after ~, each on its own line.
    QVERIFY2(file.contains("::[html]Q " + escaped + "{\n"), qPrintable(file));
    QVERIFY(file.contains("\n=right " + escaped + "\n"));
    QVERIFY(file.contains("\n~" + escaped + " wrong\n"));
    QVERIFY(file.contains("\n~\\:\\:" + escaped + "\n"));
    // Unescaping must restore the raw text and all answers, padded empties included.
    const TImportResult back = ReadGift(file, "bank.txt", SampleTopics());
    QCOMPARE(back.Questions.size(), std::size_t(1));
    QCOMPARE(back.Questions[0].Text, q.Text);
    QCOMPARE(back.Questions[0].Answers, q.Answers);
    QCOMPARE(back.Questions[0].CorrectAnswer, 0);
}

void TestExchange::giftWritesOneBlockPerQuestion() {
    // Expected output in full: a $CATEGORY line when the first topic area changes, a comment
    // naming the areas only for the question with two, the name taken from the text, the picture
    // as an img tag with its = signs escaped, the empty third answer dropped, and > written as
    // &gt; because text is given as html.
    TMCQuestion moon = Question("What is the Moon?", {"A star", "A satellite", "", "A planet"}, 1, {0});
    moon.Picture = "moonphase.png";
    const TMCQuestion both = Question("Which uses a magnet?", {"A compass", "A candle"}, 0, {1, 2});
    const TMCQuestion arrow = Question("Energy in a lamp", {"electrical -> light", "light -> electrical"}, 0, {1});
    const QString file = QString::fromUtf8(GiftBytes({&moon, &both, &arrow}, SampleTopics()));
    QCOMPARE(file, QStringLiteral(
                       "$CATEGORY: $course$/top/Earth and space\n\n"
                       "::What is the Moon?::[html]<p><img src\\=\"moonphase.png\" alt\\=\"\" /></p>What is the Moon?{\n"
                       "~A star\n=A satellite\n~A planet\n}\n\n"
                       "$CATEGORY: $course$/top/Magnetism\n\n"
                       "// Quarvel topic areas: Magnetism; Electricity\n"
                       "::Which uses a magnet?::[html]Which uses a magnet?{\n=A compass\n~A candle\n}\n\n"
                       "::Energy in a lamp::[html]Energy in a lamp{\n=electrical -&gt; light\n~light -&gt; electrical\n}\n\n"));
}

void TestExchange::moodleWritesMultichoice() {
    // The picture's bytes are embedded base64 under its own name, with the img src pointing at
    // @@PLUGINFILE@@; the html text is escaped as XML entities, not wrapped in CDATA.
    TMCQuestion moon = Question("What is the <i>Moon</i>?", {"A star", "", "A satellite"}, 2, {0, 3});
    moon.Picture = "moonphase.png";
    const QByteArray bytes = MoodleXmlBytes({&moon}, SampleTopics(), SamplePicture);
    const QString xml = QString::fromUtf8(bytes);
    QVERIFY(xml.contains("<question type=\"category\">\n    <category>\n      <text>$course$/top/Earth and space</text>"));
    QVERIFY(xml.contains("<question type=\"multichoice\">"));
    QVERIFY2(xml.contains("<text>&lt;p&gt;&lt;img src=&quot;@@PLUGINFILE@@/moonphase.png&quot; alt=&quot;&quot; /&gt;&lt;/p&gt;"
                          "&lt;p&gt;What is the &lt;i&gt;Moon&lt;/i&gt;?&lt;/p&gt;</text>"),
             qPrintable(xml));
    QVERIFY(xml.contains("<file name=\"moonphase.png\" path=\"/\" encoding=\"base64\">" +
                         QString::fromLatin1(SamplePicture("moonphase.png")->toBase64()) + "</file>"));
    QVERIFY(xml.contains("<single>true</single>"));
    // Answers keep their letter order because shuffling is turned off.
    QVERIFY(xml.contains("<shuffleanswers>false</shuffleanswers>"));
    // Answers in letter order, the empty B left out, one at 100.
    const qsizetype star = xml.indexOf("<answer fraction=\"0\" format=\"html\">\n      <text>A star</text>");
    const qsizetype satellite = xml.indexOf("<answer fraction=\"100\" format=\"html\">\n      <text>A satellite</text>");
    QVERIFY(star > 0 && satellite > star);
    // The count covers the whole file, so no other answer element is written.
    QCOMPARE(xml.count("<answer "), 2);
    // One tag per topic area, by name.
    QVERIFY(xml.contains("<tags>\n      <tag>\n        <text>Earth and space</text>\n      </tag>\n      <tag>\n"
                         "        <text>Light</text>"));
}

void TestExchange::exportsLeaveOutWhatPlatformsCannotAsk() {
    // Only Fine can be written: Unset has -1 and On an empty answer points at the empty B, both
    // counted as no right answer; One answer has a single filled answer, counted as too few.
    // Fine's picture name has no file.
    TMCQuestion fine = Question("Fine", {"a", "b"}, 1, {0});
    fine.Picture = "nothere.png";
    const TMCQuestion unset = Question("Unset", {"a", "b"}, -1);
    const TMCQuestion onEmpty = Question("On an empty answer", {"a", "", "c"}, 1);
    const TMCQuestion single = Question("One answer", {"", "only"}, 1);
    for (bool moodle : {true, false}) {
        TExportReport report;
        const std::vector<const TMCQuestion*> list{&fine, &unset, &onEmpty, &single};
        const QByteArray bytes = moodle ? MoodleXmlBytes(list, SampleTopics(), SamplePicture, &report)
                                        : GiftBytes(list, SampleTopics(), &report);
        QCOMPARE(report.Written, 1);
        QCOMPARE(report.NoRightAnswer, 2);
        QCOMPARE(report.TooFewAnswers, 1);
        // Only the Moodle writer looks up picture bytes, so only it lists the missing name.
        QCOMPARE(report.MissingPictures, moodle ? QStringList{"nothere.png"} : QStringList());
        const TImportResult back = ReadExchangeBytes(bytes, "x", SampleTopics());
        QCOMPARE(back.Questions.size(), std::size_t(1));
        QCOMPARE(back.Questions[0].Text, QStringLiteral("Fine"));
        // The picture name is written without bytes and comes back on import.
        QCOMPARE(back.Questions[0].Picture, QStringLiteral("nothere.png"));
        // Report lines are joined with CRLF; the picture line appears only for Moodle.
        const QString expected =
            QStringLiteral("Exported 1 question to bank.x.\r\n"
                           "Left out 3 questions that a platform cannot take as multiple choice:\r\n"
                           "- no right answer chosen: 2\r\n- fewer than two answers: 1") +
            (moodle ? QStringLiteral("\r\nPictures not found in the images folder (named, not included): nothere.png")
                    : QString());
        QCOMPARE(report.Text("bank.x"), expected);
    }
}

void TestExchange::moodleImportSkipsAndReports() {
    // The compass text loses its paragraphs and img tag; the picture keeps the file element's name
    // with its space; html answers become plain text, and the negative fraction is just a wrong
    // answer.
    const TImportResult r = ReadExchangeBytes(MixedMoodleFile(), "year8.xml", SampleTopics());
    QCOMPARE(r.Format, QStringLiteral("Moodle XML"));
    QCOMPARE(r.Questions.size(), std::size_t(2));
    const TMCQuestion& compass = r.Questions[0];
    QCOMPARE(compass.Text, QStringLiteral("Which way does a compass needle point?"));
    QCOMPARE(compass.Picture, QStringLiteral("my compass.png"));
    QCOMPARE(r.Pictures.at("my compass.png"), ReadAll(kContent + "/questions/images/compass.png"));
    QCOMPARE(compass.Answers, (QStringList{"South", "North", "East", "", ""}));
    QCOMPARE(compass.CorrectAnswer, 1);
    TTopicSet magnetism;
    magnetism.set(1);
    QCOMPARE(compass.TopicAreas, magnetism); // from the category
    const TMCQuestion& plain = r.Questions[1];
    // Plain text comes back as html: entities kept escaped, the break as CRLF, and the
    // whitespace-only third answer as empty.
    QCOMPARE(plain.Text, QStringLiteral("Is 2 &lt; 3 &amp; 3 &gt; 2?\r\nSay which."));
    QCOMPARE(plain.Answers, (QStringList{"Yes", "No", "", "", ""}));
    TTopicSet electricity;
    electricity.set(2);
    QCOMPARE(plain.TopicAreas, electricity); // from its tag, not the category
    // Five skipped: two essays, a matching, the two-right question and the six-answer one. The tag
    // electricity matches Electricity despite case; Chemistry names no area and is listed.
    QCOMPARE(r.SkippedCount(), 5);
    QCOMPARE(r.Text("year8.xml"),
             QStringLiteral("Imported 2 questions from year8.xml.\r\n"
                            "Skipped 5 questions (the tests ask multiple-choice questions with one right answer "
                            "and at most five answers):\r\n"
                            "- essay, not multiple choice: 2\r\n"
                            "- matching, not multiple choice: 1\r\n"
                            "- multiple choice with more than one right answer: 1\r\n"
                            "- multiple choice with more than five answers: 1\r\n"
                            "Categories and tags that are not topic areas of the topic list, left out: Chemistry"));
}

void TestExchange::moodleOlderPictureLayout() {
    // An older layout: the picture as an image path with its bytes in image_base64, and no format
    // attribute on the text.
    const QByteArray file = "<quiz><question type=\"multichoice\"><questiontext><text>Old one</text></questiontext>"
                            "<image>pics/old.gif</image><image_base64>b2xkIHBpY3R1cmU=</image_base64>"
                            "<answer fraction=\"100\"><text>yes</text></answer>"
                            "<answer fraction=\"0\"><text>no</text></answer></question></quiz>";
    const TImportResult r = ReadMoodleXml(file, "old.xml", SampleTopics());
    QCOMPARE(r.Questions.size(), std::size_t(1));
    QCOMPARE(r.Questions[0].Text, QStringLiteral("Old one"));
    // Only the last segment of the image path is kept as the picture name.
    QCOMPARE(r.Questions[0].Picture, QStringLiteral("old.gif"));
    QCOMPARE(r.Pictures.at("old.gif"), QByteArray("old picture"));
}

void TestExchange::giftImportSkipsAndReports() {
    // Ten blocks after the comment and category line: three are taken and seven skipped, one of
    // each kind in the report.
    const QByteArray gift = "// A bank from a platform\n"
                            "$CATEGORY: $course$/top/Light\n"
                            "\n"
                            "::Mirror::What does a plane mirror do to light? {\n"
                            "  ~%-50%Absorbs it#No.\n"
                            "  =Reflects it#Yes.\n"
                            "  ~Bends it\n"
                            "####Mirrors reflect.}\n"
                            "\n"
                            "Light travels {~slower =faster} than sound.\n"
                            "\n"
                            "[plain]Is a < b? {\n=Yes\n~No\n}\n"
                            "\n"
                            "Describe a rainbow. {}\n"
                            "\n"
                            "The Sun is a star. {T}\n"
                            "\n"
                            "Match. {=red -> long =blue -> short}\n"
                            "\n"
                            "Name the colour of the sky. {=blue =azure}\n"
                            "\n"
                            "Speed of light in km/s? {#300000:1000}\n"
                            "\n"
                            "Pick two. {~%50%one ~%50%two ~three}\n"
                            "\n"
                            "Just some words for the class.\n";
    const TImportResult r = ReadExchangeBytes(gift, "light.txt", SampleTopics());
    QCOMPARE(r.Format, QStringLiteral("GIFT"));
    QCOMPARE(r.Questions.size(), std::size_t(3));
    // Weights in %...% and feedback after # or #### are dropped; a -50% answer counts as wrong.
    QCOMPARE(r.Questions[0].Text, QStringLiteral("What does a plane mirror do to light?"));
    QCOMPARE(r.Questions[0].Answers, (QStringList{"Absorbs it", "Reflects it", "Bends it", "", ""}));
    QCOMPARE(r.Questions[0].CorrectAnswer, 1);
    QVERIFY(r.Questions[0].TopicAreas.test(3));
    // Answers set inside the sentence leave a blank of five underscores; the right one, faster, is
    // index 1.
    QCOMPARE(r.Questions[1].Text, QStringLiteral("Light travels _____ than sound."));
    QCOMPARE(r.Questions[1].CorrectAnswer, 1);
    // Text marked [plain] is html-escaped on import.
    QCOMPARE(r.Questions[2].Text, QStringLiteral("Is a &lt; b?"));
    // A GIFT file may start with markup and still be GIFT.
    const TImportResult bold = ReadExchangeBytes("<b>Which</b> is a metal? {=iron ~wood}", "b.txt", SampleTopics());
    QCOMPARE(bold.Format, QStringLiteral("GIFT"));
    QCOMPARE(bold.Questions.size(), std::size_t(1));
    QCOMPARE(bold.Questions[0].Text, QStringLiteral("<b>Which</b> is a metal?"));
    // Skips by kind: {} essay, {T} true/false, -> pairs matching, only = answers short answer, #
    // numerical, two 50% weights more than one right, and the last line, with no braces, a
    // description.
    QCOMPARE(r.Text("light.txt"),
             QStringLiteral("Imported 3 questions from light.txt.\r\n"
                            "Skipped 7 questions (the tests ask multiple-choice questions with one right answer "
                            "and at most five answers):\r\n"
                            "- essay, not multiple choice: 1\r\n"
                            "- true/false, not multiple choice: 1\r\n"
                            "- matching, not multiple choice: 1\r\n"
                            "- short answer, not multiple choice: 1\r\n"
                            "- numerical, not multiple choice: 1\r\n"
                            "- multiple choice with more than one right answer: 1\r\n"
                            "- description, not a question: 1"));
}

void TestExchange::refusedFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    const QByteArray mixed = MixedMoodleFile();
    // Only the start of each message is compared: file name, CRLF and the reason, without any
    // parser detail after it.
    QTest::newRow("Moodle XML cut short") << mixed.left(mixed.size() / 2)
                                          << "bank.xml\r\nThis Moodle XML file cannot be read: ";
    QTest::newRow("Moodle XML cut at the end") << mixed.left(mixed.lastIndexOf("</quiz>"))
                                               << "bank.xml\r\nThis Moodle XML file cannot be read: ";
    QTest::newRow("garbage after the quiz") << mixed + "<quiz></quiz>"
                                            << "bank.xml\r\nThis Moodle XML file cannot be read: ";
    // Judged by its leading tag, so the braces inside do not make it GIFT.
    QTest::newRow("a web page") << QByteArray("<!DOCTYPE html><html><body><p>{=a ~b}</p></body></html>")
                                << "bank.xml\r\nThis is not a Moodle XML file: it starts with <html>, not <quiz>.";
    QTest::newRow("another XML file") << QByteArray("<?xml version=\"1.0\"?>\n<quiz2><question/></quiz2>")
                                      << "bank.xml\r\nThis is not a Moodle XML file: it starts with <quiz2>, not <quiz>.";
    QTest::newRow("GIFT cut short") << QByteArray("::a::Is it? {=yes ~no}\n\n::b::What? {\n=this\n~th")
                                    << "bank.xml\r\nThis GIFT file cannot be read: the question at line 3 has no "
                                       "closing \"}\".";
    QTest::newRow("plain text") << QByteArray("Dear parents,\n\nThe trip is on Friday.\n")
                                << "bank.xml\r\nThis is not a GIFT file: it holds no question with answers in { }.";
    // Empty bytes get the same message as plain text without braces.
    QTest::newRow("empty") << QByteArray()
                           << "bank.xml\r\nThis is not a GIFT file: it holds no question with answers in { }.";
    // A PNG is neither XML nor text with braces.
    QTest::newRow("a picture") << ReadAll(kContent + "/questions/images/compass.png")
                               << "bank.xml\r\nThis is not a Moodle XML or GIFT file.";
    // Eight header bytes the reader recognises as the application's own question file; the message
    // points to Import instead.
    QTest::newRow("a question file")
        << QByteArray("\x69\x2F\x01\x00\x00\x00\x00\x00", 8)
        << "bank.xml\r\nThis is a question file, not a Moodle XML or GIFT file: use Import.. to add its questions.";
}

void TestExchange::refusedFiles() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const QString got = Refusal(bytes);
    QVERIFY2(got.startsWith(message), qPrintable(got));
}

void TestExchange::importedPicturesStoredSafely() {
    QTemporaryDir dir;
    // The images folder does not exist yet; the first store must create it.
    const QString images = dir.path() + "/images";
    QCOMPARE(StoreImportedPicture(images, "moon.png", "one"), QStringLiteral("moon.png"));
    QCOMPARE(ReadAll(images + "/moon.png"), QByteArray("one"));
    // The same picture again is not copied twice; another of that name does not replace it.
    QCOMPARE(StoreImportedPicture(images, "MOON.png", "one"), QStringLiteral("moon.png"));
    QCOMPARE(StoreImportedPicture(images, "Moon.png", "two"), QStringLiteral("Moon-2.png"));
    QCOMPARE(ReadAll(images + "/moon.png"), QByteArray("one"));
    QCOMPARE(ReadAll(images + "/Moon-2.png"), QByteArray("two"));
    // A name from a file never leads out of the folder.
    QCOMPARE(StoreImportedPicture(images, "../../evil.png", "x"), QStringLiteral("evil.png"));
    // Folder parts are stripped, so the file lands as evil.png inside images and nothing is
    // written beside it.
    QVERIFY(!QFile::exists(dir.path() + "/evil.png"));
    QString why;
    // Nothing is left after stripping, so the result is empty and why gets a reason.
    QCOMPARE(StoreImportedPicture(images, "..", "x", &why), QString());
    QVERIFY(!why.isEmpty());
    // Backslash separators are stripped too, leaving the last part.
    QCOMPARE(SafePictureName("C:\\pics\\a.png"), QStringLiteral("a.png"));
}

void TestExchange::commandLine() {
    // Builds a questions folder with the topic list and each picture the bank names, copied once
    // per name, then writes the bank as a question file.
    QTemporaryDir dir;
    const QString folder = dir.path() + "/questions";
    QDir().mkpath(folder + "/images");
    QFile::copy(kContent + "/questions/test-topics.txt", folder + "/test-topics.txt");
    const std::vector<TMCQuestion> bank = SampleBank();
    for (const TMCQuestion& q : bank)
        if (!q.Picture.isEmpty() && !QFile::exists(folder + "/images/" + q.Picture))
            QFile::copy(kContent + "/questions/images/" + q.Picture, folder + "/images/" + q.Picture);
    QVERIFY(WriteQuestionFile(folder + "/mctest.umq", bank));
    // Runs the tool as a separate process for up to 30 seconds; standard output and error are
    // joined into one string, and the exit code is stored only when the process finished.
    auto run = [](const QStringList& args, int* status = nullptr) {
        QProcess tool;
        tool.start(QUARVEL_QUESTIONS_TOOL, args);
        if (!tool.waitForFinished(30000))
            return QString("(did not finish)");
        if (status)
            *status = tool.exitCode();
        return QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
    };
    int status = -1;
    QString out = run({"export-moodle", folder + "/mctest.umq", dir.path() + "/bank.xml"}, &status);
    QCOMPARE(status, 0);
    // The tool ends its lines with a plain newline, unlike the CRLF of the report texts.
    QCOMPARE(out, QStringLiteral("Exported %1 questions to bank.xml.\n").arg(bank.size()));
    out = run({"export-gift", folder + "/mctest.umq", dir.path() + "/bank.txt"}, &status);
    QCOMPARE(status, 0);
    QVERIFY(out.startsWith("Exported"));

    // Back in, into a new file of another folder, pictures and all.
    const QString other = dir.path() + "/other";
    // The other folder gets its own topic list; imported pictures go to its images folder.
    QDir().mkpath(other);
    QFile::copy(folder + "/test-topics.txt", other + "/test-topics.txt");
    out = run({"import", dir.path() + "/bank.xml", other + "/from-moodle.umq"}, &status);
    QCOMPARE(status, 0);
    QCOMPARE(out, QStringLiteral("Imported %1 questions from bank.xml.\n").arg(bank.size()));
    const auto moodle = ReadQuestionFile(other + "/from-moodle.umq", TReader::Vantrel);
    QCOMPARE(moodle.size(), bank.size());
    // Pictures may be renamed on import, so bytes are compared through each question's own picture
    // name.
    for (std::size_t i = 0; i < bank.size(); ++i) {
        QCOMPARE(moodle[i].Text, bank[i].Text);
        QCOMPARE(moodle[i].TopicAreas, bank[i].TopicAreas);
        if (!bank[i].Picture.isEmpty())
            QCOMPARE(ReadAll(other + "/images/" + moodle[i].Picture), ReadAll(folder + "/images/" + bank[i].Picture));
    }
    // A second import adds to the file.
    out = run({"import", dir.path() + "/bank.txt", other + "/from-moodle.umq"}, &status);
    QCOMPARE(status, 0);
    // Importing the GIFT export into the same file appends, doubling the count.
    QCOMPARE(ReadQuestionFile(other + "/from-moodle.umq", TReader::Vantrel).size(), 2 * bank.size());

    // A refused file: status 1, the reason, and the question file untouched.
    const QByteArray before = ReadAll(other + "/from-moodle.umq");
    WriteAll(dir.path() + "/cut.xml", ReadAll(dir.path() + "/bank.xml").left(5000));
    out = run({"import", dir.path() + "/cut.xml", other + "/from-moodle.umq"}, &status);
    QCOMPARE(status, 1);
    QVERIFY2(out.startsWith("quarvel-questions: cut.xml: This Moodle XML file cannot be read"), qPrintable(out));
    QCOMPARE(ReadAll(other + "/from-moodle.umq"), before);
}

QTEST_GUILESS_MAIN(TestExchange)
#include "tst_exchange.moc"
