/*
 * Builds the lower window-panes view: a strip of five buttons above three stacked panes, a form
 * page, a help page and the history list, which share one area with only one visible at a time.
 * The interview drives it through ShowQuestionPanes and the UM_ messages in onMessage, which set
 * the field reference, pick the pane, and show, hide or zoom the row by changing ViewManager's
 * upper share. Field commands and field messages reach the form page only while it shows an
 * editor. A history pick goes through the HistoryNavigator after the main view has stored its
 * field, and a help topic is loaded only when the help pane is shown.
 */
#include "app/frame/windowview.h"

#include "app/commands/historynavigator.h"
#include "app/frame/historypane.h"
#include "app/frame/stripbutton.h"
#include "app/frame/viewmanager.h"
#include "app/help/openlink.h"
#include "core/programbitmaps.h"
#include "fields/fieldedit.h"
#include "html/window/htmlwindow.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "views/formpagewnd.h"

#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

#include <QPainter>

#include <QScrollBar>
#include <algorithm>
#include <iterator>

namespace qv {
namespace {

// The buttons sit in a row at y 5 from x 10; the panes start at y 40, below them.
constexpr int kButtonsTop = 5;
constexpr int kButtonsLeft = 10;
constexpr int kPaneTop = 40;

struct PaneButton {
    int command;
    const char* bitmap;
    const char* tip;
};
// RunCommand maps these ids: the first three pick a pane, 136 hides the row and 137 zooms it.
constexpr PaneButton kButtons[] = {
    {32782, "IDB_FORM", "Click to display the form"},
    {108, "IDB_HISTORY", "Click to display the history list"},
    {32831, "IDB_HELP", "Click to display the help window"},
    {136, "IDB_XCLOSE", "Click to close this window"},
    {137, "IDB_ZOOMHISTORY", "Click to maximize or minimize this window"},
};
constexpr qv::Colour kHelpBackground = 0x00D6E7EF; // RGB(239,231,214)

} // namespace

CWindowView::CWindowView(CModuleList& modules, HistoryList& history, HistoryNavigator& navigator,
                         ViewManager& views, QWidget* parent)
    : QWidget(parent), m_modules(modules), m_historyList(history), m_navigator(navigator),
      m_views(views), m_form(new CFormPageWnd(modules, this, this, nullptr, false)),
      m_help(new HtmlWindow(this)), m_history(new CHistoryPane(history, modules, this)) {
    pf::setCtrlId(m_form, 111);
    m_help->setBackgroundColour(kHelpBackground);
    for (const PaneButton& b : kButtons) {
        auto* button = new StripButton(this);
        button->setStrip(programButtonStrip(b.bitmap, devicePixelRatioF()), kButtonStripImages);
        button->setToolTip(QString::fromLatin1(b.tip));
        pf::setCtrlId(button, b.command);
        const int id = b.command;
        connect(button, &StripButton::clicked, this, [this, id] { RunCommand(id); });
        // Only the three pane buttons keep a checked state; close and zoom act once per click.
        if (b.command == 32782 || b.command == 108 || b.command == 32831)
            button->setCheckable(true);
        m_buttons.push_back(button);
    }
    // A pick in the history list goes through ChooseHistoryEntry, which first has the main view
    // store its field.
    m_history->onChoose = [this](int index) { ChooseHistoryEntry(index); };
    m_form->onMarkModified = [this] {
        if (onModified)
            onModified();
    };
    layoutButtons();
    // Starting on the form pane also sets the checked state of the three pane buttons.
    showPane(FormPane);
}

CWindowView::~CWindowView() {
    m_form->setShuttingDown(true);
}

StripButton* CWindowView::button(int id) const {
    for (StripButton* b : m_buttons) {
        if (pf::ctrlId(b) == id)
            return b;
    }
    return nullptr;
}

void CWindowView::layoutButtons() {
    int x = kButtonsLeft;
    for (StripButton* b : m_buttons) {
        if (b->isHidden())
            continue;
        b->move(x, kButtonsTop);
        // Hidden buttons leave no gap: each shown button is placed 4 pixels after the one before,
        // e.g. two 24-wide buttons land at x 10 and x 38.
        x += b->width() + 4;
    }
}

void CWindowView::resizeEvent(QResizeEvent*) {
    // All three panes take the same rectangle below the buttons, so visibility alone decides which
    // is seen; a view shorter than 40 gives them height 0.
    const QRect area(0, kPaneTop, width(), std::max(0, height() - kPaneTop));
    for (QWidget* pane : {static_cast<QWidget*>(m_form), static_cast<QWidget*>(m_help),
                          static_cast<QWidget*>(m_history)})
        pane->setGeometry(area);
}

void CWindowView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPixmap tile = programPixmap("IDB_GTILE3", devicePixelRatioF());
    if (!tile.isNull())
        p.drawTiledPixmap(rect(), tile);
}

