// libFuzzer target for the INI reader and writer and the text codec. Any
// bytes must decode and encode back exactly and read without fault; a value
// written to a file must read back as written, a refused write must leave
// the file as it was, and a write must not change what any other key reads.
#include "platform/IniFile.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_inifile: %s\n", what);
        std::abort();
    }
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QString trimmedBlanks(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text.at(start)))
        ++start;
    while (end > start && isBlank(text.at(end - 1)))
        --end;
    return text.sliced(start, end - start);
}

bool hasLineBreakOrNul(const QString& text)
{
    return text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar(0));
}

// The writing rules, stated again independently of the reader.
bool isWritable(const QString& section, const QString& key, const QString& value)
{
    const QString s = trimmedBlanks(section);
    const QString k = trimmedBlanks(key);
    return !s.isEmpty() && !hasLineBreakOrNul(s) && !s.contains(u']') && !k.isEmpty() && !hasLineBreakOrNul(k)
        && !k.contains(u'=') && !k.startsWith(u';') && !k.startsWith(u'[') && !hasLineBreakOrNul(value);
}

QString asRead(const QString& value)
{
    if (value.size() <= IniFile::MaxValueLength)
        return value;
    qsizetype length = IniFile::MaxValueLength;
    if (value.at(length - 1).isHighSurrogate())
        --length;
    return value.left(length);
}

bool sameName(const QString& a, const QString& b)
{
    return trimmedBlanks(a).toCaseFolded() == trimmedBlanks(b).toCaseFolded();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Section and key names as the input spells them, plus the program's own.
void gatherNames(const QString& text, QStringList& sections, QStringList& keys)
{
    sections = {QStringLiteral("Langue"), QStringLiteral("ParamCompil"), QStringLiteral(" s ")};
    keys = {QStringLiteral("LngEnCours"), QStringLiteral("c1"), QStringLiteral("k")};
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = text.split(lineBreak);
    for (const QString& line : lines) {
        if (sections.size() >= 12 && keys.size() >= 12)
            break;
        const qsizetype open = line.indexOf(u'[');
        if (open >= 0 && sections.size() < 12) {
            const qsizetype close = line.lastIndexOf(u']');
            sections.append(close > open ? line.sliced(open + 1, close - open - 1) : line.mid(open + 1));
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals >= 0 && keys.size() < 12)
            keys.append(line.left(equals));
    }
}

void checkWrite(const QString& path, const QByteArray& bytes, const QStringList& sections, const QStringList& keys,
                const QString& section, const QString& key, const QString& value)
{
    QFile seed(path);
    check(seed.open(QIODevice::WriteOnly | QIODevice::Truncate) && seed.write(bytes) == bytes.size(),
          "cannot prepare the file");
    seed.close();

    IniFile ini(path);
    QString error;
    const bool written = ini.writeString(section, key, value, &error);
    check(written == isWritable(section, key, value), "write accepted or refused against the rules");
    if (!written) {
        check(error == IniFile::writeErrorText(path), "refused write without its error text");
        check(readFile(path) == bytes, "refused write changed the file");
        return;
    }

    const IniFile before = IniFile::fromBytes(bytes);
    const IniFile after(path);
    check(after.readString(section, key, QStringLiteral("<missing>")) == asRead(value), "value reads back otherwise");
    check(ini.readString(section, key, QStringLiteral("<missing>")) == asRead(value), "instance reads otherwise");
    for (const QString& s : sections) {
        for (const QString& k : keys) {
            if (sameName(s, section) && sameName(k, key))
                continue;
            check(after.hasKey(s, k) == before.hasKey(s, k), "a write changed whether another key exists");
            check(after.readString(s, k, {}) == before.readString(s, k, {}), "a write changed another key");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // In memory when possible: every write ends with an fsync.
    static QTemporaryDir folder(QFile::exists(QStringLiteral("/dev/shm"))
                                    ? QStringLiteral("/dev/shm/fuzz_inifile-XXXXXX")
                                    : QDir::tempPath() + QStringLiteral("/fuzz_inifile-XXXXXX"));
    check(folder.isValid(), "no temporary folder");
    const QString path = folder.filePath(QStringLiteral("fuzz.ini"));

    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const DecodedText decoded = TextCodec::decode(bytes);
    check(TextCodec::encode(decoded.text, decoded.encoding) == bytes, "codec round trip lost bytes");

    QStringList sections;
    QStringList keys;
    gatherNames(decoded.text, sections, keys);

    const IniFile ini = IniFile::fromBytes(bytes);
    for (const QString& s : sections) {
        for (const QString& k : keys) {
            const QString value = ini.readString(s, k, QStringLiteral("<missing>"));
            check(value.size() <= IniFile::MaxValueLength, "value longer than the limit");
            check(ini.hasKey(s, k) == (value != QStringLiteral("<missing>")), "hasKey disagrees with readString");
            const int number = ini.readInteger(s, k, 12345);
            const bool flag = ini.readBool(s, k, true);
            if (number != 12345)
                check(flag == (number != 0), "readBool disagrees with readInteger");
        }
    }

    // The input chooses what to write: names from the ones gathered, and a
    // piece of its own text as the value, bare and between quotes.
    if (size < 3)
        return 0;
    const QString section = sections.at(data[0] % sections.size());
    const QString key = keys.at(data[1] % keys.size());
    // The piece never splits a character outside the BMP: a lone surrogate
    // cannot be stored in UTF-8, and no text read from a file holds one.
    const QString& text = decoded.text;
    qsizetype start = text.isEmpty() ? 0 : data[2] % text.size();
    if (start > 0 && text.at(start).isLowSurrogate())
        --start;
    qsizetype end = qMin(text.size(), start + data[size - 1] % 48);
    if (end > start && text.at(end - 1).isHighSurrogate())
        --end;
    const QString value = text.sliced(start, end - start);
    checkWrite(path, bytes, sections, keys, section, key, value);
    checkWrite(path, bytes, sections, keys, section, key, u' ' + value + u'"');
    checkWrite(path, bytes, sections, keys, section, key, u'\'' + value + u'\'');
    return 0;
}
