// GIFT: one question a block of lines, blocks parted by blank lines; the
// answers stand in { } with "=" before the right one and "~" before the
// others. "$CATEGORY:" blocks set the category, "//" lines are comments.

#include "questions/exchangeparts.h"

#include <QRegularExpression>

namespace quarvel {

using namespace exchange;

namespace {

// The topic areas of a question whose areas the category line cannot say
// (several, or not its first); platforms read it as a comment.
const QString kTopicComment = QStringLiteral("// Quarvel topic areas:");
// Besides the backslash, these are the characters GiftEscaped escapes and Unescaped restores, so
// the two undo each other.
const QString kSpecial = QStringLiteral("~=#{}:");

} // namespace

// Each line break, whether CR LF, lone CR or LF, becomes the two characters "\n". This keeps the
// text free of real breaks, so no blank line can split its block. Example: "a=b\r\nc" gives
// "a\=b\nc".
QString GiftEscaped(const QString& text) {
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\\') || kSpecial.contains(c)) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c == QLatin1Char('\r')) {
            out += QLatin1String("\\n");
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out += QLatin1String("\\n");
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray GiftBytes(const std::vector<const TMCQuestion*>& questions, const TTopicNames& names,
                     TExportReport* report) {
    QString out;
    QString category;
    int number = 0;
    // `number` counts every question given, left-out ones too, so a "Question N" name matches the
    // question's place in the input.
    for (const TMCQuestion* q : questions) {
        ++number;
        const TPackedAnswers answers = PackAnswers(*q);
        if (!CanExport(answers, report))
            continue;
        const QString c = CategoryOf(*q, names);
        // A $CATEGORY block is written only when the category differs from that of the previous
        // written question. CategoryOf never gives an empty name, so the first written question
        // always gets one.
        if (c != category) {
            out += QStringLiteral("$CATEGORY: ") + CategoryPath(c) + QStringLiteral("\n\n");
            category = c;
        }
        QStringList areas;
        for (int k = 0; k < 256; ++k)
            if (q->TopicAreas.test(std::size_t(k)))
                areas << names.NameOf(k);
        // A single area is already the category. Two or more areas are listed in a comment line
        // inside the question's own block, where ReadGift reads them back.
        if (areas.size() > 1)
            out += kTopicComment + QLatin1Char(' ') + areas.join(QStringLiteral("; ")) + QLatin1Char('\n');
        QString html;
        // The picture goes in front as its own paragraph, the shape TakePicture removes again on
        // import.
        if (!q->Picture.isEmpty())
            html = QStringLiteral("<p><img src=\"") + q->Picture + QStringLiteral("\" alt=\"\" /></p>");
        html += q->Text;
        // The name is escaped too, so a colon in the question text cannot end the title.
        out += QStringLiteral("::") + GiftEscaped(QuestionName(*q, number)) + QStringLiteral("::[html]") +
               GiftEscaped(html) + QStringLiteral("{\n");
        for (int i = 0; i < answers.Texts.size(); ++i) {
            // "->" in an answer would make the platform read a matching question.
            QString a = answers.Texts[i];
            a.replace(QLatin1String("->"), QLatin1String("-&gt;"));
            // Answers keep their packed order, and only the one at Right gets "=". The whole
            // output is UTF-8 with LF line ends.
            out += (i == answers.Right ? QLatin1Char('=') : QLatin1Char('~')) + GiftEscaped(a) + QLatin1Char('\n');
        }
        out += QStringLiteral("}\n\n");
    }
    return out.toUtf8();
}

namespace {

// The first `needle` at or after `from` that no backslash escapes; -1 for none.
qsizetype FindUnescaped(const QString& s, const QString& needle, qsizetype from = 0) {
    // A backslash skips the character after it, so searching "a\{b{" for "{" gives 4. A `from`
    // that points at an escaped character reads it as unescaped.
    for (qsizetype i = from; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        if (QStringView(s).mid(i).startsWith(needle))
            return i;
    }
    return -1;
}

// "\n" becomes a line break, and an escaped special character or backslash becomes itself. Any
// other backslash, and one at the very end, stays as it is, so "\t" is kept as two characters.
QString Unescaped(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('\\') && i + 1 < s.size()) {
            const QChar next = s[i + 1];
            if (next == QLatin1Char('n')) {
                out += QLatin1Char('\n');
                ++i;
                continue;
            }
            if (next == QLatin1Char('\\') || kSpecial.contains(next)) {
                out += next;
                ++i;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// Raw keeps escapes as written, so weights and "#" feedback can still be found later with
// FindUnescaped.
struct TItem {
    QChar Mark;
    QString Raw;
};

// The items of an answer part, each begun by an unescaped "=" or "~".
std::vector<TItem> Items(const QString& part) {
    // An escaped "\=" or "\~" is copied whole and starts no item. Example: "=a ~b\~c" gives ('=',
    // "a ") and ('~', "b\~c").
    std::vector<TItem> items;
    for (qsizetype i = 0; i < part.size(); ++i) {
        const QChar c = part[i];
        if (c == QLatin1Char('=') || c == QLatin1Char('~')) {
            items.push_back({c, QString()});
            continue;
        }
        if (items.empty())
            continue; // spaces and line breaks before the first answer
        items.back().Raw += c;
        if (c == QLatin1Char('\\') && i + 1 < part.size())
            items.back().Raw += part[++i];
    }
    return items;
}

// Uses the same "name\r\nwhy" shape as the other EBadFile messages, and nothing read so far is
// returned.
[[noreturn]] void Refuse(const QString& fileName, const QString& why) {
    throw EBadFile((fileName + QStringLiteral("\r\n") + why).toStdString());
}

struct TBlock {
    int Line = 0; // of its first line, from 1
    QStringList Lines;
};

std::vector<TBlock> Blocks(const QString& text) {
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = t.split(QLatin1Char('\n'));
    std::vector<TBlock> blocks;
    TBlock current;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty()) {
            if (!current.Lines.isEmpty())
                blocks.push_back(std::move(current));
            current = TBlock();
            continue;
        }
        if (current.Lines.isEmpty())
            current.Line = i + 1;
        current.Lines << lines[i];
    }
    if (!current.Lines.isEmpty())
        blocks.push_back(std::move(current));
    return blocks;
}

} // namespace

TImportResult ReadGift(const QString& text, const QString& fileName, const TTopicNames& names) {
    TImportResult result;
    result.Format = QStringLiteral("GIFT");
    QString category;
    int withAnswers = 0;
    QString body = text;
    // A leading byte order mark would otherwise stay in front of the first block's text.
    if (body.startsWith(QChar(0xFEFF)))
        body.remove(0, 1);
    for (const TBlock& block : Blocks(body)) {
        QStringList lines;
        std::optional<QString> topicComment;
        int firstLine = block.Line;
        for (const QString& line : block.Lines) {
            const QString t = line.trimmed();
            // The topic comment is also a "//" line. It is noted here and then dropped with the
            // other comments, and the last one in a block wins.
            if (t.startsWith(kTopicComment))
                topicComment = t.mid(kTopicComment.size());
            if (t.startsWith(QLatin1String("//"))) {
                // Comments before the question's first kept line move firstLine on, so error line
                // numbers point at the question itself.
                if (lines.isEmpty())
                    ++firstLine;
                continue;
            }
            lines << line;
        }
        // $CATEGORY counts only as a block's first kept line, and it holds for all later blocks
        // until the next one. A block that held nothing else is then skipped as empty.
        if (!lines.isEmpty() && lines.first().trimmed().startsWith(QLatin1String("$CATEGORY:"))) {
            category = CategoryLeaf(lines.first().trimmed().mid(10));
            lines.removeFirst();
            ++firstLine;
        }
        const QString s = lines.join(QLatin1Char('\n'));
        if (s.trimmed().isEmpty())
            continue;

        const qsizetype open = FindUnescaped(s, QStringLiteral("{"));
        // Text without "{" is read as a description and skipped, not refused.
        if (open < 0) {
            result.Skip(QStringLiteral("description, not a question"));
            continue;
        }
        const qsizetype close = FindUnescaped(s, QStringLiteral("}"), open + 1);
        // An unclosed brace refuses the whole file. The line reported is firstLine plus the breaks
        // before "{".
        if (close < 0)
            Refuse(fileName, QStringLiteral("This GIFT file cannot be read: the question at line %1 has no "
                                            "closing \"}\".")
                                 .arg(firstLine + int(s.left(open).count(QLatin1Char('\n')))));
        // Every block with braces counts here, even one skipped later, so a file is refused only
        // when no block has answers at all.
        ++withAnswers;
        QString before = s.left(open);
        QString part = s.mid(open + 1, close - open - 1);
        const QString after = s.mid(close + 1);

        // ::title:: and [format] come first.
        static const QRegularExpression leadingSpace(QStringLiteral("^\\s+"));
        // "::Name:: What is {" leaves "What is ". Without a closing "::", the text is kept as it
        // stands.
        before.remove(leadingSpace);
        if (before.startsWith(QLatin1String("::"))) {
            const qsizetype end = FindUnescaped(before, QStringLiteral("::"), 2);
            if (end >= 0)
                before = before.mid(end + 2).remove(leadingSpace);
        }
        QString format;
        static const QRegularExpression formatMark(QStringLiteral("^\\[(html|moodle|plain|markdown)\\]"),
                                                   QRegularExpression::CaseInsensitiveOption);
        // Only [plain] changes how text is read: it is escaped for HTML, while html, moodle and
        // markdown text is kept as markup.
        if (const auto m = formatMark.match(before); m.hasMatch()) {
            format = m.captured(1).toLower();
            before = before.mid(m.capturedLength(0));
        }
        const bool plain = format == QLatin1String("plain");
        auto asHtml = [plain](const QString& raw) { return plain ? PlainToHtml(Unescaped(raw)) : Unescaped(raw); };

        // General feedback after "####" is dropped before the answers are read.
        if (const qsizetype general = FindUnescaped(part, QStringLiteral("####")); general >= 0)
            part.truncate(general);
        const QString answersPart = part.trimmed();
        static const QRegularExpression trueFalse(QStringLiteral("^(T|F|TRUE|FALSE)\\s*(#.*)?$"),
                                                  QRegularExpression::CaseInsensitiveOption |
                                                      QRegularExpression::DotMatchesEverythingOption);
        // The order of these tests decides the reason. "{}" is an essay, "{#5:1}" is numerical,
        // and "{T}" or "{FALSE#well}" is true/false; only then are answers split.
        if (answersPart.isEmpty()) {
            result.Skip(SkipReasonForType(QStringLiteral("essay")));
            continue;
        }
        if (answersPart.startsWith(QLatin1Char('#'))) {
            result.Skip(SkipReasonForType(QStringLiteral("numerical")));
            continue;
        }
        if (trueFalse.match(answersPart).hasMatch()) {
            result.Skip(SkipReasonForType(QStringLiteral("truefalse")));
            continue;
        }
        const std::vector<TItem> items = Items(answersPart);
        bool anyWrong = false, matching = false;
        // An "=" answer holding "->" marks a matching question. No "~" at all, as in "{=Paris
        // =paris}", means every answer is right, which is read as short answer.
        for (const TItem& item : items) {
            anyWrong = anyWrong || item.Mark == QLatin1Char('~');
            matching = matching || (item.Mark == QLatin1Char('=') && item.Raw.contains(QLatin1String("->")));
        }
        if (matching) {
            result.Skip(SkipReasonForType(QStringLiteral("matching")));
            continue;
        }
        if (!anyWrong) {
            result.Skip(SkipReasonForType(QStringLiteral("shortanswer")));
            continue;
        }
        std::vector<TChoice> choices;
        for (const TItem& item : items) {
            QString raw = item.Raw.trimmed();
            TChoice c;
            // A leading "%50%" overrides the mark: "~%50%half" gives 50, and "~%-25%x" gives -25,
            // which TakeChoices counts as wrong. Feedback after an unescaped "#" is cut off.
            c.Fraction = item.Mark == QLatin1Char('=') ? 100 : 0;
            static const QRegularExpression weight(QStringLiteral("^%(-?[0-9]+(?:\\.[0-9]*)?)%"));
            if (const auto m = weight.match(raw); m.hasMatch()) {
                c.Fraction = m.captured(1).toDouble();
                raw = raw.mid(m.capturedLength(0));
            }
            if (const qsizetype feedback = FindUnescaped(raw, QStringLiteral("#")); feedback >= 0)
                raw.truncate(feedback);
            c.Text = CrLf(asHtml(raw).trimmed());
            choices.push_back(c);
        }
        TMCQuestion q;
        const QString problem = TakeChoices(choices, q);
        if (!problem.isEmpty()) {
            result.Skip(problem);
            continue;
        }
        // Answers in the middle of the text leave a gap to fill.
        QString html = after.trimmed().isEmpty() ? asHtml(before) : asHtml(before) + QStringLiteral("_____") + asHtml(after);
        // For "The capital {=Paris ~Rome} is in France", the line above gives "The capital _____
        // is in France". The spaces around the braces stay, because only the whole text is
        // trimmed.
        html = html.trimmed();
        // Only a bare file name counts as a picture here, as GiftBytes writes it.
        q.Picture = TakePicture(html, QString());
        q.Text = CrLf(html);
        // A topic comment replaces the category: " A; B" gives two names, which AddTopics trims.
        // Before any $CATEGORY the category is empty, so it adds no area.
        if (topicComment)
            AddTopics(topicComment->split(QLatin1Char(';')), names, q.TopicAreas, result.UnknownTopics);
        else
            AddTopics({category}, names, q.TopicAreas, result.UnknownTopics);
        result.Questions.push_back(std::move(q));
    }
    // A file with no braced block at all is refused rather than returned empty.
    if (withAnswers == 0)
        Refuse(fileName, QStringLiteral("This is not a GIFT file: it holds no question with answers in { }."));
    return result;
}

} // namespace quarvel
