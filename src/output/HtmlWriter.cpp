#include "output/HtmlWriter.h"

#include "output/WriterSupport.h"

#include <array>

namespace {

using namespace WriterSupport;

void putEscaped(ByteSink& out, char32_t codePoint)
{
    switch (codePoint) {
    case '<':
        out.put("&lt;");
        break;
    case '>':
        out.put("&gt;");
        break;
    case '&':
        out.put("&amp;");
        break;
    default:
        appendUtf8(out, codePoint);
    }
}

// The text inside <pre>: a span for each run whose look has a class.
class PreformattedText {
public:
    PreformattedText(ByteSink& out, const std::array<int, 256>& classOf)
        : m_out(out)
        , m_classOf(classOf)
    {
    }

    void startRun(int style)
    {
        m_class = m_classOf[std::size_t(style)];
        if (m_class >= 0)
            m_out.put("<span class=\"s").put(QByteArray::number(m_class)).put("\">");
    }
    void character(char32_t codePoint) { putEscaped(m_out, codePoint); }
    // Every line ends in LF in the page, as an HTML parser reads it.
    void lineBreak() { m_out.put('\n'); }
    void endRun()
    {
        if (m_class >= 0)
            m_out.put("</span>");
    }

private:
    ByteSink& m_out;
    const std::array<int, 256>& m_classOf;
    int m_class = -1;
};

QByteArray cssString(const QString& text)
{
    QByteArray out("\"");
    forEachCodePoint(text, [&](char32_t codePoint) {
        if (codePoint == '"' || codePoint == '\\' || codePoint == '<' || codePoint == '>' || codePoint < 0x20)
            out.append('\\').append(QByteArray::number(quint32(codePoint), 16)).append(' ');
        else
            appendUtf8(out, codePoint);
    });
    return out.append('"');
}

} // namespace

QByteArray HtmlWriter::write(const StyledText& text, const QString& title)
{
    // One class per look that differs from the body's; runs in the body's
    // look are plain text.
    const StyleFormat plain{text.foreground, false, false};
    const std::array<bool, 256> used = stylesUsed(text);
    std::array<int, 256> classOf{};
    QList<StyleFormat> classes;
    for (int style = 0; style < 256; ++style) {
        classOf[style] = -1;
        const StyleFormat& format = text.formats[style];
        if (!used[style] || format == plain)
            continue;
        qsizetype index = classes.indexOf(format);
        if (index < 0) {
            index = classes.size();
            classes.append(format);
        }
        classOf[style] = int(index);
    }

    ByteSink out(text.text.size() * 2 + 1024);
    out.put("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"UTF-8\">\n<title>");
    forEachCodePoint(title, [&](char32_t codePoint) { putEscaped(out, codePoint); });
    out.put("</title>\n<style>\nbody { color: ").put(htmlColour(text.foreground));
    out.put("; background-color: ").put(htmlColour(text.background)).put("; }\n");
    // Size 3 of the HTML font sizes, the browser's normal size.
    out.put("pre { font-family: ").put(cssString(text.font.family())).put(", monospace; font-size: medium; }\n");
    for (qsizetype i = 0; i < classes.size(); ++i) {
        const StyleFormat& format = classes.at(i);
        out.put(".s").put(QByteArray::number(i)).put(" { color: ").put(htmlColour(format.foreground));
        if (format.bold)
            out.put("; font-weight: bold");
        if (format.italic)
            out.put("; font-style: italic");
        out.put("; }\n");
    }
    out.put("</style>\n</head>\n<body>\n");
    // A parser drops the line break right after <pre>, so a text that starts
    // with an empty line keeps it.
    out.put("<pre>\n");
    PreformattedText body(out, classOf);
    walkStyledText(text, body);
    out.put("</pre>\n</body>\n</html>\n");
    return out.take();
}
