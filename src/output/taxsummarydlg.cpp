#include "output/taxsummarydlg.h"

#include "core/dialoglook.h"
#include "fields/fieldcombo.h"
#include "fields/fieldedit.h"
#include "fields/linetrace.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"
#include "platform/appprinter.h"
#include "platform/dialogs.h"
#include "platform/messages.h"
#include "platform/text.h"
#include "script/formcreation.h"
#include "views/explaindlg.h"
#include "views/formpagewnd.h"
#include "views/layoutprinter.h"

#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

namespace qv {
namespace {

// The page's x = 0 sits 50 twips right of the window's left edge, y = 0 at its top.
constexpr int kOriginX = 50;
constexpr int kOriginY = 0;

QPushButton* skinnedButton(const char* text, int id, QWidget* parent) {
    auto* button = new QPushButton(QString::fromLatin1(text), parent);
    pf::setCtrlId(button, id);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    button->setFont(font);
    button->setMinimumWidth(90);
    button->setStyleSheet(skinnedButtonStyle());
    return button;
}

} // namespace

CTaxSummary::CTaxSummary(CModuleList& modules, bool firstReturn, QWidget* parent)
    : QDialog(parent), m_modules(modules), m_returns(new QComboBox(this)),
      m_page(new CFormPageWnd(modules, this, nullptr, nullptr, false)),
      m_print(skinnedButton("Print", IdPrint, this)),
      m_close(skinnedButton("Close", IdClose, this)),
      m_explain(skinnedButton("Why this amount?", IdExplain, this)) {
    setWindowTitle(QStringLiteral("Tax Summary"));
    pf::setCtrlId(m_returns, IdReturns);
    pf::setCtrlId(m_page, IdPage);
    m_page->setObjectName(QStringLiteral("Tax Summary"));
    m_page->setPageOrigin(kOriginX, kOriginY);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Select Return"), this);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent"));
    top->addWidget(label);
    top->addWidget(m_returns, 1);
    layout->addLayout(top);
    auto* frame = m_frame = new QFrame(this);
    pf::setCtrlId(frame, IdFrame);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(1, 1, 1, 1);
    frameLayout->addWidget(m_page);
    layout->addWidget(frame, 1);
    // Print ends 12 pixels left of the centre line, Close starts 12 pixels right of it.
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 2);
    buttons->addStretch();
    buttons->addWidget(m_print);
    buttons->addSpacing(24);
    buttons->addWidget(m_close);
    buttons->addSpacing(24);
    buttons->addWidget(m_explain);
    buttons->addStretch();
    layout->addLayout(buttons);
    resize(720, 620);

    connect(m_print, &QPushButton::clicked, this, [this] { print(); });
    connect(m_close, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(m_explain, &QPushButton::clicked, this, [this] { explainSelected(); });
    m_page->onExplain = [this](CField&) { explainSelected(); };
    // The dialog's own key: after a click on a line the focus is on a button, not the page.
    auto* explainKeys = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W), this);
    connect(explainKeys, &QShortcut::activated, this, [this] { explainSelected(); });
    for (QWidget* w :
         {static_cast<QWidget*>(m_page), m_page->viewport(),
          static_cast<QWidget*>(m_page->editor()), static_cast<QWidget*>(m_page->choiceList())})
        w->installEventFilter(this);

    findSummaries();
    connect(m_returns, &QComboBox::currentIndexChanged, this, [this](int i) { showEntry(i); });
    const int start = !firstReturn && m_entries.size() >= 2 ? 1 : 0;
    m_explain->setEnabled(false);
    m_close->setFocus();
    if (!m_entries.empty()) {
        QSignalBlocker block(m_returns);
        m_returns->setCurrentIndex(start);
        showEntry(start);
        fitToPage();
    }
    m_close->setFocus();
}

void CTaxSummary::fitToPage() {
    const QSize page = m_page->pageSize();
    if (page.isEmpty())
        return;
    // What lies around the page's visible area (its frame, the frame around it, the selector
    // and the buttons), measured with the layouts applied at the first size.
    layout()->activate();
    m_frame->layout()->activate();
    const int border = 2 * m_page->frameWidth();
    const QSize chrome = size() - m_page->size() + QSize(border, border);
    // The page starts a little right of the window's edge; a few pixels keep its right and
    // lower borders in sight.
    const QSize wanted = page + chrome + QSize(kOriginX / 15 + 4, 4);
    // As large as the summary, never larger than the main window (or the screen).
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect room = owner ? owner->geometry() : screen()->availableGeometry();
    resize(std::min(wanted.width(), room.width()), std::min(wanted.height(), room.height()));
    // Where the whole summary is in sight, a scroll bar would only take room from it.
    m_page->setHorizontalScrollBarPolicy(wanted.width() <= room.width() ? Qt::ScrollBarAlwaysOff
                                                                        : Qt::ScrollBarAsNeeded);
    m_page->setVerticalScrollBarPolicy(wanted.height() <= room.height() ? Qt::ScrollBarAlwaysOff
                                                                        : Qt::ScrollBarAsNeeded);
}

CTaxSummary::~CTaxSummary() {
    releaseCopies();
}

