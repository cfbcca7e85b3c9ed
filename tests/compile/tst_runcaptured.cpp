// The child-process runner with real child processes: what comes back for
// children that write much, little, nothing, on both channels, or that
// cannot be started, and how an argv is shown on the "Commande" tab.
#include "CompileTestSupport.h"

#include "compile/RunCaptured.h"

#include <QTemporaryDir>
#include <QTest>

using namespace CompileTest;

class tst_RunCaptured : public QObject {
    Q_OBJECT

private slots:
    void capturesWhatTheChildWrites_data()
    {
        // Each row's script is run by sh -c.
        QTest::addColumn<QString>("script"); // run by sh -c
        QTest::addColumn<QByteArray>("expected");

        // ":" is the shell's no-op, so the child exits without writing anything.
        QTest::newRow("a child writing nothing gives the empty text") << QStringLiteral(":") << QByteArray();
        // Each printf is one write, so the order on the shared pipe is the
        // order of the writes.
        QTest::newRow("standard output and standard error interleaved in the order written")
            << QStringLiteral("printf 'out 1\\n'; printf 'err 1\\n' >&2; printf 'out 2\\n'; printf 'err 2\\n' >&2; "
                              "printf 'out 3\\n'")
            << QByteArray("out 1\nerr 1\nout 2\nerr 2\nout 3\n");
        // The length is given explicitly because the literal contains a NUL. The 11 bytes are a,
        // CR, LF, b, CR, c, NUL, d, 0xFF, 0xE9, LF.
        QTest::newRow("bytes come back unchanged: CR LF, lone CR, NUL, invalid UTF-8")
            << QStringLiteral("printf 'a\\r\\nb\\rc\\000d\\377\\351\\n'") << QByteArray("a\r\nb\rc\0d\xff\xe9\n", 11);
        QTest::newRow("no line break at the end") << QStringLiteral("printf 'last'") << QByteArray("last");
        // The exit code 3 is not reported; only the bytes are returned.
        QTest::newRow("a failing exit code still gives the output")
            << QStringLiteral("echo failed; exit 3") << QByteArray("failed\n");
        // If the child's input stayed open, cat would block and the test would hang.
        QTest::newRow("a child reading its input gets end of file at once")
            << QStringLiteral("cat; echo done") << QByteArray("done\n");
        // $$ is the shell itself, so the shell dies after its echo.
        QTest::newRow("a child killed by a signal gives what it wrote before")
            << QStringLiteral("echo before; kill -9 $$") << QByteArray("before\n");
    }

    void capturesWhatTheChildWrites()
    {
        QFETCH(QString, script);
        QFETCH(QByteArray, expected);
        QCOMPARE(RunCaptured(QStringLiteral("sh"), {QStringLiteral("-c"), script}), expected);
    }

    void muchMoreThanAPipeHolds()
    {
        // 10 MB of compiler-like lines: the child must never block on a full
        // pipe, and every byte must come back in order.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QByteArray bytes;
        // The loop stops once the size reaches 10 MiB, so the last line goes slightly past it; the
        // extra 100 bytes of reserve cover that line.
        bytes.reserve(10 * 1024 * 1024 + 100);
        for (int i = 0; bytes.size() < 10 * 1024 * 1024; ++i)
            bytes += "big.pas(" + QByteArray::number(i) + ",7) Warning: Local variable \"x\" not used\n";
        const QString path = dir.filePath(QStringLiteral("big.txt"));
        QVERIFY(writeFile(path, bytes));
        const QByteArray captured = RunCaptured(QStringLiteral("cat"), {path});
        // Checking the size first gives a short failure message before the full byte comparison.
        QCOMPARE(captured.size(), bytes.size());
        QVERIFY(captured == bytes);

        // The same amount on both channels at once, as a compiler and its
        // linker may write.
        const QByteArray both = RunCaptured(QStringLiteral("sh"),
                                            {QStringLiteral("-c"), QStringLiteral("cat \"$1\"; cat \"$1\" >&2"),
                                             QStringLiteral("sh"), path});
        // Only the size is checked, because the order in which the two channels mix is not fixed.
        QCOMPARE(both.size(), 2 * bytes.size());
    }

