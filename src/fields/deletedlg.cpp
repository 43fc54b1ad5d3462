/*
 * Builds the "Deleting Form(s)" dialog around one copy. fill puts the copy at the root of the tree
 * and addRelated nests its related copies beneath it, named with CopyDeletion::CopyName. The
 * Delete Forms button runs deleteForms, which asks again, deletes through DeleteCopyWithDetails
 * with the caller's returnFile, calls markModified and accepts. Cancel rejects, and Help stays
 * disabled. The caller sets returnFile and markModified after construction, before the dialog
 * runs.
 */
#include "fields/deletedlg.h"

#include "fields/copydeletion.h"
#include "fields/explorerimages.h"
#include "fields/fielddetails.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "platform/text.h"

#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv {
namespace {

QTreeWidgetItem* copyItem(CFormCopy* copy) {
    return new QTreeWidgetItem(QStringList{pf::toQt(CopyDeletion::CopyName(copy))});
}

// Related copies are numbered from 1, and missing ones are skipped. The root's children come in at
// depth 0 and recursion stops at depth 3, so at most three levels appear below the root.
void addRelated(QTreeWidgetItem* parent, CFormCopy* copy, int depth) {
    CFormManager* fm = copy->GetFormManager();
    if (!fm || depth >= 3)
        return;
    const int count = fm->CountRelatedCopies(copy);
    for (int n = 1; n <= count; ++n) {
        CFormCopy* related = fm->GetRelatedCopy(copy, n);
        if (!related)
            continue;
        QTreeWidgetItem* item = copyItem(related);
        setItemImages(item, ImgCopy, ImgFolderSelected);
        parent->addChild(item);
        addRelated(item, related, depth + 1);
    }
}

} // namespace

CDeleteDlg::CDeleteDlg(CFormCopy* copy, const std::string& explanation, QWidget* parent)
    : QDialog(parent), m_copy(copy), m_tree(new QTreeWidget(this)) {
    setWindowTitle(QStringLiteral("Deleting Form(s)"));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(pf::toQt(explanation), this);
    text->setWordWrap(true);
    layout->addWidget(text);
    layout->addWidget(new QLabel(QString::fromLatin1(kNote), this));
    auto* group = new QGroupBox(QStringLiteral("Related Forms"), this);
    auto* groupLayout = new QVBoxLayout(group);
    pf::setCtrlId(m_tree, IdTree);
    m_tree->setHeaderHidden(true);
    groupLayout->addWidget(m_tree);
    layout->addWidget(group);
    auto* buttons = new QHBoxLayout;
    auto* remove = new QPushButton(QStringLiteral("&Delete Forms"), this);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    pf::setCtrlId(remove, IdDelete);
    pf::setCtrlId(cancel, pf::IDCANCEL);
    pf::setCtrlId(help, IdHelp);
    help->setEnabled(false);
    // Enter keeps the forms: deleting takes "Delete Forms" itself (Alt+D or a click).
    for (QPushButton* b : {remove, cancel, help}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    cancel->setDefault(true);
    layout->addLayout(buttons);
    connect(remove, &QPushButton::clicked, this, [this] { deleteForms(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(420, 320);
    // fill runs after the tree exists; focus then goes to the tree rather than to a button.
    fill();
    m_tree->setFocus();
}

// A null copy leaves the tree empty.
void CDeleteDlg::fill() {
    m_tree->clear();
    if (!m_copy)
        return;
    QTreeWidgetItem* root = copyItem(m_copy);
    setItemImages(root, ImgFolder, ImgFolderSelected);
    m_tree->addTopLevelItem(root);
    addRelated(root, m_copy, 0);
    m_tree->expandAll();
}

bool CDeleteDlg::deleteForms() {
    if (pf::messageBox(kConfirm, pf::MB_YESNO | pf::MB_ICONQUESTION | pf::MB_DEFBUTTON2) !=
        pf::IDYES)
        return false;
    // On failure the dialog stays open with m_copy intact. On success m_copy is cleared so the
    // deleted copy is not touched again, and only then is it marked modified and accepted.
    if (!DeleteCopyWithDetails(returnFile, m_copy))
        return false;
    m_copy = nullptr;
    if (markModified)
        markModified();
    accept();
    return true;
}

} // namespace qv
