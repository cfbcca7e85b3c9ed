#include "output/LatexWriter.h"

#include "output/WriterSupport.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using namespace WriterSupport;

struct CodePointRange {
    char32_t first;
    char32_t last;
};

// Characters beyond ASCII that pdflatex shows from its UTF-8 input with the
// T1 and TS1 encodings of Latin Modern, regular and bold, and that a PDF
// reader extracts as the same character. Found by compiling each candidate
// and reading it back.
// clang-format off
constexpr CodePointRange ExtractedAsIs[] = {
    {0x00A1, 0x00AC}, {0x00AE, 0x00B1}, {0x00B4, 0x00B8}, {0x00BA, 0x00FF}, {0x0102, 0x0107}, {0x010C, 0x010F},
    {0x0111, 0x0111}, {0x0118, 0x011B}, {0x011E, 0x011F}, {0x0130, 0x0131}, {0x0139, 0x013A}, {0x013D, 0x013E},
    {0x0141, 0x0144}, {0x0147, 0x0148}, {0x014A, 0x014B}, {0x0150, 0x0155}, {0x0158, 0x015B}, {0x015E, 0x0165},
    {0x016E, 0x0171}, {0x0178, 0x017E}, {0x0192, 0x0192}, {0x0237, 0x0237}, {0x2013, 0x2014}, {0x2016, 0x2016},
    {0x2018, 0x201A}, {0x201C, 0x201E}, {0x2020, 0x2022}, {0x2030, 0x2030}, {0x2039, 0x203B}, {0x203D, 0x203D},
    {0x2044, 0x2044}, {0x20A1, 0x20A1}, {0x20A4, 0x20A4}, {0x20A9, 0x20A9}, {0x20AB, 0x20AC}, {0x2103, 0x2103},
    {0x2116, 0x2116}, {0x212E, 0x212E}, {0x2190, 0x2193}, {0x25E6, 0x25E6},
};
// clang-format on

// Every character beyond ASCII that pdflatex shows at all, the above
// included; those not above are built from accents or shown as another
// glyph, so a reader would not extract them as themselves: they get their
// text attached.
// clang-format off
constexpr CodePointRange ShownOnly[] = {
    {0x00A0, 0x0125}, {0x0128, 0x0131}, {0x0134, 0x0137}, {0x0139, 0x013E}, {0x0141, 0x0148}, {0x014A, 0x0165},
    {0x0168, 0x017E}, {0x0192, 0x0192}, {0x01C4, 0x01D4}, {0x01E2, 0x01E3}, {0x01E6, 0x01EB}, {0x01F0, 0x01F0},
    {0x01F4, 0x01F5}, {0x0218, 0x021B}, {0x0232, 0x0233}, {0x0237, 0x0237}, {0x2010, 0x2016}, {0x2018, 0x201A},
    {0x201C, 0x201E}, {0x2020, 0x2022}, {0x2026, 0x2026}, {0x2030, 0x2030}, {0x2039, 0x203B}, {0x203D, 0x203D},
    {0x2044, 0x2044}, {0x204E, 0x204E}, {0x2052, 0x2052}, {0x20A1, 0x20A1}, {0x20A4, 0x20A4}, {0x20A6, 0x20A6},
    {0x20A9, 0x20A9}, {0x20AB, 0x20AC}, {0x20B1, 0x20B1}, {0x2103, 0x2103}, {0x2116, 0x2117}, {0x211E, 0x211E},
    {0x2126, 0x2127}, {0x212E, 0x212E}, {0x2190, 0x2193}, {0x25E6, 0x25E6}, {0x25EF, 0x25EF},
};
// clang-format on

template <std::size_t N>
bool inRanges(const CodePointRange (&ranges)[N], char32_t codePoint)
{
    const auto* found = std::upper_bound(std::begin(ranges), std::end(ranges), codePoint,
                                         [](char32_t value, const CodePointRange& range) {
                                             return value < range.first;
                                         });
    return found != std::begin(ranges) && codePoint <= (found - 1)->last;
}

// The character as UTF-16 in hexadecimal, as a PDF text string takes it.
QByteArray utf16Hex(char32_t codePoint)
{
    const auto hex = [](char16_t unit) { return QByteArray::number(unit, 16).toUpper().rightJustified(4, '0'); };
    if (codePoint >= 0x10000)
        return hex(QChar::highSurrogate(codePoint)) + hex(QChar::lowSurrogate(codePoint));
    return hex(char16_t(codePoint));
}

