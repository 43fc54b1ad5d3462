/*
 * Shows one form copy as a scrollable page and edits it in place. OpenCopy loads the copy's layout
 * records and their bound fields, which m_records and m_fields hold side by side by index, sets
 * the scroll range and then goes to a field. Every pixel and twip conversion passes through
 * setupMapping. Painting is handed to LayoutPainter, with one text editor or one choice box laid
 * over the record in m_editRecord. Focus moves by control number through FocusControl, which first
 * stores the box being left through StoreCurrent and keeps the old focus when that store is
 * refused. Keys, clicks and the messages arriving in onMessage all end in these same moves and
 * stores.
 */
#include "views/formpagewnd.h"

#include "fields/fieldcombo.h"
#include "fields/fieldedit.h"
#include "fields/fieldedithost.h"
#include "fields/fieldformat.h"
#include "fields/fieldstore.h"
#include "fields/linetrace.h"
#include "fields/messageballoon.h"
#include "fields/overridedlg.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"
#include "platform/dc.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "platform/misc.h"
#include "platform/screenfont.h"
#include "platform/text.h"
#include "script/formcreation.h"
#include "script/modulelistset.h"
#include "views/boundlayout.h"
#include "views/layoutpainter.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include <QStyle>
#include <QWheelEvent>
#include <cmath>

#include <algorithm>
#include <cstring>

namespace qv {
namespace {

constexpr int kEditId = 2000;
constexpr int kComboId = 2001;
constexpr int kBalloonId = 1002;
constexpr int kExitId = 138;
constexpr int kTwipsPerPixel = 15; // the screen has 96 pixels per inch
constexpr pf::COLORREF kCream = pf::RGB(239, 231, 214);
constexpr pf::COLORREF kWhite = pf::RGB(255, 255, 255);
constexpr unsigned kUserChange = CF_CHANGED; // 0x140000

// Forwards to BoundLayout, so painting, hit tests and focus all agree on which record kinds carry
// a field.
bool bindsField(LayoutKind kind) {
    return BoundLayout::bindsField(kind);
}

bool isExitBox(const LayoutRecord& r) {
    // The name is compared in upper case, so "exit" or "Exit" also marks the box that the main
    // view shows as its Exit button.
    return r.kind == LK_ENTRY && pf::upper(r.fieldName) == "EXIT";
}

QColor qcolour(pf::COLORREF c) {
    // Copies the red, green and blue channels of a COLORREF into a QColor for painting.
    return QColor(pf::GetRValue(c), pf::GetGValue(c), pf::GetBValue(c));
}

} // namespace

// The editors' view of the page: the modified mark, supporting forms and the field status
// go through the page's owner.
class CFormPageWnd::PageHost final : public CFieldEditHost {
public:
    // Each call goes to one of the page's callbacks or to its frame. With the callback unset, a
    // call does nothing or answers false.
    explicit PageHost(CFormPageWnd& page) : m_page(page) {}
    void MarkReturnModified() override {
        if (m_page.onMarkModified)
            m_page.onMarkModified();
    }
    // Answers only whether a supporting-form handler is set; the field itself is not looked at.
    bool HasSupportingForm(CField&) override { return bool(m_page.onOpenSupportingForm); }
    bool OpenSupportingForm(CField&) override {
        return m_page.onOpenSupportingForm && m_page.onOpenSupportingForm();
    }
    // A page that is not the main view counts as the form pane.
    bool InFormPane() override { return !m_page.m_mainView; }
    bool CanExplain(CField& field) override { return m_page.CanExplain(&field); }
    void Explain(CField& field) override {
        if (m_page.onExplain)
            m_page.onExplain(field);
    }
    void FieldStatusChanged(CField& field) override {
        if (m_page.m_frame)
            pf::sendMessage(m_page.m_frame, pf::UM_FIELD_STATUS, 0,
                            reinterpret_cast<pf::LPARAM>(&field));
    }

private:
    CFormPageWnd& m_page;
};

bool CFormPageWnd::CanExplain(CField* field) const {
    // Needs a field, an onExplain handler, and the trace code's own check against the modules.
    return field && onExplain && CLineTrace::CanExplain(m_modules, field);
}

CFormPageWnd::CFormPageWnd(CModuleList& modules, QWidget* parent, pf::MsgTarget* view,
                           pf::MsgTarget* frame, bool mainView)
    : QAbstractScrollArea(parent), m_modules(modules), m_view(view), m_frame(frame),
      m_mainView(mainView) {
    setWindowTitle(QStringLiteral("Test Form Window"));
    pf::setCtrlId(this, 1000);
    // The page itself takes keyboard focus; option, check and hot-spot boxes rely on it, because
    // they have no editor widget.
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
    // paintEvent fills its whole area every time, so Qt need not clear the viewport first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);

    // The host is made before the editors because they keep its pointer; it lives as long as the
    // page.
    m_host = std::make_unique<PageHost>(*this);
    // The editors, balloon and Exit button are children of the viewport, so viewport()->scroll in
    // scrollContentsBy moves them with the page.
    m_edit = new CFieldEdit(viewport());
    pf::setCtrlId(m_edit, kEditId);
    m_edit->setFrame(false);
    m_edit->SetOwner(this);
    m_edit->SetHost(m_host.get());
    m_edit->hide();

    m_combo = new CFieldCombo(viewport());
    pf::setCtrlId(m_combo, kComboId);
    m_combo->SetOwner(this);
    m_combo->SetHost(m_host.get());
    m_combo->hide();

    m_balloon = new CMessageBalloon(viewport(), kBalloonId);
    m_balloon->Hide();

    m_exit = new QPushButton(QStringLiteral("Exit"), viewport());
    pf::setCtrlId(m_exit, kExitId);
    m_exit->hide();
    connect(m_exit, &QPushButton::clicked, this, [this] {
        if (onExit)
            onExit();
    });

    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this](int action) {
        // A line up is 100 pixels, a line down 50: the two steps differ on purpose.
        QScrollBar* bar = verticalScrollBar();
        // actionTriggered comes before the slider applies its own step, so setting the position
        // here replaces that step.
        if (action == QAbstractSlider::SliderSingleStepSub)
            bar->setSliderPosition(bar->value() - 100);
        else if (action == QAbstractSlider::SliderSingleStepAdd)
            bar->setSliderPosition(bar->value() + 50);
    });
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this, [this](int action) {
        QScrollBar* bar = horizontalScrollBar();
        if (action == QAbstractSlider::SliderSingleStepSub)
            bar->setSliderPosition(bar->value() - 100);
        else if (action == QAbstractSlider::SliderSingleStepAdd)
            bar->setSliderPosition(bar->value() + 50);
    });
}

