// quarvel-questions: question files for teachers and for the build.
//
//   quarvel-questions dump FILE            prints a question file of any layout as JSON
//   quarvel-questions build IN.json OUT.umq writes the current layout from that JSON
//   quarvel-questions export-moodle IN.umq OUT.xml [--topics FILE] [--images DIR]
//   quarvel-questions export-gift IN.umq OUT.txt [--topics FILE]
//   quarvel-questions import BANK OUT.umq [--topics FILE] [--images DIR]
//                                          adds a Moodle XML or GIFT bank's questions to
//                                          OUT.umq (made when missing)
// The topic list and the images folder default to those beside the .umq
// file (test-topics.txt, images/).
//
// The JSON is a list, in file order, of
//   {"topics": [int...], "correct": int, "text": string, "picture": string,
//    "answers": [string...], "legacy": [int, int, int, int]}
// in UTF-8, texts exactly as stored (line breaks included).

#include "common/contentpath.h"
#include "common/lestream.h"
#include "common/safefile.h"
#include "questions/exchange.h"
#include "questions/questions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

using namespace quarvel;

namespace {

// Every error path of the tool ends here. The message goes to stderr behind the tool's name and
// the process exits with status 1, so callers never get control back and need no error value of
// their own.
[[noreturn]] void Fail(const QString& message) {
    std::fprintf(stderr, "quarvel-questions: %s\n", qPrintable(message));
    std::exit(1);
}

// Reads the whole file into memory. A file that cannot be opened ends the tool through Fail,
// naming the path and the system's reason, so any returned array comes from a file that was
// opened, though it may be empty.
QByteArray ReadFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("cannot open %1: %2").arg(path, f.errorString()));
    return f.readAll();
}

// Turns a question into the JSON object described at the top of the file. The topic bitset becomes
// the ascending list of its set indices, so bits 3 and 17 give [3, 17]. The legacy values are
// copied in their stored order.
QJsonObject ToJson(const TMCQuestion& q) {
    QJsonArray topics;
    // Scans all 256 possible topic areas. FromJson accepts exactly the range 0 to 255, so whatever
    // dump prints, build can read back.
    for (int k = 0; k < 256; ++k)
        if (q.TopicAreas.test(std::size_t(k)))
            topics.append(k);
    QJsonArray legacy;
    for (std::int32_t v : q.LegacyValues)
        legacy.append(v);
    return {{QStringLiteral("topics"), topics},
            {QStringLiteral("correct"), q.CorrectAnswer},
            {QStringLiteral("text"), q.Text},
            {QStringLiteral("picture"), q.Picture},
            {QStringLiteral("answers"), QJsonArray::fromStringList(q.Answers)},
            {QStringLiteral("legacy"), legacy}};
}

// Builds a question from one JSON object. index counts from zero and is used only to number the
// question from 1 in messages. A missing key, or one of the wrong kind, among the four required
// keys ends the tool. picture and legacy are optional.
TMCQuestion FromJson(const QJsonObject& o, int index) {
    // Checks one key's kind and, on failure, stops the tool naming the key and the question
    // number.
    auto need = [&](const char* key, bool ok) {
        if (!ok)
            Fail(QStringLiteral("question %1: \"%2\" is missing or of the wrong kind").arg(index + 1).arg(QLatin1String(key)));
    };
    need("topics", o.value(QLatin1String("topics")).isArray());
    // JSON numbers are doubles in QJsonValue, so isDouble is also the check for this integer
    // field.
    need("correct", o.value(QLatin1String("correct")).isDouble());
    need("text", o.value(QLatin1String("text")).isString());
    need("answers", o.value(QLatin1String("answers")).isArray());
    TMCQuestion q;
    for (const QJsonValue& t : o.value(QLatin1String("topics")).toArray()) {
        // toInt(-1) turns a non-number into -1, so it fails the range check below instead of
        // quietly setting bit 0.
        const int k = t.toInt(-1);
        if (k < 0 || k > 255)
            Fail(QStringLiteral("question %1: topic areas run from 0 to 255").arg(index + 1));
        q.TopicAreas.set(std::size_t(k));
    }
    q.CorrectAnswer = o.value(QLatin1String("correct")).toInt();
    q.Text = o.value(QLatin1String("text")).toString();
    // A missing picture key gives an empty string, because toString of an undefined value returns
    // an empty QString.
    q.Picture = o.value(QLatin1String("picture")).toString();
    // Cleared first so that the answers come only from the JSON, whatever a freshly made question
    // already holds.
    q.Answers.clear();
    // An answer that is not a string becomes an empty string instead of failing.
    for (const QJsonValue& a : o.value(QLatin1String("answers")).toArray())
        q.Answers.append(a.toString());
    // A missing or non-array legacy value reads as an empty array, so the loop changes nothing.
    // Entries past the fourth are ignored, and fewer than four leave the remaining values as the
    // new question had them.
    const QJsonArray legacy = o.value(QLatin1String("legacy")).toArray();
    for (int i = 0; i < 4 && i < legacy.size(); ++i)
        q.LegacyValues[std::size_t(i)] = legacy[i].toInt();
    return q;
}

