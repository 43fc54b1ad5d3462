/*
 * Builds a Yes/No warning dialog from the kLines texts, with No as the default button; it ends
 * with pf::IDYES or pf::IDNO.
 */
#include "fields/overridewarningdlg.h"

#include "platform/dialogs.h"
#include "platform/messagebox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

COverrideWarningDlg::COverrideWarningDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Warning"));
    auto* layout = new QVBoxLayout(this);
    for (const char* line : kLines) {
        auto* label = new QLabel(QString::fromLatin1(line), this);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    auto* row = new QHBoxLayout;
    // The stretches on both sides centre the two buttons.
    row->addStretch();
    auto* yes = new QPushButton(QStringLiteral("&Yes"), this);
    auto* no = new QPushButton(QStringLiteral("&No"), this);
    pf::setCtrlId(yes, pf::IDYES);
    pf::setCtrlId(no, pf::IDNO);
    no->setDefault(true);
    row->addWidget(yes);
    row->addWidget(no);
    row->addStretch();
    layout->addLayout(row);
    setFixedWidth(pf::dluToPixelsX(260));
    connect(yes, &QPushButton::clicked, this, [this] { done(pf::IDYES); });
    connect(no, &QPushButton::clicked, this, [this] { done(pf::IDNO); });
}

// Escape and closing the window count as No.
void COverrideWarningDlg::reject() {
    done(pf::IDNO);
}
