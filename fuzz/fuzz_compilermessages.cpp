// libFuzzer target for the compiler-message reader: any bytes, decoded as the
// compile run decodes the compiler's output, must split into lines, give a
// jump target or none for every line, and convert that target's column to the
// editor's bytes in each encoding, without fault and as the headers promise.
//
// Input: one flags byte, a column and a line number (four bytes each, little
// endian, so that the fuzzer reaches the ends of int), then the output.
#include "compile/CompilerMessages.h"
#include "platform/TextCodec.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_compilermessages: %s\n", what);
        std::abort();
    }
}

constexpr std::array<TextEncoding, 3> Encodings = {TextEncoding::Utf8, TextEncoding::Utf8WithBom,
                                                   TextEncoding::Windows1252};
constexpr int ByteOrderMarkLength = 3;
// Enough lines to reach every path; more only slow each run down.
constexpr qsizetype MaxLinesChecked = 256;

std::int32_t readInt32(const std::uint8_t* data)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | data[i];
    std::int32_t result;
    std::memcpy(&result, &value, sizeof result);
    return result;
}

// The lines joined again give the text with every break made one LF and a
// break at the very end dropped; no line holds a break.
void checkLines(const QString& text, const QStringList& lines)
{
    check(lines.isEmpty() == text.isEmpty(), "lines of an empty text, or none of a text");
    for (const QString& line : lines)
        check(!line.contains(u'\r') && !line.contains(u'\n'), "a line holds a line break");
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalized.replace(u'\r', u'\n');
    if (normalized.endsWith(u'\n'))
        normalized.chop(1);
    check(lines.join(u'\n') == normalized, "the lines are not the text's");
}

QString fileNameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QChar upperAscii(QChar c)
{
    return c >= u'a' && c <= u'z' ? QChar(c.unicode() - u'a' + u'A') : c;
}

bool sameNameAsciiFolded(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (upperAscii(a[i]) != upperAscii(b[i]))
            return false;
    }
    return true;
}

// Letters a to z and A to Z change case; nothing else does.
QString swappedAsciiCase(QString text)
{
    for (QChar& c : text) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
        else if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() - u'A' + u'a');
    }
    return text;
}

QString digitsOf(int number)
{
    return QString::number(qAbs(qint64(number)));
}

// A place found is named by the line itself: the name before the first "("
// is the active file's, a "," and then a ")" follow, neither as the last
// character, and both numbers are written after the "(" (commas inside a
// number are skipped, hence they are looked for with the commas left out).
void checkTarget(const QString& line, const QString& activeFileName, const std::optional<MessageTarget>& target)
{
    if (!target)
        return;
    const qsizetype open = line.indexOf(u'(');
    check(open >= 0, "a place found in a line without \"(\"");
    check(sameNameAsciiFolded(QStringView(line).left(open), fileNameOf(activeFileName)),
          "a place found for another file");
    const qsizetype comma = line.indexOf(u',', open + 2);
    check(comma >= 0 && comma < line.size() - 1, "a place found without a comma inside the line");
    const qsizetype close = line.indexOf(u')', comma + 1);
    check(close >= 0 && close < line.size() - 1, "a place found without a closing parenthesis inside the line");
    QString numbers = line.sliced(open + 1, close - open - 1);
    numbers.remove(u',');
    check(numbers.contains(digitsOf(target->line)), "the line number is not in the line");
    check(numbers.contains(digitsOf(target->column)), "the column is not in the line");
}

bool hasSurrogate(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSurrogate(); });
}

