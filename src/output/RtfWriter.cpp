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

void putEscaped(ByteSink& out, char32_t codePoint)
{
    switch (codePoint) {
    case '\\':
    case '{':
    case '}':
        out.put('\\').put(char(codePoint));
        break;
    case '\t':
        out.put("\\tab ");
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
}

void putEscaped(ByteSink& out, const QString& text)
{
    forEachCodePoint(text, [&](char32_t codePoint) { putEscaped(out, codePoint); });
}

// The document's text: a group for each run, with its colour and weight.
class Body {
public:
    Body(ByteSink& out, const StyledText& text, const std::array<int, 256>& colourOf)
        : m_out(out)
        , m_text(text)
        , m_colourOf(colourOf)
    {
    }

    void startRun(int style)
    {
        const StyleFormat& format = m_text.formats[std::size_t(style)];
        m_out.put("{\\cf").put(QByteArray::number(m_colourOf[std::size_t(style)]));
        if (format.bold)
            m_out.put("\\b");
        if (format.italic)
            m_out.put("\\i");
        m_out.put(' ');
    }
    void character(char32_t codePoint) { putEscaped(m_out, codePoint); }
    void lineBreak() { m_out.put("\\par\n"); }
    void endRun() { m_out.put('}'); }

private:
    ByteSink& m_out;
    const StyledText& m_text;
    const std::array<int, 256>& m_colourOf;
};

QByteArray colourEntry(const QColor& colour)
{
    return "\\red" + QByteArray::number(colour.red()) + "\\green" + QByteArray::number(colour.green()) + "\\blue"
        + QByteArray::number(colour.blue()) + ';';
}

} // namespace

QByteArray RtfWriter::write(const StyledText& text, const QString& title)
{
    // Colour 1 is the text's colour, 2 the background, then one per look.
    const std::array<bool, 256> used = stylesUsed(text);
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
    putEscaped(out, text.font.family());
    out.put(";}}\n{\\colortbl;");
    for (const QColor& colour : colours)
        out.put(colourEntry(colour));
    out.put("}\n{\\info{\\title ");
    putEscaped(out, title);
    out.put("}}\n");
    // The page's background, for the readers that show one; others skip it.
    const QColor& background = text.background;
    const int fill = background.red() | (background.green() << 8) | (background.blue() << 16);
    out.put("\\viewbksp1{\\*\\background{\\shp{\\*\\shpinst{\\sp{\\sn fillColor}{\\sv ")
        .put(QByteArray::number(fill))
        .put("}}}}}\n");
    out.put("\\pard\\plain\\f0\\fs").put(QByteArray::number(std::lround(pointSize * 2))).put("\\cf1\n");
    Body body(out, text, colourOf);
    walkStyledText(text, body);
    // The last line needs no paragraph mark: a text that ends with a line
    // break already wrote one.
    out.put("}\n");
    return out.take();
}