void CWindowView::showPane(Pane pane) {
    m_pane = pane;
    // The topic is loaded on the first display after it changed, so topics set while another pane
    // shows cost no load.
    if (pane == HelpPane && !m_helpLoaded && !m_helpTopic.empty()) {
        m_help->LoadTopic(m_helpArchive, m_helpTopic);
        m_helpLoaded = true;
    }
    // The list is refilled each time its pane is shown, so it includes places visited since.
    if (pane == HistoryPane)
        m_history->Refill();
    m_form->setVisible(pane == FormPane);
    m_help->setVisible(pane == HelpPane);
    m_history->setVisible(pane == HistoryPane);
    // The pane shown is always one the user may pick again (the History command shows its
    // pane whatever the question asked for).
    button(pane == FormPane ? 32782 : pane == HelpPane ? 32831 : 108)->setEnabled(true);
    button(32782)->setChecked(pane == FormPane);
    button(32831)->setChecked(pane == HelpPane);
    button(108)->setChecked(pane == HistoryPane);
}

void CWindowView::setHelpTopic(const std::string& archive, const std::string& topic) {
    // The same archive and topic again keeps the page; a new one is marked unloaded and loaded now
    // only if the help pane is on screen.
    if (archive == m_helpArchive && topic == m_helpTopic)
        return;
    m_helpArchive = archive;
    m_helpTopic = topic;
    m_helpLoaded = false;
    if (m_pane == HelpPane && isVisible())
        showPane(HelpPane);
}

void CWindowView::setShown(bool shown) {
    // Showing or hiding always ends the zoom and restores the zoom button's image, e.g. closing a
    // zoomed row gives share 1 and a plain zoom button.
    m_zoomed = false;
    button(137)->setStrip(programButtonStrip("IDB_ZOOMHISTORY", devicePixelRatioF()),
                          kButtonStripImages);
    m_views.setUpperShare(shown ? kUpperShare : 1.0);
    if (shown)
        showPane(m_pane);
}

void CWindowView::zoom() {
    // Zooming in sets share 0 so the panes fill the height; zooming out restores kUpperShare, and
    // the button image swaps to match.
    const bool zoomIn = !m_zoomed;
    m_views.setUpperShare(zoomIn ? 0.0 : kUpperShare);
    button(137)->setStrip(
        programButtonStrip(zoomIn ? "IDB_SHRINKHISTORY" : "IDB_ZOOMHISTORY", devicePixelRatioF()),
        kButtonStripImages);
    m_zoomed = zoomIn;
    if (QWidget* main = m_views.mainView())
        main->update();
}

void CWindowView::RunCommand(int id) {
    switch (id) {
    case 32782:
        showPane(FormPane);
        break;
    case 32831:
        showPane(HelpPane);
        break;
    case 108:
        showPane(HistoryPane);
        break;
    case 136:
        setShown(false);
        break;
    case 137:
        zoom();
        break;
    default:
        break;
    }
}

void CWindowView::showRef(bool show) {
    // Closing the page and clearing m_shown makes the next show reopen the reference.
    if (!show) {
        pf::sendMessage(m_form, pf::UM_CLOSE_PAGE);
        m_shown = {};
        return;
    }
    // The same module, form and copy, still open, is kept as it is, with its scroll position and
    // editor.
    if (m_shown.module == m_ref.module && m_shown.form == m_ref.form &&
        m_shown.copy == m_ref.copy && m_form->copy())
        return;
    pf::sendMessage(m_form, pf::UM_CLOSE_PAGE);
    // A different copy starts scrolled to the top left.
    m_form->verticalScrollBar()->setValue(0);
    m_form->horizontalScrollBar()->setValue(0);
    m_form->OpenCopy(m_ref);
    m_shown = m_ref;
}

