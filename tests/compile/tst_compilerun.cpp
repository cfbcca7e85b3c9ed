// The compile command's work with the real compiler on real files in a
// temporary folder: what is run, what it leaves on disk, and what the message
// list receives.
#include "CompileTestSupport.h"

#include "compile/CompileController.h"
#include "compile/CompileRun.h"
#include "compile/CompilerMessages.h"
#include "compile/RunCaptured.h"
#include "platform/Paths.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace CompileTest;

namespace {

// Default options with the toolchain as the program would find it when it
// lives in a folder of its own (no bin/ or units/ there).
CompilerOptions defaultOptions()
{
    // Static, so one empty folder is made on the first call and lives for the whole test run.
    // Toolchain::locate sees no bin/ or units/ beside the program there and falls back to its
    // other search.
    static const QTemporaryDir programDir;
    return CompilerOptions(Toolchain::locate(programDir.path()));
}

const QByteArray BadProgram = "program bad;\n"
                              "var s: string;\n"
                              "begin\n"
                              "  s := 'x';\n"
                              "  zz := 1;\n"
                              "  s := s + 1;\n"
                              "end.\n";

} // namespace

// Each test that checks the folder's contents makes its own QTemporaryDir, so leftovers from one
// test cannot show in another.
class tst_CompileRun : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir; // one folder for the compiles that share a program

