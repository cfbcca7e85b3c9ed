// Resource compilation with the front-end built into the program folder and
// the real GNU windres: the report for a script that compiles, for one that
// does not, and when the front-end is missing.
#include "CompileTestSupport.h"

#include "compile/ResourceCompile.h"
#include "compile/RunCaptured.h"
#include "compile/Toolchain.h"
#include "platform/Paths.h"

#include <QTemporaryDir>
#include <QTest>

using namespace CompileTest;

namespace {

const QString ProgramDir = QStringLiteral(QF_BUILD_PROGRAM_DIR);

// Holds a string whose text has embedded quotes, written as backslash-quote, and a VERSIONINFO
// with FILEVERSION 1,2,3,4; scriptThatCompiles reads both back from the produced .res with
// windres.
const QByteArray GoodScript = "#define IDS_HELLO 1\n"
                              "STRINGTABLE\n"
                              "BEGIN\n"
                              "  IDS_HELLO, \"Bonjour \\\"tout le monde\\\"\"\n"
                              "END\n"
                              "1 VERSIONINFO\n"
                              "FILEVERSION 1,2,3,4\n"
                              "BEGIN\n"
                              "END\n";

// The fourth line is not a resource statement, so the expected error is reported at ":4".
const QByteArray BrokenScript = "STRINGTABLE\n"
                                "BEGIN\n"
                                "  1, \"one\"\n"
                                "  this is not a resource\n"
                                "END\n";

QString windres()
{
    // Called directly by name, so it must be found on PATH; missingWindresIsSaidAfterTheBanner
    // shows that the front-end also looks it up through PATH.
    return QStringLiteral("x86_64-w64-mingw32-windres");
}

} // namespace

class tst_ResourceCompile : public QObject {
    Q_OBJECT

private:
    QString m_target;

private slots:
    void initTestCase()
    {
        // Every test builds the front-end path from this target, so it is read once here.
        m_target = Toolchain::locate(ProgramDir).target;
        const QString tool = ProgramDir + QStringLiteral("bin/") + m_target + QStringLiteral("/brcc32");
        // A failure in initTestCase stops every test in the class, so a missing brcc32 build gives
        // one clear message instead of many unrelated failures.
        QVERIFY2(QFileInfo(tool).isExecutable(), qPrintable(tool + QStringLiteral(" is missing: build target brcc32")));
    }

    void scriptThatCompiles_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("script");

