// The compiler options over real settings files in a temporary folder: what
// loading gives for each way a key can be stored, what saving writes, and the
// switches the options put on the compiler's command line.
#include "compile/CompilerOptions.h"
#include "platform/IniFile.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A toolchain that does not depend on the machine, so that expected default
// paths can be written out.
Toolchain fixedToolchain()
{
    // Every path ends in a slash, so the expected defaults below can be written by plain
    // concatenation without a separator.
    Toolchain toolchain;
    toolchain.programDir = QStringLiteral("/opt/quillforge/");
    toolchain.binDir = QStringLiteral("/opt/quillforge/bin/x86_64-linux/");
    toolchain.unitRoot = QStringLiteral("/opt/fpc/units/x86_64-linux/");
    toolchain.target = QStringLiteral("x86_64-linux");
    return toolchain;
}

// Expected incpath default: unitRoot followed by "rtl/".
// restoreDefaultsComputesPathsFromTheToolchain checks the same rule with a different root.
const QString DefaultInc = QStringLiteral("/opt/fpc/units/x86_64-linux/rtl/");
// Expected unipath default: three entries joined by semicolons, namely unitRoot, unitRoot plus
// "rtl/", and unitRoot plus "*".
const QString DefaultUnits = QStringLiteral(
    "/opt/fpc/units/x86_64-linux/;/opt/fpc/units/x86_64-linux/rtl/;/opt/fpc/units/x86_64-linux/*");
// Expected binpath default: binDir unchanged.
const QString DefaultBin = QStringLiteral("/opt/quillforge/bin/x86_64-linux/");

// Every option's value as "key=value", flags as 1 or 0, in table order.
QStringList allValues(const CompilerOptions& options)
{
    // The result follows table order, so comparing two of these lists checks key order as well as
    // values.
    QStringList values;
    for (const CompilerOptionInfo& option : CompilerOptionTable) {
        const QString key = option.keyName();
        // Only Text options give their text. Every other kind, choice-group members included, goes
        // through flag() and shows as 1 or 0.
        values << key + u'='
                + (option.kind == OptionKind::Text ? options.text(key) : QString::number(options.flag(key) ? 1 : 0));
    }
    return values;
}

QStringList defaultValues()
{
    // Thirty-two entries in table order. Three choice groups are at work here: c8, c9, c10 and
    // c10b with c10b selected; r3 and r4 with r4 selected; r1 and r2 with r2 selected. cc is
    // always 0 here.
    return {
        QStringLiteral("obpath="),
        QStringLiteral("libpath="),
        QStringLiteral("incpath=") + DefaultInc,
        QStringLiteral("unipath=") + DefaultUnits,
        QStringLiteral("binpath=") + DefaultBin,
        QStringLiteral("c1=1"),
        QStringLiteral("c2=0"),
        QStringLiteral("c3=0"),
        QStringLiteral("c4=0"),
        QStringLiteral("c5=0"),
        QStringLiteral("c6=0"),
        QStringLiteral("c7=1"),
        QStringLiteral("c8=0"),
        QStringLiteral("c9=0"),
        QStringLiteral("c10=0"),
        QStringLiteral("c10b=1"),
        QStringLiteral("c22=1"),
        QStringLiteral("c11=0"),
        QStringLiteral("c12=0"),
        QStringLiteral("c13=0"),
        QStringLiteral("c14=0"),
        QStringLiteral("r3=0"),
        QStringLiteral("r4=1"),
        QStringLiteral("r1=0"),
        QStringLiteral("r2=1"),
        QStringLiteral("c15=1"),
        QStringLiteral("c16=0"),
        QStringLiteral("c17=1"),
        QStringLiteral("c18=1"),
        QStringLiteral("c19=0"),
        QStringLiteral("c20=1"),
        QStringLiteral("cc=0"),
    };
}

