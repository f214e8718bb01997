/*
 * Free helpers for the editor's document, with no shared state: marking and testing the changed
 * state, the window caption, swapping an extension, turning bar-separated filters into Qt dialog
 * filters, writing XML, and reading topic names.
 */
#include "editor/editdoc.h"

#include "questions/exchange.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

namespace quarvel {

// Only dsNew and dsNamed move to their changed forms; any other value comes back as it was, so
// repeated calls are harmless.
int MarkedChanged(int state) {
    if (state == dsNew)
        return dsNewChanged;
    if (state == dsNamed)
        return dsNamedChanged;
    return state;
}

bool IsChanged(int state) { return state == dsNewChanged || state == dsNamedChanged; }

// Only the file name is shown, with no folder, preceded by an asterisk when the document has
// changed.
QString EditorCaption(int state, const QString& fileName) {
    const QString name = QFileInfo(fileName).fileName();
    return QStringLiteral("Quarvel - Question Editor - ") + (IsChanged(state) ? QStringLiteral("*") : QString()) +
           name;
}

// The extension is replaced from the last dot: /q/test.mq with .umq gives /q/test.umq, and
// /q/notes gives /q/notes.umq. Because of dot > 0, a name such as .umq keeps its whole text as the
// base.
QString WithExtension(const QString& path, const QString& extension) {
    const QFileInfo info(path);
    const QString name = info.fileName();
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString folder = path.left(path.size() - name.size());
    return folder + base + extension;
}

// Takes description|patterns pairs. For example, "All files (*)|*" becomes "All files (*)", and
// pairs are joined with ";;". A trailing odd part, and any pair with no patterns, are dropped.
QString DialogFilter(const QString& barFilter) {
    const QStringList parts = barFilter.split(QLatin1Char('|'));
    QStringList out;
    static const QRegularExpression tail(QStringLiteral("\\s*\\(.*$"));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        description.remove(tail);
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';')))
            if (!p.trimmed().isEmpty())
                patterns << p.trimmed();
        if (!patterns.isEmpty())
            out << description.trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                       QStringLiteral(")");
    }
    return out.join(QStringLiteral(";;"));
}

QByteArray XmlExportBytes(const std::vector<const TMCQuestion*>& questions) {
    QStringList lines;
    lines << QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>") << QStringLiteral("<quiz>");
    for (const TMCQuestion* q : questions)
        XmlEntry(*q, lines);
    lines << QStringLiteral("</quiz>");
    // CRLF line ends including a final one, encoded as UTF-8.
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

QStringList ReadTopicList(const QString& path) { return TTopicNames::FromFile(path).Lines(); }

} // namespace quarvel
