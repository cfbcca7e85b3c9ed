// Tests of the INI reader and writer on real files: the reading rules, the
// exact bytes a write leaves on disk, refused writes and failed writes.
#include "platform/IniFile.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The three-byte mark placed before the file's text in the rows about encodings.
const QByteArray Bom("\xEF\xBB\xBF", 3);

// The exact text every refused or failed write is expected to give back, with the file's path
// filled in.
QString errorTextFor(const QString& path)
{
    return QStringLiteral("Impossible d'écrire dans %1").arg(path);
}

using TestFiles::readFile;

// Returns whether the bytes were written, so callers can wrap the call in QVERIFY.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    return TestFiles::writeFile(path, bytes);
}

QByteArray readBytes(const QString& path)
{
    return readFile(path);
}

// For example, section("s", "k=v") gives "[s]\nk=v". No line break is added after the body, so
// rows control the file's last bytes.
QByteArray section(const char* name, const QByteArray& body)
{
    return QByteArray("[") + name + "]\n" + body;
}

// A small file system of its own, mounted for one test and unmounted when
// the guard goes; mounting needs privileges the test may not have.
class TmpfsMount {
public:
    // Runs "mount -t tmpfs -o <options> tmpfs <folder>". The guard counts as mounted only when the
    // command ran and exited with 0; without the needed privileges it stays unmounted.
    TmpfsMount(const QString& folder, const QString& options)
        : m_folder(folder)
    {
        m_mounted = QProcess::execute(QStringLiteral("mount"),
                                      {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), options,
                                       QStringLiteral("tmpfs"), folder})
            == 0;
    }
    // Unmounts only what this guard mounted.
    ~TmpfsMount()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_folder});
    }
    // Copying is forbidden so that each mount is unmounted exactly once.
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    bool isMounted() const { return m_mounted; }
    // Remounts the same folder read-only in place; the files already written stay readable.
    bool remountReadOnly() const
    {
        return QProcess::execute(QStringLiteral("mount"),
                                 {QStringLiteral("-o"), QStringLiteral("remount,ro"), m_folder})
            == 0;
    }

private:
    QString m_folder;
    bool m_mounted = false;
};

} // namespace

class TestIniFile : public QObject {
    Q_OBJECT

private slots:
    void readString_data();
    void readString();
    void readFromDisk_data();
    void readFromDisk();
    void readInteger_data();
    void readInteger();
    void readBool_data();
    void readBool();
    void readsRandomBytes();
    void readsLargeFileWithManyLines();

    void writeBytesOnDisk_data();
    void writeBytesOnDisk();
    void writeReadsBackAsWritten_data();
    void writeReadsBackAsWritten();
    void writeNumbersAndBooleans();
    void successiveWritesBuildOnEachOther();
    void writeRefused_data();
    void writeRefused();
    void writeFailsWithoutFolder_data();
    void writeFailsWithoutFolder();
    void writeFailsOnFullOrReadOnlyFileSystem_data();
    void writeFailsOnFullOrReadOnlyFileSystem();
    void writeThroughSymbolicLink_data();
    void writeThroughSymbolicLink();
    void writeKeepsPermissions_data();
    void writeKeepsPermissions();
};