// Options after the two file names: --topics FILE, --images DIR.
struct TExchangeArgs {
    QString In, Out, Topics, Images;
};

// Takes args[1] and args[2] as the input and output files and scans the rest as option pairs. umq
// chooses whose folder supplies the defaults: export passes the input .umq, import passes the
// output .umq. Any other word ends the tool. Callers have already checked that there are at least
// three arguments.
TExchangeArgs ExchangeArgs(const QStringList& args, const QString& umq) {
    TExchangeArgs a{args[1], args[2], QString(), QString()};
    for (int i = 3; i < args.size(); ++i) {
        // The i + 1 bound sends a trailing --topics or --images with no value to the
        // unknown-option error, instead of reading past the end of the list.
        if (i + 1 < args.size() && args[i] == QLatin1String("--topics"))
            a.Topics = args[++i];
        else if (i + 1 < args.size() && args[i] == QLatin1String("--images"))
            a.Images = args[++i];
        else
            Fail(QStringLiteral("unknown option %1").arg(args[i]));
    }
    // absolutePath resolves a bare name such as bank.umq against the working folder, so the
    // defaults land beside the file wherever it was named from.
    const QString folder = QFileInfo(umq).absolutePath();
    if (a.Topics.isEmpty())
        a.Topics = folder + QStringLiteral("/test-topics.txt");
    if (a.Images.isEmpty())
        a.Images = folder + QStringLiteral("/images");
    return a;
}

// Turns CRLF pairs into plain newlines before printing, so report text that holds CRLF breaks
// prints with single line endings.
void Print(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    std::printf("%s\n", qPrintable(text));
}

// Reads a .umq file and writes it either as an XML bank (moodle true) or as GIFT text, then prints
// the exporter's report. list holds pointers into questions, so it must not outlive that vector or
// survive a change to it.
int Export(const QStringList& args, bool moodle) {
    const TExchangeArgs a = ExchangeArgs(args, args[1]);
    std::vector<TMCQuestion> questions;
    try {
        // Read errors arrive as exceptions. Their CRLF breaks become ": " so the message fits on
        // one stderr line.
        questions = ReadQuestionFile(a.In, TReader::Prelox);
    } catch (const std::exception& e) {
        Fail(QString::fromUtf8(e.what()).replace(QLatin1String("\r\n"), QLatin1String(": ")));
    }
    std::vector<const TMCQuestion*> list;
    for (const TMCQuestion& q : questions)
        list.push_back(&q);
    const TTopicNames names = TTopicNames::FromFile(a.Topics);
    TExportReport report;
    const QByteArray bytes =
        moodle ? MoodleXmlBytes(list, names,
                                [&](const QString& name) -> std::optional<QByteArray> {
                                    const QString path = ResolveContentPath(a.Images, name);
                                    QFile f(path);
                                    if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
                                        return std::nullopt;
                                    return f.readAll();
                                },
                                &report)
               : GiftBytes(list, names, &report);
    QString why;
    // WriteFileSafely puts the reason for a failure into why, and that reason becomes the tool's
    // error message.
    if (!WriteFileSafely(a.Out, bytes, &why))
        Fail(why);
    Print(report.Text(QFileInfo(a.Out).fileName()));
    return 0;
}

