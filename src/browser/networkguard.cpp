#include "browser/networkguard.h"

#include "browser/coursescheme.h"

#include <QWebEngineProfile>

namespace quarvel {

bool TNetworkGuard::Allowed(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String(kCourseScheme) || scheme == QLatin1String("data") ||
        scheme == QLatin1String("blob"))
        return true;
    // A local file, and only one without a host: "file://server/share" would
    // go out to the network share.
    return scheme == QLatin1String("file") && (url.host().isEmpty() || url.host() == QLatin1String("localhost"));
}

void TNetworkGuard::interceptRequest(QWebEngineUrlRequestInfo& info) {
    if (!Allowed(info.requestUrl()))
        info.block(true);
}

void GuardProfile(QWebEngineProfile* profile) {
    if (!profile || profile->findChild<TNetworkGuard*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    profile->setUrlRequestInterceptor(new TNetworkGuard(profile));
}

} // namespace quarvel