void TestIniFile::readString_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("defaultValue");
    QTest::addColumn<QString>("expected");

    // Any row that expects d means "not found". readString also checks that hasKey is false for
    // exactly those rows.
    const QString d = QStringLiteral("<default>");

    // names
    QTest::newRow("section name ignores case") << section("Langue", "k=v") << "LANGUE"
                                               << "k" << d << "v";
    // The key's spelling in the file and the spelling asked for differ only in case.
    QTest::newRow("key name ignores case") << section("s", "LngEnCours=fr.lang") << "s"
                                           << "lngencours" << d << "fr.lang";
    // Case is ignored beyond ASCII letters too, in both section and key names.
    QTest::newRow("accented names ignore case") << section("\xC3\x89"
                                                           "diteur",
                                                           "Cl\xC3\xA9=v")
                                                << QStringLiteral("éDITEUR") << QStringLiteral("CLÉ") << d << "v";
    // Blanks and tabs on both sides of the key name are dropped before matching.
    QTest::newRow("blanks around key ignored") << section("s", " \t k \t=v") << "s"
                                               << "k" << d << "v";
    QTest::newRow("blanks inside key kept") << section("s", "my key=v") << "s"
                                            << "my key" << d << "v";
    QTest::newRow("blanks around asked names ignored") << section("s", "k=v") << " s\t"
                                                       << "\tk " << d << "v";
    // Blanks around the whole header line and around the name inside the brackets are dropped.
    QTest::newRow("section header with blanks around") << QByteArray("  [ s ] \t\nk=v") << "s"
                                                       << "k" << d << "v";
    QTest::newRow("text after closing bracket ignored") << QByteArray("[s] ; note\nk=v") << "s"
                                                        << "k" << d << "v";
    // The name runs from the first '[' to the last ']', so "[a]b]" names the section "a]b".
    QTest::newRow("section name runs to last bracket") << QByteArray("[a]b]\nk=v") << "a]b"
                                                       << "k" << d << "v";
    // "[s " has no closing bracket, so it opens no section and "k=v" still belongs to a; asking in
    // s gives the default.
    QTest::newRow("line without closing bracket opens no section") << QByteArray("[a]\nk=1\n[s \nk=v") << "s"
                                                                   << "k" << d << d;
    QTest::newRow("keys after a line without closing bracket stay in the section before")
        << QByteArray("[a]\nj=1\n[s\nk=v") << "a"
        << "k" << d << "v";
    // A line starting with '[' but lacking ']' neither opens a section nor ends the one before, so
    // k is still found in a.
    QTest::newRow("line without closing bracket does not hide a later key of its section")
        << QByteArray("[a]\n[s=x\nk=v") << "a"
        << "k" << d << "v";
    // The empty header and the lone '[' must not crash, and neither makes k readable in s.
    QTest::newRow("empty section header reads without crash") << QByteArray("[]\nk=v") << "s"
                                                              << "k" << d << d;
    QTest::newRow("lone bracket line reads without crash") << QByteArray("[\n]\nk=v") << "s"
                                                           << "k" << d << d;

    // values
    QTest::newRow("value after first equals sign") << section("s", "k=a=b") << "s"
                                                   << "k" << d << "a=b";
    // Only the ends are trimmed: "k = \t v w \t" gives "v w".
    QTest::newRow("blanks around value removed") << section("s", "k = \t v w \t") << "s"
                                                 << "k" << d << "v w";
    // Quotes are taken off after the trimming, so the blanks inside them stay.
    QTest::newRow("double quotes removed, inner blanks kept") << section("s", "k= \"  x  \" ") << "s"
                                                              << "k" << d << "  x  ";
    QTest::newRow("single quotes removed") << section("s", "k='x'") << "s"
                                           << "k" << d << "x";
    // Only one pair comes off: ""x"" gives "x" with its quotes.
    QTest::newRow("only one pair of quotes removed") << section("s", "k=\"\"x\"\"") << "s"
                                                     << "k" << d << "\"x\"";
    // Quotes come off only when the same quote character opens and closes the whole trimmed value.
    // The rows down to "quotes not around whole value kept" keep everything else as it is.
    QTest::newRow("opening quote alone kept") << section("s", "k=\"abc") << "s"
                                              << "k" << d << "\"abc";
    QTest::newRow("closing quote alone kept") << section("s", "k=abc'") << "s"
                                              << "k" << d << "abc'";
    QTest::newRow("different quotes kept") << section("s", "k='a\"") << "s"
                                           << "k" << d << "'a\"";
    // A single quote character is both the first and the last character of the value, but it is
    // not a pair, so it stays.
    QTest::newRow("single quote character kept") << section("s", "k=\"") << "s"
                                                 << "k" << d << "\"";
    QTest::newRow("quotes not around whole value kept") << section("s", "k=\"a\" b") << "s"
                                                        << "k" << d << "\"a\" b";
    QTest::newRow("empty quotes give empty text") << section("s", "k=\"\"") << "s"
                                                  << "k" << d << "";
    // An empty value still counts as found: it gives empty text, and hasKey is true.
    QTest::newRow("empty value gives empty text not default") << section("s", "k=") << "s"
                                                              << "k" << d << "";
    QTest::newRow("blank value gives empty text") << section("s", "k=  \t ") << "s"
                                                  << "k" << d << "";
    // A semicolon starts a comment only at the start of a line, never inside a value.
    QTest::newRow("semicolon inside value kept") << section("s", "k=a;b ; c") << "s"
                                                 << "k" << d << "a;b ; c";
    QTest::newRow("value starting with semicolon kept") << section("s", "k= ;x") << "s"
                                                        << "k" << d << ";x";
    // Only blanks and tabs are trimmed: a vertical tab and a form feed at the ends are kept.
    QTest::newRow("other white space kept") << section("s", "k=\x0Bx\x0C") << "s"
                                            << "k" << d << "\vx\f";

    // missing things
    QTest::newRow("empty file gives default") << QByteArray() << "s"
                                              << "k" << d << d;
    // The key exists, but only in another section.
    QTest::newRow("missing section gives default") << section("t", "k=v") << "s"
                                                   << "k" << d << d;
    QTest::newRow("missing key gives default") << section("s", "j=v") << "s"
                                               << "k" << d << d;
    // A key above the first header belongs to no section at all.
    QTest::newRow("key before any section is in none") << QByteArray("k=v\n[s]\n") << "s"
                                                       << "k" << d << d;
    QTest::newRow("key of next section not found") << QByteArray("[s]\n[t]\nk=v") << "s"
                                                   << "k" << d << d;
    // A line without '=' is not a key, even when its text equals the key's name.
    QTest::newRow("line without equals sign is no key") << section("s", "k\n") << "s"
                                                        << "k" << d << d;

    // duplicates
    QTest::newRow("first of duplicated key wins") << section("s", "k=1\nk=2") << "s"
                                                  << "k" << d << "1";
    // Duplicates are compared without case, so the earlier K wins over k.
    QTest::newRow("first wins whatever the case") << section("s", "K=1\nk=2") << "s"
                                                  << "k" << d << "1";
    // A repeated section continues the first one: its k=2 comes after k=1 of the first [s], and
    // [S] counts as the same section.
    QTest::newRow("first wins across repeated section") << QByteArray("[s]\nk=1\n[t]\nk=3\n[S]\nk=2") << "s"
                                                        << "k" << d << "1";
    // A key missing from the first [s] is still found in the later one.
    QTest::newRow("key of repeated section found") << QByteArray("[s]\na=1\n[t]\n[s]\nk=2") << "s"
                                                   << "k" << d << "2";
    // A first duplicate with an empty value still wins over the later k=2.
    QTest::newRow("empty first duplicate wins") << section("s", "k=\nk=2") << "s"
                                                << "k" << d << "";

    // comments
    QTest::newRow("comment line") << section("s", ";k=1") << "s"
                                  << "k" << d << d;
    // Blanks and tabs before ';' still make the line a comment.
    QTest::newRow("indented comment line") << section("s", " \t;k=1") << "s"
                                           << "k" << d << d;
    QTest::newRow("commented section header") << QByteArray(";[s]\nk=1") << "s"
                                              << "k" << d << d;
    // Only ';' starts a comment, so "#k" is an ordinary key name.
    QTest::newRow("hash is not a comment") << section("s", "#k=1") << "s"
                                           << "#k" << d << "1";

    // line breaks and encodings
    QTest::newRow("CR LF") << QByteArray("[s]\r\nj=0\r\nk=v\r\n") << "s"
                           << "k" << d << "v";
    // A lone CR is a line break on its own.
    QTest::newRow("lone CR") << QByteArray("[s]\rj=0\rk=v\r") << "s"
                             << "k" << d << "v";
    // The three kinds of break can be mixed within one file.
    QTest::newRow("mixed line breaks") << QByteArray("[s]\r\nj=0\rk=v\nl=w") << "s"
                                       << "l" << d << "w";
    // LF followed by CR is two breaks with an empty line between them, not one break.
    QTest::newRow("LF CR is two line breaks") << QByteArray("[s]\n\rk=v") << "s"
                                              << "k" << d << "v";
    // The mark is dropped, so the first line is read as the header "[s]".
    QTest::newRow("mark not part of first line") << Bom + "[s]\nk=v"
                                                 << "s"
                                                 << "k" << d << "v";
    QTest::newRow("utf-8 value") << section("s", "k=\xC3\xA9t\xC3\xA9 \xE2\x82\xAC") << "s"
                                 << "k" << d << QStringLiteral("été €");
    // Bytes that are not valid UTF-8 are read as windows-1252 instead.
    QTest::newRow("windows-1252 value") << section("s", "k=\xE9t\xE9 \x80") << "s"
                                        << "k" << d << QStringLiteral("été €");
    // When the file as a whole is not valid UTF-8, the mark is read as three ordinary characters.
    // They are not blanks, so the first line no longer starts with '[' and opens no section s.
    QTest::newRow("mark then windows-1252 makes mark part of first line") << Bom + "[s]\nk=\xE9"
                                                                          << "s"
                                                                          << "k" << d << d;

    // length
    QTest::newRow("value of 2047 characters kept whole") << section("s", "k=" + QByteArray(2047, 'a')) << "s"
                                                         << "k" << d << QString(2047, u'a');
    // Values are cut at MaxValueLength, 2047 characters.
    QTest::newRow("longer value cut at 2047") << section("s", "k=" + QByteArray(3000, 'a')) << "s"
                                              << "k" << d << QString(2047, u'a');
    // The cut counts characters, not bytes: 2046 a's and two two-byte characters are 2050 bytes.
    // The second character is dropped, leaving 2047 characters.
    QTest::newRow("accented characters count as one")
        << section("s", "k=" + QByteArray(2046, 'a') + "\xC3\xA9\xC3\xA9") << "s"
        << "k" << d << QString(2046, u'a') + u'é';
    // A character outside the BMP takes two UTF-16 units, which would make 2048. Cutting at 2047
    // would split it, so it is dropped whole, leaving 2046.
    QTest::newRow("cut keeps no half of a character outside the BMP")
        << section("s", "k=" + QByteArray(2046, 'a') + "\xF0\x9F\x98\x80") << "s"
        << "k" << d << QString(2046, u'a');
    // The quotes come off first and the cut follows, so the result is 2047 a's with no leading
    // quote.
    QTest::newRow("quotes removed before the cut") << section("s", "k=\"" + QByteArray(3000, 'a') + "\"") << "s"
                                                   << "k" << d << QString(2047, u'a');

    // bad input
    QTest::newRow("nul inside value") << section("s", QByteArray("k=a\0b", 5)) << "s"
                                      << "k" << d << QString(u'a') + QChar(0) + u'b';
    // A NUL inside a section name takes part in matching like any other character.
    QTest::newRow("nul inside section name")
        << QByteArray("[s\0t]\nk=v", 9) << QString(u's') + QChar(0) + u't' << "k" << d << "v";
    // Garbage in place of a file must give the default without failing.
    QTest::newRow("binary garbage gives default") << QByteArray("\xFF\xFE\0\x01[\x80\x81\x8D\r\xC0\xAF=\x9D", 13) << "s"
                                                  << "k" << d << d;
    // The cut applies to the value, but reading goes on past the long line, as the next row
    // checks.
    QTest::newRow("ten megabyte line cut, next key found")
        << section("s", "k=" + QByteArray(10 * 1024 * 1024, 'x') + "\nj=1") << "s"
        << "k" << d << QString(2047, u'x');
    QTest::newRow("key after ten megabyte line")
        << section("s", "k=" + QByteArray(10 * 1024 * 1024, 'x') + "\nj=1") << "s"
        << "j" << d << "1";
    // 900000 lines of twelve bytes, about ten megabytes, none of them a key.
    QTest::newRow("ten megabytes of lines without equals sign")
        << section("s", QByteArray("no key here\n").repeated(900000) + "k=v") << "s"
        << "k" << d << "v";
    QTest::newRow("ten megabytes of short lines")
        << section("s", QByteArray("\n").repeated(10 * 1024 * 1024) + "k=v") << "s"
        << "k" << d << "v";
    // The line starts with '[' but has no ']', so it opens no section and k=1 stays in s.
    QTest::newRow("ten megabyte line of brackets stays in its section")
        << section("s", QByteArray(10 * 1024 * 1024, '[') + "\nk=1") << "s"
        << "k" << d << "1";
}

