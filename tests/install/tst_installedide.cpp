// The program as "cmake --install" lays it out under a temporary prefix,
// started through <prefix>/bin/quillforge by a user who cannot write to the
// installed folder: it reads its language file and runs its resource
// compiler from <prefix>/lib/quillforge/, and keeps its settings under that
// user's HOME. The IDE runs under Xvfb and is driven with the keys a user
// presses (xdotool), so the program needs no door of its own for the test.
#include "InstallTestSupport.h"

#include "support/TestFiles.h"
#include "support/Xvfb.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString AppId = QStringLiteral(QF_APP_ID);
// The account the IDE runs as when the test runs as root, for whom every
// folder is writable.
constexpr uid_t NobodyId = 65534;

using InstallTest::describe;
using InstallTest::Finished;
using InstallTest::runTool;

using TestFiles::writeFile;

} // namespace

class TestInstalledIde : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void installedFiles_data();
    void installedFiles();
    void linkPointsIntoTheProgramFolder();
    void startsFromTheLinkAndWorksFromItsFolder();

private:
    QString programFolder() const { return m_prefix + QStringLiteral("/lib/quillforge/"); }
    // Presses `keys` in the visible window whose title matches `title`.
    bool press(const QString& display, const QString& title, const QString& keys);

    QTemporaryDir m_root;
    QString m_prefix;
};

void TestInstalledIde::initTestCase()
{
    QVERIFY(m_root.isValid());
    m_prefix = m_root.filePath(QStringLiteral("prefix"));
    const Finished install = runTool(QStringLiteral(QF_CMAKE_COMMAND),
                                     {QStringLiteral("--install"), QStringLiteral(QF_BUILD_DIR),
                                      QStringLiteral("--prefix"), m_prefix});
    QVERIFY2(install.ended && install.exitCode == 0, qPrintable(describe(QStringLiteral("cmake --install"), install)));
}

void TestInstalledIde::cleanupTestCase()
{
    // The test may have taken the write permission away; give it back so
    // that the temporary folder can be removed.
    if (!m_prefix.isEmpty())
        ::chmod(QFile::encodeName(programFolder()).constData(), 0755);
}

void TestInstalledIde::installedFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("executable");

    const QString program = QStringLiteral("lib/quillforge/");
    QTest::newRow("the executable in the program folder") << program + QStringLiteral("quillforge") << true;
    QTest::newRow("French language file beside it") << program + QStringLiteral("fr.lang") << false;
    QTest::newRow("English language file beside it") << program + QStringLiteral("en.lang") << false;
    QTest::newRow("resource compiler under bin/<target>")
        << program + QStringLiteral("bin/" QF_COMPILER_TARGET "/brcc32") << true;
    QTest::newRow("desktop entry") << QStringLiteral("share/applications/%1.desktop").arg(AppId) << false;
    QTest::newRow("AppStream metainfo") << QStringLiteral("share/metainfo/%1.metainfo.xml").arg(AppId) << false;
    QTest::newRow("MIME types of the documents") << QStringLiteral("share/mime/packages/%1.xml").arg(AppId) << false;
    QTest::newRow("scalable icon") << QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(AppId) << false;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QTest::addRow("%dx%d icon", size, size)
            << QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(AppId) << false;
    }
    QTest::newRow("manual page") << QStringLiteral("share/man/man1/quillforge.1.gz") << false;
}

void TestInstalledIde::installedFiles()
{
    QFETCH(QString, path);
    QFETCH(bool, executable);
    const QFileInfo info(m_prefix + QLatin1Char('/') + path);
    QVERIFY2(info.isFile() && info.size() > 0, qPrintable(path));
    QCOMPARE(info.isExecutable(), executable);
}

void TestInstalledIde::linkPointsIntoTheProgramFolder()
{
    const QFileInfo link(m_prefix + QStringLiteral("/bin/quillforge"));
    QVERIFY(link.isSymLink());
    // Relative, so that a staged or moved prefix keeps a working link.
    char target[4096] = {};
    QVERIFY(::readlink(QFile::encodeName(link.filePath()).constData(), target, sizeof target - 1) > 0);
    QCOMPARE(QByteArray(target), QByteArray("../lib/quillforge/quillforge"));
    QCOMPARE(link.canonicalFilePath(), QFileInfo(programFolder() + QStringLiteral("quillforge")).canonicalFilePath());
}

