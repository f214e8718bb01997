// Moodle XML: a <quiz> of <question> elements; category pseudo-questions
// set the category of the questions that follow them.

#include "questions/exchangeparts.h"

#include <QRegularExpression>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace quarvel {

using namespace exchange;

namespace {

const QString kPluginFile = QStringLiteral("@@PLUGINFILE@@/");

// Characters XML 1.0 cannot carry at all; a stray one would make the whole
// file unreadable for the platform.
QString XmlSafe(QString s) {
    // Drops C0 control characters other than tab, newline and carriage return, and also U+FFFE and
    // U+FFFF. For example, "a\x01b" becomes "ab"; all other characters pass through unchanged.
    s.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        return (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF;
    });
    return s;
}

// Writes <element format="..."><text>...</text></element>. The format attribute appears only when
// one is passed, so name and tag elements are written without it.
void WriteText(QXmlStreamWriter& w, const char* element, const QString& text, const char* format = nullptr) {
    w.writeStartElement(QLatin1String(element));
    if (format)
        w.writeAttribute(QStringLiteral("format"), QLatin1String(format));
    w.writeTextElement(QStringLiteral("text"), XmlSafe(text));
    w.writeEndElement();
}

// A pseudo-question of type "category". Every multichoice question written after it belongs to
// that category until the next category question.
void WriteCategory(QXmlStreamWriter& w, const QString& name) {
    w.writeStartElement(QStringLiteral("question"));
    w.writeAttribute(QStringLiteral("type"), QStringLiteral("category"));
    WriteText(w, "category", CategoryPath(name));
    w.writeEndElement();
}

} // namespace