void TestIniFile::readString()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, defaultValue);
    QFETCH(QString, expected);

    const IniFile ini = IniFile::fromBytes(file);
    QCOMPARE(ini.readString(section, key, defaultValue), expected);
    // hasKey must agree with readString: true exactly when the result differs from the default.
    QCOMPARE(ini.hasKey(section, key), expected != defaultValue);
}

void TestIniFile::readFromDisk_data()
{
    QTest::addColumn<bool>("createFile");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("expected");

    // A missing file and an empty one both read as holding no keys.
    QTest::newRow("missing file gives default") << false << QByteArray() << "<default>";
    QTest::newRow("empty file gives default") << true << QByteArray() << "<default>";
    QTest::newRow("file read at construction") << true << QByteArray("[s]\r\nk=v\r\n") << "v";
}

void TestIniFile::readFromDisk()
{
    QFETCH(bool, createFile);
    QFETCH(QByteArray, file);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Quillforge.Ini"));
    if (createFile)
        QVERIFY(writeBytes(path, file));
    // The file is read when the object is built, and path() gives back the path as it was passed
    // in.
    const IniFile ini(path);
    QCOMPARE(ini.path(), path);
    QCOMPARE(ini.readString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("<default>")), expected);
    // A folder in place of the file reads as empty too.
    const IniFile folder(dir.path());
    QVERIFY(!folder.hasKey(QStringLiteral("s"), QStringLiteral("k")));
}

