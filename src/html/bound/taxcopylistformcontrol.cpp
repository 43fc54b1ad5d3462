/*
 * Lists the copies of one form kind on a page and deletes them. The constructor picks the kind
 * from CHILDFORM or FORM and works out the parent copy. fill builds the entries, with the copy
 * labels and a New Copy row while there is room, and hands them to the list box. deleteSelected
 * asks, deletes the selected copy with its related copies, refills the list and tells the host.
 * SizeToFont and Print work from the entries fill last built.
 */
#include "html/bound/taxcopylistformcontrol.h"

#include "fields/copydeletion.h"
#include "fields/deletedlg.h"
#include "fields/fielddetails.h"
#include "fields/parentdialog.h"
#include "html/bound/copylistbox.h"
#include "html/parser/htmldocument.h"
#include "html/parser/htmltokens.h"
#include "html/window/htmlwindow.h"
#include "modules/modulelist.h"
#include "platform/dc.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "platform/text.h"

#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

#include <QKeyEvent>

#include <cstdio>

namespace {

// Only the first %s is replaced by the label; a pattern without one is returned unchanged.
std::string formatted(const char* pattern, const std::string& label) {
    std::string text = pattern;
    const std::size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, label);
    return text;
}

// Tab moves through the page; the focus is noted.
class ListKeys final : public QObject {
public:
    ListKeys(CTaxCopyListFormControl* control, QObject* owner)
        : QObject(owner), m_control(control) {}

protected:
    // Only Tab and Shift+Tab are taken. Other keys, and events for a window whose control is gone,
    // go on as usual.
    bool eventFilter(QObject*, QEvent* event) override {
        // The control may be gone while its window waits for deletion.
        if (!CFormControl::fromWindow(static_cast<QWidget*>(parent())))
            return false;
        HtmlWindow* page = m_control->page();
        if (event->type() != QEvent::KeyPress || !page)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
            return false;
        const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
        page->moveFocus(m_control->window(), back);
        return true;
    }

private:
    CTaxCopyListFormControl* m_control;
};

} // namespace

CTaxCopyListFormControl::CTaxCopyListFormControl(int token, HtmlDocument* doc, PageForm* form,
                                                 const qv::AttributeList& attrs)
    : BoundFormControl(token, doc, form, attrs, nullptr, nullptr) {
    // Without a document the module number is 1; the constructor stops here when there is no form
    // manager.
    m_module = doc ? doc->moduleNumber() : 1;
    CFormManager* fm = manager();
    if (!fm)
        return;
    const std::string childForm = pf::upper(attributeText(qv::att::CHILDFORM));
    const std::string formName = pf::upper(attributeText(qv::att::FORM));
    CFormCopy* current = doc->currentCopy();
    // With CHILDFORM the list holds the children of the page's current copy. Otherwise FORM names
    // the kind, and when the current copy is of that kind, its parent becomes the list's parent,
    // so the copies under that same parent are listed.
    if (!childForm.empty()) {
        m_kindIndex = fm->FindForm(childForm.c_str());
        m_child = true;
        m_parent = current;
    } else {
        m_kindIndex = fm->FindForm(formName.c_str());
        if (current && current->GetFormManager() == fm && current->GetFormIndex() == m_kindIndex)
            m_parent = current->GetParentCopy();
    }
}

CFormManager* CTaxCopyListFormControl::manager() const {
    return m_doc ? m_doc->formManager() : nullptr;
}

qv::CopyListBox* CTaxCopyListFormControl::list() const {
    return static_cast<qv::CopyListBox*>(m_window);
}

QWidget* CTaxCopyListFormControl::makeWindow(QWidget* parent) {
    auto* box = new qv::CopyListBox(parent);
    box->installEventFilter(new ListKeys(this, box));
    return box;
}

// Each call rebuilds the entries from the manager; a kind index of 0 leaves them empty.
void CTaxCopyListFormControl::fill() {
    m_entries.clear();
    m_root.clear();
    m_newCopy = false;
    CFormManager* fm = manager();
    if (fm && m_kindIndex) {
        char title[QV_TITLE_SIZE] = {}, name[QV_NAME_SIZE] = {};
        fm->GetFormTitle(title, sizeof title, m_kindIndex);
        fm->GetFormName(name, sizeof name, m_kindIndex);
        m_root = std::string(title) + " " + name;
        // A list of children needs its parent; without one it shows no copies.
        const bool withParent = m_child || m_parent;
        int count = 0, maximum = 0;
        if (!withParent) {
            count = fm->GetCopyCount(m_kindIndex);
            maximum = fm->GetMaxCopies(m_kindIndex);
        } else if (m_parent) {
            count = fm->GetChildCopyCount(m_parent, m_kindIndex);
            maximum = fm->GetMaxChildCopies(m_parent->GetFormIndex(), m_kindIndex);
        }
        // Copies are numbered from 1; a missing one is skipped, so there may be fewer entries than
        // count.
        for (int n = 1; n <= count; ++n) {
            CFormCopy* c = withParent ? fm->GetChildCopy(m_parent, m_kindIndex, n)
                                      : fm->GetFormCopy(m_kindIndex, n);
            if (!c)
                continue;
            char copyTitle[QV_TITLE_SIZE] = {};
            c->GetCopyTitle(copyTitle, sizeof copyTitle);
            // With root "Wage Statement W2", a copy titled "Main" reads "Wage Statement W2 - Main"
            // and an untitled one "Wage Statement W2 - Untitled Copy".
            m_entries.push_back(
                {m_root + " - " + (copyTitle[0] ? std::string(copyTitle) : "Untitled Copy"),
                 c->GetCopyNumber()});
        }
        // New Copy has copy number 0, which selectCopy and the button's form commands use to tell
        // it from real copies.
        if ((!withParent || m_parent) && count < maximum) {
            m_newCopy = true;
            m_entries.push_back({"New Copy", 0});
        }
    }
    qv::CopyListBox* box = list();
    if (!box)
        return;
    if (m_root.empty()) {
        box->clear();
        return;
    }
    std::vector<qv::CopyListBox::Row> rows;
    rows.reserve(m_entries.size());
    for (const Entry& e : m_entries)
        rows.push_back({pf::toQt(e.label), e.copyNumber});
    box->setRows(pf::toQt(m_root), std::move(rows));
}

