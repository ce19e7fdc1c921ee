/*
 * Builds the print confirmation dialog: a centred question above Yes, Cancel and Print setup. Yes
 * accepts and Cancel rejects, closing the dialog with that result. Print setup opens the print
 * dialog on the caller's printer, which is held by reference, so that printer must outlive this
 * dialog, and what setup changes stays on it.
 */
#include "shell/printconfirm.h"

#include "shell/modaldialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

TfmPrintCfm::TfmPrintCfm(QPrinter& printer, QWidget* parent) : QDialog(parent), m_printer(printer)
{
    setObjectName(QStringLiteral("fmPrintCfm"));
    setWindowTitle(QLatin1String(Caption));

    Label1 = new QLabel(QLatin1String(Question), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    btnYes = new QPushButton(QStringLiteral("&Yes"), this);
    btnYes->setObjectName(QStringLiteral("btnYes"));
    // Enter answers Yes.
    btnYes->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnSetup = new QPushButton(QLatin1String(SetupCaption), this);
    btnSetup->setObjectName(QStringLiteral("btnSetup"));
    // Without this, Print setup would become the default button whenever it had focus, and Enter
    // would reopen setup instead of printing.
    btnSetup->setAutoDefault(false);
    connect(btnYes, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnSetup, &QPushButton::clicked, this, [this] { btnSetupClick(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnYes);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnSetup);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // A small dialog of one size: the user cannot stretch it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfmPrintCfm::btnSetupClick()
{
    // Works on m_printer itself, not a copy, so the choices reach the next print.
    QPrintDialog setup(&m_printer, this);
    setup.setObjectName(QStringLiteral("PrintSetup"));
    // The question prints the whole page: no range or selection to choose.
    setup.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    // Only Yes prints: the setup's own button must not promise a print.
    if (auto* buttons = setup.findChild<QDialogButtonBox*>()) {
        // The box or its Ok button may be absent; then the setup is shown unchanged.
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) {
            ok->setText(QStringLiteral("OK"));
            ok->setIcon(QIcon());
        }
    }
    ShowModal(setup);
    // Focus returns to Yes, so Enter prints after setup.
    btnYes->setFocus();
}