// `values` with the entries named in `changes` ("key=value") replaced.
QStringList withChanges(QStringList values, const QStringList& changes)
{
    // Each change replaces the entry with the same key, wherever it stands. A change whose key
    // matches no entry adds nothing. Example: {"c1=1","c2=0"} with {"c2=1"} gives {"c1=1","c2=1"}.
    for (const QString& change : changes) {
        // The key is everything before the first '=', so "obpath=" gives "obpath" and
        // "incpath=/a=b" gives "incpath".
        const QString key = change.section(u'=', 0, 0);
        for (QString& value : values) {
            if (value.section(u'=', 0, 0) == key)
                value = change;
        }
    }
    return values;
}

QString writeSettings(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath(QStringLiteral("Quillforge.Ini"));
    QFile file(path);
    // Only a null QByteArray, as in the "no settings file" rows, means no file. QByteArray("") is
    // not null and would write an empty file.
    if (bytes.isNull()) {
        // Removing keeps the path meaningful as "no file", even if something was already there.
        // The path is still returned so an IniFile can be built over a file that does not exist.
        file.remove();
        return path;
    }
    // qFatal stops the whole test run, not just the current row.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    // The QFile closes when it leaves scope, so the bytes are on disk before the caller opens the
    // path.
    file.write(bytes);
    return path;
}

