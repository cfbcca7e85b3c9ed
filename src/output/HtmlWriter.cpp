#include "output/HtmlWriter.h"

#include "output/WriterSupport.h"

#include <array>

namespace {

using namespace WriterSupport;

void appendEscaped(ByteSink& out, const QString& text, qsizetype start, qsizetype length)
{
    const QChar* data = text.constData();
    const qsizetype end = start + length;
    for (qsizetype i = start; i < end;) {
        int units = 1;
        const char32_t codePoint = codePointAt(data, i, end, &units);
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
        case '\r':
            // Every line ends in LF in the page, as an HTML parser reads it
            // (the LF of a CR LF is dropped below, even in the next run).
            out.put('\n');
            break;
        case '\n':
            if (i == 0 || data[i - 1] != u'\r')
                out.put('\n');
            break;
        default:
            appendUtf8(out, codePoint);
        }
        i += units;
    }
}

QByteArray cssString(const QString& text)
{
    QByteArray out("\"");
    for (const QChar ch : text) {
        if (ch == u'"' || ch == u'\\' || ch == u'<' || ch == u'>' || ch.unicode() < 0x20)
            out.append('\\').append(QByteArray::number(ch.unicode(), 16)).append(' ');
        else
            appendUtf8(out, ch.unicode());
    }
    return out.append('"');
}

} // namespace

QByteArray HtmlWriter::write(const StyledText& text, const QString& title)
{
    // One class per look that differs from the body's; runs in the body's
    // look are plain text.
    const StyleFormat plain{text.foreground, false, false};
    std::array<bool, 256> used{};
    for (const char style : text.styles)
        used[static_cast<unsigned char>(style)] = true;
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
    appendEscaped(out, title, 0, title.size());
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
    text.forEachRun([&](qsizetype start, qsizetype length, const StyleFormat&) {
        const int cls = classOf[text.styleAt(start)];
        if (cls >= 0)
            out.put("<span class=\"s").put(QByteArray::number(cls)).put("\">");
        appendEscaped(out, text.text, start, length);
        if (cls >= 0)
            out.put("</span>");
    });
    out.put("</pre>\n</body>\n</html>\n");
    return out.take();
}
