// libFuzzer target for the run console's terminal text: any bytes a program
// may write, in either encoding, give a text with no control character but
// the line feeds between lines, within the limits, whatever the cuts between
// reads (fed whole and in the pieces the input's first byte chooses, the two
// give the same text), and every line completed is kept or counted dropped.
//
// Input: a byte choosing the encoding and the piece length, then the output.
#include "compile/ConsoleText.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_consoletext: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const TextEncoding encoding = data[0] & 1 ? TextEncoding::Windows1252 : TextEncoding::Utf8;
    const qsizetype piece = 1 + (data[0] >> 1);
    const QByteArrayView bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    // Small limits, so that the fuzzer reaches them.
    ConsoleTextLimits limits;
    limits.lines = 8;
    limits.characters = 200;
    limits.lineLength = 40;

    ConsoleText whole(encoding, limits);
    whole.feed(bytes);
    ConsoleText pieces(encoding, limits);
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        pieces.feed(bytes.sliced(at, std::min(piece, bytes.size() - at)));
    check(whole.text() == pieces.text(), "the cuts between reads change the text");
    check(whole.droppedCount() == pieces.droppedCount(), "the cuts between reads change what is dropped");

    const QStringList lines = whole.lines();
    check(lines.size() <= limits.lines, "more lines kept than the limit");
    check(whole.completedCount() == lines.size() + whole.droppedCount(), "a completed line neither kept nor counted");
    for (const QString& line : lines + QStringList{whole.currentLine()}) {
        check(line.size() <= limits.lineLength, "a line longer than the limit");
        for (const QChar c : line)
            check(c.unicode() >= 0x20 && c.unicode() != 0x7f && !(c.unicode() >= 0x80 && c.unicode() < 0xa0),
                  "a control character shown");
    }
    return 0;
}
