#include "tallyfeed/ofxreader.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace tf {
namespace {

constexpr std::string_view kServiceErrorCode = "15500";
constexpr std::size_t kLongShortLength = 99; // the record's text holds 100 with its end
constexpr int kMaxWholeDigits = 12;          // below a trillion dollars

// The elements of a sale whose values may hold the digits 15500 without meaning the error.
constexpr std::array<std::string_view, 8> kSaleValueTags = {
    "<DTAQD>",     "<DTSALE>",  "<SECNAME>",  "<NUMSHRS>",
    "<COSTBASIS>", "<SALESPR>", "<FEDTAXWH>", "<LONGSHORT>"};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return out;
}

std::string_view trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// One character reference at text[0] ('&'); answers its length, 0 when it is none.
std::size_t decodeReference(std::string_view text, std::string& out) {
    static constexpr std::array<std::pair<std::string_view, char>, 5> kNamed = {
        {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}}};
    for (const auto& [name, c] : kNamed) {
        if (text.substr(0, name.size()) == name) {
            out += c;
            return name.size();
        }
    }
    if (text.size() < 4 || text[1] != '#')
        return 0;
    const bool hex = text[2] == 'x' || text[2] == 'X';
    std::size_t i = hex ? 3 : 2;
    unsigned value = 0;
    const std::size_t first = i;
    for (; i < text.size() && i < first + 6; ++i) {
        const char c = text[i];
        const int digit = isDigit(c)                               ? c - '0'
                          : hex && std::isxdigit((unsigned char)c) ? (std::tolower(c) - 'a' + 10)
                                                                   : -1;
        if (digit < 0)
            break;
        value = value * (hex ? 16 : 10) + unsigned(digit);
    }
    if (i == first || i >= text.size() || text[i] != ';')
        return 0;
    out += value < 256 ? char(value) : '?'; // the engine's text is single-byte
    return i + 1;
}

std::string decodeEntities(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '&') {
            if (const std::size_t n = decodeReference(text.substr(i), out)) {
                i += n;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

bool isValidDate(int year, int month, int day) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1)
        return false;
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return day <= (month == 2 && leap ? 29 : kDays[month - 1]);
}

int number(std::string_view digits) {
    int n = 0;
    for (char c : digits)
        n = n * 10 + (c - '0');
    return n;
}

// A Y/N element given as a flag: present means yes unless its value says no.
bool flagValue(const std::string& value) {
    const std::string v = upperAscii(value);
    return !(v == "N" || v == "NO" || v == "FALSE" || v == "0");
}

} // namespace

bool parseCents(std::string_view text, std::int64_t& cents) {
    text = trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    if (whole.empty() && fraction.empty())
        return false;
    if (int(whole.size()) > kMaxWholeDigits)
        return false;
    for (std::string_view part : {whole, fraction}) {
        for (char c : part) {
            if (!isDigit(c))
                return false;
        }
    }
    std::int64_t value = 0;
    for (char c : whole)
        value = value * 10 + (c - '0');
    for (std::size_t i = 0; i < 2; ++i)
        value = value * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
    if (fraction.size() > 2 && fraction[2] >= '5')
        ++value;
    cents = negative ? -value : value;
    return true;
}

void OfxReader::readLine(std::string_view line) {
    ++m_lines;
    if (!m_fault.empty() || done())
        return;
    if (!m_serviceError && holdsServiceError(line))
        m_serviceError = true;
    if (m_serviceError)
        collectMessage(line);
    else
        scanTags(line);
}

void OfxReader::finish() {
    if (!m_fault.empty())
        return;
    if (m_serviceError) {
        m_messageComplete = true;
        return;
    }
    if (m_lines == 0)
        setFault("The answer is empty.");
    else if (m_saleOpen)
        setFault("The answer ended inside a sale.");
    else if (!m_closed)
        setFault("The answer ended before its closing </OFX> tag.");
}

// The status code counts wherever it stands as a whole number, except as the value of one of
// a sale's own elements (a sale of $15,500 is no service error).
bool OfxReader::holdsServiceError(std::string_view line) const {
    const auto joins = [](char c) { return isDigit(c) || c == '.' || c == ','; };
    // The last '<' before the code, carried forward with the search so that a line of many
    // codes is read once, not once per code.
    std::size_t open = std::string_view::npos;
    std::size_t scanned = 0;
    for (std::size_t at = line.find(kServiceErrorCode); at != std::string_view::npos;
         at = line.find(kServiceErrorCode, at + 1)) {
        for (; scanned < at; ++scanned) {
            if (line[scanned] == '<')
                open = scanned;
        }
        const std::size_t end = at + kServiceErrorCode.size();
        if ((at > 0 && joins(line[at - 1])) || (end < line.size() && joins(line[end])))
            continue;
        if (open != std::string_view::npos) {
            const std::size_t close = line.find('>', open);
            if (close != std::string_view::npos && close < at) {
                const std::string tag = upperAscii(line.substr(open, close + 1 - open));
                bool saleValue = false;
                for (std::string_view t : kSaleValueTags)
                    saleValue = saleValue || tag == t;
                if (saleValue)
                    continue;
            }
        }
        return true;
    }
    return false;
}