void TestIniFile::readInteger_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("expected");

    // A default that no row's value parses to, so getting it back means the read failed.
    const int d = -7777;
    QTest::newRow("decimal") << QByteArray("12") << 12;
    QTest::newRow("plus sign") << QByteArray("+12") << 12;
    QTest::newRow("minus sign") << QByteArray("-12") << -12;
    QTest::newRow("zero") << QByteArray("0") << 0;
    QTest::newRow("minus zero") << QByteArray("-0") << 0;
    // Leading zeros don't count toward overflow: only the value has to fit.
    QTest::newRow("leading zeros") << QByteArray("0000000000000000000012") << 12;
    QTest::newRow("dollar hexadecimal") << QByteArray("$1F") << 31;
    QTest::newRow("dollar hexadecimal lower case") << QByteArray("$1f") << 31;
    QTest::newRow("0x hexadecimal") << QByteArray("0x1F") << 31;
    QTest::newRow("0X hexadecimal") << QByteArray("0X1f") << 31;
    // "0x" followed by one digit is the shortest value in that form that parses.
    QTest::newRow("0x with one digit is three characters") << QByteArray("0x1") << 1;
    QTest::newRow("quoted number") << QByteArray("\"42\"") << 42;
    QTest::newRow("blanks around number removed") << QByteArray("  42 ") << 42;
    QTest::newRow("largest int") << QByteArray("2147483647") << 2147483647;
    // 2147483648 doesn't fit in an int, so the literal is taken as long long, negated and then
    // narrowed to the smallest int.
    QTest::newRow("smallest int") << QByteArray("-2147483648") << int(-2147483648LL);
    QTest::newRow("largest int in hexadecimal") << QByteArray("$7FFFFFFF") << 2147483647;

    QTest::newRow("dollar alone") << QByteArray("$") << d;
    QTest::newRow("0x alone") << QByteArray("0x") << d;
    QTest::newRow("sign alone") << QByteArray("-") << d;
    // A sign is allowed only before decimal digits. Neither hexadecimal form takes a sign before
    // or after its prefix.
    QTest::newRow("signed dollar hexadecimal") << QByteArray("-$1") << d;
    QTest::newRow("dollar then sign") << QByteArray("$-1") << d;
    QTest::newRow("0x then sign") << QByteArray("0x-1") << d;
    QTest::newRow("signed 0x") << QByteArray("-0x1") << d;
    // Hexadecimal digits are read as such only after "$" or "0x".
    QTest::newRow("hexadecimal digits without prefix") << QByteArray("1F") << d;
    QTest::newRow("word") << QByteArray("vrai") << d;
    QTest::newRow("empty") << QByteArray("") << d;
    QTest::newRow("number then letters") << QByteArray("12abc") << d;
    // Quotes come off after the trimming, so the blank inside them stays and the text is no longer
    // a number. Compare "blanks around number removed".
    QTest::newRow("blank inside quotes") << QByteArray("\" 12\"") << d;
    QTest::newRow("blank inside number") << QByteArray("1 2") << d;
    QTest::newRow("decimal point") << QByteArray("1.5") << d;
    QTest::newRow("exponent") << QByteArray("1e3") << d;
    QTest::newRow("two signs") << QByteArray("+-1") << d;
    // A value out of the int range gives the default rather than wrapping around.
    QTest::newRow("above largest int") << QByteArray("2147483648") << d;
    QTest::newRow("below smallest int") << QByteArray("-2147483649") << d;
    QTest::newRow("far too many digits") << QByteArray("99999999999999999999999") << d;
    // $80000000 would fit in 32 bits unsigned but is past the largest int, so it is refused.
    QTest::newRow("hexadecimal above largest int") << QByteArray("$80000000") << d;
    QTest::newRow("hexadecimal beyond 32 bits") << QByteArray("0x100000000") << d;
    // Only ASCII digits count; other scripts' digits give the default.
    QTest::newRow("full-width digits") << QByteArray("\xEF\xBC\x91\xEF\xBC\x92") << d;
    QTest::newRow("arabic-indic digits") << QByteArray("\xD9\xA1\xD9\xA2") << d;
    QTest::newRow("superscript digit") << QByteArray("\xC2\xB9") << d;
    // The NUL stays in the value, which is then no longer a number.
    QTest::newRow("nul after digits") << QByteArray("1\0", 2) << d;
}

void TestIniFile::readInteger()
{
    QFETCH(QByteArray, value);
    QFETCH(int, expected);
    // Each value is read as key c1 of a one-section file.
    const IniFile ini = IniFile::fromBytes("[ParamCompil]\nc1=" + value + "\n");
    QCOMPARE(ini.readInteger(QStringLiteral("ParamCompil"), QStringLiteral("c1"), -7777), expected);
    // An absent key gives the default whatever c1 holds.
    QCOMPARE(ini.readInteger(QStringLiteral("ParamCompil"), QStringLiteral("absent"), -7777), -7777);
}

void TestIniFile::readBool_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("defaultValue");
    QTest::addColumn<bool>("expected");

    // The value is read as an integer: any value other than zero is true, and zero is false.
    QTest::newRow("1 is true") << QByteArray("1") << false << true;
    QTest::newRow("0 is false") << QByteArray("0") << true << false;
    QTest::newRow("2 is true") << QByteArray("2") << false << true;
    QTest::newRow("-1 is true") << QByteArray("-1") << false << true;
    QTest::newRow("0x1 is true") << QByteArray("0x1") << false << true;
    QTest::newRow("$0 is false") << QByteArray("$0") << true << false;
    QTest::newRow("word gives default true") << QByteArray("oui") << true << true;
    // Words are not parsed, so even "true" gives the default.
    QTest::newRow("word gives default false") << QByteArray("true") << false << false;
    QTest::newRow("empty gives default true") << QByteArray("") << true << true;
    QTest::newRow("empty gives default false") << QByteArray("") << false << false;
    // 4294967296 is past the int range, so the integer read fails and the default is returned.
    QTest::newRow("overflow gives default") << QByteArray("4294967296") << false << false;
}

void TestIniFile::readBool()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, defaultValue);
    QFETCH(bool, expected);
    const IniFile ini = IniFile::fromBytes("[ParamCompil]\nc1=" + value + "\n");
    QCOMPARE(ini.readBool(QStringLiteral("ParamCompil"), QStringLiteral("c1"), defaultValue), expected);
    QCOMPARE(ini.readBool(QStringLiteral("ParamCompil"), QStringLiteral("c2"), defaultValue), defaultValue);
}

void TestIniFile::readsRandomBytes()
{
    // Random bytes around the characters that matter to the reader; whatever
    // comes out, a key read must agree with hasKey and keep within the cut.
    QRandomGenerator random(7411);
    // The literal holds an embedded NUL. sizeof counts the terminating NUL too, and subtracting
    // one keeps only that terminator from being picked.
    const char alphabet[] = "[]=;\"' \t\r\n\0kKs\x80\xC3\xA9\xFF";
    // The fixed seed above makes each run see the same 3000 inputs.
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes;
        const int size = random.bounded(200);
        for (int i = 0; i < size; ++i)
            bytes.append(alphabet[random.bounded(int(sizeof alphabet) - 1)]);
        const IniFile ini = IniFile::fromBytes(bytes);
        // The empty name also asks for keys that sit outside any section.
        for (const QString& name : {QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("")}) {
            const QString value = ini.readString(name, QStringLiteral("k"), QStringLiteral("<none>"));
            QVERIFY(value.size() <= IniFile::MaxValueLength);
            QCOMPARE(ini.hasKey(name, QStringLiteral("k")), value != QStringLiteral("<none>"));
            // The integer result is ignored: the call only has to return.
            ini.readInteger(name, QStringLiteral("k"), 0);
        }
    }
}