CFormPageWnd::~CFormPageWnd() = default;

std::uint32_t CFormPageWnd::backgroundFor(const std::string& layoutName) {
    // Compared in upper case: the details layout gets a white page and every other layout gets
    // cream.
    return pf::upper(layoutName) == "FDETAILS" ? kWhite : kCream;
}

std::uint32_t CFormPageWnd::backgroundColour() const {
    return backgroundFor(m_layoutName);
}

bool CFormPageWnd::editorVisible() const {
    // isVisibleTo answers from the widgets' own show/hide state, so it is true even while the page
    // itself is hidden.
    return m_edit->isVisibleTo(viewport()) || m_combo->isVisibleTo(viewport());
}

// ---- opening and binding -------------------------------------------------------------

void CFormPageWnd::OpenCopy(const FieldRef& ref) {
    // The old layout goes first so that no editor keeps a field of the previous copy. When the
    // module, form manager or copy is missing, the page is left without records and paints only
    // its background.
    hideBalloon();
    freeLayout();
    m_closed = false;
    m_ref = ref;
    m_module = m_modules.GetByNumber(ref.module);
    if (!m_module || !m_module->formManager())
        return;
    m_fm = m_module->formManager();
    m_copy = m_fm->FindFormCopy(ref.form, ref.copy);
    if (!m_copy)
        return;
    // The open flag set here is cleared again by UM_COMMIT_FIELD with wparam 1 or by
    // UM_CLOSE_PAGE.
    m_copy->SetCopyFlag(CF_OPEN, 1);

    m_layoutName = m_module->GetFormName(ref.form);
    BoundLayout layout;
    if (!layout.load(*m_module, ref.form, *m_copy))
        return;
    m_records = std::move(layout.records);
    m_fields = std::move(layout.fields);
    m_pageHeight = layout.pageHeight;
    m_pageWidth = layout.pageWidth;
    placeExitButton();
    // A layout with failed bindings is still shown; the beep is the only sign of it.
    if (layout.failures > 0)
        pf::beep();
    updateScrollRange();
    m_combo->hide();
    m_copy->Prepare();
    // The view is told once the copy is prepared, so its values can be shown.
    if (m_view)
        pf::sendMessage(m_view, pf::UM_VALUE_STORED);

    const std::string caption = m_module->GetModuleTitle() + " " + m_module->GetFormTitle(ref.form);
    if (m_mainView && m_frame)
        pf::sendMessage(m_frame, pf::UM_SET_CAPTION, 0,
                        reinterpret_cast<pf::LPARAM>(caption.c_str()));

    setUpdatesEnabled(false);
    m_edit->setModified(false);
    // In the main view the goto is posted, so it runs after the scroll bars are reset to 0 below
    // and can scroll to its box. In a pane it runs at once, before that reset.
    if (m_mainView)
        pf::postMessage(this, pf::UM_GOTO_FIELD, ref.field, ref.form);
    else
        pf::sendMessage(this, pf::UM_GOTO_FIELD, ref.field, ref.form);
    setUpdatesEnabled(true);
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
}

void CFormPageWnd::RefreshValues() {
    // Only an editor the user has not changed is refilled, so refreshing never loses typed text.
    if (m_editRecord < m_records.size() && m_edit->isVisible() && !m_edit->isModified()) {
        const LayoutRecord& r = m_records[m_editRecord];
        if (CField* field = m_fields[m_editRecord])
            m_edit->SetFieldText(qv::FieldValueText(*field, r.layoutFlags, r.decimals));
    }
    viewport()->update();
}