class Body {
public:
    // `groupOf` gives each style the group that opens its look; the title,
    // written character by character, needs none.
    Body(ByteSink& out, QSet<char32_t>& missing, const std::array<QByteArray, 256>* groupOf = nullptr)
        : m_out(out)
        , m_missing(missing)
        , m_groupOf(groupOf)
    {
    }

    // Characters of one line, column counted for the tabs.
    void appendCharacter(char32_t codePoint)
    {
        switch (codePoint) {
        case ' ':
            m_out.put("\\ ");
            break;
        case '\t': {
            const int blanks = LatexWriter::TabWidth - m_column % LatexWriter::TabWidth;
            for (int i = 0; i < blanks; ++i)
                m_out.put("\\ ");
            m_column += blanks;
            return;
        }
        case '#':
        case '$':
        case '%':
        case '&':
        case '_':
        case '{':
        case '}':
            m_out.put('\\').put(char(codePoint));
            break;
        case '\\':
            m_out.put("\\textbackslash{}");
            break;
        case '~':
            m_out.put("\\textasciitilde{}");
            break;
        case '^':
            m_out.put("\\textasciicircum{}");
            break;
        // The typewriter font would turn these into curly quotes.
        case '\'':
            m_out.put("\\textquotesingle{}");
            break;
        case '`':
            m_out.put("\\textasciigrave{}");
            break;
        case '"':
            m_out.put("\\textquotedbl{}");
            break;
        // These start ligatures ("--", "<<", ",,", "!`"): an empty group
        // after each keeps every character as typed.
        case '-':
        case '<':
        case '>':
        case ',':
        case '!':
        case '?':
            m_out.put(char(codePoint)).put("{}");
            break;
        default:
            if (codePoint > 0x20 && codePoint < 0x7F) {
                m_out.put(char(codePoint));
            } else if (codePoint < 0xA0) {
                // Control characters cannot reach LaTeX at all.
                m_out.put("\\qfmissing{").put(utf16Hex(codePoint)).put('}');
            } else if (inRanges(ExtractedAsIs, codePoint)) {
                appendUtf8(m_out, codePoint);
            } else {
                if (!inRanges(ShownOnly, codePoint))
                    m_missing.insert(codePoint);
                m_out.put("\\qfchar{").put(utf16Hex(codePoint)).put("}{");
                appendUtf8(m_out, codePoint);
                m_out.put('}');
            }
        }
        ++m_column;
    }

    // The walk's events (WriterSupport::walkStyledText). A line starts with
    // its first character or break, and a run's group never spans a break:
    // it is closed before the break and opened again on the next line.
    void startRun(int style)
    {
        m_group = &(*m_groupOf)[std::size_t(style)];
        if (m_lineOpen)
            openGroup();
    }
    void character(char32_t codePoint)
    {
        if (!m_lineOpen)
            startLine();
        appendCharacter(codePoint);
    }
    void lineBreak()
    {
        if (!m_lineOpen)
            startLine();
        closeGroup();
        m_out.put("\\par\n");
        m_lineOpen = false;
    }
    void endRun()
    {
        if (m_lineOpen)
            closeGroup();
    }
    // After the walk: a last line without a break ends here.
    void finish()
    {
        if (m_lineOpen)
            m_out.put("\\par\n");
        m_lineOpen = false;
    }

private:
    void startLine()
    {
        m_out.put("\\strut ");
        m_column = 0;
        m_lineOpen = true;
        openGroup();
    }
    // A group opens the look of its run ("{\color{qf2}\bfseries "); the
    // text's own look has none.
    void openGroup()
    {
        m_groupOpen = m_group && !m_group->isEmpty();
        if (m_groupOpen)
            m_out.put(*m_group);
    }
    void closeGroup()
    {
        if (m_groupOpen)
            m_out.put('}');
        m_groupOpen = false;
    }

    ByteSink& m_out;
    QSet<char32_t>& m_missing;
    const std::array<QByteArray, 256>* m_groupOf = nullptr;
    const QByteArray* m_group = nullptr;
    bool m_groupOpen = false;
    bool m_lineOpen = false;
    int m_column = 0;
};

