/*
 * Holds a parsed page and works on it. Layout stacks the body blocks through layoutList; Draw and
 * HitTestLink walk them in top-to-bottom order; PlaceControls forwards to each block. Link URLs
 * come from plain links or from image map areas. Images load once per name, and the cache also
 * remembers names that failed. drawFrame picks bevel colours from the print and background state,
 * and parseColour and the list helpers are shared with the parser and with tables.
 */
#include "html/parser/htmldocument.h"

#include "core/programbitmaps.h"
#include "html/layout/floatmargins.h"
#include "platform/dc.h"
#include "platform/text.h"

#include <QFile>
#include <QImage>

#include <algorithm>

HtmlDocument::HtmlDocument() = default;
HtmlDocument::~HtmlDocument() = default;

// Empties everything a parse wrote and resets the text colour to the default; the faces, scale,
// image folder, window and return context are left as the window set them.
void HtmlDocument::clear() {
    anchors.clear();
    links.clear();
    m_body.clear();
    imageMaps.clear();
    initialFocus = nullptr;
    focusCopy = nullptr;
    focusField = 0;
    m_controls.clear();
    // m_controls is emptied before the forms that own those controls are destroyed, so the list
    // never holds pointers to destroyed controls.
    forms.clear();
    m_images.clear();
    title.clear();
    backgroundImage.clear();
    baseHref.clear();
    baseTarget.clear();
    textColour = defaultTextColour;
    m_contentWidth = m_contentHeight = 0;
    m_focusedLink = 0;
}

int HtmlDocument::Layout(pf::Dc& dc, int width, int top) {
    int widest = 0;
    // A width below 1 is laid out as 1 so the blocks always get a positive span.
    const int bottom = qv::layoutList(m_body, dc, top, 0, std::max(width, 1), &widest);
    // The content width is the widest reach of any block, but at least the given width when the
    // body has blocks; a table reaching 800 on a 600-wide page gives 800.
    m_contentWidth = std::max(widest, m_body.empty() ? 0 : width);
    m_contentHeight = bottom - top;
    return m_contentHeight;
}

void HtmlDocument::Draw(pf::Dc& dc, const pf::Rect& visible, int dx, int dy) {
    for (auto& block : m_body) {
        // Blocks lie in top-to-bottom order, so those ending above the view are skipped and the
        // loop stops at the first one starting below it.
        if (block->bottom() < visible.top)
            continue;
        if (block->top() > visible.bottom)
            break;
        block->Draw(dc, visible, dx, dy);
    }
}

int HtmlDocument::HitTestLink(int x, int y, pf::Point* where) const {
    for (const auto& block : m_body) {
        // Only blocks whose vertical span holds y are asked; the first positive number wins, and a
        // block answering 0 or -1 lets the search go on.
        if (y >= block->top() && y < block->bottom()) {
            const int link = block->HitTestLink(x, y, where);
            if (link > 0)
                return link;
        }
    }
    return -1;
}

void HtmlDocument::PlaceControls(int dx, int dy) {
    for (auto& block : m_body)
        block->PlaceControls(dx, dy);
}

const ImageMap* HtmlDocument::findMap(const std::string& name) const {
    for (const auto& m : imageMaps) {
        if (m->name() == name)
            return m.get();
    }
    return nullptr;
}

std::string HtmlDocument::linkUrl(int number) const {
    for (const LinkInfo& l : links) {
        // Plain links are searched first; entries made for image maps are skipped here because
        // their URLs are found through the map areas below.
        if (l.number == number && !l.isMap)
            return l.url;
    }
    for (const auto& m : imageMaps) {
        for (const ImageMap::Area& a : m->areas()) {
            if (a.link == number)
                return a.url;
        }
    }
    return {};
}

const QImage* HtmlDocument::image(const std::string& name) {
    // Only spaces are trimmed, and the key is upper-cased, so "a.bmp" and " A.BMP " share one
    // cache entry.
    std::string trimmed = name;
    while (!trimmed.empty() && trimmed.front() == ' ')
        trimmed.erase(trimmed.begin());
    while (!trimmed.empty() && trimmed.back() == ' ')
        trimmed.pop_back();
    const std::string key = pf::upper(trimmed);
    auto it = m_images.find(key);
    // A cached null stands for a failed load and is returned without trying again.
    if (it != m_images.end())
        return it->second.get();
    auto img = std::make_unique<QImage>();
    // A dot counts only after the first character, so a name like ".x" is tried only as a
    // resource, never as a file.
    const bool hasDot = trimmed.find('.', 1) != std::string::npos;
    auto tryFile = [&](const std::string& path) {
        // The file must exist before QImage::load is tried on it.
        return !path.empty() && QFile::exists(pf::toQt(path)) && img->load(pf::toQt(path));
    };
    auto tryResource = [&](const std::string& res) {
        // The program's own bitmaps, at one device pixel per page pixel.
        *img = qv::programImage(res);
        if (!img->isNull())
            return true;
        // After the program images come the Qt resources under :/bitmaps/ with the name as given,
        // first with .bmp and then with .png.
        for (const char* ext : {".bmp", ".png"}) {
            if (img->load(QStringLiteral(":/bitmaps/") + pf::toQt(res) + QString::fromLatin1(ext)))
                return true;
        }
        return false;
    };
    bool ok = false;
    if (hasDot) {
        // A relative name is also tried inside imageFolder after the name as given; a name
        // starting with '/' is not.
        ok = tryFile(trimmed) ||
             (!imageFolder.empty() && trimmed.front() != '/' && tryFile(imageFolder + trimmed));
    }
    if (!ok && !key.empty())
        ok = tryResource(key);
    if (!ok && hasDot) {
        // A path whose file name is a resource name with an extension finds that resource.
        const std::size_t dot = key.rfind('.');
        std::size_t start = dot;
        // Scans back from the last dot over upper-case letters, digits, spaces and underscores, so
        // "PICS/LOGO_2.BMP" gives the resource name "LOGO_2".
        while (start > 0) {
            const char c = key[start - 1];
            if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '_'))
                break;
            --start;
        }
        // dot > start means at least one such character was found; "PICS/.BMP" gives none and
        // nothing more is tried.
        if (dot > start)
            ok = tryResource(key.substr(start, dot - start));
    }
    // img may hold a partial result from a failed attempt; only a success with a non-null image is
    // kept.
    if (!ok || img->isNull())
        img.reset();
    const QImage* result = img.get();
    // The entry is stored whether it holds an image or null, so each name is loaded at most once
    // per page.
    m_images[key] = std::move(img);
    return result;
}

