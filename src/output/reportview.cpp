#include "output/reportview.h"

#include "core/programbitmaps.h"
#include "html/controls/dibbutton.h"
#include "html/window/htmlwindow.h"
#include "output/pagewindowprint.h"
#include "output/reportgenerator.h"
#include "output/skinbutton.h"
#include "platform/dialogs.h"
#include "platform/misc.h"

#include <QPainter>

namespace qv {
namespace {

constexpr int kButtonWidth = 130;
constexpr int kButtonGap = 8;
constexpr int kMargin = 8;

} // namespace

CReportView::CReportView(CFormManager* federal, int type, QWidget* parent)
    : QWidget(parent), m_federal(federal), m_type(type), m_title(ReportTitle(type)),
      m_page(new HtmlWindow(this)) {
    setWindowTitle(QString::fromStdString(m_title));
    pf::setCtrlId(m_page, IdPage);
    m_page->setHost(this);
    m_page->setBackgroundColour(qv::paletteRgb(239, 239, 214));
    makeButtons();
}

std::vector<CReportView::ButtonSpec> CReportView::buttonSpecs() const {
    if (IsGainsReport(m_type))
        return {{"Sort By Description", IdSortByDescription},
                {"Sort By Date Sold", IdSortByDateSold},
                {"Print", IdPrint},
                {"Close", IdClose}};
    return {{"Sort By Date", IdSortByDate},
            {"Sort By Name", IdSortByName},
            {"Sort By Copy #", IdSortByCopy},
            {"Print", IdPrint},
            {"Close", IdClose}};
}

void CReportView::makeButtons() {
    for (const ButtonSpec& spec : buttonSpecs()) {
        CDIBButton* button = MakeSkinButton(this, spec.caption, spec.id, kButtonWidth);
        const int id = spec.id;
        const bool sorts = id != IdPrint && id != IdClose;
        button->setCheckable(sorts);
        connect(button, &CDIBButton::clicked, this, [this, id, sorts] {
            if (sorts)
                chooseSort(id);
            else if (id == IdPrint)
                PrintPageWindow(*m_page, this);
            else if (onClose)
                onClose();
        });
        m_buttons.push_back(button);
    }
    chooseSort(buttonSpecs().front().id);
}

CDIBButton* CReportView::button(int id) const {
    for (CDIBButton* b : m_buttons) {
        if (pf::ctrlId(b) == id)
            return b;
    }
    return nullptr;
}

ReportSort CReportView::sortKey() const {
    switch (m_sortId) {
    case IdSortByDescription:
    case IdSortByName:
        return SortByName;
    case IdSortByCopy:
        return SortByCopy;
    default:
        return SortByDate;
    }
}

void CReportView::chooseSort(int id) {
    for (CDIBButton* b : m_buttons) {
        const int other = pf::ctrlId(b);
        if (other == IdPrint || other == IdClose)
            continue;
        b->setChecked(other == id);
        // The chosen order stands out by its caption, not only by the pressed face.
        b->setCaptionColours(other == id ? QColor(255, 214, 90) : QColor(255, 255, 255),
                             QColor(255, 255, 160));
    }
    if (id == m_sortId && m_generated)
        return;
    m_sortId = id;
    // Before the view is first shown the choice only waits for the first page.
    if (m_generated || isVisible())
        Regenerate();
}

void CReportView::Regenerate() {
    pf::WaitCursor wait;
    m_html = m_federal ? GenerateReport(*m_federal, m_type, sortKey()) : std::string();
    m_generated = true;
    m_page->LoadText(m_html);
}

void CReportView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_generated)
        Regenerate();
}

void CReportView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutChildren();
}

void CReportView::layoutChildren() {
    int x = kMargin;
    int rowHeight = 0;
    for (CDIBButton* b : m_buttons) {
        b->move(x, kMargin);
        x += b->width() + kButtonGap;
        rowHeight = std::max(rowHeight, b->height());
    }
    const int top = kMargin + rowHeight + kMargin;
    m_page->setGeometry(0, top, width(), std::max(0, height() - top));
}

void CReportView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawTiledPixmap(rect(), programPixmap("IDB_GTILE3", devicePixelRatioF()));
}

pf::LRESULT CReportView::onMessage(unsigned msg, pf::WPARAM wparam, pf::LPARAM) {
    switch (msg) {
    case pf::UM_COMMIT_FIELD:
        return 1;
    case pf::UM_LINK_CLICKED:
        if (const char* url = reinterpret_cast<const char*>(wparam); url && onLink)
            onLink(url);
        return 1;
    default:
        return 0;
    }
}

} // namespace qv
