// The parts of the platform exchange both formats use: topic names, the
// reports, pictures and the question rules.

#include "questions/exchangeparts.h"

#include "common/contentpath.h"
#include "common/lestream.h"
#include "common/safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace quarvel {

using namespace exchange;

namespace {
// Shared by NameOf's fallback and AreaOf's parsing, trailing space included, so a name written out
// as "Topic area 7" reads back as area 7.
const QString kTopicAreaWord = QStringLiteral("Topic area ");
}

// A list that cannot be opened gives an empty TTopicNames. Every area then falls back to "Topic
// area N", and only such names are found again.
TTopicNames TTopicNames::FromFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = DecodeTextFile(f.readAll());
    // Carriage returns are removed before the split, so Windows line ends leave no stray CR at the
    // end of each name.
    text.remove(QLatin1Char('\r'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // Only trailing blank lines are dropped. Blank lines in between stay, because the index of a
    // line is its area number.
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    return TTopicNames(lines);
}

// An index outside the list, or a blank line, gives the fallback. With lines {"Maths", ""}, area 0
// is "Maths", while area 1 and area 5 are "Topic area 1" and "Topic area 5".
QString TTopicNames::NameOf(int area) const {
    if (area >= 0 && area < m_lines.size() && !m_lines[area].trimmed().isEmpty())
        return m_lines[area].trimmed();
    return kTopicAreaWord + QString::number(area);
}

int TTopicNames::AreaOf(const QString& name) const {
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        return -1;
    for (int k = 0; k < m_lines.size() && k < 256; ++k)
        if (m_lines[k].trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return k;
    // A list line is matched first, so a line reading "Topic area 3" at index 8 gives 8. Otherwise
    // "topic area 3" gives 3, while "Topic area 300" or "Topic area x" give -1.
    if (wanted.startsWith(kTopicAreaWord, Qt::CaseInsensitive)) {
        bool ok = false;
        const int k = wanted.mid(kTopicAreaWord.size()).toInt(&ok);
        if (ok && k >= 0 && k < 256)
            return k;
    }
    return -1;
}

namespace {
// Only n == 1 picks the singular, so 0 reads "0 questions".
QString Plural(int n, const char* one, const char* many) {
    return QString::number(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many);
}
} // namespace

// Lines appear only for counts above zero and are joined with CR LF. Example: Written 3 and
// NoRightAnswer 1 give "Exported 3 questions to f.", then "Left out 1 question ...", then "- no
// right answer chosen: 1".
QString TExportReport::Text(const QString& fileName) const {
    QStringList lines;
    lines << QStringLiteral("Exported %1 to %2.").arg(Plural(Written, "question", "questions"), fileName);
    if (LeftOut() > 0) {
        lines << QStringLiteral("Left out %1 that a platform cannot take as multiple choice:")
                     .arg(Plural(LeftOut(), "question", "questions"));
        if (NoRightAnswer > 0)
            lines << QStringLiteral("- no right answer chosen: %1").arg(NoRightAnswer);
        if (TooFewAnswers > 0)
            lines << QStringLiteral("- fewer than two answers: %1").arg(TooFewAnswers);
    }
    if (!MissingPictures.isEmpty())
        lines << QStringLiteral("Pictures not found in the images folder (named, not included): ") +
                     MissingPictures.join(QStringLiteral(", "));
    return lines.join(QStringLiteral("\r\n"));
}

int TImportResult::SkippedCount() const {
    int n = 0;
    // Sums the per-reason counts that Skip keeps.
    for (const auto& [reason, count] : Skipped)
        n += count;
    return n;
}

// A linear search keeps reasons in the order first met and adds a repeated reason to its existing
// entry. Reasons compare by exact text, so the same words from different type names merge into one
// line.
void TImportResult::Skip(const QString& reason) {
    for (auto& [r, count] : Skipped)
        if (r == reason) {
            ++count;
            return;
        }
    Skipped.emplace_back(reason, 1);
}

QString TImportResult::Text(const QString& fileName) const {
    QStringList lines;
    // An import that found nothing says so by file name, rather than reporting "Imported 0
    // questions".
    if (Questions.empty())
        lines << QStringLiteral("No questions imported from %1.").arg(fileName);
    else
        lines << QStringLiteral("Imported %1 from %2.")
                     .arg(Plural(int(Questions.size()), "question", "questions"), fileName);
    if (SkippedCount() > 0) {
        lines << QStringLiteral("Skipped %1 (the tests ask multiple-choice questions with one right answer "
                                "and at most five answers):")
                     .arg(Plural(SkippedCount(), "question", "questions"));
        for (const auto& [reason, count] : Skipped)
            lines << QStringLiteral("- %1: %2").arg(reason).arg(count);
    }
    if (!UnknownTopics.isEmpty())
        lines << QStringLiteral("Categories and tags that are not topic areas of the topic list, left out: ") +
                     UnknownTopics.join(QStringLiteral(", "));
    return lines.join(QStringLiteral("\r\n"));
}

TImportResult ReadExchangeBytes(const QByteArray& bytes, const QString& fileName, const TTopicNames& names) {
    // A question file of our own is binary: say what it is rather than "not GIFT".
    if (bytes.size() >= 4) {
        // Only the first four bytes are read, as a 32-bit integer through TLEReader. They are
        // compared with both question file tags before any text decoding.
        TLEReader peek(bytes.left(4));
        const std::int32_t tag = peek.ReadInt32();
        if (tag == kQuestionTag || tag == kQuestionTagOld)
            throw EBadFile((fileName + QStringLiteral("\r\nThis is a question file, not a Moodle XML or GIFT file: "
                                                      "use Import.. to add its questions."))
                               .toStdString());
    }
    // A NUL byte anywhere is refused before decoding, so neither text reader sees such data.
    if (bytes.contains('\0'))
        throw EBadFile((fileName + QStringLiteral("\r\nThis is not a Moodle XML or GIFT file.")).toStdString());
    const QString text = DecodeTextFile(bytes);
    const QString start = text.trimmed();
    // A GIFT question may itself begin with markup ("<b>Which</b> ... {=a ~b}");
    // XML shows itself by its declaration, a comment or doctype, or <quiz>.
    const bool xml = start.startsWith(QLatin1Char('<')) &&
                     (start.startsWith(QLatin1String("<?xml")) || start.startsWith(QLatin1String("<!")) ||
                      start.startsWith(QLatin1String("<quiz")) || !start.contains(QLatin1Char('{')));
    // Example: "<b>Which</b> is {=a ~b}" begins with '<' but holds '{' and none of the XML starts,
    // so it goes to ReadGift. "<question>" with no '{' goes to ReadMoodleXml. ReadMoodleXml gets
    // the raw bytes, while ReadGift gets the decoded text.
    if (xml)
        return ReadMoodleXml(bytes, fileName, names);
    return ReadGift(text, fileName, names);
}

TImportResult ReadExchangeFile(const QString& path, const TTopicNames& names) {
    // Only the file name, not its folder, goes into error messages and reports. An open failure is
    // refused with Qt's error string on the second line.
    const QString name = QFileInfo(path).fileName();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw EBadFile((name + QStringLiteral("\r\n") + f.errorString()).toStdString());
    return ReadExchangeBytes(f.readAll(), name, names);
}

// Backslashes become slashes first, so a Windows path also loses its folders: "C:\pics\cat.png"
// gives "cat.png". Control characters and :*?"<>| are then removed, and "." or ".." is refused, so
// no folder part or parent reference is left.
QString SafePictureName(const QString& name) {
    QString n = name;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    n = n.section(QLatin1Char('/'), -1).trimmed();
    n.remove(QRegularExpression(QStringLiteral("[\\x00-\\x1f:*?\"<>|]")));
    if (n.isEmpty() || n == QLatin1String(".") || n == QLatin1String(".."))
        return {};
    return n;
}

QString StoreImportedPicture(const QString& folder, const QString& name, const QByteArray& bytes, QString* error) {
    const QString safe = SafePictureName(name);
    if (safe.isEmpty()) {
        if (error)
            *error = QStringLiteral("The picture name \"%1\" cannot be used.").arg(name);
        return {};
    }
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("Unable to make the images folder %1").arg(folder);
        return {};
    }
    // The stem keeps every dot but the last, so "a.b.png" tries "a.b-2.png". A name with no
    // suffix, such as "photo", tries "photo-2".
    const QFileInfo info(safe);
    const QString stem = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    // Tries the name itself, then -2 up to -999. An empty ResolveContentPath result is taken as a
    // free name and written there. A file found with the same bytes is reused under its existing
    // name, whose letter case may differ from the candidate. A file that differs, or cannot be
    // read, moves on to the next number.
    for (int k = 1; k < 1000; ++k) {
        const QString candidate = k == 1 ? safe : stem + QLatin1Char('-') + QString::number(k) + suffix;
        const QString existing = ResolveContentPath(folder, candidate);
        if (existing.isEmpty()) {
            if (!WriteFileSafely(folder + QLatin1Char('/') + candidate, bytes, error))
                return {};
            return candidate;
        }
        QFile f(existing);
        if (f.open(QIODevice::ReadOnly) && f.readAll() == bytes)
            return QFileInfo(existing).fileName();
    }
    if (error)
        *error = QStringLiteral("Too many pictures named %1 in %2").arg(safe, folder);
    return {};
}

namespace exchange {

// Empty answers are dropped, and Right is counted again among the kept ones. Answers {"A", "",
// "C"} with CorrectAnswer 2 give Texts {"A", "C"} and Right 1. A CorrectAnswer on an empty or
// missing answer leaves Right at -1.
TPackedAnswers PackAnswers(const TMCQuestion& q) {
    TPackedAnswers out;
    for (int i = 0; i < q.Answers.size(); ++i) {
        if (q.Answers[i].isEmpty())
            continue;
        if (i == q.CorrectAnswer)
            out.Right = int(out.Texts.size());
        out.Texts << q.Answers[i];
    }
    return out;
}

// Too few answers is tested first, so a question with one answer and none marked right counts only
// under TooFewAnswers. With a report, each call adds one to exactly one of its counters, Written
// included, so callers need not count writes themselves.
bool CanExport(const TPackedAnswers& answers, TExportReport* report) {
    if (answers.Texts.size() < 2) {
        if (report)
            ++report->TooFewAnswers;
        return false;
    }
    if (answers.Right < 0) {
        if (report)
            ++report->NoRightAnswer;
        return false;
    }
    if (report)
        ++report->Written;
    return true;
}

// Tags are removed and whitespace collapsed, while entities such as &amp; stay. A longer text is
// cut at 60 characters, then back to its last space when that lies past index 30. Trailing " .,;:"
// are dropped and "..." is added, so a name can reach 63 characters. An empty result, such as a
// question holding only a picture, becomes "Question N".
QString QuestionName(const TMCQuestion& q, int number) {
    QString plain = q.Text;
    plain.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    plain = plain.simplified();
    if (plain.size() > 60) {
        plain.truncate(60);
        const qsizetype space = plain.lastIndexOf(QLatin1Char(' '));
        if (space > 30)
            plain.truncate(space);
        while (!plain.isEmpty() && QStringLiteral(" .,;:").contains(plain.back()))
            plain.chop(1);
        plain += QStringLiteral("...");
    }
    return plain.isEmpty() ? QStringLiteral("Question %1").arg(number) : plain;
}

// "A/B" gives "$course$/top/A//B". The doubled slash is how CategoryLeaf tells a slash inside a
// name from a separator.
QString CategoryPath(const QString& name) {
    QString n = name;
    n.replace(QLatin1Char('/'), QLatin1String("//"));
    return QStringLiteral("$course$/top/") + n;
}

QString CategoryLeaf(const QString& path) {
    QStringList parts;
    QString part;
    const QString p = path.trimmed();
    // A "//" pair adds one literal slash and skips its second character, while a single "/" ends a
    // part. Example: "$course$/top/A//B" gives the parts "$course$", "top" and "A/B", and returns
    // "A/B". An empty path returns an empty string.
    for (qsizetype i = 0; i < p.size(); ++i) {
        if (p[i] == QLatin1Char('/')) {
            if (i + 1 < p.size() && p[i + 1] == QLatin1Char('/')) {
                part += QLatin1Char('/');
                ++i;
                continue;
            }
            parts << part;
            part.clear();
            continue;
        }
        part += p[i];
    }
    parts << part;
    return parts.last().trimmed();
}

// The lowest set area from 0 to 255 decides. With no area at all the result is kNoTopicCategory,
// which AddTopics maps back to no area.
QString CategoryOf(const TMCQuestion& q, const TTopicNames& names) {
    for (int k = 0; k < 256; ++k)
        if (q.TopicAreas.test(std::size_t(k)))
            return names.NameOf(k);
    return kNoTopicCategory;
}

void AddTopics(const QStringList& topicNames, const TTopicNames& names, TTopicSet& set, QStringList& unknown) {
    for (const QString& name : topicNames) {
        // Blank names and the no-topic category, in any letter case, add nothing and are not
        // reported as unknown.
        if (name.trimmed().isEmpty() || name.trimmed().compare(kNoTopicCategory, Qt::CaseInsensitive) == 0)
            continue;
        const int k = names.AreaOf(name);
        // Unknown names are kept trimmed and once each, compared without regard to case. So
        // "Algebra" and " algebra" give one entry, spelled as first met.
        if (k >= 0)
            set.set(std::size_t(k));
        else if (!unknown.contains(name.trimmed(), Qt::CaseInsensitive))
            unknown << name.trimmed();
    }
}

QString TakePicture(QString& html, const QString& prefix) {
    // The src must be quoted, with double or single quotes. Capture 1 is null when the
    // single-quote form matched, so capture 2 is taken instead.
    static const QRegularExpression img(
        QStringLiteral("<img\\b[^>]*?\\bsrc\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')[^>]*>"),
        QRegularExpression::CaseInsensitiveOption);
    for (auto it = img.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString src = m.captured(1).isNull() ? m.captured(2) : m.captured(1);
        if (!prefix.isEmpty()) {
            if (!src.startsWith(prefix))
                continue;
            src = QUrl::fromPercentEncoding(src.mid(prefix.size()).toUtf8());
        } else if (src.contains(QLatin1Char('/')) || src.contains(QLatin1Char('\\')) ||
                   src.contains(QLatin1Char(':'))) {
            continue; // an address, not a picture of the images folder
        }
        const QString name = SafePictureName(src);
        if (name.isEmpty())
            continue;
        qsizetype start = m.capturedStart(0);
        qsizetype end = m.capturedEnd(0);
        // The paragraph that held only the picture goes too.
        static const QRegularExpression openP(QStringLiteral("<p\\b[^>]*>\\s*$"), QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression closeP(QStringLiteral("^\\s*</p\\s*>"), QRegularExpression::CaseInsensitiveOption);
        // The paragraph is removed only when a <p ...> stands right before the image, with nothing
        // but spaces between, and a </p> right after it. So "<p><img src="a.png" alt=""
        // /></p>Text" becomes "Text", the form GiftBytes writes.
        const QRegularExpressionMatch before = openP.match(html.left(start));
        const QRegularExpressionMatch after = closeP.match(html.mid(end));
        if (before.hasMatch() && after.hasMatch()) {
            start = before.capturedStart(0);
            end += after.capturedEnd(0);
        }
        html.remove(start, end - start);
        html = html.trimmed();
        // Only the first usable picture is taken, and later <img> tags stay in the text.
        return name;
    }
    return {};
}

// The capture is greedy, so "<p>a</p><p>b</p>" captures "a</p><p>b". The inner check then finds a
// second paragraph, and the whole trimmed text is kept. "<p>Hi</p>" gives "Hi", with the inside
// not trimmed.
QString Unwrapped(const QString& html) {
    static const QRegularExpression one(QStringLiteral("^\\s*<p\\b[^>]*>(.*)</p\\s*>\\s*$"),
                                        QRegularExpression::CaseInsensitiveOption |
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression inner(QStringLiteral("<p\\b|</p\\s*>"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = one.match(html);
    if (m.hasMatch() && !m.captured(1).contains(inner))
        return m.captured(1);
    return html.trimmed();
}

QString PlainToHtml(const QString& text) { return text.toHtmlEscaped(); }

// The order matters. CR LF is folded to LF first, so the lone-CR step does not turn it into two
// breaks. Then every LF becomes CR LF. Example: "a\r\nb\rc\n" gives "a\r\nb\r\nc\r\n".
QString CrLf(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

QString TakeChoices(const std::vector<TChoice>& choices, TMCQuestion& q) {
    // Platforms drop empty answers themselves.
    std::vector<TChoice> answers;
    // Blank answers are dropped before counting, so they neither count towards five nor take a
    // letter.
    for (const TChoice& c : choices)
        if (!c.Text.trimmed().isEmpty())
            answers.push_back(c);
    int right = 0, partly = 0, rightIndex = -1;
    for (std::size_t i = 0; i < answers.size(); ++i) {
        // A fraction of at least 99.99 counts as right, and one above 0.001 as partly right; zero
        // and negative fractions count as wrong. Fractions 100, 50, 0 give one right and one
        // partly right, so "partly right answers". Fractions 50, 50 have no right one and get the
        // more-than-one message. A lone 50 gives "without a right answer".
        if (answers[i].Fraction >= 99.99) {
            ++right;
            rightIndex = int(i);
        } else if (answers[i].Fraction > 0.001) {
            ++partly;
        }
    }
    if (right + partly > 1)
        return right > 1 || right == 0 ? QStringLiteral("multiple choice with more than one right answer")
                                       : QStringLiteral("multiple choice with partly right answers");
    if (right == 0)
        return QStringLiteral("multiple choice without a right answer");
    // The size limit is tested after the right-answer tests, so six answers with two right ones
    // are reported for the two right ones.
    if (answers.size() > 5)
        return QStringLiteral("multiple choice with more than five answers");
    // Answers always gets five slots, empty past the kept ones, and CorrectAnswer indexes the kept
    // answers. `q` is changed only when nothing is wrong.
    q.Answers = {QString(), QString(), QString(), QString(), QString()};
    for (std::size_t i = 0; i < answers.size(); ++i)
        q.Answers[qsizetype(i)] = answers[i].Text;
    q.CorrectAnswer = rightIndex;
    return {};
}

QString SkipReasonForType(const QString& type) {
    static const std::map<QString, QString> words = {
        {QStringLiteral("essay"), QStringLiteral("essay")},
        {QStringLiteral("matching"), QStringLiteral("matching")},
        {QStringLiteral("match"), QStringLiteral("matching")},
        {QStringLiteral("truefalse"), QStringLiteral("true/false")},
        {QStringLiteral("shortanswer"), QStringLiteral("short answer")},
        {QStringLiteral("numerical"), QStringLiteral("numerical")},
        {QStringLiteral("cloze"), QStringLiteral("embedded answers (cloze)")},
        {QStringLiteral("multianswer"), QStringLiteral("embedded answers (cloze)")},
        {QStringLiteral("description"), QStringLiteral("description")},
        {QStringLiteral("calculated"), QStringLiteral("calculated")},
        {QStringLiteral("calculatedsimple"), QStringLiteral("calculated")},
        {QStringLiteral("calculatedmulti"), QStringLiteral("calculated")},
        {QStringLiteral("ddwtos"), QStringLiteral("drag and drop into text")},
        {QStringLiteral("gapselect"), QStringLiteral("select missing words")},
        {QStringLiteral("ddimageortext"), QStringLiteral("drag and drop onto image")},
        {QStringLiteral("ddmarker"), QStringLiteral("drag and drop markers")},
        {QStringLiteral("ordering"), QStringLiteral("ordering")},
        {QStringLiteral("randomsamatch"), QStringLiteral("random short-answer matching")},
        {QStringLiteral("random"), QStringLiteral("random")},
    };
    // Types are looked up in lower case, but an unknown type is reported as written and an empty
    // one as "unnamed". So "TrueFalse" gives "true/false, not multiple choice", and "Quiz" gives
    // "Quiz, not multiple choice".
    const auto it = words.find(type.toLower());
    const QString word = it != words.end() ? it->second : (type.isEmpty() ? QStringLiteral("unnamed") : type);
    return word + QStringLiteral(", not multiple choice");
}

} // namespace exchange
} // namespace quarvel
