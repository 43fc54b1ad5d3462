/*
 * Handles the messages the main frame sends after a return is opened or made. It shows a short
 * opening notice, offers a newly installed state module, prompts for a state when the return has
 * none, and offers a prior-year import for a new return. returnOpened does not do these itself; it
 * sends the follow-up messages to this object, so each step runs through onMessage. A file-wide
 * flag turns the offers off. Install, release dates and the removal check come from std::function
 * members that the application fills.
 */
#include "app/commands/returnoffers.h"

#include "core/dialoglook.h"
#include "document/priorimport.h"
#include "document/taxdoc.h"
#include "modules/modulelist.h"
#include "modules/selectstatedlg.h"
#include "modules/taxmodule.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "platform/text.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace qv {
namespace {

// A namespace-scope flag behind setEnabled, shared by every ReturnOffers object.
bool g_enabled = true;

// States without an income tax on wages.
constexpr const char* kNoTaxStates[] = {"AK", "TX", "WA", "FL", "SD", "TN", "NV", "WY"};

constexpr const char* kNoStateText =
    "This return does not include a state return yet. You can install a state program, "
    "select a state program that is already installed, or see when the state programs are "
    "released.";

// Starts at 10 so the choices never equal QDialog::Rejected (0) or Accepted (1).
enum NoStateChoice { ChoiceInstall = 10, ChoiceSelect, ChoiceDates };

int askNoStateChoice(QWidget* parent) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("No State Program"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* text = new QLabel(QString::fromLatin1(kNoStateText));
    text->setWordWrap(true);
    layout->addWidget(text);
    const std::pair<const char*, int> buttons[] = {
        {"&Install a state program", ChoiceInstall},
        {"&Select a state", ChoiceSelect},
        {"State program &release dates", ChoiceDates},
        {"&Close", QDialog::Rejected},
    };
    // Each button ends the dialog with its own code. Close returns Rejected, as closing the window
    // does, so both fall to the default case of NoStatePrompt.
    for (const auto& [caption, result] : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(caption));
        pf::setCtrlId(button, result);
        layout->addWidget(button);
        // The code is copied into a plain int so the lambda captures an int by value, not the
        // structured binding.
        const int r = result;
        QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, r] { dialog.done(r); });
    }
    applyDialogLook(dialog);
    return pf::execDialog(dialog);
}

} // namespace

void ReturnOffers::setEnabled(bool on) {
    g_enabled = on;
}

bool ReturnOffers::enabled() {
    return g_enabled;
}

ReturnOffers::ReturnOffers(CTaxDoc& doc, CModuleList& modules, QWidget* window)
    : m_doc(doc), m_modules(modules), m_window(window) {}

pf::LRESULT ReturnOffers::onMessage(unsigned msg, pf::WPARAM wparam, pf::LPARAM lparam) {
    if (!g_enabled)
        return msg == pf::UM_OFFER_IMPORT ? 0 : 1;
    switch (msg) {
    case pf::UM_OPENING_NOTICE:
        openingNotice();
        return 1;
    case pf::UM_RETURN_OPENED:
        // lparam: a backup was being restored when the return was opened.
        returnOpened(wparam == 1, lparam != 0 || m_doc.IsRestoring());
        return 1;
    case pf::UM_OFFER_STATE:
        offerState(int(wparam));
        return 1;
    case pf::UM_STATE_PROMPT:
        // wparam 1 opens Select State; any other value shows the no-state prompt with its
        // no-income-tax test applied.
        if (wparam == 1)
            SelectStates(false);
        else
            NoStatePrompt(false);
        return 1;
    case pf::UM_OFFER_IMPORT:
        OfferPriorYearImport(m_doc);
        return 0;
    default:
        return 0;
    }
}

bool ReturnOffers::SelectStates(bool newStateFound) {
    CAddStates dialog(m_modules, newStateFound, m_window);
    // OK marks the return modified. A cancel returns false before the views and state menus are
    // refreshed.
    dialog.setOnAccept([this] { m_doc.SetReturnModified(true); });
    if (removalCheck)
        dialog.setRemovalCheck(removalCheck);
    if (pf::execDialog(dialog) != QDialog::Accepted)
        return false;
    m_doc.updateAllViews(kHintStates);
    m_modules.RebuildStateMenus();
    return true;
}

