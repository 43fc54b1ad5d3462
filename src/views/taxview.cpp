/*
 * Hosts the interview: the steps panel, a column of image labels, the HTML page and a column of
 * step and command buttons, all driven by an InterviewFlow. The constructor installs three hooks
 * on the flow: one shows a question, one asks the page whether it may go on, and one opens the
 * forms explorer through m_seams. The destructor releases them. ShowQuestion tells the frame, then
 * sets the images, buttons, panes, page, help context and check marks from the question's strings.
 * Commands arrive from buttons through RunCommand and messages arrive through onMessage, and Tab
 * moves through the fixed order that tabOrder gives.
 */
#include "views/taxview.h"

#include "core/appseams.h"
#include "fields/fieldstore.h"
#include "html/window/htmlwindow.h"
#include "platform/document.h"
#include "platform/misc.h"
#include "platform/text.h"
#include "script/formcreation.h"
#include "script/interviewengine.h"
#include "script/interviewflow.h"
#include "script/moduleset.h"
#include "views/interviewbitmaps.h"
#include "views/pagecommands.h"
#include "views/stepspanel.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPaintEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr qv::Colour kPageBackground = 0x00D6E7EF; // RGB(239,231,214)

constexpr int kPageId = 1000;

struct StepButton {
    const char* bitmap;
    int command;
    const char* tooltip;
};
// Each step's bitmap name serves two purposes: it is the button's image (with _M added on small
// screens) and the token that ShowButtons looks for in rhControls to show the button. commandIds
// lists these commands, and RunCommand passes any of them to the flow's RunStep.
constexpr std::array<StepButton, 7> kSteps = {{
    {"IDB_INTRO", 116, "Click to begin the Basic Information step"},
    {"IDB_LIFEEVENTS", 117, "Click to begin the Life Events step"},
    {"IDB_QNA", 118, "Click to begin the Federal Question and Answer step"},
    {"IDB_STATE", 119, "Click to begin the State Question and Answer step"},
    {"IDB_REVIEW", 120, "Click to begin the Review step"},
    {"IDB_FILING", 121, "Click to begin the Filing step"},
    {"IDB_NEXTYEAR", 123, "Click to finish your tax return"},
}};

// A plain case-sensitive substring test; callers upper-case the text before asking.
bool Has(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// Splits at every comma, trims spaces and tabs from each part and keeps empty parts, so positions
// are preserved. For example, " a, ,b " gives "a", "" and "b", and an empty text gives one empty
// part.
std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = text.find(',', from);
        // For the last part the length is npos, so substr takes the rest of the text.
        std::string part = text.substr(from, comma == std::string::npos ? comma : comma - from);
        const std::size_t b = part.find_first_not_of(" \t");
        const std::size_t e = part.find_last_not_of(" \t");
        parts.push_back(b == std::string::npos ? std::string() : part.substr(b, e - b + 1));
        if (comma == std::string::npos)
            return parts;
        from = comma + 1;
    }
}

} // namespace

// The fifteen named commands come first, followed by each step button's command in kSteps order.
std::vector<int> CTaxView::commandIds() {
    std::vector<int> ids{Continue,       Details,       Advisor,       TaxGuide,     DeleteCopy,
                         SupportingForm, OverrideField, ClearOverride, MarkEstimate, AddDetails,
                         Copy,           Cut,           Paste,         BypassPdc,    EfBypass};
    for (const StepButton& s : kSteps)
        ids.push_back(s.command);
    return ids;
}

CTaxView::CTaxView(InterviewFlow& flow, const qv::ModuleSet& modules, QWidget* parent)
    : QWidget(parent), m_flow(flow), m_modules(modules) {
    setObjectName(QStringLiteral("CTaxView"));
    const pf::Size screen = pf::screenSize();
    // A screen under 800 wide or under 600 high counts as small, and buttonLayout then picks the
    // _M step bitmaps.
    m_small = screen.width < 800 || screen.height < 600;
    buildLayout();
    // The second hook returns true only when the page answers MayGoOn with a nonzero value. The
    // view itself is passed as owner so that releaseHooks can find these hooks again.
    m_flow.setHooks({[this](Question& q) { ShowQuestion(q); },
                     [this] { return pf::sendMessage(m_page, ivmsg::MayGoOn, 0, 0) != 0; },
                     [this] {
                         if (m_seams && m_seams->showFormsExplorer)
                             m_seams->showFormsExplorer(0);
                     }},
                    this);
}