void CFormPageWnd::placeExitButton() {
    if (!m_mainView)
        return;
    for (const LayoutRecord& r : m_records) {
        if (!isExitBox(r))
            continue;
        // The button is centred on the first EXIT box, top edges level, at whatever scroll
        // position is current.
        const QRect box = deviceRect(Normalize(r.box));
        m_exit->adjustSize();
        m_exit->move(box.center().x() - m_exit->width() / 2, box.top());
        m_exit->show();
        break;
    }
}

void CFormPageWnd::freeLayout() {
    // Hides the editors and resets m_editRecord, so a later StoreCurrent finds nothing to store.
    hideEditors();
    // The copy's fields may go with the return (New, Open, an import): the editor keeps none.
    m_edit->SetField(nullptr);
    m_exit->hide();
    m_records.clear();
    m_fields.clear();
    m_pageHeight = m_pageWidth = 0;
    m_current = 0;
    m_field = nullptr;
    m_lastHotSpot = 0;
}

QSize CFormPageWnd::pageSize() const {
    // Heights are negative because y points up, hence abs. At 15 twips a pixel, a width of 12240
    // twips gives 816 pixels.
    return {m_pageWidth / kTwipsPerPixel, std::abs(m_pageHeight) / kTwipsPerPixel};
}

void CFormPageWnd::updateScrollRange() {
    const int width = m_pageWidth / kTwipsPerPixel;
    const int height = std::abs(m_pageHeight) / kTwipsPerPixel;
    // The range is the part of the page beyond the viewport. For example, a page 1100 pixels tall
    // in a 600-pixel viewport scrolls from 0 to 500.
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
    horizontalScrollBar()->setPageStep(std::max(1, viewport()->width()));
    verticalScrollBar()->setPageStep(std::max(1, viewport()->height()));
}

// ---- geometry --------------------------------------------------------------------------

void CFormPageWnd::setupMapping(pf::Dc& dc) const {
    // In MM_TWIPS y grows upward, so the vertical offset enters with the opposite sign. Scrolling
    // down 10 pixels lowers the window origin's y by 150 twips.
    dc.setMapMode(pf::MM_TWIPS);
    dc.setWindowOrg(-m_originX + horizontalScrollBar()->value() * kTwipsPerPixel,
                    m_originY - verticalScrollBar()->value() * kTwipsPerPixel);
}

QRect CFormPageWnd::deviceRect(const LayoutBounds& b) const {
    pf::Dc dc;
    setupMapping(dc);
    // Because y points up, the logical top lands on the smaller device y, so the resulting QRect
    // is upright.
    const pf::Rect d = dc.lpToDp(pf::Rect{b.left, b.top, b.right, b.bottom});
    return QRect(d.left, d.top, d.width(), d.height());
}

LayoutBounds CFormPageWnd::logicalRect(const QRect& device) const {
    pf::Dc dc;
    setupMapping(dc);
    const pf::Point a = dc.dpToLp({device.left(), device.top()});
    // QRect's right and bottom are inclusive, so one is added to reach the far edge. A 1x1 pixel
    // rect thus maps to 15 by 15 twips. The min and max calls sort the edges into the y-up order
    // of LayoutBounds.
    const pf::Point b = dc.dpToLp({device.right() + 1, device.bottom() + 1});
    return {std::min(a.x, b.x), std::max(a.y, b.y), std::max(a.x, b.x), std::min(a.y, b.y)};
}

// ---- painting --------------------------------------------------------------------------

void CFormPageWnd::PaintPage(pf::Dc& dc, const QRect& area) const {
    // The screen counts 96 pixels per inch whatever the host says.
    pf::Dc::DeviceInfo info = dc.deviceInfo();
    // Fixing 96 dots per inch keeps one pixel at 15 twips, matching kTwipsPerPixel everywhere
    // else.
    info.dpiX = info.dpiY = 96;
    dc.setDeviceInfo(info);
    setupMapping(dc);
    LayoutPainter::Options options;
    // The pixel area to repaint is handed over in twips, so the painter can leave out records
    // outside it.
    options.area = logicalRect(area);
    options.pageBottom = m_pageHeight;
    options.focusControl = m_current;
    LayoutPainter::paint(dc, m_records, m_fields, options);
}

