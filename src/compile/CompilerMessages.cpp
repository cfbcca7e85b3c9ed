#include "compile/CompilerMessages.h"

#include "platform/Paths.h"

#include <algorithm>

QStringList splitOutputLines(const QString& text)
{
    QStringList lines;
    const QStringView view(text);
    const qsizetype n = view.size();
    qsizetype start = 0;
    if (!view.contains(u'\r')) {
        // The compiler's own output: LF only, found with the library's
        // vectorised search.
        for (qsizetype end = view.indexOf(u'\n'); end >= 0; end = view.indexOf(u'\n', start)) {
            lines << view.sliced(start, end - start).toString();
            start = end + 1;
        }
    } else {
        for (qsizetype i = 0; i < n;) {
            const char16_t c = view[i].unicode();
            if (c != u'\r' && c != u'\n') {
                ++i;
                continue;
            }
            lines << view.sliced(start, i - start).toString();
            i += (c == u'\r' && i + 1 < n && view[i + 1] == u'\n') ? 2 : 1;
            start = i;
        }
    }
    if (start < n)
        lines << view.sliced(start).toString();
    return lines;
}

namespace {

// A sign followed by decimal digits, within the range of int.
std::optional<int> decimalInteger(const QString& text)
{
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    if (i == text.size())
        return std::nullopt;
    for (qsizetype j = i; j < text.size(); ++j) {
        if (text[j] < u'0' || text[j] > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<MessageTarget> parseMessageTarget(const QString& line, const QString& activeFileName)
{
    // The reading below follows the list's double-click rules position by
    // position, counting from 1 as they do; at(i) reads the i-th character.
    const qsizetype n = line.size();
    auto at = [&line](qsizetype i) { return line.at(i - 1); };

    const qsizetype open = line.indexOf(u'(');
    if (open < 0)
        return std::nullopt;
    const qsizetype p = open + 1;

    const QString namePart = line.left(p - 1);
    const QString activeName = Paths::ShortPath(Paths::fileNameOf(activeFileName));
    if (Paths::upperAsciiLetters(namePart) != Paths::upperAsciiLetters(activeName))
        return std::nullopt;

    qsizetype i = p + 1;
    if (i >= n)
        return std::nullopt;
    QString lineText;
    for (;;) {
        if (at(i) != u',')
            lineText += at(i);
        ++i;
        if (i >= n)
            return std::nullopt;
        if (at(i) == u',')
            break;
    }

    QString columnText;
    for (;;) {
        if (at(i) != u')' && at(i) != u',')
            columnText += at(i);
        ++i;
        if (i >= n)
            return std::nullopt;
        if (at(i) == u')')
            break;
    }

    const std::optional<int> lineNumber = decimalInteger(lineText);
    const std::optional<int> columnNumber = decimalInteger(columnText);
    if (!lineNumber || !columnNumber)
        return std::nullopt;
    return MessageTarget{*lineNumber, *columnNumber};
}

int editorByteColumn(const QString& lineText, int column, int lineNumber, TextEncoding encoding)
{
    // The bytes of a UTF-8 byte-order mark, which the compiler counts in the
    // columns of a file's first line and the editor does not hold.
    constexpr int ByteOrderMarkLength = 3;
    // Below 1 the column names no byte of the line: the editor brings it
    // back inside. Taking the mark off it could also pass the end of int.
    if (column < 1)
        return column;
    switch (encoding) {
    case TextEncoding::Utf8:
        return column;
    case TextEncoding::Utf8WithBom:
        return lineNumber == 1 ? column - ByteOrderMarkLength : column;
    case TextEncoding::Windows1252:
        // One byte on disk is one character here: count as many characters
        // and measure them in the editor's UTF-8.
        return int(lineText.left(column - 1).toUtf8().size()) + 1;
    }
    return column;
}

QString decodeCompilerOutput(const QByteArray& output)
{
    QString text;
    text.reserve(output.size());
    qsizetype start = 0;
    while (start < output.size()) {
        qsizetype end = output.indexOf('\n', start);
        end = end < 0 ? output.size() : end + 1;
        const QByteArray line = output.mid(start, end - start);
        text += TextCodec::isValidUtf8(line) ? QString::fromUtf8(line) : TextCodec::decodeWindows1252(line);
        start = end;
    }
    return text;
}

std::optional<MarkKind> messageKind(const QString& line)
{
    const qsizetype open = line.indexOf(u'(');
    const qsizetype close = open < 0 ? -1 : line.indexOf(u')', open);
    if (close < 0)
        return std::nullopt;
    const QStringView rest = QStringView(line).mid(close + 1).trimmed();
    const qsizetype colon = rest.indexOf(u':');
    if (colon <= 0)
        return std::nullopt;
    const QStringView kind = rest.left(colon);
    if (kind == u"Error" || kind == u"Fatal")
        return MarkKind::Error;
    if (kind == u"Warning")
        return MarkKind::Warning;
    if (kind == u"Note" || kind == u"Hint")
        return MarkKind::Note;
    return std::nullopt;
}

QList<MessageMark> messageMarks(const QStringList& lines, const QString& activeFileName)
{
    QList<MessageMark> marks;
    for (const QString& line : lines) {
        const std::optional<MessageTarget> target = parseMessageTarget(line, activeFileName);
        if (!target)
            continue;
        if (const std::optional<MarkKind> kind = messageKind(line))
            marks.append(MessageMark{target->line, *kind, line});
    }
    return marks;
}

std::optional<int> nextMessageRow(const QStringList& lines, int current, WalkDirection direction,
                                  const QString& activeFileName)
{
    return nextMessageRow(lines, current, direction, [&activeFileName](const QString& line) {
        return parseMessageTarget(line, activeFileName).has_value();
    });
}

std::optional<int> nextMessageRow(const QStringList& lines, int current, WalkDirection direction,
                                  const std::function<bool(const QString&)>& jumpable)
{
    const int count = int(lines.size());
    const int step = direction == WalkDirection::Next ? 1 : -1;
    for (int row = std::clamp(current, -1, count) + step; row >= 0 && row < count; row += step) {
        if (jumpable(lines[row]))
            return row;
    }
    return std::nullopt;
}