void TestIniFile::readsLargeFileWithManyLines()
{
    // About ten megabytes in 200 sections of 1000 keys each.
    QByteArray bytes;
    // Each line is about fifty-five bytes with its CR LF, which takes the file past ten million
    // bytes.
    for (int s = 0; s < 200; ++s) {
        bytes += "[section" + QByteArray::number(s) + "]\r\n";
        for (int k = 0; k < 1000; ++k)
            bytes += "key" + QByteArray::number(k) + " = \"value " + QByteArray::number(s * 1000 + k)
                + " with some text to fill the line\"\r\n";
    }
    QVERIFY(bytes.size() > 10 * 1000 * 1000);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("big.ini"));
    QVERIFY(writeBytes(path, bytes));

    IniFile ini(path);
    // Asks in capitals, so matching without case is tested on a large file.
    QCOMPARE(ini.readString(QStringLiteral("SECTION0"), QStringLiteral("KEY0"), {}),
             QStringLiteral("value 0 with some text to fill the line"));
    QCOMPARE(ini.readString(QStringLiteral("section199"), QStringLiteral("key999"), {}),
             QStringLiteral("value 199999 with some text to fill the line"));
    // Only this one line changes: its blanks around '=' and its quotes go, while its CR LF stays.
    // Every other byte of the file stays as it was.
    QVERIFY(ini.writeString(QStringLiteral("section100"), QStringLiteral("key500"), QStringLiteral("changed")));
    const QByteArray old = "key500 = \"value 100500 with some text to fill the line\"\r\n";
    QByteArray expected = bytes;
    expected.replace(expected.indexOf(old), old.size(), "key500=changed\r\n");
    QCOMPARE(readBytes(path), expected);
    // A fresh object rereads the file, so the new value is checked from disk.
    QCOMPARE(IniFile(path).readString(QStringLiteral("section100"), QStringLiteral("key500"), {}),
             QStringLiteral("changed"));
}

void TestIniFile::writeBytesOnDisk_data()
{
    QTest::addColumn<bool>("createFile");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    // replacing a value
    QTest::newRow("replace keeps every other line byte-identical")
        << true << QByteArray("; en-tete\n[s]\n  a = 1 \nk = old ; c\n\n[t]\nk=x\n") << "s"
        << "k"
        << "new" << QByteArray("; en-tete\n[s]\n  a = 1 \nk=new\n\n[t]\nk=x\n");
    // The key keeps the spelling it has in the file, not the spelling asked for.
    QTest::newRow("replace keeps the key's spelling in the file")
        << true << QByteArray("[Langue]\nLngEnCours=fr.lang\n") << "LANGUE"
        << "lngencours"
        << "en.lang" << QByteArray("[Langue]\nLngEnCours=en.lang\n");
    // The first duplicate is written, since it is the one reading returns.
    QTest::newRow("replace writes the first of duplicated keys") << true << QByteArray("[s]\nk=1\nk=2\n") << "s"
                                                                 << "k"
                                                                 << "9" << QByteArray("[s]\nk=9\nk=2\n");
    // The key lives in the second [s], so it is changed there.
    QTest::newRow("replace in repeated section writes the key that counts")
        << true << QByteArray("[s]\na=1\n[t]\n[s]\nk=2\n") << "s"
        << "k"
        << "9" << QByteArray("[s]\na=1\n[t]\n[s]\nk=9\n");
    // The replaced line keeps its own break, and every other line keeps its own.
    QTest::newRow("replace keeps CR LF") << true << QByteArray("[s]\r\nk=1\r\nj=2\r\n") << "s"
                                         << "k"
                                         << "9" << QByteArray("[s]\r\nk=9\r\nj=2\r\n");
    QTest::newRow("replace keeps lone CR") << true << QByteArray("[s]\rk=1\rj=2") << "s"
                                           << "k"
                                           << "9" << QByteArray("[s]\rk=9\rj=2");
    QTest::newRow("replace keeps mixed line breaks of other lines") << true << QByteArray("[s]\r\nk=1\nj=2\r\n") << "s"
                                                                    << "k"
                                                                    << "9" << QByteArray("[s]\r\nk=9\nj=2\r\n");
    // A last line without a break stays without one.
    QTest::newRow("replace keeps a last line without line break") << true << QByteArray("[s]\nk=1") << "s"
                                                                  << "k"
                                                                  << "9" << QByteArray("[s]\nk=9");
    QTest::newRow("replace keeps the byte-order mark") << true << Bom + "[s]\nk=1\n"
                                                       << "s"
                                                       << "k"
                                                       << "2" << Bom + "[s]\nk=2\n";
    // Writing re-encodes the whole file as UTF-8, other lines included.
    QTest::newRow("windows-1252 file becomes utf-8")
        << true << QByteArray("[s]\nx=\xE9t\xE9\nk=1\n") << "s"
        << "k" << QStringLiteral("€") << QByteArray("[s]\nx=\xC3\xA9t\xC3\xA9\nk=\xE2\x82\xAC\n");
    // The length is given because the literal contains a NUL: the twelve bytes include it.
    QTest::newRow("replace keeps nul bytes of other lines") << true << QByteArray("[s]\nx=\0\nk=1\n", 12) << "s"
                                                            << "k"
                                                            << "2" << QByteArray("[s]\nx=\0\nk=2\n", 12);

    // a new key
    QTest::newRow("new key after the section's last key, before blank line and comment")
        << true << QByteArray("[s]\na=1\n\n; about t\n[t]\nb=2\n") << "s"
        << "k"
        << "v" << QByteArray("[s]\na=1\nk=v\n\n; about t\n[t]\nb=2\n");
    // A section without keys gets the new key right after its header.
    QTest::newRow("new key in a section without keys goes after its header") << true << QByteArray("[s]\n[t]\n") << "s"
                                                                             << "k"
                                                                             << "v" << QByteArray("[s]\nk=v\n[t]\n");
    // With only comments in the section, the new key still goes right after the header, above
    // them.
    QTest::newRow("new key in a section of comments goes after its header")
        << true << QByteArray("[s]\n; c\n[t]\n") << "s"
        << "k"
        << "v" << QByteArray("[s]\nk=v\n; c\n[t]\n");
    // A line that is not a key still counts as part of the section, so the new key goes after it.
    QTest::newRow("new key goes after a line that is no key") << true << QByteArray("[s]\na=1\nstray\n\n[t]\n") << "s"
                                                              << "k"
                                                              << "v" << QByteArray("[s]\na=1\nstray\nk=v\n\n[t]\n");
    // The new key goes to the first [s], which is where reading looks first.
    QTest::newRow("new key goes to the first occurrence of a repeated section")
        << true << QByteArray("[s]\na=1\n[t]\n[s]\nb=2\n") << "s"
        << "k"
        << "v" << QByteArray("[s]\na=1\nk=v\n[t]\n[s]\nb=2\n");
    // A break is put before the new line, and the file still ends without one.
    QTest::newRow("new key at the end of a file without last line break") << true << QByteArray("[s]\na=1") << "s"
                                                                          << "k"
                                                                          << "v" << QByteArray("[s]\na=1\nk=v");
    // The added line ends with the same break that the file uses.
    QTest::newRow("new key takes the file's CR LF") << true << QByteArray("[s]\r\na=1\r\n") << "s"
                                                    << "k"
                                                    << "v" << QByteArray("[s]\r\na=1\r\nk=v\r\n");
    // The file's first break is a lone CR, so the added line is separated with CR. The file still
    // ends with its CR LF.
    QTest::newRow("new key takes the file's first line break") << true << QByteArray("[s]\ra=1\r\n") << "s"
                                                               << "k"
                                                               << "v" << QByteArray("[s]\ra=1\rk=v\r\n");
    // "[s" has no closing bracket and is no header, so a real "[s]" section is added at the end.
    QTest::newRow("a line missing its bracket is no header: the section is added")
        << true << QByteArray("[s\na=1\n") << "s"
        << "k"
        << "v" << QByteArray("[s\na=1\n[s]\nk=v\n");

    // a new section
    QTest::newRow("new section at the end of the file") << true << QByteArray("[s]\na=1\n\n; fin\n") << "t"
                                                        << "k"
                                                        << "v" << QByteArray("[s]\na=1\n\n; fin\n[t]\nk=v\n");
    // A break is added after the unterminated last line. The new section then ends with its own
    // LF.
    QTest::newRow("new section after a last line without line break") << true << QByteArray("[s]\na=1") << "t"
                                                                      << "k"
                                                                      << "v" << QByteArray("[s]\na=1\n[t]\nk=v\n");
    QTest::newRow("new section takes CR LF") << true << QByteArray("[s]\r\na=1\r\n") << "t"
                                             << "k"
                                             << "v" << QByteArray("[s]\r\na=1\r\n[t]\r\nk=v\r\n");
    // With no break in the file to copy, LF is used.
    QTest::newRow("new section in an empty file") << true << QByteArray() << "t"
                                                  << "k"
                                                  << "v" << QByteArray("[t]\nk=v\n");
    QTest::newRow("missing file is created") << false << QByteArray() << "Nombre"
                                             << "total"
                                             << "1" << QByteArray("[Nombre]\ntotal=1\n");
    // A key above any header belongs to no section, so k in t is new.
    QTest::newRow("keys before any section do not count") << true << QByteArray("k=1\n") << "t"
                                                          << "k"
                                                          << "v" << QByteArray("k=1\n[t]\nk=v\n");
    // Names are trimmed the same way they are when read.
    QTest::newRow("names are written trimmed") << true << QByteArray() << " t\t"
                                               << "\tk "
                                               << "v" << QByteArray("[t]\nk=v\n");

    // values that need quotes
    QTest::newRow("value with blanks at the ends is quoted") << true << section("s", "k=1\n") << "s"
                                                             << "k"
                                                             << "  x  " << section("s", "k=\"  x  \"\n");
    // A tab counts as a blank for quoting, just as it does for trimming.
    QTest::newRow("value with a tab at the end is quoted") << true << section("s", "k=1\n") << "s"
                                                           << "k"
                                                           << "x\t" << section("s", "k=\"x\t\"\n");
    // The value is wrapped in a pair of quotes, which reading would strip. So a further pair goes
    // around it, and reading takes off only that outer pair.
    QTest::newRow("value in double quotes is quoted again") << true << section("s", "k=1\n") << "s"
                                                            << "k"
                                                            << "\"a\"" << section("s", "k=\"\"a\"\"\n");
    // Double quotes go around the single-quoted value; reading strips them and leaves 'a'.
    QTest::newRow("value in single quotes is quoted") << true << section("s", "k=1\n") << "s"
                                                      << "k"
                                                      << "'a'" << section("s", "k=\"'a'\"\n");
    // A lone quote survives reading as it is, so no quotes are added.
    QTest::newRow("value with one quote is not quoted") << true << section("s", "k=1\n") << "s"
                                                        << "k"
                                                        << "\"abc" << section("s", "k=\"abc\n");
    // Inner blanks survive trimming, so the value needs no quotes.
    QTest::newRow("value with inner blanks is not quoted") << true << section("s", "k=1\n") << "s"
                                                           << "k"
                                                           << "a b" << section("s", "k=a b\n");
    QTest::newRow("empty value") << true << section("s", "k=1\n") << "s"
                                 << "k"
                                 << "" << section("s", "k=\n");
}