void CFormPageWnd::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect area = event->rect();
    // The background is filled before the empty check, so a page without a layout still paints
    // fully, as WA_OpaquePaintEvent requires.
    painter.fillRect(area, qcolour(backgroundColour()));
    if (m_records.empty())
        return;
    {
        pf::Dc dc(&painter);
        PaintPage(dc, area);
    }
    // The editor sits on the focused box with a drop shadow 5 pixels (75 twips) down right.
    if (m_edit->isVisibleTo(viewport()) && m_editRecord < m_records.size() &&
        m_records[m_editRecord].controlNumber == m_current)
        painter.fillRect(m_edit->geometry().translated(5, 5), Qt::black);
    else if (const LayoutRecord* r = m_marksCurrentLine ? recordOf(m_current) : nullptr) {
        painter.setPen(QPen(Qt::black, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(deviceRect(Normalize(r->box)).adjusted(-2, -2, 2, 2));
    }
}

QRect CFormPageWnd::currentLineOnScreen() const {
    // Returns an empty rect when the current control has no record. Otherwise it gives the box in
    // global pixels.
    const LayoutRecord* r = recordOf(m_current);
    if (!r)
        return {};
    const QRect box = deviceRect(Normalize(r->box));
    return QRect(viewport()->mapToGlobal(box.topLeft()), box.size());
}

void CFormPageWnd::setMarksCurrentLine(bool on) {
    m_marksCurrentLine = on;
    viewport()->update();
}

void CFormPageWnd::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

void CFormPageWnd::scrollContentsBy(int dx, int dy) {
    // Scrolling the viewport moves the editors and the Exit button with the page.
    viewport()->scroll(dx, dy);
}

// ---- focus -----------------------------------------------------------------------------

std::size_t CFormPageWnd::recordIndexOf(int controlNumber) const {
    // The first bound record with this control number wins. SIZE_MAX stands for none, and every
    // caller tests the result against m_records.size().
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        if (bindsField(m_records[i].kind) && m_records[i].controlNumber == controlNumber)
            return i;
    }
    return SIZE_MAX;
}

const LayoutRecord* CFormPageWnd::recordOf(int controlNumber) const {
    const std::size_t i = recordIndexOf(controlNumber);
    return i < m_records.size() ? &m_records[i] : nullptr;
}

int CFormPageWnd::maxControl() const {
    // Returns 0 when nothing is bound, which leaves MoveNext's loop empty.
    int most = 0;
    for (const LayoutRecord& r : m_records) {
        if (bindsField(r.kind))
            most = std::max(most, int(r.controlNumber));
    }
    return most;
}

void CFormPageWnd::setCurrentField(CField* field) {
    // A null field is kept as current but nothing is sent: neither the frame nor onFieldChanged
    // hears of it.
    m_field = field;
    if (m_frame && field)
        pf::sendMessage(m_frame, pf::UM_FIELD_STATUS, 0, reinterpret_cast<pf::LPARAM>(field));
    if (m_mainView && field && onFieldChanged) {
        FieldRef ref = m_ref;
        ref.field = std::uint16_t(field->GetFieldNumber());
        onFieldChanged(ref);
    }
}

CFormPageWnd::Focus CFormPageWnd::FocusControl(int n, bool scroll) {
    const int old = m_current;
    // m_current moves before the store and is restored on refusal. The store is of the box being
    // left, named by m_editRecord, not of n.
    m_current = n;
    if (!StoreCurrent()) {
        m_current = old;
        return Focus::Refused;
    }
    hideBalloon();
    const std::size_t i = recordIndexOf(n);
    bool taken = false;
    if (i < m_records.size()) {
        const LayoutRecord& r = m_records[i];
        CField* field = m_fields[i];
        // FF_NOFOCUS turns away entries other than the Exit box, and option, check and hot-spot
        // boxes. A choice box takes the focus whatever its flag.
        const bool noFocus = field && field->TestFlag(FF_NOFOCUS);
        switch (r.kind) {
        case LK_ENTRY:
            if (noFocus && !isExitBox(r))
                break;
            taken = true;
            setCurrentField(field);
            if (isExitBox(r)) {
                hideEditors();
                m_exit->setFocus();
            } else {
                showEditor(i);
            }
            break;
        case LK_OPTION:
        case LK_CHECK:
        case LK_HOTSPOT:
            if (noFocus)
                break;
            taken = true;
            setCurrentField(field);
            hideEditors();
            viewport()->update();
            // In the main view the page itself takes keyboard focus, so Space and the arrows reach
            // keyPressEvent.
            if (m_mainView)
                setFocus();
            break;
        case LK_CHOICE:
            taken = true;
            setCurrentField(field);
            hideEditors();
            showChoiceList(i);
            break;
        default:
            break;
        }
    }
    // When no box takes the focus, the old control stays current; the store already done is not
    // undone.
    if (!taken) {
        m_current = old;
        return Focus::NotTaken;
    }
    viewport()->update();
    if (scroll)
        scrollIntoView(deviceRect(LayoutPainter::bounds(m_records[i])));
    return Focus::Moved;
}

bool CFormPageWnd::MoveNext() {
    const int last = maxControl();
    // Control numbers with no record or no taker are passed over; a refused store ends the walk.
    // From control 3, with 4 missing and 5 flagged FF_NOFOCUS, the focus lands on 6.
    for (int n = m_current + 1; n <= last; ++n) {
        const Focus f = FocusControl(n);
        if (f == Focus::Moved)
            return true;
        if (f == Focus::Refused)
            return false;
    }
    return false;
}

bool CFormPageWnd::MovePrevious() {
    // The walk stops at 1, so moving back never reaches control 0.
    for (int n = m_current - 1; n >= 1; --n) {
        const Focus f = FocusControl(n);
        if (f == Focus::Moved)
            return true;
        if (f == Focus::Refused)
            return false;
    }
    return false;
}