void checkByteColumn(const QString& lineText, int column, int lineNumber, TextEncoding encoding)
{
    const int result = editorByteColumn(lineText, column, lineNumber, encoding);
    if (column < 1) {
        check(result == column, "a column below 1 changed");
        return;
    }
    switch (encoding) {
    case TextEncoding::Utf8:
        check(result == column, "a UTF-8 column changed");
        return;
    case TextEncoding::Utf8WithBom:
        check(result == (lineNumber == 1 ? column - ByteOrderMarkLength : column),
              "the byte-order mark counted otherwise than in the first line");
        return;
    case TextEncoding::Windows1252:
        break;
    }

    // One character of the line per byte of the file: the editor's bytes
    // before the result are those of the characters before the column, or
    // of the whole line when the column lies beyond it.
    const QByteArray bytes = lineText.toUtf8();
    check(result >= 1, "a column inside the line became less than 1");
    check(result <= bytes.size() + 1, "a column beyond the line's bytes");
    check(result >= std::min<qint64>(column, lineText.size() + 1), "a character took less than a byte");
    if (column - 1 >= lineText.size())
        check(result == bytes.size() + 1, "a column past the line's end does not count the whole line");
    else if (!hasSurrogate(lineText))
        check(QString::fromUtf8(bytes.left(result - 1)) == lineText.left(column - 1),
              "the editor's column names another character");
    if (column < std::numeric_limits<int>::max())
        check(editorByteColumn(lineText, column + 1, lineNumber, encoding) >= result,
              "a later column comes before an earlier one");
}

// As a double click in the message list: the line named, brought inside the
// document (here the output's own lines), and its column in each encoding.
void checkJump(const QStringList& document, const MessageTarget& target)
{
    const qsizetype lineIndex = std::clamp<qint64>(target.line, 1, std::max<qint64>(1, document.size())) - 1;
    const QString lineText = document.value(lineIndex);
    for (const TextEncoding encoding : Encodings)
        checkByteColumn(lineText, target.column, target.line, encoding);
}

// A line written the way the compiler writes a message about the active file
// gives exactly the numbers written.
void checkWellFormed(const QString& activeFileName, int lineNumber, int column, const QString& tail)
{
    const QString name = fileNameOf(activeFileName);
    if (name.contains(u'('))
        return;
    const QString line = name + u'(' + QString::number(lineNumber) + u',' + QString::number(column) + u')' + u' '
        + tail;
    const std::optional<MessageTarget> target = parseMessageTarget(line, swappedAsciiCase(activeFileName));
    check(target.has_value(), "a well-formed message names no place");
    check(*target == (MessageTarget{lineNumber, column}), "a well-formed message names another place");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t HeaderSize = 9;
    std::uint8_t header[HeaderSize] = {};
    std::memcpy(header, data, std::min(size, HeaderSize));
    const std::uint8_t flags = header[0];
    const int column = readInt32(header + 1);
    const int lineNumber = readInt32(header + 5);
    const std::size_t skipped = std::min(size, HeaderSize);
    const QByteArray output(reinterpret_cast<const char*>(data) + skipped, qsizetype(size - skipped));

    const QString text = decodeCompilerOutput(output);
    const QStringList lines = splitOutputLines(text);
    checkLines(text, lines);

    // Two active documents: one named by the line itself (so that the
    // numbers are read), and the output's first line taken as a path.
    const QString firstLineAsPath = lines.value(0);
    const qsizetype count = std::min(lines.size(), MaxLinesChecked);
    for (qsizetype i = 0; i < count; ++i) {
        const QString& line = lines.at(i);
        const qsizetype open = line.indexOf(u'(');
        QString ownName = line.left(std::max<qsizetype>(open, 0));
        if (flags & 1)
            ownName = swappedAsciiCase(ownName);
        const QString ownPath = (flags & 2 ? QStringLiteral("/src/") : QString()) + ownName;
        for (const QString& active : {ownPath, firstLineAsPath}) {
            const std::optional<MessageTarget> target = parseMessageTarget(line, active);
            checkTarget(line, active, target);
            if (target)
                checkJump(lines, *target);
        }
        // Wraps around at the end of int, as the fuzzer's numbers may.
        checkWellFormed(ownPath, int(std::uint32_t(lineNumber) + std::uint32_t(i % 7)), column, line);

        const TextEncoding encoding = Encodings[(flags >> 2) % Encodings.size()];
        checkByteColumn(line, column, lineNumber, encoding);
        checkByteColumn(line, 1 + (column & 0xff), 1 + (flags >> 7), encoding);
    }
    return 0;
}
