/*
 * Builds and runs the Detailed Information dialog for one field: a grid of dated, described
 * amounts, a running total, a comment box capped at DETAILS_NOTE_MAX and five buttons. load()
 * fills the grid and comment from the stored details and remembers the note so that changed() can
 * compare against it later. OK commits the grid's open cell, checks the total against a money
 * field's range and saves only when something changed. On a calculated, non-enterable field with
 * amounts it then shows a one-time override warning that keeps the dialog open. Closing by the
 * window asks whether to save, but only when something changed.
 */
#include "views/detailedinfodlg.h"

#include "core/dialoglook.h"
#include "core/money.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "platform/text.h"
#include "views/detailedwnd.h"

#include <quorva/detailsstore.h>
#include <quorva/field.h>

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {
namespace {

// The warning text is kept in two pieces and joined when shown.
constexpr const char* kOverrideWarning[2] = {
    "Warning: By entering numbers into the supporting details dialog on a calculated or "
    "transferred field, you will be overriding this field. Overriding a calculated or "
    "transferred field is NOT recommended. If you do NOT want to ",
    "override this field click the OK button to return to the Supporting Details dialog, then "
    "click the clear button.",
};

// The "Override Warning" shown once per dialog before a calculated field is overridden.
void showOverrideWarning(QWidget* parent) {
    QDialog warning(parent);
    warning.setWindowTitle(QStringLiteral("Override Warning"));
    auto* layout = new QVBoxLayout(&warning);
    auto* text = new QLabel(QString::fromLatin1(kOverrideWarning[0]) +
                                QString::fromLatin1(kOverrideWarning[1]),
                            &warning);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* ok = new QPushButton(QStringLiteral("&OK"), &warning);
    pf::setCtrlId(ok, pf::IDOK);
    ok->setDefault(true);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    QObject::connect(ok, &QPushButton::clicked, &warning, &QDialog::accept);
    // The width is fixed in dialog units, so the label wraps the text to that width and the height
    // follows.
    warning.setFixedWidth(pf::dluToPixelsX(220));
    pf::execDialog(warning);
}

QLabel* columnTitle(const char* text, QWidget* parent) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

} // namespace

CDetailedInfoDlg::CDetailedInfoDlg(CMemDataFile& file, CField& field, const FieldRef& ref,
                                   QWidget* parent)
    : QDialog(parent), m_file(file), m_field(field), m_ref(ref), m_grid(new CDetailedWnd(this)),
      m_total(new QLabel(this)), m_comment(new QPlainTextEdit(this)) {
    setWindowTitle(QStringLiteral("Detailed Information"));
    buildLayout();
    applyDialogLook(*this);
    // The grid calls back whenever its sum may have changed, which keeps the total label current.
    m_grid->onTotalChanged = [this] { showTotal(); };
    connect(m_comment, &QPlainTextEdit::textChanged, this, [this] { limitComment(); });
    // load() runs after the hook is set, so the grid's own load already fires onTotalChanged and
    // the total shows at once.
    load();
}

void CDetailedInfoDlg::buildLayout() {
    pf::setCtrlId(m_grid, IdGrid);
    pf::setCtrlId(m_total, IdTotal);
    pf::setCtrlId(m_comment, IdComment);
    auto* layout = new QVBoxLayout(this);

    // Tab moves from cell to cell inside the grid: the groups' letters (Alt+D, Alt+M) reach
    // the grid and the comment from anywhere.
    auto* details = new QGroupBox(QStringLiteral("&Details"), this);
    auto* detailsLayout = new QVBoxLayout(details);
    auto* titles = new QHBoxLayout;
    // The margins line the column titles up with the grid's cells: the left one skips the frame
    // and the right one skips the vertical scroll bar.
    titles->setContentsMargins(m_grid->frameWidth() + 4, 0,
                               m_grid->verticalScrollBar()->sizeHint().width() + 6, 0);
    QLabel* date = columnTitle("DATE", details);
    date->setFixedWidth(m_grid->columnWidth(CDetailedWnd::Date));
    titles->addWidget(date);
    titles->addWidget(columnTitle("DESCRIPTION", details), 1);
    titles->addWidget(columnTitle("AMOUNT", details), 0, Qt::AlignRight);
    detailsLayout->addLayout(titles);
    // The height is exactly the visible rows plus the frame on both sides, e.g. kVisibleRows × 20
    // pixels + 2 × frame.
    m_grid->setFixedHeight(CDetailedWnd::kVisibleRows * CDetailedWnd::rowHeight() +
                           2 * m_grid->frameWidth());
    m_grid->setMinimumWidth(460);
    detailsLayout->addWidget(m_grid);
    auto* totalRow = new QHBoxLayout;
    totalRow->addStretch();
    totalRow->addWidget(columnTitle("Total", details));
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_total->setMinimumWidth(120);
    m_total->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    totalRow->addWidget(m_total);
    totalRow->addSpacing(m_grid->verticalScrollBar()->sizeHint().width());
    detailsLayout->addLayout(totalRow);
    layout->addWidget(details);

    auto* comments = new QGroupBox(QStringLiteral("Co&mments"), this);
    auto* commentsLayout = new QVBoxLayout(comments);
    m_comment->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_comment->setFixedHeight(70);
    commentsLayout->addWidget(m_comment);
    layout->addWidget(comments);

    auto* buttons = new QHBoxLayout;
    const struct {
        const char* text;
        int id;
    } kButtons[] = {{"&OK", pf::IDOK},
                    {"&Cancel", pf::IDCANCEL},
                    {"C&lear", IdClear},
                    {"&Print", IdPrint},
                    {"&Help", IdHelp}};
    for (const auto& b : kButtons) {
        auto* button = new QPushButton(QString::fromLatin1(b.text), this);
        // No button takes Enter by having focus; only OK is made default below, so Enter in the
        // dialog means OK.
        button->setAutoDefault(false);
        pf::setCtrlId(button, b.id);
        buttons->addWidget(button);
        const int id = b.id;
        // Each button's id is captured by value and dispatched here. Help does nothing while
        // showHelp is unset.
        connect(button, &QPushButton::clicked, this, [this, id] {
            if (id == pf::IDOK)
                ok();
            else if (id == pf::IDCANCEL)
                reject();
            else if (id == IdClear)
                clear();
            else if (id == IdPrint)
                print();
            else if (showHelp)
                showHelp();
        });
        if (id == pf::IDOK)
            button->setDefault(true);
        // Print and Help are kept so that showEvent can enable them according to whether their
        // hooks are set.
        if (id == IdPrint)
            m_print = button;
        if (id == IdHelp)
            m_help = button;
    }
    layout->addLayout(buttons);
}

void CDetailedInfoDlg::load() {
    const FieldDetails details = ReadFieldDetails(m_file, &m_field);
    m_grid->load(details.items);
    // Records whether any loaded item has a non-zero amount; ok() uses this to decide on the
    // override warning.
    m_hasAmounts = std::any_of(details.items.begin(), details.items.end(),
                               [](const DetailItem& item) { return item.amount != 0; });
    m_loadedNote = details.note;
    m_comment->setPlainText(pf::toQt(details.note));
    m_grid->setFocus();
}

void CDetailedInfoDlg::showTotal() {
    m_total->setText(pf::toQt(FormatMoney(0, m_grid->total())));
}

void CDetailedInfoDlg::limitComment() {
    const QString text = m_comment->toPlainText();
    // Longer text is cut to the limit with signals blocked, so setPlainText does not re-enter this
    // slot, and the cursor is put at the end.
    if (text.size() <= DETAILS_NOTE_MAX)
        return;
    QSignalBlocker block(m_comment);
    m_comment->setPlainText(text.left(DETAILS_NOTE_MAX));
    m_comment->moveCursor(QTextCursor::End);
}

FieldDetails CDetailedInfoDlg::edited() const {
    return {m_grid->compacted(), pf::fromQt(m_comment->toPlainText())};
}

bool CDetailedInfoDlg::changed() const {
    // The note is compared as text with the one loaded, so typing something and then erasing it
    // reads as unchanged.
    return m_grid->changed() || pf::fromQt(m_comment->toPlainText()) != m_loadedNote;
}

void CDetailedInfoDlg::save() {
    const FieldDetails details = edited();
    // The stored entry is removed instead of written only after Clear, and only when no row and no
    // comment are left. An emptied grid without Clear writes an empty list.
    if (m_grid->cleared() && details.items.empty() && details.note.empty()) {
        RemoveFieldDetails(m_file, &m_field);
        m_hasAmounts = false;
        return;
    }
    WriteFieldDetails(m_file, &m_field, details);
    m_hasAmounts = std::any_of(details.items.begin(), details.items.end(),
                               [](const DetailItem& item) { return item.amount != 0; });
}

// Non-money fields accept any total. Example: with a minimum of 0 and a maximum of 100000, a total
// of -250 fails the low bound, shows the message and saves nothing.
bool CDetailedInfoDlg::totalFits() const {
    if (m_field.GetType() != FT_MONEY)
        return true;
    const std::int64_t total = m_grid->total();
    const std::int64_t low = m_field.GetMoneyMin();
    const std::int64_t high = m_field.GetMoneyMax();
    if (total >= low && total <= high)
        return true;
    // Saved, the list would stand behind a line that refuses its total: the line's box would
    // keep a value it cannot store, and every later command would wait on it in vain.
    pf::messageBox("The total of these details, $" + FormatMoney(0, total) +
                       ", does not fit this line, which takes amounts from $" +
                       FormatMoney(0, low) + " to $" + FormatMoney(0, high) +
                       ".\n\nPlease change the amounts; nothing has been saved yet.",
                   pf::MB_OK | pf::MB_ICONEXCLAMATION);
    return false;
}

bool CDetailedInfoDlg::ok() {
    // storeCell comes first: an open cell that cannot be stored keeps the dialog open with its
    // balloon, and only after that is the total checked.
    if (!m_grid->storeCell() || !totalFits())
        return false;
    if (changed()) {
        save();
        if (markModified)
            markModified();
    }
    const bool calculated = m_field.TestFlag(FF_CALCULATED) && !m_field.TestFlag(FF_ENTERABLE);
    // The save above happens before the warning, and m_warned lets the next OK go on to accept().
    if (calculated && m_hasAmounts && !m_warned) {
        m_warned = true;
        showOverrideWarning(this);
        return false;
    }
    accept();
    return true;
}

void CDetailedInfoDlg::clear() {
    // Clear empties the rows and the comment only inside the dialog. The grid remembers the clear,
    // so a later OK removes the stored entry if the grid and the comment are still empty then.
    m_grid->clearAll();
    m_comment->clear();
    showTotal();
}

void CDetailedInfoDlg::print() {
    // The open cell is stored first so the printout matches what is shown; a refused cell prints
    // nothing.
    if (!m_grid->storeCell() || !printDetails)
        return;
    printDetails(edited());
}

void CDetailedInfoDlg::showEvent(QShowEvent* event) {
    // These are enabled on every show because the opener sets the hooks after construction.
    m_print->setEnabled(bool(printDetails));
    m_help->setEnabled(bool(showHelp));
    QDialog::showEvent(event);
}

void CDetailedInfoDlg::closeEvent(QCloseEvent* event) {
    // The close is always ignored, and the dialog ends only through reject() or a successful ok().
    // Answering Cancel, or an OK that fails its checks, therefore leaves the dialog open.
    event->ignore();
    if (!changed()) {
        reject();
        return;
    }
    // Yes runs the full OK path, including the range check and the override warning.
    const int answer = pf::messageBox(kModifiedQuestion, pf::MB_YESNOCANCEL | pf::MB_ICONQUESTION);
    if (answer == pf::IDYES)
        ok();
    else if (answer == pf::IDNO)
        reject();
}

} // namespace qv