void TestIniFile::writeBytesOnDisk()
{
    QFETCH(bool, createFile);
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Quillforge.Ini"));
    if (createFile)
        QVERIFY(writeBytes(path, before));
    IniFile ini(path);
    QString error = QStringLiteral("untouched");
    // On success the error text is left alone.
    QVERIFY(ini.writeString(section, key, value, &error));
    QCOMPARE(error, QStringLiteral("untouched"));
    QCOMPARE(readBytes(path), after);
    QCOMPARE(ini.readString(section, key, QStringLiteral("<default>")), value);
    // The value is checked twice: in the same object, and in one built fresh from the bytes on
    // disk.
    QCOMPARE(IniFile(path).readString(section, key, QStringLiteral("<default>")), value);
    // No temporary file is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Quillforge.Ini")});
}

void TestIniFile::writeReadsBackAsWritten_data()
{
    QTest::addColumn<QString>("value");

    QTest::newRow("plain") << QStringLiteral("C:\\FPC\\bin\\win32\\");
    QTest::newRow("blanks at both ends") << QStringLiteral("  x  ");
    QTest::newRow("tabs at both ends") << QStringLiteral("\tx\t");
    // A value of only blanks must be quoted, or trimming would read it back empty.
    QTest::newRow("only blanks") << QStringLiteral("   ");
    QTest::newRow("double quotes around") << QStringLiteral("\"x\"");
    QTest::newRow("single quotes around") << QStringLiteral("'x'");
    // Two quotes alone would read back as empty text unless another pair of quotes is put around
    // them.
    QTest::newRow("empty double quotes") << QStringLiteral("\"\"");
    QTest::newRow("quotes around blanks") << QStringLiteral("\"  \"");
    QTest::newRow("one double quote") << QStringLiteral("\"");
    QTest::newRow("one single quote") << QStringLiteral("'");
    QTest::newRow("different quotes at the ends") << QStringLiteral("\" x '");
    QTest::newRow("blank then quoted text") << QStringLiteral(" \"x\"");
    QTest::newRow("equals signs") << QStringLiteral("a=b=c");
    QTest::newRow("semicolon first") << QStringLiteral(";x");
    // The text after '=' is a value, so brackets there never make a header.
    QTest::newRow("looks like a section") << QStringLiteral("[x]");
    QTest::newRow("accents and characters outside the BMP") << QStringLiteral("été € \U0001F600");
    QTest::newRow("other white space") << QStringLiteral("\vx\f");
    // Exactly the longest value that reading keeps whole.
    QTest::newRow("2047 characters") << QString(2047, u'z');
}

