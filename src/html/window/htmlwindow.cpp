/*
 * Shows one parsed HTML page in a scroll area, with its form controls as children of the viewport
 * and one hidden link window per link. Loading clears the page, preprocesses and parses the text
 * into m_doc and makes the link windows; relayout then lays out the page, places the controls and
 * sets the scroll ranges. Screen painting uses an 8 by 4 pixel page margin. tabStops orders
 * controls and link windows for Tab, and leaving either end of that order hands the focus outside
 * the page. CommitField stores bound edits, and onMessage answers the host and the field editors.
 */
#include "html/window/htmlwindow.h"

#include "core/appcontext.h"
#include "core/appseams.h"
#include "core/commandids.h"
#include "fields/fieldedit.h"
#include "fields/messageballoon.h"
#include "html/bound/boundformcontrol.h"
#include "html/bound/radiobuttonshelf.h"
#include "html/bound/taxedit.h"
#include "html/bound/taxeditformcontrol.h"
#include "html/controls/formcontrol.h"
#include "html/parser/htmlexception.h"
#include "html/parser/htmlparser.h"
#include "html/parser/parserhost.h"
#include "html/window/htmlurlwnd.h"
#include "platform/dc.h"
#include "platform/misc.h"
#include "platform/profile.h"
#include "platform/screenfont.h"
#include "platform/text.h"
#include "script/modulelistset.h"
#include "script/moduleset.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QScrollBar>

#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

#include <algorithm>
#include <cstdio>

namespace {

// Shared by every HtmlWindow, so setArchiveReader changes it for all pages; the function-local
// static is built on first use.
HtmlWindow::ArchiveReader& archiveReader() {
    static HtmlWindow::ArchiveReader reader;
    return reader;
}

std::string upperAscii(std::string s) {
    return pf::upper(std::move(s));
}

// The position moves past each inserted text, so a replacement is never searched again. For
// example, "%20" to " " turns "a%20b" into "a b".
void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (std::size_t pos = 0; (pos = s.find(from, pos)) != std::string::npos; pos += to.size())
        s.replace(pos, from.size(), to);
}

} // namespace

HtmlWindow::HtmlWindow(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_radioShelf = new qv::RadioButtonShelf(this);
    // Tracking lets mouseMoveEvent change the pointer over links with no button held; paintEvent
    // fills the whole viewport first, which fits the opaque-paint attribute.
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    m_balloonWnd = new CMessageBalloon(this, 1001);
    m_balloonWnd->setObjectName(QStringLiteral("balloon1001"));
    m_balloonWnd->SetShowWithoutFocus(true);
    m_balloonWnd->hide();
    // However a control of the page gets the focus (Tab, a click, the program returning it to
    // a refused value), it is scrolled into sight.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // This runs on every focus change in the application, so it acts only on direct children
        // of the viewport that map to a form control.
        if (now && now->parentWidget() == viewport() && CFormControl::fromWindow(now))
            scrollIntoSight(now);
    });
}

HtmlWindow::~HtmlWindow() {
    ClearPage();
}

// The controls' windows are made in the viewport and take their font from it, so that none
// needs a font change of its own: a choice list builds its whole drop-down on one. Set with
// the first control, since making the font is a good part of a start-up whose page has none.
void HtmlWindow::useControlFont() {
    // Qt sets WA_SetFont once a font has been given explicitly, so the screen font is built only
    // on the first call.
    if (!viewport()->testAttribute(Qt::WA_SetFont))
        viewport()->setFont(pf::screenFont(CFormControl::controlFont()));
}

void HtmlWindow::setArchiveReader(ArchiveReader reader) {
    archiveReader() = std::move(reader);
}

void HtmlWindow::setReturnContext(const qv::ModuleSet* modules, int moduleNumber,
                                  CFormCopy* currentCopy) {
    m_modules = modules;
    m_moduleNumber = moduleNumber;
    m_currentCopy = currentCopy;
}

void HtmlWindow::setBackgroundColour(qv::Colour colour) {
    m_background = colour;
    m_doc.backgroundColour = colour;
    viewport()->update();
}

void HtmlWindow::setBackgroundImage(const std::string& name) {
    m_backgroundImage = name;
    m_doc.backgroundImage = name;
    viewport()->update();
}

// A host set explicitly wins. Otherwise the parent widget is used when it is a message target,
// else null.
pf::MsgTarget* HtmlWindow::host() const {
    if (m_host)
        return m_host;
    return dynamic_cast<pf::MsgTarget*>(parentWidget());
}

void HtmlWindow::ClearPage() {
    // Controls losing the focus while they go store nothing.
    m_clearing = true;
    // Moving the focus to the page window before the controls are deleted keeps it from resting on
    // a widget that is about to go.
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        setFocus(Qt::OtherFocusReason);
    // The pending edit belongs to the old page, so it is dropped before the document is cleared.
    m_pendingEdit = nullptr;
    if (m_balloonWnd)
        m_balloonWnd->Hide();
    // The link windows are deleted here by hand. m_pressed may point at one, so it is reset with
    // them.
    for (CHTMLUrlWnd* w : m_linkWnds)
        delete w;
    m_linkWnds.clear();
    m_pressed = nullptr;
    m_pressedLink = -1;
    m_doc.clear();
    m_preprocessor.resetConditions();
    // The window's own colour and image are copied back into the document after the clear, so
    // every new page starts from them.
    m_doc.backgroundColour = m_background;
    m_doc.backgroundImage = m_backgroundImage;
    m_title.clear();
    m_contentWidth = m_contentHeight = 0;
    m_clearing = false;
}

