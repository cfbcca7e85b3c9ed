// The built program's conventional options: "--version" and "--help" print on
// standard output and end at once with exit code 0, before any window or
// application object exists, so they answer where no display is. They are
// run without a display on purpose: a program that made its application
// first would fail to connect and abort.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void optionsPrintAndExitWithoutDisplay_data();
    void optionsPrintAndExitWithoutDisplay();
};

void TestCommandLine::optionsPrintAndExitWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expectedStart");

    const QString version = QStringLiteral("quillforge " QF_VERSION "\n");
    const QString usage = QStringLiteral("Usage: quillforge [FILE]\n");
    QTest::newRow("--version prints the project's version") << QStringList{"--version"} << version;
    QTest::newRow("--help prints the usage") << QStringList{"--help"} << usage;
    QTest::newRow("-h is --help") << QStringList{"-h"} << usage;
    QTest::newRow("only the first argument counts") << QStringList{"--help", "--version"} << usage;
}

void TestCommandLine::optionsPrintAndExitWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expectedStart);

    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CONFIG_HOME"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("HOME"), home.path());

    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QF_BUILD_PROGRAM_DIR "quillforge"), arguments);
    QVERIFY2(program.waitForFinished(60000), "the program did not end");
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(program.exitStatus() == QProcess::NormalExit, qPrintable(errors));
    QCOMPARE(program.exitCode(), 0);
    const QString output = QString::fromLocal8Bit(program.readAllStandardOutput());
    QVERIFY2(output.startsWith(expectedStart), qPrintable(output));
    QVERIFY2(errors.isEmpty(), qPrintable(errors));
    // Nothing was written for the user: no settings folder appeared.
    QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