QByteArray rgb(const QColor& colour)
{
    return QByteArray::number(colour.red()) + ',' + QByteArray::number(colour.green()) + ','
        + QByteArray::number(colour.blue());
}

QByteArray number(double value)
{
    return QByteArray::number(value, 'f', 1);
}

} // namespace

QByteArray LatexWriter::write(const StyledText& text, const QString& title)
{
    // One colour per foreground used, defined in the preamble.
    const StyleFormat plain{text.foreground, false, false};
    const std::array<bool, 256> used = stylesUsed(text);
    QList<QColor> colours;
    std::array<QByteArray, 256> groupOf;
    for (int style = 0; style < 256; ++style) {
        const StyleFormat& format = text.formats[style];
        if (!used[style] || format == plain)
            continue;
        qsizetype index = colours.indexOf(format.foreground);
        if (index < 0) {
            index = colours.size();
            colours.append(format.foreground);
        }
        QByteArray group = "{\\color{qf" + QByteArray::number(index) + '}';
        if (format.bold)
            group.append("\\bfseries");
        if (format.italic)
            group.append("\\itshape");
        groupOf[style] = group.append(' ');
    }

    ByteSink body(text.text.size() * 3 + 1024);
    QSet<char32_t> missing;
    Body writer(body, missing, &groupOf);
    walkStyledText(text, writer);
    writer.finish();

    const double pointSize = text.font.pointSizeF() > 0 ? text.font.pointSizeF() : 10.0;
    const QByteArray bodyText = body.take();
    QByteArray out;
    out.reserve(bodyText.size() + 4096);
    out.append("\\documentclass[a4paper]{article}\n"
               "\\usepackage[T1]{fontenc}\n"
               "\\usepackage[utf8]{inputenc}\n"
               "\\usepackage{lmodern}\n"
               "\\usepackage[margin=2cm]{geometry}\n"
               "\\usepackage{xcolor}\n");
    ByteSink titleSink(256);
    Body titleWriter(titleSink, missing);
    forEachCodePoint(title, [&](char32_t codePoint) { titleWriter.appendCharacter(codePoint); });
    out.append("\\title{").append(titleSink.take()).append("}\n");
    out.append("\\definecolor{qftext}{RGB}{").append(rgb(text.foreground)).append("}\n");
    out.append("\\definecolor{qfbg}{RGB}{").append(rgb(text.background)).append("}\n");
    for (qsizetype i = 0; i < colours.size(); ++i)
        out.append("\\definecolor{qf")
            .append(QByteArray::number(i))
            .append("}{RGB}{")
            .append(rgb(colours.at(i)))
            .append("}\n");
    out.append("% \\qfchar{UTF-16 in hexadecimal}{shown}: what is shown, extracted from the PDF as the character.\n"
               "\\ifdefined\\pdfliteral\n"
               "\\newcommand\\qfchar[2]{\\pdfliteral page{/Span<</ActualText<FEFF#1>>>BDC}#2\\pdfliteral page{EMC}}\n"
               "\\else\n"
               "\\newcommand\\qfchar[2]{#2}\n"
               "\\fi\n"
               "% A character the fonts lack.\n"
               "\\newcommand\\qftofu{{\\setlength\\fboxsep{0pt}\\fbox{?}}}\n"
               "\\newcommand\\qfmissing[1]{\\qfchar{#1}{\\qftofu}}\n");
    QList<char32_t> declared(missing.begin(), missing.end());
    std::sort(declared.begin(), declared.end());
    for (const char32_t codePoint : declared)
        out.append("\\DeclareUnicodeCharacter{")
            .append(QByteArray::number(quint32(codePoint), 16).toUpper().rightJustified(4, '0'))
            .append("}{\\qftofu}\n");
    out.append("\\setlength\\parindent{0pt}\n"
               "\\setlength\\parskip{0pt}\n"
               "\\pagestyle{empty}\n"
               "\\begin{document}\n"
               "\\pagecolor{qfbg}\\color{qftext}\\ttfamily\\raggedright\n");
    out.append("\\fontsize{")
        .append(number(pointSize))
        .append("}{")
        .append(number(pointSize * 1.2))
        .append("}\\selectfont\n");
    out.append(bodyText);
    out.append("\\end{document}\n");
    return out;
}