private slots:
    // The warning rows all write small.pas into m_dir, each overwriting the last, so the folder
    // must exist before any of them runs.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void noSwitchDrawsAWarning_data()
    {
        // The defaults, and each option that is off by default turned on
        // alone over them (a choice replaces its group's default).
        // Each again with the run-time checks of the learning preference.
        QTest::addColumn<QString>("key"); // empty: the defaults alone
        QTest::addColumn<bool>("checks");
        // Two passes over the same rows: false gives the plain rows, true adds the run-time check
        // switches to each.
        for (const bool checks : {false, true}) {
            const char* with = checks ? " with run-time checks" : "";
            QTest::addRow("defaults%s", with) << QString() << checks;
            for (const CompilerOptionInfo& option : CompilerOptionTable) {
                // A text option counts as off when its default is empty text; any other kind
                // counts as off when its default value is false.
                const bool offByDefault = option.kind == OptionKind::Text ? option.textDefault == TextDefault::Empty
                                                                          : !option.defaultValue;
                // Options without a command switch change nothing on the command line, so they get
                // no row.
                if (offByDefault && *option.commandSwitch)
                    QTest::addRow("%s on: %s%s", option.key, option.commandSwitch, with) << option.keyName() << checks;
            }
        }
    }

    void noSwitchDrawsAWarning()
    {
        // A learner cannot silence a warning about the IDE's own switches:
        // the compiler must take every one of them as it stands today.
        QFETCH(QString, key);
        QFETCH(bool, checks);
        const QString source = m_dir.filePath(QStringLiteral("small.pas"));
        QVERIFY(writeFile(source, "program small;\nuses sysutils;\nbegin\n  writeln(IntToStr(6 * 7));\nend.\n"));
        CompilerOptions options = defaultOptions();
        if (!key.isEmpty()) {
            // The key comes from the table itself, so indexOf finds it. A text option needs a
            // value to be on, and this folder path with its trailing slash is one the compiler can
            // accept.
            if (CompilerOptionTable[std::size_t(CompilerOptions::indexOf(key))].kind == OptionKind::Text)
                options.setText(key, m_dir.path() + u'/');
            else
                options.setFlag(key, true);
        }
        const CompileRunResult result = compileRun(source, options,
                                                   checks ? CompileController::RuntimeCheckSwitches : QStringList());
        // Joining the command to the output lets a failure show which switches drew the complaint.
        const QString report = result.commandText + u'\n' + QString::fromUtf8(result.output);
        // Only the compiler's output is searched, so the switch names in the command line cannot
        // trip the match. The match ignores case, so "Warning:" is caught as well as "warning".
        static const QRegularExpression complaint(QStringLiteral("obsolete|illegal|unknown|warning"),
                                                  QRegularExpression::CaseInsensitiveOption);
        QVERIFY2(!QString::fromUtf8(result.output).contains(complaint), qPrintable(report));
        // A warning-free output alone would also pass if nothing was built, so the executable must
        // exist with a nonzero size.
        QVERIFY2(result.exeSize > 0, qPrintable(report));
    }

    void correctProgramCompiles()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString root = dir.path() + u'/';
        const QString source = root + QStringLiteral("hello.pas");
        QVERIFY(writeFile(source, goodProgram()));

        const CompilerOptions options = defaultOptions();
        const CompileRunResult result = compileRun(source, options);
        QCOMPARE(result.kind, CompileOutcome::Compiled);
        QCOMPARE(result.sourceDir, root);
        QCOMPARE(result.exeName, QStringLiteral("hello"));
        QCOMPARE(result.exePath, root + QStringLiteral("hello"));
        // Source and output are named relative to the source folder with "./". A document such as
        // "-x.pas" is then passed as "./-x.pas" and cannot read as a switch. The option switches
        // come after the three fixed words.
        QCOMPARE(result.arguments,
                 QStringList({QStringLiteral("fpc"), QStringLiteral("./hello.pas"), QStringLiteral("-o./hello")})
                     + options.switchArguments());
        QCOMPARE(result.commandText, commandText(result.arguments));

        const QFileInfo exe(result.exePath);
        QVERIFY2(exe.isFile() && exe.isExecutable(), result.output.constData());
        QCOMPARE(result.exeSize, exe.size());
        QVERIFY(result.exeSize > 0);
        // The messages are the compiler's raw output followed by one size line. For a 200000-byte
        // executable that last line is "File size : 200000 octets".
        const QStringList lines = splitOutputLines(result.messagesText);
        QCOMPARE(lines.last(), QStringLiteral("File size : %1 octets").arg(exe.size()));
        QVERIFY(result.messagesText.endsWith(QStringLiteral(" octets\n")));
        QVERIFY(result.messagesText.startsWith(QString::fromUtf8(result.output)));
        QVERIFY(result.output.contains("Compiling ./hello.pas"));

        // The program really runs, and the compiler's object file is gone.
        QCOMPARE(RunCaptured(result.exePath, {}), QByteArray("hello 3 42\n"));
        // Only the executable and the document remain, so the compiler's object file was removed
        // after the build.
        QCOMPARE(entriesOf(root), (QStringList{QStringLiteral("hello"), QStringLiteral("hello.pas")}));
    }

    void failingProgramGivesMessagesAndNoExecutable()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString root = dir.path() + u'/';
        const QString source = root + QStringLiteral("bad.pas");
        QVERIFY(writeFile(source, BadProgram));
        // A previous executable goes before the compiler runs, so a failed
        // compilation leaves none.
        QVERIFY(writeFile(root + QStringLiteral("bad"), "old executable"));

        const CompileRunResult result = compileRun(source, defaultOptions());
        // Compiled means the compiler was run, not that it succeeded: errors in the source still
        // give this outcome.
        QCOMPARE(result.kind, CompileOutcome::Compiled);
        // The stale "bad" written above is gone even though nothing was linked, so it was deleted
        // before the compiler started.
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("bad")));
        QCOMPARE(result.exeSize, 0);

        const QStringList lines = splitOutputLines(result.messagesText);
        QCOMPARE(lines.last(), QStringLiteral("File size : 0 octets"));
        QList<MessageTarget> targets;
        // Only lines naming this source turn into a target; the size line and any other lines give
        // none.
        for (const QString& line : lines) {
            if (const std::optional<MessageTarget> target = parseMessageTarget(line, source))
                targets << *target;
        }
        QVERIFY2(targets.contains(MessageTarget{5, 3}), qPrintable(result.messagesText));
        QVERIFY2(targets.contains(MessageTarget{6, 10}), qPrintable(result.messagesText));
        QVERIFY(result.messagesText.contains(QStringLiteral("bad.pas(5,3) Error: Identifier not found \"zz\"")));
        // Neither the old executable nor any object file is left beside the document.
        QCOMPARE(entriesOf(root), QStringList{QStringLiteral("bad.pas")});
    }

    void wrongBinFolderGivesOnlyTheSizeLine()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString root = dir.path() + u'/';
        const QString source = root + QStringLiteral("hello.pas");
        QVERIFY(writeFile(source, goodProgram()));
        QVERIFY(writeFile(root + QStringLiteral("hello"), "old executable"));

        CompilerOptions options = defaultOptions();
        // A bin folder that does not exist makes the compiler path unlaunchable while everything
        // else stays valid.
        options.setText(u"binpath", root + QStringLiteral("no/such/bin/"));
        const CompileRunResult result = compileRun(source, options);
        QCOMPARE(result.kind, CompileOutcome::Compiled);
        // The compiler is looked up as the bin folder plus "fpc", not on the search path.
        QCOMPARE(result.arguments.first(), root + QStringLiteral("no/such/bin/fpc"));
        // The start fails, so no bytes are read. The size line is still appended, and the old
        // executable was already deleted before the attempt.
        QCOMPARE(result.output, QByteArray());
        QCOMPARE(result.messagesText, QStringLiteral("File size : 0 octets\n"));
        QCOMPARE(entriesOf(root), QStringList{QStringLiteral("hello.pas")});
    }

    void executableThatCannotBeDeletedStopsTheCommand()
    {
        // A folder where the executable goes cannot be deleted as a file;
        // nothing may be compiled then.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString root = dir.path() + u'/';
        const QString source = root + QStringLiteral("hello.pas");
        QVERIFY(writeFile(source, goodProgram()));
        // A folder named like the executable, holding a file, cannot be removed the way a file is.
        QVERIFY(writeFile(root + QStringLiteral("hello/inside.txt"), "kept"));

        const CompileRunResult result = compileRun(source, defaultOptions());
        QCOMPARE(result.kind, CompileOutcome::ExeLocked);
        QCOMPARE(result.exeName, QStringLiteral("hello"));
        // No arguments means the compiler was never launched once the old executable could not be
        // cleared.
        QVERIFY(result.arguments.isEmpty());
        QCOMPARE(result.output, QByteArray());
        QCOMPARE(entriesOf(root), (QStringList{QStringLiteral("hello"), QStringLiteral("hello.pas")}));
        // The blocking folder and what it holds are left exactly as they were.
        QCOMPARE(readFile(root + QStringLiteral("hello/inside.txt")), QByteArray("kept"));
    }

    void dispatchByName_data()
    {
        QTest::addColumn<QString>("name"); // relative to a temporary folder; empty: no name at all
        QTest::addColumn<int>("kind");

        // An empty name stands for a document that was never saved, so there is no file at all.
        QTest::newRow("no file") << QString() << int(CompileOutcome::NoFile);
        // Three spellings per extension check that the match ignores case.
        QTest::newRow(".rc script") << QStringLiteral("app.rc") << int(CompileOutcome::Resource);
        QTest::newRow(".RC script") << QStringLiteral("APP.RC") << int(CompileOutcome::Resource);
        QTest::newRow(".Rc script") << QStringLiteral("app.Rc") << int(CompileOutcome::Resource);
        QTest::newRow(".ini settings file") << QStringLiteral("Quillforge.ini") << int(CompileOutcome::SettingsFile);
        QTest::newRow(".INI settings file") << QStringLiteral("Quillforge.INI") << int(CompileOutcome::SettingsFile);
        QTest::newRow(".Ini settings file") << QStringLiteral("Quillforge.Ini") << int(CompileOutcome::SettingsFile);
        QTest::newRow("document in a folder that no longer exists")
            << QStringLiteral("gone/hello.pas") << int(CompileOutcome::FolderMissing);
    }

    void dispatchByName()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString root = dir.path() + u'/';
        // Names with a slash get no file, so the folder "gone" never exists. The same
        // settings-like text serves for every other row, since only the name decides the outcome.
        if (!name.isEmpty() && !name.contains(u'/'))
            QVERIFY(writeFile(root + name, "[ParamCompil]\nc1=1\n"));
        const QStringList before = treeOf(root);
        const CompileRunResult result = compileRun(name.isEmpty() ? QString() : root + name, defaultOptions());
        QCOMPARE(int(result.kind), kind);
        QVERIFY(result.arguments.isEmpty());
        QCOMPARE(result.output, QByteArray());
        // None of these outcomes creates or deletes anything in the folder.
        QCOMPARE(treeOf(root), before);
        // A resource script still reports its folder, even though nothing is compiled.
        if (kind == int(CompileOutcome::Resource))
            QCOMPARE(result.sourceDir, root);
    }

    void executableName_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("exeName");

        QTest::newRow("extension dropped") << QStringLiteral("/w/hello.pas") << QStringLiteral("hello");
        // Only the part after the last dot goes: "a.b.pp" gives "a.b".
        QTest::newRow("last extension only") << QStringLiteral("/w/a.b.pp") << QStringLiteral("a.b");
        // The dot in "/w.x" belongs to the folder, so "prog" counts as having no extension.
        QTest::newRow("a dot in the folder is no extension")
            << QStringLiteral("/w.x/prog") << QStringLiteral("prog.out");
        // Without ".out", the executable would take the document's own name and deleting the old
        // executable would delete the source.
        QTest::newRow("no extension: .out appended so the document is not the executable")
            << QStringLiteral("/w/prog") << QStringLiteral("prog.out");
        // A leading dot starts the name, not an extension, so ".profile" is kept whole and gets
        // ".out".
        QTest::newRow("a name that is only an extension")
            << QStringLiteral("/w/.profile") << QStringLiteral(".profile.out");
        // The trailing dot is an empty extension and is dropped, so the result differs from the
        // document's name without needing ".out".
        QTest::newRow("a trailing dot") << QStringLiteral("/w/prog.") << QStringLiteral("prog");
    }

    void executableName()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, exeName);
        QCOMPARE(executableNameFor(fileName), exeName);
    }

    void documentWithoutExtensionIsKept()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString root = dir.path() + u'/';
        const QString source = root + QStringLiteral("prog");
        QVERIFY(writeFile(source, goodProgram()));

        // Twice: the second run deletes the first executable, never the document.
        for (int run = 0; run < 2; ++run) {
            const CompileRunResult result = compileRun(source, defaultOptions());
            QCOMPARE(result.kind, CompileOutcome::Compiled);
            QCOMPARE(result.exePath, root + QStringLiteral("prog.out"));
            QCOMPARE(readFile(source), goodProgram());
            QVERIFY2(QFileInfo(result.exePath).isExecutable(), result.output.constData());
            QCOMPARE(entriesOf(root), (QStringList{QStringLiteral("prog"), QStringLiteral("prog.out")}));
        }
    }

    void leftoversOfThisProgramOnlyAreDeleted()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString root = dir.path() + u'/';
        const QString source = root + QStringLiteral("hello.pas");
        QVERIFY(writeFile(source, goodProgram()));
        // Each name tests one rule. hello.ow and hello.owr belong to this program and must go;
        // other.* belong to another program; hello.txt is no compiler leftover; hello.pas.o
        // differs in its stem.
        for (const char* name : {"hello.ow", "hello.owr", "other.o", "other.ow", "hello.txt", "hello.pas.o"})
            QVERIFY(writeFile(root + QLatin1String(name), "x"));

        const CompileRunResult result = compileRun(source, defaultOptions());
        QVERIFY2(QFileInfo::exists(result.exePath), result.output.constData());
        // Only hello.ow and hello.owr are missing from the final listing.
        QCOMPARE(entriesOf(root),
                 (QStringList{QStringLiteral("hello"), QStringLiteral("hello.pas"), QStringLiteral("hello.pas.o"),
                              QStringLiteral("hello.txt"), QStringLiteral("other.o"), QStringLiteral("other.ow")}));
    }

    void documentNamedLikeALeftoverIsNotDeleted()
    {
        // "x.ow" would be the leftover of a document "x.ow" itself.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The executable here is "prog", and a leftover of "prog" could be "prog.ow", which is the
        // document itself.
        const QString source = dir.filePath(QStringLiteral("prog.ow"));
        QVERIFY(writeFile(source, goodProgram()));
        const CompileRunResult result = compileRun(source, defaultOptions());
        QCOMPARE(result.kind, CompileOutcome::Compiled);
        QCOMPARE(readFile(source), goodProgram());
    }

    void unusualPathsCompileAndRunNothingElse_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file");
        // The compiler's linker script cannot name an object file holding a
        // double quote, or a ";" without a blank (a blank makes the compiler
        // quote the name): such a document gets messages, no program.
        QTest::addColumn<bool>("linkable");

        QTest::newRow("blank in folder and file") << QStringLiteral("my work") << QStringLiteral("my prog.pas") << true;
        QTest::newRow("single quote") << QStringLiteral("l'atelier") << QStringLiteral("it's.pas") << true;
        QTest::newRow("double quote in folder") << QStringLiteral("say \"hi\"") << QStringLiteral("hello.pas") << true;
        // If any shell read these paths, a file named "injected" or "injected2" would appear; the
        // check at the end looks for one.
        QTest::newRow("command substitution")
            << QStringLiteral("$(touch injected)") << QStringLiteral("$(touch injected2).pas") << true;
        QTest::newRow("backquotes") << QStringLiteral("`touch injected`") << QStringLiteral("`touch injected2`.pas")
                                    << true;
        QTest::newRow("semicolon in folder")
            << QStringLiteral("a;touch injected") << QStringLiteral("hello.pas") << true;
        // A leading dash is the case the "./" prefix on the source argument guards against.
        QTest::newRow("leading dash") << QStringLiteral("-dir") << QStringLiteral("-x.pas") << true;
        QTest::newRow("leading dash like a switch") << QStringLiteral("-Fu") << QStringLiteral("-vx.pas") << true;
        QTest::newRow("parentheses and accents") << QStringLiteral("été (1)") << QStringLiteral("prog(2).pas") << true;
        QTest::newRow("semicolon and blank in file")
            << QStringLiteral("w") << QStringLiteral("a;touch injected.pas") << true;
        QTest::newRow("semicolon in file") << QStringLiteral("w") << QStringLiteral("a;b.pas") << false;
        QTest::newRow("double quote in file") << QStringLiteral("w") << QStringLiteral("q\"x.pas") << false;
    }

    void unusualPathsCompileAndRunNothingElse()
    {
        QFETCH(QString, folder);
        QFETCH(QString, file);
        QFETCH(bool, linkable);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString root = dir.path() + u'/';
        const QString sourceDir = root + folder + u'/';
        const QString source = sourceDir + file;
        QVERIFY(writeFile(source, goodProgram()));
        // The compiler must write nothing into the test's own working folder, so its contents are
        // noted before the run.
        const QStringList cwdBefore = entriesOf(QDir::currentPath());

        const CompileRunResult result = compileRun(source, defaultOptions());
        QCOMPARE(result.kind, CompileOutcome::Compiled);
        QCOMPARE(result.sourceDir, sourceDir);
        QCOMPARE(result.arguments.at(1), QStringLiteral("./") + file);
        QCOMPARE(readFile(source), goodProgram());
        // The executable name is the file name without its extension, e.g. "my prog.pas" gives "my
        // prog".
        const QString exeName = Paths::withExtension(file, QString());
        if (linkable) {
            QVERIFY2(QFileInfo(sourceDir + exeName).isExecutable(), result.output.constData());
            QCOMPARE(RunCaptured(sourceDir + exeName, {}), QByteArray("hello 3 42\n"));
            // Besides the folder itself, only the executable and the document remain: no object
            // files, no stray names.
            QCOMPARE(treeOf(root), (QStringList{folder, folder + u'/' + exeName, folder + u'/' + file}));
        } else {
            QVERIFY(!QFileInfo::exists(sourceDir + exeName));
            // When the link fails, no executable exists and the compiler's output says the linking
            // went wrong.
            QVERIFY2(result.output.contains("Error while linking"), result.output.constData());
        }
        // Nothing named "injected" anywhere: no shell ever read a path.
        for (const QString& path : treeOf(root))
            QVERIFY2(!Paths::fileNameOf(path).startsWith(QStringLiteral("injected")), qPrintable(path));
        // This compares against the listing taken before the run.
        QCOMPARE(entriesOf(QDir::currentPath()), cwdBefore);
    }

    void relativeNameIsTakenFromTheCurrentFolder()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString root = dir.path() + u'/';
        // The leading dash checks that a relative name starting with '-' still reaches the
        // compiler as a file, not a switch.
        QVERIFY(writeFile(root + QStringLiteral("-rel.pas"), goodProgram()));
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(root));
        const CompileRunResult result = compileRun(QStringLiteral("-rel.pas"), defaultOptions());
        // The working folder is restored before any check can return early, so later tests do not
        // run from the temporary folder.
        QVERIFY(QDir::setCurrent(previous));
        // Canonical paths are compared because the temporary folder may be reached through a link,
        // which would make two spellings of one place differ.
        QCOMPARE(QDir(result.sourceDir).canonicalPath(), QDir(root).canonicalPath());
        QVERIFY2(QFileInfo(root + QStringLiteral("-rel")).isExecutable(), result.output.constData());
    }

    void exeFileSize()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // 1234 bytes of 'x' give a known size to compare with.
        QVERIFY(writeFile(dir.filePath(QStringLiteral("f")), QByteArray(1234, 'x')));
        QCOMPARE(ExeFileSize(dir.filePath(QStringLiteral("f"))), 1234);
        // A missing file reports 0 rather than failing.
        QCOMPARE(ExeFileSize(dir.filePath(QStringLiteral("missing"))), 0);
        // A folder also reports 0, so a directory where the executable should be never counts as a
        // built program.
        QCOMPARE(ExeFileSize(dir.path()), 0);
    }
};

// The tests drive the compiler and files only, so no GUI application object is created.
QTEST_GUILESS_MAIN(tst_CompileRun)
#include "tst_compilerun.moc"