bool TestInstalledIde::press(const QString& display, const QString& title, const QString& keys)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    QByteArray said;
    // xdotool's search walks the window tree; a window destroyed meanwhile
    // (the question just answered) makes it stop with BadWindow before it
    // focuses or types anything, so it is simply run again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        QProcess xdotool;
        xdotool.setProcessEnvironment(environment);
        xdotool.setProcessChannelMode(QProcess::MergedChannels);
        // Without a window manager nothing gives the window the focus: wait for
        // the window, take the focus, let the program see it, then type.
        xdotool.start(QStringLiteral("xdotool"),
                      {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                       QStringLiteral("--name"), title, QStringLiteral("windowfocus"), QStringLiteral("--sync"),
                       QStringLiteral("sleep"), QStringLiteral("0.3"), QStringLiteral("key"),
                       QStringLiteral("--clearmodifiers"), keys});
        const bool finished = xdotool.waitForFinished(60000);
        if (finished && xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0)
            return true;
        if (!finished)
            xdotool.kill();
        said = xdotool.readAll();
        if (!finished || !said.contains("BadWindow"))
            break;
        QTest::qWait(200);
    }
    qWarning("xdotool on \"%s\": %s", qPrintable(title), said.constData());
    return false;
}

void TestInstalledIde::startsFromTheLinkAndWorksFromItsFolder()
{
    QProcess xvfb;
    const QString display = Xvfb::start(xvfb);
    QVERIFY2(!display.isEmpty(), "Xvfb did not start (scripts/setup.sh installs it)");

    // The user's HOME with the English language chosen; its texts differ
    // from the built-in French ones, so the dialog's title shows that the
    // language file was read from the installed folder.
    const QString home = m_root.filePath(QStringLiteral("home"));
    const QString work = m_root.filePath(QStringLiteral("work"));
    QVERIFY(QDir().mkpath(home + QStringLiteral("/.config/Quillforge")) && QDir().mkpath(work));
    const QString settings = home + QStringLiteral("/.config/Quillforge/Quillforge.Ini");
    QVERIFY(writeFile(settings, "[Langue]\nLngEnCours=en.lang\n"));
    const QString script = work + QStringLiteral("/hello.rc");
    QVERIFY(writeFile(script, "STRINGTABLE\nBEGIN\n  1, \"Hello\"\nEND\n"));
    const QString compiled = work + QStringLiteral("/hello.res");

    // The installed folder is not the user's to write, as under /usr.
    QString program = m_prefix + QStringLiteral("/bin/quillforge");
    QStringList arguments{script};
    if (::geteuid() == 0) {
        QVERIFY(::chmod(QFile::encodeName(m_root.path()).constData(), 0755) == 0);
        for (const QString& path : {home, home + QStringLiteral("/.config"),
                                    home + QStringLiteral("/.config/Quillforge"), settings, work, script})
            QVERIFY(::chown(QFile::encodeName(path).constData(), NobodyId, NobodyId) == 0);
        arguments.prepend(program);
        arguments = QStringList{QStringLiteral("--reuid=%1").arg(NobodyId), QStringLiteral("--regid=%1").arg(NobodyId),
                                QStringLiteral("--clear-groups"), QStringLiteral("--")}
            + arguments;
        program = QStringLiteral("setpriv");
    } else {
        QVERIFY(::chmod(QFile::encodeName(programFolder()).constData(), 0555) == 0);
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "WAYLAND_DISPLAY", "SESSION_MANAGER"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess ide;
    ide.setProcessEnvironment(environment);
    ide.setWorkingDirectory(work);
    ide.setProcessChannelMode(QProcess::MergedChannels);
    ide.start(program, arguments);
    QVERIFY2(ide.waitForStarted(), qPrintable(program));

    // The file named on the command line is offered in the open dialog;
    // Return takes it, and the main window shows it.
    QVERIFY(press(display, QStringLiteral("^Do you want to open hello\\.rc\\?$"), QStringLiteral("Return")));
    // Compile (Ctrl+F9): a resource script goes to the installed brcc32.
    const QString mainWindow = QStringLiteral("^Quillforge IDE +/.*/hello\\.rc$");
    QVERIFY(press(display, mainWindow, QStringLiteral("ctrl+F9")));
    QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo(compiled).size() > 0, qPrintable(ide.readAll()), 60000);
    // Quit (Ctrl+Q): nothing is modified, so no question; the settings are
    // written and the program ends.
    QVERIFY(press(display, mainWindow, QStringLiteral("ctrl+q")));
    const bool ended = ide.waitForFinished(60000);
    const QString output = QString::fromLocal8Bit(ide.readAll());
    if (!ended)
        ide.kill();
    QVERIFY2(ended && ide.exitStatus() == QProcess::NormalExit, qPrintable(output));
    QVERIFY2(ide.exitCode() == 0, qPrintable(output));

    QFile written(settings);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(written.readAll());
    QVERIFY2(text.contains(QStringLiteral("LngEnCours=en.lang")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("r1=") + script), qPrintable(text));
    QVERIFY(!QFileInfo::exists(programFolder() + QStringLiteral("Quillforge.Ini")));
}

QTEST_GUILESS_MAIN(TestInstalledIde)
#include "tst_installedide.moc"
