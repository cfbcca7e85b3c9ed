// Decoding and encoding of text files at the file edge. A file is UTF-8 when
// its bytes are valid UTF-8 (a byte-order mark is honoured and kept), else
// Windows-1252. Decoding then encoding with the same encoding gives back the
// very same bytes, including NUL bytes and the five byte values that
// Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D map to the C1
// control characters of the same number and back).
#pragma once

#include <QByteArray>
#include <QString>

enum class TextEncoding { Utf8, Utf8WithBom, Windows1252 };

struct DecodedText {
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
};

namespace TextCodec {
bool isValidUtf8(const QByteArray& bytes);
// Detects the encoding as above and decodes the whole of `bytes`.
DecodedText decode(const QByteArray& bytes);
QString decodeWindows1252(const QByteArray& bytes);
// The same characters as UTF-8, in one pass over the bytes (what the editor
// holds), rather than through a QString twice the size.
QByteArray windows1252ToUtf8(const QByteArray& bytes);
// Characters that Windows-1252 cannot hold become "?".
QByteArray encodeWindows1252(const QString& text);
// True when every character of `text` has a Windows-1252 byte.
bool canEncodeWindows1252(QStringView text);
QByteArray encode(const QString& text, TextEncoding encoding);
} // namespace TextCodec
