/*
 * Builds the About box wholly in its constructor: the labels and buttons are made first, then the
 * buttons are connected, and the layout set up last fixes the size. The version line comes from
 * versionText(), which is static and needs no dialog.
 */
#include "lookup/dlgAbout.h"

#include "app/ProgramName.h"
#include "app/Version.h"
#include "ui/FaultReport.h"
#include "ui/FormControls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lookup {

using ui::controls::commandButton;
using ui::controls::plainLabel;

// CustomizeWindowHint turns off the default title-bar hints, so the bar has just the title, system
// menu and close button named here.
dlgAbout::dlgAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("dlgAbout"));
    setWindowTitle(QStringLiteral("About Orvalen"));
    setModal(true);

    auto* lblTitle = plainLabel(app::programName(), QStringLiteral("lblTitle"), this);
    QFont titleFont = lblTitle->font();
    titleFont.setBold(true);
    // Scaled from the label's own font: 10 points become 14. That font must be sized in points,
    // since pointSizeF() gives -1 for one sized in pixels.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    lblTitle->setFont(titleFont);
    auto* lblPurpose = plainLabel(
        QStringLiteral("Builds a contact lookup from the host's sales/opportunity records."),
        QStringLiteral("lblPurpose"), this);
    lblVersion = plainLabel(versionText(), QStringLiteral("lblVersion"), this);
    lblCopyright = plainLabel(QStringLiteral("Copyright \u00A9 2026 the Orvalen developers"),
                              QStringLiteral("lblCopyright"), this);
    OKButton = commandButton(QStringLiteral("&OK"), QStringLiteral("OKButton"), this);
    CancelButton = commandButton(QStringLiteral("&Cancel"), QStringLiteral("CancelButton"), this);

    // The one default button of the program: Enter closes the box, wherever the focus is.
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, ui::guarded([this](bool) { accept(); }));
    // QDialog calls reject() for Escape too, so that key gives the same result as Cancel.
    connect(CancelButton, &QPushButton::clicked, this,
            ui::guarded([this](bool) { reject(); }));

    auto* buttons = new QHBoxLayout;
    // The stretch takes the spare width, which keeps both buttons at the trailing edge.
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblTitle);
    layout->addWidget(lblPurpose);
    layout->addSpacing(4);
    layout->addWidget(lblVersion);
    layout->addWidget(lblCopyright);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // Fixed border: the box keeps the size its contents need.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString dlgAbout::versionText()
{
    // Each arg() fills the lowest-numbered marker left, so the order of the calls counts: 2, 0 and
    // 5 give "Version 2.0.5".
    return QStringLiteral("Version %1.%2.%3")
        .arg(app::VersionMajor)
        .arg(app::VersionMinor)
        .arg(app::VersionPatch);
}

} // namespace lookup
