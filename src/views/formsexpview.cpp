/*
 * Runs the forms explorer: the left tree lists each active module, its non-empty categories and
 * their form kinds, and the right tree lists what the left selection holds. Each tree item stores
 * an index into m_records, and nodeOf reads the node back through it, so a rebuild must clear the
 * records together with both trees. Selecting on the left refills the right tree and its label
 * through listContents, and selecting on the right sets the Delete and Open QnA buttons. Opening
 * goes through openNode, which may show a parents dialog, offer the 1040 suggestion or open a
 * report, and otherwise saves the node and hands it to openForm. Buttons, accelerator commands,
 * Enter and Delete keys and messages all reach the same press and Open methods.
 */
#include "views/formsexpview.h"

#include "core/appsettings.h"
#include "fields/copydeletion.h"
#include "fields/explorerimages.h"
#include "fields/fieldedit.h"
#include "fields/parentdialog.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "platform/text.h"

#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {
namespace {

// Item data role that holds the item's index into m_records; nodeOf treats an index outside the
// vector as no node.
constexpr int kRecordRole = Qt::UserRole;
constexpr const char* kAllForms = "All Forms";
constexpr const char* kContentsOf = "Contents of : ";

// Pairs a category mask for GetCategoryOrder with its group label; a node's category number is the
// entry's index plus one, so 1 is forms, 2 documents and 3 worksheets.
struct CategoryDef {
    unsigned mask;
    const char* label;
};
// "Hidden Forms" (CAT_HIDDEN) is never shown.
constexpr CategoryDef kCategories[] = {
    {CAT_FORMS, "Forms and Schedules"},
    {CAT_DOCUMENTS, "Documents Received"},
    {CAT_WORKSHEETS, "Worksheets"},
};

// Text of the last right-tree line for a kind that can take another copy; names are compared
// upper-cased, so "uswd1p1" matches too.
const char* newCopyText(const std::string& formName) {
    if (pf::upper(formName) == "USWD1P1")
        return "Open Short Term Capital Gains Summary";
    if (pf::upper(formName) == "USWD1P2")
        return "Open Long Term Capital Gains Summary";
    return "New Copy";
}

// The report a capital gains summary kind opens instead of a form; 0 for other kinds.
int reportOf(const std::string& formName) {
    const std::string name = pf::upper(formName);
    // USWD1P1 gives 16, USWD1P2 gives 17 and any other name 0, which openNode takes as opening the
    // form itself.
    return name == "USWD1P1" ? 16 : name == "USWD1P2" ? 17 : 0;
}

} // namespace

const std::string& CFormsExpView::suggestionText() {
    // Built once on the first call; a function-local static is initialized only once and lives to
    // program end, so the returned reference stays valid. The \r\n pairs break the message box
    // text into lines.
    static const std::string text =
        std::string("We strongly suggest you complete the basic "
                    "information\r\n") +
        "on the Federal Form " + "1040" + " before completing any other\r\n" +
        "form listed in the Forms Explorer.\r\n" +
        " \r\n Would you like to open the Federal Form " + "1040" + " now?";
    return text;
}

CFormsExpView::CFormsExpView(CModuleList& modules, QWidget* parent)
    : QWidget(parent), m_modules(modules), m_left(new QTreeWidget(this)),
      m_right(new QTreeWidget(this)), m_leftLabel(new QLabel(this)),
      m_rightLabel(new QLabel(this)) {
    // The layout, and with it m_buttons, is built before any signal is connected, because
    // onLeftSelected and onRightSelected index m_buttons directly.
    buildLayout();
    connect(m_left, &QTreeWidget::currentItemChanged, this, [this] { onLeftSelected(); });
    connect(m_right, &QTreeWidget::currentItemChanged, this, [this] { onRightSelected(); });
    connect(m_right, &QTreeWidget::itemDoubleClicked, this, [this] { OpenSelected(); });
    // A left double click goes through UM_LEFT_DOUBLE_CLICK to onMessage, the same path
    // eventFilter uses for Enter on the left tree.
    connect(m_left, &QTreeWidget::itemDoubleClicked, this,
            [this] { pf::postMessage(this, UM_LEFT_DOUBLE_CLICK); });
    // eventFilter sees both trees' key presses before the trees do, which lets it take Delete and
    // Enter.
    m_right->installEventFilter(this);
    m_left->installEventFilter(this);
}

