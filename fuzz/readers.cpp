/*
 * Runs one fuzz input through each reader of outside data, either as bytes or as a file written
 * into a scratch folder that belongs to this process. Each run then uses whatever the reader
 * accepted in the way the programs would. FUZZ_CHECK enforces the promises and aborts on a broken
 * one, so the fuzzer keeps that input. Refusable swallows only the three error types the readers
 * throw to refuse an input, so any other exception escapes and counts as a failure. Targets pairs
 * each run function with the name that selects it. The scratch folder is shared by every input, so
 * each fixed file name is overwritten on every run.
 */
#include "fuzz/readers.h"

#include "browser/topicindex.h"
#include "common/inifile.h"
#include "common/lestream.h"
#include "editor/editdoc.h"
#include "questions/questions.h"
#include "scene/material.h"
#include "scene/solids.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace quarvel::fuzz {

namespace {

// A broken promise of a reader: stop, so the fuzzer keeps the input.
#define FUZZ_CHECK(cond)                                                                           \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            std::fprintf(stderr, "check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__);        \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

// Truncate matters because the same names are reused for every input: a shorter input would
// otherwise keep the tail of a longer earlier one. Failing to write aborts, because the reader
// would then be fed other bytes than the fuzzer's.
QString WriteScratch(const QString& name, const QByteArray& bytes) {
    const QString path = ScratchFolder() + QLatin1Char('/') + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::abort();
    }
    return path;
}

// Equal only when both lists have the same length and every question matches the one at the same
// position in these five fields; order counts.
bool SameQuestions(const std::vector<TMCQuestion>& a, const std::vector<TMCQuestion>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].Text != b[i].Text || a[i].Answers != b[i].Answers || a[i].CorrectAnswer != b[i].CorrectAnswer ||
            a[i].Picture != b[i].Picture || a[i].TopicAreas != b[i].TopicAreas)
            return false;
    return true;
}

// What a window does with a question it read: its page, its printed entry
// and its XML; and the file written from the list reads back the same.
void UseQuestions(const std::vector<TMCQuestion>& questions) {
    QStringList xml;
    int number = 0;
    for (const TMCQuestion& q : questions) {
        ++number;
        FUZZ_CHECK(!QuestionPage(q, number).isEmpty());
        FUZZ_CHECK(!PrintEntry(q, number).isEmpty());
        XmlEntry(q, xml);
        // Each letter gets a fresh copy made with Assign, so the two CheckAnswer calls never run
        // on the same object.
        for (const QString& letter : {QStringLiteral("A"), QStringLiteral("E")}) {
            TMCQuestion copy;
            copy.Assign(&q);
            copy.CheckAnswer(letter);
        }
    }
    // Round trip: the bytes written from the accepted list, read again by Vantrel's reader, must
    // give back an equal list.
    const QByteArray written = QuestionFileBytes(questions);
    FUZZ_CHECK(SameQuestions(ReadQuestionBytes(written, QStringLiteral("again.umq"), TReader::Vantrel), questions));
}

// Runs `read` and treats the three refusal errors as a normal outcome; any other exception
// propagates out of the target.
template <typename F>
void Refusable(F&& read) {
    try {
        read();
    } catch (const EStreamError&) {
    } catch (const EBadFile&) {
    } catch (const EBadIndexFile&) {
    }
}

} // namespace

// The folder is created once per process because of the static, and QTemporaryDir removes it at
// exit. The XXXXXX becomes a unique suffix, so parallel fuzzer processes do not share files.
QString ScratchFolder() {
    // In memory where the system has it: a disk would slow every input down.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/quarvel-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/quarvel-fuzz-XXXXXX"));
    return dir.path();
}

void RunIndex(const QByteArray& input) {
    Refusable([&] {
        TEWBHTMLIndex index;
        index.LoadFromBytes(input);
        // The HTML may be empty only when nothing was read: any heading must produce markup.
        FUZZ_CHECK(!index.GetHTML().isEmpty() || index.Headings.isEmpty());
        // The link of the first child of the first heading that has children; it stays empty when
        // no heading has any.
        QString firstLink;
        for (const TEWBHeading& h : index.Headings)
            if (!h.Children.isEmpty() && firstLink.isEmpty())
                firstLink = h.Children.first().Link;
        const int count = int(index.Headings.size());
        // Only the first eight headings are toggled, which bounds the work per input; with three
        // headings, headings 0, 1 and 2 are toggled.
        for (int i = 0; i < std::min(count, 8); ++i)
            index.ToggleHeading(i);
        index.ExpandAll();
        index.GetHTML();
        if (!firstLink.isEmpty()) {
            index.SelectPage(firstLink);
            // A link taken from the index must be found in it again.
            FUZZ_CHECK(index.HeadingOfPage(firstLink) >= 0);
        }
        index.CollapseAll();
        // What is saved reads back the same, in the current layout.
        TEWBHTMLIndex again;
        again.LoadFromBytes(index.SaveToBytes());
        // Sizes are checked first: FUZZ_CHECK aborts on a mismatch, so the indexing of
        // again.Headings below stays in range.
        FUZZ_CHECK(again.Headings.size() == index.Headings.size());
        for (int i = 0; i < count; ++i) {
            FUZZ_CHECK(again.Headings[i].Title == index.Headings[i].Title);
            FUZZ_CHECK(again.Headings[i].Tag == index.Headings[i].Tag);
            FUZZ_CHECK(again.Headings[i].Children.size() == index.Headings[i].Children.size());
            for (int c = 0; c < index.Headings[i].Children.size(); ++c)
                FUZZ_CHECK(again.Headings[i].Children[c].Link == index.Headings[i].Children[c].Link);
        }
    });
}

