#include "platform/text.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>

namespace pf {
namespace {

// What the decoder makes of a byte it drops rather than translates.
constexpr char32_t kDropped = 0xFFFFFFFF;

// Windows-1252 is one byte a character: the decoder's answer for each byte, asked once, turns
// any text into Unicode without opening a converter, which costs more than most strings.
const std::array<char32_t, 256>& cp1252Table() {
    static const std::array<char32_t, 256> table = [] {
        std::array<char32_t, 256> t{};
        QStringDecoder decode("windows-1252");
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QString one = decode(QByteArrayView(&byte, 1));
            t[std::size_t(b)] = one.isEmpty() ? kDropped : one.at(0).unicode();
        }
        return t;
    }();
    return table;
}

} // namespace

QString toQt(const std::string& cp1252) {
    const std::array<char32_t, 256>& table = cp1252Table();
    QString text;
    text.reserve(qsizetype(cp1252.size()));
    for (const unsigned char byte : cp1252) {
        if (table[byte] != kDropped)
            text.append(QChar(char16_t(table[byte])));
    }
    return text;
}

std::string fromQt(const QString& text) {
    // Plain ASCII, the usual case, is the same in both.
    std::string ascii;
    ascii.reserve(std::size_t(text.size()));
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            QStringEncoder encode("windows-1252", QStringConverter::Flag::Default);
            const QByteArray bytes = encode(text);
            return std::string(bytes.constData(), std::size_t(bytes.size()));
        }
        ascii += char(c.unicode());
    }
    return ascii;
}

std::string upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return text;
}

std::string lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return text;
}

bool iequals(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = char(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = char(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

} // namespace pf
