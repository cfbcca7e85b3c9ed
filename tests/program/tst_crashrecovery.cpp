// The built program killed while it holds unsaved text, as a crash or a power
// cut would: it runs under Xvfb from a folder and a HOME of the test's own,
// the user types into a named document (a Windows-1252 file with CR LF) and
// an untitled one, the snapshots are written, SIGKILL ends it; started again,
// it offers both, Return recovers them, and saving writes exactly the bytes
// the user would have saved before the crash. Everything is done with the
// keys and the mouse a user has (xdotool): the program has no door of its
// own for the test. bench/crash-recovery.sh runs it in a loop.
#include "recovery/Snapshot.h"
#include "support/TestFiles.h"
#include "support/Xvfb.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray NamedBefore = "program named;\r\n{ caf\xE9 }\r\nbegin\r\nend.\r\n";
// Typed at the start of the named document.
const QString TypedInNamed = QStringLiteral("uses crt;\n");
const QByteArray NamedAfter = "uses crt;\r\nprogram named;\r\n{ caf\xE9 }\r\nbegin\r\nend.\r\n";
const QString TypedInUntitled = QStringLiteral("untitled text\nsecond line");
const QByteArray UntitledAfter = "untitled text\nsecond line\n";

} // namespace

class TestCrashRecovery : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void bothDocumentsSurviveAKill();

private:
    // Runs xdotool with `arguments` on the test's display; its output.
    QString xdotool(const QStringList& arguments, bool* ok = nullptr);
    // Waits for the visible window whose title matches `title` and gives
    // it the keyboard; then presses `keys` (xdotool key names) or types
    // `text` into it.
    bool focus(const QString& title);
    bool press(const QString& title, const QString& keys);
    bool typeInto(const QString& title, const QString& text);
    // Turns the mouse wheel over the slot tabs: the next slot shows.
    bool nextSlot(const QString& title);
    void startProgram(QProcess& program, const QStringList& arguments);
    // The snapshots of the running program, by slot, as far as they are whole.
    QMap<int, QByteArray> snapshots() const;

    QTemporaryDir m_root;
    QProcess m_xvfb;
    QString m_display;
    QString m_programDir;
    QString m_work;
    QString m_state;
};

void TestCrashRecovery::initTestCase()
{
    QVERIFY(m_root.isValid());
    m_display = Xvfb::start(m_xvfb, QStringLiteral("1280x1024x24"));
    QVERIFY2(!m_display.isEmpty(), "Xvfb did not start (scripts/setup.sh installs it)");

    // The program in a folder of its own (it keeps its settings beside it),
    // a HOME and a state folder of the test's.
    m_programDir = m_root.filePath(QStringLiteral("program/"));
    m_work = m_root.filePath(QStringLiteral("work"));
    m_state = m_root.filePath(QStringLiteral("state"));
    QVERIFY(QDir().mkpath(m_programDir) && QDir().mkpath(m_work) && QDir().mkpath(m_state)
            && QDir().mkpath(m_root.filePath(QStringLiteral("home"))));
    for (const char* name : {"quillforge", "fr.lang"})
        QVERIFY(QFile::copy(QStringLiteral(QF_BUILD_PROGRAM_DIR) + QLatin1String(name),
                            m_programDir + QLatin1String(name)));
}

void TestCrashRecovery::cleanupTestCase()
{
    m_xvfb.kill();
    m_xvfb.waitForFinished();
}

QString TestCrashRecovery::xdotool(const QStringList& arguments, bool* ok)
{
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral("xdotool"), arguments);
    const bool ended = tool.waitForFinished(60000) && tool.exitStatus() == QProcess::NormalExit;
    if (!ended)
        tool.kill();
    if (ok)
        *ok = ended && tool.exitCode() == 0;
    if (!ended || tool.exitCode() != 0)
        qWarning("xdotool %s: %s", qPrintable(arguments.join(u' ')), tool.readAllStandardError().constData());
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

bool TestCrashRecovery::focus(const QString& title)
{
    // Without a window manager nothing gives the window the focus: wait for
    // it and take the focus. A window that goes away while xdotool looks
    // through them (a dialog closing) fails the search: look again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        bool ok = false;
        xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                 QStringLiteral("--name"), title, QStringLiteral("windowfocus"), QStringLiteral("--sync"),
                 QStringLiteral("sleep"), QStringLiteral("0.5")},
                &ok);
        if (ok)
            return true;
        QTest::qWait(1000);
    }
    return false;
}

bool TestCrashRecovery::press(const QString& title, const QString& keys)
{
    bool ok = focus(title);
    if (ok)
        xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys}, &ok);
    return ok;
}

bool TestCrashRecovery::typeInto(const QString& title, const QString& text)
{
    // Line by line, with the Return key between (xdotool's own line feed is
    // no key the program sees).
    bool ok = focus(title);
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; ok && i < lines.size(); ++i) {
        if (i > 0)
            xdotool({QStringLiteral("key"), QStringLiteral("Return")}, &ok);
        if (ok && !lines[i].isEmpty())
            xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), lines[i]}, &ok);
    }
    return ok;
}

