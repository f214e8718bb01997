#pragma once
// What the Moodle XML and GIFT readers and writers share.

#include "questions/exchange.h"

namespace quarvel::exchange {

// The answers a platform sees: the non-empty ones in letter order, and the
// place of the right one among them (-1 when it is not set or empty).
struct TPackedAnswers {
    QStringList Texts;
    int Right = -1;
};
TPackedAnswers PackAnswers(const TMCQuestion& q);

// Counts a question the platforms could not take as a single-answer
// multiple-choice question; true when it can be written.
bool CanExport(const TPackedAnswers& answers, TExportReport* report);

// A short name for the platform's list: the text without markup, on one
// line, at most 60 characters.
QString QuestionName(const TMCQuestion& q, int number);

// "$course$/top/NAME" with "/" in the name doubled, as category paths write it.
QString CategoryPath(const QString& name);
// The last part of a category path ("a/b//c" gives "b/c").
QString CategoryLeaf(const QString& path);
// The category of a question: its first topic area's name.
QString CategoryOf(const TMCQuestion& q, const TTopicNames& names);

// Adds the areas `names` stand for to `set`; names the list does not hold go
// to `unknown` (once each). The no-topic category stands for no area.
void AddTopics(const QStringList& topicNames, const TTopicNames& names, TTopicSet& set, QStringList& unknown);

// Takes the first picture out of question HTML: an <img> whose src starts
// with `prefix` (Moodle XML) or, with an empty prefix, is a bare file name
// (GIFT). The paragraph the picture stood in goes with it when it is left
// empty. Returns the picture's name (empty for none) and leaves the rest.
QString TakePicture(QString& html, const QString& prefix);
// The inside of one <p>...</p> that wraps the whole text; else the text.
QString Unwrapped(const QString& html);
// Plain text made safe for the pages: & < > as entities.
QString PlainToHtml(const QString& text);
// Line breaks as the questions keep them (CR LF).
QString CrLf(QString text);

// One multiple-choice question as a platform gave it: answer texts with their
// fractions (100 right, 0 wrong; between, partly right).
struct TChoice {
    QString Text;
    double Fraction = 0;
};
// Empty when the question has one right answer and at most five answers,
// with the question filled in; else the reason it is skipped.
QString TakeChoices(const std::vector<TChoice>& choices, TMCQuestion& q);

// The words for a platform's question type in the skip report.
QString SkipReasonForType(const QString& type);

} // namespace quarvel::exchange
