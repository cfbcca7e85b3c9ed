// Tests of the text codec: strict UTF-8 detection, the Windows-1252 table and
// the promise that decoding then encoding gives back the very same bytes.
#include "platform/TextCodec.h"

#include <QRandomGenerator>
#include <QSet>
#include <QStringDecoder>
#include <QTest>

#include <algorithm>

// Registers TextEncoding with Qt's meta-type system so decode_data can declare it as a column and
// decode can QFETCH it; without it those two uses would not compile.
Q_DECLARE_METATYPE(TextEncoding)

namespace {

// Builds a byte array from a list of ints, each cut to a char, so high bytes such as 0x81 or 0x9D
// can be listed by value without escape strings whose hex digits could run into the letters that
// follow.
QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (const int value : values)
        bytes.append(char(value));
    return bytes;
}

// Qt's own decoder as an independent judge of UTF-8 validity.
bool qtAcceptsUtf8(const QByteArray& bytes)
{
    // The Stateless flag makes each decode call stand alone, so an unfinished sequence at the end
    // of the input is reported as an error instead of being held back for a later call; that is
    // what lets rows like "truncated two-byte at end" be judged.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    // The text itself is not needed; the call is made only so the decoder can set its error flag.
    Q_UNUSED(text);
    return !decoder.hasError();
}

// The length is given explicitly so the three bytes are taken as they are. Rows build on it by
// concatenation, e.g. Bom + "abc" is six bytes.
const QByteArray Bom("\xEF\xBB\xBF", 3);

} // namespace

// Slots are declared here and defined below. Each slot with a _data twin is run once per row that
// its twin adds, and QFETCH reads that row's columns by name.
class TestTextCodec : public QObject {
    Q_OBJECT

private slots:
    void isValidUtf8_data();
    void isValidUtf8();
    void decode_data();
    void decode();
    void windows1252HighRange_data();
    void windows1252HighRange();
    void windows1252EveryByteRoundTrips();
    void windows1252ToUtf8_data();
    void windows1252ToUtf8();
    void encodeWindows1252Unmappable_data();
    void encodeWindows1252Unmappable();
    void encodeAddsMarkOnlyWhenAsked();
    void roundTrip_data();
    void roundTrip();
    void roundTripRandom();
    void decodesLargeUtf8();
};