bool TestCrashRecovery::nextSlot(const QString& title)
{
    bool ok = focus(title);
    const QString window = ok ? xdotool({QStringLiteral("getwindowfocus")}, &ok).trimmed() : QString();
    const QString geometry = ok ? xdotool({QStringLiteral("getwindowgeometry"), window}, &ok) : QString();
    const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("Geometry: (\\d+)x(\\d+)")).match(geometry);
    if (!ok || !size.hasMatch())
        return false;
    // The slot tabs sit at the top right of the client area, 239 pixels from
    // its right edge and 8 below the menu bar (about 20 pixels high).
    const int x = size.captured(1).toInt() - 239 + 12;
    const int y = 38;
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(x), QString::number(y),
             QStringLiteral("sleep"), QStringLiteral("0.3"), QStringLiteral("click"), QStringLiteral("5")},
            &ok);
    return ok;
}

void TestCrashRecovery::startProgram(QProcess& program, const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "WAYLAND_DISPLAY", "SESSION_MANAGER"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), m_root.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), m_state);
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(m_work);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(m_programDir + QStringLiteral("quillforge"), arguments);
    QVERIFY(program.waitForStarted());
}

QMap<int, QByteArray> TestCrashRecovery::snapshots() const
{
    QMap<int, QByteArray> texts;
    const QString recovery = m_state + QStringLiteral("/Quillforge/recovery");
    for (const QString& run : QDir(recovery).entryList({QStringLiteral("run-*")}, QDir::Dirs)) {
        const QDir folder(recovery + u'/' + run);
        for (const QString& file : folder.entryList({QStringLiteral("*.snapshot")})) {
            const SnapshotFile::Decoded decoded = SnapshotFile::decode(TestFiles::readFile(folder.filePath(file)));
            if (decoded.whole)
                texts.insert(decoded.snapshot.slot, decoded.snapshot.text);
        }
    }
    return texts;
}

void TestCrashRecovery::bothDocumentsSurviveAKill()
{
    const QString named = m_work + QStringLiteral("/named.pas");
    const QString untitledSaved = m_work + QStringLiteral("/untitled.pas");
    QVERIFY(TestFiles::writeFile(named, NamedBefore));
    QFile::remove(untitledSaved);

    // The first run: the named file from the command line into slot 0,
    // typed into; the untitled slot 1 typed into.
    QProcess first;
    startProgram(first, {named});
    QVERIFY(press(QStringLiteral("^Voulez vous ouvrir named\\.pas\\?$"), QStringLiteral("Return")));
    const QString namedWindow = QStringLiteral("^Quillforge IDE +/.*/named\\.pas$");
    QVERIFY(typeInto(namedWindow, TypedInNamed));
    QVERIFY(nextSlot(namedWindow));
    const QString untitledWindow = QStringLiteral("^Quillforge IDE +$");
    QVERIFY(typeInto(untitledWindow, TypedInUntitled));

    // Both kept (a second after the last key), then the crash.
    const QByteArray namedText = "uses crt;\nprogram named;\r\n{ caf\xC3\xA9 }\r\nbegin\r\nend.\r\n";
    QTRY_VERIFY2_WITH_TIMEOUT(snapshots().value(0) == namedText && snapshots().value(1) == TypedInUntitled.toUtf8(),
                              qPrintable(QStringLiteral("snapshots: %1 | %2")
                                             .arg(QString::fromUtf8(snapshots().value(0)),
                                                  QString::fromUtf8(snapshots().value(1)))),
                              20000);
    first.kill();
    QVERIFY(first.waitForFinished());
    QCOMPARE(first.exitStatus(), QProcess::CrashExit);

    // The second run offers both; Return recovers them.
    QProcess second;
    startProgram(second, {});
    QVERIFY(press(QStringLiteral("^Récupération des documents$"), QStringLiteral("Return")));
    // Slot 0, the named document, shows: saved with no question, in its own
    // encoding and line breaks.
    QVERIFY(press(namedWindow, QStringLiteral("ctrl+s")));
    QTRY_COMPARE_WITH_TIMEOUT(TestFiles::readFile(named), NamedAfter, 20000);
    // Slot 1, the untitled one, through the save dialog.
    QVERIFY(nextSlot(namedWindow));
    QVERIFY(press(untitledWindow, QStringLiteral("ctrl+s")));
    QVERIFY(typeInto(QStringLiteral("^Enregistrer sous$"), untitledSaved));
    QVERIFY(press(QStringLiteral("^Enregistrer sous$"), QStringLiteral("Return")));
    QTRY_COMPARE_WITH_TIMEOUT(TestFiles::readFile(untitledSaved), UntitledAfter, 20000);

    // Nothing is left unsaved: the quit asks nothing and leaves no snapshot.
    QVERIFY(press(QStringLiteral("^Quillforge IDE +/.*/untitled\\.pas$"), QStringLiteral("ctrl+q")));
    const bool ended = second.waitForFinished(60000);
    const QByteArray output = second.readAll();
    if (!ended)
        second.kill();
    QVERIFY2(ended && second.exitStatus() == QProcess::NormalExit && second.exitCode() == 0, output.constData());
    QVERIFY(QDir(m_state + QStringLiteral("/Quillforge/recovery")).isEmpty());
}

QTEST_GUILESS_MAIN(TestCrashRecovery)
#include "tst_crashrecovery.moc"
