/*
 * Builds the interview's side panel: a topic list filled from a TopicList, the refund indicator
 * and an e-file button. It turns a chosen row into a RowAction and hands it to onAction. setTopics
 * fills the rows and widens the panel to fit them. refreshMarks later redraws each row's check
 * mark from the federal form manager, but skips the row that selectQuestion stored in m_arrivedRow
 * until valueEntered clears it. Clicks and Enter both go through activateRow, which calls the
 * static ActionFor and fetches the federal manager only at that moment.
 */
#include "views/stepspanel.h"

#include "views/interviewbitmaps.h"
#include "views/refundindicator.h"
#include "views/stepslist.h"

#include <quorva/formmanager.h>

#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace qv {
namespace {

// Custom item roles hold three things: the row's data string, the row's text string and the done
// state last drawn. refreshMarks compares against the done state, so a row whose state is
// unchanged keeps its icon.
constexpr int kDataRole = Qt::UserRole;
constexpr int kTextRole = Qt::UserRole + 1;
constexpr int kDoneRole = Qt::UserRole + 2;

// Rows whose target follows a federal flag: Review when set, New otherwise (IV_USStep3).
struct FlagRow {
    int row;
    const char* flag;
    const char* topic;
};
// ActionFor builds each entry's target by putting Review or New before the topic. For example, row
// 27 with HaveWages set goes to IV_USStep3 ReviewWages, and with it unset to NewWages. Row 40 is
// not here because it has its own three-way case.
constexpr std::array<FlagRow, 16> kFlagRows = {{
    {27, "HaveWages", "Wages"},
    {28, "HaveInvInc", "InvInc"},
    {29, "HaveBusInc", "BusInc"},
    {30, "HaveRentInc", "RentInc"},
    {31, "HavePensions", "Pensions"},
    {32, "HaveStRefund", "StRefund"},
    {33, "HaveSSB", "SSB"},
    {34, "HaveOthInc", "OthInc"},
    {35, "HaveIRA", "IRA"},
    {36, "HaveEducation", "Education"},
    {37, "HaveOthAdj", "OthAdj"},
    {38, "HaveTaxes", "Taxes"},
    {39, "HaveChildCare", "ChildCare"},
    {41, "HaveKidTax", "KidTax"},
    {42, "HaveChildTax", "ChildTax"},
    {44, "HaveUnderPay", "UnderPay"},
}};

// Builds a jump target with done and keep set to 1 and historyId 0. This is the form the header
// gives for GoTo and PrepareAudit targets.
Question Target(const std::string& script, const std::string& name) {
    Question q;
    q.done = 1;
    q.keep = 1;
    q.historyId = 0;
    q.script = script;
    q.name = name;
    return q;
}

// The question a row's topic names; an empty name when there is none.
Question TopicTarget(int row, const TopicList& topics) {
    // A row outside the topics, negative ones included, gives a default Question whose name is
    // empty. ActionFor reads that as no action.
    if (row < 0 || row >= int(topics.topics().size()))
        return {};
    const std::string& full = topics.topics()[std::size_t(row)].target;
    // The target is split at its last underscore, so "A_B_C" gives script "A_B" and name "C". A
    // target without any underscore names no question.
    const std::size_t u = full.rfind('_');
    if (u == std::string::npos)
        return {};
    return Target(full.substr(0, u), full.substr(u + 1));
}

// Always returns a 14 by 14 transparent pixmap and draws the tick only when done. Undone rows
// therefore still carry an icon of the same size, which keeps every row one size as
// setUniformItemSizes assumes.
QIcon CheckIcon(bool done) {
    QPixmap pm(14, 14);
    pm.fill(Qt::transparent);
    if (done) {
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(QColor(0, 130, 40), 2.4));
        p.drawLine(QPointF(2, 7), QPointF(6, 11));
        p.drawLine(QPointF(6, 11), QPointF(12, 2));
    }
    return QIcon(pm);
}

} // namespace

