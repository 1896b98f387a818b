#include "Cp1252.h"

#include <QList>
#include <array>

namespace {

// 0x80..0x9F differ from Latin-1; 0 marks the five unassigned bytes.
constexpr std::array<char16_t, 32> HighTable = {
    0x20AC,
    0,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0,
    0x017D,
    0,
    0,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0,
    0x017E,
    0x0178,
};

char encodeChar(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (std::size_t i = 0; i < HighTable.size(); ++i) {
        if (HighTable[i] != 0 && HighTable[i] == c)
            return static_cast<char>(0x80 + i);
    }
    // The unassigned bytes come back as their C1 controls; keep the round trip.
    if (c >= 0x80 && c < 0xA0 && HighTable[c - 0x80] == 0)
        return static_cast<char>(c);
    return '?';
}

} // namespace

namespace Cp1252 {

QByteArray fromUnicode(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (char32_t c : text.toUcs4())
        out.append(encodeChar(c));
    return out;
}

QString toUnicode(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        if (u >= 0x80 && u < 0xA0) {
            const char16_t mapped = HighTable[u - 0x80];
            // Unassigned bytes: Windows maps them to the C1 control of the same value.
            out.append(QChar(mapped ? mapped : char16_t(u)));
        } else {
            out.append(QChar(char16_t(u)));
        }
    }
    return out;
}

QString unencodable(const QString &text)
{
    QString missing;
    for (char32_t c : text.toUcs4()) {
        if (c != U'?' && encodeChar(c) == '?') {
            // Not QString::fromUcs4, which takes U+FEFF for a byte-order mark and drops it.
            const auto one = QChar::fromUcs4(c);
            if (!missing.contains(QStringView(one)))
                missing += QStringView(one);
        }
    }
    return missing;
}

} // namespace Cp1252
