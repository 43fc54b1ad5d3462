/*
 * Builds a dialog that lists, for one field, the form kinds that feed it: each kind is a folder
 * holding its existing copies, plus an optional "New Copy" line. SupportingEntries picks the
 * kinds, and fill rebuilds the tree through addEntry. Every selectable line stores its module,
 * form, copy and child flag packed into one integer, which pickOf unpacks. choose returns at once
 * when the tree has exactly one line, returns nothing when it has none, and otherwise runs the
 * dialog modally, where openSelected stores the pick and accepts. deleteSelected removes a copy
 * and then rebuilds, so m_lines always matches the current tree.
 */
#include "views/origformdlg.h"

#include "fields/explorerimages.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"
#include "platform/dialogs.h"
#include "platform/text.h"

#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv {
namespace {

// Item data role that holds the packed pick; folder items never get it, which is how pickOf tells
// them apart from copy lines.
constexpr int kPickRole = Qt::UserRole;

// module, form, copy and the child flag in one integer: 8 + 16 + 16 bits + 1.
qint64 packPick(int module, int form, int copy, bool child) {
    // Bits from the top: module in 40–47, form in 24–39, copy in 8–23, child flag in bit 0, with
    // bits 1–7 left zero. Example: module 2, form 5, copy 3, no child gives (2<<40)|(5<<24)|(3<<8)
    // = 0x20005000300.
    return (qint64(module) << 40) | (qint64(form) << 24) | (qint64(copy) << 8) | (child ? 1 : 0);
}

} // namespace

// Walks the field form's transfer list from index 1 through the count the form manager reports.
// Returns an empty list when the field's module or its form manager is missing.
std::vector<COrigFormDlg::Entry> COrigFormDlg::SupportingEntries(CModuleList& modules,
                                                                 const FieldRef& field) {
    std::vector<Entry> entries;
    CTaxModule* module = modules.GetByNumber(field.module);
    CFormManager* fm = module ? module->formManager() : nullptr;
    if (!fm)
        return entries;
    const int count = fm->GetTransferFormCount(field.form);
    for (int n = 1; n <= count; ++n) {
        const int kind = fm->GetTransferForm(field.form, n);
        // Non-positive kinds and kinds flagged as never listed are skipped, so the result can be
        // shorter than the reported count.
        if (kind <= 0 || fm->TestFormFlag(kind, FMF_NOTRANSFERLIST))
            continue;
        // A nonzero relation between the field's form and the kind makes the entry children-only;
        // allowNew is always true for entries built here.
        entries.push_back({field.module, kind, fm->GetFormRelation(field.form, kind) != 0, true});
    }
    return entries;
}

COrigFormDlg::COrigFormDlg(CModuleList& modules, const FieldRef& field,
                           const CopyDeletion::Context& context, QWidget* parent)
    : QDialog(parent), m_modules(modules), m_field(field), m_context(context),
      m_tree(new QTreeWidget(this)) {
    setWindowTitle(QStringLiteral("Open a Supporting Form"));
    auto* layout = new QVBoxLayout(this);
    pf::setCtrlId(m_tree, IdTree);
    m_tree->setHeaderHidden(true);
    layout->addWidget(m_tree);
    auto* buttons = new QHBoxLayout;
    const struct {
        const char* text;
        int id;
    } kButtons[] = {
        {"&Open Form", IdOpen}, {"&Delete Form", IdDelete}, {"&Close", IdClose}, {"&Help", IdHelp}};
    for (const auto& b : kButtons) {
        auto* button = new QPushButton(QString::fromLatin1(b.text), this);
        pf::setCtrlId(button, b.id);
        buttons->addWidget(button);
        const int id = b.id;
        // Only Open, Delete and Close have actions; a Help click does nothing.
        connect(button, &QPushButton::clicked, this, [this, id] {
            if (id == IdOpen)
                openSelected();
            else if (id == IdDelete)
                deleteSelected();
            else if (id == IdClose)
                reject();
        });
        // Help is the only button left disabled.
        button->setEnabled(id != IdHelp);
    }
    layout->addLayout(buttons);
    // Double-click does the same as Open, so double-clicking a folder leaves the dialog open
    // because openSelected finds no pick.
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { openSelected(); });
    resize(440, 320);
    // The tree is filled in the constructor so that m_lines is ready before choose is called.
    fill();
}

