// The program's one UTF-8 decoder and encoder, and small helpers for walking
// UTF-8 text by byte offsets: decoding one character either way, character
// and line boundaries, the next non-ASCII byte and the word-character rule of
// whole-word searches. Invalid bytes count as one character each (U+FFFD), so
// every walk moves forward.
#pragma once

#include <QByteArray>
#include <QChar>
#include <QtGlobal>

#include <cstring>

namespace Utf8Text {

inline constexpr char32_t Replacement = 0xFFFD;

inline bool isLineBreak(char c)
{
    return c == '\n' || c == '\r';
}

// The character that starts at `pos` (pos < size), and its length in bytes.
inline char32_t decodeAt(const char* data, qsizetype size, qsizetype pos, int* length)
{
    const auto lead = static_cast<unsigned char>(data[pos]);
    if (lead < 0x80) {
        *length = 1;
        return lead;
    }
    int count = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        count = 1;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        count = 2;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        count = 3;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        *length = 1;
        return Replacement;
    }
    if (pos + count >= size) { // fewer bytes left than the lead byte announces
        *length = 1;
        return Replacement;
    }
    for (int i = 1; i <= count; ++i) {
        const auto next = static_cast<unsigned char>(data[pos + i]);
        if ((next & 0xC0) != 0x80) {
            *length = 1;
            return Replacement;
        }
        value = (value << 6) | (next & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        *length = 1;
        return Replacement;
    }
    *length = count + 1;
    return value;
}

// Writes the UTF-8 form of `codePoint` (at most U+10FFFF) to `out`, which
// has room for four bytes, and returns how many bytes it wrote.
inline int encode(char32_t codePoint, char* out)
{
    if (codePoint < 0x80) {
        out[0] = char(codePoint);
        return 1;
    }
    if (codePoint < 0x800) {
        out[0] = char(0xC0 | (codePoint >> 6));
        out[1] = char(0x80 | (codePoint & 0x3F));
        return 2;
    }
    if (codePoint < 0x10000) {
        out[0] = char(0xE0 | (codePoint >> 12));
        out[1] = char(0x80 | ((codePoint >> 6) & 0x3F));
        out[2] = char(0x80 | (codePoint & 0x3F));
        return 3;
    }
    out[0] = char(0xF0 | (codePoint >> 18));
    out[1] = char(0x80 | ((codePoint >> 12) & 0x3F));
    out[2] = char(0x80 | ((codePoint >> 6) & 0x3F));
    out[3] = char(0x80 | (codePoint & 0x3F));
    return 4;
}

inline void appendUtf8(QByteArray& out, char32_t codePoint)
{
    char bytes[4];
    out.append(bytes, encode(codePoint, bytes));
}

// Where the character that ends at `pos` starts (pos > floor); never before
// `floor`.
inline qsizetype previousCharStart(const char* data, qsizetype floor, qsizetype pos)
{
    qsizetype start = pos - 1;
    // A lead byte is at most three continuation bytes back.
    while (start > floor && start > pos - 4 && (static_cast<unsigned char>(data[start]) & 0xC0) == 0x80)
        --start;
    int length = 0;
    decodeAt(data, pos, start, &length);
    // Continuation bytes that no lead byte owns are characters of their own.
    return start + length == pos ? start : pos - 1;
}

// The character that ends at `pos` (pos > floor).
inline char32_t decodeBefore(const char* data, qsizetype floor, qsizetype pos)
{
    const qsizetype start = previousCharStart(data, floor, pos);
    int length = 0;
    return decodeAt(data, pos, start, &length);
}

// The position after the character at `pos`; a CR LF pair is one step.
inline qsizetype nextCharStart(const char* data, qsizetype size, qsizetype pos)
{
    if (pos >= size)
        return size;
    if (data[pos] == '\r' && pos + 1 < size && data[pos + 1] == '\n')
        return pos + 2;
    int length = 0;
    decodeAt(data, size, pos, &length);
    return pos + length;
}

// The first byte of [from, to) that is not ASCII, or `to`.
inline qsizetype firstNonAscii(const char* data, qsizetype from, qsizetype to)
{
    qsizetype pos = from;
    constexpr quint64 HighBits = 0x8080808080808080ULL;
    while (pos + 8 <= to) {
        quint64 word;
        std::memcpy(&word, data + pos, sizeof word);
        if (word & HighBits)
            break;
        pos += 8;
    }
    while (pos < to && static_cast<unsigned char>(data[pos]) < 0x80)
        ++pos;
    return pos;
}

// Where the line holding `pos` starts: just after the previous line break.
inline qsizetype lineStart(const char* data, qsizetype pos)
{
    while (pos > 0 && !isLineBreak(data[pos - 1]))
        --pos;
    return pos;
}

// Where the line holding `pos` ends: at its line break, or at `size`.
inline qsizetype lineEnd(const char* data, qsizetype size, qsizetype pos)
{
    while (pos < size && !isLineBreak(data[pos]))
        ++pos;
    return pos;
}

// Just after the line break that ends the line holding `pos` (CR LF, LF or
// CR), or `size` on the last line.
inline qsizetype nextLineStart(const char* data, qsizetype size, qsizetype pos)
{
    pos = lineEnd(data, size, pos);
    if (pos >= size)
        return size;
    if (data[pos] == '\r' && pos + 1 < size && data[pos + 1] == '\n')
        return pos + 2;
    return pos + 1;
}

// True between the two bytes of a CR LF pair, where no occurrence may start
// or end.
inline bool insideCrLf(const char* data, qsizetype size, qsizetype pos)
{
    return pos > 0 && pos < size && data[pos - 1] == '\r' && data[pos] == '\n';
}

// Letters (of any script), decimal digits and the underscore make words.
inline bool isWordChar(char32_t c)
{
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    return QChar::isLetter(c) || QChar::isDigit(c);
}

// True when neither the character before `start` nor the one at `end` is a
// word character (where they exist).
inline bool isWholeWord(const char* data, qsizetype size, qsizetype start, qsizetype end)
{
    if (start > 0 && isWordChar(decodeBefore(data, 0, start)))
        return false;
    if (end < size) {
        int length = 0;
        if (isWordChar(decodeAt(data, size, end, &length)))
            return false;
    }
    return true;
}

} // namespace Utf8Text
