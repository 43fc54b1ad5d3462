/*
 * Turns page text into the document's blocks in one pass. A byte reader folds line ends to kCR and
 * tabs to spaces and skips comments. The tokenizer turns the current character m_ch into a token
 * id in m_tok, with text in m_text or attributes in m_attrs. Builder loops consume tokens and
 * append blocks to m_list, which points at the body, a table cell or a caption. The block being
 * filled waits in m_open until it is closed and adopted. The format stack, read through top(),
 * gives the format of new text. m_term counts the tokens that end nested loops.
 */
#include "html/parser/htmlparser.h"

#include "html/layout/dlistitem.h"
#include "html/layout/headingspace.h"
#include "html/layout/horzline.h"
#include "html/layout/htmltable.h"
#include "html/layout/imagemap.h"
#include "html/layout/olistitem.h"
#include "html/layout/page.h"
#include "html/layout/pageform.h"
#include "html/layout/paragraphspace.h"
#include "html/layout/preformated.h"
#include "html/layout/ulistitem.h"
#include "html/parser/htmldocument.h"
#include "html/parser/htmlexception.h"
#include "html/parser/parserhost.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>
#include <unordered_map>

using namespace qv;

namespace {

constexpr int kEof = 26;
// The single character advance delivers for every line end, whether CR, LF, CRLF or LFCR.
constexpr int kCR = 13;

// Maps an upper-case tag name to its start token id and, when the tag has one, its end token id.
struct TagEntry {
    const char* name;
    int start;
    int end; // -1: no end form
};

// Tokens come only from this table: a name missing here becomes tok::UNKNOWN, and the tags whose
// end is -1 have no end token, so </BR> is UNKNOWN too.
const TagEntry kTags[] = {
    {"HTML", 0, 10},
    {"TITLE", 1, 11},
    {"BODY", 2, 12},
    {"HEAD", 3, 13},
    {"B", 6, 7},
    {"I", 8, 9},
    {"H", 15, 16},
    {"EM", 17, 18},
    {"STRONG", 19, 20},
    {"U", 21, 22},
    {"CITE", 24, 26},
    {"VAR", 25, 27},
    {"TT", 29, 33},
    {"CODE", 30, 34},
    {"KBD", 31, 35},
    {"SAMP", 32, 36},
    {"OL", 37, 38},
    {"UL", 40, 41},
    {"DIR", 42, 43},
    {"MENU", 44, 45},
    {"DL", 46, 47},
    {"A", 60, 61},
    {"ADDRESS", 50, 51},
    {"BLOCKQUOTE", 52, 53},
    {"PRE", 54, 55},
    {"CENTER", 57, 58},
    {"TABLE", 75, 76},
    {"TD", 77, 78},
    {"TH", 81, 82},
    {"CAPTION", 90, 91},
    {"FORM", 99, 100},
    {"TEXTAREA", 106, 107},
    {"SELECT", 110, 111},
    {"OPTION", 112, 113},
    {"FONT", 116, 117},
    {"SUB", 122, 123},
    {"SUP", 124, 125},
    {"BIG", 128, 129},
    {"SMALL", 130, 131},
    {"P", 4, 5},
    {"MAP", 133, 134},
    {"FRAMESET", 142, 143},
    {"NOFRAMES", 146, 147},
    {"SCRIPT", 152, 153},
    {"DIV", 155, 156},
    {"S", 157, 158},
    {"STRIKE", 159, 160},
    {"TR", 79, 80},
    {"LI", 39, -1},
    {"BR", 14, -1},
    {"HR", 23, -1},
    {"DD", 48, -1},
    {"DT", 49, -1},
    {"IMG", 56, -1},
    {"BASE", 28, -1},
    {"BUTTON", 93, -1},
    {"INPUT", 94, -1},
    {"SELECTED", 114, -1},
    {"BASEFONT", 120, -1},
    {"AREA", 135, -1},
    {"FRAME", 144, -1},
    {"PAGE", 150, -1},
};

struct AttrEntry {
    const char* name;
    int id;
};

// Attribute names missing here get att::UNKNOWN but still keep their text and number in m_attrs.
const AttrEntry kAttrs[] = {
    {"HREF", 62},         {"NAME", 63},          {"SRC", 64},       {"ALT", 65},
    {"ALIGN", 66},        {"TEXT", 70},          {"BGCOLOR", 73},   {"LINK", 72},
    {"BACKGROUND", 74},   {"COLSPAN", 83},       {"ROWSPAN", 84},   {"BORDER", 85},
    {"CELLPADDING", 86},  {"CELLSPACING", 87},   {"VALIGN", 88},    {"WIDTH", 89},
    {"START", 92},        {"VALUE", 95},         {"TYPE", 96},      {"CHECKBOX", 97},
    {"RADIO", 98},        {"METHOD", 101},       {"ACTION", 102},   {"CHECKED", 103},
    {"SIZE", 104},        {"MAXLENGTH", 105},    {"COLS", 108},     {"ROWS", 109},
    {"MULTIPLE", 115},    {"SELECTED", 114},     {"FACE", 119},     {"COLOR", 118},
    {"TRANSP", 121},      {"CLEAR", 126},        {"ISMAP", 127},    {"BORDERCOLOR", 132},
    {"USEMAP", 139},      {"SHAPE", 136},        {"COORDS", 137},   {"NOHREF", 138},
    {"HEIGHT", 140},      {"PLAIN", 141},        {"TARGET", 145},   {"NORESIZE", 148},
    {"SCROLLING", 149},   {"HSPACE", 151},       {"LANGUAGE", 154}, {"FRAMEBORDER", 161},
    {"MARGINWIDTH", 162}, {"MARGINHEIGHT", 163}, {"FORM", 165},     {"FIELD", 166},
    {"COPY", 167},        {"INDEX", 168},        {"SCRIPT", 169},   {"CHILDFORM", 170},
    {"ROCOLOR", 171},     {"ROLLOVER", 172},     {"DISABLE", 173},  {"FOCUS", 174},
    {"SETFOCUS", 175},    {"TRANSPCOLOR", 176},  {"REG", 177},      {"DISABLED", 178},
};

// Every tag and attribute name is looked up by name; the first entry of a name wins.
template <typename Entry, std::size_t N>
std::unordered_map<std::string_view, const Entry*> indexByName(const Entry (&entries)[N]) {
    // The keys view the static name literals, so the index stays valid for the whole run;
    // try_emplace leaves an existing key alone.
    std::unordered_map<std::string_view, const Entry*> index;
    for (const Entry& e : entries)
        index.try_emplace(e.name, &e);
    return index;
}

const TagEntry* findTag(const std::string& name) {
    // Built once, on first use; since C++11 a function-local static is initialised only once, even
    // when the first calls run concurrently.
    static const auto index = indexByName(kTags);
    const auto it = index.find(name);
    // An empty or unknown name gives null, and readTag then makes tok::UNKNOWN.
    return it == index.end() ? nullptr : it->second;
}

const AttrEntry* findAttr(const std::string& name) {
    static const auto index = indexByName(kAttrs);
    const auto it = index.find(name);
    return it == index.end() ? nullptr : it->second;
}

// Latin-1 entity names from code 160 up; null where a code has no name.
const char* const kLatin1[] = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",
    "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn",
    "sup2",   "sup3",   "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",
    "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde",
    "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave",
    "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde",
    "Ouml",   nullptr,  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",
    "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil",
    "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",
    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   nullptr,  "oslash", "ugrave",
    "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};

// Names are case-sensitive: "Auml" and "auml" give different codes, and "AMP" is no entity.
int entityCode(const std::string& name) {
    if (name == "amp")
        return '&';
    if (name == "lt")
        return '<';
    if (name == "gt")
        return '>';
    if (name == "quot")
        return '"';
    if (name == "trade")
        return 153;
    // Index i of kLatin1 stands for code 160 + i; "copy" sits at index 9 and gives 169.
    for (int i = 0; i < 96; ++i) {
        if (kLatin1[i] && name == kLatin1[i])
            return 160 + i;
    }
    return -1;
}

bool isAlpha(int c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigit(int c) {
    return c >= '0' && c <= '9';
}
int toUpper(int c) {
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

// The decimal number at the start of `s` (optional sign), saturated to 32 bits.
std::int32_t leadingNumber(const std::string& s) {
    // Stops at the first non-digit, so "50%" gives 50 and "abc" gives 0.
    std::size_t i = 0;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        neg = s[i++] == '-';
    long long v = 0;
    while (i < s.size() && isDigit(s[i])) {
        v = v * 10 + (s[i++] - '0');
        // Clamping after each digit keeps v from overflowing; "-99999999999" gives -INT_MAX.
        if (v > INT_MAX)
            v = INT_MAX;
    }
    return std::int32_t(neg ? -v : v);
}

std::string trim(const std::string& s) {
    std::size_t a = 0, b = s.size();
    // Only ASCII spaces, tabs and line ends count as whitespace.
    auto ws = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (a < b && ws(s[a]))
        ++a;
    while (b > a && ws(s[b - 1]))
        --b;
    return s.substr(a, b - a);
}

std::string upperAscii(std::string s) {
    for (char& c : s)
        c = char(toUpper(static_cast<unsigned char>(c)));
    return s;
}

std::string lowerAscii(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return s;
}

// Only these tags replace m_attrs. The attributes of any other tag are read and dropped, so
// m_attrs still holds the list of the last tag named here, which later handlers read.
bool keepsAttributes(int id) {
    switch (id) {
    case tok::IMG:
    case tok::BASE:
    case tok::A:
    case tok::BODY:
    case tok::TD:
    case tok::TH:
    case tok::TR:
    case tok::TABLE:
    case tok::CAPTION:
    case tok::OL:
    case tok::UL:
    case tok::INPUT:
    case tok::FORM:
    case tok::TEXTAREA:
    case tok::SELECT:
    case tok::OPTION:
    case tok::P:
    case tok::FONT:
    case tok::BASEFONT:
    case tok::BR:
    case tok::H:
    case tok::MAP:
    case tok::AREA:
    case tok::HR:
    case tok::FRAME:
    case tok::FRAMESET:
    case tok::SCRIPT:
    case tok::DIV:
        return true;
    default:
        return false;
    }
}

// Point sizes for FONT SIZE 1 to 7, indexed by size - 1; the starting base size 3 picks 12 points.
const int kFontPoints[] = {8, 10, 12, 14, 18, 24, 36};

// Tokens that end a blockLoop inside a table: a new cell, row or caption, or the end of the table.
// Each of these lists ends with -1 for addTerms and removeTerms.
const int kCellTerms[] = {tok::TABLE_END, tok::TD,     tok::TR,      tok::TR_END,      tok::TH,
                          tok::TH_END,    tok::TD_END, tok::CAPTION, tok::CAPTION_END, -1};
// A CENTER or DIV body stops at either end tag, so </DIV> also ends a CENTER.
const int kCenterTerms[] = {tok::CENTER_END, tok::DIV_END, -1};
// A nested blockLoop inside a list stops at any list end or at end of input, and the list loop
// consumes that token.
const int kListTerms[] = {tok::OL_END, tok::UL_END,         tok::DIR_END,      tok::MENU_END,
                          tok::DL_END, tok::BLOCKQUOTE_END, tok::END_OF_INPUT, -1};

} // namespace

HtmlParser::HtmlParser(const ParserHost& host) : m_host(host) {}
HtmlParser::~HtmlParser() = default;

// ---------------------------------------------------------------------------------------
// Character reader

int HtmlParser::rawByte() {
    // One byte of pushback: advance peeks at the byte after a CR, LF or '<' and gets it back here
    // before reading on.
    if (m_pushed >= 0) {
        const int c = m_pushed;
        m_pushed = -1;
        return c;
    }
    // m_p points at unsigned char, so bytes above 127 stay positive and never match the -1 that
    // means nothing is pushed back.
    return m_p < m_end ? *m_p++ : kEof;
}

void HtmlParser::advance() {
    for (;;) {
        int c = rawByte();
        if (c == '\r' || c == '\n') {
            const int n = rawByte();
            // A CR LF or LF CR pair counts as one line end, and any other byte after it is pushed
            // back; "a\r\n\nb" gives a, kCR, kCR, b.
            if (!((c == '\r' && n == '\n') || (c == '\n' && n == '\r')))
                m_pushed = n;
            c = kCR;
        } else if (c == '\t') {
            c = ' ';
        } else if (c == '<') {
            const int n = rawByte();
            // Only "<!" starts a comment; otherwise the byte after '<' is pushed back so that
            // readTag sees it.
            if (n != '!') {
                m_pushed = n;
            } else {
                skipComment();
                continue; // the character after a comment is read as if it were not there
            }
        }
        m_ch = c;
        // m_ch keeps the original case for text, and m_up gives the upper-case form for tag and
        // attribute names.
        m_up = toUpper(c);
        return;
    }
}

void HtmlParser::skipComment() {
    // Called just after "<!". A "<!--" comment runs to "--", optional whitespace and then '>'; any
    // other "<!" form runs to the first '>'.
    int c = rawByte();
    if (c == '-') {
        c = rawByte();
        if (c == '-') {
            // Skip to "--", any spaces or line ends, then '>'.
            int dashes = 0;
            for (;;) {
                c = rawByte();
                if (c == kEof)
                    throw CHTMLException("Open Comment at End of HTML File");
                if (c == '-') {
                    ++dashes;
                    continue;
                }
                // After two or more dashes, whitespace may come before the '>'. "<!-- a -- >" ends
                // at that '>', while "<!-- a -- b -->" goes on past 'b' and ends at the final
                // "-->".
                if (dashes >= 2) {
                    while (c == ' ' || c == '\t' || c == '\r' || c == '\n')
                        c = rawByte();
                    if (c == '>')
                        return;
                    if (c == kEof)
                        throw CHTMLException("Open Comment at End of HTML File");
                    // A dash right after the skipped whitespace counts as the first dash of a new
                    // "--".
                    dashes = c == '-' ? 1 : 0;
                    continue;
                }
                dashes = 0;
            }
        }
    }
    // Also reached when "<!-" is followed by a non-dash: c already holds that byte, so "<!-x>"
    // ends at its '>'.
    while (c != '>') {
        // An unterminated comment throws; Parse reports the message through the host and throws it
        // on.
        if (c == kEof)
            throw CHTMLException("Open Comment at End of HTML File");
        c = rawByte();
    }
}

void HtmlParser::skipWhitespace() {
    // Tabs are already spaces, so only spaces and folded line ends need skipping.
    while (m_ch == ' ' || m_ch == kCR)
        advance();
}

// ---------------------------------------------------------------------------------------
// Tokenizer

void HtmlParser::nextToken() {
    // Dispatches on m_ch, which is always the first unconsumed character; each reader leaves m_ch
    // on the character after its token.
    m_text.clear();
    if (m_ch == kEof) {
        m_tok = tok::END_OF_INPUT;
    } else if (m_ch == '<') {
        readTag();
    } else if (m_ch == '&') {
        m_text = readEntity();
        m_tok = tok::TEXT;
    } else {
        readText();
    }
}

void HtmlParser::readTag() {
    advance();
    bool end = false;
    if (m_ch == '/') {
        end = true;
        advance();
    }
    std::string name;
    // The name is letters only, upper-cased and cut at 150 characters; in H1 it stops at the
    // digit, which the H case below reads as the level.
    while (isAlpha(m_ch)) {
        if (name.size() < 150)
            name += char(m_up);
        advance();
    }
    m_tok = tok::UNKNOWN;
    if (const TagEntry* t = findTag(name)) {
        // An end tag of a tag with no end form becomes tok::UNKNOWN, like any unknown name.
        if (!end)
            m_tok = t->start;
        else if (t->end >= 0)
            m_tok = t->end;
    }
    // A start or end H tag sets m_level from its digit, or to 0 when there is none, so </H2> after
    // <H1> adds the level-2 spacing.
    if (name == "H") {
        m_level = 0;
        if (m_ch >= '1' && m_ch <= '6') {
            m_level = m_ch - '0';
            advance();
        }
    }
    // End tags and tags outside keepsAttributes still have their attributes read so that parsing
    // reaches the '>', but m_attrs is left as it was.
    readAttributes(!end && keepsAttributes(m_tok));
    // Anything left before the '>', such as a stray quote or a '/', is skipped.
    while (m_ch != '>' && m_ch != kEof)
        advance();
    if (m_ch == '>')
        advance();
}

void HtmlParser::readAttributes(bool keep) {
    if (keep)
        m_attrs.clear();
    for (;;) {
        skipWhitespace();
        // Any non-letter, such as '>' or '/', ends the attribute list.
        if (!isAlpha(m_ch))
            return;
        std::string name;
        while (isAlpha(m_ch)) {
            if (name.size() < 150)
                name += char(m_up);
            advance();
        }
        HtmlAttribute attr;
        const AttrEntry* known = findAttr(name);
        attr.id = known ? known->id : att::UNKNOWN;
        // BORDER with no value means 1; num keeps this default when no '=' follows, and also after
        // a non-numeric unquoted value.
        attr.num = attr.id == att::BORDER ? 1 : 0;
        skipWhitespace();
        if (m_ch == '=') {
            advance();
            skipWhitespace();
            // Inside quotes, line ends are dropped and entities are decoded; the value is trimmed
            // and its leading number read, so WIDTH="50%" gives num 50 and text "50%".
            if (m_ch == '"' || m_ch == '\'') {
                const int quote = m_ch;
                advance();
                while (m_ch != quote && m_ch != kEof) {
                    if (m_ch == kCR) {
                        advance();
                    } else if (m_ch == '&') {
                        attr.text += readEntity();
                    } else {
                        attr.text += char(m_ch);
                        advance();
                    }
                }
                if (m_ch == quote)
                    advance();
                attr.text = trim(attr.text);
                attr.num = leadingNumber(attr.text);
            } else if (m_ch == '+' || m_ch == '-' || isDigit(m_ch)) {
                // An unquoted number stops at a space, a line end, '>' or '%'; a '%' after it,
                // even after spaces, is appended, so WIDTH=50 % gives text "50%".
                while (m_ch != ' ' && m_ch != kCR && m_ch != '>' && m_ch != '%' && m_ch != kEof) {
                    attr.text += char(m_ch);
                    advance();
                }
                skipWhitespace();
                attr.num = leadingNumber(attr.text);
                if (m_ch == '%') {
                    attr.text += '%';
                    advance();
                }
            } else {
                // Any other unquoted value runs to a space, a line end or '>', with entities left
                // as written.
                while (m_ch != ' ' && m_ch != kCR && m_ch != '>' && m_ch != kEof) {
                    attr.text += char(m_ch);
                    advance();
                }
            }
        }
        if (keep)
            m_attrs.push_back(std::move(attr));
    }
}

std::string HtmlParser::readEntity() {
    // Returns the text to show for the entity: the decoded character, or the source as written
    // when it cannot be decoded.
    advance(); // past '&'
    if (m_ch == '#') {
        advance();
        std::string digits;
        // At most four digits are read; a fifth sends back "&#" with the four, and the remaining
        // digits follow as ordinary text, so "&#12345;" shows as written.
        while (isDigit(m_ch) && digits.size() < 4) {
            digits += char(m_ch);
            advance();
        }
        if (isDigit(m_ch))
            return "&#" + digits; // a fifth digit: shown as written
        bool semicolon = false;
        if (m_ch == ';') {
            semicolon = true;
            advance();
        }
        if (!digits.empty()) {
            const int n = std::stoi(digits);
            // Only tab, line feed and codes 32 to 255 decode, and a tab becomes a space; "&#65;"
            // gives "A", while "&#7;" stays as written.
            if (n < 256 && (n == 9 || n == 10 || n >= 32))
                return std::string(1, n == 9 ? ' ' : char(n));
        }
        return "&#" + digits + (semicolon ? ";" : "");
    }
    std::string name;
    // A name is at most seven letters or digits; a longer run comes back as "&" plus those seven,
    // and the rest follows as text.
    while ((isAlpha(m_ch) || isDigit(m_ch)) && name.size() < 7) {
        name += char(m_ch);
        advance();
    }
    if (isAlpha(m_ch) || isDigit(m_ch))
        return "&" + name;
    bool semicolon = false;
    if (m_ch == ';') {
        semicolon = true;
        advance();
    }
    const int code = entityCode(name);
    // A known name decodes with or without ';', and codes from 128 up come back as one byte.
    if (code >= 0)
        return std::string(1, char(code));
    // An unknown name keeps its ';', so "&foo;" shows exactly as written.
    return "&" + name + (semicolon ? ";" : "");
}

void HtmlParser::readText() {
    // At most 100 characters go into one TEXT token, so longer text arrives as several tokens.
    while (m_text.size() < 100) {
        const int c = m_ch;
        // Text stops at markup characters and control bytes; a kCR is not a stop.
        if (c == '&' || c == '<' || c == '>' || (c < 32 && c != kCR))
            break;
        // While m_keepWhitespace is false, each run of spaces and line ends becomes a single
        // space.
        if (!m_keepWhitespace && (c == ' ' || c == kCR)) {
            m_text += ' ';
            while (m_ch == ' ' || m_ch == kCR)
                advance();
            continue;
        }
        m_text += char(c);
        advance();
    }
    if (!m_text.empty()) {
        m_tok = tok::TEXT;
    } else {
        // A character that starts no text, such as a lone '>' or a control byte, becomes a
        // one-character CHAR token, so the builder loops always move on.
        m_tok = tok::CHAR;
        m_text = std::string(1, char(m_ch));
        advance();
    }
}

// ---------------------------------------------------------------------------------------
// Builder helpers

void HtmlParser::adopt(std::unique_ptr<CSectionBase> block) {
    // m_list decides where the block goes: the body, a table cell or a caption.
    m_list->push_back(std::move(block));
}

void HtmlParser::closeBlock() {
    // The open block joins the end of the list, so blocks appear in the order in which they were
    // closed.
    if (m_open)
        adopt(std::move(m_open));
}

void HtmlParser::openSection(int align) {
    closeBlock();
    // The new section starts with the current format, style and vertical position, and with the
    // current link only while a link is open.
    m_open = std::make_unique<CSection>(m_doc, align, top(), m_linkOpen ? m_link : LinkState{},
                                        m_style, m_vpos);
    m_open->setDepth(m_depth);
}

template <class T, class... Args>
void HtmlParser::openItem(Args&&... args) {
    closeBlock();
    // List items take m_align and any extra arguments, such as depth, number and type, after the
    // common ones.
    m_open = std::make_unique<T>(m_doc, m_align, top(), m_linkOpen ? m_link : LinkState{}, m_style,
                                 m_vpos, std::forward<Args>(args)...);
}

CSection& HtmlParser::openBlock() {
    // Text, images and controls go into the open block; when a previous close left none, a plain
    // section is opened at m_align.
    if (!m_open)
        openSection(m_align);
    return *m_open;
}

bool HtmlParser::pushFormat(const TextFormat& f) {
    // The base entry at index 0 is not counted, so at most kMaxPushedFormats entries sit above it;
    // when the stack is full, the push is refused and false is returned.
    if (int(m_formats.size()) - 1 >= kMaxPushedFormats)
        return false;
    m_formats.push_back(f);
    // Each change is recorded as a format run in the open block, so text added next uses it.
    markFormat();
    return true;
}

void HtmlParser::popFormat() {
    // The base entry is never popped, so unbalanced end tags cannot empty the stack.
    if (m_formats.size() > 1) {
        m_formats.pop_back();
        markFormat();
    }
}

void HtmlParser::markFormat() {
    // With no open block nothing is recorded; the next openSection starts with top() anyway.
    if (m_open)
        m_open->markFormat(top(), m_style, m_vpos);
}

void HtmlParser::endLink() {
    if (!m_linkOpen)
        return;
    // Undoes startLink: it clears the link, pops the link's format entry and records an empty link
    // in the open block.
    m_linkOpen = false;
    m_link = {};
    popFormat();
    if (m_open)
        m_open->markLink({});
}

void HtmlParser::addTerms(const int* ids) {
    // These are counts rather than flags, so nested tables or CENTERs each add their own share,
    // and removeTerms takes back only that share.
    for (; *ids >= 0; ++ids)
        ++m_term[*ids];
}

void HtmlParser::removeTerms(const int* ids) {
    for (; *ids >= 0; ++ids) {
        // A count never goes below zero, even if the lists were not balanced.
        if (m_term[*ids] > 0)
            --m_term[*ids];
    }
}

bool HtmlParser::listEnd(int t) const {
    // Any list end tag ends the current list, whatever kind of list opened it.
    return t == tok::OL_END || t == tok::UL_END || t == tok::DIR_END || t == tok::MENU_END ||
           t == tok::DL_END || t == tok::BLOCKQUOTE_END;
}

int HtmlParser::alignAttr(int def) const {
    if (const HtmlAttribute* a = findAttribute(m_attrs, att::ALIGN)) {
        // Matching ignores case; a missing or unknown ALIGN returns def, so ALIGN=justify keeps
        // the current alignment.
        const std::string v = lowerAscii(a->text);
        if (v == "left")
            return kAlignLeft;
        if (v == "center")
            return kAlignCenter;
        if (v == "right")
            return kAlignRight;
    }
    return def;
}

// ---------------------------------------------------------------------------------------
// Builder

void HtmlParser::Parse(HtmlDocument& document, std::map<std::string, CSectionBase*>& anchors,
                       const char* text, std::size_t length) {
    // All parser state is reset here, so one parser can parse several documents in turn.
    m_doc = &document;
    m_anchors = &anchors;
    m_list = &document.body();
    m_p = reinterpret_cast<const unsigned char*>(text);
    m_end = m_p + length;
    m_pushed = -1;
    m_keepWhitespace = false;
    // With m_term all zero, the outermost loop ends only at end of input or at BODY_END.
    std::fill(std::begin(m_term), std::end(m_term), 0);
    m_formats.clear();
    TextFormat base;
    base.face = document.proportionalFace;
    // The base format also resets the document's text colour, which BODY TEXT may change later.
    base.colour = document.textColour = document.defaultTextColour;
    base.style = document.defaultStyle;
    base.setSize(12, document.textScale());
    m_formats.push_back(base);
    m_style = 0;
    m_vpos = kNormal;
    m_align = kAlignLeft;
    // Base size 3 picks 12 points from kFontPoints for relative FONT sizes.
    m_baseSize = 3;
    m_link = {};
    m_linkOpen = false;
    m_linkCount = 0;
    m_form = nullptr;
    m_map.reset();
    m_attrs.clear();
    m_depth = 0;
    m_nesting = 0;
    m_open.reset();
    try {
        // A section is open from the start, so text before BODY already has a block.
        openSection(m_align);
        // The first character must be read before the first token, because the tokenizer looks
        // only at m_ch.
        advance();
        nextToken();
        blockLoop(true);
        // Points m_list at the body again, so the last open block joins the body.
        m_list = &document.body();
        closeBlock();
    } catch (const std::exception& e) {
        // Parser state is released before the host shows the message; the exception then goes on
        // to the caller.
        m_open.reset();
        m_formats.clear();
        m_attrs.clear();
        m_link = {};
        m_map.reset();
        m_host.showError(e.what());
        throw;
    }
    m_formats.clear();
    m_attrs.clear();
    m_link = {};
    m_linkOpen = false;
    m_map.reset();
}

// The main dispatch loop, also run nested for CENTER and DIV, table cells and blocks inside lists.
// It returns at end of input, at BODY_END only when outermost, or at a token that an enclosing
// construct counts in m_term, leaving that token for the caller.
void HtmlParser::blockLoop(bool outermost) {
    for (;;) {
        const int t = m_tok;
        if (t == tok::END_OF_INPUT)
            return;
        if (outermost && t == tok::BODY_END)
            return;
        // Handlers consume their own tokens; a token that no handler takes and no terminator
        // claims is skipped.
        if (handleBlock(t) || handleInline(t))
            continue;
        if (m_term[t] > 0)
            return;
        nextToken();
    }
}

bool HtmlParser::handleBlock(int t) {
    switch (t) {
    case tok::TITLE:
        // Joins the TEXT tokens that follow, and appending stops once the title reaches 4096
        // bytes; the first non-text token, such as </TITLE>, is left for the loop.
        m_doc->title.clear();
        nextToken();
        while (m_tok == tok::TEXT) {
            if (m_doc->title.size() < 4096)
                m_doc->title += m_text;
            nextToken();
        }
        return true;
    case tok::BODY:
        // BODY attributes count only while the current list is still empty; a BODY tag after
        // content only has its token consumed.
        if (m_list->empty()) {
            for (const HtmlAttribute& a : m_attrs) {
                const Colour c = a.id == att::TEXT || a.id == att::LINK || a.id == att::BGCOLOR
                                     ? parseColour(a.text)
                                     : kNoColour;
                if (a.id == att::TEXT && c != kNoColour) {
                    m_doc->textColour = c;
                    // TEXT also recolours the top format, so text that follows uses the page's
                    // text colour.
                    m_formats.back().colour = c;
                } else if (a.id == att::LINK && c != kNoColour) {
                    m_doc->linkColour = c;
                } else if (a.id == att::BGCOLOR && c != kNoColour) {
                    m_doc->backgroundColour = c;
                } else if (a.id == att::BACKGROUND) {
                    m_doc->backgroundImage = a.text;
                }
            }
            // The block opened before BODY is dropped unless an anchor or link already
            // points at it.
            bool referenced = false;
            for (const auto& [name, block] : *m_anchors)
                referenced = referenced || block == m_open.get();
            for (const HtmlDocument::LinkInfo& l : m_doc->links)
                referenced = referenced || l.block == m_open.get();
            if (!referenced)
                m_open.reset();
            // If the earlier block was kept, openSection closes it into the list before opening
            // the new one.
            openSection(m_align);
        }
        nextToken();
        return true;
    case tok::OL:
    case tok::UL:
    case tok::DIR:
    case tok::MENU:
    case tok::DL:
    case tok::BLOCKQUOTE:
        // At the nesting limit the tag is not handled here; blockLoop skips it, and its content
        // flows into the current block.
        if (m_nesting >= kMaxNesting)
            return false;
        closeBlock();
        listLoop(t, 1);
        return true;
    case tok::CENTER:
    case tok::DIV:
        if (m_nesting >= kMaxNesting)
            return false;
        parseCenter(t);
        return true;
    case tok::HR:
        closeBlock();
        // HR is in keepsAttributes, so m_attrs holds the HR's own attributes here.
        adopt(std::make_unique<CHorzLine>(m_doc, m_attrs));
        nextToken();
        return true;
    case tok::TABLE:
        if (m_nesting >= kMaxNesting)
            return false;
        parseTable();
        return true;
    case tok::BASE:
        // A later BASE overrides an earlier one for each attribute it gives.
        for (const HtmlAttribute& a : m_attrs) {
            if (a.id == att::HREF)
                m_doc->baseHref = a.text;
            else if (a.id == att::TARGET)
                m_doc->baseTarget = a.text;
        }
        nextToken();
        return true;
    default:
        return false;
    }
}

bool HtmlParser::handleInline(int t) {
    switch (t) {
    case tok::TEXT:
        openBlock().AddText(m_text);
        nextToken();
        return true;
    case tok::P:
    case tok::P_END:
        parseParagraph();
        return true;
    case tok::BR:
        parseBreak();
        return true;
    case tok::IMG:
        // An image records the number of the open link, or 0 when no link is open.
        openBlock().addImage(m_attrs, m_linkOpen ? m_link.number : 0);
        nextToken();
        return true;
    case tok::INPUT:
    case tok::SELECT:
    case tok::TEXTAREA:
        addControl(t);
        return true;
    case tok::PAGE:
        closeBlock();
        // The open block is closed first, so the CPage block stands on its own between blocks.
        adopt(std::make_unique<CPage>(m_doc));
        nextToken();
        return true;
    case tok::PRE:
        parsePre();
        return true;
    case tok::SCRIPT:
        parseScript();
        return true;
    default:
        return handleStyle(t) || handleFormat(t) || handleLinkOrForm(t);
    }
}

// The style switches and the vertical position; they change no pushed format.
bool HtmlParser::handleStyle(int t) {
    switch (t) {
    case tok::B:
    case tok::STRONG:
    case tok::I:
    case tok::EM:
    case tok::CITE:
    case tok::VAR:
    case tok::U:
    case tok::S:
    case tok::STRIKE:
        // Style bits form one set, not a stack: in <B><B>x</B>y, the y is no longer bold.
        m_style = std::uint16_t(m_style | styleFlag(t));
        break;
    case tok::B_END:
    case tok::STRONG_END:
    case tok::I_END:
    case tok::EM_END:
    case tok::CITE_END:
    case tok::VAR_END:
    case tok::U_END:
    case tok::S_END:
    case tok::STRIKE_END:
        m_style = std::uint16_t(m_style & ~styleFlag(t));
        break;
    case tok::SUB:
    case tok::SUP:
    case tok::SUB_END:
    case tok::SUP_END:
        // SUB and SUP replace each other rather than nest, and any of their end tags returns to
        // normal.
        m_vpos = t == tok::SUB ? kSubscript : t == tok::SUP ? kSuperscript : kNormal;
        break;
    default:
        return false;
    }
    // The top format is unchanged; only the style or vertical position recorded with it changes,
    // starting a new run.
    markFormat();
    nextToken();
    return true;
}

// Tags that push or pop an entry of the format stack.
bool HtmlParser::handleFormat(int t) {
    switch (t) {
    case tok::H:
        openHeading();
        break;
    case tok::H_END:
        closeHeading();
        break;
    case tok::TT:
    case tok::CODE:
    case tok::KBD:
    case tok::SAMP: {
        // A fixed face at 10 points; TT, CODE, KBD and SAMP end tags pop it, and so do FONT, BIG
        // and SMALL end tags.
        TextFormat f = top();
        f.face = m_doc->fixedFace;
        f.fixed = true;
        f.setSize(10, m_doc->textScale());
        pushFormat(f);
        break;
    }
    case tok::TT_END:
    case tok::CODE_END:
    case tok::KBD_END:
    case tok::SAMP_END:
    case tok::FONT_END:
    case tok::BIG_END:
    case tok::SMALL_END:
        popFormat();
        break;
    case tok::FONT:
        applyFont();
        break;
    case tok::BASEFONT:
        applyBaseFont();
        break;
    case tok::BIG:
    case tok::SMALL:
        stepFontSize(t == tok::BIG ? 1 : -1);
        break;
    case tok::ADDRESS: {
        // ADDRESS gives its italic text a block of its own, and ADDRESS_END closes that block
        // before it pops the format.
        closeBlock();
        TextFormat f = top();
        f.style |= kItalic;
        pushFormat(f);
        openSection(m_align);
        break;
    }
    case tok::ADDRESS_END:
        closeBlock();
        popFormat();
        break;
    default:
        return false;
    }
    nextToken();
    return true;
}

// Links, anchors, forms and image maps.
bool HtmlParser::handleLinkOrForm(int t) {
    switch (t) {
    case tok::A:
        parseAnchor();
        break;
    case tok::A_END:
        endLink();
        break;
    case tok::FORM:
        // The document owns the form, and the controls that follow join it until FORM_END.
        m_doc->forms.push_back(std::make_unique<PageForm>(m_attrs));
        m_form = m_doc->forms.back().get();
        break;
    case tok::FORM_END:
        m_form = nullptr;
        break;
    case tok::MAP:
        // The map name is trimmed and upper-cased; areas fill this map until MAP_END.
        m_map = std::make_unique<ImageMap>(upperAscii(trim(attributeText(att::NAME))));
        break;
    case tok::AREA:
        // AREA outside a MAP is ignored.
        if (m_map)
            m_map->addArea(m_attrs, m_linkCount);
        break;
    case tok::MAP_END:
        finishMap();
        break;
    default:
        return false;
    }
    nextToken();
    return true;
}

std::uint16_t HtmlParser::styleFlag(int t) {
    switch (t) {
    case tok::I:
    case tok::EM:
    case tok::CITE:
    case tok::VAR:
    case tok::I_END:
    case tok::EM_END:
    case tok::CITE_END:
    case tok::VAR_END:
        return kItalic;
    case tok::U:
    case tok::U_END:
        return kUnderline;
    case tok::S:
    case tok::STRIKE:
    case tok::S_END:
    case tok::STRIKE_END:
        return kStrike;
    default:
        // Only B, STRONG and their end tags reach here from handleStyle, so the default means
        // bold.
        return kBold;
    }
}

void HtmlParser::parseBreak() {
    // The line after the break keeps the alignment of the block it breaks, which may differ from
    // m_align, for example inside a heading with ALIGN.
    const int align = m_open ? m_open->alignment() : m_align;
    CSection& block = openBlock();
    if (block.empty())
        block.AddText(" "); // an empty line keeps the height of its format
    openSection(align);
    if (const HtmlAttribute* a = findAttribute(m_attrs, att::CLEAR)) {
        const std::string v = lowerAscii(a->text);
        // CLEAR maps left to 1, right to 2, all or both to 3 and anything else to 0, and is set on
        // the block of the new line.
        m_open->setClear(v == "left" ? 1 : v == "right" ? 2 : v == "all" || v == "both" ? 3 : 0);
    }
    nextToken();
}

void HtmlParser::openHeading() {
    // At the format limit the heading tag is ignored entirely: no spacing and no new block.
    if (int(m_formats.size()) - 1 >= kMaxPushedFormats)
        return;
    // Point sizes for H1 to H6.
    static const int kHeading[] = {24, 18, 15, 12, 10, 8};
    const int level = m_level;
    // ALIGN is read before the block closes and applies only to the heading's block, since m_align
    // stays unchanged.
    const int align = alignAttr(m_align);
    closeBlock();
    TextFormat f = top();
    if (level >= 1 && level <= 6) {
        // A heading of level 1 to 6 is bold with the size from the table; an H with no level keeps
        // its style and takes 12 points.
        f.setSize(kHeading[level - 1], m_doc->textScale());
        f.style |= kBold;
    } else {
        f.setSize(12, m_doc->textScale());
    }
    // Pushed directly rather than through pushFormat: no block is open to mark, and openSection
    // below starts with this format.
    m_formats.push_back(f);
    adopt(std::make_unique<CHeadingSpace>(m_doc, level));
    openSection(align);
}

void HtmlParser::closeHeading() {
    if (m_formats.size() > 1) {
        // Adds spacing after the heading using the end tag's level and leaves no block open, so
        // the next text opens a section with the restored format.
        closeBlock();
        adopt(std::make_unique<CHeadingSpace>(m_doc, m_level));
        m_formats.pop_back();
    }
}

// SIZE of FONT and BASEFONT: a signed value is relative to the base size.
int HtmlParser::sizeIndex(const HtmlAttribute& a) const {
    int size = a.num;
    if (!a.text.empty() && (a.text[0] == '+' || a.text[0] == '-'))
        size = m_baseSize + std::clamp(a.num, -100, 100);
    return std::clamp(size, 1, 7);
}

void HtmlParser::applyFont() {
    // All attributes go into one new entry pushed once, so a single FONT_END undoes them together.
    TextFormat f = top();
    for (const HtmlAttribute& a : m_attrs) {
        if (a.id == att::COLOR) {
            const Colour c = parseColour(a.text);
            if (c != kNoColour)
                f.colour = c;
        } else if (a.id == att::SIZE) {
            f.setSize(kFontPoints[sizeIndex(a) - 1], m_doc->textScale());
        } else if (a.id == att::FACE) {
            // Only the first face of a comma-separated list is used; an empty face leaves the
            // current face as it is.
            const std::string face = trim(a.text.substr(0, a.text.find(',')));
            if (!face.empty()) {
                f.face = face;
                f.fixed = false;
            }
        }
    }
    pushFormat(f);
}

void HtmlParser::applyBaseFont() {
    const HtmlAttribute* a = findAttribute(m_attrs, att::SIZE);
    if (!a)
        return;
    // m_baseSize always changes here, which affects later relative FONT sizes.
    m_baseSize = sizeIndex(*a);
    // Only a BASEFONT before any content changes the text that follows; it stays pushed.
    if (m_list == &m_doc->body() && m_list->empty()) {
        TextFormat f = top();
        f.setSize(kFontPoints[m_baseSize - 1], m_doc->textScale());
        pushFormat(f);
    }
}

// BIG and SMALL move one step in the size table; a size outside the table stays.
void HtmlParser::stepFontSize(int step) {
    const int* p = std::find(std::begin(kFontPoints), std::end(kFontPoints), top().size);
    const int i = int(p - std::begin(kFontPoints));
    // A size with no exact entry in the table, or a step past either end, pushes nothing.
    if (p == std::end(kFontPoints) || i + step < 0 || i + step > 6)
        return;
    TextFormat f = top();
    f.setSize(kFontPoints[i + step], m_doc->textScale());
    pushFormat(f);
}

void HtmlParser::parseAnchor() {
    const AttributeList attrs = m_attrs;
    for (const HtmlAttribute& a : attrs) {
        // One tag may carry both HREF and NAME. A NAME maps its upper-cased name to the block open
        // at that point, opening one if needed, and a later anchor with the same name replaces it.
        if (a.id == att::HREF && !a.text.empty())
            startLink(attrs, a.text);
        else if (a.id == att::NAME && !a.text.empty())
            (*m_anchors)[upperAscii(a.text)] = &openBlock();
    }
}

void HtmlParser::startLink(const AttributeList& attrs, const std::string& href) {
    // A new link ends any open one first, so links never nest.
    endLink();
    // Link numbers count from 1 in document order.
    m_link = {href, {}, ++m_linkCount};
    // REG takes precedence over TARGET: with REG, a non-empty online setting from the host
    // replaces the URL, and TARGET is ignored.
    if (const HtmlAttribute* reg = findAttribute(attrs, att::REG)) {
        const std::string url = m_host.onlineSetting(reg->text);
        if (!url.empty())
            m_link.url = url;
    } else if (const HtmlAttribute* target = findAttribute(attrs, att::TARGET)) {
        m_link.target = target->text;
    }
    TextFormat f = top();
    f.style |= kUnderline;
    f.colour = m_doc->linkColour;
    m_linkOpen = true;
    CSection& block = openBlock();
    if (int(m_formats.size()) - 1 < kMaxPushedFormats)
        m_formats.push_back(f);
    else
        m_formats.push_back(top()); // keeps the pop of the end tag balanced
    block.markFormat(top(), m_style, m_vpos);
    block.markLink(m_link);
    // The block is the one that holds the link's start, so a focus window can find it.
    m_doc->links.push_back({m_link.url, m_link.number, &block, false, m_doc->controls().size()});
}

// A finished map joins the document; its first URL gets the one link window of the map.
void HtmlParser::finishMap() {
    if (!m_map)
        return;
    // Only the first area's URL gets a LinkInfo, with that area's link number, and it is tied to
    // the block open at MAP_END.
    if (!m_map->areas().empty() && !m_map->areas().front().url.empty()) {
        m_doc->links.push_back({m_map->areas().front().url, m_map->areas().front().link,
                                &openBlock(), true, m_doc->controls().size()});
    }
    m_doc->imageMaps.push_back(std::move(m_map));
}

std::string HtmlParser::attributeText(int id) const {
    const HtmlAttribute* a = findAttribute(m_attrs, id);
    return a ? a->text : std::string();
}

void HtmlParser::parseParagraph() {
    // P and /P both end the block and add paragraph spacing, and a run of them adds one spacing;
    // each P's ALIGN sets m_align for everything after, not only this paragraph.
    closeBlock();
    adopt(std::make_unique<CParagraphSpace>(m_doc));
    while (m_tok == tok::P || m_tok == tok::P_END) {
        if (m_tok == tok::P)
            m_align = alignAttr(m_align);
        nextToken();
    }
    openSection(m_align);
}

void HtmlParser::parseCenter(int t) {
    // The nesting count is shared with lists and tables, so deep nesting of any of them stops at
    // kMaxNesting.
    ++m_nesting;
    closeBlock();
    const int saved = m_align;
    // A DIV with no ALIGN keeps the current alignment.
    m_align = t == tok::CENTER ? kAlignCenter : alignAttr(m_align);
    openSection(m_align);
    nextToken();
    addTerms(kCenterTerms);
    blockLoop(false);
    removeTerms(kCenterTerms);
    closeBlock();
    // The alignment from before the CENTER or DIV comes back, and a fresh section starts at it.
    m_align = saved;
    openSection(m_align);
    // The end tag is consumed only when it is what stopped the loop; end of input or an outer
    // terminator stays for the caller.
    if (m_tok == tok::CENTER_END || m_tok == tok::DIV_END)
        nextToken();
    --m_nesting;
}

void HtmlParser::listLoop(int t, int depth) {
    ++m_nesting;
    const int savedDepth = m_depth;
    m_depth = depth;
    int number = 1;
    char type = '1';
    bool plain = false;
    if (t == tok::OL) {
        // A negative START keeps 1; TYPE keeps only its first character, so TYPE=A gives 'A'.
        if (const HtmlAttribute* a = findAttribute(m_attrs, att::START)) {
            if (a->num >= 0)
                number = a->num;
        }
        if (const HtmlAttribute* a = findAttribute(m_attrs, att::TYPE)) {
            if (!a->text.empty())
                type = a->text[0];
        }
    } else if (t == tok::UL) {
        plain = findAttribute(m_attrs, att::PLAIN) != nullptr;
    }
    closeBlock();
    nextToken();
    for (;;) {
        const int k = m_tok;
        if (k == tok::END_OF_INPUT)
            break;
        if (listEnd(k)) {
            nextToken();
            break;
        }
        if (k == tok::LI) {
            if (t == tok::OL) {
                openItem<COListItem>(depth, number, type);
                // The number stops at INT_MAX instead of wrapping.
                if (number < INT_MAX)
                    ++number;
            } else {
                openItem<CUListItem>(depth);
                static_cast<CUListItem*>(m_open.get())->setPlain(plain);
            }
            nextToken();
            // A P right after LI is dropped, so it adds no paragraph spacing inside the item.
            if (m_tok == tok::P)
                nextToken();
        } else if (k == tok::DD || k == tok::DT) {
            // DD is indented at the list's depth, and DT one level less, but never below 0.
            openItem<CDListItem>(k == tok::DD ? depth : std::max(0, depth - 1));
            nextToken();
        } else if (k == tok::OL || k == tok::UL || k == tok::DIR || k == tok::MENU ||
                   k == tok::DL) {
            // Past the nesting limit, a nested list tag is dropped and its items join the current
            // list.
            if (m_nesting >= kMaxNesting) {
                nextToken();
                continue;
            }
            closeBlock();
            listLoop(k, depth + 1);
            m_depth = depth;
        } else if (k == tok::HR) {
            closeBlock();
            adopt(std::make_unique<CHorzLine>(m_doc, m_attrs));
            nextToken();
        } else if (k == tok::TABLE) {
            if (m_nesting >= kMaxNesting) {
                nextToken();
                continue;
            }
            parseTable();
        } else if (k == tok::BLOCKQUOTE || k == tok::CENTER || k == tok::DIV) {
            if (m_nesting >= kMaxNesting) {
                nextToken();
                continue;
            }
            // The BLOCKQUOTE, CENTER or DIV token is not consumed here; blockLoop receives it and
            // handles it itself, then stops at the next list end or end of input for this loop to
            // take.
            addTerms(kListTerms);
            blockLoop(false);
            removeTerms(kListTerms);
        } else if (handleInline(k)) {
            continue;
        } else if (m_term[k] > 0) {
            break;
        } else {
            nextToken();
        }
    }
    closeBlock();
    m_depth = savedDepth;
    --m_nesting;
}

void HtmlParser::parseTable() {
    ++m_nesting;
    closeBlock();
    // The table is adopted before its cells are parsed, so it stands in the list where TABLE
    // appeared; each cell's content fills a list the table holds.
    auto owned = std::make_unique<CHTMLTable>(m_doc, m_attrs, m_depth, m_align);
    CHTMLTable* table = owned.get();
    adopt(std::move(owned));
    SectionList* const savedList = m_list;
    const int savedAlign = m_align;
    const int savedDepth = m_depth;
    // The cell terminators stay counted for the whole table, so every blockLoop inside a cell
    // stops at the next TD, TR, TH, CAPTION or table end.
    addTerms(kCellTerms);
    nextToken();
    auto runCell = [&](SectionList& list, int align) {
        // Each cell starts at depth 0 with its own alignment, and format entries pushed inside the
        // cell are dropped at its end, so unclosed tags do not reach later cells.
        const std::size_t savedFormats = m_formats.size();
        const int linkBefore = m_linkOpen ? m_link.number : 0;
        m_list = &list;
        m_depth = 0;
        m_align = align;
        openSection(m_align);
        blockLoop(false);
        closeBlock();
        // A link opened in the cell ends with it: the cell drops its formats, the link's
        // among them, so a later end tag must not pop a format from outside the cell.
        if (m_linkOpen && m_link.number != linkBefore) {
            m_linkOpen = false;
            m_link = {};
        }
        m_formats.resize(std::min(savedFormats, m_formats.size()));
        m_list = savedList;
    };
    for (;;) {
        const int k = m_tok;
        if (k == tok::END_OF_INPUT)
            break;
        if (k == tok::TABLE_END) {
            nextToken();
            break;
        }
        if (k == tok::TR) {
            table->beginRow(m_attrs);
            nextToken();
        } else if (k == tok::TD || k == tok::TH) {
            CHTMLTable::Cell& cell = table->beginCell(k == tok::TH, m_attrs);
            nextToken();
            // A P right after TD or TH may set the cell's alignment through its ALIGN.
            if (m_tok == tok::P) {
                cell.align = alignAttr(cell.align);
                nextToken();
            }
            if (k == tok::TH) {
                TextFormat f = top();
                f.style |= kBold;
                // The header cell's bold entry is pushed outside runCell and removed after it.
                const std::size_t savedFormats = m_formats.size();
                pushFormat(f);
                runCell(cell.content, cell.align);
                m_formats.resize(std::min(savedFormats, m_formats.size()));
            } else {
                runCell(cell.content, cell.align);
            }
        } else if (k == tok::CAPTION) {
            SectionList& caption = table->beginCaption(m_attrs);
            nextToken();
            runCell(caption, kAlignCenter);
        } else {
            // Any other token between cells, including text outside every cell, is dropped.
            nextToken();
        }
    }
    removeTerms(kCellTerms);
    m_list = savedList;
    m_align = savedAlign;
    m_depth = savedDepth;
    --m_nesting;
}

void HtmlParser::parsePre() {
    // Reads raw characters rather than tokens, so tags inside stay as text and entities are not
    // decoded; each source line becomes a preformatted block of its own.
    closeBlock();
    TextFormat f = top();
    f.face = m_doc->fixedFace;
    f.fixed = true;
    f.setSize(10, m_doc->textScale());
    const bool pushed = pushFormat(f);
    // Like openSection, but it makes a CPreformated block at the current list depth.
    auto open = [&] {
        m_open = std::make_unique<CPreformated>(m_doc, m_align, top(),
                                                m_linkOpen ? m_link : LinkState{}, m_style, m_vpos);
        m_open->setDepth(m_depth);
    };
    open();
    m_keepWhitespace = true;
    std::string line;
    for (;;) {
        if (m_ch == kEof)
            break;
        // Each line end closes the block of the current line and opens the next, so an empty line
        // still gives an empty block.
        if (m_ch == kCR) {
            m_open->AddText(line);
            line.clear();
            closeBlock();
            open();
            advance();
            continue;
        }
        line += char(m_ch);
        advance();
        // The block ends at a case-insensitive "</PRE>" once its '>' is read, and those six
        // characters are cut from the line.
        if (line.size() >= 6 && line[line.size() - 6] == '<' && line[line.size() - 5] == '/' &&
            toUpper(line[line.size() - 4]) == 'P' && toUpper(line[line.size() - 3]) == 'R' &&
            toUpper(line[line.size() - 2]) == 'E' && line.back() == '>') {
            line.resize(line.size() - 6);
            break;
        }
        if (line.size() > 200) {
            // The last five characters stay behind: they may be the start of an end tag
            // that the next characters complete.
            const std::size_t keep = 5;
            m_open->AddText(line.substr(0, line.size() - keep));
            line.erase(0, line.size() - keep);
        }
    }
    if (!line.empty())
        m_open->AddText(line);
    closeBlock();
    m_keepWhitespace = false;
    // Only a format that was pushed is popped, so a full stack leaves the outer format in place.
    if (pushed)
        popFormat();
    // m_ch is already past "</PRE>", so the next token starts right there.
    nextToken();
}

void HtmlParser::parseScript() {
    // Skips everything up to "</SCRIPT>", matched in any case with no space before the '>'; at
    // most seven letters and slashes are read after each '<'.
    for (;;) {
        if (m_ch == kEof)
            break;
        if (m_ch != '<') {
            advance();
            continue;
        }
        advance();
        std::string word;
        while (word.size() < 7 && (isAlpha(m_ch) || m_ch == '/')) {
            word += char(m_up);
            advance();
        }
        if (m_ch == '>' && word == "/SCRIPT") {
            advance();
            break;
        }
    }
    nextToken();
}

void HtmlParser::addControl(int t) {
    // The block is opened before the control is made, so the control lands in the current line.
    CSection& block = openBlock();
    // A control outside any FORM gets a form built from the control's own attributes; that form
    // stays current for later controls until FORM_END.
    if (!m_form) {
        m_doc->forms.push_back(std::make_unique<PageForm>(m_attrs));
        m_form = m_doc->forms.back().get();
    }
    std::unique_ptr<CFormControl> made = CFormControl::create(t, m_doc, m_form, m_attrs);
    if (!made) {
        // A field that takes no control on a page.
        nextToken();
        return;
    }
    TextFormat before = top();
    // The text format in force before the control, with the style bits merged in.
    before.style |= m_style;
    made->setTextBefore(before);
    // The form takes ownership and hands back a pointer, which the document lists in page order.
    CFormControl* control = m_form->add(std::move(made));
    m_doc->addControl(control);
    // An INPUT of type image stands in the text as an image carrying the open link number; any
    // other control goes into the text only when it is visible.
    if (t == tok::INPUT && control->type() == "image")
        block.addImage(m_attrs, m_linkOpen ? m_link.number : 0);
    else if (control->visible())
        block.addControl(control);
    // SELECT and TEXTAREA read their content up to their end tags; any other control only consumes
    // its own tag.
    if (t == tok::SELECT) {
        parseSelect(control);
    } else if (t == tok::TEXTAREA) {
        parseTextArea(control);
    } else {
        nextToken();
    }
}

void HtmlParser::parseSelect(CFormControl* control) {
    // The text of an option is the TEXT tokens after OPTION, up to the next OPTION, /OPTION or
    // /SELECT; its VALUE and SELECTED come from the OPTION tag.
    nextToken();
    bool inOption = false;
    std::string text, value;
    bool selected = false;
    auto finish = [&] {
        if (inOption) {
            const std::string t = trim(text);
            // An option whose trimmed text is empty is not added.
            if (!t.empty())
                control->addOption(t, value, selected);
        }
        text.clear();
    };
    for (;;) {
        if (m_tok == tok::END_OF_INPUT)
            break;
        if (m_tok == tok::SELECT_END) {
            nextToken();
            break;
        }
        if (m_tok == tok::OPTION || m_tok == tok::OPTION_END) {
            finish();
            // After /OPTION, text is ignored until the next OPTION.
            inOption = m_tok == tok::OPTION;
            if (inOption) {
                const HtmlAttribute* v = findAttribute(m_attrs, att::VALUE);
                value = v ? v->text : std::string();
                selected = findAttribute(m_attrs, att::SELECTED) != nullptr;
            }
        } else if (m_tok == tok::TEXT && inOption && text.size() < 4096) {
            text += m_text;
        }
        nextToken();
    }
    finish();
    // Called once, after all options are in.
    control->textComplete();
}

void HtmlParser::parseTextArea(CFormControl* control) {
    // Reads raw characters up to "</textarea" in any case; other tags stay in the text, and each
    // line end gives one line.
    std::string line;
    for (;;) {
        if (m_ch == kEof)
            break;
        if (m_ch == kCR) {
            control->addLine(line);
            line.clear();
            advance();
            continue;
        }
        if (m_ch == '<') {
            std::string word = "<";
            advance();
            // The word after '<' is cut at 64 bytes and ends at a space, so "</textarea >" still
            // matches.
            while (m_ch != ' ' && m_ch != kCR && m_ch != '>' && m_ch != kEof && word.size() < 64) {
                word += char(m_ch);
                advance();
            }
            if (lowerAscii(word) == "</textarea") {
                while (m_ch != '>' && m_ch != kEof)
                    advance();
                if (m_ch == '>')
                    advance();
                break;
            }
            line += word;
            continue;
        }
        line += char(m_ch);
        advance();
    }
    // A last line without a line end is added too, but an empty one is not.
    if (!line.empty())
        control->addLine(line);
    control->textComplete();
    // m_ch is past the end tag, so the next token starts right after it.
    nextToken();
}
