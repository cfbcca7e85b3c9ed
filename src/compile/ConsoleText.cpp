#include "compile/ConsoleText.h"

#include <algorithm>
#include <utility>

namespace {

constexpr char16_t EscapeCharacter = 0x1B;
constexpr char16_t Replacement = 0xFFFD;
constexpr qsizetype TabWidth = 8;

bool isControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

} // namespace

ConsoleText::ConsoleText(TextEncoding encoding, Limits limits)
    : m_encoding(encoding)
    , m_limits(limits)
{
}

void ConsoleText::feed(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return;
    if (m_encoding == TextEncoding::Windows1252) {
        QString text = TextCodec::decodeWindows1252(bytes.toByteArray());
        // The five bytes the code page leaves undefined decode to C1
        // controls: they are shown, not dropped as controls are.
        for (QChar& c : text) {
            if (c.unicode() >= 0x80 && c.unicode() <= 0x9F)
                c = QChar(Replacement);
        }
        put(text);
        return;
    }
    // A character whose last bytes have not come yet waits for them; the
    // rest decodes at once. (Qt's stateful decoder drops a valid byte that
    // follows a cut sequence, so the cut is found here.)
    QByteArray whole = m_pendingUtf8 + bytes.toByteArray();
    m_pendingUtf8.clear();
    const qsizetype size = whole.size();
    for (qsizetype back = 1; back <= std::min<qsizetype>(3, size); ++back) {
        const auto byte = static_cast<unsigned char>(whole[size - back]);
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte: look further back for its lead
        const qsizetype length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        if (length > back) {
            m_pendingUtf8 = whole.right(back);
            whole.chop(back);
        }
        break;
    }
    put(QString::fromUtf8(whole));
}

void ConsoleText::put(QStringView characters)
{
    qsizetype runStart = -1;
    const auto flushRun = [&](qsizetype end) {
        if (runStart >= 0)
            writeCharacters(characters.mid(runStart, end - runStart));
        runStart = -1;
    };
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const char16_t c = characters[i].unicode();
        switch (m_escape) {
        case Escape::None:
            break;
        case Escape::Start:
            // ESC [ (CSI) and ESC ] (OSC), ESC P/X/^/_ (strings); any other
            // ESC sequence is its intermediates and one final character.
            if (c == u'[')
                m_escape = Escape::Sequence;
            else if (c == u']' || c == u'P' || c == u'X' || c == u'^' || c == u'_')
                m_escape = Escape::String;
            else if (c < 0x20 || c > 0x2F)
                m_escape = Escape::None;
            continue;
        case Escape::Sequence:
            if (c >= 0x40 && c <= 0x7E)
                m_escape = Escape::None;
            continue;
        case Escape::String:
            if (c == 0x07)
                m_escape = Escape::None;
            else if (c == EscapeCharacter)
                m_escape = Escape::StringEscape;
            continue;
        case Escape::StringEscape:
            m_escape = c == u'\\' ? Escape::None : Escape::String;
            continue;
        }
        if (!isControl(c)) {
            if (runStart < 0)
                runStart = i;
            continue;
        }
        flushRun(i);
        switch (c) {
        case u'\n':
            endLine();
            break;
        case u'\r':
            m_column = 0;
            break;
        case u'\b':
            m_column = std::max<qsizetype>(0, m_column - 1);
            break;
        case u'\t': {
            // A tab stops at the right margin, as a terminal's does.
            const qsizetype next = std::min((m_column / TabWidth + 1) * TabWidth, m_limits.lineLength);
            if (m_line.size() < next)
                m_line.append(QString(next - m_line.size(), u' '));
            m_column = next;
            break;
        }
        case EscapeCharacter:
            m_escape = Escape::Start;
            break;
        default:
            break; // bell, form feed, C1 controls: a terminal shows nothing
        }
    }
    flushRun(characters.size());
}

void ConsoleText::writeCharacters(QStringView run)
{
    while (!run.isEmpty()) {
        if (m_column >= m_limits.lineLength) {
            endLine();
            continue;
        }
        const QStringView part = run.first(std::min(run.size(), m_limits.lineLength - m_column));
        run = run.sliced(part.size());
        if (m_column == m_line.size()) {
            m_line.append(part);
        } else {
            if (m_line.size() < m_column)
                m_line.append(QString(m_column - m_line.size(), u' '));
            const qsizetype overlap = std::min(part.size(), m_line.size() - m_column);
            m_line.replace(m_column, overlap, part.first(overlap).toString());
            m_line.append(part.sliced(overlap));
        }
        m_column += part.size();
    }
}

void ConsoleText::endLine()
{
    m_keptCharacters += m_line.size();
    m_lines.push_back(std::move(m_line));
    m_line = QString();
    m_column = 0;
    ++m_completed;
    while (!m_lines.empty() && (qsizetype(m_lines.size()) > m_limits.lines || m_keptCharacters > m_limits.characters)) {
        m_keptCharacters -= m_lines.front().size();
        m_lines.pop_front();
        ++m_dropped;
    }
}

void ConsoleText::appendLine(const QString& line)
{
    // A character the program never finished shows as what it is.
    if (!m_pendingUtf8.isEmpty())
        put(QString::fromUtf8(std::exchange(m_pendingUtf8, {})));
    if (!m_line.isEmpty())
        endLine();
    m_line = line;
    endLine();
}

QStringList ConsoleText::lines() const
{
    return QStringList(m_lines.begin(), m_lines.end());
}

QString ConsoleText::text() const
{
    QString all;
    for (const QString& line : m_lines) {
        all += line;
        all += u'\n';
    }
    return all + m_line;
}
