// What the three export writers share: walking a QString by code point,
// UTF-8 output, colours as text, and the line structure of a document.
// Internal to src/output.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>

namespace WriterSupport {

inline constexpr char32_t ReplacementCharacter = 0xFFFD;

// The code point at `index` and how many code units it takes; a lone
// surrogate reads as U+FFFD so that no writer emits invalid output.
inline char32_t codePointAt(const QChar* data, qsizetype index, qsizetype end, int* units)
{
    const char16_t unit = data[index].unicode();
    *units = 1;
    if (QChar::isHighSurrogate(unit)) {
        if (index + 1 < end && QChar::isLowSurrogate(data[index + 1].unicode())) {
            *units = 2;
            return QChar::surrogateToUcs4(unit, data[index + 1].unicode());
        }
        return ReplacementCharacter;
    }
    if (QChar::isLowSurrogate(unit))
        return ReplacementCharacter;
    return unit;
}

inline void appendUtf8(QByteArray& out, char32_t codePoint)
{
    if (codePoint < 0x80) {
        out.append(char(codePoint));
    } else if (codePoint < 0x800) {
        out.append(char(0xC0 | (codePoint >> 6)));
        out.append(char(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.append(char(0xE0 | (codePoint >> 12)));
        out.append(char(0x80 | ((codePoint >> 6) & 0x3F)));
        out.append(char(0x80 | (codePoint & 0x3F)));
    } else {
        out.append(char(0xF0 | (codePoint >> 18)));
        out.append(char(0x80 | ((codePoint >> 12) & 0x3F)));
        out.append(char(0x80 | ((codePoint >> 6) & 0x3F)));
        out.append(char(0x80 | (codePoint & 0x3F)));
    }
}

// "#rrggbb"
inline QByteArray htmlColour(const QColor& colour)
{
    return colour.name(QColor::HexRgb).toLatin1();
}

// A line break is CR LF, LF or a lone CR; `index` is at a CR or LF. Returns
// how many code units it takes.
inline int lineBreakLength(const QChar* data, qsizetype index, qsizetype end)
{
    if (data[index] == u'\r' && index + 1 < end && data[index + 1] == u'\n')
        return 2;
    return 1;
}

} // namespace WriterSupport
