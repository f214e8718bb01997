#pragma once
#include <QString>

namespace quarvel {
// "1.0.0": the project version both programs report.
QString VersionText();
// `version` as the four 16-bit parts a program's file version has, most
// significant first ("1.0.0" gives "1.0.0.0"); empty when `version` is
// empty or not a version.
QString FourPartVersion(const QString& version);
} // namespace quarvel
