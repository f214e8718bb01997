// The About box: the logo, the program's name and its version.

#include "editor/editfrm.h"

#include "common/version.h"
#include "editor/editoricons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quarvel {

namespace {
// A fixed-size dialog: the logo on the left, the name and version stacked beside it, and OK below.
class TAboutDlg : public QDialog {
public:
    explicit TAboutDlg(QWidget* parent) : QDialog(parent) {
        setObjectName(QStringLiteral("AboutDlg"));
        setWindowTitle(QStringLiteral("About"));
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(13);
        setFont(f);
        auto* layout = new QVBoxLayout(this);
        auto* top = new QHBoxLayout;
        auto* logo = new QLabel(this);
        logo->setPixmap(EditorIcon(QStringLiteral("PreloxLogo"), 64).pixmap(64, 64));
        top->addWidget(logo, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        auto* name = new QLabel(QStringLiteral("Quarvel - Question Editor"), this);
        QFont bold = f;
        bold.setBold(true);
        name->setFont(bold);
        texts->addWidget(name);
        // When VersionText is not a valid version, FourPartVersion returns an empty string and the
        // label reads just "Version ".
        auto* version = new QLabel(QStringLiteral("Version ") + FourPartVersion(VersionText()), this);
        version->setObjectName(QStringLiteral("VersionLabel"));
        texts->addWidget(version);
        texts->addStretch(1);
        top->addLayout(texts);
        layout->addLayout(top);
        auto* ok = new QPushButton(QStringLiteral("OK"), this);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        layout->addWidget(ok, 0, Qt::AlignHCenter);
        // SetFixedSize keeps the dialog at its layout's size, so it cannot be resized.
        layout->setSizeConstraint(QLayout::SetFixedSize);
    }
};
} // namespace

void TEditFrm::About1Click() {
    // A modal dialog on the stack: exec returns once OK or Escape closes it, and the dialog is
    // destroyed when the method returns.
    TAboutDlg dialog(this);
    dialog.exec();
}

} // namespace quarvel