void TestIniFile::writeReadsBackAsWritten()
{
    QFETCH(QString, value);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Quillforge.Ini"));
    QVERIFY(writeBytes(path, "[s]\nk=old\nafter=1\n"));
    IniFile ini(path);
    // One write replaces an existing key, and the next adds a new section. The later check on
    // "after" shows the neighbour line survived.
    QVERIFY(ini.writeString(QStringLiteral("s"), QStringLiteral("k"), value));
    QVERIFY(ini.writeString(QStringLiteral("new"), QStringLiteral("k"), value));
    const IniFile reread(path);
    QCOMPARE(reread.readString(QStringLiteral("s"), QStringLiteral("k"), {}), value);
    QCOMPARE(reread.readString(QStringLiteral("new"), QStringLiteral("k"), {}), value);
    QCOMPARE(reread.readString(QStringLiteral("s"), QStringLiteral("after"), {}), QStringLiteral("1"));
}

void TestIniFile::writeNumbersAndBooleans()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Quillforge.Ini"));
    // The file doesn't exist yet. The first write creates it, and later keys follow in the order
    // they were written.
    IniFile ini(path);
    const QString s = QStringLiteral("ParamCompil");
    QVERIFY(ini.writeInteger(s, QStringLiteral("min"), std::numeric_limits<int>::min()));
    QVERIFY(ini.writeInteger(s, QStringLiteral("max"), std::numeric_limits<int>::max()));
    QVERIFY(ini.writeBool(s, QStringLiteral("c1"), true));
    QVERIFY(ini.writeBool(s, QStringLiteral("c2"), false));
    // The booleans are written as 1 and 0, and both int limits in decimal.
    QCOMPARE(readBytes(path), QByteArray("[ParamCompil]\nmin=-2147483648\nmax=2147483647\nc1=1\nc2=0\n"));
    const IniFile reread(path);
    QCOMPARE(reread.readInteger(s, QStringLiteral("min"), 0), std::numeric_limits<int>::min());
    QCOMPARE(reread.readInteger(s, QStringLiteral("max"), 0), std::numeric_limits<int>::max());
    QCOMPARE(reread.readBool(s, QStringLiteral("c1"), false), true);
    QCOMPARE(reread.readBool(s, QStringLiteral("c2"), true), false);
}

void TestIniFile::successiveWritesBuildOnEachOther()
{
    // Each write starts from the instance's text, which the previous write
    // has brought up to date, as when the settings are saved key after key.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Quillforge.Ini"));
    IniFile ini(path);
    QVERIFY(ini.writeString(QStringLiteral("Langue"), QStringLiteral("LngEnCours"), QStringLiteral("fr.lang")));
    QVERIFY(ini.writeInteger(QStringLiteral("Nombre"), QStringLiteral("total"), 1));
    // r2 and r3 are written with empty values, as "r2=" and "r3=", not left out.
    for (int n = 1; n <= 3; ++n)
        QVERIFY(ini.writeString(QStringLiteral("Recents"), QStringLiteral("r%1").arg(n),
                                n == 1 ? QStringLiteral("/a/essai.pas") : QString()));
    // The lower-case key updates the existing LngEnCours line in place, keeping that spelling.
    QVERIFY(ini.writeString(QStringLiteral("Langue"), QStringLiteral("lngencours"), QStringLiteral("en.lang")));
    QCOMPARE(readBytes(path),
             QByteArray("[Langue]\nLngEnCours=en.lang\n[Nombre]\ntotal=1\n"
                        "[Recents]\nr1=/a/essai.pas\nr2=\nr3=\n"));
}

void TestIniFile::writeRefused_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    // A line break or NUL in a value would let it spill into further lines, such as the "[x]"
    // header here, so such values are refused.
    QTest::newRow("value with LF") << "s"
                                   << "k"
                                   << "a\n[x]";
    QTest::newRow("value with CR") << "s"
                                   << "k"
                                   << "a\rb=1";
    QTest::newRow("value with CR LF") << "s"
                                      << "k"
                                      << "a\r\nb=1";
    QTest::newRow("value with NUL") << "s"
                                    << "k" << QString(u'a') + QChar(0) + u'b';
    // Section names that are empty, blank, contain ']' or a break or NUL are refused.
    QTest::newRow("empty section name") << ""
                                        << "k"
                                        << "v";
    QTest::newRow("blank section name") << " \t "
                                        << "k"
                                        << "v";
    QTest::newRow("section name with closing bracket") << "a]b"
                                                       << "k"
                                                       << "v";
    QTest::newRow("section name with LF") << "a\nb"
                                          << "k"
                                          << "v";
    QTest::newRow("section name with CR") << "a\rb"
                                          << "k"
                                          << "v";
    QTest::newRow("section name with NUL") << QString(u'a') + QChar(0) << "k"
                                           << "v";
    // Key names that are empty, blank, contain '=' or a break are refused.
    QTest::newRow("empty key name") << "s"
                                    << ""
                                    << "v";
    QTest::newRow("blank key name") << "s"
                                    << "  "
                                    << "v";
    QTest::newRow("key name with equals sign") << "s"
                                               << "a=b"
                                               << "v";
    QTest::newRow("key name with LF") << "s"
                                      << "a\n[t]"
                                      << "v";
    QTest::newRow("key name with CR") << "s"
                                      << "a\r"
                                      << "v";
    // Written at the start of a line, a key beginning with ';' would be read back as a comment.
    // Blanks before it don't change that, since leading blanks are trimmed.
    QTest::newRow("key name starting with semicolon") << "s"
                                                      << ";k"
                                                      << "v";
    QTest::newRow("key name starting with semicolon after blanks") << "s"
                                                                   << "  ;k"
                                                                   << "v";
    // A key beginning with '[' would make its line start like a section header.
    QTest::newRow("key name starting with bracket") << "s"
                                                    << "[k"
                                                    << "v";
}

void TestIniFile::writeRefused()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Quillforge.Ini"));
    const QByteArray before("; garde\r\n[s]\r\nk=old\r\n");
    QVERIFY(writeBytes(path, before));
    IniFile ini(path);
    QString error;
    // A refused write fails and fills in the error text.
    QVERIFY(!ini.writeString(section, key, value, &error));
    QCOMPARE(error, errorTextFor(path));
    QVERIFY(!ini.writeString(section, key, value)); // no error text asked for
    // Neither the file nor the value held in memory may change.
    QCOMPARE(readBytes(path), before);
    QCOMPARE(ini.readString(QStringLiteral("s"), QStringLiteral("k"), {}), QStringLiteral("old"));

    // The instance is still sound: a valid write afterwards holds only itself.
    QVERIFY(ini.writeString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("new"), &error));
    // Only k changes, and the CR LF breaks and the comment line are kept.
    QCOMPARE(readBytes(path), QByteArray("; garde\r\n[s]\r\nk=new\r\n"));
}

