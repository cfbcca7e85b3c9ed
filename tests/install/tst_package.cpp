// The Debian package that "cpack -G DEB" makes of the current build, packed
// into a temporary folder: the desktop's own checkers accept its desktop
// entry and metainfo, lintian finds no error in it, it holds what the
// desktop's menus read, and it names the packages the IDE needs.
#include "InstallTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// QF_APP_ID comes from the build, and the row paths below use it for the desktop files' names.
const QString AppId = QStringLiteral(QF_APP_ID);

using InstallTest::describe;
using InstallTest::Finished;
using InstallTest::runTool;

// The package names of a relationship field: "a (>= 1), b | c" gives a, b, c.
QStringList packageNames(const QString& field)
{
    // "a (>= 1), b | c" is split at commas into "a (>= 1)" and " b | c", and then at bars. The
    // part before "(" is trimmed, giving a, b, c. An empty field yields one empty name.
    QStringList names;
    for (const QString& alternatives : field.split(QLatin1Char(',')))
        for (const QString& entry : alternatives.split(QLatin1Char('|')))
            names << entry.section(QLatin1Char('('), 0, 0).trimmed();
    return names;
}

} // namespace

// initTestCase builds, lists and unpacks the package once. Every later test reads only m_package,
// m_unpacked and m_listing.
class TestPackage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void checkersAcceptIt_data();
    void checkersAcceptIt();
    void holdsWhatTheDesktopReads_data();
    void holdsWhatTheDesktopReads();
    void namesWhatTheIdeNeeds_data();
    void namesWhatTheIdeNeeds();

private:
    // m_root holds the cpack output and the unpacked tree, and it is removed with the test object.
    QTemporaryDir m_root;
    QString m_package;
    QString m_unpacked;
    // m_listing holds each line of the contents listing from the path on, link target included.
    QStringList m_listing;
};

void TestPackage::initTestCase()
{
    QVERIFY(m_root.isValid());
    const QString output = m_root.filePath(QStringLiteral("out"));
    const Finished cpack = runTool(QStringLiteral(QF_CPACK_COMMAND),
                                   {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), output,
                                    QStringLiteral("--config"), QStringLiteral(QF_BUILD_DIR "/CPackConfig.cmake")});
    QVERIFY2(cpack.ended && cpack.exitCode == 0, qPrintable(describe(QStringLiteral("cpack"), cpack)));
    // Exactly one .deb must come out of cpack, or the later tests could not tell which package to
    // check.
    const QStringList packages = QDir(output).entryList({QStringLiteral("*.deb")}, QDir::Files);
    QVERIFY2(packages.size() == 1, qPrintable(packages.join(QLatin1Char(' '))));
    m_package = output + QLatin1Char('/') + packages.first();

    const Finished contents = runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), m_package});
    // A listing line's first five blank-separated fields are mode, owner, size, date and time.
    // SectionSkipEmpty treats runs of blanks as one separator, and the rest of the line is kept
    // whole, so a link keeps its " -> target" part.
    QVERIFY2(contents.ended && contents.exitCode == 0, qPrintable(describe(QStringLiteral("dpkg-deb"), contents)));
    // "drwxr-xr-x root/root 0 2026-12-16 16:51 ./usr/bin/quillforge -> ..."
    for (const QString& line : contents.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        m_listing << line.section(QLatin1Char(' '), 5, -1, QString::SectionSkipEmpty);

    // The unpacked tree gives the checkers files at their installed paths under m_unpacked.
    m_unpacked = m_root.filePath(QStringLiteral("unpacked"));
    const Finished extract = runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("--extract"), m_package, m_unpacked});
    QVERIFY2(extract.ended && extract.exitCode == 0, qPrintable(describe(QStringLiteral("dpkg-deb"), extract)));
}

void TestPackage::checkersAcceptIt_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("options");
    // A file as the package holds it, or empty for the package itself.
    QTest::addColumn<QString>("packedFile");

    QTest::newRow("desktop entry passes desktop-file-validate")
        << QStringLiteral("desktop-file-validate") << QStringList()
        << QStringLiteral("/usr/share/applications/%1.desktop").arg(AppId);
    QTest::newRow("metainfo passes appstreamcli validate, strictly")
        << QStringLiteral("appstreamcli")
        << QStringList{QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--strict")}
        << QStringLiteral("/usr/share/metainfo/%1.metainfo.xml").arg(AppId);
    // An empty packedFile makes the check run on the .deb itself rather than on an unpacked file.
    QTest::newRow("lintian finds no error in the package")
        << QStringLiteral("lintian") << QStringList{QStringLiteral("--fail-on"), QStringLiteral("error")} << QString();
}

