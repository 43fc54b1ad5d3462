// The program's text is Windows-1252; the conversions to and from Qt's strings must give
// exactly what Qt's own converter gives, for every byte and for text mixing plain ASCII with
// the rest.
#include "platform/text.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <gtest/gtest.h>

#include <string>

namespace {

QString decoded(const std::string& bytes) {
    QStringDecoder decode("windows-1252");
    return decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

std::string encoded(const QString& text) {
    QStringEncoder encode("windows-1252", QStringConverter::Flag::Default);
    const QByteArray bytes = encode(text);
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

TEST(Text, Windows1252ConvertsAsQtsConverterDoes) {
    std::string every;
    for (int b = 0; b < 256; ++b)
        every += char(b);
    EXPECT_EQ(pf::toQt(every), decoded(every));
    for (const std::string& text : {std::string(), std::string("Form W-2 - Acme Tools"),
                                    std::string("Caf\xe9 \x80 5 \x93quoted\x94"),
                                    std::string("\x81\x8d\x8f\x90\x9d between")}) {
        EXPECT_EQ(pf::toQt(text), decoded(text)) << text;
        const QString unicode = decoded(text);
        EXPECT_EQ(pf::fromQt(unicode), encoded(unicode)) << text;
    }
    for (const QString& unicode : {QStringLiteral("plain"), QStringLiteral("\u20ac 12"),
                                   QStringLiteral("\u4e2d beyond the code page")})
        EXPECT_EQ(pf::fromQt(unicode), encoded(unicode));
}

} // namespace