void CFormPageWnd::scrollIntoView(const QRect& box) {
    const int clientHeight = viewport()->height();
    QScrollBar* bar = verticalScrollBar();
    const int bottom = box.top() + box.height();
    // The box is in viewport pixels. When it sticks out below, the page scrolls until its bottom
    // is 5 pixels above the viewport's bottom. With height 600 and a box from 620 to 640, the
    // value grows by 640 - 595 = 45.
    if (bottom > clientHeight) {
        bar->setValue(bar->value() + bottom - (clientHeight - 5));
    } else if (box.top() < 0) {
        const int pageTop = box.top() + bar->value(); // the box's top from the page's top
        // A box above the view is brought back with a 15-pixel margin, or to the very top when it
        // lies within 50 pixels of the page top.
        bar->setValue(pageTop < 50 ? 0 : pageTop - 15);
    }
}

void CFormPageWnd::hideEditors() {
    m_edit->hide();
    m_combo->hide();
    // SIZE_MAX means no record is under an editor, which StoreCurrent and RefreshValues both test.
    m_editRecord = SIZE_MAX;
}

void CFormPageWnd::showEditor(std::size_t i) {
    const LayoutRecord& r = m_records[i];
    CField* field = m_fields[i];
    // The combo is hidden first because StoreCurrent checks the combo before the editor.
    m_combo->hide();
    m_editRecord = i;
    m_edit->setGeometry(deviceRect(Normalize(r.box)));
    m_edit->setFont(editorFont(i));
    m_edit->SetUp(field, r.controlNumber, r.layoutFlags, r.decimals, r.decimals);
    m_edit->show();
    m_edit->setFocus();
}

// The font the page draws record i's value in, at the page's scale, so that the value keeps
// its size and place when the editor opens over it.
QFont CFormPageWnd::editorFont(std::size_t i) const {
    pf::LogFont font = LayoutPainter::entryFont(m_records, i);
    pf::Dc dc;
    setupMapping(dc);
    // The height is scaled from twips to pixels and kept at least 1; it is negative, as a
    // character height in a LOGFONT is.
    font.height = -std::max(1, int(std::lround(std::abs(font.height) * dc.scaleY())));
    return pf::screenFont(font);
}

void CFormPageWnd::showChoiceList(std::size_t i) {
    const LayoutRecord& r = m_records[i];
    CField* field = m_fields[i];
    m_editRecord = i;
    m_combo->SetUp(field, r.controlNumber);
    int widest = 0;
    const QFontMetrics fm(m_combo->font());
    for (int c = 0; c < m_combo->count(); ++c)
        widest = std::max(widest, fm.horizontalAdvance(m_combo->itemText(c)));
    // The list is as wide as its widest item plus a scroll bar and one 'X', and at least 10
    // pixels.
    const int dropWidth = std::max(10, widest + style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                                           fm.horizontalAdvance(QLatin1Char('X')));
    const QRect box = deviceRect(Normalize(r.box));
    int left = box.left();
    const int width = dropWidth + 10;
    // The box is made 10 pixels wider than the list and pulled left to stay 15 pixels clear of the
    // viewport's right edge, never past 0. With viewport 800, box left 700 and list 150, the width
    // is 160 and 860 > 785, so left becomes 625.
    if (left + width > viewport()->width() - 15)
        left = std::max(0, viewport()->width() - 15 - width);
    m_combo->setGeometry(left, box.top(), width, box.height());
    m_combo->view()->setMinimumWidth(dropWidth);
    m_combo->show();
    m_combo->setFocus();
}

// ---- storing ---------------------------------------------------------------------------

void CFormPageWnd::markModified(CField* field) {
    // Nothing is reported without a copy, or when the copy or the field is flagged as not
    // modifying.
    if (!m_copy || m_copy->TestFlag(CF_NOTMODIFYING) || (field && field->TestFlag(FF_NOTMODIFYING)))
        return;
    if (onMarkModified)
        onMarkModified();
}

void CFormPageWnd::valueStored() {
    if (m_view)
        pf::sendMessage(m_view, pf::UM_VALUE_STORED);
    // The view is told at once, but the page's repaint is posted, so it comes after the current
    // store has returned.
    pf::postMessage(this, UM_REDRAW_PAGE);
}

bool CFormPageWnd::storeChoice() {
    // An unchanged combo, or a record without a field, counts as stored.
    if (!m_combo->IsModified() || m_editRecord >= m_records.size() || !m_fields[m_editRecord])
        return true;
    CField& field = *m_fields[m_editRecord];
    const std::string typed = m_combo->Text();
    // Text matching no choice is refused before anything is written.
    if (FindChoiceIndex(field, typed) == kNoSuchChoice) {
        // The old choice stays, shown again, and the box keeps the focus with the reason.
        pf::beep();
        m_combo->SetUp(&field, m_records[m_editRecord].controlNumber);
        m_combo->setFocus();
        m_balloon->ShowText(m_combo, NoSuchChoiceText(typed));
        return false;
    }
    m_combo->SetModified(false);
    StoreContext context;
    context.markModified = [this] {
        if (onMarkModified)
            onMarkModified();
    };
    pf::WaitCursor wait;
    StoreChoiceText(field, typed, context);
    valueStored();
    return true;
}