bool CWindowView::shownCopyGone() const {
    // True when the page holds a copy that the module's form manager no longer finds under the
    // shown form and copy numbers, or when the module or its manager is gone.
    CFormCopy* copy = m_form->copy();
    if (!copy)
        return false;
    CTaxModule* module = m_modules.GetByNumber(m_shown.module);
    CFormManager* fm = module ? module->formManager() : nullptr;
    return !fm || fm->FindFormCopy(m_shown.form, m_shown.copy) != copy;
}

void CWindowView::DropPage() {
    m_form->setShuttingDown(true);
    pf::sendMessage(m_form, pf::UM_CLOSE_PAGE);
    m_form->setShuttingDown(false);
    // Cleared as in showRef(false), so the next reference opens a fresh page.
    m_shown = {};
}

void CWindowView::ShowQuestionPanes(bool form, bool helpAndHistory, const FieldRef& ref) {
    // A copy the interview deleted on its way here must not be closed (or drawn) again.
    if (shownCopyGone())
        DropPage();
    // A page that asks for the form pane but works on no copy (an alert about the return as
    // a whole) has no form to show: the pane would stand empty, so it is not offered.
    const bool copyAsked = form;
    // E.g. the form asked for with module 3 but form 0 gives false: the form button is disabled
    // and, with help and history also off, the row hides.
    form = form && ref.module != 0 && ref.form != 0;
    button(32782)->setEnabled(form);
    button(32831)->setEnabled(helpAndHistory);
    button(108)->setEnabled(helpAndHistory);
    if (!form && !helpAndHistory) {
        setShown(false);
        return;
    }
    // A page asking for the form either opens its copy or, with no copy, closes the old page; a
    // page that does not ask leaves the loaded page as it is.
    if (copyAsked) {
        m_ref = ref;
        showRef(form);
    }
    // The current pane stays when this page still offers it; otherwise the form pane is picked if
    // offered, else help.
    const bool offered = m_pane == FormPane ? form : helpAndHistory;
    if (!offered)
        m_pane = form ? FormPane : HelpPane;
    setShown(true);
}

namespace {

constexpr int kPaneFieldCommands[] = {
    CFieldEdit::IdCut,           CFieldEdit::IdCopy,          CFieldEdit::IdPaste,
    CFieldEdit::IdOverrideField, CFieldEdit::IdClearOverride, CFieldEdit::IdMarkAsEstimate,
};

} // namespace

CFieldEdit* CWindowView::paneEditor() const {
    CFieldEdit* edit = m_form->editor();
    // An editor counts only when the row, the form page and the editor are all visible and a field
    // is current.
    if (!isVisible() || m_form->isHidden() || !edit || !m_form->currentField() ||
        !edit->isVisibleTo(m_form->viewport()))
        return nullptr;
    return edit;
}

bool CWindowView::handlesCommand(int id) const {
    // Without a field being edited here (the history list has the focus, say) the command
    // goes on to the main view.
    return paneEditor() && std::find(std::begin(kPaneFieldCommands), std::end(kPaneFieldCommands),
                                     id) != std::end(kPaneFieldCommands);
}

bool CWindowView::isCommandEnabled(int id) const {
    const CFieldEdit* edit = paneEditor();
    return edit && edit->IsCommandEnabled(id, nullptr);
}

bool CWindowView::isCommandChecked(int id) const {
    // IsCommandEnabled fills in the checked state through the pointer; without an editor the
    // answer stays false.
    bool checked = false;
    if (const CFieldEdit* edit = paneEditor())
        edit->IsCommandEnabled(id, &checked);
    return checked;
}

void CWindowView::runCommand(int id) {
    // A command the editor does not enable does nothing.
    if (CFieldEdit* edit = paneEditor(); edit && edit->IsCommandEnabled(id, nullptr))
        edit->OnCommand(id);
}

