/*
 * Gives the project version as text and converts a dotted version into the four-part form of a
 * file version.
 */
#include "common/version.h"

#include <QStringList>

namespace quarvel {
QString VersionText() { return QStringLiteral(QUARVEL_VERSION); }

QString FourPartVersion(const QString& version) {
    const QStringList given = version.trimmed().split(QLatin1Char('.'));
    if (version.trimmed().isEmpty() || given.size() > 4)
        return QString();
    unsigned parts[4] = {0, 0, 0, 0};
    for (int i = 0; i < given.size(); ++i) {
        bool ok = false;
        parts[i] = given[i].toUInt(&ok);
        if (!ok || parts[i] > 0xFFFF)
            return QString();
    }
    return QStringLiteral("%1.%2.%3.%4").arg(parts[0]).arg(parts[1]).arg(parts[2]).arg(parts[3]);
}
} // namespace quarvel
