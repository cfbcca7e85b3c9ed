// libFuzzer target for the language-file path: any bytes, written as a
// language file and read by ApplyLanguage into a TextTable, must give every
// text of the table without fault, at most TextTable::MaxLength characters,
// never half of a character outside the BMP, and the very text the INI reader
// gives for its key (or the French default) cut to that length; reading a
// missing file afterwards must bring every French default back.
#include "i18n/ApplyLanguage.h"
#include "i18n/LanguageDefaults.h"
#include "i18n/TextTable.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_languagefile: %s\n", what);
        std::abort();
    }
}

bool isPairAt(const QString& text, qsizetype i)
{
    return text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
}

// Characters as the table counts them: a surrogate pair is one, anything
// else (a lone surrogate too) is one per code unit.
qsizetype characterCount(const QString& text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); i += isPairAt(text, i) ? 2 : 1)
        ++count;
    return count;
}

// `kept` is what the table holds for `full`: its beginning, whole when short
// enough, otherwise exactly MaxLength characters that end between two
// characters.
void checkCut(const QString& full, const QString& kept)
{
    check(full.startsWith(kept), "the text is not the beginning of the file's");
    const qsizetype characters = characterCount(kept);
    check(characters <= TextTable::MaxLength, "the text is longer than the limit");
    if (characterCount(full) <= TextTable::MaxLength) {
        check(kept.size() == full.size(), "a text within the limit was cut");
        return;
    }
    check(characters == TextTable::MaxLength, "a long text was cut short of the limit");
    check(!isPairAt(full, kept.size() - 1), "a character outside the BMP was split");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size(),
          "cannot write the language file");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir folder(QFile::exists(QStringLiteral("/dev/shm"))
                                    ? QStringLiteral("/dev/shm/fuzz_languagefile-XXXXXX")
                                    : QDir::tempPath() + QStringLiteral("/fuzz_languagefile-XXXXXX"));
    check(folder.isValid(), "no temporary folder");
    const QString programDir = folder.path() + u'/';
    const QString fileName = QStringLiteral("fuzz.lang");

    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    writeFile(programDir + fileName, bytes);

    TextTable table;
    ApplyLanguage(nullptr, {}, table, programDir, fileName);

    const IniFile file = IniFile::fromBytes(bytes);
    for (const LanguageText& entry : LanguageDefaults) {
        if (entry.target != TextTarget::TextTable)
            continue;
        const QString value = table.value(*MessageKey::find(entry.section, entry.key));
        checkCut(file.readString(entry.sectionName(), entry.keyName(), entry.defaultText()), value);
    }

    ApplyLanguage(nullptr, {}, table, programDir, QStringLiteral("missing.lang"));
    for (const LanguageText& entry : LanguageDefaults) {
        if (entry.target == TextTarget::TextTable)
            check(table.value(*MessageKey::find(entry.section, entry.key)) == TextTable::cut(entry.defaultText()),
                  "a missing file left a text of the previous one");
    }

    // The cut alone, over any code units, lone surrogates included.
    const QString units = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    checkCut(units, TextTable::cut(units));
    return 0;
}