void CWindowView::ChooseHistoryEntry(int index) {
    // The main view stores its field first; a refused commit leaves the history index and the
    // place shown untouched.
    if (commitMainView && !commitMainView())
        return;
    // Out-of-range picks, negative ones included, are ignored.
    if (index < 0 || std::size_t(index) >= m_historyList.size())
        return;
    const HistoryEntry& entry = m_historyList.at(std::size_t(index));
    // An entry the navigator can no longer open gets a warning worded by the entry's kind, and the
    // history index is not moved.
    if (!m_navigator.accepts(entry)) {
        const bool page = entry.kind == HistoryEntry::InterviewPage;
        pf::messageBox(page ? "You no longer have the state module attached to this return.\r\n "
                            : "The form selected from the history list no longer exists.\r\n ",
                       pf::MB_OK | pf::MB_ICONWARNING);
        return;
    }
    m_historyList.setIndex(index);
    m_navigator.Reopen(entry, true);
}

pf::LRESULT CWindowView::onMessage(unsigned msg, pf::WPARAM wparam, pf::LPARAM lparam) {
    switch (msg) {
    case UM_SHOW_FORM_PANE:
        // wparam 5 shows the form pane; any other value only hides the form page and leaves m_pane
        // as it was.
        if (wparam == 5)
            showPane(FormPane);
        else
            m_form->hide();
        return 1;
    case UM_SHOW_HELP_PANE:
        showPane(HelpPane);
        return 1;
    case UM_SHOW_HISTORY_PANE:
        showPane(HistoryPane);
        return 1;
    case UM_SET_REF:
        // The reference is only stored; UM_SHOW_REF or ShowQuestionPanes opens it.
        m_ref = CFieldEdit::UnpackFieldRef(lparam);
        return 1;
    case UM_SHOW_REF:
        showRef(wparam == 1);
        return 1;
    case UM_SHOW_VIEW:
        setShown(wparam == 1);
        return 1;
    case UM_LAYOUT_PANES:
        layoutButtons();
        // wparam 5 shows the pane chosen last; any other value hides all three panes but keeps
        // m_pane for a later layout.
        if (wparam == 5) {
            showPane(m_pane);
        } else {
            m_form->hide();
            m_help->hide();
            m_history->hide();
        }
        return 1;
    case pf::UM_LINK_CLICKED:
        // wparam carries a C string; a null one is ignored.
        if (const char* link = reinterpret_cast<const char*>(wparam)) {
            // Help topics stay in the pane; every other kind of link goes where it belongs.
            const std::string url = link;
            OpenLink(url, nullptr, m_help);
            // Clearing the topic and marking it loaded keeps showPane from loading the old topic
            // over the page the link went to, and makes any later non-empty topic count as new.
            m_helpTopic.clear();
            m_helpLoaded = true;
        }
        return 1;
    case pf::UM_COMMIT_FIELD:
    case pf::UM_MIRROR_TEXT:
    case pf::UM_GOTO_FIELD:
    case pf::UM_GET_FIELD_WIDTH:
        // With the form page out of view, a commit counts as done (1) and the other messages
        // answer 0.
        if (m_form->isHidden() || !isVisible())
            return msg == pf::UM_COMMIT_FIELD ? 1 : 0;
        return pf::sendMessage(m_form, msg, wparam, lparam);
    case pf::UM_GET_MODULE:
        // Answers with the module of the copy last opened in the pane; after a close
        // m_shown.module is 0.
        return reinterpret_cast<pf::LRESULT>(m_modules.GetByNumber(m_shown.module));
    case pf::UM_VALUE_STORED:
        // A value typed into the form pane changes the return under the main view: the
        // frame's bars refresh their refund indicators as for the form view.
        if (auto* frame = dynamic_cast<pf::MsgTarget*>(window()); frame && frame != this)
            pf::sendMessage(frame, pf::UM_VALUE_STORED);
        return 1;
    default:
        return 0;
    }
}

void RefreshLowerPane(ViewManager& views) {
    // Does nothing while the panes are not made yet or are not a CWindowView.
    if (auto* lower = dynamic_cast<CWindowView*>(views.paneView()))
        lower->formPane()->RefreshValues();
}

} // namespace qv