// The lines of section ParamCompil as the file holds them.
QStringList sectionLines(const QString& path)
{
    // A missing file reads as an empty list rather than failing the test here.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    bool inSection = false;
    // Splitting on '\n' and then trimming drops any '\r' and surrounding blanks. Blank lines are
    // skipped, so only key lines are compared.
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        // Every header switches the state. The section name matches in any case, and any later
        // header ends the section.
        if (line.startsWith(u'[')) {
            inSection = line.compare(QLatin1String("[ParamCompil]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        if (inSection && !line.isEmpty())
            lines << line;
    }
    return lines;
}

} // namespace

// Each private slot is one test. A slot named X_data supplies the rows that slot X runs once each.
class tst_CompilerOptions : public QObject {
    Q_OBJECT

private slots:
    // No file is loaded here, so this pins what the constructor alone gives.
    void startsWithTheDefaults()
    {
        const CompilerOptions options(fixedToolchain());
        QCOMPARE(allValues(options), defaultValues());
    }

    void load_data()
    {
        QTest::addColumn<QByteArray>("file");
        // Expected values that differ from the defaults.
        QTest::addColumn<QStringList>("changes");

        // A null array means writeSettings leaves no file at the path.
        QTest::newRow("no settings file gives every default") << QByteArray() << QStringList();
        QTest::newRow("no ParamCompil section gives every default")
            << QByteArray("[Langue]\nfichier=fr.lang\n") << QStringList();
        // Paired with the next row: a key present with an empty value keeps the empty value, while
        // a missing key takes the toolchain-derived default.
        QTest::newRow("incpath present and empty stays empty")
            << QByteArray("[ParamCompil]\nincpath=\n") << QStringList{QStringLiteral("incpath=")};
        QTest::newRow("incpath missing gives the default path")
            << QByteArray("[ParamCompil]\nobpath=/tmp/obj/\n") << QStringList{QStringLiteral("obpath=/tmp/obj/")};
        QTest::newRow("binpath present and empty means fpc from PATH")
            << QByteArray("[ParamCompil]\nbinpath=\n") << QStringList{QStringLiteral("binpath=")};
        // Blanks around the value and one pair of outer double or single quotes are dropped.
        // Doubled single quotes inside stay doubled, as "it''s" shows.
        QTest::newRow("text with blanks and quotes as the INI rules give it")
            << QByteArray("[ParamCompil]\nlibpath = \"/home/me/my libs/\" \nobpath='it''s'\n")
            << QStringList{QStringLiteral("libpath=/home/me/my libs/"), QStringLiteral("obpath=it''s")};
        // Section and key names match regardless of case on load. indexOf, checked in
        // unknownKeysAreIgnored, does not.
        QTest::newRow("section and key names in any case")
            << QByteArray("[PARAMCOMPIL]\nC2=1\nC1=0\n") << QStringList{QStringLiteral("c2=1"), QStringLiteral("c1=0")};
        // With c2 stored twice, the value 1 on the first line wins.
        QTest::newRow("first of a duplicated key counts")
            << QByteArray("[ParamCompil]\nc2=1\nc2=0\n") << QStringList{QStringLiteral("c2=1")};
        // Values that are not numbers fall back to each flag's default: 1 for c1, 0 for c2. So
        // nothing changes.
        QTest::newRow("flag stored as a word takes its default")
            << QByteArray("[ParamCompil]\nc1=oui\nc2=yes\n") << QStringList();
        QTest::newRow("flag stored empty takes its default")
            << QByteArray("[ParamCompil]\nc1=\nc2=\n") << QStringList();
        // Flags are read as integers: "0x" and "$" prefixes mean hexadecimal, a minus sign is
        // allowed, and any nonzero value is true.
        QTest::newRow("flag stored as 0x1 is true")
            << QByteArray("[ParamCompil]\nc2=0x1\n") << QStringList{QStringLiteral("c2=1")};
        QTest::newRow("flag stored as 2 is true")
            << QByteArray("[ParamCompil]\nc3=2\n") << QStringList{QStringLiteral("c3=1")};
        QTest::newRow("flag stored as $1 is true")
            << QByteArray("[ParamCompil]\nc4=$1\n") << QStringList{QStringLiteral("c4=1")};
        QTest::newRow("flag stored as -1 is true")
            << QByteArray("[ParamCompil]\nc5=-1\n") << QStringList{QStringLiteral("c5=1")};
        // "0x" with no digits is not a number, so c1 keeps its default of 1.
        QTest::newRow("flag stored as 0x is not a number") << QByteArray("[ParamCompil]\nc1=0x\n") << QStringList();
        QTest::newRow("flag stored as 0 is false") << QByteArray("[ParamCompil]\nc1=0\nc7=0x0\n")
                                                   << QStringList{QStringLiteral("c1=0"), QStringLiteral("c7=0")};
        // When several members of a group are 1, the one latest in table order (c8, c9, c10, c10b)
        // stays selected.
        QTest::newRow("c8 and c10b both 1 ends as c10b")
            << QByteArray("[ParamCompil]\nc8=1\nc9=0\nc10=0\nc10b=1\n") << QStringList();
        // The missing c10b takes its default of 1, and being later than c8 it wins.
        QTest::newRow("c8 alone 1 with c10b missing ends as c10b, whose default is true")
            << QByteArray("[ParamCompil]\nc8=1\n") << QStringList();
        QTest::newRow("c8 1 and c10b 0 ends as c8") << QByteArray("[ParamCompil]\nc8=1\nc9=0\nc10=0\nc10b=0\n")
                                                    << QStringList{QStringLiteral("c8=1"), QStringLiteral("c10b=0")};
        QTest::newRow("c9 and c10 both 1 ends as the later c10")
            << QByteArray("[ParamCompil]\nc9=1\nc10=1\nc10b=0\n")
            << QStringList{QStringLiteral("c10=1"), QStringLiteral("c10b=0")};
        // A group may end with no member selected; nothing falls back to c10b.
        QTest::newRow("all four linking choices 0 selects none")
            << QByteArray("[ParamCompil]\nc8=0\nc9=0\nc10=0\nc10b=0\n") << QStringList{QStringLiteral("c10b=0")};
        QTest::newRow("r3 and r4 both 1 ends as r4") << QByteArray("[ParamCompil]\nr3=1\nr4=1\n") << QStringList();
        QTest::newRow("r3 1 and r4 0 ends as r3")
            << QByteArray("[ParamCompil]\nr3=1\nr4=0\n") << QStringList{QStringLiteral("r3=1"), QStringLiteral("r4=0")};
        QTest::newRow("r1 1 with r2 missing ends as r2") << QByteArray("[ParamCompil]\nr1=1\n") << QStringList();
        // cc=1 discards every value read, including the empty incpath, and cc itself ends at 0.
        QTest::newRow("cc 1 gives every default whatever the other keys say")
            << QByteArray("[ParamCompil]\nobpath=/tmp/obj/\nincpath=\nbinpath=/usr/bin/\nc1=0\nc2=1\n"
                          "c8=1\nc10b=0\nr3=1\nr4=0\ncc=1\n")
            << QStringList();
        QTest::newRow("cc 0 keeps what was read")
            << QByteArray("[ParamCompil]\nc2=1\ncc=0\n") << QStringList{QStringLiteral("c2=1")};
        // Example: 3000 'a' characters are read back as exactly 2047.
        QTest::newRow("a value longer than 2047 characters is cut there")
            << (QByteArray("[ParamCompil]\nobpath=") + QByteArray(3000, 'a') + '\n')
            << QStringList{QStringLiteral("obpath=") + QString(2047, u'a')};
    }

    void load()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, changes);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // For the no-file rows the IniFile is built over a path that does not exist.
        const IniFile settings(writeSettings(dir, file));

        // Start away from the defaults: loading must set every option.
        CompilerOptions options(fixedToolchain());
        // Each of these differs from its default. If loading left an option untouched, the
        // comparison below would show the stale value. Setting c9 also deselects c10b.
        options.setText(u"obpath", QStringLiteral("/before/"));
        options.setText(u"incpath", QStringLiteral("/before/inc/"));
        options.setFlag(u"c1", false);
        options.setFlag(u"c16", true);
        options.setFlag(u"c9", true);
        options.setFlag(u"r1", true);

        options.load(settings);
        // Expected result: the defaults with this row's differences applied.
        QCOMPARE(allValues(options), withChanges(defaultValues(), changes));
    }

    void save_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("written");

        // With no file, every one of the 32 keys is new and written in table order, so this row
        // compares unsorted.
        QTest::newRow("defaults write the 32 keys in order") << QByteArray() << defaultValues();
        QTest::newRow("all four linking choices 0 are written back as 0")
            << QByteArray("[ParamCompil]\nc8=0\nc9=0\nc10=0\nc10b=0\n")
            << withChanges(defaultValues(), {QStringLiteral("c10b=0")});
        // Loading cc=1 restores the defaults, so what is saved is the defaults with cc=0, not the
        // file's c2 and obpath.
        QTest::newRow("after cc 1 the defaults are written with cc 0")
            << QByteArray("[ParamCompil]\nc2=1\nobpath=/x/\ncc=1\n") << defaultValues();
        QTest::newRow("an empty incpath is written empty")
            << QByteArray("[ParamCompil]\nincpath=\n") << withChanges(defaultValues(), {QStringLiteral("incpath=")});
        QTest::newRow("flags read as 0x1 or $1 are written as 1")
            << QByteArray("[ParamCompil]\nc2=0x1\nc3=$1\n")
            << withChanges(defaultValues(), {QStringLiteral("c2=1"), QStringLiteral("c3=1")});
    }

    void save()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, written);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = writeSettings(dir, file);

        CompilerOptions options(fixedToolchain());
        // The IniFile used for loading is a temporary. A fresh one over the same path is built for
        // saving.
        options.load(IniFile(path));
        IniFile settings(path);
        QString error;
        // On failure the error text becomes the test's message.
        QVERIFY2(options.save(settings, &error), qPrintable(error));
        // A new file gets the keys in table order; keys the file already
        // held are replaced where they stand.
        QStringList lines = sectionLines(path);
        // Only rows that start from a file are sorted. The no-file row therefore still checks
        // exact table order. Sorting the fetched copy changes no other row.
        if (!file.isNull()) {
            lines.sort();
            written.sort();
        }
        QCOMPARE(lines, written);

        // What was written loads back to the same options.
        CompilerOptions reloaded(fixedToolchain());
        // c16 defaults to false. Setting it true first shows that the saved c16 key, not the
        // default, drives the reload.
        reloaded.setFlag(u"c16", true);
        reloaded.load(IniFile(path));
        QCOMPARE(allValues(reloaded), allValues(options));
    }

    void saveKeepsOtherKeysAndSections()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The options are never loaded from this file, so the save writes defaults over the stored
        // c2=1.
        const QString path = writeSettings(
            dir, "[Langue]\nfichier=en.lang\n[ParamCompil]\nc2=1\nextra=kept\n[Recents]\nfichier1=/a.pas\n");
        CompilerOptions options(fixedToolchain());
        IniFile settings(path);
        QVERIFY(options.save(settings));
        const IniFile reread(path);
        // A key not in the table survives inside ParamCompil.
        QCOMPARE(reread.readString(QStringLiteral("ParamCompil"), QStringLiteral("extra"), QString()),
                 QStringLiteral("kept"));
        // The stored 1 is overwritten by c2's default 0.
        QCOMPARE(reread.readString(QStringLiteral("ParamCompil"), QStringLiteral("c2"), QString()),
                 QStringLiteral("0"));
        // Other sections are left as they were.
        QCOMPARE(reread.readString(QStringLiteral("Langue"), QStringLiteral("fichier"), QString()),
                 QStringLiteral("en.lang"));
        QCOMPARE(reread.readString(QStringLiteral("Recents"), QStringLiteral("fichier1"), QString()),
                 QStringLiteral("/a.pas"));
    }

    void saveStopsAtTheFirstFailedWrite()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The file holds only three keys. A complete save would append the other 29.
        const QString path = writeSettings(dir, "[ParamCompil]\nobpath=/old/\nlibpath=/old/\nc1=0\n");
        CompilerOptions options(fixedToolchain());
        options.setText(u"obpath", QStringLiteral("/new/"));
        // A value with a line break cannot be written: it would add a key.
        options.setText(u"libpath", QStringLiteral("/a\nc2=1"));
        IniFile settings(path);
        QString error;
        QVERIFY(!options.save(settings, &error));
        QCOMPARE(error, IniFile::writeErrorText(path));
        // The test pins the exact wording as well as the shared helper.
        QCOMPARE(error, QStringLiteral("Impossible d'écrire dans ") + path);
        // Keys before the failing one are written, the failing one and
        // those after it are as they were.
        QCOMPARE(sectionLines(path),
                 (QStringList{QStringLiteral("obpath=/new/"), QStringLiteral("libpath=/old/"),
                              QStringLiteral("c1=0")}));
        // The live options are unchanged by the failure.
        QCOMPARE(options.text(u"libpath"), QStringLiteral("/a\nc2=1"));
    }

    void switchArguments_data()
    {
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QStringList>("expected");

        // "-Op1" of the fixed switches, like "-Og", "-OG" and "-St" of the
        // options, is obsolete for the compiler: "-Og" becomes "-Os", the
        // others go.
        const QStringList fixed{QStringLiteral("-l"), QStringLiteral("-Rintel")};
        // Empty obpath and libpath add no -Fo or -Fl. Each switch is a separate list element.
        QTest::newRow("defaults, -Og passed as -Os") << QStringList()
                                                     << QStringList{QStringLiteral("-Fi") + DefaultInc,
                                                                    QStringLiteral("-Fu") + DefaultUnits,
                                                                    QStringLiteral("-Sd"),
                                                                    QStringLiteral("-Sh"),
                                                                    QStringLiteral("-Xs"),
                                                                    QStringLiteral("-O2"),
                                                                    QStringLiteral("-Os"),
                                                                    QStringLiteral("-vw"),
                                                                    QStringLiteral("-vh"),
                                                                    QStringLiteral("-vi"),
                                                                    QStringLiteral("-n")}
                + fixed;
        // Setting c8, r3 and r1 through setFlag deselects c10b, r4 and r2. So this row is not
        // every flag at once, and switches tied to those three drop out.
        QTest::newRow("every switch on, in command-line order, -St and -OG left out")
            << QStringList{QStringLiteral("obpath=/o/"), QStringLiteral("libpath=/l/"), QStringLiteral("c2=1"),
                           QStringLiteral("c3=1"),       QStringLiteral("c4=1"),        QStringLiteral("c5=1"),
                           QStringLiteral("c6=1"),       QStringLiteral("c8=1"),        QStringLiteral("c11=1"),
                           QStringLiteral("c12=1"),      QStringLiteral("c13=1"),       QStringLiteral("c14=1"),
                           QStringLiteral("r3=1"),       QStringLiteral("r1=1"),        QStringLiteral("c16=1"),
                           QStringLiteral("c19=1")}
            << QStringList{QStringLiteral("-Fo/o/"),
                           QStringLiteral("-Fl/l/"),
                           QStringLiteral("-Fi") + DefaultInc,
                           QStringLiteral("-Fu") + DefaultUnits,
                           QStringLiteral("-Sd"),
                           QStringLiteral("-Sc"),
                           QStringLiteral("-Se"),
                           QStringLiteral("-Sg"),
                           QStringLiteral("-So"),
                           QStringLiteral("-Sh"),
                           QStringLiteral("-XS"),
                           QStringLiteral("-Xs"),
                           QStringLiteral("-Cr"),
                           QStringLiteral("-Ct"),
                           QStringLiteral("-Ci"),
                           QStringLiteral("-Co"),
                           QStringLiteral("-O1"),
                           QStringLiteral("-vw"),
                           QStringLiteral("-vn"),
                           QStringLiteral("-vh"),
                           QStringLiteral("-vi"),
                           QStringLiteral("-vx"),
                           QStringLiteral("-n")}
                + fixed;
        // Empty incpath and unipath add no -Fi or -Fu, and c10b=0 leaves the linking group empty.
        QTest::newRow("everything off leaves the fixed switches")
            << QStringList{QStringLiteral("incpath="), QStringLiteral("unipath="), QStringLiteral("c1=0"),
                           QStringLiteral("c7=0"),     QStringLiteral("c10b=0"),   QStringLiteral("c22=0"),
                           QStringLiteral("r4=0"),     QStringLiteral("r2=0"),     QStringLiteral("c15=0"),
                           QStringLiteral("c17=0"),    QStringLiteral("c18=0"),    QStringLiteral("c20=0")}
            << fixed;
        // incpath and unipath are emptied in this row and the ones below only to keep the expected
        // list short. c9 also deselects c10b.
        QTest::newRow("c9 puts -XD before -Xs")
            << QStringList{QStringLiteral("incpath="), QStringLiteral("unipath="), QStringLiteral("c9=1")}
            << QStringList{QStringLiteral("-Sd"), QStringLiteral("-Sh"), QStringLiteral("-XD"), QStringLiteral("-Xs"),
                           QStringLiteral("-O2"), QStringLiteral("-Os"), QStringLiteral("-vw"), QStringLiteral("-vh"),
                           QStringLiteral("-vi"), QStringLiteral("-n")}
                + fixed;
        QTest::newRow("c10 puts -XX before -Xs")
            << QStringList{QStringLiteral("incpath="), QStringLiteral("unipath="), QStringLiteral("c10=1")}
            << QStringList{QStringLiteral("-Sd"), QStringLiteral("-Sh"), QStringLiteral("-XX"), QStringLiteral("-Xs"),
                           QStringLiteral("-O2"), QStringLiteral("-Os"), QStringLiteral("-vw"), QStringLiteral("-vh"),
                           QStringLiteral("-vi"), QStringLiteral("-n")}
                + fixed;
        // The value is appended right after -Fo, as is. The arguments are a list, not a shell
        // string, so nothing is quoted or split.
        QTest::newRow("a path with blanks and shell characters stays one argument")
            << QStringList{QStringLiteral("obpath=/my dir/$(x);'q\"/"), QStringLiteral("incpath="),
                           QStringLiteral("unipath=")}
            << QStringList{QStringLiteral("-Fo/my dir/$(x);'q\"/"),
                           QStringLiteral("-Sd"),
                           QStringLiteral("-Sh"),
                           QStringLiteral("-Xs"),
                           QStringLiteral("-O2"),
                           QStringLiteral("-Os"),
                           QStringLiteral("-vw"),
                           QStringLiteral("-vh"),
                           QStringLiteral("-vi"),
                           QStringLiteral("-n")}
                + fixed;
        QTest::newRow("binpath adds no switch")
            << QStringList{QStringLiteral("binpath=/usr/bin/"), QStringLiteral("incpath="), QStringLiteral("unipath=")}
            << QStringList{QStringLiteral("-Sd"), QStringLiteral("-Sh"), QStringLiteral("-Xs"),
                           QStringLiteral("-O2"), QStringLiteral("-Os"), QStringLiteral("-vw"),
                           QStringLiteral("-vh"), QStringLiteral("-vi"), QStringLiteral("-n")}
                + fixed;
    }

    void switchArguments()
    {
        QFETCH(QStringList, changes);
        QFETCH(QStringList, expected);
        CompilerOptions options(fixedToolchain());
        for (const QString& change : changes) {
            // The key is the text before the first '='. The value is everything after it, so
            // "obpath=a=b" sets "a=b".
            const QString key = change.section(u'=', 0, 0);
            const QString value = change.section(u'=', 1);
            // The table's kind decides which setter is used. Choice-group members go through
            // setFlag like plain flags, and only "1" means true.
            if (CompilerOptionTable[static_cast<std::size_t>(CompilerOptions::indexOf(key))].kind == OptionKind::Text)
                options.setText(key, value);
            else
                options.setFlag(key, value == u"1");
        }
        QCOMPARE(options.switchArguments(), expected);
    }

    void choiceGroupsStayExclusive_data()
    {
        // Each step runs through setFlag in turn on fresh defaults, so group side effects build
        // up.
        QTest::addColumn<QStringList>("steps"); // "key=1" or "key=0", applied in turn
        QTest::addColumn<QStringList>("changes");

        // c10b is the default selection, so selecting c8 clears it.
        QTest::newRow("selecting c8 clears c10b")
            << QStringList{QStringLiteral("c8=1")} << QStringList{QStringLiteral("c8=1"), QStringLiteral("c10b=0")};
        // Clearing the selected member does not reselect anything.
        QTest::newRow("clearing the selected member leaves none")
            << QStringList{QStringLiteral("c10b=0")} << QStringList{QStringLiteral("c10b=0")};
        // c9 is already 0, so nothing changes.
        QTest::newRow("clearing another member leaves the selection")
            << QStringList{QStringLiteral("c9=0")} << QStringList();
        // The r3/r4 group is independent of r1/r2: selecting r3 leaves r2 selected.
        QTest::newRow("selecting r3 clears r4 only")
            << QStringList{QStringLiteral("r3=1")} << QStringList{QStringLiteral("r3=1"), QStringLiteral("r4=0")};
        QTest::newRow("selecting r1 clears r2 only")
            << QStringList{QStringLiteral("r1=1")} << QStringList{QStringLiteral("r1=1"), QStringLiteral("r2=0")};
        // Both earlier steps are undone, and cc reads 0 afterwards.
        QTest::newRow("ticking cc restores the defaults and clears itself")
            << QStringList{QStringLiteral("c8=1"), QStringLiteral("c2=1"), QStringLiteral("cc=1")} << QStringList();
        QTest::newRow("a plain flag touches no other") << QStringList{QStringLiteral("c2=1"), QStringLiteral("c1=0")}
                                                       << QStringList{QStringLiteral("c2=1"), QStringLiteral("c1=0")};
    }

    void choiceGroupsStayExclusive()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, changes);
        CompilerOptions options(fixedToolchain());
        for (const QString& step : steps)
            options.setFlag(step.section(u'=', 0, 0), step.endsWith(u"=1"));
        QCOMPARE(allValues(options), withChanges(defaultValues(), changes));
    }

    void restoreDefaultsComputesPathsFromTheToolchain()
    {
        CompilerOptions options(fixedToolchain());
        options.setText(u"obpath", QStringLiteral("/o/"));
        options.setText(u"libpath", QStringLiteral("/l/"));
        options.setText(u"incpath", QString());
        options.setFlag(u"c16", true);
        // Defaults are computed from the toolchain current when restoreDefaults runs, not the one
        // given to the constructor.
        Toolchain moved = fixedToolchain();
        moved.unitRoot = QStringLiteral("/elsewhere/units/");
        // An empty binDir gives an empty binpath.
        moved.binDir.clear();
        options.setToolchain(moved);
        options.restoreDefaults();
        QCOMPARE(options.text(u"obpath"), QString());
        QCOMPARE(options.text(u"libpath"), QString());
        // Example: "/elsewhere/units/" becomes "/elsewhere/units/rtl/".
        QCOMPARE(options.text(u"incpath"), QStringLiteral("/elsewhere/units/rtl/"));
        QCOMPARE(options.text(u"unipath"),
                 QStringLiteral("/elsewhere/units/;/elsewhere/units/rtl/;/elsewhere/units/*"));
        QCOMPARE(options.text(u"binpath"), QString());
        // Flags return to their defaults as well as paths.
        QVERIFY(!options.flag(u"c16"));
        QVERIFY(!options.flag(u"cc"));
    }

    void changeCallbackNamesEachChangedOption()
    {
        CompilerOptions options(fixedToolchain());
        QStringList changed;
        options.setChangeCallback([&changed](const QString& key) { changed << key; });
        options.setFlag(u"c1", true); // already true: no change
        // Selecting c8 reports the deselected c10b before c8 itself.
        options.setFlag(u"c8", true);
        options.setText(u"obpath", QStringLiteral("/o/"));
        QCOMPARE(changed, (QStringList{QStringLiteral("c10b"), QStringLiteral("c8"), QStringLiteral("obpath")}));
        changed.clear();
        // Compared as a set, so the order is not checked. cc is not named, since it ends at 0 as
        // it began.
        options.setFlag(u"cc", true);
        QCOMPARE(QSet<QString>(changed.cbegin(), changed.cend()),
                 (QSet<QString>{QStringLiteral("obpath"), QStringLiteral("c8"), QStringLiteral("c10b")}));
    }

    void unknownKeysAreIgnored()
    {
        CompilerOptions options(fixedToolchain());
        options.setText(u"nosuch", QStringLiteral("x"));
        options.setFlag(u"nosuch", true);
        // A setter whose kind does not match the option's kind leaves it unchanged.
        options.setText(u"c1", QStringLiteral("x")); // a flag has no text
        options.setFlag(u"obpath", true);            // a text has no flag
        QCOMPARE(options.text(u"nosuch"), QString());
        QVERIFY(!options.flag(u"nosuch"));
        // indexOf matches exactly, unlike loading, which accepts keys in any case.
        QCOMPARE(CompilerOptions::indexOf(u"C1"), -1); // keys compare exactly
        // None of the calls above changed any option.
        QCOMPARE(allValues(options), defaultValues());
    }

    void tableKeysAndControlsAreUnique()
    {
        QSet<QString> keys;
        QSet<QString> controls;
        for (const CompilerOptionInfo& option : CompilerOptionTable) {
            QVERIFY2(!keys.contains(option.keyName()), option.key);
            QVERIFY2(!controls.contains(QLatin1String(option.control)), option.control);
            keys.insert(option.keyName());
            controls.insert(QLatin1String(option.control));
            // Every Choice option belongs to a group, and no other kind does.
            QCOMPARE(option.group != ChoiceGroup::None, option.kind == OptionKind::Choice);
        }
    }
};

// Runs with a non-GUI application object, so the test needs no display.
QTEST_GUILESS_MAIN(tst_CompilerOptions)
#include "tst_compileroptions.moc"