void HtmlWindow::MarkReturnModified() {
    // A callback set by the owner takes the place of the base class's marking.
    if (m_markModified)
        m_markModified();
    else
        CFieldEditHost::MarkReturnModified();
}

void HtmlWindow::refreshControls() {
    QWidget* focused = QApplication::focusWidget();
    for (CFormControl* c : m_doc.controls()) {
        auto* bound = dynamic_cast<qv::BoundFormControl*>(c);
        // Every bound control reads its value again, except a bound edit that holds the focus, so
        // text being typed is not overwritten.
        if (!bound ||
            (c->window() && c->window() == focused && dynamic_cast<CTaxEditFormControl*>(c)))
            continue;
        bound->readValue();
    }
    viewport()->update();
}

void HtmlWindow::hideBalloon() {
    if (m_balloonWnd)
        m_balloonWnd->Hide();
}

CMemDataFile* HtmlWindow::returnFile() const {
    if (m_returnFile)
        return m_returnFile;
    // Falls back to the application's return file; null when there is no application context.
    return qv::AppContext::instance() ? &qv::AppContext::instance()->returnFile() : nullptr;
}

qv::FieldRef HtmlWindow::pageFieldRef() const {
    CFormCopy* copy = m_doc.currentCopy();
    if (!copy)
        return {};
    // Each part is narrowed to 16 bits. The field number is the document's focus field.
    return {std::uint16_t(m_moduleNumber), std::uint16_t(copy->GetFormIndex()),
            std::uint16_t(copy->GetCopyNumber()), std::uint16_t(m_doc.focusField)};
}

CTaxEditFormControl* HtmlWindow::currentEdit() const {
    // A refused edit comes first, so commands reach the field that is still awaiting a valid
    // value.
    if (m_pendingEdit)
        return m_pendingEdit;
    CTaxEditFormControl* last = nullptr;
    for (CFormControl* c : m_doc.controls()) {
        auto* edit = dynamic_cast<CTaxEditFormControl*>(c);
        if (!edit || !edit->window())
            continue;
        // The focused edit wins at once. Otherwise the last edit bound to the document's focus
        // copy and field is returned, or null when there is none.
        if (edit->window() == QApplication::focusWidget())
            return edit;
        if (edit->copy() == m_doc.focusCopy && edit->boundField() &&
            edit->boundField()->GetFieldNumber() == m_doc.focusField)
            last = edit;
    }
    return last;
}

bool HtmlWindow::setEditText(const char* text) {
    CTaxEditFormControl* edit = currentEdit();
    CTaxEdit* window = edit ? edit->edit() : nullptr;
    if (!window)
        return false;
    // The focus goes to the editor first. Selecting all afterwards lets the next keystroke replace
    // the text.
    window->setFocus(Qt::OtherFocusReason);
    window->setText(pf::toQt(text));
    window->setModified(true);
    window->selectAll();
    return true;
}

// The details command of a bound edit: the line-item details of its field, when the
// program offers them; otherwise the command goes on to the host.
bool HtmlWindow::showDetails() {
    CTaxEditFormControl* edit = currentEdit();
    CField* field = edit ? edit->boundField() : nullptr;
    qv::AppContext* app = qv::AppContext::instance();
    if (!field || !edit->copy() || !app || !app->seams().showLineItemDetails)
        return false;
    const qv::FieldRef ref{
        std::uint16_t(m_moduleNumber), std::uint16_t(edit->copy()->GetFormIndex()),
        std::uint16_t(edit->copy()->GetCopyNumber()), std::uint16_t(field->GetFieldNumber())};
    app->seams().showLineItemDetails(*field, ref);
    return true;
}

// The header of kinds 2 and 3: the combined names and the SSN of the federal return.
void HtmlWindow::headerNames(std::string& names, std::string& ssn) const {
    // A callback set by the owner supplies both values; otherwise they are read from the federal
    // module's fields.
    if (m_names) {
        m_names(names, ssn);
        return;
    }
    std::unique_ptr<qv::ModuleListSet> appSet;
    const qv::ModuleSet* set = m_modules;
    // Without a module set from setReturnContext, one is built from the application's modules and
    // lives only for this call.
    if (!set && qv::AppContext::instance()) {
        appSet = std::make_unique<qv::ModuleListSet>(qv::AppContext::instance()->modules());
        set = appSet.get();
    }
    CFormManager* federal = set ? set->FormManager(1) : nullptr;
    if (!federal)
        return;
    auto text = [&](const char* name) {
        // The buffer is zeroed and terminated again after the call, so a field text that fills it
        // is cut to 255 characters.
        char buffer[256] = {};
        federal->GetFieldText(buffer, sizeof buffer, name);
        buffer[sizeof buffer - 1] = '\0';
        return std::string(buffer);
    };
    names = text("CombNames");
    ssn = text("TPSSN");
}

