/*
 * Lays a styled text out on pages and draws any one page. The constructor measures the text font
 * on the paint device, so widths are in the same device pixels as the paper size. It then computes
 * the text area between the margins and calls layOut, which copies the text with tabs expanded,
 * splits it at line breaks and wraps it into Line entries, before it counts the pages. Every width
 * comes from advanceAt: ASCII from a table filled once, other characters from a per-code-point
 * cache. widthOf sums these, so wrapping in layOut and placing runs in drawPage use one measure.
 * drawPage reads the lines, styles and formats for its page and changes nothing but the cache.
 */
#include "output/PageLayout.h"

#include "output/WriterSupport.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

// The TypeWriter style hint lets Qt choose a fixed-pitch font when Courier New is not installed.
// Measuring and drawing both build their font here, so they agree.
QFont PrintSettings::textFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(8);
    return font;
}

// drawPage uses this font for both the header and the footer.
QFont PrintSettings::headerFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(10);
    return font;
}

PageLayout::PageLayout(const StyledText& text, const PrintSettings& settings, QPaintDevice* device,
                       const QSizeF& paperSize, double dotsPerMillimetre)
    : m_settings(settings)
    , m_device(device)
    , m_paper(paperSize)
    , m_dotsPerMm(dotsPerMillimetre)
    , m_formats(text.formats)
{
    const QFontMetricsF metrics(PrintSettings::textFont(), device);
    m_lineHeight = std::max<qreal>(1, metrics.lineSpacing());
    m_ascent = metrics.ascent();
    // Only the first 128 code units get a table entry; advanceAt indexes this table directly for
    // any unit below 128.
    for (int ch = 0; ch < 128; ++ch)
        m_asciiAdvance[ch] = metrics.horizontalAdvance(QChar(ch));

    const double mm = m_dotsPerMm;
    // Margins are in millimetres and scaled to device pixels. For example, 210 mm paper at 10 dots
    // per millimetre is 2100 wide; 15 mm margins give x from 150 to 1950, a width of 1800.
    m_textArea = QRectF(QPointF(settings.leftMargin * mm, settings.topMargin * mm),
                        QPointF(m_paper.width() - settings.rightMargin * mm,
                                m_paper.height() - settings.bottomMargin * mm));
    // A page always holds at least one line. For example, 297 mm paper at 10 dots per millimetre
    // with 25 and 30 mm margins gives 2420 of height; a line height of 40 fits 60.5, so 60 lines.
    m_linesPerPage = std::max(1, int(std::floor(m_textArea.height() / m_lineHeight)));
    // Must run after the text area and the ASCII table are set, because wrapping reads both; the
    // page count below needs the lines it makes.
    layOut(text);
    // Rounds up: 121 lines at 60 per page give 3 pages. An empty text still gets 1 page.
    m_pageCount = std::max<int>(1, int((m_lines.size() + m_linesPerPage - 1) / m_linesPerPage));
}

// Sets *units to the code units the character takes, so callers can step past a whole surrogate
// pair. The cache is mutable so that const drawPage can fill it.
qreal PageLayout::advanceAt(qsizetype index, int* units) const
{
    const QChar* data = m_text.constData();
    const char16_t unit = data[index].unicode();
    *units = 1;
    if (unit < 128)
        return m_asciiAdvance[unit];
    const char32_t codePoint = WriterSupport::codePointAt(data, index, m_text.size(), units);
    // Keyed by code point, so each non-ASCII character is measured once for the lifetime of the
    // layout.
    const auto cached = m_advanceCache.constFind(codePoint);
    if (cached != m_advanceCache.constEnd())
        return *cached;
    // Measures the character's own code units with fresh metrics on the same device and text font
    // used in the constructor.
    const qreal advance = QFontMetricsF(PrintSettings::textFont(), m_device)
                              .horizontalAdvance(QString(data + index, *units));
    m_advanceCache.insert(codePoint, advance);
    return advance;
}

// Sums the characters one by one instead of measuring the string, so the result matches the
// running sums against which layOut wraps.
qreal PageLayout::widthOf(qsizetype start, qsizetype length) const
{
    qreal width = 0;
    for (qsizetype i = start; i < start + length;) {
        int units = 1;
        width += advanceAt(i, &units);
        i += units;
    }
    return width;
}