// Valid rows sit on the edges of each sequence length and of the surrogate gap. Invalid rows cover
// overlong forms, surrogates, values past U+10FFFF, impossible lead bytes, bad continuation bytes
// and sequences cut short.
void TestTextCodec::isValidUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");

    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("ascii") << QByteArray("program essai;") << true;
    // The explicit length of 4 keeps the NULs; the plain const char* constructor would stop at the
    // first NUL and give just "a".
    QTest::newRow("nul bytes are ascii") << QByteArray("a\0b\0", 4) << true;
    QTest::newRow("two-byte e acute") << QByteArray("caf\xC3\xA9") << true;
    QTest::newRow("three-byte euro") << QByteArray("\xE2\x82\xAC") << true;
    QTest::newRow("four-byte emoji") << QByteArray("\xF0\x9F\x98\x80") << true;
    // This is the largest value an F4 lead byte may start. The "beyond U+10FFFF with F4" row shows
    // the very next second byte, 0x90, being refused.
    QTest::newRow("highest code point U+10FFFF") << QByteArray("\xF4\x8F\xBF\xBF") << true;
    QTest::newRow("last before surrogates U+D7FF") << QByteArray("\xED\x9F\xBF") << true;
    QTest::newRow("first after surrogates U+E000") << QByteArray("\xEE\x80\x80") << true;
    // Noncharacters are well-formed UTF-8, so validity depends on the encoding alone, not on
    // whether a value is assigned.
    QTest::newRow("noncharacter U+FFFF is valid") << QByteArray("\xEF\xBF\xBF") << true;
    QTest::newRow("byte-order mark alone") << Bom << true;
    QTest::newRow("smallest two-byte U+0080") << QByteArray("\xC2\x80") << true;
    QTest::newRow("smallest three-byte U+0800") << QByteArray("\xE0\xA0\x80") << true;
    QTest::newRow("smallest four-byte U+10000") << QByteArray("\xF0\x90\x80\x80") << true;

    // A C0 or C1 lead byte can only start an overlong two-byte form, so either lead is refused
    // whatever follows it.
    QTest::newRow("overlong two-byte NUL") << QByteArray("\xC0\x80") << false;
    QTest::newRow("overlong two-byte C1") << QByteArray("\xC1\xBF") << false;
    QTest::newRow("overlong three-byte") << QByteArray("\xE0\x80\x80") << false;
    QTest::newRow("overlong three-byte U+07FF") << QByteArray("\xE0\x9F\xBF") << false;
    QTest::newRow("overlong four-byte") << QByteArray("\xF0\x80\x80\x80") << false;
    QTest::newRow("overlong four-byte U+FFFF") << QByteArray("\xF0\x8F\xBF\xBF") << false;
    QTest::newRow("high surrogate U+D800") << QByteArray("\xED\xA0\x80") << false;
    QTest::newRow("low surrogate U+DFFF") << QByteArray("\xED\xBF\xBF") << false;
    // Each half of a surrogate pair encoded on its own is a surrogate, so the six bytes fail even
    // though together they would name a valid character.
    QTest::newRow("surrogate pair encoded as two") << QByteArray("\xED\xA0\xBD\xED\xB8\x80") << false;
    QTest::newRow("beyond U+10FFFF with F4") << QByteArray("\xF4\x90\x80\x80") << false;
    QTest::newRow("lead byte F5") << QByteArray("\xF5\x80\x80\x80") << false;
    QTest::newRow("byte FF") << QByteArray("\xFF") << false;
    QTest::newRow("byte FE") << QByteArray("\xFE") << false;
    QTest::newRow("lone continuation byte") << QByteArray("a\x80z") << false;
    QTest::newRow("truncated two-byte at end") << QByteArray("caf\xC3") << false;
    QTest::newRow("truncated three-byte at end") << QByteArray("\xE2\x82") << false;
    QTest::newRow("truncated four-byte at end") << QByteArray("\xF0\x9F\x98") << false;
    QTest::newRow("truncated sequence before ascii") << QByteArray("\xE2\x82z") << false;
    QTest::newRow("ascii in place of second byte") << QByteArray("\xC3\x41") << false;
    QTest::newRow("bad third byte") << QByteArray("\xE2\x82\x41") << false;
    QTest::newRow("bad fourth byte") << QByteArray("\xF0\x9F\x98\xC0") << false;
    // A lone Windows-1252 byte after ASCII starts a sequence that never finishes. This is the
    // typical input that decode hands over to Windows-1252.
    QTest::newRow("windows-1252 e acute") << QByteArray("caf\xE9") << false;
    // The ASCII fast path reads eight bytes at a time: faults right after
    // such a run, and at every offset of a run, must still be seen.
    QTest::newRow("invalid after eight ascii bytes") << QByteArray("abcdefgh\x80") << false;
    // Sixteen ASCII bytes fill two whole words, and then a lead byte ends the input, so the fault
    // comes right at a word boundary.
    QTest::newRow("invalid after sixteen ascii bytes") << QByteArray("abcdefghijklmnop\xC3") << false;
    // The literal is split in two because "\xFF" followed directly by "def" would be read as a
    // single longer hex escape; d, e and f are hex digits.
    QTest::newRow("invalid inside an eight-byte word") << QByteArray("abc\xFF"
                                                                     "defghijk")
                                                       << false;
    // Seventeen ASCII bytes carry the two-byte sequence across a word boundary. It must still be
    // accepted, so the fast path may not refuse it just for where it falls.
    QTest::newRow("valid after long ascii run") << QByteArray("abcdefghijklmnopq\xC3\xA9") << true;
}

void TestTextCodec::isValidUtf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QCOMPARE(TextCodec::isValidUtf8(bytes), valid);
}