// Returns 1 when there is nothing to store or the value was stored, and 0 when the edit refused
// it. The edit is looked up first as the pending one, then from the window named in the call, then
// from the focused window.
int HtmlWindow::CommitField(bool clearOpen, QWidget* from) {
    CTaxEditFormControl* edit = m_pendingEdit;
    if (!edit)
        edit = dynamic_cast<CTaxEditFormControl*>(CFormControl::fromWindow(from));
    if (!edit)
        edit = dynamic_cast<CTaxEditFormControl*>(
            CFormControl::fromWindow(QApplication::focusWidget()));
    if (!edit || !edit->window())
        return 1;
    std::string message;
    if (!edit->store(message)) {
        // The refused edit stays pending, so currentEdit returns it and the next commit tries it
        // before any other.
        m_pendingEdit = edit;
        pf::beep();
        m_balloonWnd->ShowText(edit->window(), message);
        return 0;
    }
    m_pendingEdit = nullptr;
    // A stored value may still bring a message, which is shown. An empty message hides any earlier
    // balloon.
    if (message.empty())
        m_balloonWnd->Hide();
    else
        m_balloonWnd->ShowText(edit->window(), message);
    // With clearOpen, the copy's open flag is cleared only after a successful store.
    if (clearOpen && edit->copy())
        edit->copy()->SetCopyFlag(CF_OPEN, 0);
    // The host hears of the store before the other bound controls read their values again.
    pf::sendMessage(host(), pf::UM_VALUE_STORED, 0, 0);
    refreshControls();
    return 1;
}

bool HtmlWindow::loadBytes(const std::string& raw) {
    std::string text;
    // The preprocessor and the document get the context from setReturnContext before every parse,
    // so each page reads the current module and copy.
    m_preprocessor.setModules(m_modules);
    m_preprocessor.setCurrentCopy(m_currentCopy);
    m_preprocessor.Preprocess(text, raw);
    m_doc.setReturnContext(m_modules ? m_modules->FormManager(m_moduleNumber) : nullptr,
                           m_moduleNumber, m_currentCopy);
    m_doc.setTextScale(m_textScale);
    m_doc.defaultTextColour = m_defaultText;
    m_doc.window = this;
    try {
        HtmlParser parser(qv::ParserHost::app());
        parser.Parse(m_doc, m_doc.anchors, text.data(), text.size());
    } catch (const std::exception&) {
        // The parser has shown the message already.
        ClearPage();
        relayout();
        return false;
    }
    // A title set before the load, as LoadTopic does, is kept; the page's own title is used only
    // when there is none.
    if (m_title.empty())
        m_title = m_doc.title;
    // The link windows are made from the links the parse collected, one per entry and in the same
    // order.
    createLinkWindows();
    relayout();
    // The focus goes to the control the parser marked; the focus-change handler can then scroll it
    // into sight.
    if (CFormControl* first = m_doc.initialFocus; first && first->window())
        first->window()->setFocus(Qt::OtherFocusReason);
    return true;
}

bool HtmlWindow::LoadFile(const std::string& path) {
    ClearPage();
    m_source = path;
    QFile file(pf::toQt(path));
    if (!file.open(QIODevice::ReadOnly)) {
        relayout();
        return false;
    }
    const QByteArray bytes = file.readAll();
    // The folder, with its trailing slash, becomes the base for the page's images. "/a/b/page.htm"
    // gives "/a/b/", and a bare name gives an empty folder.
    const std::size_t slash = path.rfind('/');
    m_doc.imageFolder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    return loadBytes(std::string(bytes.constData(), std::size_t(bytes.size())));
}

bool HtmlWindow::LoadText(const std::string& text) {
    ClearPage();
    m_source.clear();
    // Text that starts with <HTML>, in any case, is parsed as it is. Text that starts with <BODY>
    // is wrapped only in <HTML>, and any other text in both: "Hi" becomes
    // "<HTML><BODY>Hi</BODY></HTML>".
    if (upperAscii(text.substr(0, 6)) == "<HTML>")
        return loadBytes(text);
    const bool body = upperAscii(text.substr(0, 6)) == "<BODY>";
    return loadBytes("<HTML>" + std::string(body ? "" : "<BODY>") + text + (body ? "" : "</BODY>") +
                     "</HTML>");
}

bool HtmlWindow::LoadTopic(const std::string& archivePath, const std::string& topic) {
    ClearPage();
    // An archive whose path names EXPERT HELP gets a tinted background; any other gets white.
    const bool expert = upperAscii(archivePath).find("EXPERT HELP") != std::string::npos;
    m_doc.backgroundColour = expert ? qv::paletteRgb(239, 239, 214) : qv::paletteRgb(255, 255, 255);
    m_source = archivePath;
    const ArchiveReader& read = archiveReader();
    std::string title;
    // With no reader set, or no TITLE entry, the load fails. The empty page is still laid out.
    if (!read || !read(archivePath, "TITLE", title)) {
        relayout();
        return false;
    }
    // Example: the topic "My%20Topic.htm#part" gives the anchor "part" and the entry name "FILE_My
    // Topic". A name with no dot is kept whole.
    std::string name = topic;
    replaceAll(name, "%20", " ");
    std::string anchor;
    const std::size_t hash = name.find('#');
    if (hash != std::string::npos) {
        anchor = name.substr(hash + 1);
        name = name.substr(0, hash);
    }
    name = name.substr(0, name.find('.'));
    std::string text;
    if (!read(archivePath, "FILE_" + name, text)) {
        relayout();
        return false;
    }
    // The parse may change the document's background, so the archive's colour is saved and put
    // back afterwards.
    const qv::Colour bg = m_doc.backgroundColour;
    m_title = title;
    const bool ok = loadBytes(text);
    m_doc.backgroundColour = bg;
    if (ok && !anchor.empty())
        GotoAnchor(anchor);
    return ok;
}