void PageLayout::layOut(const StyledText& text)
{
    // The text with its tabs expanded: each tab becomes the blanks that
    // reach the next tab stop, in the tab's style.
    const QChar* source = text.text.constData();
    // Each source index i pairs with text.styles[i]; the loop reads both in step.
    const qsizetype size = text.text.size();
    m_text.reserve(size);
    m_styles.reserve(size);
    // Each source line as a start and a length in m_text. Break characters are never copied into
    // m_text, so one line ends where the next begins.
    QList<std::pair<qsizetype, qsizetype>> sourceLines; // start and length in m_text
    qsizetype lineStart = 0;
    int column = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const QChar ch = source[i];
        // CR, LF and CR LF each end one line; for CR LF the LF is skipped below so the pair counts
        // once.
        if (ch == u'\r' || ch == u'\n') {
            sourceLines.append({lineStart, m_text.size() - lineStart});
            if (ch == u'\r' && i + 1 < size && source[i + 1] == u'\n')
                ++i;
            lineStart = m_text.size();
            column = 0;
            continue;
        }
        if (ch == u'\t') {
            // At least 1, so the modulo below cannot divide by zero.
            const int tabWidth = std::max(1, m_settings.tabWidth);
            // The blanks reach the next multiple of the tab width: at column 3 with width 8, 5
            // blanks; at column 8, a full 8.
            const int blanks = tabWidth - column % tabWidth;
            m_text.append(QString(blanks, u' '));
            // One style byte per blank keeps m_styles the same length as m_text.
            m_styles.append(QByteArray(blanks, text.styles.at(i)));
            column += blanks;
            continue;
        }
        m_text.append(ch);
        m_styles.append(text.styles.at(i));
        // A surrogate pair counts as one column: only its high half moves the column on.
        if (!ch.isLowSurrogate())
            ++column;
    }
    // A text that ends with a line break has no line after it, as on disk.
    if (lineStart < m_text.size())
        sourceLines.append({lineStart, m_text.size() - lineStart});

    if (m_settings.lineNumbers) {
        // Sized for the largest line number: 1234 source lines give 4 digits, so 5 zero widths,
        // the extra one being the gap before the text.
        const int digits = int(QString::number(std::max<qsizetype>(1, sourceLines.size())).size());
        m_numberWidth = (digits + 1) * m_asciiAdvance['0'];
    }
    // Never narrower than one 'M', even when the number column takes the whole text area.
    const qreal available = std::max<qreal>(m_asciiAdvance['M'], m_textArea.width() - m_numberWidth);

    m_lines.reserve(sourceLines.size());
    for (qsizetype n = 0; n < sourceLines.size(); ++n) {
        const auto [start, length] = sourceLines.at(n);
        const qsizetype end = start + length;
        int number = int(n + 1);
        // Unwrapped and empty lines are kept whole, and their numbers still count.
        if (!m_settings.wordWrap || length == 0) {
            m_lines.append({start, length, number});
            continue;
        }
        // Greedy wrap: a piece ends after the last blank that fits, or at
        // the last character that fits when the piece has no blank.
        qsizetype pieceStart = start;
        qreal width = 0;
        qsizetype breakAfterBlank = -1;
        for (qsizetype i = start; i < end;) {
            int units = 1;
            const qreal advance = advanceAt(i, &units);
            // The test i > pieceStart puts at least one character in each piece, even one wider
            // than the available width, so the loop always moves on.
            if (width + advance > available && i > pieceStart) {
                // Breaks after the piece's last blank if it has one, else just before the
                // character that did not fit. Example: with room for 10 characters, "aaaa
                // bbbbbbbb" has its blank at 4, so the piece is "aaaa " and the next starts at 5.
                const qsizetype pieceEnd = breakAfterBlank > pieceStart ? breakAfterBlank : i;
                m_lines.append({pieceStart, pieceEnd - pieceStart, number});
                number = 0;
                pieceStart = pieceEnd;
                breakAfterBlank = -1;
                // The characters between the new piece's start and i belong to the new piece, so
                // their width is recounted. i is not advanced: the same character is tested again
                // against this width.
                width = widthOf(pieceStart, i - pieceStart);
                continue;
            }
            width += advance;
            // Blanks from expanded tabs are break points too.
            if (m_text.at(i) == u' ')
                breakAfterBlank = i + 1;
            i += units;
        }
        // The rest of the line. After a wrap it holds at least the character at which the last
        // break was taken.
        m_lines.append({pieceStart, end - pieceStart, number});
    }
}