bool CFormPageWnd::StoreCurrent() {
    // With no record under an editor there is nothing to store, so the move goes ahead.
    if (m_editRecord >= m_records.size())
        return true;
    if (m_combo->isVisibleTo(viewport()))
        return storeChoice();
    // A hidden or unchanged editor stores nothing and never refuses.
    if (!m_edit->isVisibleTo(viewport()) || !m_edit->isModified())
        return true;
    const LayoutRecord& r = m_records[m_editRecord];
    CField* field = m_fields[m_editRecord];
    if (!field)
        return true;
    StoreContext context;
    context.layoutFlags = r.layoutFlags;
    context.decimals = r.decimals;
    context.markModified = [this] {
        if (onMarkModified)
            onMarkModified();
    };
    StoreResult result;
    {
        // The wait cursor is scoped to the store alone, so it is gone before any beep or error
        // balloon.
        pf::WaitCursor wait;
        result = StoreFieldText(*field, m_edit->Text(), context);
    }
    // A refusal goes through this page's own UM_ENTRY_ERROR, which puts the focus back in the
    // editor and shows the balloon. The false return then keeps the focus where it was.
    if (result.outcome == StoreOutcome::Refused) {
        pf::beep();
        pf::sendMessage(this, pf::UM_ENTRY_ERROR, pf::WPARAM(result.error),
                        reinterpret_cast<pf::LPARAM>(field));
        return false;
    }
    // The modified mark is cleared for every outcome but a refusal; only an actual store tells the
    // view and repaints.
    m_edit->setModified(false);
    if (result.outcome == StoreOutcome::Stored)
        valueStored();
    return true;
}

// ---- the balloon -----------------------------------------------------------------------

void CFormPageWnd::hideBalloon() {
    m_balloon->Hide();
}

void CFormPageWnd::showEntryError(int kind, CField* field) {
    // The refused box keeps the entry focus, even when a click on the page took it away.
    if (field && m_edit->isVisibleTo(viewport()))
        m_edit->setFocus();
    m_balloon->ShowEntryError(m_edit, field, kind);
}

// ---- messages --------------------------------------------------------------------------

int CFormPageWnd::gotoField(int fieldNumber) {
    // Field 0, or a number no bound record carries, falls back to control 1.
    int control = 1;
    if (fieldNumber != 0) {
        for (std::size_t i = 0; i < m_records.size(); ++i) {
            if (m_fields[i] && bindsField(m_records[i].kind) &&
                m_fields[i]->GetFieldNumber() == fieldNumber) {
                control = m_records[i].controlNumber;
                break;
            }
        }
    }
    return FocusControl(control) == Focus::Moved ? 1 : 0;
}