void HtmlWindow::GotoAnchor(const std::string& name) {
    auto it = m_doc.anchors.find(upperAscii(name));
    if (it == m_doc.anchors.end())
        return;
    // Only a page taller than the viewport scrolls. The 4 adds the page's top margin, and the cap
    // at the maximum lets an anchor near the end show as low as the page allows.
    if (m_contentHeight > viewport()->height())
        verticalScrollBar()->setValue(
            std::min(it->second->top() + 4, verticalScrollBar()->maximum()));
}

void HtmlWindow::createLinkWindows() {
    // Ids start at 100 and rise by one per link, in the order of m_doc.links. tabStops relies on
    // m_linkWnds keeping that same order.
    int id = 100;
    for (const HtmlDocument::LinkInfo& l : m_doc.links)
        m_linkWnds.push_back(new CHTMLUrlWnd(this, l.url, l.number, l.block, id++));
}

void HtmlWindow::relayout() {
    pf::Dc dc;
    layoutAt(dc, viewport()->width());
    // A page that brings the vertical scroll bar (or sends it away) is laid out at once at the
    // width the bar leaves it, so that its controls are placed once, not again when the bar
    // comes and the viewport is resized.
    if (const int settled = settledViewportWidth(); settled != m_layoutWidth)
        layoutAt(dc, settled);
    // Controls are placed only after the final layout, using the same 8 by 4 margin that
    // paintEvent and linkAt use.
    m_doc.PlaceControls(8, 4);
    // The ranges are set before positionControls because setRange may clamp the scroll values that
    // it reads.
    updateScrollBars();
    positionControls();
    viewport()->update();
}

void HtmlWindow::positionControls() {
    const int sx = horizontalScrollBar()->value(), sy = verticalScrollBar()->value();
    for (CFormControl* c : m_doc.controls()) {
        QWidget* w = c->window();
        if (!w || !c->visible())
            continue;
        // The position is the control's page position less the scroll offsets. A control of zero
        // size still gets 1 pixel each way.
        w->setGeometry(c->x() - sx, c->y() - sy, std::max(1, c->width()), std::max(1, c->height()));
        if (w->isHidden())
            w->show();
    }
}

void HtmlWindow::updateScrollBars() {
    const int w = viewport()->width(), h = viewport()->height();
    // The range is content size less viewport size, never below 0. Example: content 1200 high in a
    // 400 pixel viewport scrolls from 0 to 800, with a page step of 360 and a line step of 40.
    horizontalScrollBar()->setRange(0, std::max(0, m_contentWidth - w));
    horizontalScrollBar()->setPageStep(std::max(1, w * 9 / 10));
    horizontalScrollBar()->setSingleStep(std::max(1, w / 10));
    verticalScrollBar()->setRange(0, std::max(0, m_contentHeight - h));
    verticalScrollBar()->setPageStep(std::max(1, h * 9 / 10));
    verticalScrollBar()->setSingleStep(std::max(1, h / 10));
}

void HtmlWindow::layoutAt(pf::Dc& dc, int viewportWidth) {
    m_layoutWidth = viewportWidth;
    // Text wraps in the viewport width less 16, which is the 8 pixel margin on each side. The
    // content size adds the margins back: 16 across and 8 down.
    m_doc.Layout(dc, std::max(1, viewportWidth - 16), 4);
    // An empty body gives no scroll range at all.
    if (!m_doc.body().empty()) {
        m_contentWidth = m_doc.contentWidth() + 16;
        m_contentHeight = m_doc.contentHeight() + 8;
    } else {
        m_contentWidth = m_contentHeight = 0;
    }
}

// The scroll area shows its vertical bar, beside the viewport, when the range set for the page
// is not empty. A style whose bars lie over the viewport never changes its width.
int HtmlWindow::settledViewportWidth() const {
    const QScrollBar* bar = verticalScrollBar();
    const int width = viewport()->width();
    if (verticalScrollBarPolicy() != Qt::ScrollBarAsNeeded ||
        bar->style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, bar))
        return width;
    const int extent = bar->sizeHint().width();
    // The bar counts as shown when the viewport is at least one bar width narrower than the
    // contents rect.
    const bool shown = width + extent <= contentsRect().width();
    const bool needed = m_contentHeight > viewport()->height();
    if (shown == needed)
        return width;
    // Example: a viewport 600 wide with no bar, content now taller than the viewport and a bar 16
    // wide give a second layout at 584.
    return needed ? width - extent : width + extent;
}

// Only a new width changes the layout; a new height moves the scroll range alone.
void HtmlWindow::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (viewport()->width() == m_layoutWidth) {
        updateScrollBars();
        return;
    }
    relayout();
}