CTaxView::~CTaxView() {
    // The flow's hooks capture this view, so they are released before anything else in it is taken
    // down.
    m_flow.releaseHooks(this);
    // A page field holding the focus still stores its value when the window closes below,
    // after this view's own part is gone: the page tells nobody of it then.
    m_page->setHost(nullptr);
}

// Each button carries its command as ctrlId and its bitmap name as object name, and a click runs
// that command through RunCommand.
QToolButton* CTaxView::makeButton(const std::string& bitmap, int command, const char* tooltip) {
    auto* b = new QToolButton(this);
    const QPixmap pm = qv::interviewBitmap(bitmap);
    b->setIcon(pm);
    b->setIconSize(pm.size());
    b->setAutoRaise(true);
    b->setToolTip(QString::fromLatin1(tooltip));
    b->setProperty("ctrlId", command);
    b->setObjectName(QString::fromStdString(bitmap));
    connect(b, &QToolButton::clicked, this, [this, command] { RunCommand(command); });
    return b;
}

void CTaxView::buildLayout() {
    m_steps = new qv::CStepsPanel(this);
    m_page = new HtmlWindow(this);
    m_page->setProperty("ctrlId", kPageId);
    m_page->setHost(this);
    m_page->setInterviewHost(true);
    m_page->setBackgroundColour(qv::paletteRgb(239, 231, 214));

    auto* images = new QVBoxLayout;
    for (std::size_t i = 0; i < m_images.size(); ++i) {
        // Each label has a fixed 52 pixel square, so an empty image still keeps its place in the
        // column.
        m_images[i] = new QLabel(this);
        m_images[i]->setFixedSize(52, 52);
        m_images[i]->setAlignment(Qt::AlignCenter);
        // The product logo, the fifth place, sits at the foot of the column.
        if (i + 1 == m_images.size())
            images->addStretch(1);
        images->addWidget(m_images[i]);
    }

    auto* side = new QVBoxLayout;
    const std::string suffix = m_small ? "_M" : "";
    for (std::size_t i = 0; i < kSteps.size(); ++i) {
        m_stepButtons[i] =
            makeButton(kSteps[i].bitmap + suffix, kSteps[i].command, kSteps[i].tooltip);
        side->addWidget(m_stepButtons[i]);
    }
    side->addSpacing(12);
    m_continue = makeButton("IDB_CONTINUE", Continue, "Click here to move to the next question");
    m_advisor = makeButton("IDB_ADVISOR", Advisor, "Click here for expert tax advice");
    m_taxGuide = makeButton("IDB_TGXHELP", TaxGuide, "Click here for expert tax advice");
    m_details = makeButton("IDB_DETAILS", Details, "Click to add line item details to this field");
    m_supForm = makeButton("IDB_OPENSUPFORM", SupportingForm, "Click to open a supporting form");
    m_delete = makeButton("IDB_DELETE", DeleteCopy, "Click to delete a form");
    // This order of the side buttons is repeated in tabOrder, so Tab follows the order on screen.
    for (QToolButton* b : {m_continue, m_advisor, m_taxGuide, m_details, m_supForm, m_delete})
        side->addWidget(b);
    side->addStretch(1);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(m_steps);
    row->addLayout(images);
    row->addWidget(m_page, 1);
    row->addLayout(side);
    // The tile is the window brush the page's controls inherit; paintEvent covers the view
    // with it, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette pal = palette();
    pal.setBrush(QPalette::Window, QBrush(qv::interviewBitmap("IDB_GTILE3")));
    setPalette(pal);
}