void TestIniFile::writeFailsWithoutFolder_data()
{
    QTest::addColumn<QString>("relativePath");

    // Three paths whose folder can't hold a file: a missing folder, a plain file in place of the
    // folder, and a folder in place of the file.
    QTest::newRow("folder does not exist") << "missing/Quillforge.Ini";
    QTest::newRow("folder is a regular file") << "plain.txt/Quillforge.Ini";
    QTest::newRow("path is a folder") << "folder";
}

void TestIniFile::writeFailsWithoutFolder()
{
    QFETCH(QString, relativePath);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("plain.txt")), "not a folder"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const QString path = dir.filePath(relativePath);

    IniFile ini(path);
    QString error;
    QVERIFY(!ini.writeString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v"), &error));
    QCOMPARE(error, errorTextFor(path));
    // All three write methods fail the same way, with the same message.
    QVERIFY(!ini.writeBool(QStringLiteral("s"), QStringLiteral("k"), true, &error));
    QVERIFY(!ini.writeInteger(QStringLiteral("s"), QStringLiteral("k"), 3, &error));
    QCOMPARE(error, errorTextFor(path));
    // A failed write is not kept in memory either.
    QVERIFY(!ini.hasKey(QStringLiteral("s"), QStringLiteral("k")));
    QCOMPARE(readBytes(dir.filePath(QStringLiteral("plain.txt"))), QByteArray("not a folder"));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("folder"))).isDir());
    // The write creates no missing folders.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
}

void TestIniFile::writeFailsOnFullOrReadOnlyFileSystem_data()
{
    QTest::addColumn<bool>("readOnly");

    QTest::newRow("file system full") << false;
    QTest::newRow("file system read-only") << true;
}

void TestIniFile::writeFailsOnFullOrReadOnlyFileSystem()
{
    QFETCH(bool, readOnly);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString mountPoint = dir.filePath(QStringLiteral("small"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("small")));
    // A 64 KiB file system that is small enough to fill completely.
    const TmpfsMount mount(mountPoint, QStringLiteral("size=64k"));
    // Mounting needs privileges, so without them the test is skipped rather than failed.
    if (!mount.isMounted())
        QSKIP("cannot mount a small tmpfs here");

    const QString path = mountPoint + QStringLiteral("/Quillforge.Ini");
    const QByteArray before("[Langue]\nLngEnCours=fr.lang\n[Nombre]\ntotal=0\n");
    QVERIFY(writeBytes(path, before));
    // The file is read here, before the file system is made full or read-only.
    IniFile ini(path);
    if (readOnly) {
        QVERIFY(mount.remountReadOnly());
    } else {
        // Fill every free block.
        QFile filler(mountPoint + QStringLiteral("/filler"));
        // Unbuffered writes reach the file system one block at a time. The loop ends at the first
        // short or failed write, when no block is left.
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) { }
    }

    QString error;
    // A value far longer than the rest of the file, so the write is sure to need space that is not
    // there.
    QVERIFY(!ini.writeString(QStringLiteral("Langue"), QStringLiteral("LngEnCours"), QString(10000, u'x'), &error));
    QCOMPARE(error, errorTextFor(path));
    QCOMPARE(readBytes(path), before);
    // The old value stays in memory too.
    QCOMPARE(ini.readString(QStringLiteral("Langue"), QStringLiteral("LngEnCours"), {}), QStringLiteral("fr.lang"));
    QStringList expectedFiles{QStringLiteral("Quillforge.Ini")};
    if (!readOnly)
        expectedFiles.prepend(QStringLiteral("filler"));
    // Sorted by name without case, "filler" comes before the settings file. Any temporary file
    // left beside them would show up in the list.
    QCOMPARE(QDir(mountPoint).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase), expectedFiles);
}

void TestIniFile::writeThroughSymbolicLink_data()
{
    QTest::addColumn<QString>("linkTarget");
    QTest::addColumn<bool>("chained");

    // "ABSOLUTE" is a marker that is replaced below by the target's full path. The other targets
    // are relative to the link's folder.
    QTest::newRow("absolute link") << "ABSOLUTE" << false;
    QTest::newRow("relative link") << "real/settings.ini" << false;
    QTest::newRow("link to a link") << "real/settings.ini" << true;
}

void TestIniFile::writeThroughSymbolicLink()
{
    QFETCH(QString, linkTarget);
    QFETCH(bool, chained);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("real")));
    const QString target = dir.filePath(QStringLiteral("real/settings.ini"));
    QVERIFY(writeBytes(target, "[s]\nk=1\n"));
    // The absolute case swaps the marker for the full target path.
    if (linkTarget == QStringLiteral("ABSOLUTE"))
        linkTarget = target;
    QString link = dir.filePath(QStringLiteral("Quillforge.Ini"));
    QVERIFY(QFile::link(linkTarget, link));
    if (chained) {
        const QString second = dir.filePath(QStringLiteral("second.ini"));
        // The second link points at the first one by its bare name, so the write goes through two
        // links.
        QVERIFY(QFile::link(QStringLiteral("Quillforge.Ini"), second));
        link = second;
    }

    IniFile ini(link);
    QCOMPARE(ini.readString(QStringLiteral("s"), QStringLiteral("k"), {}), QStringLiteral("1"));
    QVERIFY(ini.writeString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("2")));
    // The link itself must still be a link after the write, and the new bytes must land in the
    // real file.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readBytes(target), QByteArray("[s]\nk=2\n"));
    QCOMPARE(IniFile(link).readString(QStringLiteral("s"), QStringLiteral("k"), {}), QStringLiteral("2"));
}

void TestIniFile::writeKeepsPermissions_data()
{
    QTest::addColumn<int>("permissions");

    QTest::newRow("owner only") << int(QFile::ReadOwner | QFile::WriteOwner);
    QTest::newRow("group may read") << int(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    QTest::newRow("everyone may read") << int(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                              | QFile::ReadOther);
}

void TestIniFile::writeKeepsPermissions()
{
    QFETCH(int, permissions);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Quillforge.Ini"));
    QVERIFY(writeBytes(path, "[s]\nk=1\n"));
    // Qt reports the owner's bits twice, as "user" and "owner" bits.
    const auto asked = QFile::Permissions(permissions);
    QVERIFY(QFile::setPermissions(path, asked));
    // Qt reports the owner's bits twice, so the check compares with the permissions read back here
    // rather than with the ones asked for.
    const QFile::Permissions before = QFile::permissions(path);
    IniFile ini(path);
    QVERIFY(ini.writeString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("2")));
    QCOMPARE(readBytes(path), QByteArray("[s]\nk=2\n"));
    QCOMPARE(QFile::permissions(path), before);
}

// No GUI is needed to run this test.
QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