// The offsets are ignored; the controls are placed again from the scroll bar values and the whole
// viewport is repainted.
void HtmlWindow::scrollContentsBy(int, int) {
    positionControls();
    viewport()->update();
}

void HtmlWindow::drawPageBackground(pf::Dc& dc, int width, int height, int sx, int sy) {
    const QImage* image =
        m_doc.backgroundImage.empty() ? nullptr : m_doc.image(m_doc.backgroundImage);
    if (image && image->width() > 0 && image->height() > 0) {
        // Tiled from the scroll offsets, so that the pattern moves with the page.
        const int ox = -(sx % image->width()), oy = -(sy % image->height());
        for (int y = oy; y < height; y += image->height()) {
            for (int x = ox; x < width; x += image->width())
                dc.drawImage({x, y, x + image->width(), y + image->height()}, *image);
        }
    } else {
        dc.fillRect({0, 0, width, height}, m_doc.backgroundColour & 0xFFFFFF);
    }
}

void HtmlWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    pf::Dc dc(&painter);
    const int sx = horizontalScrollBar()->value(), sy = verticalScrollBar()->value();
    drawPageBackground(dc, viewport()->width(), viewport()->height(), sx, sy);
    const QRect r = event->rect();
    // The visible area in page coordinates.
    const pf::Rect visible{r.left() + sx - 8, r.top() + sy - 4, r.right() + 1 + sx - 8,
                           r.bottom() + 1 + sy - 4};
    // The draw offset goes the other way, so the page origin lands at viewport 8,4 less the
    // scroll.
    m_doc.Draw(dc, visible, 8 - sx, 4 - sy);
}

void HtmlWindow::scrollKey(int key) {
    QScrollBar* v = verticalScrollBar();
    // These match the steps set in updateScrollBars. setValue clamps each result to the scroll
    // range.
    const int line = std::max(1, viewport()->height() / 10);
    const int page = std::max(1, viewport()->height() * 9 / 10);
    switch (key) {
    case Qt::Key_Up:
        v->setValue(v->value() - line);
        break;
    case Qt::Key_Down:
        v->setValue(v->value() + line);
        break;
    case Qt::Key_PageUp:
        v->setValue(v->value() - page);
        break;
    case Qt::Key_PageDown:
        v->setValue(v->value() + page);
        break;
    case Qt::Key_Home:
        v->setValue(0);
        break;
    case Qt::Key_End:
        v->setValue(v->maximum());
        break;
    default:
        break;
    }
}

void HtmlWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        scrollKey(event->key());
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Tab typed to the page window itself has no current stop, so moveFocus starts at the
        // first or last stop.
        moveFocus(nullptr, event->key() == Qt::Key_Backtab);
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void HtmlWindow::wheelEvent(QWheelEvent* event) {
    // Only whole notches of 120 count. Example: a delta of 240 scrolls two lines, each a tenth of
    // the viewport, up.
    const int notches = event->angleDelta().y() / 120;
    const int line = std::max(1, viewport()->height() / 10);
    verticalScrollBar()->setValue(verticalScrollBar()->value() - notches * line);
    event->accept();
}

bool HtmlWindow::viewportEvent(QEvent* event) {
    // Tab reaches the page window itself, not its viewport.
    return QAbstractScrollArea::viewportEvent(event);
}

int HtmlWindow::linkAt(const QPoint& pos, pf::Point* where, std::string* url) const {
    // From viewport to page: add the scroll offsets, then take off the 8 by 4 margin.
    const int x = pos.x() + horizontalScrollBar()->value() - 8;
    const int y = pos.y() + verticalScrollBar()->value() - 4;
    pf::Point inImage{-1, -1};
    const int link = m_doc.HitTestLink(x, y, &inImage);
    // Only a positive number is a link; anything else returns -1.
    if (link <= 0)
        return -1;
    // The click point inside an image is given back only when the URL is asked for too.
    if (url) {
        *url = m_doc.linkUrl(link);
        if (where)
            *where = inImage;
    }
    return link;
}

// A link with its own window is found by number. A link inside an image map maps to the window of
// the map's first area.
CHTMLUrlWnd* HtmlWindow::linkWindow(int number) const {
    for (CHTMLUrlWnd* w : m_linkWnds) {
        if (w->number() == number)
            return w;
    }
    // A link inside an image map: its map's window.
    for (const auto& map : m_doc.imageMaps) {
        for (const ImageMap::Area& a : map->areas()) {
            if (a.link == number) {
                for (CHTMLUrlWnd* w : m_linkWnds) {
                    if (w->number() == map->areas().front().link)
                        return w;
                }
            }
        }
    }
    return nullptr;
}

void HtmlWindow::mouseMoveEvent(QMouseEvent* event) {
    viewport()->setCursor(linkAt(event->pos(), nullptr, nullptr) > 0 ? Qt::PointingHandCursor
                                                                     : Qt::ArrowCursor);
}