// Names come from lhImages, upper-cased, split at commas and padded or cut to five. An alert or
// override image in the first place is replaced by IDB_REDALERT. For example, "idb_efalert1, null"
// gives IDB_REDALERT in place one and nothing in place two, because a part containing NULL is left
// empty.
void CTaxView::ShowImages(const Question& q) {
    // Clearing every name first means a shorter list leaves no image from the previous question.
    m_imageNames.fill(std::string());
    std::vector<std::string> names = SplitCommas(pf::upper(q.lhImages));
    names.resize(5);
    const std::string& first = names[0];
    if ((!first.empty() && (Has(first, "IDB_EFALERT") || Has(first, "IDB_OVERRIDE"))) ||
        Has(first, "IDB_EFQUALALERT"))
        names[0] = "IDB_REDALERT";
    for (std::size_t i = 0; i < 4; ++i) {
        if (!names[i].empty() && !Has(names[i], "NULL"))
            m_imageNames[i] = names[i];
    }
    // The fifth place always shows the logo, whatever lhImages put there.
    m_imageNames[4] = "IDB_LOGO";
    for (std::size_t i = 0; i < m_images.size(); ++i) {
        // An empty name sets an empty pixmap, which clears the label.
        m_images[i]->setPixmap(m_imageNames[i].empty() ? QPixmap()
                                                       : qv::interviewImage(m_imageNames[i]));
    }
}

void CTaxView::ShowButtons(const Question& q) {
    const std::string rh = pf::upper(q.rhControls);
    // A step button shows only when rhControls names its bitmap.
    for (std::size_t i = 0; i < kSteps.size(); ++i)
        m_stepButtons[i]->setVisible(Has(rh, kSteps[i].bitmap));
    const bool hasContinue = Has(rh, "ID_CONTINUE");
    m_continue->setVisible(hasContinue);
    // "~ID_CONTINUE" also contains "ID_CONTINUE", so the tilde form shows the Continue button but
    // greyed out.
    m_continue->setEnabled(hasContinue && !Has(rh, "~ID_CONTINUE"));
    m_continue->setToolTip(m_pageMode == 4
                               ? QStringLiteral("Click here to move to the next Alert")
                               : QStringLiteral("Click here to move to the next question"));
    // Details follows Continue's visibility but starts disabled; UM_VALUE_STORED and UM_GOTO_FIELD
    // enable it later.
    m_details->setVisible(hasContinue);
    m_details->setEnabled(false);
    m_delete->hide();
    m_supForm->hide();
    // Mode 2 is what ShowQuestion sets for IV_ scripts, so the advisor and tax guide buttons
    // appear only on interview pages.
    const bool interview = m_pageMode == 2;
    m_advisor->setVisible(interview && Has(rh, "ID_ADVISOR"));
    // isVisibleTo is used so the state is correct even while the view itself is hidden.
    m_advisor->setEnabled(m_advisor->isVisibleTo(this));
    m_taxGuide->setVisible(interview && !q.tgxHelpId.empty());
    m_taxGuide->setEnabled(m_taxGuide->isVisibleTo(this));
}

void CTaxView::ShowPanes(const Question& q) {
    const std::string windows = pf::upper(q.windows);
    m_panes.form = Has(windows, "ID_FORMWND");
    // The help and history panes come together.
    m_panes.help = m_panes.history = Has(windows, "ID_HELPWND") || Has(windows, "ID_HISTORYWND");
    if (onPanes)
        onPanes(m_panes);
    // Selecting the row also holds back that row's check mark until a value is entered.
    m_steps->selectQuestion(q.script + "_" + q.name);
}

void CTaxView::ShowPage(const Question& q) {
    const CopyContext& context = m_flow.copyContext();
    // A module of 0 in the copy context means module 1. A copy is looked up only when both a
    // manager and a form are known; otherwise the page gets a null copy.
    const int module = context.module ? context.module : 1;
    CFormManager* fm = m_modules.FormManager(module);
    CFormCopy* copy = fm && context.form ? fm->FindFormCopy(context.form, context.copy) : nullptr;
    m_page->setReturnContext(&m_modules, module, copy);
    // The pages' text is dark: on the program's dark green tile it could not be read, so the
    // page takes the light paper of the help pane and the tile frames it.
    m_page->setBackgroundColour(kPageBackground);
    // The text scale is 10 on screens 640 or fewer pixels wide and 14 otherwise.
    m_page->setTextScale(pf::screenSize().width <= 640 ? 10 : 14);
    m_page->LoadText(q.text);
}