// Each row gives the input bytes, the text decode should produce and the encoding it should
// report.
void TestTextCodec::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextEncoding>("encoding");

    // Empty input counts as plain UTF-8: neither with a mark nor Windows-1252.
    QTest::newRow("empty is utf-8") << QByteArray() << QString() << TextEncoding::Utf8;
    QTest::newRow("ascii is utf-8") << QByteArray("abc") << QStringLiteral("abc") << TextEncoding::Utf8;
    QTest::newRow("valid utf-8") << QByteArray("\xC3\xA9t\xC3\xA9 \xE2\x82\xAC") << QStringLiteral("été €")
                                 << TextEncoding::Utf8;
    // The mark is left out of the text, and the encoding records that it was there so that encode
    // can write it back.
    QTest::newRow("mark is not part of the text") << Bom + "abc" << QStringLiteral("abc") << TextEncoding::Utf8WithBom;
    QTest::newRow("mark alone") << Bom << QString() << TextEncoding::Utf8WithBom;
    // Only the first mark is removed. The second stays in the text as U+FEFF, so the round trip
    // keeps both.
    QTest::newRow("second mark stays in the text")
        << Bom + Bom + "x" << QStringLiteral("\uFEFFx") << TextEncoding::Utf8WithBom;
    // A single invalid byte switches the whole input to Windows-1252; here 0xE9 and 0x80 become é
    // and the euro sign.
    QTest::newRow("invalid utf-8 is windows-1252")
        << QByteArray("caf\xE9 \x80") << QStringLiteral("café €") << TextEncoding::Windows1252;
    // When the bytes after a mark are not valid UTF-8, the mark is not removed: its three bytes
    // are decoded as three Windows-1252 characters at the front of the text.
    QTest::newRow("mark then invalid utf-8 is windows-1252 mark included")
        << Bom + "caf\xE9" << QStringLiteral("ï»¿café") << TextEncoding::Windows1252;
    // QStringView with an explicit length of 3 keeps the NUL inside the expected text; building it
    // from the literal alone would end at the NUL.
    QTest::newRow("nul bytes kept") << QByteArray("a\0b", 3) << QStringView(u"a\0b", 3).toString()
                                    << TextEncoding::Utf8;
    QTest::newRow("nul bytes kept in windows-1252")
        << QByteArray("\0\xE9", 2) << QStringView(u"\0é", 2).toString() << TextEncoding::Windows1252;
}

void TestTextCodec::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(TextEncoding, encoding);
    const DecodedText decoded = TextCodec::decode(bytes);
    QCOMPARE(decoded.text, text);
    QCOMPARE(decoded.encoding, encoding);
}

// The table lists every byte from 0x80 to 0x9F along with a few neighbours. The undefined rows map
// to the code point of the same value, which is what lets those bytes come back unchanged.
void TestTextCodec::windows1252HighRange_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("codePoint");

    const struct {
        const char* name;
        int byte;
        int codePoint;
    } rows[] = {
        {"80 euro sign", 0x80, 0x20AC},
        {"81 undefined", 0x81, 0x0081},
        {"82 single low-9 quotation mark", 0x82, 0x201A},
        {"83 f with hook", 0x83, 0x0192},
        {"84 double low-9 quotation mark", 0x84, 0x201E},
        {"85 horizontal ellipsis", 0x85, 0x2026},
        {"86 dagger", 0x86, 0x2020},
        {"87 double dagger", 0x87, 0x2021},
        {"88 modifier circumflex", 0x88, 0x02C6},
        {"89 per mille sign", 0x89, 0x2030},
        {"8A S caron", 0x8A, 0x0160},
        {"8B single left angle quotation", 0x8B, 0x2039},
        {"8C OE ligature", 0x8C, 0x0152},
        {"8D undefined", 0x8D, 0x008D},
        {"8E Z caron", 0x8E, 0x017D},
        {"8F undefined", 0x8F, 0x008F},
        {"90 undefined", 0x90, 0x0090},
        {"91 left single quotation mark", 0x91, 0x2018},
        {"92 right single quotation mark", 0x92, 0x2019},
        {"93 left double quotation mark", 0x93, 0x201C},
        {"94 right double quotation mark", 0x94, 0x201D},
        {"95 bullet", 0x95, 0x2022},
        {"96 en dash", 0x96, 0x2013},
        {"97 em dash", 0x97, 0x2014},
        {"98 small tilde", 0x98, 0x02DC},
        {"99 trade mark sign", 0x99, 0x2122},
        {"9A s caron", 0x9A, 0x0161},
        {"9B single right angle quotation", 0x9B, 0x203A},
        {"9C oe ligature", 0x9C, 0x0153},
        {"9D undefined", 0x9D, 0x009D},
        {"9E z caron", 0x9E, 0x017E},
        {"9F Y diaeresis", 0x9F, 0x0178},
        {"7F delete is ascii", 0x7F, 0x007F},
        {"A0 no-break space is latin-1", 0xA0, 0x00A0},
        {"E9 e acute is latin-1", 0xE9, 0x00E9},
        {"FF y diaeresis is latin-1", 0xFF, 0x00FF},
    };
    for (const auto& row : rows)
        QTest::newRow(row.name) << row.byte << row.codePoint;
}

