// Taking questions to a learning platform and back: the exports to Moodle
// XML and GIFT, and the import of either. The formats themselves live in
// questions/exchange; here are the window's side, the dialogs and messages.

#include "editor/editfrm.h"

#include "common/contentpath.h"
#include "editor/editfrmparts.h"
#include "editor/editordialogs.h"
#include "questions/exchange.h"

#include <QFile>
#include <QFileInfo>
#include <QListWidget>

namespace quarvel {

namespace {
// The filters are written as description|patterns pairs; the platform filter holds two pairs.
const QString kMoodleFilter = QStringLiteral("Moodle XML file (*.xml)|*.xml");
const QString kGiftFilter = QStringLiteral("GIFT file (*.txt)|*.txt");
const QString kPlatformFilter =
    QStringLiteral("Moodle XML or GIFT (*.xml;*.txt;*.gift)|*.xml;*.txt;*.gift|All files (*)|*");
} // namespace

// Uses the checked questions if there are any; otherwise every question in list order. An empty
// document gives an empty list.
std::vector<const TMCQuestion*> TEditFrm::ExportedQuestions() const {
    std::vector<const TMCQuestion*> out = CheckedQuestions();
    if (out.empty())
        for (int i = 0; i < Count(); ++i)
            out.push_back(Question(i));
    return out;
}

// Topic names are read from the list widget's item texts in row order, so the exports use the
// topics as shown.
TTopicNames TEditFrm::TopicNames() const {
    QStringList lines;
    for (int k = 0; k < TopicListbox->count(); ++k)
        lines << TopicListbox->item(k)->text();
    return TTopicNames(lines);
}

void TEditFrm::ExportMoodle1Click() {
    // AskSaveName adds the extension and returns an empty string on a cancel or a refused
    // overwrite, in which case nothing is written.
    const QString path = AskSaveName({TFileDialogKind::Save, QStringLiteral("Export to Moodle XML"), kMoodleFilter,
                                      QuestionFolder, QString(), QStringLiteral("xml")},
                                     QStringLiteral(".xml"));
    if (!path.isEmpty())
        ExportMoodleTo(path);
}

void TEditFrm::ExportGift1Click() {
    const QString path = AskSaveName({TFileDialogKind::Save, QStringLiteral("Export to GIFT"), kGiftFilter,
                                      QuestionFolder, QString(), QStringLiteral("txt")},
                                     QStringLiteral(".txt"));
    if (!path.isEmpty())
        ExportGiftTo(path);
}

bool TEditFrm::ExportMoodleTo(const QString& path) {
    TExportReport report;
    // The folder is copied so the callback captures a string instead of the window. The callback
    // returns nullopt when a picture name cannot be resolved or its file cannot be opened;
    // MoodleXmlBytes is left to handle that.
    const QString images = ImagesFolder;
    const QByteArray bytes = MoodleXmlBytes(
        ExportedQuestions(), TopicNames(),
        [&images](const QString& name) -> std::optional<QByteArray> {
            const QString found = ResolveContentPath(images, name);
            QFile f(found);
            if (found.isEmpty() || !f.open(QIODevice::ReadOnly))
                return std::nullopt;
            return f.readAll();
        },
        &report);
    // The report text, built with the file's name, is shown only once the write has succeeded.
    return WriteExport(path, bytes, report.Text(QFileInfo(path).fileName()));
}

bool TEditFrm::ExportGiftTo(const QString& path) {
    TExportReport report;
    const QByteArray bytes = GiftBytes(ExportedQuestions(), TopicNames(), &report);
    return WriteExport(path, bytes, report.Text(QFileInfo(path).fileName()));
}

// On a failed write the error is reported and false is returned with no summary shown; on success
// the summary message is shown.
bool TEditFrm::WriteExport(const QString& path, const QByteArray& bytes, const QString& message) {
    QString error;
    if (!WriteFileSafely(path, bytes, &error)) {
        ReportError(error);
        return false;
    }
    ShowBox(this, TBoxKind::Information, message);
    return true;
}

void TEditFrm::ImportMoodleGift1Click() {
    // Imported questions go to the end of the list, which must not move while a question is being
    // edited.
    if (EditMode != emBrowse) {
        ShowBox(this, TBoxKind::Information,
                QStringLiteral("Please update or cancel the question you are editing\r\nbefore importing questions."));
        return;
    }
    const QString path = AskFileName(this, {TFileDialogKind::Open, QStringLiteral("Import from Moodle XML or GIFT"),
                                            kPlatformFilter, QuestionFolder, QString(), QString()});
    if (!path.isEmpty())
        ImportExchangeFile(path);
}

bool TEditFrm::ImportExchangeFile(const QString& path) {
    // The edit mode is checked again because this can be called without the menu handler.
    if (EditMode != emBrowse)
        return false;
    TImportResult result;
    // If reading throws, the exception is caught before anything has been stored or appended.
    try {
        result = ReadExchangeFile(path, TopicNames());
    } catch (const std::exception& e) {
        // Nothing was read into the document: it stays as it was.
        ReportError(QString::fromUtf8(e.what()));
        return false;
    }
    QString message = result.Text(QFileInfo(path).fileName());
    // The pictures the file carries go into the images folder, beside the
    // teacher's own; a different picture of the same name is kept.
    QStringList renamed, failed;
    // Questions with no picture, or whose picture has no data in the file, are skipped. Each
    // failed picture name is listed once. A picture stored under a different name is noted once as
    // "old as new", and the question is then pointed at the stored name.
    for (TMCQuestion& q : result.Questions) {
        const auto picture = result.Pictures.find(q.Picture);
        if (q.Picture.isEmpty() || picture == result.Pictures.end())
            continue;
        QString why;
        const QString stored = StoreImportedPicture(ImagesFolder, q.Picture, picture->second, &why);
        if (stored.isEmpty()) {
            if (!failed.contains(q.Picture))
                failed << q.Picture;
            continue;
        }
        if (stored != q.Picture && !renamed.contains(q.Picture + QStringLiteral(" as ") + stored))
            renamed << q.Picture + QStringLiteral(" as ") + stored;
        q.Picture = stored;
    }
    if (!renamed.isEmpty())
        message += QStringLiteral("\r\nPictures saved under new names, as the images folder holds other pictures "
                                  "of those names: ") +
                   renamed.join(QStringLiteral(", "));
    if (!failed.isEmpty())
        message += QStringLiteral("\r\nPictures that could not be saved in %1: ").arg(ImagesFolder) +
                   failed.join(QStringLiteral(", "));
    // With no questions the document is left unchanged but the message is still shown. Otherwise
    // the questions are appended, the first row is selected and the document is marked changed
    // before the controls are refreshed.
    if (!result.Questions.empty()) {
        AppendQuestions(std::move(result.Questions));
        Select(Count() > 0 ? 0 : -1);
        ShowSelectedQuestion();
        MarkChanged();
        RefreshListButtons();
        RefreshControls();
    }
    ShowBox(this, TBoxKind::Information, message);
    return true;
}

} // namespace quarvel
