#pragma once
// Nothing the programs show reaches the network. A course page, a question
// or a page a teacher wrote can still embed a remote picture, script, style
// sheet or font, and the web engine would fetch it: whoever wrote the page
// would then learn who opened it and when. Every profile the programs use
// gets this interceptor, which refuses every request that is not for the
// course, a local file the page was given, or inline data. Links to outside
// addresses are not requests of the page: the navigation rules hand them to
// the user's browser before they would be loaded.

#include <QWebEngineUrlRequestInterceptor>

class QWebEngineProfile;

namespace quarvel {

class TNetworkGuard : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;
    // Whether a request for `url` may go ahead: the course scheme, local
    // files, and data:/blob: only.
    static bool Allowed(const QUrl& url);
};

// Installs the guard on `profile` once (later calls do nothing).
void GuardProfile(QWebEngineProfile* profile);

} // namespace quarvel
