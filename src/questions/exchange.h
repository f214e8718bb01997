#pragma once
// Question banks of learning platforms: Moodle XML and GIFT, both ways.
//
// Out: every question becomes a multiple-choice question with one right
// answer (fraction 100, the others 0), its non-empty answers in their
// letters' order, its topic areas as tags (Moodle XML) and its first topic
// area as the category. Moodle XML carries the picture inside the file
// (base64, "@@PLUGINFILE@@/name" in the question text); GIFT names it.
//
// In: only what the tests can ask comes back, multiple-choice questions with
// one right answer and at most five answers. Everything else is skipped and
// counted by its reason, so the teacher can be told. A file that cannot be
// read whole as either format is refused with EBadFile and gives nothing.

#include "questions/questions.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace quarvel {

// The names platforms know topic areas by: the lines of the topic list.
class TTopicNames {
public:
    TTopicNames() = default;
    explicit TTopicNames(QStringList lines) : m_lines(std::move(lines)) {}
    // Reads a topic list (UTF-8, or Windows-1252 as older lists were saved).
    static TTopicNames FromFile(const QString& path);
    const QStringList& Lines() const { return m_lines; }
    // The line of `area`, or "Topic area N" for an area the list does not name.
    QString NameOf(int area) const;
    // The area a name stands for, found without regard to case and outer
    // spaces; "Topic area N" gives N; -1 for a name the list does not hold.
    int AreaOf(const QString& name) const;

private:
    QStringList m_lines;
};

// The category of questions without a topic area.
inline const QString kNoTopicCategory = QStringLiteral("Quarvel questions");

// What an export wrote and what it had to leave out.
struct TExportReport {
    int Written = 0;
    int NoRightAnswer = 0;   // no right answer chosen, or the chosen one is empty
    int TooFewAnswers = 0;   // fewer than two answers: no choice to make
    QStringList MissingPictures; // named by a question but not found; the name is kept
    int LeftOut() const { return NoRightAnswer + TooFewAnswers; }
    // "Exported N questions to NAME." and a line for each thing left out.
    QString Text(const QString& fileName) const;
};

// The picture of a given name, or nothing when it cannot be found.
using TPictureSource = std::function<std::optional<QByteArray>(const QString& name)>;

QByteArray MoodleXmlBytes(const std::vector<const TMCQuestion*>& questions, const TTopicNames& names,
                          const TPictureSource& pictures, TExportReport* report = nullptr);
QByteArray GiftBytes(const std::vector<const TMCQuestion*>& questions, const TTopicNames& names,
                     TExportReport* report = nullptr);

// GIFT text with ~ = # { } : and the backslash escaped, line breaks as "\n".
QString GiftEscaped(const QString& text);

struct TImportResult {
    std::vector<TMCQuestion> Questions;
    // Why questions were skipped and how many for each reason, in the order met.
    std::vector<std::pair<QString, int>> Skipped;
    // Categories and tags that name no topic area of the list.
    QStringList UnknownTopics;
    // Pictures the file carries (Moodle XML), by the names the questions use.
    std::map<QString, QByteArray> Pictures;
    QString Format; // "Moodle XML" or "GIFT"

    int SkippedCount() const;
    void Skip(const QString& reason);
    // "Imported N questions from NAME.", then the skipped ones by reason and
    // the topic names left out.
    QString Text(const QString& fileName) const;
};

// Reads a Moodle XML file (it starts with "<?xml", "<!" or "<quiz", or with
// "<" and holds no "{") or a GIFT file (anything else).
// EBadFile ("name\r\nwhy") for a file that is neither, or is cut short.
TImportResult ReadExchangeBytes(const QByteArray& bytes, const QString& fileName, const TTopicNames& names);
TImportResult ReadExchangeFile(const QString& path, const TTopicNames& names);
TImportResult ReadMoodleXml(const QByteArray& bytes, const QString& fileName, const TTopicNames& names);
TImportResult ReadGift(const QString& text, const QString& fileName, const TTopicNames& names);

// A picture name from a platform's file made safe to use in the images
// folder: its last part only; empty when nothing usable is left.
QString SafePictureName(const QString& name);
// Saves an imported picture in `folder`. A different picture already there
// under that name (in any letter case) is kept, and this one is saved as
// "name-2.ext" (or -3, ...); the same picture is not written twice. Returns
// the name used, or an empty string with the reason in `error`.
QString StoreImportedPicture(const QString& folder, const QString& name, const QByteArray& bytes,
                             QString* error = nullptr);

} // namespace quarvel