CStepsPanel::CStepsPanel(QWidget* parent)
    : QWidget(parent), m_list(new StepsList(this)), m_indicator(new CRefundIndicator(this)),
      m_efile(new QToolButton(this)) {
    setObjectName(QStringLiteral("StepsPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_indicator);
    layout->addWidget(m_efile, 0, Qt::AlignHCenter);
    m_list->setFrameShape(QFrame::NoFrame);
    // Every row is one line of one size with a mark of one size: the list need not ask the
    // delegate for each row's size to place it.
    m_list->setUniformItemSizes(true);
    // The indicator's amount is drawn light, for the dark strip of the form toolbar.
    m_indicator->setAutoFillBackground(true);
    QPalette strip = m_indicator->palette();
    strip.setColor(QPalette::Window, QColor(0, 72, 40));
    m_indicator->setPalette(strip);
    m_list->setStyleSheet(QStringLiteral("QListWidget{background:#EFE7D6;}"));
    m_efile->setProperty("ctrlId", 1121);
    m_efile->setIcon(interviewBitmap("IDB_EFILE_S"));
    m_efile->setIconSize(interviewBitmap("IDB_EFILE_S").size());
    m_efile->setAutoRaise(true);
    m_efile->setToolTip(QStringLiteral("File Electronically"));
    // The panel is as wide as its widest topic (setTopics), never wider: the list's own
    // preferred width would take a third of the window from the page.
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Until setTopics measures the rows, the panel keeps the narrowest width.
    setFixedWidth(kNarrowest);
    // A click acts on a row at once, through the same activateRow that Enter uses.
    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { activateRow(m_list->row(item)); });
    connect(m_efile, &QToolButton::clicked, this, [this] {
        if (onEfile)
            onEfile();
    });
    // Enter on the list reaches eventFilter before the list handles it.
    m_list->installEventFilter(this);
}

bool CStepsPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter acts only when a current row exists. The event is then consumed, so the list's own
        // key handling does not also run.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_list->currentRow() >= 0) {
            activateRow(m_list->currentRow());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Clearing the list drops every row along with its done role. Each new row starts with the empty
// icon, and the first refreshMarks finds each row's unset role different from its state, so it
// sets both the icon and the role.
void CStepsPanel::setTopics(TopicList topics) {
    m_topics = std::move(topics);
    m_list->clear();
    for (const TopicList::Topic& t : m_topics.topics()) {
        auto* item = new QListWidgetItem(m_list);
        // Parents get no indent, children 3 spaces and any other level 6. The spaces are part of
        // the item text, so they count in the width that fitTopics measures.
        const int indent = t.level == TopicList::Parent ? 0 : t.level == TopicList::Child ? 3 : 6;
        item->setText(QString(indent, QLatin1Char(' ')) + QString::fromLatin1(t.text.c_str()));
        item->setData(kDataRole, QString::fromLatin1(t.RowData().c_str()));
        item->setData(kTextRole, QString::fromLatin1(t.RowText().c_str()));
        if (t.level == TopicList::Parent) {
            QFont font = item->font();
            font.setBold(true);
            item->setFont(font);
            item->setForeground(QColor(0, 72, 40));
        }
        item->setIcon(CheckIcon(false));
    }
    fitTopics();
}

void CStepsPanel::fitTopics() {
    // The widest row gets the always-on vertical scroll bar, the list's frame on both sides (zero
    // here, with NoFrame) and the layout margins added to it. For example, a 200 pixel row with a
    // 17 pixel bar and 2 plus 2 margins gives 221. Any result below kNarrowest becomes kNarrowest.
    const QMargins outer = layout()->contentsMargins();
    const int chrome = m_list->verticalScrollBar()->sizeHint().width() + 2 * m_list->frameWidth() +
                       outer.left() + outer.right();
    setFixedWidth(std::max(kNarrowest, m_list->widestRowWidth() + chrome));
}

void CStepsPanel::refreshMarks(CFormManager* fed) {
    const auto& topics = m_topics.topics();
    // The loop is bounded by both the list and the topics, in case the two ever differ in length.
    for (int row = 0; row < m_list->count() && row < int(topics.size()); ++row) {
        // The shown page's own set-fields mark its topic done as it opens: the mark waits
        // until something is entered there, or the page is left.
        if (row == m_arrivedRow)
            continue;
        const bool done = TopicList::IsDone(fed, topics[std::size_t(row)]);
        QListWidgetItem* item = m_list->item(row);
        if (item->data(kDoneRole) != QVariant(done)) {
            item->setIcon(CheckIcon(done));
            item->setData(kDoneRole, done);
        }
    }
}

void CStepsPanel::valueEntered() {
    m_arrivedRow = -1;
}

// m_arrivedRow is set even when the name has no row, so an unknown question leaves no row held
// back. The blocker silences the list's selection signals, so selecting the shown question never
// reaches any listener as a choice.
void CStepsPanel::selectQuestion(const std::string& fullName) {
    const int row = m_topics.RowOf(fullName);
    m_arrivedRow = row;
    if (row < 0)
        return;
    const QSignalBlocker block(m_list);
    m_list->setCurrentRow(row);
}

// Returns 1 for the two messages it handles and 0 for any other. UM_QUESTION_SHOWN is answered 1
// even when its lparam is null.
pf::LRESULT CStepsPanel::onMessage(unsigned msg, pf::WPARAM, pf::LPARAM lparam) {
    if (msg == pf::UM_VALUE_STORED) {
        if (onValueStored)
            onValueStored();
        return 1;
    }
    if (msg != pf::UM_QUESTION_SHOWN)
        return 0;
    if (const auto* q = reinterpret_cast<const Question*>(lparam))
        selectQuestion(q->script + "_" + q->name);
    return 1;
}

bool CStepsPanel::rowChecked(int row) const {
    // A row out of range gives a null item and reads false. So does a row that refreshMarks has
    // not yet marked, because it has no done data.
    const QListWidgetItem* item = m_list->item(row);
    return item && item->data(kDoneRole).toBool();
}

int CStepsPanel::selectedRow() const {
    return m_list->currentRow();
}

// Searches the flag rows first, then the fixed cases, and any other row falls back to its topic's
// own target. With a null federal manager every flag reads as unset, so flag rows go to New pages
// and row 40 goes to EICMsg3.
CStepsPanel::RowAction CStepsPanel::ActionFor(int row, const TopicList& topics, CFormManager* fed) {
    RowAction action;
    const auto flag = [fed](const char* name) { return fed && fed->GetFieldFlag(name) != 0; };
    for (const FlagRow& f : kFlagRows) {
        if (f.row == row) {
            action.kind = RowAction::GoTo;
            action.target =
                Target("IV_USStep3", (flag(f.flag) ? "Review" : "New") + std::string(f.topic));
            return action;
        }
    }
    switch (row) {
    case 40:
        action.kind = RowAction::GoTo;
        // EICMsg2 wins when both flags are set, and neither flag set gives EICMsg3.
        action.target = Target("IV_USStep3", flag("EICMsg2")   ? "EICMsg2"
                                             : flag("EICMsg1") ? "EICMsg1"
                                                               : "EICMsg3");
        return action;
    case 5:
    case 46:
        action.kind = RowAction::ViewCommand;
        action.command = row == 5 ? 117 : 119;
        return action;
    case 47:
        // The review's audit copy is brought up to date, then the row goes to its topic, the
        // start of the review, as the Review step button does.
        action.kind = RowAction::PrepareAudit;
        action.target = TopicTarget(row, topics);
        return action;
    case 55:
        action.kind = RowAction::GoTo;
        action.target = Target("IV_USStep5", "JtVsSep");
        return action;
    case 58:
        action.kind = RowAction::FrameCommand;
        action.command = 32856;
        return action;
    case 59:
        action.kind = RowAction::GoTo;
        action.target = Target("IV_USStep6", "Paper");
        return action;
    default:
        break;
    }
    // A row whose topic has no underscore target, or a row past the topics, keeps kind None.
    action.target = TopicTarget(row, topics);
    if (!action.target.name.empty())
        action.kind = RowAction::GoTo;
    return action;
}

void CStepsPanel::activateRow(int row) {
    // The federal callback is optional; without it ActionFor gets null, and every flag reads as
    // unset. Actions of kind None are dropped here.
    const RowAction action = ActionFor(row, m_topics, federal ? federal() : nullptr);
    if (action.kind != RowAction::None && onAction)
        onAction(action);
}

} // namespace qv