void TestPackage::checkersAcceptIt()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, options);
    QFETCH(QString, packedFile);
    // The file or the package is appended as the last argument after the row's options.
    const Finished check = runTool(tool, options << (packedFile.isEmpty() ? m_package : m_unpacked + packedFile));
    QVERIFY2(check.ended && check.exitCode == 0, qPrintable(describe(tool, check)));
    // desktop-file-validate succeeds with warnings and hints; clean is silent.
    if (tool == QLatin1String("desktop-file-validate"))
        QVERIFY2(check.output.trimmed().isEmpty(), qPrintable(check.output));
}

void TestPackage::holdsWhatTheDesktopReads_data()
{
    QTest::addColumn<QString>("entry");

    // Entries start with "./" because that is how dpkg-deb lists paths.
    QTest::newRow("desktop entry") << QStringLiteral("./usr/share/applications/%1.desktop").arg(AppId);
    QTest::newRow("metainfo") << QStringLiteral("./usr/share/metainfo/%1.metainfo.xml").arg(AppId);
    QTest::newRow("MIME types") << QStringLiteral("./usr/share/mime/packages/%1.xml").arg(AppId);
    QTest::newRow("scalable icon") << QStringLiteral("./usr/share/icons/hicolor/scalable/apps/%1.svg").arg(AppId);
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QTest::addRow("%dx%d icon", size, size)
            << QStringLiteral("./usr/share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(AppId);
    }
    // The link row must match the whole "path -> target" text, so it fails if the link points
    // anywhere else.
    QTest::newRow("command on the search path")
        << QStringLiteral("./usr/bin/quillforge -> ../lib/quillforge/quillforge");
    QTest::newRow("language files in the program folder") << QStringLiteral("./usr/lib/quillforge/en.lang");
    QTest::newRow("resource compiler in the program folder")
        << QStringLiteral("./usr/lib/quillforge/bin/" QF_COMPILER_TARGET "/brcc32");
}

void TestPackage::holdsWhatTheDesktopReads()
{
    QFETCH(QString, entry);
    // contains() needs an exact match with one listing entry.
    QVERIFY2(m_listing.contains(entry), qPrintable(m_listing.join(QLatin1Char('\n'))));
}

void TestPackage::namesWhatTheIdeNeeds_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("package");

    QTest::newRow("depends on Qt widgets") << QStringLiteral("Depends") << QStringLiteral("libqt6widgets6");
#if !QF_QSCINTILLA_PATCHED
    // Built on the system's editor component (the patched one is linked in).
    QTest::newRow("depends on QScintilla") << QStringLiteral("Depends") << QStringLiteral("libqscintilla2-qt6-15");
#endif
    // The regular-expression engine calls PCRE2 itself.
    QTest::newRow("depends on PCRE2") << QStringLiteral("Depends") << QStringLiteral("libpcre2-8-0");
    // Qt's own package only recommends them, and no window opens without.
    QTest::newRow("depends on Qt's platform plugins") << QStringLiteral("Depends") << QStringLiteral("qt6-qpa-plugins");
    QTest::newRow("recommends the compiler") << QStringLiteral("Recommends") << QStringLiteral("fp-compiler");
    QTest::newRow("recommends its documentation") << QStringLiteral("Recommends") << QStringLiteral("fp-docs");
    QTest::newRow("recommends windres for resource scripts")
        << QStringLiteral("Recommends") << QStringLiteral("binutils-mingw-w64-x86-64");
    QTest::newRow("recommends cpp for resource scripts") << QStringLiteral("Recommends") << QStringLiteral("cpp");
    QTest::newRow("recommends the debugger") << QStringLiteral("Recommends") << QStringLiteral("gdb");
    QTest::newRow("recommends the debugged program's terminal")
        << QStringLiteral("Recommends") << QStringLiteral("xterm");
}

void TestPackage::namesWhatTheIdeNeeds()
{
    QFETCH(QString, field);
    QFETCH(QString, package);
    // dpkg-deb --field prints the value of just the named control field.
    const Finished control = runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), m_package, field});
    QVERIFY2(control.ended && control.exitCode == 0, qPrintable(describe(QStringLiteral("dpkg-deb"), control)));
    // Names are compared whole, after version constraints are dropped and alternatives are split
    // out.
    QVERIFY2(packageNames(control.output).contains(package), qPrintable(control.output));
}

// No widgets are made here, so the application runs without a GUI.
QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