// Writes the questions in the given order, leaving out any whose packed answers CanExport refuses.
// Each missing picture name is recorded in the report once, and report may be null.
QByteArray MoodleXmlBytes(const std::vector<const TMCQuestion*>& questions, const TTopicNames& names,
                          const TPictureSource& pictures, TExportReport* report) {
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("quiz"));
    QString category;
    int number = 0;
    for (const TMCQuestion* q : questions) {
        // Counted before the CanExport check, so a skipped question still uses up its number and
        // later names keep their place in the list.
        ++number;
        const TPackedAnswers answers = PackAnswers(*q);
        if (!CanExport(answers, report))
            continue;
        // A category question only where the category changes, so the list keeps its order.
        const QString c = CategoryOf(*q, names);
        if (c != category) {
            WriteCategory(w, c);
            category = c;
        }
        w.writeStartElement(QStringLiteral("question"));
        w.writeAttribute(QStringLiteral("type"), QStringLiteral("multichoice"));
        WriteText(w, "name", QuestionName(*q, number));

        // The picture stands above the text, as on the pupil's page.
        QString html;
        // Stays empty when no picture source is given or the source returns nothing. The img tag
        // is still written and the name goes into MissingPictures.
        std::optional<QByteArray> picture;
        if (!q->Picture.isEmpty()) {
            // The name is percent-encoded inside the src, but the file element's name attribute
            // carries it unencoded.
            html = QStringLiteral("<p><img src=\"") + kPluginFile + QString::fromUtf8(QUrl::toPercentEncoding(q->Picture)) +
                   QStringLiteral("\" alt=\"\" /></p>");
            if (pictures)
                picture = pictures(q->Picture);
            // The contains check keeps the list free of repeats when several questions share one
            // picture.
            if (!picture && report && !report->MissingPictures.contains(q->Picture))
                report->MissingPictures << q->Picture;
        }
        html += QStringLiteral("<p>") + q->Text + QStringLiteral("</p>");
        w.writeStartElement(QStringLiteral("questiontext"));
        w.writeAttribute(QStringLiteral("format"), QStringLiteral("html"));
        // writeTextElement escapes the markup as character data. XmlSafe covers the question's own
        // text as well as the img tag.
        w.writeTextElement(QStringLiteral("text"), XmlSafe(html));
        // The file element sits inside questiontext, after its text child. That is where
        // ReadTextPart collects files on import.
        if (picture) {
            w.writeStartElement(QStringLiteral("file"));
            w.writeAttribute(QStringLiteral("name"), q->Picture);
            w.writeAttribute(QStringLiteral("path"), QStringLiteral("/"));
            w.writeAttribute(QStringLiteral("encoding"), QStringLiteral("base64"));
            w.writeCharacters(QString::fromLatin1(picture->toBase64()));
            w.writeEndElement();
        }
        w.writeEndElement();
        WriteText(w, "generalfeedback", QString(), "html");
        w.writeTextElement(QStringLiteral("defaultgrade"), QStringLiteral("1"));
        w.writeTextElement(QStringLiteral("penalty"), QStringLiteral("0.3333333"));
        w.writeTextElement(QStringLiteral("hidden"), QStringLiteral("0"));
        w.writeTextElement(QStringLiteral("single"), QStringLiteral("true"));
        // Texts may name the answers by letter: keep them in place.
        w.writeTextElement(QStringLiteral("shuffleanswers"), QStringLiteral("false"));
        w.writeTextElement(QStringLiteral("answernumbering"), QStringLiteral("ABCD"));
        WriteText(w, "correctfeedback", QString(), "html");
        WriteText(w, "partiallycorrectfeedback", QString(), "html");
        WriteText(w, "incorrectfeedback", QString(), "html");
        for (int i = 0; i < answers.Texts.size(); ++i) {
            w.writeStartElement(QStringLiteral("answer"));
            // Only the answer at index answers.Right gets fraction 100; every other answer gets 0.
            w.writeAttribute(QStringLiteral("fraction"), i == answers.Right ? QStringLiteral("100") : QStringLiteral("0"));
            w.writeAttribute(QStringLiteral("format"), QStringLiteral("html"));
            w.writeTextElement(QStringLiteral("text"), XmlSafe(answers.Texts[i]));
            WriteText(w, "feedback", QString(), "html");
            w.writeEndElement();
        }
        bool anyTag = false;
        // Scans all 256 topic positions. The tags element opens at the first set bit and closes
        // after the loop only if one was opened, so a question with no areas gets no empty tags
        // element.
        for (int k = 0; k < 256; ++k) {
            if (!q->TopicAreas.test(std::size_t(k)))
                continue;
            if (!anyTag)
                w.writeStartElement(QStringLiteral("tags"));
            anyTag = true;
            WriteText(w, "tag", names.NameOf(k));
        }
        if (anyTag)
            w.writeEndElement();
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

namespace {

struct TFile {
    QString Name;
    QByteArray Bytes;
};

// An element holding text: its <text> child, or its own characters (older
// files write categories so), with the <file> children it carries.
struct TTextPart {
    QString Text;
    QString Format;
    std::vector<TFile> Files;
};

// Reads from the current start element to its matching end. A text child wins over characters
// written directly inside the element. A file is kept only when it is base64-encoded and decodes
// to some bytes; data that fails to decode is dropped without a report.
TTextPart ReadTextPart(QXmlStreamReader& xml) {
    TTextPart part;
    part.Format = xml.attributes().value(QLatin1String("format")).toString();
    QString direct;
    bool hasText = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType t = xml.readNext();
        // Every child element is consumed whole by readElementText or skipCurrentElement, so the
        // first EndElement reached here is the part's own.
        if (t == QXmlStreamReader::EndElement)
            break;
        if (t == QXmlStreamReader::Characters) {
            direct += xml.text();
        } else if (t == QXmlStreamReader::StartElement) {
            if (xml.name() == QLatin1String("text")) {
                part.Text = xml.readElementText();
                hasText = true;
            } else if (xml.name() == QLatin1String("file")) {
                TFile f;
                f.Name = xml.attributes().value(QLatin1String("name")).toString();
                const bool base64 = xml.attributes().value(QLatin1String("encoding")) == QLatin1String("base64");
                QByteArray data = xml.readElementText().toLatin1();
                if (base64) {
                    // Line breaks and spaces are stripped first, because
                    // AbortOnBase64DecodingErrors would reject them.
                    data.replace('\n', "").replace('\r', "").replace(' ', "");
                    auto decoded = QByteArray::fromBase64Encoding(data, QByteArray::AbortOnBase64DecodingErrors);
                    if (decoded)
                        f.Bytes = *decoded;
                }
                if (base64 && !f.Bytes.isEmpty())
                    part.Files.push_back(std::move(f));
            } else {
                xml.skipCurrentElement();
            }
        }
    }
    // Only direct characters are trimmed; a text child's content is kept exactly as read. For
    // example, a direct "  Maths " gives "Maths".
    part.Text = hasText ? part.Text : direct.trimmed();
    return part;
}

// Converts only "plain_text". Any other format, or a missing one, returns the text unchanged.
QString HtmlOf(const TTextPart& part) {
    if (part.Format == QLatin1String("plain_text"))
        return PlainToHtml(part.Text);
    return part.Text;
}

// One <question> whose type is not a category, read to its end.
void ReadQuestion(QXmlStreamReader& xml, const QString& type, const QString& category, const TTopicNames& names,
                  TImportResult& result) {
    // Any type other than multichoice is skipped whole, and the reason from SkipReasonForType is
    // recorded in result.
    if (type != QLatin1String("multichoice")) {
        xml.skipCurrentElement();
        result.Skip(SkipReasonForType(type));
        return;
    }
    TTextPart text;
    std::vector<TChoice> choices;
    QStringList tags;
    // Files of the older layout name the picture apart from the text.
    QString oldImage;
    QByteArray oldImageBytes;
    // Returns false at </question> or on a parse error; in both cases the loop ends with the
    // question consumed as far as the reader got.
    while (xml.readNextStartElement()) {
        const auto name = xml.name();
        if (name == QLatin1String("questiontext")) {
            text = ReadTextPart(xml);
        } else if (name == QLatin1String("answer")) {
            TChoice c;
            bool ok = false;
            // A missing or non-numeric fraction counts as 0, the same as a wrong answer.
            c.Fraction = xml.attributes().value(QLatin1String("fraction")).toDouble(&ok);
            if (!ok)
                c.Fraction = 0;
            const TTextPart answer = ReadTextPart(xml);
            c.Text = CrLf(Unwrapped(HtmlOf(answer)).trimmed());
            choices.push_back(c);
        } else if (name == QLatin1String("image")) {
            // The older layout names the picture in its own element; the bytes come separately
            // from image_base64.
            oldImage = SafePictureName(xml.readElementText());
        } else if (name == QLatin1String("image_base64")) {
            QByteArray data = xml.readElementText().toLatin1();
            data.replace('\n', "").replace('\r', "").replace(' ', "");
            if (auto decoded = QByteArray::fromBase64Encoding(data, QByteArray::AbortOnBase64DecodingErrors))
                oldImageBytes = *decoded;
        } else if (name == QLatin1String("tags")) {
            // Reads only tag children; each tag's text comes from its text child or from its own
            // trimmed characters.
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("tag"))
                    tags << ReadTextPart(xml).Text;
                else
                    xml.skipCurrentElement();
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    // On a parse error nothing is added. The caller sees the same error and refuses the whole
    // file.
    if (xml.hasError())
        return;
    TMCQuestion q;
    // The fractions decide, not <single>: "several answers allowed" with one
    // answer at 100 and the rest wrong still has one right answer.
    const QString problem = TakeChoices(choices, q);
    // A non-empty result from TakeChoices is the reason the question cannot be used, so it is
    // skipped.
    if (!problem.isEmpty()) {
        result.Skip(problem);
        return;
    }
    QString html = HtmlOf(text);
    const QString picture = TakePicture(html, kPluginFile);
    q.Text = CrLf(Unwrapped(html));
    q.Picture = picture;
    // A picture found in the html takes precedence over the older image element. Its bytes come
    // from a file of questiontext whose safe name matches. If none matches, the question keeps the
    // name without any bytes.
    if (!picture.isEmpty()) {
        for (const TFile& f : text.Files)
            if (SafePictureName(f.Name) == picture)
                result.Pictures[picture] = f.Bytes;
    } else if (!oldImage.isEmpty()) {
        q.Picture = oldImage;
        if (!oldImageBytes.isEmpty())
            result.Pictures[oldImage] = oldImageBytes;
    }
    // Tags name all the topic areas; without one that does, the category says.
    TTopicSet fromTags;
    QStringList unknownTags;
    AddTopics(tags, names, fromTags, unknownTags);
    // When at least one tag names a known topic, those topics become the question's areas and the
    // unknown tags are only reported. Otherwise the unknown tags and the category are looked up
    // together. For example, tags {"x"} under category "Algebra" try both "x" and "Algebra".
    if (fromTags.any()) {
        q.TopicAreas = fromTags;
        for (const QString& u : unknownTags)
            if (!result.UnknownTopics.contains(u, Qt::CaseInsensitive))
                result.UnknownTopics << u;
    } else {
        AddTopics(unknownTags + QStringList{category}, names, q.TopicAreas, result.UnknownTopics);
    }
    result.Questions.push_back(std::move(q));
}

[[noreturn]] void Refuse(const QString& fileName, const QString& why) {
    // The message is the file name, then CRLF, then the reason.
    throw EBadFile((fileName + QStringLiteral("\r\n") + why).toStdString());
}

} // namespace

// Throws EBadFile when the XML is malformed anywhere or the root element is not quiz. Questions
// that cannot be used are skipped, with their reasons kept in result. Category pseudo-questions
// set the category of the questions that follow them.
TImportResult ReadMoodleXml(const QByteArray& bytes, const QString& fileName, const TTopicNames& names) {
    TImportResult result;
    result.Format = QStringLiteral("Moodle XML");
    QXmlStreamReader xml(bytes);
    // Captures the reader by reference, so the error message and line number are those current
    // when it is called.
    auto damaged = [&] {
        Refuse(fileName, QStringLiteral("This Moodle XML file cannot be read: %1 (line %2).")
                             .arg(xml.errorString())
                             .arg(xml.lineNumber()));
    };
    // An empty document reports "no elements"; a parse error before the first element is reported
    // as damage instead.
    if (!xml.readNextStartElement()) {
        if (xml.hasError())
            damaged();
        Refuse(fileName, QStringLiteral("This is not a Moodle XML file: it holds no elements."));
    }
    if (xml.name() != QLatin1String("quiz"))
        Refuse(fileName, QStringLiteral("This is not a Moodle XML file: it starts with <%1>, not <quiz>.")
                             .arg(xml.name().toString()));
    QString category;
    while (xml.readNextStartElement()) {
        // Elements other than question directly under quiz are skipped whole.
        if (xml.name() != QLatin1String("question")) {
            xml.skipCurrentElement();
            continue;
        }
        const QString type = xml.attributes().value(QLatin1String("type")).toString();
        if (type == QLatin1String("category")) {
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("category"))
                    category = CategoryLeaf(ReadTextPart(xml).Text);
                else
                    xml.skipCurrentElement();
            }
            continue;
        }
        ReadQuestion(xml, type, category, names, result);
        // A parse error inside a question ends the loop. The check after the loop then throws, so
        // no partial result is returned.
        if (xml.hasError())
            break;
    }
    // Whatever follows </quiz> must be nothing but the end of the file.
    while (!xml.hasError() && !xml.atEnd())
        xml.readNext();
    if (xml.hasError())
        damaged();
    return result;
}

} // namespace quarvel