void TestTextCodec::windows1252HighRange()
{
    QFETCH(int, byte);
    QFETCH(int, codePoint);
    // The byte must decode to exactly one UTF-16 unit holding the expected value, and encoding
    // that unit must give back the byte, so each row tests the table both ways.
    const QString text = TextCodec::decodeWindows1252(QByteArray(1, char(byte)));
    QCOMPARE(text.size(), 1);
    QCOMPARE(int(text.at(0).unicode()), codePoint);
    QCOMPARE(TextCodec::encodeWindows1252(text), QByteArray(1, char(byte)));
}

void TestTextCodec::windows1252ToUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Holds all 256 byte values in order, which the "every byte" rows use.
    QByteArray all;
    for (int byte = 0; byte < 256; ++byte)
        all.append(char(byte));
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("ascii only") << QByteArray("program p;\r\nbegin end.");
    QTest::newRow("every byte") << all;
    QByteArray backwards = all;
    std::reverse(backwards.begin(), backwards.end());
    QTest::newRow("every byte, backwards") << backwards;
    // High bytes at both the first and last positions catch mistakes in how the conversion handles
    // the start and the end of its input.
    QTest::newRow("high bytes first and last") << QByteArray("\xE9t\xE9 \x80\x81\x9F\xFF");
    QTest::newRow("nul bytes") << QByteArray("a\0\xE9\0", 4);
}

// The one-pass conversion gives what decoding to a QString and encoding that
// as UTF-8 gives.
void TestTextCodec::windows1252ToUtf8()
{
    QFETCH(QByteArray, bytes);
    // The reference result is the two-step path, decodeWindows1252 followed by QString::toUtf8, so
    // the one-pass conversion has to match it byte for byte.
    QCOMPARE(TextCodec::windows1252ToUtf8(bytes), TextCodec::decodeWindows1252(bytes).toUtf8());
}

// All 256 bytes must decode to 256 characters and encode back to the same bytes; the set size
// below also proves that no two bytes share a character.
void TestTextCodec::windows1252EveryByteRoundTrips()
{
    QByteArray all;
    for (int byte = 0; byte < 256; ++byte)
        all.append(char(byte));
    const QString text = TextCodec::decodeWindows1252(all);
    QCOMPARE(text.size(), 256);
    QCOMPARE(TextCodec::encodeWindows1252(text), all);
    // Every byte has a character of its own.
    QSet<QChar> distinct(text.cbegin(), text.cend());
    QCOMPARE(distinct.size(), 256);
}

void TestTextCodec::encodeWindows1252Unmappable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    // The C1 controls that are not on the five undefined bytes have no byte of their own in
    // Windows-1252, because their bytes hold other characters, so they encode to '?'.
    QTest::newRow("C1 control other than the five") << QStringLiteral("a\u0080b") << QByteArray("a?b");
    QTest::newRow("C1 control 9F") << QStringLiteral("\u009F") << QByteArray("?");
    QTest::newRow("latin extended") << QStringLiteral("\u0100") << QByteArray("?");
    QTest::newRow("cyrillic") << QStringLiteral("\u0416x") << QByteArray("?x");
    // A surrogate pair counts as one character and gives a single '?', not one per UTF-16 unit.
    QTest::newRow("character outside the BMP is one question mark")
        << QStringLiteral("a\U0001F600b") << QByteArray("a?b");
    // A surrogate without its partner is still replaced, one '?' per unit, and the character after
    // it is kept.
    QTest::newRow("lone high surrogate") << QString(QChar(0xD83D)) << QByteArray("?");
    QTest::newRow("lone low surrogate") << QString(QChar(0xDE00)) + u'z' << QByteArray("?z");
    // The split keeps "\x80" apart from "caf"; c, a and f are hex digits and would otherwise join
    // the escape.
    QTest::newRow("mapped characters") << QStringLiteral("€café’")
                                       << QByteArray("\x80"
                                                     "caf\xE9\x92");
    QTest::newRow("nul") << QString(1, QChar(0)) << QByteArray("\0", 1);
}

