// The main window's help menu: the manual, About and OpenGL information.

#include "shell/framefrm.h"

#include "common/contentpath.h"
#include "common/version.h"
#include "help/helpsystem.h"
#include "host/host.h"
#include "scene/viewer.h"
#include "shell/aboutfrm.h"
#include "shell/glinfofrm.h"

#include <QAction>

namespace quarvel {

void TFrameFrm::SetupHelp() {
    if (Help)
        return;
    // The manual lies in the course folder with the pages, the program's
    // own folder unless --content named another.
    const QString file = FindHelpCollection({ContentRoot}, QStringLiteral("help/Vantrel.qhc"));
    Help = new THelpSystem(file, QStringLiteral("Vantrel Help"), this);
    ContentsItem->setEnabled(Help->Available());
    SearchForHelpItem->setEnabled(Help->Available());
}

void TFrameFrm::OpenHelp(const QString& keyword) {
    if (!Help || !Help->Available())
        return;
    if (keyword.isEmpty())
        Help->ShowContents();
    else if (keyword == QLatin1String("?"))
        Help->ShowIndex();
    else
        Help->ShowKeyword(keyword);
}

void TFrameFrm::ShowAbout() {
    TAboutFrm about(ResolveContentPath(ContentRoot, QStringLiteral("HTML/images/Splash.png")), VersionText(), this);
    about.exec();
}

void TFrameFrm::ShowGLInfo() {
    TGLInfoFrm info(ReadDriverInfo(Host ? Host->GLViewer : nullptr), this);
    info.exec();
}

} // namespace quarvel