    void runsInTheGivenFolder()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The canonical path is used so that a symbolic link in the temporary path cannot make the
        // pwd comparison fail.
        const QString folder = QDir(dir.path()).canonicalPath();
        // The third argument is the working folder.
        QCOMPARE(RunCaptured(QStringLiteral("pwd"), {}, folder), folder.toUtf8() + '\n');
    }

    void argumentsReachTheChildUnchanged()
    {
        // No shell between the runner and the child: shell characters are
        // plain characters and run nothing.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QStringList arguments{QStringLiteral("$(touch injected)"),
                                    QStringLiteral("a b"),
                                    QStringLiteral("'q\""),
                                    QStringLiteral("x;touch injected2"),
                                    QStringLiteral("-n"),
                                    QStringLiteral("`touch injected3`"),
                                    QStringLiteral("é")};
        // printf reuses the format for each remaining argument, printing every argument in
        // brackets on its own line. "-n" comes after the format, so printf treats it as data.
        const QByteArray captured = RunCaptured(QStringLiteral("printf"),
                                                QStringList{QStringLiteral("[%s]\\n")} + arguments, dir.path());
        QByteArray expected;
        for (const QString& argument : arguments)
            expected += '[' + argument.toUtf8() + "]\n";
        QCOMPARE(captured, expected);
        // The folder stays empty, so none of the touch commands ran.
        QCOMPARE(entriesOf(dir.path()), QStringList());
    }

    void nothingWhenTheProgramCannotStart_data()
    {
        QTest::addColumn<QString>("program"); // "<dir>" stands for a temporary folder
        QTest::addColumn<QString>("workingDir");

        QTest::newRow("bare name not on PATH") << QStringLiteral("quillforge-no-such-program") << QString();
        QTest::newRow("path to no file") << QStringLiteral("<dir>/missing/fpc") << QString();
        QTest::newRow("a folder") << QStringLiteral("<dir>") << QString();
        QTest::newRow("a file that is not executable") << QStringLiteral("<dir>/plain.txt") << QString();
        // sh itself exists, so the only failure here is the missing working folder.
        QTest::newRow("a working folder that does not exist") << QStringLiteral("sh") << QStringLiteral("<dir>/gone/");
    }

    void nothingWhenTheProgramCannotStart()
    {
        QFETCH(QString, program);
        QFETCH(QString, workingDir);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(writeFile(dir.filePath(QStringLiteral("plain.txt")), "echo hello\n"));
        const QString tag = QStringLiteral("<dir>");
        // replace edits the fetched copies in place. If sh did start with these arguments it would
        // print "x", so an empty result shows that nothing ran.
        const QByteArray captured = RunCaptured(program.replace(tag, dir.path()),
                                                {QStringLiteral("-c"), QStringLiteral("echo x")},
                                                workingDir.replace(tag, dir.path()));
        QCOMPARE(captured, QByteArray());
    }

    void bareNameIsFoundOnPath()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString tool = dir.filePath(QStringLiteral("quillforge-test-tool"));
        QVERIFY(writeFile(tool, "#!/bin/sh\necho found \"$@\"\n"));
        // writeFile leaves the file without the execute bit, which a script found on PATH needs.
        QVERIFY(QFile::setPermissions(tool, QFile::permissions(tool) | QFile::ExeOwner));
        const QByteArray oldPath = qgetenv("PATH");
        // The temporary folder is put in front of the existing PATH, so the tool is found while
        // other programs still resolve.
        qputenv("PATH", dir.path().toLocal8Bit() + ':' + oldPath);
        const QByteArray captured = RunCaptured(QStringLiteral("quillforge-test-tool"), {QStringLiteral("it")});
        // PATH is restored before QCOMPARE, because a failed QCOMPARE returns from the function.
        qputenv("PATH", oldPath);
        QCOMPARE(captured, QByteArray("found it\n"));
    }

    void commandText_data()
    {
        QTest::addColumn<QStringList>("argv");
        QTest::addColumn<QString>("expected");

        QTest::newRow("plain pieces joined by blanks")
            << QStringList{QStringLiteral("fpc"), QStringLiteral("./hello.pas"), QStringLiteral("-o./hello")}
            << QStringLiteral("fpc ./hello.pas -o./hello");
        QTest::newRow("a piece with a blank is single-quoted")
            << QStringList{QStringLiteral("fpc"), QStringLiteral("./my prog.pas")}
            << QStringLiteral("fpc './my prog.pas'");
        QTest::newRow("a double quote is single-quoted")
            << QStringList{QStringLiteral("-Fu/a\"b/")} << QStringLiteral("'-Fu/a\"b/'");
        // A single quote cannot appear inside single quotes, so it is shown as close-quote,
        // backslash-quote, reopen: it's becomes 'it'\''s'.
        QTest::newRow("a single quote is closed, escaped and reopened")
            << QStringList{QStringLiteral("./it's.pas")} << QStringLiteral("'./it'\\''s.pas'");
        QTest::newRow("a tab counts as a blank") << QStringList{QStringLiteral("a\tb")} << QStringLiteral("'a\tb'");
        // Only blanks, tabs and quotes trigger quoting; ";", "*" and "$(" are shown unchanged.
        QTest::newRow("other shell characters are shown as they are")
            << QStringList{QStringLiteral("-Fu/u;/v/*"), QStringLiteral("./$(x).pas")}
            << QStringLiteral("-Fu/u;/v/* ./$(x).pas");
        QTest::newRow("an empty piece shows as two quotes")
            << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")} << QStringLiteral("a '' b");
        QTest::newRow("no pieces") << QStringList() << QString();
    }

    void commandText()
    {
        QFETCH(QStringList, argv);
        QFETCH(QString, expected);
        // The global scope qualifier calls the free function rather than this slot of the same
        // name.
        QCOMPARE(::commandText(argv), expected);
    }
};

QTEST_GUILESS_MAIN(tst_RunCaptured)
#include "tst_runcaptured.moc"