// The default is page "default" in the TAX GUIDE archive. A helpId is split at its first slash or
// backslash into archive and page, so "ARC/PAGE" gives archive ARC and page PAGE, while a helpId
// with neither stays in TAX GUIDE. With no helpId but a form in the copy context, a module above 1
// uses its code followed by " INSTRUCTIONS" as the archive, and the form's name becomes the page
// when the manager supplies one.
void CTaxView::SetHelpTopic(const Question& q) {
    m_helpArchive = "TAX GUIDE";
    m_helpPage = "default";
    if (!q.helpId.empty()) {
        const std::size_t sep = q.helpId.find_first_of("/\\");
        if (sep == std::string::npos) {
            m_helpPage = q.helpId;
        } else {
            m_helpArchive = q.helpId.substr(0, sep);
            m_helpPage = q.helpId.substr(sep + 1);
        }
    } else if (m_flow.copyContext().form) {
        const CopyContext& c = m_flow.copyContext();
        if (c.module > 1)
            m_helpArchive = m_modules.Code(c.module) + " INSTRUCTIONS";
        // The buffer starts zeroed, so when there is no manager or no name is written, name[0]
        // stays 0 and the default page remains.
        char name[64] = {};
        if (CFormManager* fm = m_modules.FormManager(c.module))
            fm->GetFormName(name, sizeof name, c.form);
        if (name[0])
            m_helpPage = name;
    }
}

void CTaxView::ShowQuestion(Question& q) {
    if (m_frame)
        pf::sendMessage(m_frame, pf::UM_QUESTION_SHOWN, 1, reinterpret_cast<pf::LPARAM>(&q));
    m_shownAdvisor = q.advisorScript;
    m_shownTaxGuide = q.tgxHelpId;
    m_shownName = q.script + "_" + q.name;
    // m_pageMode must be set before ShowButtons, which reads it: 2 for any script containing IV_
    // and 4 for any other.
    m_pageMode = Has(pf::upper(q.script), "IV_") ? 2 : 4;
    ShowImages(q);
    ShowButtons(q);
    // The page's visibility is settled before ShowPanes, and its text is loaded only when the page
    // is shown.
    const bool page = Has(pf::upper(q.windows), "ID_HTMLWND");
    m_page->setVisible(page);
    ShowPanes(q);
    if (page)
        ShowPage(q);
    // The help context follows every question, shown in the help pane or not (F1-F3).
    SetHelpTopic(q);
    if (m_seams && m_seams->setHelpContext)
        m_seams->setHelpContext(m_shownName, m_helpArchive, m_helpPage);
    // Set-fields, the scripts of the walk and page commands may all have recalculated.
    valuesChanged();
    // Taking focus is what lets Tab and the shortcuts start from the view after every question.
    setFocus();
    update();
}

// Listeners hear of the change first. The check marks are then redrawn from module 1's manager,
// and not at all when that manager is missing.
void CTaxView::valuesChanged() {
    if (onValuesChanged)
        onValuesChanged();
    if (CFormManager* fed = m_modules.FormManager(1))
        m_steps->refreshMarks(fed);
}

void CTaxView::onUpdate(pf::View*, long) {
    valuesChanged();
}

void CTaxView::ApplySetFields(const Question& q, bool invert) {
    m_flow.ApplySetFields(q, invert);
}

bool CTaxView::DoContinue() {
    return m_flow.Continue();
}

bool CTaxView::PageCommand(const std::string& name, const std::string& argument) {
    // A fresh PageCommands runs each command against this view.
    return qv::PageCommands(*this).Run(name, argument);
}