void TestTextCodec::encodeWindows1252Unmappable()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(TextCodec::encodeWindows1252(text), bytes);
    // encode with the Windows1252 encoding must give the same bytes as calling encodeWindows1252
    // directly.
    QCOMPARE(TextCodec::encode(text, TextEncoding::Windows1252), bytes);
}

void TestTextCodec::encodeAddsMarkOnlyWhenAsked()
{
    const QString text = QStringLiteral("é");
    QCOMPARE(TextCodec::encode(text, TextEncoding::Utf8), QByteArray("\xC3\xA9"));
    QCOMPARE(TextCodec::encode(text, TextEncoding::Utf8WithBom), Bom + "\xC3\xA9");
    // Empty text encoded with a mark still produces the mark, so an empty file that had one keeps
    // it.
    QCOMPARE(TextCodec::encode(QString(), TextEncoding::Utf8WithBom), Bom);
}

// Each row must come back unchanged after decode and then encode. Most rows are invalid UTF-8 or
// carry a mark, which forces the Windows-1252 path or the handling of the mark.
void TestTextCodec::roundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("nul bytes only") << QByteArray(5, '\0');
    QTest::newRow("nul inside utf-8") << QByteArray("\xC3\xA9\0\xE2\x82\xAC", 6);
    QTest::newRow("nul inside windows-1252") << QByteArray("\xE9\0\x80", 3);
    QTest::newRow("lone continuation bytes") << QByteArray("\x80\x81\xBF");
    QTest::newRow("the five undefined bytes") << bytesOf({0x81, 0x8D, 0x8F, 0x90, 0x9D});
    // Each escape ends its string piece, because a letter from a to e straight after "\x81" and
    // the others would be read as part of the hex escape.
    QTest::newRow("undefined bytes among text") << QByteArray("a\x81"
                                                              "b\x8D"
                                                              "c\x8F"
                                                              "d\x90"
                                                              "e\x9D");
    QTest::newRow("overlong") << QByteArray("\xC0\xAF");
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80");
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80");
    QTest::newRow("truncated at end") << QByteArray("abc\xE2\x82");
    QTest::newRow("mark alone") << Bom;
    QTest::newRow("mark then utf-8") << Bom + "\xC3\xA9";
    QTest::newRow("mark then invalid utf-8") << Bom + "\xE9";
    QTest::newRow("mark then nul") << Bom + QByteArray(1, '\0');
    QTest::newRow("two marks") << Bom + Bom;
    // Two bytes of a mark are not valid UTF-8, so the whole input takes the Windows-1252 path and
    // nothing is removed.
    QTest::newRow("truncated mark") << QByteArray("\xEF\xBB");
    // A mark that is not at the start is ordinary text: it stays in the decoded text as U+FEFF,
    // and the input stays plain UTF-8.
    QTest::newRow("mark in the middle") << "x" + Bom;
    QTest::newRow("noncharacters") << QByteArray("\xEF\xBF\xBE\xEF\xBF\xBF");
    // Line endings are not normalised; CR LF, a lone CR and LF each have to come back as they
    // were.
    QTest::newRow("CR LF and lone CR") << QByteArray("a\r\nb\rc\n");
    QByteArray allBytes;
    for (int byte = 0; byte < 256; ++byte)
        allBytes.append(char(byte));
    QTest::newRow("every byte value") << allBytes;
}

