// Where the toolchain is found: under the program's folder when it holds a
// compiler and its units, otherwise the compiler installed on this machine.
#include "CompileTestSupport.h"

#include "compile/Toolchain.h"

#include <QTemporaryDir>
#include <QTest>

using namespace CompileTest;

// Each private slot is a test, and each _data slot supplies the rows of its namesake.
class tst_Toolchain : public QObject {
    Q_OBJECT

private slots:
    // An empty program folder leaves binDir empty, and the rest is taken from the installed
    // compiler.
    void installedCompilerWhenTheProgramFolderHasNone()
    {
        QTemporaryDir programDir;
        QVERIFY(programDir.isValid());
        const Toolchain toolchain = Toolchain::locate(programDir.path());
        // The program folder comes back with a trailing slash.
        QCOMPARE(toolchain.programDir, programDir.path() + u'/');
        QCOMPARE(toolchain.target, fpcTarget());
        // askFpc asks the installed compiler itself, so the version must agree with what it
        // reports.
        QCOMPARE(toolchain.fpcVersion, askFpc(QStringLiteral("-iV")));
        QCOMPARE(toolchain.binDir, QString());
        // The unit root ends in /fpc/<version>/units/<target>/ and must hold rtl/system.ppu.
        QVERIFY2(toolchain.unitRoot.endsWith(QStringLiteral("/fpc/") + toolchain.fpcVersion + QStringLiteral("/units/")
                                             + toolchain.target + u'/'),
                 qPrintable(toolchain.unitRoot));
        QVERIFY2(QFileInfo::exists(toolchain.unitRoot + QStringLiteral("rtl/system.ppu")),
                 qPrintable(toolchain.unitRoot));
        QCOMPARE(toolchain.defaultIncPath(), toolchain.unitRoot + QStringLiteral("rtl/"));
        // The three unit path entries are joined with ';': the root, its rtl/ folder, and the root
        // followed by '*'.
        QCOMPARE(toolchain.defaultUnitPath(),
                 toolchain.unitRoot + u';' + toolchain.unitRoot + QStringLiteral("rtl/;") + toolchain.unitRoot + u'*');
    }

    void binFolderWithoutCompilerIsNotTheBinPath()
    {
        // The program's own build puts the resource compiler front-end in
        // bin/<target>/; that alone must not hide the installed compiler.
        QTemporaryDir programDir;
        QVERIFY(programDir.isValid());
        // A single executable in bin/<target>/ that is not named fpc.
        const QString tool = programDir.filePath(QStringLiteral("bin/") + fpcTarget() + QStringLiteral("/brcc32"));
        QVERIFY(writeFile(tool, "#!/bin/sh\n"));
        QVERIFY(QFile::setPermissions(tool, QFile::permissions(tool) | QFile::ExeOwner));
        QCOMPARE(Toolchain::locate(programDir.path()).binDir, QString());
    }

    void compilerAndUnitsUnderTheProgramFolder()
    {
        QTemporaryDir programDir;
        QVERIFY(programDir.isValid());
        const QString root = programDir.path() + u'/';
        const QString target = fpcTarget();
        // A stand-in compiler that answers the three questions as a compiler
        // of another version would.
        const QString fpc = root + QStringLiteral("bin/") + target + QStringLiteral("/fpc");
        // The script answers -iV with 9.8.7, -iTP with the target before its first '-', and -iTO
        // with the rest. For x86_64-linux those are x86_64 and linux.
        QVERIFY(writeFile(fpc,
                          "#!/bin/sh\ncase \"$1\" in\n-iV) echo 9.8.7;;\n-iTP) echo "
                              + target.section(u'-', 0, 0).toUtf8() + ";;\n-iTO) echo "
                              + target.section(u'-', 1).toUtf8() + ";;\nesac\n"));
        QVERIFY(QFile::setPermissions(fpc, QFile::permissions(fpc) | QFile::ExeOwner));
        QVERIFY(QDir().mkpath(root + QStringLiteral("units/") + target + QStringLiteral("/rtl")));

        const Toolchain toolchain = Toolchain::locate(root);
        // A version of 9.8.7 proves the compiler in the folder was asked, not the installed one.
        QCOMPARE(toolchain.fpcVersion, QStringLiteral("9.8.7"));
        QCOMPARE(toolchain.target, target);
        QCOMPARE(toolchain.binDir, root + QStringLiteral("bin/") + target + u'/');
        QCOMPARE(toolchain.unitRoot, root + QStringLiteral("units/") + target + u'/');
        QCOMPARE(toolchain.defaultIncPath(), root + QStringLiteral("units/") + target + QStringLiteral("/rtl/"));
    }