// The copy is reported even when no field is found. The field is null when either the focus copy
// or the focus field is missing.
CField* CTaxView::focusedField(CFormCopy** copyOut) const {
    HtmlDocument& doc = m_page->document();
    CFormCopy* copy = doc.focusCopy;
    CField* field = copy && doc.focusField ? copy->GetField(doc.focusField) : nullptr;
    if (copyOut)
        *copyOut = copy;
    return field;
}

CField* CTaxView::pageField() const {
    // Returns the first control in document order that is bound to a field, skipping null
    // controls.
    for (CFormControl* control : m_page->document().controls()) {
        if (CField* field = control ? control->boundField() : nullptr)
            return field;
    }
    return nullptr;
}

void CTaxView::OpenSupportingForm() {
    CFormCopy* copy = nullptr;
    CField* field = focusedField(&copy);
    // Acts only on a focused field flagged FF_SUPPORTED, and only when the seam is set.
    if (!field || !copy || !field->TestFlag(FF_SUPPORTED) || !m_seams ||
        !m_seams->openSupportingForm)
        return;
    const CopyContext& c = m_flow.copyContext();
    const qv::FieldRef ref{
        std::uint16_t(c.module ? c.module : 1), std::uint16_t(copy->GetFormIndex()),
        std::uint16_t(copy->GetCopyNumber()), std::uint16_t(field->GetFieldNumber())};
    const qv::FieldRef chosen = m_seams->openSupportingForm(ref);
    // A returned module of 0 means nothing was chosen, and the context is left as it was.
    if (!chosen.module)
        return;
    // The copy chosen is the one the interview works on from now on.
    const CopyContext context{std::uint8_t(chosen.module), chosen.form, chosen.copy};
    m_flow.setCopyContext(context);
    // The current question gets the same context too, so the walk continues on the chosen copy.
    if (Question* current = m_flow.engine().currentQuestion())
        m_flow.engine().SetCopyContext(*current, context);
}

void CTaxView::FieldCommand(int id) {
    CFormCopy* copy = nullptr;
    CField* field = focusedField(&copy);
    if (!field)
        return;
    qv::StoreContext context;
    context.markModified = [this] { m_page->MarkReturnModified(); };
    // Any id other than OverrideField and ClearOverride toggles the estimate mark; RunCommand
    // sends only these three ids here. The controls are refreshed afterwards so they show the
    // change.
    if (id == OverrideField)
        qv::OverrideField(*field, context);
    else if (id == ClearOverride)
        qv::ClearOverride(*field, context);
    else
        qv::ToggleEstimate(*field, context);
    m_page->refreshControls();
}

bool CTaxView::handlesCommand(int id) const {
    // These are the commands the view handles itself: clipboard, supporting form and the
    // focused-field commands.
    switch (id) {
    case Copy:
    case Cut:
    case Paste:
    case SupportingForm:
    case OverrideField:
    case ClearOverride:
    case MarkEstimate:
    case AddDetails:
        return true;
    default:
        return false;
    }
}

bool CTaxView::IsCommandEnabled(int id) const {
    // Any id not listed is reported as enabled.
    switch (id) {
    case Continue:
        // Continue counts as enabled only when ShowButtons left it both visible and enabled.
        return m_continue->isVisibleTo(this) && m_continue->isEnabled();
    case Copy:
    case Cut:
    case Paste: {
        const QWidget* focus = QApplication::focusWidget();
        // Clipboard commands apply only while the focus is inside the page.
        return focus && m_page->isAncestorOf(focus);
    }
    case SupportingForm: {
        CField* field = focusedField();
        return field && field->TestFlag(FF_SUPPORTED) && m_seams && m_seams->openSupportingForm;
    }
    case Details:
    case AddDetails:
    case OverrideField:
    case ClearOverride:
    case MarkEstimate:
        return focusedField() != nullptr;
    default:
        return true;
    }
}