void HtmlWindow::mousePressEvent(QMouseEvent* event) {
    m_pressedLink = linkAt(event->pos(), nullptr, nullptr);
    // The press remembers the link, so a release activates only if it ends on the same link.
    // Focusing the link's window also highlights it.
    m_pressed = m_pressedLink > 0 ? linkWindow(m_pressedLink) : nullptr;
    if (m_pressed)
        m_pressed->setFocus(Qt::MouseFocusReason);
}

void HtmlWindow::mouseReleaseEvent(QMouseEvent* event) {
    pf::Point where{-1, -1};
    std::string url;
    const int link = linkAt(event->pos(), &where, &url);
    const int pressed = m_pressedLink;
    m_pressedLink = -1;
    m_pressed = nullptr;
    // A release over no link, over another link, or over a link with an empty URL does nothing.
    if (link <= 0 || link != pressed || url.empty())
        return;
    // An ISMAP image reports where it was clicked.
    if (where.x >= 0) {
        char buf[32];
        // Example: a click at 12,34 inside the image turns "page.htm" into "page.htm?12,34".
        std::snprintf(buf, sizeof buf, "?%i,%i", where.x, where.y);
        url += buf;
    }
    activateLink(url);
}

void HtmlWindow::activateLink(const std::string& url) {
    // The text travels as a pointer for the duration of the call, as a window message would.
    pf::sendMessage(host(), pf::UM_LINK_CLICKED, reinterpret_cast<pf::WPARAM>(url.c_str()), 0);
}

void HtmlWindow::linkFocused(CHTMLUrlWnd* link, bool focused) {
    if (focused) {
        m_doc.setFocusedLink(link->number());
        pf::Rect r;
        // The link's own block is asked first. Failing that, each top-level block of the body is
        // searched in order.
        bool found = link->block() && link->block()->GetItemRect(link->number(), r);
        if (!found) {
            for (const auto& b : m_doc.body()) {
                if ((found = b->GetItemRect(link->number(), r)))
                    break;
            }
        }
        if (found) {
            // Scroll just enough to show the link, with 4 pixels to spare.
            QScrollBar* v = verticalScrollBar();
            // Example: a link from page y 900 to 915 in a 400 pixel viewport scrolled to 0 gives a
            // bottom of 923, so the scroll becomes 523.
            const int top = r.top + 4 - 4, bottom = r.bottom + 4 + 4;
            if (top < v->value())
                v->setValue(top);
            else if (bottom > v->value() + viewport()->height())
                v->setValue(bottom - viewport()->height());
        }
    } else if (m_doc.focusedLink() == link->number()) {
        // The highlight is cleared only if it still belongs to this link, so a highlight already
        // given to another link stays.
        m_doc.setFocusedLink(0);
    }
    viewport()->update();
}

std::vector<QWidget*> HtmlWindow::tabStops() const {
    auto usable = [](QWidget* w) {
        // A stop must take Tab focus, be enabled and not be hidden explicitly.
        return w && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && !w->isHidden();
    };
    // Controls and link windows in page order: the parser noted for each link how many
    // controls came before it.
    std::vector<QWidget*> stops;
    const std::vector<CFormControl*>& controls = m_doc.controls();
    std::size_t next = 0;
    // Adds the controls not yet taken, up to index end. Controls whose windows are not direct
    // children of the viewport are passed over.
    auto controlsUpTo = [&](std::size_t end) {
        for (; next < end && next < controls.size(); ++next) {
            QWidget* w = controls[next]->window();
            if (usable(w) && w->parentWidget() == viewport())
                stops.push_back(w);
        }
    };
    // Example: links with controlsBefore 0 and 2, plus three controls, give the order link0, c0,
    // c1, link1, c2. Controls after the last link are added at the end.
    for (std::size_t i = 0; i < m_doc.links.size() && i < m_linkWnds.size(); ++i) {
        controlsUpTo(m_doc.links[i].controlsBefore);
        if (usable(m_linkWnds[i]))
            stops.push_back(m_linkWnds[i]);
    }
    controlsUpTo(controls.size());
    return stops;
}

void HtmlWindow::moveFocus(QWidget* from, bool backwards) {
    const std::vector<QWidget*> stops = tabStops();
    // A sender that is not among the stops is treated like focus arriving from outside.
    auto it = from ? std::find(stops.begin(), stops.end(), from) : stops.end();
    if (it == stops.end()) {
        // The focus comes from outside: the first or last stop of the page.
        if (!stops.empty())
            focusStop(backwards ? stops.back() : stops.front());
        else
            leavePage(backwards);
        return;
    }
    // Tab on the last stop, or Backtab on the first, leaves the page.
    if (backwards ? it == stops.begin() : it + 1 == stops.end()) {
        leavePage(backwards);
        return;
    }
    focusStop(backwards ? *(it - 1) : *(it + 1));
}

// A control reached with Tab is scrolled into sight first: typing into a box below the
// visible part of a long page would otherwise go on unseen.
void HtmlWindow::focusStop(QWidget* stop) {
    scrollIntoSight(stop);
    stop->setFocus(Qt::TabFocusReason);
}

