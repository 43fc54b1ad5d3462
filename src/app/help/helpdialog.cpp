/*
 * Runs the single help viewer window: a weak pointer holds the one viewer, made on demand and
 * cleared by Qt when the closed dialog deletes itself. `showTopic` is the hub: it loads a topic
 * into the page, records it in the history unless it came from Back or Forward, matches the
 * archive list to the shown archive and refreshes the buttons. The buttons, the archive list and
 * clicked links all lead back into `showTopic`, either directly or through
 * `ShowHelpTopic`/`OpenLink`. The shared `HelpContext` supplies the question's topic keys when an
 * archive is picked with no history of its own.
 */
#include "app/help/helpdialog.h"

#include "app/frame/mainframe.h"
#include "app/frame/stripbutton.h"
#include "app/frame/taxapp.h"
#include "app/help/openlink.h"
#include "app/help/searchhelpdlg.h"
#include "core/programbitmaps.h"
#include "html/window/htmlwindow.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"
#include "output/pagewindowprint.h"
#include "platform/appprinter.h"
#include "platform/dialogs.h"
#include "platform/text.h"

#include <quorva/formmanager.h>

#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QScreen>

namespace qv {
namespace {

// Becomes null once the viewer is deleted, so `ensure` then makes a fresh one.
QPointer<CHelpDialog> g_viewer;

constexpr int kMargin = 10;
constexpr int kButtonTop = 6;
constexpr qv::Colour kPaleYellow = 0x00D6EFEF; // RGB(239,239,214)

struct Button {
    int id;
    const char* bitmap;
    const char* tip;
};
constexpr Button kButtons[] = {
    {CHelpDialog::IdBack, "IDB_MTBACK", "Back"},
    {CHelpDialog::IdForward, "IDB_MTFORWARD", "Forward"},
    {CHelpDialog::IdIndex, "IDB_INDEXBTN", "Index"},
    {CHelpDialog::IdSearch, "IDB_SEARCHBTN", "Search Topics"},
    {CHelpDialog::IdPrint, "IDB_HELPPRINTBTN", "Print Topic"},
};

struct FixedArchive {
    const char* name;
    const char* label;
};
constexpr FixedArchive kFixed[] = {
    {"PROGRAM HELP", "Program Help"},
    {"TAX GUIDE", "Tax Guide"},
    {"EXPERT HELP", "Expert Help"},
};

// The viewer is parented to an open popup when there is one, so it is not placed behind it;
// otherwise to the main frame, or to nothing when there is no app.
QWidget* viewerParent() {
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    CTaxApp* app = CTaxApp::instance();
    return app ? app->mainFrame() : nullptr;
}

} // namespace

CHelpDialog* CHelpDialog::instance() {
    return g_viewer.data();
}

CHelpDialog* CHelpDialog::ensure() {
    if (!g_viewer)
        g_viewer = new CHelpDialog(viewerParent());
    return g_viewer.data();
}

void CHelpDialog::ShowTopic(const std::string& archivePath, const std::string& topic) {
    ensure()->showTopic(archivePath, topic);
}

// `g_viewer` is tested first because `instance` may be null at any time.
std::string CHelpDialog::currentArchiveName() {
    if (!g_viewer || g_viewer->m_archivePath.empty())
        return "PROGRAM HELP";
    return HelpArchiveName(g_viewer->m_archivePath);
}

HelpContext& CHelpDialog::context() {
    // A function-local static: one context shared by every caller, kept even while no viewer
    // exists.
    static HelpContext c;
    return c;
}

CHelpDialog::CHelpDialog(QWidget* parent) : QDialog(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    pf::setCtrlId(this, IDD);
    m_archives = new QComboBox(this);
    pf::setCtrlId(m_archives, IdArchives);
    m_archives->setFocusPolicy(Qt::StrongFocus);
    makeButtons();
    m_page = new HtmlWindow(this);
    pf::setCtrlId(m_page, IdPage);
    m_page->setHost(this);
    m_page->setFrameShape(QFrame::Panel);
    m_page->setFrameShadow(QFrame::Sunken);
    m_page->setBackgroundColour(kPaleYellow);
    fillArchives();
    // Tab in reading order: the buttons, the archive list, then the page (which hands the
    // focus on through its links and back out).
    QWidget* previous = nullptr;
    // Chains each button to the next in the order they were made, then the last one to the archive
    // list.
    for (StripButton* b : m_buttons) {
        if (previous)
            setTabOrder(previous, b);
        previous = b;
    }
    if (previous)
        setTabOrder(previous, m_archives);
    setTabOrder(m_archives, m_page);
    connect(m_archives, &QComboBox::activated, this, [this](int entry) { chooseArchive(entry); });
    // Centres on the parent when there is one, else on the primary screen's free area.
    resize(620, 440);
    if (QWidget* p = parentWidget())
        move(p->geometry().center() - rect().center());
    else if (QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // With an empty history and no archive yet, all five buttons start disabled.
    updateButtons();
}

CHelpDialog::~CHelpDialog() = default;

void CHelpDialog::makeButtons() {
    int x = kMargin;
    // Lays the buttons out left to right, each 4 pixels after the previous one's width; the
    // archive list sits 10 pixels past the last.
    for (const Button& b : kButtons) {
        auto* button = new StripButton(this);
        button->setStrip(programButtonStrip(b.bitmap, devicePixelRatioF()), kButtonStripImages);
        button->setToolTip(QString::fromLatin1(b.tip));
        // Unlike a bar's buttons, the viewer's are reached with Tab.
        button->setFocusPolicy(Qt::TabFocus);
        pf::setCtrlId(button, b.id);
        button->move(x, kButtonTop);
        x += button->width() + 4;
        // Copied so the lambda keeps its own id; every id that is not Back, Forward, Index or
        // Search falls to Print.
        const int id = b.id;
        connect(button, &StripButton::clicked, this, [this, id] {
            switch (id) {
            case IdBack:
                return Back();
            case IdForward:
                return Forward();
            case IdIndex:
                return Index();
            case IdSearch:
                return Search();
            default:
                Print();
            }
        });
        m_buttons.push_back(button);
    }
    m_archives->move(x + 10, kButtonTop);
    m_archives->setMinimumWidth(200);
}

// Program Help, Tax Guide, Expert Help, then one entry per state module of the return.
void CHelpDialog::fillArchives() {
    for (const FixedArchive& a : kFixed)
        m_archives->addItem(QString::fromLatin1(a.label), QString::fromLatin1(a.name));
    CTaxApp* app = CTaxApp::instance();
    if (!app)
        return;
    CModuleList& modules = app->modules();
    // Module numbers run from 1 to the count; only modules whose form manager says they are
    // dependent get an entry. For a module named "ny" the entry's data is "NY INSTRUCTIONS", which
    // is what `archiveOfEntry` returns.
    for (int n = 1; n <= modules.GetCount(); ++n) {
        CTaxModule* module = modules.GetByNumber(n);
        CFormManager* fm = module ? module->formManager() : nullptr;
        if (!fm || !fm->IsDependentModule())
            continue;
        m_archives->addItem(pf::toQt(module->GetModuleTitle() + " Instructions"),
                            pf::toQt(pf::upper(module->GetModuleName()) + " INSTRUCTIONS"));
    }
}

std::string CHelpDialog::archiveOfEntry(int entry) const {
    return pf::fromQt(m_archives->itemData(entry).toString());
}

void CHelpDialog::showTopic(const std::string& archivePath, const std::string& topic, bool record) {
    m_archivePath = archivePath;
    m_topic = topic;
    followArchive();
    const bool loaded = m_page->LoadTopic(archivePath, topic);
    // Back and Forward pass `record` false through `showLink`, so moving along the trail does not
    // cut it.
    if (record)
        m_history.visit(linkOf(archivePath, topic));
    const std::string title = loaded ? m_page->title() : std::string();
    setWindowTitle(pf::toQt(title.empty() ? std::string("Quorva 2002") : title + " - Quorva 2002"));
    updateButtons();
    // A minimized viewer is restored before it is raised and given focus.
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
    m_page->setFocus(Qt::OtherFocusReason);
}

std::string CHelpDialog::linkOf(const std::string& archivePath, const std::string& topic) const {
    return HelpArchiveName(archivePath) + "/" + topic;
}

// The list follows the archive shown: the entry whose archive name the path contains.
void CHelpDialog::followArchive() {
    // Entries are tested in list order and the first whose name occurs in the upper-cased archive
    // name wins; when none matches, the list keeps its selection.
    const std::string path = pf::upper(HelpArchiveName(m_archivePath));
    for (int i = 0; i < m_archives->count(); ++i) {
        if (path.find(archiveOfEntry(i)) != std::string::npos) {
            m_archives->setCurrentIndex(i);
            return;
        }
    }
}

void CHelpDialog::updateButtons() {
    for (StripButton* b : m_buttons) {
        const int id = pf::ctrlId(b);
        if (id == IdBack)
            b->setEnabled(m_history.canBack());
        else if (id == IdForward)
            b->setEnabled(m_history.canForward());
        else if (id == IdIndex || id == IdSearch || id == IdPrint)
            b->setEnabled(!m_archivePath.empty());
    }
}

void CHelpDialog::showLink(const std::string& link) {
    // A link with no "/" or "\" is ignored; the part before it is an archive name, turned back
    // into a path for `showTopic`.
    const std::size_t sep = link.find_first_of("/\\");
    if (sep == std::string::npos)
        return;
    showTopic(HelpArchivePath(link.substr(0, sep)), link.substr(sep + 1), false);
}

void CHelpDialog::Back() {
    const std::string link = m_history.back();
    // An empty link means there was nothing to move to.
    if (!link.empty())
        showLink(link);
}

void CHelpDialog::Forward() {
    const std::string link = m_history.forward();
    if (!link.empty())
        showLink(link);
}

void CHelpDialog::Index() {
    // Before any topic is shown, uses the archive chosen in the list; that name is passed as is,
    // while `Search` turns it into a path first.
    ShowHelpTopic(m_archivePath.empty() ? archiveOfEntry(m_archives->currentIndex())
                                        : m_archivePath);
}

void CHelpDialog::Search() {
    const std::string archive = m_archivePath.empty()
                                    ? HelpArchivePath(archiveOfEntry(m_archives->currentIndex()))
                                    : m_archivePath;
    CSearchHelpDlg::Run(archive, this);
}

int CHelpDialog::Print() {
    // A first `PrintPage` call with a null first argument gives a page count; at zero or below
    // nothing is printed and 0 is returned, as it is when `PrintPageWindow` fails.
    const int pages = m_page->PrintPage(nullptr, 9999, 10000, false);
    if (pages <= 0)
        return 0;
    return PrintPageWindow(*m_page, this) ? pages : 0;
}

// The latest topic seen in that archive, else the topic of the question on screen, else
// the archive's start topic.
void CHelpDialog::chooseArchive(int entry) {
    const std::string archive = archiveOfEntry(entry);
    const std::string latest = m_history.latestOf(archive);
    if (!latest.empty()) {
        OpenLink(latest);
        return;
    }
    const HelpContext& c = context();
    std::string key;
    // Entries 0 to 2 are the three fixed archives in `kFixed` order; a later entry gets a key only
    // when it is the instructions archive the context names.
    if (entry == 0)
        key = c.programKey;
    else if (entry == 1)
        key = c.taxGuideKey;
    else if (entry == 2)
        key = c.expertKey;
    else if (pf::iequals(archive, c.instructionsArchive))
        key = c.instructionsKey;
    // When the context key opens nothing, retries with the archive alone; with an empty key there
    // is no second try.
    if (!ShowHelpTopic(archive, key) && !key.empty())
        ShowHelpTopic(archive);
}

pf::LRESULT CHelpDialog::onMessage(unsigned msg, pf::WPARAM wparam, pf::LPARAM) {
    if (msg != pf::UM_LINK_CLICKED || !wparam)
        return 0;
    // The link text lives in the page, which the link may replace: keep a copy.
    const std::string url = reinterpret_cast<const char*>(wparam);
    // Returns 1 for a handled link; other messages and a null `wparam` give 0.
    OpenLink(url);
    return 1;
}

void CHelpDialog::resizeEvent(QResizeEvent*) {
    // The page starts 6 pixels below the buttons, falling back to a height of 24 with no buttons:
    // for 24-pixel buttons the top is 6 + 24 + 6 = 36.
    const int top = kButtonTop + (m_buttons.empty() ? 24 : m_buttons.front()->height()) + 6;
    m_page->setGeometry(kMargin, top, std::max(0, width() - 2 * kMargin),
                        std::max(0, height() - top - kMargin));
    // After the page is resized, it scrolls back to the topic's "#" anchor so the anchor stays in
    // view.
    const std::size_t hash = m_topic.find('#');
    if (hash != std::string::npos)
        m_page->GotoAnchor(m_topic.substr(hash + 1));
}

void CHelpDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawTiledPixmap(rect(), programPixmap("IDB_GTILE3", devicePixelRatioF()));
}

} // namespace qv