pf::LRESULT CFormPageWnd::onMessage(unsigned msg, pf::WPARAM wparam, pf::LPARAM lparam) {
    switch (msg) {
    case pf::UM_MOVE_FIELD:
        // wparam 0 moves forward and 1 moves back (only from above control 1). Any other value
        // refocuses the current control, which stores it first.
        if (wparam == 0)
            return MoveNext() ? 1 : 0;
        if (wparam == 1)
            return m_current > 1 && MovePrevious() ? 1 : 0;
        return FocusControl(m_current) == Focus::Moved ? 1 : 0;
    case pf::UM_SHOW_FIELD:
        if (m_editRecord < m_records.size())
            scrollIntoView(deviceRect(Normalize(m_records[m_editRecord].box)));
        return 1;
    case pf::UM_ENTRY_ERROR:
        // An lparam of -1 carries no field to report, so no balloon is shown.
        if (lparam == -1)
            return 0;
        showEntryError(int(wparam), reinterpret_cast<CField*>(lparam));
        return 1;
    case pf::UM_CANCEL_ENTRY:
        if (wparam == 0)
            hideBalloon();
        return 1;
    case pf::UM_COMMIT_FIELD: {
        if (!StoreCurrent()) {
            // A refused store keeps its box, and lparam 1 also scrolls that box back into view.
            if (lparam == 1 && m_editRecord < m_records.size())
                scrollIntoView(deviceRect(Normalize(m_records[m_editRecord].box)));
            return 0;
        }
        // With wparam 1 the commit also ends the copy's open state.
        if (wparam == 1 && m_copy)
            m_copy->SetCopyFlag(CF_OPEN, 0);
        return 1;
    }
    case pf::UM_GET_FIELD_REF:
        return CFieldEdit::PackFieldRef(m_ref);
    case CFieldEdit::kWmCommand:
        // Commands the editors pass on (details, supporting form) belong to the view.
        return m_view ? pf::sendMessage(m_view, msg, wparam, lparam) : 0;
    case CFieldEdit::kWmVScroll:
        ScrollVertical(wparam == CFieldEdit::kSbPageUp ? Scroll::PageUp : Scroll::PageDown);
        return 1;
    case UM_REDRAW_PAGE:
        viewport()->update();
        return 1;
    case UM_PAGE_EXIT:
        if (onExit)
            onExit();
        return 1;
    case pf::UM_MIRROR_TEXT: {
        const auto* mirror = reinterpret_cast<const CFieldEdit::MirrorText*>(lparam);
        // Mirrored text is taken only for this page's form. Checks and options just repaint, and a
        // choice selects the matching item.
        if (!mirror || mirror->formIndex != m_ref.form || !mirror->field)
            return 0;
        const int type = mirror->field->GetType();
        if (type == FT_CHECK || type == FT_OPTION) {
            viewport()->update();
        } else if (type == FT_CHOICE) {
            if (m_combo->isVisibleTo(viewport()))
                m_combo->setCurrentIndex(m_combo->findText(pf::toQt(mirror->text)));
        } else if (type != 11 && m_edit->isVisibleTo(viewport())) {
            // The mirrored text marks the editor modified, so the next store writes it.
            m_edit->ShowText(mirror->text);
            m_edit->setModified(true);
        }
        return 1;
    }
    case pf::UM_GOTO_FIELD:
        // lparam names the form and wparam the field; a message for another form, or an empty
        // page, is declined.
        if (int(lparam) != m_ref.form || m_records.empty())
            return 0;
        return gotoField(int(wparam));
    case pf::UM_CLOSE_PAGE: {
        hideBalloon();
        // The state is read before m_closed is set below, so only the first close after an open
        // may clear the flag or delete the copy.
        const bool wasClosed = m_closed;
        freeLayout();
        if (!m_shuttingDown && !wasClosed && m_copy) {
            m_copy->SetCopyFlag(CF_OPEN, 0);
            // A copy with no entries and not required is deleted from the return when its page
            // closes, but not while shutting down.
            if (!m_copy->TestFlag(CF_HASENTRIES | CF_REQUIRED)) {
                ModuleListSet set(m_modules);
                CopyContext context{std::uint8_t(m_ref.module), m_ref.form, m_ref.copy};
                FormCreation::DeleteCopy(set, m_modules.returnFile(), context);
            }
        }
        m_copy = nullptr;
        m_closed = true;
        viewport()->update();
        return 1;
    }
    case pf::UM_GET_FIELD_WIDTH: {
        auto* field = reinterpret_cast<CField*>(lparam);
        for (std::size_t i = 0; i < m_records.size(); ++i) {
            if (m_records[i].kind == LK_ENTRY && field && m_fields[i] == field)
                return m_records[i].decimals;
        }
        return 0;
    }
    default:
        return 0;
    }
}

// ---- keys, mouse, wheel, scrolling -----------------------------------------------------

bool CFormPageWnd::event(QEvent* event) {
    // Tab and Shift+Tab move between boxes, not between Qt's focus chain.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Tab and Backtab are caught here because Qt's focus chain would otherwise take them
        // before keyPressEvent sees them.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void CFormPageWnd::keyPressEvent(QKeyEvent* event) {
    hideBalloon();
    // Tab with Shift goes back, as Backtab does; Left and Up go back; Return, Enter, Right and
    // Down go forward.
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Tab:
        if (shift)
            onMessage(pf::UM_MOVE_FIELD, 1, 0);
        else
            onMessage(pf::UM_MOVE_FIELD, 0, 0);
        break;
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Up:
        onMessage(pf::UM_MOVE_FIELD, 1, 0);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Right:
    case Qt::Key_Down:
        onMessage(pf::UM_MOVE_FIELD, 0, 0);
        break;
    case Qt::Key_Space: {
        const std::size_t i = recordIndexOf(m_current);
        // Space acts as a click at the centre of the current box, so it toggles an option or check
        // box just as the mouse would.
        if (i < m_records.size())
            click(deviceRect(Normalize(m_records[i].box)).center(), false);
        break;
    }
    case Qt::Key_PageUp:
        ScrollVertical(Scroll::PageUp);
        break;
    case Qt::Key_PageDown:
        ScrollVertical(Scroll::PageDown);
        break;
    // Shift and Control alone are let through without the beep that every other unhandled key
    // gives.
    case Qt::Key_Shift:
    case Qt::Key_Control:
        break;
    default:
        pf::beep();
        break;
    }
    event->accept();
}

void CFormPageWnd::mousePressEvent(QMouseEvent* event) {
    click(event->position().toPoint(), false);
}

void CFormPageWnd::mouseDoubleClickEvent(QMouseEvent* event) {
    click(event->position().toPoint(), true);
}