// Adds one folder for the entry's form kind and one line per copy under it. Does nothing when the
// module or its form manager is missing, so that kind drops out of the tree.
void COrigFormDlg::addEntry(const Entry& entry, CFormCopy* fieldCopy) {
    CTaxModule* module = m_modules.GetByNumber(entry.module);
    CFormManager* fm = module ? module->formManager() : nullptr;
    if (!fm)
        return;
    auto* kind = new QTreeWidgetItem(QStringList{pf::toQt(module->GetFormLongTitle(entry.form))});
    setItemImages(kind, ImgFolder, ImgFolderSelected);
    m_tree->addTopLevelItem(kind);
    std::vector<CFormCopy*> copies;
    // Children-only kinds list just the children of the field's own copy, and none at all when
    // that copy wasn't found; other kinds list every copy of the form.
    if (entry.childrenOnly) {
        const int count = fieldCopy ? fm->GetChildCopyCount(fieldCopy, entry.form) : 0;
        for (int n = 1; n <= count; ++n)
            copies.push_back(fm->GetChildCopy(fieldCopy, entry.form, n));
    } else {
        const int count = fm->GetCopyCount(entry.form);
        for (int n = 1; n <= count; ++n)
            copies.push_back(fm->GetFormCopy(entry.form, n));
    }
    for (CFormCopy* copy : copies) {
        // A null copy reported by the manager gets no line and no count.
        if (!copy)
            continue;
        const std::string title = module->GetCopyTitle(copy);
        auto* item = new QTreeWidgetItem(
            QStringList{title.empty() ? QStringLiteral("Untitled copy") : pf::toQt(title)});
        setItemImages(item, ImgCopy, ImgCopy);
        item->setData(0, kPickRole,
                      packPick(entry.module, entry.form, copy->GetCopyNumber(), false));
        kind->addChild(item);
        ++m_lines;
    }
    // The child limit, keyed by the field copy's form index, applies to children-only kinds whose
    // field copy was found; otherwise the kind's overall copy limit applies.
    const int most = entry.childrenOnly && fieldCopy
                         ? fm->GetMaxChildCopies(fieldCopy->GetFormIndex(), entry.form)
                         : fm->GetMaxCopies(entry.form);
    // The New Copy line appears only while the count is under the limit: with 2 copies and a limit
    // of 3 it shows, with 3 it doesn't.
    if (entry.allowNew && int(copies.size()) < most) {
        auto* item = new QTreeWidgetItem(QStringList{QStringLiteral("New Copy")});
        setItemImages(item, ImgNewCopy, ImgNewCopy);
        // Copy number 0 marks the new-copy line, and deleteSelected refuses it.
        item->setData(0, kPickRole, packPick(entry.module, entry.form, 0, entry.childrenOnly));
        kind->addChild(item);
        ++m_lines;
    }
}

void COrigFormDlg::fill() {
    // Clearing and zeroing together keep a rebuild after a deletion from adding to the old line
    // count.
    m_tree->clear();
    m_lines = 0;
    CTaxModule* module = m_modules.GetByNumber(m_field.module);
    CFormManager* fm = module ? module->formManager() : nullptr;
    // The field's own copy is looked up once and shared by every entry.
    CFormCopy* fieldCopy = fm ? fm->FindFormCopy(m_field.form, m_field.copy) : nullptr;
    for (const Entry& entry : SupportingEntries(m_modules, m_field))
        addEntry(entry, fieldCopy);
    m_tree->expandAll();
    // Only the first folder is checked: if it is empty, nothing is preselected even when later
    // folders have lines.
    if (m_tree->topLevelItem(0) && m_tree->topLevelItem(0)->childCount() > 0)
        m_tree->setCurrentItem(m_tree->topLevelItem(0)->child(0));
}

std::optional<SupportingPick> COrigFormDlg::pickOf(const QTreeWidgetItem* item) {
    // Null items and folder items, which have no data in the role, give no pick.
    if (!item || !item->data(0, kPickRole).isValid())
        return std::nullopt;
    const qint64 packed = item->data(0, kPickRole).toLongLong();
    SupportingPick pick;
    // The masks mirror the field widths used by packPick.
    pick.ref.module = std::uint16_t((packed >> 40) & 0xFF);
    pick.ref.form = std::uint16_t((packed >> 24) & 0xFFFF);
    pick.ref.copy = std::uint16_t((packed >> 8) & 0xFFFF);
    pick.childOfFieldCopy = (packed & 1) != 0;
    return pick;
}

std::optional<SupportingPick> COrigFormDlg::choose() {
    // With exactly one line, exactly one folder has a single child, and that line is returned
    // without showing the dialog.
    if (m_lines == 1) {
        for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
            if (m_tree->topLevelItem(i)->childCount() == 1)
                return pickOf(m_tree->topLevelItem(i)->child(0));
        }
    }
    if (m_lines == 0)
        return std::nullopt;
    // m_pick is set only by an accepted Open or double-click; Close rejects and yields nothing.
    if (pf::execDialog(*this) != QDialog::Accepted)
        return std::nullopt;
    return m_pick;
}

bool COrigFormDlg::openSelected() {
    // m_pick is overwritten even on failure; a folder leaves it empty and keeps the dialog open.
    m_pick = pickOf(m_tree->currentItem());
    if (!m_pick)
        return false;
    accept();
    return true;
}

bool COrigFormDlg::deleteSelected() {
    const std::optional<SupportingPick> pick = pickOf(m_tree->currentItem());
    // Folder lines and the New Copy line (copy 0) can't be deleted.
    if (!pick || pick->ref.copy == 0)
        return false;
    CTaxModule* module = m_modules.GetByNumber(pick->ref.module);
    CFormManager* fm = module ? module->formManager() : nullptr;
    CFormCopy* copy = fm ? fm->FindFormCopy(pick->ref.form, pick->ref.copy) : nullptr;
    // The stored context is copied so that pointing its parent at this dialog doesn't change
    // m_context.
    CopyDeletion::Context context = m_context;
    context.parent = this;
    // When the copy isn't found or the deletion reports failure, the tree is left as it was.
    if (!copy || !CopyDeletion::Run(context, copy))
        return false;
    // Rebuilding removes the deleted copy and recomputes the line count and the New Copy line.
    fill();
    return true;
}

} // namespace qv