void RunQuestions(const QByteArray& input) {
    // Each reader runs in its own Refusable, so a refusal by one does not skip the others.
    Refusable([&] { UseQuestions(ReadQuestionBytes(input, QStringLiteral("mctest.umq"), TReader::Vantrel)); });
    // Prelox's Open and Import read the same way.
    Refusable([&] { UseQuestions(ReadQuestionBytes(input, QStringLiteral("mctest.umq"), TReader::Prelox)); });
    // The legacy reader takes a path, so the input is written out first.
    const QString path = WriteScratch(QStringLiteral("old.umq"), input);
    Refusable([&] { UseQuestions(ReadLegacyQuestionFile(path)); });
}

void RunVantrelIni(const QByteArray& input) {
    // The parsed file is queried directly; the values returned are discarded, only the lookups are
    // exercised.
    const TIniFile parsed = TIniFile::Parse(input);
    parsed.ReadString(QStringLiteral("testpath"), QStringLiteral("path"), QString());
    parsed.ReadBool(QStringLiteral("trolley"), QStringLiteral("error"), false);
    const QString root = ScratchFolder() + QStringLiteral("/ini");
    // WriteScratch creates no folders and aborts when it cannot open the file, so the ini folder
    // must exist first.
    QDir().mkpath(root);
    WriteScratch(QStringLiteral("ini/vantrel.ini"), input);
    const TVantrelIni ini = ReadVantrelIni(root);
    // Whatever the input, the result must be usable: the question folder ends in a slash and the
    // test file path is set.
    FUZZ_CHECK(ini.QuestionFolder.endsWith(QLatin1Char('/')));
    FUZZ_CHECK(!ini.TestFilePath.isEmpty());
}

void RunTopicList(const QByteArray& input) {
    // The decoded text is discarded; only the decoding is exercised.
    DecodeTextFile(input);
    const QStringList lines = ReadTopicList(WriteScratch(QStringLiteral("test-topics.txt"), input));
    for (const QString& line : lines)
        FUZZ_CHECK(!line.contains(QLatin1Char('\n')));
}

void RunMesh3ds(const QByteArray& input) {
    TFreeForm form;
    const bool loaded = form.LoadFromFile(WriteScratch(QStringLiteral("mesh.3ds"), input));
    // The scale is set before the geometry is read, so the checks see the scaled mesh.
    form.SetMeshScale(2);
    const TMesh& mesh = form.Geometry();
    // The loader's answer must agree with the geometry: true exactly when there is at least one
    // triangle.
    FUZZ_CHECK(loaded == (mesh.TriangleCount() > 0));
    for (std::uint32_t index : mesh.Indices)
        FUZZ_CHECK(index < mesh.Positions.size());
}

void RunPicture(const QByteArray& input) {
    // Textures are read by their content, strips and panel pictures by
    // their name's extension first.
    TMaterial material;
    // The name has no extension, so the format can only come from the content.
    if (material.LoadTexture(WriteScratch(QStringLiteral("texture"), input)))
        FUZZ_CHECK(!material.Texture.isNull());
    // The same bytes under three extensions, each loaded as a strip would be.
    for (const char* name : {"strip.png", "strip.jpg", "strip.bmp"}) {
        QImage strip(WriteScratch(QString::fromLatin1(name), input));
        if (!strip.isNull())
            FUZZ_CHECK(!strip.scaled(64, 16).isNull()); // the strip drawn at its pane's width
    }
}

// The names by which a target is chosen.
QList<TTarget> Targets() {
    return {{"index", RunIndex},           {"questions", RunQuestions}, {"vantrelini", RunVantrelIni},
            {"topiclist", RunTopicList},   {"mesh3ds", RunMesh3ds},     {"picture", RunPicture}};
}

} // namespace quarvel::fuzz