// Creates a styled button, records it in m_buttons under its control id and routes its clicks to
// press, so clicks, commands and keys all pass the same enabled check.
QPushButton* CFormsExpView::makeButton(const char* text, int id, const char* tip) {
    auto* button = new QPushButton(QString::fromLatin1(text), this);
    pf::setCtrlId(button, id);
    button->setToolTip(QString::fromLatin1(tip));
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    font.setBold(true);
    button->setFont(font);
    button->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
        "stop:0 #5f8f5a, stop:1 #2f5a2c); border: 1px solid rgb(230,228,220); border-radius: 3px;"
        " padding: 4px 12px; }"
        "QPushButton:disabled { color: rgb(230,228,220); background: #6d7f6b; }"
        "QPushButton:focus { border: 2px solid rgb(255,204,51); padding: 3px 11px; }"));
    // The view's Alt+letter accelerators press these buttons; a mnemonic shortcut of the
    // button's own would make each key ambiguous, and an ambiguous key does nothing.
    button->setShortcut(QKeySequence());
    // press and button look buttons up here by id; a second button with the same id would replace
    // the first in the map.
    m_buttons[id] = button;
    connect(button, &QPushButton::clicked, this, [this, id] { press(id); });
    return button;
}

void CFormsExpView::buildLayout() {
    pf::setCtrlId(m_left, IdLeftTree);
    pf::setCtrlId(m_right, IdRightTree);
    for (QTreeWidget* tree : {m_left, m_right}) {
        tree->setHeaderHidden(true);
        tree->setUniformRowHeights(true);
    }
    m_leftLabel->setText(QString::fromLatin1(kAllForms));
    m_rightLabel->setText(QString::fromLatin1(kAllForms));
    for (QLabel* label : {m_leftLabel, m_rightLabel}) {
        label->setStyleSheet(QStringLiteral("color: white; font-weight: bold"));
        // A long path wraps within its column: the columns keep their shares however long
        // the path of the selected node grows.
        label->setWordWrap(true);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    auto* layout = new QVBoxLayout(this);
    auto* trees = new QHBoxLayout;
    auto* leftColumn = new QVBoxLayout;
    leftColumn->addWidget(m_leftLabel);
    leftColumn->addWidget(m_left);
    auto* rightColumn = new QVBoxLayout;
    rightColumn->addWidget(m_rightLabel);
    rightColumn->addWidget(m_right);
    // Stretch factors 2 and 3 give the left column two fifths of the width and the right column
    // three fifths.
    trees->addLayout(leftColumn, 2);
    trees->addLayout(rightColumn, 3);
    layout->addLayout(trees, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(
        makeButton("Add S&tate", IdAddState, "Click to add a state module to your return"));
    buttons->addWidget(
        makeButton("Ope&n Form", IdOpen, "Click to open the currently selected form"));
    buttons->addWidget(
        makeButton("Open &QnA", IdQnA, "Click to open the Qna for the currently selected form"));
    buttons->addWidget(
        makeButton("De&lete", IdDelete, "Click to delete the currently selected form"));
    buttons->addWidget(makeButton("&Close", IdClose, "Click to close the forms explorer"));
    buttons->addStretch();
    layout->addLayout(buttons);
    // Nothing is current on the right yet, so the copy actions start disabled until
    // onRightSelected enables them for a copy line.
    m_buttons[IdDelete]->setEnabled(false);
    m_buttons[IdQnA]->setEnabled(false);
}

void CFormsExpView::paintEvent(QPaintEvent*) {
    // The background tile: a dark green weave.
    QPainter painter(this);
    painter.fillRect(rect(), QColor(38, 74, 42));
    painter.setPen(QColor(46, 86, 50));
    // One-pixel lines every 4 pixels, a little lighter than the fill, make the weave.
    for (int y = 0; y < height(); y += 4)
        painter.drawLine(0, y, width(), y);
}

// Returns nullptr for an id with no button, which press and isCommandEnabled treat as disabled;
// buttonOf's 0 for an unknown command ends here.
QPushButton* CFormsExpView::button(int id) const {
    const auto it = m_buttons.find(id);
    return it == m_buttons.end() ? nullptr : it->second;
}

QString CFormsExpView::contentsLabel() const {
    return m_rightLabel->text();
}

// Returns the module only while it exists, has a form manager and is active, so callers may use
// formManager() on a non-null result without checking.
CTaxModule* CFormsExpView::moduleOf(const ExplorerNode& node) const {
    CTaxModule* module = m_modules.GetByNumber(node.module);
    return module && module->formManager() && module->IsActive() ? module : nullptr;
}

// Reads the index that addItem stored. Refilling the right tree appends records without removing
// old ones, so the indices of left items stay valid until clearRecords.
std::optional<ExplorerNode> CFormsExpView::nodeOf(const QTreeWidgetItem* item) const {
    if (!item)
        return std::nullopt;
    const int index = item->data(0, kRecordRole).toInt();
    if (index < 0 || std::size_t(index) >= m_records.size())
        return std::nullopt;
    return m_records[std::size_t(index)].node;
}

std::optional<ExplorerNode> CFormsExpView::selectedNode() const {
    // The right tree's current item wins even while focus is on the left tree.
    if (m_right->currentItem())
        return nodeOf(m_right->currentItem());
    return nodeOf(m_left->currentItem());
}

// ---- building ----------------------------------------------------------------------------

void CFormsExpView::clearRecords() {
    // m_shown is dropped first because clear() deletes the item it points to, and later selections
    // compare against it.
    m_shown = nullptr;
    m_right->clear();
    m_left->clear();
    m_records.clear();
}

// Appends the record and tags the new item with its index, so the Nth record made since
// clearRecords belongs to the Nth item created in either tree.
QTreeWidgetItem* CFormsExpView::addItem(QTreeWidgetItem* parent, QTreeWidget* tree,
                                        const std::string& text, const Line& line, int image,
                                        int selectedImage) {
    auto* item = new QTreeWidgetItem(QStringList{pf::toQt(text)});
    // The size is read before push_back, so it is the index of the record pushed next.
    item->setData(0, kRecordRole, int(m_records.size()));
    m_records.push_back(line);
    setItemImages(item, image, selectedImage);
    if (parent)
        parent->addChild(item);
    else
        tree->addTopLevelItem(item);
    return item;
}

// Builds one module's branch: a root, then for each of the three categories a group holding the
// kinds whose category order is positive, sorted by that order. Example: kinds 5 and 2 with orders
// 3 and 1 list kind 2 first; equal orders keep form-number order because the sort is stable.
void CFormsExpView::addModule(int number) {
    CTaxModule* module = m_modules.GetByNumber(number);
    CFormManager* fm = module->formManager();
    const std::string title = module->GetModuleTitle();
    const std::uint8_t n = std::uint8_t(number);
    QTreeWidgetItem* root =
        addItem(nullptr, m_left, title, {{n, 0, 0, 0, 0}, false}, ImgFolder, ImgFolderOpen);
    const int forms = fm->GetFormCount();
    for (int c = 0; c < 3; ++c) {
        std::vector<std::pair<int, int>> kinds; // order, form
        for (int form = 1; form <= forms; ++form) {
            if (const int order = fm->GetCategoryOrder(form, kCategories[c].mask); order > 0)
                kinds.emplace_back(order, form);
        }
        // A category with no kinds gets no group, so a root's child index is not its category;
        // leftItemOf matches on the stored category instead.
        if (kinds.empty())
            continue;
        std::stable_sort(kinds.begin(), kinds.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        const std::uint8_t category = std::uint8_t(c + 1);
        QTreeWidgetItem* group = addItem(root, m_left, kCategories[c].label,
                                         {{n, category, 0, 0, 0}, false}, ImgFolder, ImgFolderOpen);
        for (const auto& [order, form] : kinds) {
            QTreeWidgetItem* item = addItem(group, m_left, title + " " + module->GetFormTitle(form),
                                            {{n, category, std::uint16_t(form), 0, 0}, false},
                                            ImgFolder, ImgFolderOpen);
            // Swaps the folder images just set for filled ones when the kind already has copies.
            refreshFormImage(item);
        }
    }
}

// m_rebuilding makes onLeftSelected ignore the currentItemChanged signals that clearing and
// refilling the tree emit while records are incomplete.
void CFormsExpView::buildLeft() {
    m_rebuilding = true;
    clearRecords();
    // Module numbers run from 1 to GetCount; a module that is inactive or has no form manager gets
    // no root.
    for (int number = 1; number <= m_modules.GetCount(); ++number) {
        CTaxModule* module = m_modules.GetByNumber(number);
        if (module && module->formManager() && module->IsActive())
            addModule(number);
    }
    m_rebuilding = false;
}

void CFormsExpView::refreshFormImage(QTreeWidgetItem* item) {
    const std::optional<ExplorerNode> node = nodeOf(item);
    CTaxModule* module = node ? moduleOf(*node) : nullptr;
    // Module and category items carry form 0 and keep their folder images.
    if (!module || node->form == 0)
        return;
    const bool filled = module->formManager()->GetCopyCount(node->form) > 0;
    setItemImages(item, filled ? ImgFilled : ImgFolder, filled ? ImgFilledOpen : ImgFolderOpen);
}

// Mode 0 checks the node saved by openTarget against the current return; a stale one falls back to
// mode 1.
ExplorerNode CFormsExpView::startNode(int startMode) const {
    if (startMode == 0) {
        const int module = settings::getInt("DATA", "ExpMod");
        ExplorerNode remembered{std::uint8_t(module),
                                std::uint8_t(settings::getInt("DATA", "ExpCat")),
                                std::uint16_t(settings::getInt("DATA", "ExpForm")),
                                std::uint16_t(settings::getInt("DATA", "ExpCopy")),
                                std::uint16_t(settings::getInt("DATA", "ExpField"))};
        // The setting was read as an int, so values outside 1..255 are rejected before the uint8_t
        // copy is looked up.
        CTaxModule* mod = module > 0 && module <= 255 ? moduleOf(remembered) : nullptr;
        // The remembered kind must still exist and still be listed under the remembered category;
        // copy 0, the New Copy line, needs no existing copy.
        const bool kindExists =
            mod && remembered.form >= 1 && remembered.form <= mod->formManager()->GetFormCount() &&
            remembered.category >= 1 && remembered.category <= 3 &&
            mod->formManager()->GetCategoryOrder(remembered.form,
                                                 kCategories[remembered.category - 1].mask) > 0;
        const bool copyExists =
            kindExists && (remembered.copy == 0 ||
                           mod->formManager()->FindFormCopy(remembered.form, remembered.copy));
        if (copyExists)
            return remembered;
        startMode = 1;
    }
    // Mode 2 takes the second module root only when there is more than one root; every other case
    // takes the first.
    const int module = startMode == 2 && m_left->topLevelItemCount() > 1 ? 1 : 0;
    QTreeWidgetItem* root = m_left->topLevelItem(module);
    // First kind of the root's first group; when there is none, nodeOf(nullptr) yields nothing and
    // the start falls to module 1's root.
    QTreeWidgetItem* first = root && root->child(0) ? root->child(0)->child(0) : nullptr;
    if (const std::optional<ExplorerNode> node = nodeOf(first))
        return *node;
    return ExplorerNode{1, 0, 0, 0, 0};
}

void CFormsExpView::InitialUpdate(int startMode, const std::optional<ExplorerNode>& at) {
    buildLeft();
    m_leftLabel->setText(QString::fromLatin1(kAllForms));
    m_rightLabel->setText(QString::fromLatin1(kAllForms));
    m_buttons[IdDelete]->setEnabled(false);
    // SelectNode lists the node's contents on the right; the first right line is then made
    // current, which runs onRightSelected for the button states.
    SelectNode(at ? *at : startNode(startMode));
    if (m_right->topLevelItemCount() > 0)
        m_right->setCurrentItem(m_right->topLevelItem(0));
    // Focus ends on the left tree, so keys go to it first.
    m_left->setFocus();
}

// Hint 1 is only passed on to the pane; every hint other than 4 stops here.
void CFormsExpView::onUpdate(pf::View*, long hint) {
    if (hint == 1 && passToPane)
        passToPane(hint);
    if (hint != 4)
        return;
    buildLeft();
    // Selecting the first root after the rebuild runs onLeftSelected, since m_rebuilding is off
    // again, and lists that module's categories.
    if (QTreeWidgetItem* first = m_left->topLevelItem(0))
        m_left->setCurrentItem(first);
}

// ---- selection ---------------------------------------------------------------------------

QTreeWidgetItem* CFormsExpView::leftItemOf(const ExplorerNode& node) const {
    // Finds the deepest left item for a node: the kind item when its form is found, else the
    // category group for form 0, else the module root. Example: module 2, category 3, form 7 looks
    // in module 2's worksheet group and falls back to the root when form 7 is missing there.
    // Category 0 with a form searches every group.
    QTreeWidgetItem* best = nullptr;
    for (int m = 0; m < m_left->topLevelItemCount(); ++m) {
        QTreeWidgetItem* root = m_left->topLevelItem(m);
        if (nodeOf(root)->module != node.module)
            continue;
        best = root;
        for (int c = 0; c < root->childCount(); ++c) {
            QTreeWidgetItem* group = root->child(c);
            if (node.category != 0 && nodeOf(group)->category != node.category)
                continue;
            if (node.form == 0)
                return node.category != 0 ? group : root;
            for (int f = 0; f < group->childCount(); ++f) {
                if (nodeOf(group->child(f))->form == node.form)
                    return group->child(f);
            }
        }
    }
    return best;
}

bool CFormsExpView::SelectNode(const ExplorerNode& node) {
    QTreeWidgetItem* item = leftItemOf(node);
    if (!item)
        return false;
    // Ancestors are expanded so the item made current is visible.
    for (QTreeWidgetItem* up = item->parent(); up; up = up->parent())
        up->setExpanded(true);
    m_left->setCurrentItem(item);
    // setCurrentItem may already have refilled the right tree through onLeftSelected, so listing
    // again is skipped for the same item.
    if (m_shown != item)
        listContents(item);
    // The copy itself when the node names one.
    for (int i = 0; node.copy != 0 && i < m_right->topLevelItemCount(); ++i) {
        // Matches on the copy number stored in the line, not on its position in the list.
        if (nodeOf(m_right->topLevelItem(i))->copy == node.copy)
            m_right->setCurrentItem(m_right->topLevelItem(i));
    }
    return true;
}

// Joins item texts from the root down with backslashes: a root "M" above the group "Worksheets"
// gives "M\Worksheets".
std::string CFormsExpView::pathOf(const QTreeWidgetItem* item) const {
    std::string path;
    for (; item; item = item->parent())
        path = pf::fromQt(item->text(0)) + (path.empty() ? "" : "\\" + path);
    return path;
}

// Lists every copy of the kind by ordinal, then a New Copy line with copy 0 while the count is
// below the kind's maximum. Example: 2 copies with a maximum of 3 give three lines; 3 copies give
// only the three copies.
void CFormsExpView::listCopies(const ExplorerNode& node) {
    CTaxModule* module = moduleOf(node);
    if (!module)
        return;
    CFormManager* fm = module->formManager();
    const std::string prefix = module->GetModuleTitle() + " " + module->GetFormTitle(node.form);
    const int count = fm->GetCopyCount(node.form);
    for (int ordinal = 1; ordinal <= count; ++ordinal) {
        CFormCopy* copy = fm->GetFormCopy(node.form, ordinal);
        // An ordinal with no copy is skipped rather than listed.
        if (!copy)
            continue;
        const std::string title = module->GetCopyTitle(copy);
        ExplorerNode line = node;
        // The line carries the copy's own number, which FindFormCopy takes when the line is later
        // opened or deleted.
        line.copy = std::uint16_t(copy->GetCopyNumber());
        addItem(nullptr, m_right, prefix + " - " + (title.empty() ? "Untitled copy" : title),
                {line, true}, ImgCopy, ImgCopy);
    }
    if (count < fm->GetMaxCopies(node.form)) {
        ExplorerNode line = node;
        line.copy = 0;
        addItem(nullptr, m_right, newCopyText(module->GetFormName(node.form)), {line, true},
                ImgNewCopy, ImgNewCopy);
    }
}

// Refills the right tree for a left item: a kind's copies, or the children of a module or category
// item.
void CFormsExpView::listContents(QTreeWidgetItem* left) {
    // Only the right tree's records go; the left tree's stay valid.
    m_right->clear();
    // m_shown is set even for an item without a node, so that item is not listed again.
    m_shown = left;
    const std::optional<ExplorerNode> node = nodeOf(left);
    if (!node)
        return;
    if (node->form != 0) {
        listCopies(*node);
    } else {
        // Folder lines have copyLine false; opening one only moves the left selection through
        // openNode.
        for (int i = 0; i < left->childCount(); ++i) {
            QTreeWidgetItem* child = left->child(i);
            addItem(nullptr, m_right, pf::fromQt(child->text(0)), {*nodeOf(child), false},
                    ImgFolder, ImgFolderSelected);
        }
    }
    m_rightLabel->setText(QString::fromLatin1(kContentsOf) + pf::toQt(pathOf(left)));
}

// Follows a new left selection with the kind's image, the right tree's contents and the frame's
// refresh message.
void CFormsExpView::onLeftSelected() {
    QTreeWidgetItem* item = m_left->currentItem();
    // Ignored during buildLeft, while records and items are being rebuilt.
    if (!item || m_rebuilding)
        return;
    // Refreshed on selection so the kind's image follows its current copy count.
    refreshFormImage(item);
    if (m_shown != item)
        listContents(item);
    // The bar's refund indicator shows the module of the selected node, and a state taken
    // out of the return leaves the federal one selected.
    if (auto* frame = dynamic_cast<pf::MsgTarget*>(window()); frame && frame != this)
        pf::sendMessage(frame, pf::UM_VALUE_STORED);
    // The copy actions depend on the right selection and stay off until onRightSelected runs for a
    // copy line.
    m_buttons[IdDelete]->setEnabled(false);
    m_buttons[IdQnA]->setEnabled(false);
}

void CFormsExpView::onRightSelected() {
    QTreeWidgetItem* item = m_right->currentItem();
    const std::optional<ExplorerNode> node = nodeOf(item);
    const bool copyLine =
        item && m_records[std::size_t(item->data(0, kRecordRole).toInt())].copyLine;
    // Only copy lines enable them: Delete also needs an existing closed copy that is not required,
    // QnA a federal interview.
    m_buttons[IdDelete]->setEnabled(node && copyLine && canDelete(*node));
    m_buttons[IdQnA]->setEnabled(node && copyLine && hasInterview(*node));
}

// Copy 0, the New Copy line, finds no copy and so is never deletable; open copies and copies
// flagged required are refused too.
bool CFormsExpView::canDelete(const ExplorerNode& node) const {
    CTaxModule* module = moduleOf(node);
    CFormCopy* copy =
        module && node.copy ? module->formManager()->FindFormCopy(node.form, node.copy) : nullptr;
    return copy && !copy->TestFlag(CF_OPEN) && !copy->TestFlag(CF_REQUIRED);
}

// Only federal modules offer interviews. The New Copy line tests the kind's flags, an existing
// copy its own flags.
bool CFormsExpView::hasInterview(const ExplorerNode& node) const {
    CTaxModule* module = moduleOf(node);
    if (!module || !module->IsFederal())
        return false;
    CFormManager* fm = module->formManager();
    if (node.copy == 0)
        return fm->TestFormFlag(node.form, FMF_INTERVIEW | FMF_INTERVIEW_ALT) != 0;
    CFormCopy* copy = fm->FindFormCopy(node.form, node.copy);
    return copy && copy->TestFlag(CF_INTERVIEW | CF_INTERVIEW_ALT);
}

// ---- opening -----------------------------------------------------------------------------

bool CFormsExpView::explainParents(const ExplorerNode& node) {
    // Returns true after showing the parents dialog for a kind made only from a parent form, which
    // stops the caller from opening it; an existing copy opens normally. The node's module must be
    // active, as openNode and OpenQnA check first.
    CTaxModule* module = moduleOf(node);
    CFormManager* fm = module->formManager();
    if (node.copy != 0 && fm->FindFormCopy(node.form, node.copy))
        return false;
    if (!fm->IsMadeFromParent(node.form) && !fm->IsMadeFromFederalParent(node.form))
        return false;
    // Module 1's form manager, when it has one, is passed for kinds made from a federal parent.
    CTaxModule* federal = m_modules.GetByNumber(1);
    CParentDialog dialog(fm, federal ? federal->formManager() : nullptr, node.form,
                         CopyDeletion::Fill(kNotDirect, CopyDeletion::KindName(fm, node.form)),
                         CParentDialog::Parents, this);
    dialog.run();
    return true;
}

// Offers the first 1040 copy instead of the chosen node while the application reports the
// suggestion pending. On Yes the node becomes module 1, category 1, the 1040 kind, copy 1, and
// true is returned.
bool CFormsExpView::suggest(ExplorerNode& node) {
    if (!suggestionPending || !suggestionPending())
        return false;
    CTaxModule* federal = m_modules.GetByNumber(1);
    CFormManager* fm = federal ? federal->formManager() : nullptr;
    const int f1040 = fm ? fm->FindForm("USF1040") : 0;
    CFormCopy* first = f1040 ? fm->FindFormCopy(f1040, 1) : nullptr;
    // No offer when the user already chose the 1040 kind, when its first copy is missing, or when
    // that copy has entries.
    if ((node.module == 1 && node.form == f1040) || !first || first->TestFlag(CF_HASENTRIES))
        return false;
    // Cleared before asking, so a No also ends the suggestion.
    if (clearSuggestion)
        clearSuggestion();
    if (pf::messageBox(suggestionText(), pf::MB_YESNO | pf::MB_ICONQUESTION) != pf::IDYES)
        return false;
    node = ExplorerNode{1, 1, std::uint16_t(f1040), 1, 0};
    return true;
}

// Saves the node as the start that mode 0 of startNode reads back, and stores it in the current
// history entry when the index is in range.
void CFormsExpView::openTarget(const ExplorerNode& node) {
    settings::writeInt("DATA", "ExpMod", node.module);
    settings::writeInt("DATA", "ExpCat", node.category);
    settings::writeInt("DATA", "ExpForm", node.form);
    settings::writeInt("DATA", "ExpCopy", node.copy);
    settings::writeInt("DATA", "ExpField", node.field);
    if (history && m_historyIndex >= 0 && std::size_t(m_historyIndex) < history->size())
        history->at(std::size_t(m_historyIndex)).ref = node.packed();
    // The form view replaces this view: nothing of it may be touched after the call.
    if (openForm)
        openForm(node.formRef(), 0);
}

bool CFormsExpView::openNode(ExplorerNode node, bool copyLine) {
    if (!moduleOf(node))
        return false;
    // A folder line only navigates: the left tree moves to that category or kind and lists it.
    if (!copyLine) {
        SelectNode(node);
        if (m_right->topLevelItemCount() > 0)
            m_right->setCurrentItem(m_right->topLevelItem(0));
        m_left->setFocus();
        return true;
    }
    // The parents dialog takes the place of opening.
    if (explainParents(node))
        return false;
    // An accepted suggestion skips the report check and opens the 1040; otherwise a capital gains
    // summary kind opens its report instead of a form.
    if (!suggest(node)) {
        const int report = reportOf(moduleOf(node)->GetFormName(node.form));
        if (report != 0) {
            if (showReport)
                showReport(report);
            return true;
        }
    }
    openTarget(node);
    return true;
}

// Acts on the current right item only; a left selection alone opens nothing.
bool CFormsExpView::OpenSelected() {
    QTreeWidgetItem* item = m_right->currentItem();
    const std::optional<ExplorerNode> node = nodeOf(item);
    if (!node)
        return false;
    return openNode(*node, m_records[std::size_t(item->data(0, kRecordRole).toInt())].copyLine);
}

bool CFormsExpView::OpenQnA() {
    const std::optional<ExplorerNode> selected = nodeOf(m_right->currentItem());
    if (!selected || !hasInterview(*selected))
        return false;
    ExplorerNode node = *selected;
    CTaxModule* module = moduleOf(node);
    CFormManager* fm = module->formManager();
    // The USDW2C kind skips the parents dialog and goes straight on to its interview.
    const bool w2c = pf::upper(module->GetFormName(node.form)) == "USDW2C";
    if (!w2c && explainParents(node))
        return false;
    if (suggest(node)) {
        openTarget(node);
        return true;
    }
    CFormCopy* copy = node.copy ? fm->FindFormCopy(node.form, node.copy) : nullptr;
    // Copies with entries or flagged required open their own interview target; the New Copy line
    // and empty copies open the kind's new-copy target.
    const std::string target = copy && copy->TestFlag(CF_HASENTRIES | CF_REQUIRED)
                                   ? module->GetCopyInterviewTarget(copy)
                                   : module->GetNewCopyInterviewTarget(node.form);
    // The target splits at its last underscore into script and question: "abc_def_12" gives
    // "abc_def" and "12". No underscore, or one first or last, opens nothing.
    const std::size_t cut = target.rfind('_');
    if (cut == std::string::npos || cut == 0 || cut + 1 >= target.size())
        return false;
    if (openInterview)
        openInterview(target.substr(0, cut), target.substr(cut + 1));
    return true;
}

// ---- deleting, keys, messages ------------------------------------------------------------

bool CFormsExpView::DeleteSelected() {
    // Deletes the current right copy when canDelete allows it; a left selection alone deletes
    // nothing.
    const std::optional<ExplorerNode> node = nodeOf(m_right->currentItem());
    if (!node || !canDelete(*node))
        return false;
    CTaxModule* module = moduleOf(*node);
    CFormCopy* copy = module->formManager()->FindFormCopy(node->form, node->copy);
    CopyDeletion::Context context{returnFile, markModified, this};
    // The lists are refreshed whether or not Run deleted the copy.
    const bool deleted = CopyDeletion::Run(context, copy);
    if (m_shown) {
        QTreeWidgetItem* shown = m_shown;
        // Refilling drops the deleted copy's line and may bring back New Copy; the left image
        // follows the new count.
        listContents(shown);
        refreshFormImage(shown);
    }
    onRightSelected();
    return deleted;
}

// Acts only on an item without children: with no copies it opens the New Copy line, with one copy
// of at most one it opens that copy. Any other case does nothing: 2 copies of at most 5 leave the
// choice to the right tree.
void CFormsExpView::leftDoubleClicked() {
    QTreeWidgetItem* item = m_left->currentItem();
    const std::optional<ExplorerNode> node = nodeOf(item);
    if (!node || item->childCount() > 0 || m_rebuilding || !moduleOf(*node))
        return;
    CFormManager* fm = moduleOf(*node)->formManager();
    const int copies = fm->GetCopyCount(node->form);
    const int most = fm->GetMaxCopies(node->form);
    ExplorerNode line = *node;
    if (copies == 1 && most == 1) {
        // The only copy there may be: a new one could not be made.
        CFormCopy* only = fm->GetFormCopy(node->form, 1);
        line.copy = std::uint16_t(only ? only->GetCopyNumber() : 0);
    } else if (copies != 0) {
        return;
    }
    openNode(line, true);
}

bool CFormsExpView::eventFilter(QObject* watched, QEvent* event) {
    // A key with any modifier passes through, so Alt accelerators are not taken here.
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->modifiers())
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == m_right && key == Qt::Key_Delete) {
        press(IdDelete);
        return true;
    }
    // Enter does what a double click does, so the trees need no mouse.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (watched == m_right && m_right->currentItem()) {
            m_right->currentItem()->setSelected(true);
            OpenSelected();
            return true;
        }
        if (watched == m_left && m_left->currentItem()) {
            // Enter on the left tree takes the same message path as a double click.
            pf::postMessage(this, UM_LEFT_DOUBLE_CLICK);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Every button path ends here; a missing or disabled button returns false without acting.
bool CFormsExpView::press(int id) {
    QPushButton* b = button(id);
    if (!b || !b->isEnabled())
        return false;
    switch (id) {
    case IdAddState:
        // A changed module set rebuilds the trees through hint 4.
        if (addState && addState())
            onUpdate(nullptr, 4);
        return true;
    case IdOpen:
        return OpenSelected();
    case IdQnA:
        return OpenQnA();
    case IdDelete:
        return DeleteSelected();
    case IdClose:
        if (closeExplorer)
            closeExplorer();
        return true;
    default:
        return false;
    }
}

namespace {

// Maps an accelerator command to its button id; 0 names no button, so runCommand returns false and
// isCommandEnabled reports disabled.
int buttonOf(int command) {
    switch (command) {
    case CFormsExpView::CmdAddState:
        return CFormsExpView::IdAddState;
    case CFormsExpView::CmdOpen:
        return CFormsExpView::IdOpen;
    case CFormsExpView::CmdQnA:
        return CFormsExpView::IdQnA;
    case CFormsExpView::CmdDelete:
        return CFormsExpView::IdDelete;
    case CFormsExpView::CmdClose:
        return CFormsExpView::IdClose;
    default:
        return 0;
    }
}

} // namespace

bool CFormsExpView::runCommand(int command) {
    return press(buttonOf(command));
}

bool CFormsExpView::isCommandEnabled(int command) const {
    QPushButton* b = button(buttonOf(command));
    return b && b->isEnabled();
}

pf::LRESULT CFormsExpView::onMessage(unsigned msg, pf::WPARAM, pf::LPARAM) {
    switch (msg) {
    case UM_OPEN_SELECTED:
        return OpenSelected() ? 1 : 0;
    case UM_LEFT_DOUBLE_CLICK:
        leftDoubleClicked();
        return 1;
    case pf::UM_GET_FIELD_REF: {
        const std::optional<ExplorerNode> node = selectedNode();
        // Packs an empty FieldRef when nothing is selected; packed() puts the category in the
        // module's high byte.
        return CFieldEdit::PackFieldRef(node ? node->packed() : FieldRef{});
    }
    case pf::UM_GET_MODULE: {
        const std::optional<ExplorerNode> node = selectedNode();
        // The selected node's module is returned as a pointer value; null when nothing is selected
        // or the module is not active.
        return reinterpret_cast<pf::LRESULT>(node ? moduleOf(*node) : nullptr);
    }
    case pf::UM_COMMIT_FIELD:
        // Reports success without doing anything else.
        return 1;
    default:
        return 0;
    }
}

} // namespace qv