void HtmlDocument::drawFrame(pf::Dc& dc, const pf::Rect& r, bool sunken) const {
    pf::COLORREF shadow = pf::RGB(128, 128, 128);
    pf::COLORREF light = pf::RGB(255, 255, 255);
    // The light edge is grey instead of white when printing or when the page background is white.
    if (m_printing || (backgroundColour & 0xFFFFFF) == 0xFFFFFF)
        light = pf::RGB(192, 192, 192);
    // On a device with one bit per pixel, both edges are drawn black.
    if (m_printing && dc.deviceCaps(pf::BITSPIXEL) == 1)
        shadow = light = pf::RGB(0, 0, 0);
    // A sunken frame is dark at the top and left and light at the bottom and right; a raised frame
    // is the reverse.
    const pf::COLORREF tl = sunken ? shadow : light;
    const pf::COLORREF br = sunken ? light : shadow;
    if (r.empty())
        return;
    // The top-left lines use tl and the bottom-right lines use br, each drawn one pixel inside the
    // right and bottom edges; the old pen is restored afterwards.
    const pf::Pen old = dc.selectPen({pf::PS_SOLID, 1, tl});
    dc.moveTo(r.left, r.bottom - 1);
    dc.lineTo(r.left, r.top);
    dc.lineTo(r.right - 1, r.top);
    dc.selectPen({pf::PS_SOLID, 1, br});
    dc.lineTo(r.right - 1, r.bottom - 1);
    dc.lineTo(r.left, r.bottom - 1);
    dc.selectPen(old);
}

namespace qv {

Colour parseColour(const std::string& value) {
    struct Named {
        const char* name;
        int r, g, b;
    };
    static const Named kNames[] = {
        {"BLACK", 0, 0, 0},       {"SILVER", 192, 192, 192}, {"MAROON", 128, 0, 0},
        {"RED", 255, 0, 0},       {"GREEN", 0, 128, 0},      {"LIME", 0, 255, 0},
        {"OLIVE", 128, 128, 0},   {"YELLOW", 255, 255, 0},   {"NAVY", 0, 0, 128},
        {"BLUE", 0, 0, 255},      {"PURPLE", 128, 0, 128},   {"FUCHSIA", 255, 0, 255},
        {"TEAL", 0, 128, 128},    {"AQUA", 0, 255, 255},     {"GRAY", 128, 128, 128},
        {"WHITE", 255, 255, 255},
    };
    // An empty value gives kNoColour, which BODY and FONT treat as no change.
    if (value.empty())
        return kNoColour;
    const std::string up = pf::upper(value);
    for (const Named& n : kNames) {
        // Names match case-insensitively through the upper-cased copy; "navy" gives 0, 0, 128.
        if (up == n.name)
            return paletteRgb(n.r, n.g, n.b);
    }
    // Without a '#' the whole value is read as hex; with one, reading starts after the first '#',
    // so "x#FF0000" is red.
    const std::size_t hash = up.find('#');
    const std::string rest = hash == std::string::npos ? up : up.substr(hash + 1);
    unsigned long v = 0;
    std::size_t digits = 0;
    for (char c : rest) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            break;
        // Reading stops at the first non-hex character and keeps only the last 32 bits; "#FF8000"
        // gives 0xFF8000.
        v = ((v << 4) | unsigned(d)) & 0xFFFFFFFFul;
        ++digits;
    }
    // A value with no hex digit at all, such as "#" or "none", gives kNoColour.
    if (digits == 0)
        return kNoColour;
    // The low 24 bits are red, green and blue, so a short value fills from the right: "abc" gives
    // red 0, green 10, blue 188.
    return paletteRgb(int((v >> 16) & 255), int((v >> 8) & 255), int(v & 255));
}

int layoutList(SectionList& list, pf::Dc& dc, int top, int left, int right, int* widest) {
    // Each call gets fresh float margins spanning left to right, so floats in one list do not
    // affect another.
    FloatMargins margins(left, right);
    int y = top;
    int reach = left;
    for (auto& block : list) {
        // Each block is placed at the running y, and the height it returns moves y down for the
        // next block.
        y += block->Layout(dc, y, margins);
        reach = std::max(reach, block->extentRight());
    }
    // A float that ends lower than the last block extends the list's bottom.
    y = std::max(y, margins.lowestBottom());
    if (widest)
        *widest = reach - left;
    return y;
}

void minMaxOfList(SectionList& list, pf::Dc& dc, int& minimum, int& maximum) {
    // Blocks stack vertically, so the list needs the largest minimum and the largest maximum of
    // any block.
    minimum = maximum = 0;
    for (auto& block : list) {
        int mn = 0, mx = 0;
        block->GetMinMaxWidth(dc, mn, mx);
        minimum = std::max(minimum, mn);
        maximum = std::max(maximum, mx);
    }
}

} // namespace qv