// The message's tags are looked for only in what each line added (and the few characters
// before it a tag may start in), so that a long answer without them is read in linear time.
void OfxReader::collectMessage(std::string_view line) {
    static constexpr std::string_view kOpen = "<MESSAGE>", kClose = "</MESSAGE>";
    const std::size_t before = m_collected.size();
    if (!m_collected.empty())
        m_collected += "\r\n";
    m_collected.append(line);
    m_collectedUpper += upperAscii(std::string_view(m_collected).substr(before));
    const auto findFrom = [this, before](std::string_view tag, std::size_t from) {
        const std::size_t back = before > tag.size() ? before - tag.size() : 0;
        return m_collectedUpper.find(tag, std::max(from, back));
    };
    if (m_messageStart == std::string::npos) {
        const std::size_t open = findFrom(kOpen, 0);
        if (open == std::string::npos)
            return;
        m_messageStart = open + kOpen.size();
    }
    const std::size_t close = findFrom(kClose, m_messageStart);
    if (close == std::string::npos)
        return;
    m_message = std::string(
        trim(decodeEntities(m_collected.substr(m_messageStart, close - m_messageStart))));
    m_messageComplete = true;
    m_collected.clear();
    m_collectedUpper.clear();
}

void OfxReader::scanTags(std::string_view line) {
    std::size_t pos = 0;
    while (m_fault.empty()) {
        const std::size_t open = line.find('<', pos);
        if (open == std::string_view::npos)
            return;
        const std::size_t close = line.find('>', open + 1);
        const std::size_t next = line.find('<', open + 1);
        if (close == std::string_view::npos || next < close) {
            const std::size_t end = std::min(next, close);
            setFault("the tag \"" +
                     std::string(line.substr(open, std::min<std::size_t>(end - open, 40))) +
                     "\" is not closed.");
            return;
        }
        const std::size_t valueEnd = line.find('<', close + 1);
        const std::string_view value =
            line.substr(close + 1, valueEnd == std::string_view::npos ? std::string_view::npos
                                                                      : valueEnd - close - 1);
        takeTag({upperAscii(line.substr(open, close + 1 - open)),
                 std::string(trim(decodeEntities(value)))});
        pos = close + 1;
    }
}

void OfxReader::takeTag(const Tag& tag) {
    if (tag.name == "<PROCDET_V100>") {
        m_name.clear();
        if (m_saleOpen)
            m_sales.push_back(m_sale);
        m_sale = Sale{};
        m_saleOpen = true;
    } else if (tag.name == "</PROCDET_V100>") {
        if (m_saleOpen)
            m_sales.push_back(m_sale);
        m_saleOpen = false;
    } else if (tag.name == "</OFX>") {
        m_closed = true;
    } else if (m_saleOpen) {
        takeSaleTag(tag);
    }
}

void OfxReader::takeSaleTag(const Tag& tag) {
    const std::string& n = tag.name;
    if (n == "<DTAQD>")
        readDate(tag, m_sale.acquiredYear, m_sale.acquiredMonth, m_sale.acquiredDay);
    else if (n == "<DTSALE>")
        readDate(tag, m_sale.soldYear, m_sale.soldMonth, m_sale.soldDay);
    else if (n == "<DTVAR>")
        m_sale.acquiredVarious = flagValue(tag.value);
    else if (n == "<SECNAME>")
        setName(tag.value);
    else if (n == "<NUMSHRS>")
        setShares(tag.value);
    else if (n == "<COSTBASIS>")
        readAmount(tag, m_sale.basis);
    else if (n == "<SALESPR>")
        readAmount(tag, m_sale.salesPrice);
    else if (n == "<FEDTAXWH>")
        readAmount(tag, m_sale.withheld);
    else if (n == "<LONGSHORT>")
        m_sale.longShort = tag.value.substr(0, kLongShortLength);
    else if (n == "<WASHSALE>")
        m_sale.washSale = flagValue(tag.value);
}

// The symbol in parentheses when the name carries one, else the whole name; it follows the
// share count in the description as far as the description has room.
void OfxReader::setName(const std::string& value) {
    const std::size_t open = value.find('(');
    const std::size_t close = open == std::string::npos ? open : value.find(')', open);
    m_name = close == std::string::npos ? value : value.substr(open + 1, close - open - 1);
    std::string& d = m_sale.description;
    if (!d.empty() && d.size() + 1 < kDescriptionLength)
        d += ' ' + m_name.substr(0, kDescriptionLength - (d.size() + 1));
}

void OfxReader::setShares(const std::string& value) {
    // A count is doubtful when it is negative or has no digit other than zero ("-5", "0.00").
    const std::string_view count = trim(value);
    m_sale.sharesNotPositive = (!count.empty() && count.front() == '-') ||
                               (count.find_first_of("0123456789") != std::string_view::npos &&
                                count.find_first_of("123456789") == std::string_view::npos);
    std::string& d = m_sale.description;
    d = (value + "SH").substr(0, kDescriptionLength);
    if (!m_name.empty() && d.size() + 1 < kDescriptionLength)
        d += ' ' + m_name.substr(0, kDescriptionLength - (d.size() + 1));
}

// YYYYMMDD, optionally followed by the time of day the way OFX dates carry it.
void OfxReader::readDate(const Tag& tag, int& year, int& month, int& day) {
    const std::string& v = tag.value;
    bool digits = v.size() >= 8;
    for (std::size_t i = 0; digits && i < 8; ++i)
        digits = isDigit(v[i]);
    const std::string_view text(v);
    if (digits) {
        year = number(text.substr(0, 4));
        month = number(text.substr(4, 2));
        day = number(text.substr(6, 2));
    }
    if (!digits || !isValidDate(year, month, day))
        setFault(tag.name + " holds \"" + v.substr(0, 40) + "\", which is no date.");
}

void OfxReader::readAmount(const Tag& tag, std::int64_t& cents) {
    if (!parseCents(tag.value, cents))
        setFault(tag.name + " holds \"" + tag.value.substr(0, 40) + "\", which is no amount.");
}

void OfxReader::setFault(const std::string& what) {
    if (m_fault.empty())
        m_fault = m_lines ? "Line " + std::to_string(m_lines) + ": " + what : what;
}

} // namespace tf