void CTaxSummary::findSummaries() {
    for (int n = 1; n <= m_modules.GetCount(); ++n) {
        CTaxModule* module = m_modules.GetByNumber(n);
        CFormManager* fm = module ? module->formManager() : nullptr;
        if (!fm || !module->IsActive())
            continue;
        const int form = fm->FindForm((module->GetModuleName() + "Summary").c_str());
        if (form == 0)
            continue;
        CFormCopy* copy = fm->GetFormCopy(form, 1);
        if (!copy)
            copy = FormCreation::CreateRootForm(fm, form);
        if (!copy)
            continue;
        copy->Prepare();
        m_entries.push_back(
            {std::uint16_t(n), std::uint16_t(form), std::uint16_t(copy->GetCopyNumber()), 0});
        m_returns->addItem(pf::toQt(module->GetModuleTitle() + " Return"));
    }
}

void CTaxSummary::showEntry(int index) {
    if (index < 0 || std::size_t(index) >= m_entries.size())
        return;
    // Closing must not delete the summary copy, which holds no entries of its own.
    m_page->setShuttingDown(true);
    pf::sendMessage(m_page, pf::UM_CLOSE_PAGE);
    m_page->setShuttingDown(false);
    m_page->setPageOrigin(kOriginX, kOriginY);
    m_page->OpenCopy(m_entries[std::size_t(index)]);
    m_page->editor()->hide();
    m_page->choiceList()->hide();
    m_page->viewport()->update();
    chooseLine(false);
}

// The page puts its focus on a line whatever the user did; only a click chooses one.
void CTaxSummary::chooseLine(bool chosen) {
    m_lineChosen = chosen && m_page->currentField();
    m_page->setMarksCurrentLine(m_lineChosen);
    m_explain->setEnabled(canExplainSelected());
}

bool CTaxSummary::canExplainSelected() const {
    return m_lineChosen && m_page->CanExplain(m_page->currentField());
}

bool CTaxSummary::explainSelected() {
    CField* field = m_page->currentField();
    TraceLine trace;
    std::string error;
    if (!canExplainSelected() || !CLineTrace(m_modules).Build(field, trace, error))
        return false;
    if (m_explanation)
        m_explanation->close();
    auto* dialog = new CExplainDlg(std::move(trace), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The summary is modal: the form view can show the line only once it has closed.
    dialog->goTo = [this, dialog](const FieldRef& ref) {
        // A line of the summary itself is shown here: its copy goes when the summary closes.
        const FieldRef& shown = m_page->fieldRef();
        if (ref.module == shown.module && ref.form == shown.form && ref.copy == shown.copy) {
            pf::sendMessage(m_page, pf::UM_GOTO_FIELD, ref.field, ref.form);
            chooseLine(true);
            return;
        }
        m_chosen = ref;
        dialog->close();
        done(QDialog::Accepted);
    };
    m_explanation = dialog;
    dialog->showBeside(m_page->currentLineOnScreen());
    return true;
}

void CTaxSummary::showLineMenu(const QPoint& globalPos) {
    QMenu menu(this);
    QAction* why = menu.addAction(QStringLiteral("&Why this amount?\tCtrl+Shift+W"));
    why->setEnabled(canExplainSelected());
    if (menu.exec(globalPos) == why)
        explainSelected();
}

bool CTaxSummary::print() {
    const int index = m_returns->currentIndex();
    if (index < 0 || std::size_t(index) >= m_entries.size())
        return false;
    const FieldRef& ref = m_entries[std::size_t(index)];
    bool printed = false;
    if (printForm) {
        printed = printForm(ref);
    } else {
        CTaxModule* module = m_modules.GetByNumber(ref.module);
        CFormCopy* copy =
            module ? module->formManager()->FindFormCopy(ref.form, ref.copy) : nullptr;
        CLayoutPrinter printer;
        printed = copy && printer.load(*module, ref.form, *copy) &&
                  printer.print(*pf::jobPrinter(), CLayoutPrinter::dateTimeSetting());
    }
    activateWindow();
    return printed;
}

void CTaxSummary::releaseCopies() {
    if (m_released)
        return;
    m_released = true;
    m_page->setShuttingDown(true);
    pf::sendMessage(m_page, pf::UM_CLOSE_PAGE);
    for (const FieldRef& ref : m_entries) {
        CTaxModule* module = m_modules.GetByNumber(ref.module);
        CFormManager* fm = module ? module->formManager() : nullptr;
        if (CFormCopy* copy = fm ? fm->FindFormCopy(ref.form, ref.copy) : nullptr) {
            copy->SetCopyFlag(CF_OPEN, 0);
            fm->ReleaseCopy(copy);
        }
    }
    m_entries.clear();
    m_returns->clear();
}

void CTaxSummary::done(int result) {
    releaseCopies();
    QDialog::done(result);
}

bool CTaxSummary::eventFilter(QObject* watched, QEvent* event) {
    // The page is read-only: its editors never show over a box.
    if (event->type() == QEvent::Show &&
        (watched == m_page->editor() || watched == m_page->choiceList())) {
        QMetaObject::invokeMethod(static_cast<QWidget*>(watched), &QWidget::hide,
                                  Qt::QueuedConnection);
        return false;
    }
    if (watched == m_page->viewport() && event->type() == QEvent::MouseButtonRelease)
        chooseLine(true); // the click has moved the page's focus to the line by now
    if (watched == m_page->viewport() && event->type() == QEvent::ContextMenu) {
        chooseLine(true);
        showLineMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_F1)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress &&
        (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape))
        done(QDialog::Accepted);
    // Nothing on the page is edited from the keyboard.
    return true;
}

void CTaxSummary::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(38, 74, 42));
}

} // namespace qv