void PageLayout::drawPage(QPainter& painter, int page, const QString& header, const QString& footer) const
{
    const double mm = m_dotsPerMm;
    // save and restore leave the caller's painter as it was, whatever fonts and pens the page
    // sets.
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    QPen rule(Qt::black);
    rule.setWidthF(0.2 * mm);

    // Header: centred on its line, a rule below it.
    const QFont headerFont = PrintSettings::headerFont();
    const QFontMetricsF headerMetrics(headerFont, m_device);
    const qreal indent = m_settings.headerFooterIndent * mm;
    const qreal inner = m_settings.headerFooterInnerMargin * mm;
    const qreal left = m_settings.leftMargin * mm;
    const qreal right = m_paper.width() - m_settings.rightMargin * mm;
    painter.setFont(headerFont);
    painter.setPen(Qt::black);
    // The header box starts headerMargin millimetres from the top, is one header-font line high
    // and is indented by headerFooterIndent inside both side margins.
    const QRectF headerRect(QPointF(left + indent, m_settings.headerMargin * mm),
                            QSizeF(right - left - 2 * indent, headerMetrics.height()));
    painter.drawText(headerRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, header);
    painter.setPen(rule);
    // The rule spans the full width between the side margins, without the indent, at the inner gap
    // below the header text.
    painter.drawLine(QPointF(left, headerRect.bottom() + inner), QPointF(right, headerRect.bottom() + inner));

    // Footer: right-aligned on its line, a rule above it.
    const qreal footerBottom = m_paper.height() - m_settings.footerMargin * mm;
    // The footer box ends footerMargin millimetres above the bottom edge; its rule lies the inner
    // gap above its top.
    const QRectF footerRect(QPointF(left + indent, footerBottom - headerMetrics.height()),
                            QSizeF(right - left - 2 * indent, headerMetrics.height()));
    painter.setPen(Qt::black);
    painter.drawText(footerRect, Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine, footer);
    painter.setPen(rule);
    painter.drawLine(QPointF(left, footerRect.top() - inner), QPointF(right, footerRect.top() - inner));

    // The text, line numbers in the text area on the left.
    const QFont textFont = PrintSettings::textFont();
    const qsizetype first = qsizetype(page - 1) * m_linesPerPage;
    const qsizetype last = std::min<qsizetype>(m_lines.size(), first + m_linesPerPage);
    const QChar* data = m_text.constData();
    for (qsizetype index = first; index < last; ++index) {
        const Line& line = m_lines.at(index);
        // The first baseline sits one ascent below the text area's top, so the first line's glyphs
        // start at that top.
        const qreal baseline = m_textArea.top() + qreal(index - first) * m_lineHeight + m_ascent;
        // Continuation pieces have number 0 and get no number.
        if (m_settings.lineNumbers && line.number > 0) {
            painter.setFont(textFont);
            painter.setPen(Qt::black);
            const QString number = QString::number(line.number);
            const qreal width = number.size() * m_asciiAdvance['0'];
            // Right-aligns the number so it ends one zero width before the text column, in the gap
            // that layOut reserved. Its width is taken as digits times the width of '0'.
            painter.drawText(QPointF(m_textArea.left() + m_numberWidth - m_asciiAdvance['0'] - width, baseline),
                             number);
        }
        qreal x = m_textArea.left() + m_numberWidth;
        // Read as unsigned so that style bytes of 128 and up index m_formats from 0 to 255.
        const auto* styles = reinterpret_cast<const unsigned char*>(m_styles.constData());
        for (qsizetype start = line.start; start < line.start + line.length;) {
            qsizetype end = start + 1;
            // A run grows while the formats compare equal, so different style numbers with the
            // same look are drawn as one call.
            while (end < line.start + line.length && m_formats[styles[end]] == m_formats[styles[start]])
                ++end;
            const StyleFormat& format = m_formats[styles[start]];
            QFont font = textFont;
            font.setBold(format.bold);
            font.setItalic(format.italic);
            painter.setFont(font);
            // With colours off, every run is black.
            painter.setPen(m_settings.colours ? format.foreground : QColor(Qt::black));
            painter.drawText(QPointF(x, baseline), QString(data + start, end - start));
            // x moves by the summed advances of the regular font, not by the bold or italic width,
            // so every run starts on the grid that wrapping measured.
            x += widthOf(start, end - start);
            start = end;
        }
    }
    painter.restore();
}