void HtmlWindow::scrollIntoSight(QWidget* control) {
    const QRect r = control->geometry();
    // The geometry is in viewport coordinates. A control past the far edge scrolls until its end
    // plus 4 shows, and one before the near edge until its start less 4 shows. Example: a bottom
    // at 450 in a 400 pixel viewport scrolls by 55.
    const auto bring = [](QScrollBar* bar, int low, int high, int extent) {
        if (high >= extent)
            bar->setValue(bar->value() + high - extent + 1 + 4);
        else if (low < 0)
            bar->setValue(bar->value() + low - 4);
    };
    bring(verticalScrollBar(), r.top(), r.bottom(), viewport()->height());
    bring(horizontalScrollBar(), r.left(), r.right(), viewport()->width());
}

void HtmlWindow::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // Tab into the page window passes the focus to the first stop, and Backtab to the last. A page
    // with no stops keeps the focus while it can scroll, and otherwise hands the focus on.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) {
        const std::vector<QWidget*> stops = tabStops();
        if (!stops.empty()) {
            (event->reason() == Qt::BacktabFocusReason ? stops.back() : stops.front())
                ->setFocus(event->reason());
        } else if (verticalScrollBar()->maximum() == 0) {
            leavePage(event->reason() == Qt::BacktabFocusReason);
        }
    }
}

void HtmlWindow::leavePage(bool backwards) {
    // A host that handles the next-control message moves the focus itself, and a nonzero answer
    // means it did. The wparam is 1 for backwards.
    if (pf::sendMessage(host(), WM_NEXTDLGCTL, backwards ? 1 : 0, 0))
        return;
    // The next window of the window's focus chain that is not part of the page; the chain
    // comes back to the page when there is none.
    QWidget* w = this;
    for (;;) {
        w = backwards ? w->previousInFocusChain() : w->nextInFocusChain();
        if (!w || w == this)
            return;
        // Widgets inside the page, or in another top-level window, are passed over.
        if (isAncestorOf(w) || w->window() != window())
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible() &&
            !w->focusProxy()) {
            w->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            return;
        }
    }
}

pf::LRESULT HtmlWindow::onMessage(unsigned msg, pf::WPARAM wparam, pf::LPARAM lparam) {
    switch (msg) {
    case pf::UM_MOVE_FIELD: {
        // A wparam of 0 means forwards and 1 means backwards. Any other value is refused with 0.
        if (wparam > 1)
            return 0;
        auto* from = reinterpret_cast<QWidget*>(lparam);
        const std::vector<QWidget*> stops = tabStops();
        // A sender that is not one of this page's stops starts the move from the first or last
        // stop.
        const bool inside = std::find(stops.begin(), stops.end(), from) != stops.end();
        moveFocus(inside ? from : nullptr, wparam == 1);
        return 1;
    }
    case pf::UM_COMMIT_FIELD:
        // A wparam of 1 has the commit clear the copy's open flag. The result is CommitField's 1
        // or 0.
        return CommitField(wparam == 1, reinterpret_cast<QWidget*>(lparam));
    case pf::UM_ENTRY_ERROR: {
        // A key the field editor refused: its message under the focused editor.
        auto* field = reinterpret_cast<CField*>(lparam);
        QWidget* editor = QApplication::focusWidget();
        if (field && editor && isAncestorOf(editor))
            m_balloonWnd->ShowEntryError(editor, field, int(wparam), true);
        return 1;
    }
    case pf::UM_MIRROR_TEXT:
        // From the field editor's own mirror (the bound edit reports it itself).
        return 0;
    case pf::UM_GET_FIELD_REF:
        return CFieldEdit::PackFieldRef(pageFieldRef());
    case pf::UM_SET_EDIT_TEXT:
        // A null text pointer sets an empty text.
        return setEditText(wparam ? reinterpret_cast<const char*>(wparam) : "") ? 1 : 0;
    case CFieldEdit::kWmCommand:
        // Only the line-item details command is handled here, and only when showDetails can act.
        // Everything else goes on to the host.
        if (wparam == pf::WPARAM(qv::cmd::AddLineItemDetails) && showDetails())
            return 1;
        return pf::sendMessage(host(), msg, wparam, lparam);
    case CFieldEdit::kWmVScroll:
        // Any value other than page up scrolls a page down.
        scrollKey(wparam == CFieldEdit::kSbPageUp ? Qt::Key_PageUp : Qt::Key_PageDown);
        return 1;
    case pf::UM_PAINT_PAGE: {
        auto* dc = reinterpret_cast<pf::Dc*>(wparam);
        if (dc)
            drawPageBackground(*dc, viewport()->width(), viewport()->height(),
                               horizontalScrollBar()->value(), verticalScrollBar()->value());
        return 1;
    }
    default:
        return 0;
    }
}