        QTest::newRow("plain names") << QStringLiteral("work") << QStringLiteral("app.rc");
        QTest::newRow("upper-case extension") << QStringLiteral("work") << QStringLiteral("APP.RC");
        QTest::newRow("blanks and quotes") << QStringLiteral("my \"res\" folder") << QStringLiteral("it's app.rc");
        // If any of these characters reached a shell, files named injected, injected2 or injected3
        // would appear and break the tree check below.
        QTest::newRow("shell characters run nothing")
            << QStringLiteral("$(touch injected);x") << QStringLiteral("`touch injected2`$(touch injected3).rc");
        // Names starting with a dash must still be taken as paths, not as options.
        QTest::newRow("leading dash") << QStringLiteral("-o") << QStringLiteral("-x.rc");
    }

    void scriptThatCompiles()
    {
        QFETCH(QString, folder);
        QFETCH(QString, script);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString root = dir.path() + u'/';
        const QString scriptPath = root + folder + u'/' + script;
        QVERIFY(writeFile(scriptPath, GoodScript));

        const ResourceResult result = CompileResource(ProgramDir, m_target, scriptPath);
        // The argv is exactly the front-end and the script path, with no extra options.
        QCOMPARE(result.arguments,
                 (QStringList{ProgramDir + QStringLiteral("bin/") + m_target + QStringLiteral("/brcc32"), scriptPath}));
        QCOMPARE(result.commandText, commandText(result.arguments));
        // A clean compile prints the banner and nothing else.
        QCOMPARE(result.output.size(), ResourceBannerLength);

        // Only the extension changes, so "APP.RC" gives "APP.res" and "-x.rc" gives "-x.res".
        const QString resName = Paths::withExtension(script, QStringLiteral(".res"));
        QCOMPARE(result.report,
                 QStringLiteral(" File ") + scriptPath + QStringLiteral(" successfully compiled, \r\n") + resName
                     + QStringLiteral(" successfully created."));
        // The folder must hold only the script and its .res: no intermediate files are left behind
        // and no injected files are created.
        QStringList expectedTree{folder, folder + u'/' + resName, folder + u'/' + script};
        expectedTree.sort();
        QCOMPARE(treeOf(root), expectedTree);

        // windres reads the resources back: the string and the version.
        QTemporaryDir copy;
        QVERIFY(copy.isValid());
        // The .res is copied under a plain name, so the windres call does not depend on the
        // blanks, quotes or leading dashes of the test rows.
        const QString plain = copy.filePath(QStringLiteral("x.res"));
        QVERIFY(QFile::copy(root + folder + u'/' + resName, plain));
        const QByteArray decompiled = RunCaptured(windres(),
                                                  {QStringLiteral("-i"), plain, QStringLiteral("-O"),
                                                   QStringLiteral("rc")});
        // windres writes an embedded quote as a doubled quote, so the backslash-escaped quotes of
        // GoodScript come back in that form.
        QVERIFY2(decompiled.contains("1, \"Bonjour \"\"tout le monde\"\"\"\n"), decompiled.constData());
        QVERIFY2(decompiled.contains("FILEVERSION 1, 2, 3, 4"), decompiled.constData());
    }

    void brokenScriptShowsTheMessagesWithoutTheBanner()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString scriptPath = dir.filePath(QStringLiteral("broken.rc"));
        QVERIFY(writeFile(scriptPath, BrokenScript));

        const ResourceResult result = CompileResource(ProgramDir, m_target, scriptPath);
        // A failed compile prints more than the banner.
        QVERIFY(result.output.size() > ResourceBannerLength);
        // The report is the output with exactly ResourceBannerLength bytes dropped from the front,
        // decoded as UTF-8.
        QCOMPARE(result.report, QString::fromUtf8(result.output.mid(ResourceBannerLength)));
        QVERIFY2(result.report.contains(scriptPath + QStringLiteral(":4: syntax error")), qPrintable(result.report));
        // Confirms that the banner text itself is gone from the report.
        QVERIFY(!result.report.contains(QStringLiteral("Quillforge Resource Compiler")));
    }

    void missingIncludeShowsThePreprocessorMessage()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString scriptPath = dir.filePath(QStringLiteral("inc.rc"));
        QVERIFY(writeFile(scriptPath, "#include \"nothere.h\"\n"));
        const ResourceResult result = CompileResource(ProgramDir, m_target, scriptPath);
        // Only checks that the missing header is named; the exact preprocessor wording is not
        // fixed.
        QVERIFY2(result.report.contains(QStringLiteral("nothere.h")), qPrintable(result.report));
    }

    void includeBesideTheScriptIsFound()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(writeFile(dir.filePath(QStringLiteral("ids.h")), "#define IDS_HELLO 7\n"));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("app.rc")),
                          "#include \"ids.h\"\nSTRINGTABLE\nBEGIN\n  IDS_HELLO, \"seven\"\nEND\n"));
        const ResourceResult result = CompileResource(ProgramDir, m_target, dir.filePath(QStringLiteral("app.rc")));
        // The include is resolved next to the script, so the define takes effect and the compile
        // succeeds.
        QVERIFY2(result.report.endsWith(QStringLiteral("app.res successfully created.")), qPrintable(result.report));
    }

    void missingFrontEndGivesAnEmptyReport()
    {
        QTemporaryDir programDir;
        QTemporaryDir dir;
        QVERIFY(programDir.isValid() && dir.isValid());
        const QString scriptPath = dir.filePath(QStringLiteral("app.rc"));
        QVERIFY(writeFile(scriptPath, GoodScript));
        // The empty temporary folder has no bin/<target>/brcc32.
        const ResourceResult result = CompileResource(programDir.path(), m_target, scriptPath);
        // The argv is still built, with a separator between the folder and "bin" even though
        // path() has no trailing one.
        QCOMPARE(result.arguments.first(),
                 programDir.path() + QStringLiteral("/bin/") + m_target + QStringLiteral("/brcc32"));
        QCOMPARE(result.output, QByteArray());
        QCOMPARE(result.report, QString());
        // No .res file is created when the front-end cannot start.
        QCOMPARE(entriesOf(dir.path()), QStringList{QStringLiteral("app.rc")});
    }

    void missingWindresIsSaidAfterTheBanner()
    {
        QTemporaryDir emptyPath;
        QTemporaryDir dir;
        QVERIFY(emptyPath.isValid() && dir.isValid());
        const QString scriptPath = dir.filePath(QStringLiteral("app.rc"));
        QVERIFY(writeFile(scriptPath, GoodScript));
        const QByteArray oldPath = qgetenv("PATH");
        // PATH now points only at an empty folder, so windres cannot be found. PATH is restored on
        // the next line, before any check can return early and leave it set for later tests.
        qputenv("PATH", emptyPath.path().toLocal8Bit());
        const ResourceResult result = CompileResource(ProgramDir, m_target, scriptPath);
        qputenv("PATH", oldPath);
        QVERIFY2(result.report.contains(QStringLiteral("windres")), qPrintable(result.report));
        // The windres failure leaves no .res behind.
        QCOMPARE(entriesOf(dir.path()), QStringList{QStringLiteral("app.rc")});
    }

    void report_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("report");

        // One newline after ResourceBannerLength - 1 letters gives a string exactly
        // ResourceBannerLength characters long.
        const QString banner = QString(ResourceBannerLength - 1, u'b') + u'\n';
        QTest::newRow("banner alone is success")
            << banner << QStringLiteral(" File /w/APP.RC successfully compiled, \r\nAPP.res successfully created.");
        QTest::newRow("banner and messages: the messages")
            << banner + QStringLiteral("error 1\nerror 2\n") << QStringLiteral("error 1\nerror 2\n");
        QTest::newRow("one character more than the banner") << banner + u'x' << QStringLiteral("x");
        // Output shorter than the banner is treated as a failed start and gives an empty report.
        QTest::newRow("shorter than the banner: nothing") << QStringLiteral("short") << QString();
        QTest::newRow("empty output: empty report") << QString() << QString();
    }

    void report()
    {
        QFETCH(QString, output);
        QFETCH(QString, report);
        QCOMPARE(resourceReport(output, QStringLiteral("/w/APP.RC")), report);
    }
};

QTEST_GUILESS_MAIN(tst_ResourceCompile)
#include "tst_resourcecompile.moc"