// Returns the flow's result for Continue and the steps, the page command's result for delete and
// bypass, and true for the commands handled here even when they did nothing. An id it does not
// know gives false.
bool CTaxView::RunCommand(int id) {
    switch (id) {
    case Continue:
        return DoContinue();
    case Advisor:
        if (!m_shownAdvisor.empty() && m_seams && m_seams->showHelp)
            m_seams->showHelp("TAX GUIDE/" + pf::upper(m_shownAdvisor));
        return true;
    case TaxGuide:
        if (!m_shownTaxGuide.empty() && m_seams && m_seams->showHelp) {
            std::string page = pf::upper(m_shownTaxGuide);
            // An id that already starts with "EXPERT HELP/" (12 characters) loses that prefix, so
            // it is never doubled: "expert help/x" becomes "EXPERT HELP/X".
            if (page.rfind("EXPERT HELP/", 0) == 0)
                page = page.substr(12);
            m_seams->showHelp("EXPERT HELP/" + page);
        }
        return true;
    case Details:
    case AddDetails: {
        CFormCopy* copy = nullptr;
        CField* field = focusedField(&copy);
        if (field && copy && m_seams && m_seams->showLineItemDetails) {
            const CopyContext& c = m_flow.copyContext();
            m_seams->showLineItemDetails(*field,
                                         qv::FieldRef{std::uint16_t(c.module ? c.module : 1),
                                                      std::uint16_t(copy->GetFormIndex()),
                                                      std::uint16_t(copy->GetCopyNumber()),
                                                      std::uint16_t(field->GetFieldNumber())});
        }
        return true;
    }
    case SupportingForm:
        OpenSupportingForm();
        return true;
    case OverrideField:
    case ClearOverride:
    case MarkEstimate:
        FieldCommand(id);
        return true;
    case DeleteCopy:
        return PageCommand("IDC_DELETEFORM", {});
    case Copy:
    case Cut:
    case Paste: {
        QWidget* focus = QApplication::focusWidget();
        if (focus && m_page->isAncestorOf(focus)) {
            const QKeySequence::StandardKey key = id == Copy  ? QKeySequence::Copy
                                                  : id == Cut ? QKeySequence::Cut
                                                              : QKeySequence::Paste;
            // A key press of the platform's standard shortcut is built and sent to the focused
            // page widget, so the control's own clipboard handling does the work.
            QKeyEvent press(QEvent::KeyPress, QKeySequence(key)[0].key(),
                            QKeySequence(key)[0].keyboardModifiers());
            QApplication::sendEvent(focus, &press);
        }
        return true;
    }
    case BypassPdc:
    case EfBypass:
        return qv::PageCommands(*this).ViewCommand(id);
    default:
        // Any other id runs as a step only when it is one of the step buttons' commands.
        for (const StepButton& s : kSteps) {
            if (s.command == id)
                return m_flow.RunStep(id);
        }
        return false;
    }
}

