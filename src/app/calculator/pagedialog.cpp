#include "app/calculator/pagedialog.h"

#include "core/programbitmaps.h"
#include "html/controls/dibbutton.h"
#include "html/window/htmlwindow.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"
#include "output/pagewindowprint.h"
#include "output/skinbutton.h"
#include "platform/dialogs.h"
#include "platform/misc.h"
#include "platform/paths.h"

#include <quorva/formmanager.h>

#include <QKeyEvent>
#include <QPainter>

namespace qv {
namespace {

constexpr int kButtonWidth = 100;
constexpr int kButtonGap = 20;

bool needsModule(int mode) {
    return mode == PageDialog::EfileInstructions || mode == PageDialog::EfileChecklist ||
           mode == PageDialog::FilingInstructions;
}

} // namespace

PageDialog::PageDialog(int mode, const FieldRef& copyContext, CModuleList* modules, QWidget* parent)
    : QDialog(parent), m_mode(mode), m_context(copyContext), m_modules(modules),
      m_page(new HtmlWindow(this)) {
    setWindowTitle(QStringLiteral("Report"));
    resize(pf::dluToPixels(0, 0, 409, 226).size());
    pf::setCtrlId(m_page, IdPage);
    m_page->setHost(this);
    m_page->setBackgroundColour(qv::paletteRgb(239, 239, 214));
    if (m_modules) {
        m_set = std::make_unique<ModuleListSet>(*m_modules);
        const int number = m_context.module ? m_context.module : 1;
        CTaxModule* module = m_modules->GetByNumber(number);
        CFormManager* fm = module ? module->formManager() : nullptr;
        CFormCopy* copy =
            fm && m_context.copy ? fm->FindFormCopy(m_context.form, m_context.copy) : nullptr;
        m_page->setReturnContext(m_set.get(), number, copy);
    }
    auto* print = MakeSkinButton(this, "Print", IdPrint, kButtonWidth);
    auto* close = MakeSkinButton(this, "Close", IdClose, kButtonWidth);
    connect(print, &CDIBButton::clicked, this, [this] { this->print(); });
    connect(close, &CDIBButton::clicked, this, &QDialog::reject);
    m_print = print;
    m_close = close;
    layoutChildren();
    print->setFocus(Qt::OtherFocusReason);
}

PageDialog::~PageDialog() = default;

CTaxModule* PageDialog::contextModule() const {
    CTaxModule* module = m_modules ? m_modules->GetByNumber(m_context.module) : nullptr;
    // A state module that is not in the return has nothing to show.
    if (module && m_context.module != 1 && !module->IsActive())
        return nullptr;
    return module;
}

std::string PageDialog::ArchivePage(int mode, CTaxModule* module) {
    if (needsModule(mode) && !module)
        return {};
    switch (mode) {
    case EfileInstructions:
        return "Tax Guide/efinstructions.htm";
    case Yearscope:
        return "Tax Guide/YEARSCOPE.htm";
    case PriorYearComparison:
        return "Tax Guide/pycomp.htm";
    case JointVsSeparate:
        return "Tax Guide/jtvssep.htm";
    case NationalAverages:
        return "Tax Guide/average.htm";
    case EfileChecklist: {
        const std::string name = module->GetModuleName();
        if (module->formManager() && module->formManager()->IsFederal())
            return "Tax Guide/USWEFFilingInst.htm";
        return name + " instructions/" + name + "WEFFilingInst.htm";
    }
    case FilingInstructions: {
        const std::string name = module->GetModuleName();
        if (module->formManager() && module->formManager()->IsDependentModule())
            return name + " Instructions/" + name + "FilingInst.htm";
        return "Tax Guide/USWFilingInst.htm";
    }
    default:
        return {};
    }
}

std::string PageDialog::PageTitle(int mode, CTaxModule* module) {
    if (needsModule(mode) && !module)
        return {};
    switch (mode) {
    case EfileInstructions:
        return module->GetModuleTitle() + " Electronic Filing Instructions";
    case Yearscope:
        return "Yearscope 2003";
    case PriorYearComparison:
        return "Prior Year Comparison Report";
    case JointVsSeparate:
        return "Joint vs Separate Report";
    case NationalAverages:
        return "National Averages Report";
    case EfileChecklist:
        return module->GetModuleTitle() + " Electronic Filing Final Check list";
    case FilingInstructions:
        return module->GetModuleTitle() + " Paper Filing Instructions";
    default:
        return {};
    }
}

bool PageDialog::LoadArchivePage() {
    CTaxModule* module = contextModule();
    const std::string link = ArchivePage(m_mode, module);
    const std::size_t slash = link.find('/');
    if (slash == std::string::npos)
        return false;
    setWindowTitle(QString::fromStdString(PageTitle(m_mode, module)));
    pf::WaitCursor wait;
    // The archive of an "ARCHIVE/TOPIC" link is the file ARCHIVE.DAT in the program folder.
    m_page->LoadTopic(pf::progDir() + link.substr(0, slash) + ".DAT", link.substr(slash + 1));
    // Help pages are loaded on white; this dialog shows them on its pale yellow.
    m_page->setBackgroundColour(qv::paletteRgb(239, 239, 214));
    return true;
}

void PageDialog::ShowGeneratedPage(const std::string& title, const std::string& html) {
    setWindowTitle(QString::fromStdString(title));
    m_page->LoadText(html);
}

bool PageDialog::print() {
    const bool names = m_mode == EfileInstructions || m_mode == Yearscope ||
                       m_mode == NationalAverages || m_mode == EfileChecklist ||
                       m_mode == FilingInstructions;
    const bool printed = PrintPageWindow(*m_page, this, names ? HtmlWindow::kNamesHeader : -1);
    m_print->setFocus(Qt::OtherFocusReason);
    return printed;
}

void PageDialog::layoutChildren() {
    const QRect client = rect();
    m_page->setGeometry(10, 15, std::max(0, client.width() - 20),
                        std::max(0, client.height() - 15 - 45));
    const int total = m_print->width() + kButtonGap + m_close->width();
    const int left = (client.width() - total) / 2;
    const int top = client.height() - 5 - m_print->height();
    m_print->move(left, top);
    m_close->move(left + m_print->width() + kButtonGap, top);
}

void PageDialog::keyPressEvent(QKeyEvent* event) {
    // Enter prints, as the default button would; the dialog stays open.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        print();
        return;
    }
    QDialog::keyPressEvent(event);
}

void PageDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    layoutChildren();
}

void PageDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawTiledPixmap(rect(), programPixmap("IDB_GTILE3", devicePixelRatioF()));
}

pf::LRESULT PageDialog::onMessage(unsigned msg, pf::WPARAM wparam, pf::LPARAM) {
    switch (msg) {
    case pf::UM_LINK_CLICKED:
        if (const char* url = reinterpret_cast<const char*>(wparam); url && onLink)
            onLink(url);
        return 1;
    case pf::UM_COMMIT_FIELD:
        return m_page->CommitField(false);
    default:
        return 0;
    }
}

} // namespace qv