// Appends a bank's questions to the output .umq: the existing questions stay first, and the
// imported ones follow in bank order. Pictures the bank carries are stored in the images folder
// first, possibly under a new name, and each question's picture name is changed to the stored one.
int Import(const QStringList& args) {
    const TExchangeArgs a = ExchangeArgs(args, args[2]);
    std::vector<TMCQuestion> questions;
    TImportResult result;
    try {
        // The file is read whole before anything is written.
        if (QFileInfo::exists(a.Out))
            questions = ReadQuestionFile(a.Out, TReader::Prelox);
        result = ReadExchangeFile(a.In, TTopicNames::FromFile(a.Topics));
    } catch (const std::exception& e) {
        Fail(QString::fromUtf8(e.what()).replace(QLatin1String("\r\n"), QLatin1String(": ")));
    }
    QStringList renamed;
    for (TMCQuestion& q : result.Questions) {
        // Only pictures the bank carried bytes for are stored. A question that names a picture
        // with no bytes keeps its name unchanged.
        const auto picture = result.Pictures.find(q.Picture);
        if (q.Picture.isEmpty() || picture == result.Pictures.end())
            continue;
        QString why;
        // An empty return means storing failed, and the tool stops before the question file is
        // written. Pictures already stored by earlier turns of this loop stay in the folder.
        const QString stored = StoreImportedPicture(a.Images, q.Picture, picture->second, &why);
        if (stored.isEmpty())
            Fail(why);
        // A different name means the picture was saved under a new one. The old and new names are
        // listed after the report.
        if (stored != q.Picture)
            renamed << q.Picture + QStringLiteral(" as ") + stored;
        q.Picture = stored;
    }
    // Taken before the move loop below. An empty bank leaves the output file untouched, and does
    // not create it, yet the report still prints.
    const bool any = !result.Questions.empty();
    for (TMCQuestion& q : result.Questions)
        questions.push_back(std::move(q));
    QString why;
    if (any && !WriteQuestionFile(a.Out, questions, &why))
        Fail(why);
    Print(result.Text(QFileInfo(a.In).fileName()));
    if (!renamed.isEmpty())
        Print(QStringLiteral("Pictures saved under new names: ") + renamed.join(QStringLiteral(", ")));
    return 0;
}

} // namespace

// Dispatches on the first argument. dump and build need an exact argument count, and the exchange
// commands need at least three arguments. Anything else prints the usage text and exits with 2,
// which is distinct from the 1 that Fail returns.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("dump")) {
        std::vector<TMCQuestion> questions;
        try {
            const QByteArray bytes = ReadFile(args[1]);
            // Peeks at the first 32-bit value to choose a reader. Either question tag selects the
            // current reader over the bytes already in memory. Any other value selects the legacy
            // reader, which opens the file again by name.
            TLEReader peek(bytes);
            const std::int32_t tag = peek.ReadInt32();
            if (tag == kQuestionTag || tag == kQuestionTagOld)
                questions = ReadQuestionBytes(bytes, args[1], TReader::Prelox);
            else
                questions = ReadLegacyQuestionFile(args[1]);
        } catch (const std::exception& e) {
            Fail(QString::fromUtf8(e.what()));
        }
        QJsonArray list;
        for (const TMCQuestion& q : questions)
            list.append(ToJson(q));
        // Written with fwrite instead of printf so the UTF-8 JSON goes out byte for byte, with no
        // format processing and no length limit from a format string.
        const QByteArray json = QJsonDocument(list).toJson(QJsonDocument::Indented);
        std::fwrite(json.constData(), 1, std::size_t(json.size()), stdout);
        return 0;
    }
    if (args.size() == 3 && args[0] == QLatin1String("build")) {
        // fromJson fills error. Its offset points into the input and is quoted in the message.
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(ReadFile(args[1]), &error);
        if (error.error != QJsonParseError::NoError)
            Fail(QStringLiteral("%1 at offset %2").arg(error.errorString()).arg(error.offset));
        if (!doc.isArray())
            Fail(QStringLiteral("the file must hold a list of questions"));
        std::vector<TMCQuestion> questions;
        const QJsonArray list = doc.array();
        // toObject of a value that is not an object returns an empty object. That object then
        // fails the required-key checks, and the message carries this question's number.
        for (int i = 0; i < list.size(); ++i)
            questions.push_back(FromJson(list[i].toObject(), i));
        QString why;
        // The reason for a failed write comes back in why and becomes the error message.
        if (!WriteQuestionFile(args[2], questions, &why))
            Fail(why);
        return 0;
    }
    if (args.size() >= 3 && args[0] == QLatin1String("export-moodle"))
        return Export(args, true);
    if (args.size() >= 3 && args[0] == QLatin1String("export-gift"))
        return Export(args, false);
    if (args.size() >= 3 && args[0] == QLatin1String("import"))
        return Import(args);
    std::fprintf(stderr, "usage: quarvel-questions dump FILE\n"
                         "       quarvel-questions build IN.json OUT.umq\n"
                         "       quarvel-questions export-moodle IN.umq OUT.xml [--topics FILE] [--images DIR]\n"
                         "       quarvel-questions export-gift IN.umq OUT.txt [--topics FILE]\n"
                         "       quarvel-questions import BANK OUT.umq [--topics FILE] [--images DIR]\n");
    return 2;
}