// Returns 1 or the forwarded result for each message it handles, and 0 for any other.
pf::LRESULT CTaxView::onMessage(unsigned msg, pf::WPARAM wparam, pf::LPARAM lparam) {
    switch (msg) {
    case ivmsg::LoadByName:
        return lparam && m_flow.LoadByName(reinterpret_cast<const char*>(lparam)) ? 1 : 0;
    case ivmsg::GoTo: {
        const auto* h = reinterpret_cast<const Question*>(lparam);
        // The low 16 bits and the high bits of wparam are two separate flags, so 0x00010001 passes
        // both as true.
        return h && m_flow.GoTo(*h, (wparam & 0xFFFF) != 0, (wparam >> 16) != 0) ? 1 : 0;
    }
    case ivmsg::Remember: {
        const auto* q = reinterpret_cast<const Question*>(lparam);
        if (q) {
            m_shownName = q->script + "_" + q->name;
            // A nonzero wparam also adopts the question's copy context.
            if (wparam)
                m_flow.setCopyContext(q->copyContext);
        }
        return 1;
    }
    case ivmsg::CopyChanged:
        if (wparam == 1) {
            if (const auto* c = reinterpret_cast<const CopyContext*>(lparam))
                m_flow.setCopyContext(*c);
        } else if (const auto* q = reinterpret_cast<const Question*>(lparam)) {
            // A page button chose a copy for the question it sends the interview to next.
            CopyContext context = m_flow.copyContext();
            // The context changes only when SetUpFormRec succeeds on a copy of it.
            if (FormSetup(m_modules).SetUpFormRec(*q, context)) {
                m_flow.setCopyContext(context);
                m_flow.setSetUpOnShow(true);
            }
        }
        return 1;
    case pf::UM_PAGE_COMMAND: {
        const char* name = reinterpret_cast<const char*>(wparam);
        const char* argument = reinterpret_cast<const char*>(lparam);
        return name && PageCommand(name, argument ? argument : "") ? 1 : 0;
    }
    case pf::UM_LINK_CLICKED:
        if (wparam && m_seams && m_seams->openLink) {
            // The page may be replaced by the link: the URL is copied first.
            const std::string url = reinterpret_cast<const char*>(wparam);
            m_seams->openLink(url);
        }
        return 1;
    case pf::UM_VALUE_STORED:
        // The held-back row is released first, so the refreshMarks inside valuesChanged updates
        // that row too.
        m_steps->valueEntered();
        valuesChanged();
        if (m_details)
            m_details->setEnabled(focusedField() != nullptr);
        return 1;
    case pf::UM_GET_FIELD_REF:
        // The page answers this message itself.
        return pf::sendMessage(m_page, msg, wparam, lparam);
    case pf::UM_COMMIT_FIELD:
        // The frame's lparam is no control of the page: the page stores its focused box.
        return m_page->isHidden() ? 1 : pf::sendMessage(m_page, msg, wparam, 0);
    case HtmlWindow::WM_NEXTDLGCTL:
        // Tab past the page's first or last control.
        moveFocus(m_page, wparam != 0);
        return 1;
    case pf::UM_GOTO_FIELD:
        m_details->setEnabled(true);
        // The supporting-form button follows the focused field's FF_SUPPORTED flag.
        if (CField* field = focusedField())
            m_supForm->setEnabled(field->TestFlag(FF_SUPPORTED) != 0);
        return 1;
    default:
        return 0;
    }
}

std::vector<QWidget*> CTaxView::tabOrder() const {
    // The order runs: steps list, e-file button, page, step buttons, then the side buttons in
    // their layout order.
    std::vector<QWidget*> order{m_steps->list(), m_steps->efileButton(), m_page};
    order.insert(order.end(), m_stepButtons.begin(), m_stepButtons.end());
    for (QToolButton* b : {m_continue, m_advisor, m_taxGuide, m_details, m_supForm, m_delete})
        order.push_back(b);
    return order;
}

// Finds from's place, where a widget that contains from also counts and the last match wins. From
// outside the order, forward starts at the last stop and backwards at the first, so both wrap to
// the far end.
bool CTaxView::moveFocus(QWidget* from, bool backwards) {
    const std::vector<QWidget*> order = tabOrder();
    const int count = int(order.size());
    int at = -1;
    for (int i = 0; i < count && from; ++i) {
        if (order[std::size_t(i)] == from || order[std::size_t(i)]->isAncestorOf(from))
            at = i;
    }
    if (at < 0)
        at = backwards ? 0 : count - 1; // from outside: the first (last) stop
    // Steps wrap modulo count and skip widgets that are hidden, disabled or not tab-focusable. For
    // example, with 16 stops at place 2, the first backwards step is (2 + 15) % 16 = 1.
    for (int step = 1; step < count; ++step) {
        QWidget* w = order[std::size_t((at + (backwards ? count - step : step)) % count)];
        if (!w || !w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        // The page hands the focus on to its first (last) control.
        w->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        return true;
    }
    return false;
}

void CTaxView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Fills the region being painted with the window brush, which is the tile set in buildLayout.
    m_background.paint(painter, event->region(), size(), palette().window());
}

bool CTaxView::focusNextPrevChild(bool next) {
    QWidget* focus = QApplication::focusWidget();
    if (focus && m_page->isAncestorOf(focus)) {
        // A page control that left Tab to Qt: the page's own order.
        m_page->moveFocus(focus, !next);
        return true;
    }
    // Outside the page, the view's own order is used; Qt's order applies only when no stop in it
    // can take the focus.
    return moveFocus(focus, !next) || QWidget::focusNextPrevChild(next);
}
