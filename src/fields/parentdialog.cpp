/*
 * Builds a dialog that lists the form kinds related to one form in a tree, grouped under module
 * titles. In Parents mode it lists the kinds the form is made from, with federal parents added
 * first when the state manager reports them. In Recreated mode it lists the kinds that transfer
 * into the form, except those flagged FMF_NOTRANSFERLIST. The constructor lays out the widgets and
 * fills the tree at once; addKind counts every entry it adds in m_kinds. run shows the dialog only
 * when that count is above zero.
 */
#include "fields/parentdialog.h"

#include "fields/explorerimages.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "platform/text.h"

#include <quorva/formmanager.h>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv {

CParentDialog::CParentDialog(CFormManager* fm, CFormManager* federal, int form,
                             const std::string& explanation, Mode mode, QWidget* parent)
    : QDialog(parent), m_group(new QGroupBox(this)), m_tree(new QTreeWidget(m_group)) {
    setWindowTitle(mode == Recreated ? QStringLiteral("Form Recreated")
                                     : QStringLiteral("Open a form"));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(pf::toQt(explanation), this);
    text->setWordWrap(true);
    pf::setCtrlId(text, IdText);
    layout->addWidget(text);
    m_group->setTitle(mode == Recreated ? QStringLiteral("Forms Transferring Information")
                                        : QStringLiteral("Related Forms"));
    pf::setCtrlId(m_group, IdGroup);
    auto* groupLayout = new QVBoxLayout(m_group);
    pf::setCtrlId(m_tree, IdTree);
    m_tree->setHeaderHidden(true);
    groupLayout->addWidget(m_tree);
    layout->addWidget(m_group);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    pf::setCtrlId(ok, IdOk);
    pf::setCtrlId(help, IdHelp);
    pf::setCtrlId(cancel, pf::IDCANCEL);
    help->setEnabled(false);
    ok->setDefault(true);
    for (QPushButton* b : {ok, help, cancel})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(420, 300);
    // With a null fm nothing is added, so m_kinds stays 0 and run later returns false without
    // showing anything.
    if (fm && mode == Recreated)
        fillTransfers(fm, form);
    else if (fm)
        fillParents(fm, federal, form);
    m_tree->expandAll();
}

bool CParentDialog::run() {
    // No entries means nothing to explain, so the dialog is never shown.
    if (m_kinds == 0)
        return false;
    pf::execDialog(*this);
    return true;
}

void CParentDialog::addKind(CFormManager* fm, int form) {
    // Zero or negative kinds from the manager are skipped and not counted.
    if (form <= 0)
        return;
    char module[QV_NAME_SIZE] = {};
    char title[QV_TITLE_SIZE] = {};
    fm->GetModuleTitle(module, sizeof module);
    fm->GetFormTitle(title, sizeof title, form);
    // Forces termination even when a manager fills its buffer to the last byte.
    module[sizeof module - 1] = title[sizeof title - 1] = '\0';
    const QString moduleTitle = pf::toQt(module);
    QTreeWidgetItem* root = nullptr;
    // Finds an existing folder by exact module title; the loop does not break, so with two equal
    // titles the last one is used. Example: two parents from one module end up as two children of
    // one folder.
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        if (m_tree->topLevelItem(i)->text(0) == moduleTitle)
            root = m_tree->topLevelItem(i);
    }
    if (!root) {
        root = new QTreeWidgetItem(QStringList{moduleTitle});
        setItemImages(root, ImgFolder, ImgFolderSelected);
        m_tree->addTopLevelItem(root);
    }
    auto* item = new QTreeWidgetItem(QStringList{pf::toQt(title)});
    setItemImages(item, ImgCopy, ImgCopy);
    root->addChild(item);
    // Counts entries, not distinct kinds, so a kind listed twice counts twice.
    ++m_kinds;
}

void CParentDialog::fillParents(CFormManager* fm, CFormManager* federal, int form) {
    // Federal parents are read only from a separate federal manager, and their titles come from
    // that manager, so they sit under the federal module's folder. Indices run from 1 to the
    // count.
    if (federal && federal != fm && fm->IsMadeFromFederalParent(form)) {
        const int count = fm->GetFederalParentFormCount(form);
        for (int n = 1; n <= count; ++n)
            addKind(federal, fm->GetFederalParentForm(form, n));
    }
    const int count = fm->GetParentFormCount(form);
    for (int n = 1; n <= count; ++n)
        addKind(fm, fm->GetParentForm(form, n));
}

void CParentDialog::fillTransfers(CFormManager* fm, int form) {
    const int count = fm->GetTransferFormCount(form);
    for (int n = 1; n <= count; ++n) {
        const int kind = fm->GetTransferForm(form, n);
        // The kind is checked to be positive before its flag is tested, so bad indices never reach
        // TestFormFlag.
        if (kind > 0 && !fm->TestFormFlag(kind, FMF_NOTRANSFERLIST))
            addKind(fm, kind);
    }
}

} // namespace qv