    // Units under the program folder are used even when there is no compiler there. binDir stays
    // empty.
    void unitsUnderTheProgramFolderWithTheInstalledCompiler()
    {
        QTemporaryDir programDir;
        QVERIFY(programDir.isValid());
        const QString root = programDir.path() + u'/';
        QVERIFY(QDir().mkpath(root + QStringLiteral("units/") + fpcTarget()));
        const Toolchain toolchain = Toolchain::locate(root);
        QCOMPARE(toolchain.binDir, QString());
        QCOMPARE(toolchain.unitRoot, root + QStringLiteral("units/") + fpcTarget() + u'/');
    }

    void findInstalledUnitRoot_data()
    {
        // existing lists the folders created. version and the fixed target x86_64-linux are what
        // is searched for.
        QTest::addColumn<QStringList>("existing"); // folders made under the temporary root
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("expected"); // relative to the root; empty: none

        QTest::newRow("multiarch folder first")
            << QStringList{QStringLiteral("usr/lib/x86_64-linux-gnu/fpc/3.2.2/units/x86_64-linux"),
                           QStringLiteral("usr/lib/fpc/3.2.2/units/x86_64-linux")}
            << QStringLiteral("3.2.2") << QStringLiteral("usr/lib/x86_64-linux-gnu/fpc/3.2.2/units/x86_64-linux/");
        // The multiarch folder holds only 3.0.4, so the search goes on to usr/lib for 3.2.2.
        QTest::newRow("plain lib folder when the multiarch one lacks it")
            << QStringList{QStringLiteral("usr/lib/x86_64-linux-gnu/fpc/3.0.4/units/x86_64-linux"),
                           QStringLiteral("usr/lib/fpc/3.2.2/units/x86_64-linux")}
            << QStringLiteral("3.2.2") << QStringLiteral("usr/lib/fpc/3.2.2/units/x86_64-linux/");
        QTest::newRow("local lib folder last")
            << QStringList{QStringLiteral("usr/local/lib/fpc/3.2.2/units/x86_64-linux")} << QStringLiteral("3.2.2")
            << QStringLiteral("usr/local/lib/fpc/3.2.2/units/x86_64-linux/");
        QTest::newRow("another version only gives none")
            << QStringList{QStringLiteral("usr/lib/fpc/3.0.4/units/x86_64-linux")} << QStringLiteral("3.2.2")
            << QString();
        QTest::newRow("another target only gives none")
            << QStringList{QStringLiteral("usr/lib/fpc/3.2.2/units/i386-linux")} << QStringLiteral("3.2.2")
            << QString();
        // An empty version gives a path with "fpc//", which must still not match.
        QTest::newRow("no compiler version gives none")
            << QStringList{QStringLiteral("usr/lib/fpc//units/x86_64-linux")} << QString() << QString();
    }

    void findInstalledUnitRoot()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, version);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString root = dir.path() + u'/';
        for (const QString& folder : existing)
            QVERIFY(QDir().mkpath(root + folder));
        // This order is the search order. The last entry has no trailing slash, and the "local lib
        // folder last" row shows the joined path still gets a single slash.
        const QStringList libDirs{root + QStringLiteral("usr/lib/x86_64-linux-gnu/"), root + QStringLiteral("usr/lib/"),
                                  root + QStringLiteral("usr/local/lib")};
        const QString found = Toolchain::findInstalledUnitRoot(libDirs, version, QStringLiteral("x86_64-linux"));
        QCOMPARE(found, expected.isEmpty() ? QString() : root + expected);
    }

    void systemLibDirsEndWithTheCommonOnes()
    {
        const QStringList dirs = Toolchain::systemLibDirs();
        QVERIFY(dirs.size() >= 2);
        // The last two entries are the common folders. Every earlier one must lie under /usr/lib/,
        // contain "-linux-" and end with '/'.
        QCOMPARE(dirs.mid(dirs.size() - 2),
                 (QStringList{QStringLiteral("/usr/lib/"), QStringLiteral("/usr/local/lib/")}));
        for (const QString& dir : dirs.mid(0, dirs.size() - 2)) {
            QVERIFY2(dir.startsWith(QStringLiteral("/usr/lib/")) && dir.contains(QStringLiteral("-linux-")),
                     qPrintable(dir));
            QVERIFY2(dir.endsWith(u'/'), qPrintable(dir));
        }
    }
};

QTEST_GUILESS_MAIN(tst_Toolchain)
#include "tst_toolchain.moc"
