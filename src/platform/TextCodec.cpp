// Strict UTF-8 detection and a lossless Windows-1252 codec: the only place
// where file bytes become text and back for documents, language files and
// the settings file.
#include "platform/TextCodec.h"

#include <QStringDecoder>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace {

constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";
constexpr qsizetype ByteOrderMarkLength = 3;

// Bytes 0x80 to 0x9F. The five bytes that Windows-1252 leaves undefined stand
// for the C1 control character of the same number, so that every byte decodes
// to a character of its own and encodes back unchanged.
constexpr std::array<char16_t, 32> HighControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, //
};

bool hasByteOrderMark(const QByteArray& bytes)
{
    return bytes.startsWith(QByteArrayView(ByteOrderMark, ByteOrderMarkLength));
}

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Strict UTF-8 (RFC 3629): no overlong forms, no surrogates, nothing above
// U+10FFFF, no truncated sequence at the end.
bool isStrictUtf8(const unsigned char* data, qsizetype size)
{
    qsizetype i = 0;
    while (i < size) {
        // Plain ASCII is most of every file: skip it eight bytes at a time.
        while (i + 8 <= size) {
            quint64 word;
            std::memcpy(&word, data + i, sizeof word);
            if (word & 0x8080808080808080ULL)
                break;
            i += 8;
        }
        if (i >= size)
            break;
        const unsigned char lead = data[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // The allowed range of the second byte depends on the lead byte;
        // the later continuation bytes are always 0x80..0xBF.
        qsizetype length = 0;
        unsigned char secondLow = 0x80;
        unsigned char secondHigh = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead == 0xE0) {
            length = 3;
            secondLow = 0xA0; // below is an overlong form
        } else if (lead == 0xED) {
            length = 3;
            secondHigh = 0x9F; // above are the surrogates
        } else if (lead >= 0xE1 && lead <= 0xEF) {
            length = 3;
        } else if (lead == 0xF0) {
            length = 4;
            secondLow = 0x90; // below is an overlong form
        } else if (lead >= 0xF1 && lead <= 0xF3) {
            length = 4;
        } else if (lead == 0xF4) {
            length = 4;
            secondHigh = 0x8F; // above is beyond U+10FFFF
        } else {
            return false; // a lone continuation byte, C0, C1 or F5..FF
        }
        if (size - i < length)
            return false;
        const unsigned char second = data[i + 1];
        if (second < secondLow || second > secondHigh)
            return false;
        for (qsizetype k = 2; k < length; ++k) {
            if (!isContinuation(data[i + k]))
                return false;
        }
        i += length;
    }
    return true;
}

// QString::fromUtf8 drops a leading U+FEFF; here it is text like any other
// (the mark, when there is one, is already cut off).
QString fromValidUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

char encodeWindows1252Char(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (std::size_t k = 0; k < HighControlRange.size(); ++k) {
        if (HighControlRange[k] == c)
            return char(0x80 + k);
    }
    return '?';
}

} // namespace

namespace TextCodec {

bool isValidUtf8(const QByteArray& bytes)
{
    return isStrictUtf8(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
}

DecodedText decode(const QByteArray& bytes)
{
    // A mark followed by bytes that are not UTF-8 does not make the file
    // UTF-8: the whole file, mark included, is then Windows-1252, which keeps
    // the round trip exact.
    if (hasByteOrderMark(bytes)) {
        const QByteArrayView rest = QByteArrayView(bytes).sliced(ByteOrderMarkLength);
        if (isStrictUtf8(reinterpret_cast<const unsigned char*>(rest.data()), rest.size()))
            return {fromValidUtf8(rest), TextEncoding::Utf8WithBom};
    } else if (isValidUtf8(bytes)) {
        return {fromValidUtf8(bytes), TextEncoding::Utf8};
    }
    return {decodeWindows1252(bytes), TextEncoding::Windows1252};
}

QString decodeWindows1252(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        *out++ = (value >= 0x80 && value <= 0x9F) ? QChar(HighControlRange[value - 0x80]) : QChar(value);
    }
    return text;
}

QByteArray windows1252ToUtf8(const QByteArray& bytes)
{
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    // Eight bytes at a time: the high bit of each byte in one word.
    constexpr std::uint64_t HighBits = 0x8080808080808080ULL;
    auto word = [in](qsizetype at) {
        std::uint64_t w;
        std::memcpy(&w, in + at, sizeof w);
        return w;
    };
    // Every byte above 0x7F takes two or three bytes in UTF-8.
    qsizetype high = 0;
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8)
        high += std::popcount(word(i) & HighBits);
    for (; i < size; ++i)
        high += in[i] >> 7;
    if (high == 0)
        return bytes;
    QByteArray utf8(size + 2 * high, Qt::Uninitialized);
    char* out = utf8.data();
    i = 0;
    while (i < size) {
        // A run of ASCII is copied as it stands.
        qsizetype run = i;
        while (run + 8 <= size && (word(run) & HighBits) == 0)
            run += 8;
        while (run < size && in[run] < 0x80)
            ++run;
        std::memcpy(out, in + i, std::size_t(run - i));
        out += run - i;
        if (run == size)
            break;
        const unsigned char byte = in[run];
        const char16_t c = byte <= 0x9F ? HighControlRange[byte - 0x80] : char16_t(byte);
        if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
        } else {
            *out++ = char(0xE0 | (c >> 12));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
        }
        *out++ = char(0x80 | (c & 0x3F));
        i = run + 1;
    }
    utf8.truncate(out - utf8.constData());
    return utf8;
}

QByteArray encodeWindows1252(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        // A character outside the BMP becomes one "?", not one per half.
        if (c.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
            bytes.append('?');
            ++i;
            continue;
        }
        bytes.append(encodeWindows1252Char(c.unicode()));
    }
    return bytes;
}

bool canEncodeWindows1252(QStringView text)
{
    for (const QChar c : text) {
        if (c.isSurrogate())
            return false;
        if (c != u'?' && encodeWindows1252Char(c.unicode()) == '?')
            return false;
    }
    return true;
}

QByteArray encode(const QString& text, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return text.toUtf8();
    case TextEncoding::Utf8WithBom:
        return QByteArray(ByteOrderMark, ByteOrderMarkLength) + text.toUtf8();
    case TextEncoding::Windows1252:
        return encodeWindows1252(text);
    }
    return text.toUtf8();
}

} // namespace TextCodec