int CTaxCopyListFormControl::selectedCopyNumber() const {
    qv::CopyListBox* box = list();
    return box ? box->copyNumberAt(box->currentRow()) : 0;
}

std::string CTaxCopyListFormControl::selectedLabel() const {
    qv::CopyListBox* box = list();
    return box ? pf::fromQt(box->rowText(box->currentRow())) : std::string();
}

bool CTaxCopyListFormControl::selectCopy(int copyNumber) {
    qv::CopyListBox* box = list();
    if (!box || box->isEmpty())
        return false;
    // The children are shown while the root is expanded.
    box->setExpanded(true);
    // The search starts at row 1, and copy number 0 matches only the row whose text is New Copy.
    for (int row = 1; row < box->rowCount(); ++row) {
        if (box->copyNumberAt(row) == copyNumber &&
            (copyNumber != 0 || box->rowText(row) == QLatin1String("New Copy"))) {
            box->setCurrentRow(row);
            return true;
        }
    }
    return false;
}

bool CTaxCopyListFormControl::deleteSelected() {
    CFormManager* fm = manager();
    const int number = selectedCopyNumber();
    // Nothing is done unless a selected copy with a number above 0 is found in the manager.
    CFormCopy* copy = fm && number > 0 ? fm->FindFormCopy(m_kindIndex, number) : nullptr;
    if (!copy)
        return false;
    const std::string label = selectedLabel();
    if (copy->TestFlag(CF_REQUIRED)) {
        pf::messageBox(formatted("%s is a required form and may not be deleted.", label),
                       pf::MB_OK | pf::MB_ICONEXCLAMATION);
        return false;
    }
    // The page's return (the program's, unless the page was given its own).
    HtmlWindow* window = page();
    CMemDataFile* returnFile = window ? window->returnFile() : CModuleList::instance().returnFile();
    const int before = fm->GetCopyCount(m_kindIndex);
    if (fm->CountRelatedCopies(copy) > 0) {
        // The related copies go with it: the dialog lists them and asks.
        qv::CDeleteDlg dialog(copy,
                              formatted(qv::CopyDeletion::kRelatedIntro, label) +
                                  qv::CopyDeletion::kRelatedText,
                              m_window);
        dialog.returnFile = returnFile;
        // Cancelling the dialog, or answering anything but Yes below, leaves everything as it was
        // and returns false.
        if (pf::execDialog(dialog) != QDialog::Accepted)
            return false;
    } else {
        if (pf::messageBox(formatted(qv::CopyDeletion::kQuestion, label),
                           pf::MB_YESNO | pf::MB_ICONQUESTION | pf::MB_DEFBUTTON2) != pf::IDYES)
            return false;
        if (!qv::DeleteCopyWithDetails(returnFile, copy))
            return false;
    }
    // Other forms feeding this kind make the module create it again at once.
    const bool recreated = fm->GetCopyCount(m_kindIndex) >= before && !m_parent && !m_child;
    // The return is marked modified and the list refilled before any notice, so the list already
    // shows a recreated copy.
    if (HtmlWindow* p = page())
        p->MarkReturnModified();
    fill();
    // With 2 copies before and still 2 after, the module has made the copy again and the notice
    // says so; only top-level lists are checked.
    if (recreated) {
        qv::CParentDialog notice(
            fm, nullptr, m_kindIndex,
            formatted(qv::CopyDeletion::kRecreated, qv::CopyDeletion::KindName(fm, m_kindIndex)),
            qv::CParentDialog::Recreated, m_window);
        notice.run();
    }
    // The host gets UM_VALUE_STORED last, after any notice.
    if (HtmlWindow* p = page())
        pf::sendMessage(p->host(), pf::UM_VALUE_STORED, 0, 0);
    return true;
}

void CTaxCopyListFormControl::SizeToFont(pf::Dc& dc) {
    selectControlFont(dc);
    // The height fits at least 4 and at most 10 rows, counting two beyond the entries: 3 entries
    // give 5 rows, each line height plus 2, plus 6.
    const int rows = std::max(4, int(m_entries.size()) + 2);
    int widest = dc.textExtent(m_root).cx;
    for (const Entry& e : m_entries)
        widest = std::max(widest, dc.textExtent(e.label).cx + 20);
    // The width is at least 200; entry labels count 20 wider than their text, and 40 is added.
    m_width = std::max(200, widest + 40);
    m_height = std::min(rows, 10) * (dc.textMetrics().height + 2) + 6;
}

void CTaxCopyListFormControl::Print(pf::Dc& dc, int x, int y) {
    std::vector<std::string> lines;
    if (!m_root.empty())
        lines.push_back(m_root);
    // Entries are printed under the root, indented by four spaces.
    for (const Entry& e : m_entries)
        lines.push_back("    " + e.label);
    printFrame(dc, {x, y, x + m_width, y + m_height}, lines, false);
}