void CFormPageWnd::click(const QPoint& pos, bool doubleClick) {
    hideBalloon();
    // The pixel becomes a 1x1 logical rect, and its top-left corner is the point tested against
    // each box.
    const LayoutBounds at = logicalRect(QRect(pos, QSize(1, 1)));
    // Records are tried in layout order and the first bound box containing the point takes the
    // click.
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        const LayoutRecord& r = m_records[i];
        if (!bindsField(r.kind) || !LayoutPainter::bounds(r).contains(at.left, at.top))
            continue;
        CField* field = m_fields[i];
        // A double click on a field with a supporting form stores the current box and opens that
        // form, if the store is accepted.
        if (doubleClick && field && field->TestFlag(FF_SUPPORTED) && onOpenSupportingForm) {
            if (StoreCurrent())
                onOpenSupportingForm();
            return;
        }
        switch (r.kind) {
        case LK_ENTRY:
            if (FocusControl(r.controlNumber) == Focus::Moved && m_edit->isVisibleTo(viewport()))
                m_edit->setFocus();
            return;
        case LK_OPTION:
        case LK_CHECK:
            // An option or check box toggles only once the focus has actually moved to it, so a
            // refused store also cancels the toggle.
            if (FocusControl(r.controlNumber) != Focus::Moved)
                return;
            toggle(i);
            return;
        case LK_CHOICE:
            if (FocusControl(r.controlNumber) == Focus::Moved)
                m_combo->setFocus();
            return;
        case LK_HOTSPOT:
            // A hot spot only records its number and hides the editors; m_current is left as it
            // was.
            m_lastHotSpot = r.controlNumber;
            hideEditors();
            return;
        default:
            return;
        }
    }
}

int CFormPageWnd::askOverride(CField& field) {
    COverrideDlg dialog(field, m_ref.form, *m_host, this);
    const int result = pf::execDialog(dialog);
    // Maps the dialog's answer to the codes toggle expects: 1 overrides, 2 opens the supporting
    // form, 0 cancels.
    if (result == COverrideDlg::IdOverrideValue)
        return 1;
    return result == COverrideDlg::IdOpenSupportingForm ? 2 : 0;
}

void CFormPageWnd::toggle(std::size_t i) {
    const LayoutRecord& r = m_records[i];
    CField* field = m_fields[i];
    if (!field || !m_copy)
        return;
    // Only check boxes are checked for protection and override; options go straight to the change.
    if (r.kind == LK_CHECK) {
        if (field->TestFlag(FF_PROTECTED)) {
            pf::messageBox("You may not modify a protected field.",
                           pf::MB_OK | pf::MB_ICONEXCLAMATION);
            return;
        }
        if (NeedsOverride(*field)) {
            const int answer = onOverridePrompt ? onOverridePrompt(*field) : askOverride(*field);
            if (answer == 0)
                return;
            // When the supporting form opens, the toggle stops there. When it does not open, the
            // toggle goes ahead without setting FF_OVERRIDDEN.
            if (answer == 2) {
                if (onOpenSupportingForm && onOpenSupportingForm())
                    return;
            } else {
                field->SetFlag(FF_OVERRIDDEN, 1);
            }
        }
    }
    {
        pf::WaitCursor wait;
        // A grouped box is selected through the copy by its field number; a single box flips
        // between set and clear.
        if (r.group)
            m_copy->SelectOption(field->GetFieldNumber());
        else
            field->SetChecked(field->IsSet() ? 0 : 1);
        markModified(field);
        // After any change the field is marked as holding an entered value, and the copy is marked
        // as changed by the user.
        field->SetFlag(FF_HASVALUE | FF_ENTERED, 1);
        m_copy->SetCopyFlag(kUserChange, 1);
        field->Refresh();
    }
    if (m_view)
        pf::sendMessage(m_view, pf::UM_VALUE_STORED);
    viewport()->update();
}

void CFormPageWnd::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    // Each wheel event moves one step, whatever the size of its delta.
    if (delta != 0)
        WheelStep(delta > 0);
    event->accept();
}

void CFormPageWnd::WheelStep(bool up) {
    // Only a whole step moves: closer than 50 pixels to an end the page stays.
    QScrollBar* bar = verticalScrollBar();
    // For example, at value 30 a step up would reach -20, below the minimum, so the page stays
    // where it is.
    const int to = bar->value() + (up ? -50 : 50);
    if (to >= bar->minimum() && to <= bar->maximum())
        bar->setValue(to);
}

namespace {
// The line steps, 100 up and 50 down, match the scroll bar arrows. A page step is the viewport's
// extent, and the result is always clamped to the bar's range.
void scrollBar(QScrollBar* bar, CFormPageWnd::Scroll how, int page) {
    int to = bar->value();
    switch (how) {
    case CFormPageWnd::Scroll::LineUp:
        to -= 100;
        break;
    case CFormPageWnd::Scroll::LineDown:
        to += 50;
        break;
    case CFormPageWnd::Scroll::PageUp:
        to -= page;
        break;
    case CFormPageWnd::Scroll::PageDown:
        to += page;
        break;
    case CFormPageWnd::Scroll::Top:
        to = bar->minimum();
        break;
    case CFormPageWnd::Scroll::Bottom:
        to = bar->maximum();
        break;
    }
    bar->setValue(std::clamp(to, bar->minimum(), bar->maximum()));
}
} // namespace

void CFormPageWnd::ScrollVertical(Scroll how) {
    scrollBar(verticalScrollBar(), how, viewport()->height());
}

void CFormPageWnd::ScrollHorizontal(Scroll how) {
    scrollBar(horizontalScrollBar(), how, viewport()->width());
}

} // namespace qv
