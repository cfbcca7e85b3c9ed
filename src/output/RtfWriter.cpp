#include "output/RtfWriter.h"

#include "output/WriterSupport.h"

#include <array>
#include <cmath>

namespace {

using namespace WriterSupport;

// One UTF-16 code unit as "\uN?": RTF takes a signed 16-bit number, and the
// "?" is what a reader without Unicode shows (\uc1 says it is one byte).
void appendUnicodeEscape(ByteSink& out, char16_t unit)
{
    out.put("\\u").put(QByteArray::number(int(int16_t(unit)))).put('?');
}

void appendEscaped(ByteSink& out, const QString& text, qsizetype start, qsizetype length)
{
    const QChar* data = text.constData();
    const qsizetype end = start + length;
    for (qsizetype i = start; i < end;) {
        int units = 1;
        const char32_t codePoint = codePointAt(data, i, end, &units);
        switch (codePoint) {
        case '\\':
        case '{':
        case '}':
            out.put('\\').put(char(codePoint));
            break;
        case '\t':
            out.put("\\tab ");
            break;
        case '\r':
            out.put("\\par\n");
            break;
        case '\n':
            if (i == 0 || data[i - 1] != u'\r')
                out.put("\\par\n");
            break;
        default:
            if (codePoint >= 0x20 && codePoint < 0x7F) {
                out.put(char(codePoint));
            } else if (codePoint < 0x10000) {
                appendUnicodeEscape(out, char16_t(codePoint));
            } else {
                appendUnicodeEscape(out, QChar::highSurrogate(codePoint));
                appendUnicodeEscape(out, QChar::lowSurrogate(codePoint));
            }
        }
        i += units;
    }
}

QByteArray colourEntry(const QColor& colour)
{
    return "\\red" + QByteArray::number(colour.red()) + "\\green" + QByteArray::number(colour.green()) + "\\blue"
        + QByteArray::number(colour.blue()) + ';';
}

} // namespace

QByteArray RtfWriter::write(const StyledText& text, const QString& title)
{
    // Colour 1 is the text's colour, 2 the background, then one per look.
    std::array<bool, 256> used{};
    for (const char style : text.styles)
        used[static_cast<unsigned char>(style)] = true;
    QList<QColor> colours{text.foreground, text.background};
    std::array<int, 256> colourOf{};
    for (int style = 0; style < 256; ++style) {
        if (!used[style])
            continue;
        const QColor& colour = text.formats[style].foreground;
        qsizetype index = colours.indexOf(colour);
        if (index < 0) {
            index = colours.size();
            colours.append(colour);
        }
        colourOf[style] = int(index) + 1;
    }

    // Tab stops every 8 characters: a character of Courier New (and of the
    // fonts that stand in for it) is 0.6 of the point size wide; a twip is a
    // twentieth of a point.
    const double pointSize = text.font.pointSizeF() > 0 ? text.font.pointSizeF() : 10.0;
    const long tabTwips = std::lround(pointSize * 0.6 * 8 * 20);

    ByteSink out(text.text.size() * 2 + 1024);
    out.put("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\\deftab").put(QByteArray::number(tabTwips)).put('\n');
    out.put("{\\fonttbl{\\f0\\fmodern\\fcharset0 ");
    const QString family = text.font.family();
    appendEscaped(out, family, 0, family.size());
    out.put(";}}\n{\\colortbl;");
    for (const QColor& colour : colours)
        out.put(colourEntry(colour));
    out.put("}\n{\\info{\\title ");
    appendEscaped(out, title, 0, title.size());
    out.put("}}\n");
    // The page's background, for the readers that show one; others skip it.
    const QColor& background = text.background;
    const int fill = background.red() | (background.green() << 8) | (background.blue() << 16);
    out.put("\\viewbksp1{\\*\\background{\\shp{\\*\\shpinst{\\sp{\\sn fillColor}{\\sv ")
        .put(QByteArray::number(fill))
        .put("}}}}}\n");
    out.put("\\pard\\plain\\f0\\fs").put(QByteArray::number(std::lround(pointSize * 2))).put("\\cf1\n");
    text.forEachRun([&](qsizetype start, qsizetype length, const StyleFormat& format) {
        out.put("{\\cf").put(QByteArray::number(colourOf[text.styleAt(start)]));
        if (format.bold)
            out.put("\\b");
        if (format.italic)
            out.put("\\i");
        out.put(' ');
        appendEscaped(out, text.text, start, length);
        out.put('}');
    });
    // The last line needs no paragraph mark: a text that ends with a line
    // break already wrote one.
    out.put("}\n");
    return out.take();
}