// Lays the page out at the printed width and walks it in slices of one body height. Each block may
// move a slice's end to a break, and pages from first to last are drawn, numbered from 1. Returns
// the number of the last page reached, then restores the screen background and layout.
int HtmlWindow::PrintPage(pf::Dc& dc, int first, int last, const std::function<void()>& newPage) {
    if (m_doc.body().empty())
        return 0;
    const pf::Dc::DeviceInfo& info = dc.deviceInfo();
    const int dpiX = std::max(1, info.dpiX), dpiY = std::max(1, info.dpiY);
    // The page in 96-per-inch logical units.
    int pageW = std::max(200, info.width * 96 / dpiX);
    int pageH = std::max(200, info.height * 96 / dpiY);
    const int marginX = 50, top = 64, bottomMargin = 32;

    m_doc.setPrinting(true);
    const qv::Colour screenBg = m_doc.backgroundColour;
    m_doc.backgroundColour = qv::paletteRgb(255, 255, 255);
    pf::Dc measure;
    // The returned height is the whole printed document, which the loop below slices.
    const int height = m_doc.Layout(measure, pageW - 2 * marginX, 0);
    // Content wider than the page (a table's columns that cannot shrink further) would be cut
    // at its right edge: the page is drawn smaller instead, in proportion, so all of it shows.
    if (const int needed = m_doc.contentWidth() + 2 * marginX; needed > pageW) {
        // Example: content 1000 wide on a page 816 by 1056 needs 1100, so the height becomes 1423.
        // The 64-bit product keeps large sizes in range.
        pageH = int(std::int64_t(pageH) * needed / pageW);
        pageW = needed;
    }
    // The body height is what is left between the top of 64 and the bottom margin of 32.
    const int bodyH = pageH - top - bottomMargin;

    std::string header;
    if (m_headerKind != kNoHeader) {
        std::string names, ssn;
        headerNames(names, ssn);
        const std::string who = names + " (SSN: " + ssn + ")";
        std::string when;
        // The date and time are added unless the profile's Print DateTime entry is 0; the entry
        // defaults to 1.
        if (pf::Profile::app().getInt("Print", "DateTime", 1) != 0)
            when = " - " + pf::fromQt(QDateTime::currentDateTime().toString(
                               QStringLiteral("MM/dd/yy  hh:mm AP")));
        const std::string title = m_title.empty() ? m_doc.title : m_title;
        if (m_headerKind == kTitleAndNames)
            header = title + " - " + who + when;
        else if (m_headerKind == kNamesHeader)
            header = who + when;
        else
            header = title;
    }

    dc.setMapMode(pf::MM_ANISOTROPIC);
    dc.setWindowExt(pageW, pageH);
    dc.setViewportExt(std::max(1, info.width), std::max(1, info.height));
    int pageTop = 0;
    int page = 0;
    bool firstPrinted = true;
    // Pages before first are still sliced, so breaks and numbers match a full print, but they are
    // not drawn. Slicing stops after last.
    while (pageTop < height && page < last) {
        ++page;
        int pageEnd = pageTop + bodyH;
        for (const auto& b : m_doc.body()) {
            // Each block that crosses the slice may move pageEnd to a better break.
            if (b->bottom() > pageTop && b->top() < pageEnd)
                b->Paginate(pageTop, pageEnd);
        }
        // An end at or above the slice's top would never advance, so a full body height is used
        // instead.
        if (pageEnd <= pageTop)
            pageEnd = pageTop + bodyH;
        if (page >= first) {
            // Every printed page except the first starts a new device page.
            if (!firstPrinted && newPage)
                newPage();
            firstPrinted = false;
            const int saved = dc.saveDC();
            // Clipping to the slice leaves content below the break for the next page.
            dc.intersectClipRect({0, top, pageW, top + (pageEnd - pageTop)});
            m_doc.Draw(dc, {0, pageTop, pageW, pageEnd}, marginX, top - pageTop);
            dc.restoreDC(saved);
            dc.selectFont(
                {-12, pf::FW_BOLD, false, false, false, pf::DEFAULT_CHARSET, "Courier New"});
            dc.setTextColor(pf::RGB(0, 0, 0));
            dc.setBkMode(pf::TRANSPARENT);
            if (!header.empty()) {
                if (m_centredHeader) {
                    dc.setTextAlign(pf::TA_CENTER | pf::TA_TOP);
                    dc.textOut(pageW / 2, 40, header);
                } else {
                    dc.setTextAlign(pf::TA_LEFT | pf::TA_TOP);
                    dc.textOut(50, 40, header);
                }
            }
            if (m_pageNumbers) {
                dc.setTextAlign(pf::TA_RIGHT | pf::TA_TOP);
                dc.textOut(pageW - 50, 40, "Page " + std::to_string(page));
            }
            dc.setTextAlign(pf::TA_LEFT | pf::TA_TOP);
        }
        pageTop = pageEnd;
    }
    m_doc.setPrinting(false);
    m_doc.backgroundColour = screenBg;
    // Printing laid the page out at the page width, so the screen layout is built again.
    relayout();
    return page;
}

int HtmlWindow::PrintPage(QPagedPaintDevice* device, int first, int last, bool startDocument) {
    if (!device) {
        // Counting only: a Letter page at 96 pixels per inch, a quarter inch kept free on
        // each side; nothing is drawn.
        pf::Dc dc;
        pf::Dc::DeviceInfo letter;
        letter.width = 96 * 8;
        // This gives 768 by 1008 units.
        letter.height = 96 * 105 / 10;
        dc.setDeviceInfo(letter);
        return PrintPage(dc, first, last, nullptr);
    }
    QPainter painter(device);
    if (!painter.isActive())
        return 0; // the device refused the job (no driver, a file that cannot be written)
    pf::Dc dc(&painter);
    // Without startDocument, only the first page is printed.
    if (!startDocument)
        last = first;
    return PrintPage(dc, first, last, [device] { device->newPage(); });
}
