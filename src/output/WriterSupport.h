// What the three export writers share: the one walk over a styled text
// (runs of one look, code points, line breaks), UTF-8 output and colours as
// text. Internal to src/output.
#pragma once

#include "documents/StyledText.h"
#include "platform/Utf8Text.h"

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <array>
#include <cstring>

namespace WriterSupport {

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
        return Utf8Text::Replacement;
    }
    if (QChar::isLowSurrogate(unit))
        return Utf8Text::Replacement;
    return unit;
}

// An output buffer written through a pointer: the writers emit millions of
// small pieces, which QByteArray's appends would each check and grow.
class ByteSink {
public:
    explicit ByteSink(qsizetype reserve)
    {
        m_data.resize(std::max<qsizetype>(reserve, 64));
        m_at = m_data.data();
        m_end = m_at + m_data.size();
    }

    ByteSink& put(char ch)
    {
        if (m_at == m_end)
            grow(1);
        *m_at++ = ch;
        return *this;
    }
    ByteSink& put(const char* bytes, qsizetype length)
    {
        if (m_end - m_at < length)
            grow(length);
        std::memcpy(m_at, bytes, size_t(length));
        m_at += length;
        return *this;
    }
    template <std::size_t N>
    ByteSink& put(const char (&literal)[N])
    {
        return put(literal, qsizetype(N - 1));
    }
    ByteSink& put(const QByteArray& bytes) { return put(bytes.constData(), bytes.size()); }

    QByteArray take()
    {
        m_data.truncate(m_at - m_data.data());
        QByteArray result = std::move(m_data);
        m_data = QByteArray();
        m_at = m_end = nullptr;
        return result;
    }

private:
    void grow(qsizetype needed)
    {
        const qsizetype used = m_at - m_data.data();
        m_data.resize(std::max(m_data.size() * 2, used + needed));
        m_at = m_data.data() + used;
        m_end = m_data.data() + m_data.size();
    }

    QByteArray m_data;
    char* m_at = nullptr;
    char* m_end = nullptr;
};

inline void appendUtf8(ByteSink& out, char32_t codePoint)
{
    char bytes[4];
    const int length = Utf8Text::encode(codePoint, bytes);
    for (int i = 0; i < length; ++i)
        out.put(bytes[i]);
}

inline void appendUtf8(QByteArray& out, char32_t codePoint)
{
    char bytes[4];
    out.append(bytes, Utf8Text::encode(codePoint, bytes));
}

// "#rrggbb"
inline QByteArray htmlColour(const QColor& colour)
{
    return colour.name(QColor::HexRgb).toLatin1();
}

// Calls `visit(codePoint)` for every code point of `text`, in order.
template <typename Visit>
void forEachCodePoint(QStringView text, Visit&& visit)
{
    const QChar* data = text.data();
    const qsizetype end = text.size();
    for (qsizetype i = 0; i < end;) {
        int units = 1;
        visit(codePointAt(data, i, end, &units));
        i += units;
    }
}

// Which style numbers occur in `text`: a writer declares a look (a class, a
// colour) only for those.
inline std::array<bool, 256> stylesUsed(const StyledText& text)
{
    std::array<bool, 256> used{};
    for (const char style : text.styles)
        used[static_cast<unsigned char>(style)] = true;
    return used;
}

// The walk over a styled text that every writer makes. For each run of one
// look (StyledText::forEachRun), in order, `writer` gets:
//   startRun(style)    the style number of the run's first character;
//   character(code)    each character but the line breaks, as a code point
//                      (a lone surrogate as U+FFFD);
//   lineBreak()        once for each line break, CR LF, LF or a lone CR,
//                      also when the LF of a CR LF starts the next run;
//   endRun().
template <typename Writer>
void walkStyledText(const StyledText& text, Writer& writer)
{
    const QChar* data = text.text.constData();
    text.forEachRun([&](qsizetype start, qsizetype length, const StyleFormat&) {
        writer.startRun(text.styleAt(start));
        const qsizetype end = start + length;
        for (qsizetype i = start; i < end;) {
            int units = 1;
            const char32_t codePoint = codePointAt(data, i, end, &units);
            if (codePoint == '\r' || (codePoint == '\n' && (i == 0 || data[i - 1] != u'\r')))
                writer.lineBreak();
            else if (codePoint != '\n')
                writer.character(codePoint);
            i += units;
        }
        writer.endRun();
    });
}

} // namespace WriterSupport