void TestTextCodec::roundTrip()
{
    QFETCH(QByteArray, bytes);
    const DecodedText decoded = TextCodec::decode(bytes);
    QCOMPARE(TextCodec::encode(decoded.text, decoded.encoding), bytes);
}

void TestTextCodec::roundTripRandom()
{
    // Inputs are assembled from pieces that favour the interesting cases:
    // valid sequences of every length, the mark, stray high bytes.
    QRandomGenerator random(20240611);
    // Pieces include valid sequences of every length, the largest code point, the edges of the
    // surrogate gap, an overlong form, cut-short sequences and the five undefined bytes.
    const QByteArray pieces[] = {
        QByteArray("a"),
        QByteArray("\r\n"),
        QByteArray(1, '\0'),
        Bom,
        QByteArray("\xC3\xA9"),
        QByteArray("\xE2\x82\xAC"),
        QByteArray("\xF0\x9F\x98\x80"),
        QByteArray("\xF4\x8F\xBF\xBF"),
        QByteArray("\xED\x9F\xBF"),
        QByteArray("\xED\xA0\x80"),
        QByteArray("\xC0\x80"),
        QByteArray("\x80"),
        QByteArray("\xC3"),
        QByteArray("\xF0\x9F"),
        bytesOf({0x81, 0x8D, 0x8F, 0x90, 0x9D}),
    };
    constexpr int piecesCount = int(std::size(pieces));
    // In each round, bounded(12) picks 0 to 11 parts, so the empty input is among the cases
    // tested.
    for (int round = 0; round < 20000; ++round) {
        QByteArray bytes;
        const int parts = random.bounded(12);
        for (int k = 0; k < parts; ++k) {
            // One part in three on average is a random byte rather than a piece, which mixes stray
            // high bytes into valid sequences.
            if (random.bounded(3) == 0)
                bytes.append(char(random.bounded(256)));
            else
                bytes.append(pieces[random.bounded(piecesCount)]);
        }
        const DecodedText decoded = TextCodec::decode(bytes);
        // The failing input is printed in hex so the case can be copied into roundTrip_data.
        if (TextCodec::encode(decoded.text, decoded.encoding) != bytes)
            QFAIL(qPrintable(QStringLiteral("round trip lost bytes of %1").arg(QString::fromLatin1(bytes.toHex()))));
        // Each random input is also checked against Qt's own decoder, so any disagreement on UTF-8
        // validity fails the test.
        if (TextCodec::isValidUtf8(bytes) != qtAcceptsUtf8(bytes))
            QFAIL(qPrintable(
                QStringLiteral("validity differs from Qt's for %1").arg(QString::fromLatin1(bytes.toHex()))));
    }
}

void TestTextCodec::decodesLargeUtf8()
{
    // Ten megabytes of real-looking text with accents, as a big document.
    QByteArray line("  WriteLn('\xC3\xA9t\xC3\xA9 \xE2\x82\xAC'); { commentaire }\r\n");
    QByteArray bytes;
    // The loop stops after the first line that reaches ten megabytes, so the final size stays
    // below that limit plus one line; reserving this much up front avoids growing the buffer along
    // the way.
    bytes.reserve(10 * 1024 * 1024 + line.size());
    while (bytes.size() < 10 * 1024 * 1024)
        bytes.append(line);
    const DecodedText decoded = TextCodec::decode(bytes);
    QCOMPARE(decoded.encoding, TextEncoding::Utf8);
    QCOMPARE(decoded.text, QString::fromUtf8(bytes));
    QCOMPARE(TextCodec::encode(decoded.text, decoded.encoding), bytes);

    // One bad byte at the very end makes the whole file Windows-1252.
    bytes.append('\xE9');
    const DecodedText fallback = TextCodec::decode(bytes);
    QCOMPARE(fallback.encoding, TextEncoding::Windows1252);
    // In Windows-1252 each byte becomes exactly one UTF-16 unit, so the text length equals the
    // byte count, including the final 0xE9.
    QCOMPARE(fallback.text.size(), bytes.size());
    QCOMPARE(TextCodec::encode(fallback.text, fallback.encoding), bytes);
}

QTEST_GUILESS_MAIN(TestTextCodec)
#include "tst_textcodec.moc"