bool ReturnOffers::livesInNoTaxState() const {
    CTaxModule* federal = m_modules.federal();
    if (!federal)
        return false;
    // Compared after upper-casing, so "tx" matches TX; any code not in kNoTaxStates is not a
    // no-tax state.
    const std::string state = pf::upper(federal->GetFieldText("ClientState"));
    for (const char* code : kNoTaxStates) {
        if (state == code)
            return true;
    }
    return false;
}

void ReturnOffers::NoStatePrompt(bool always) {
    if (!always && livesInNoTaxState())
        return;
    switch (askNoStateChoice(m_window)) {
    case ChoiceInstall:
        // Each choice does nothing when the application has not set its callback.
        if (installStateProgram)
            installStateProgram();
        break;
    case ChoiceSelect:
        SelectStates(false);
        break;
    case ChoiceDates:
        if (showReleaseDates)
            showReleaseDates();
        break;
    default:
        break;
    }
}

void ReturnOffers::returnOpened(bool newReturn, bool restoring) {
    if (!restoring) {
        // States are numbered from 2. With a count of 2 there is exactly one state, which is
        // offered by number. With a count of 1 the state prompt is sent unless a LivesIn flag for
        // a no-tax state is set, and NoStatePrompt then applies its own ClientState test as well.
        const int count = m_modules.GetCount();
        if (count == 2) {
            pf::sendMessage(this, pf::UM_OFFER_STATE, 2);
        } else if (count == 1) {
            bool livesInNoTaxState = false;
            CTaxModule* federal = m_modules.federal();
            for (const char* code : kNoTaxStates) {
                if (federal && federal->GetFieldFlag(std::string("LivesIn") + code))
                    livesInNoTaxState = true;
            }
            if (!livesInNoTaxState)
                pf::sendMessage(this, pf::UM_STATE_PROMPT, 0);
        } else if (count > 2 && m_modules.GetActiveCount() < count) {
            pf::sendMessage(this, pf::UM_STATE_PROMPT, 1);
        }
    }
    // The import offer goes out for a new return even while restoring.
    if (newReturn)
        pf::sendMessage(this, pf::UM_OFFER_IMPORT);
}

void ReturnOffers::offerState(int moduleNumber) {
    CTaxModule* module = m_modules.GetByNumber(moduleNumber);
    // No offer is made for an unknown number or for a module already in the return.
    if (!module || module->IsActive())
        return;
    char text[512];
    // A title too long for the 512-byte buffer is cut off by snprintf.
    std::snprintf(text, sizeof text,
                  "The %s state module has been installed, would you like to include it in this "
                  "return?",
                  module->GetModuleTitle().c_str());
    if (pf::messageBox(text, pf::MB_YESNO | pf::MB_ICONQUESTION) != pf::IDYES)
        return;
    // The return is marked modified and the module activated before the views and state menus are
    // rebuilt, so the rebuild sees the new state.
    m_doc.SetReturnModified(true);
    module->SetActive(true);
    m_doc.updateAllViews(kHintStates);
    m_modules.RebuildStateMenus();
}

void ReturnOffers::openingNotice() {
    // No notice for a scratch document or for one with no path.
    if (m_doc.IsScratch() || m_doc.pathName().empty())
        return;
    // A notice that goes by itself; it does not hold up the open.
    auto* notice = new QLabel(m_window, Qt::Tool | Qt::FramelessWindowHint);
    pf::setCtrlId(notice, 666);
    notice->setAttribute(Qt::WA_DeleteOnClose);
    const std::string path = m_doc.pathName();
    // Only the part after the last slash is shown; a path with no slash is shown whole.
    const std::size_t slash = path.rfind('/');
    notice->setText(QStringLiteral("Please Wait. Opening Return File...\n") +
                    pf::toQt(slash == std::string::npos ? path : path.substr(slash + 1)));
    notice->setMargin(16);
    notice->setFrameStyle(QFrame::Box);
    notice->adjustSize();
    if (m_window)
        notice->move(m_window->geometry().center() - notice->rect().center());
    notice->show();
    // The label closes after 4000 ms and WA_DeleteOnClose frees it. Because the label is the
    // timer's context, the timer is dropped if the label goes first.
    QTimer::singleShot(4000, notice, &QWidget::close);
}

void ReturnOffers::onActivated() {
    bool added = false;
    m_modules.ScanInstalledModules(&added);
    // Select State opens with its new-state flag only when the scan added a module and offers are
    // enabled.
    if (added && g_enabled)
        SelectStates(true);
}

} // namespace qv
