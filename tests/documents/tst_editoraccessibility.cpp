// What a screen reader gets from the editor after edits near the end of a
// large text: the events telling what was inserted or removed where and where
// the caret went, and the text, length and caret read back through the
// accessible text interface, all in characters. Accessibility is really
// active: the test runs its own X server, session bus and accessibility bus
// (Xvfb, dbus-daemon, at-spi-bus-launcher), so Qt's bridge switches on as it
// does under a screen reader.
#include "documents/SlotEditor.h"

#include <Qsci/qscidocument.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// A private desktop session for this process: an X server, a session bus and
// the accessibility bus launcher on it. start() sets the environment Qt reads
// when the application is made (platform, display, bus, accessibility always
// on) and keeps every file those programs write in a temporary folder.
class AccessibilityDesktop {
public:
    ~AccessibilityDesktop()
    {
        for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
            kill(*it, SIGTERM);
            waitpid(*it, nullptr, 0);
        }
    }

    bool start()
    {
        if (!m_home.isValid())
            return fail(QStringLiteral("no temporary folder"));
        for (const char* name : {"XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "HOME"})
            qputenv(name, QFile::encodeName(m_home.path()));
        qputenv("GSETTINGS_BACKEND", "memory");

        const std::string display = spawnAndRead(
            {"Xvfb", "-displayfd", "9", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
        if (display.empty())
            return fail(QStringLiteral("Xvfb did not start"));
        qputenv("DISPLAY", (":" + display).c_str());
        const std::string bus = spawnAndRead(
            {"dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=9"});
        if (bus.empty())
            return fail(QStringLiteral("dbus-daemon did not start"));
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.c_str());
        if (spawn({"/usr/libexec/at-spi-bus-launcher"}, -1) <= 0)
            return fail(QStringLiteral("at-spi-bus-launcher did not start"));
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
        return true;
    }

    QString error() const { return m_error; }

private:
    bool fail(const QString& error)
    {
        m_error = error;
        return false;
    }

    // Starts `args`; `writeFd`, when not -1, becomes the child's fd 9.
    pid_t spawn(const std::vector<const char*>& args, int writeFd)
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (writeFd >= 0)
            posix_spawn_file_actions_adddup2(&actions, writeFd, 9);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        posix_spawn_file_actions_adddup2(&actions, null, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, null, STDERR_FILENO);
        std::vector<char*> argv;
        for (const char* arg : args)
            argv.push_back(const_cast<char*>(arg));
        argv.push_back(nullptr);
        pid_t pid = 0;
        const bool started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(null);
        if (!started)
            return -1;
        m_children.push_back(pid);
        return pid;
    }

    // Starts `args` and returns the first line it writes to its fd 9 (empty
    // when it writes none within 30 seconds).
    std::string spawnAndRead(const std::vector<const char*>& args)
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return {};
        const pid_t pid = spawn(args, fds[1]);
        close(fds[1]);
        std::string line;
        char c = 0;
        pollfd poller{fds[0], POLLIN, 0};
        while (pid > 0 && poll(&poller, 1, 30000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            line += c;
        close(fds[0]);
        return c == '\n' ? line : std::string();
    }

    QTemporaryDir m_home;
    std::vector<pid_t> m_children;
    QString m_error;
};

// The accessibility events about one widget, as a screen reader receives them.
struct Event {
    QAccessible::Event type;
    int offset;
    QString text;
};
QObject* g_watched = nullptr;
QList<Event> g_events;

void recordEvent(QAccessibleEvent* event)
{
    if (event->object() != g_watched)
        return;
    if (event->type() == QAccessible::TextInserted) {
        auto* insert = static_cast<QAccessibleTextInsertEvent*>(event);
        g_events.append({event->type(), insert->changePosition(), insert->textInserted()});
    } else if (event->type() == QAccessible::TextRemoved) {
        auto* remove = static_cast<QAccessibleTextRemoveEvent*>(event);
        g_events.append({event->type(), remove->changePosition(), remove->textRemoved()});
    } else if (event->type() == QAccessible::TextCaretMoved) {
        g_events.append({event->type(), static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition(), {}});
    }
}

// Offsets of the accessible interface count characters (code points).
int characters(QStringView text)
{
    return int(text.toUcs4().size());
}

QString charactersBetween(const QString& text, int from, int to)
{
    const QList<uint> ucs4 = text.toUcs4();
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(ucs4.constData()) + from, to - from);
}

// About 3 MB over 40,000 lines, with two- and four-byte characters on every
// line so that bytes and characters part early and drift further every line.
QString largeText()
{
    QString text;
    for (int i = 0; i < 40000; ++i) {
        text += QStringLiteral("  WriteLn('ligne n°%1 : déjà vu, 5 € — 𝄞 clef'); { commentaire %1 }\n").arg(i);
    }
    return text + QStringLiteral("end.");
}

} // namespace

class TestEditorAccessibility : public QObject {
    Q_OBJECT
public:
    explicit TestEditorAccessibility(const QString& desktopError)
        : m_desktopError(desktopError)
    {
    }

private slots:
    void initTestCase()
    {
        if (!m_desktopError.isEmpty())
            QFAIL(qPrintable(QStringLiteral("no accessibility session: ") + m_desktopError));
        QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 60000);
        m_text = largeText();
    }

    void editsNearTheEnd_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("atTop");
        QTest::addColumn<bool>("freshDocument");

        QTest::newRow("typed letter at the end") << "type"
                                                 << "x" << false << false;
        QTest::newRow("typed two-byte letter at the end") << "type"
                                                          << "é" << false << false;
        QTest::newRow("composed character beyond 16 bits at the end") << "compose"
                                                                      << "𝄞" << false << false;
        QTest::newRow("backspace removes the last character") << "backspace"
                                                              << "" << false << false;
        QTest::newRow("pasted lines at the end") << "paste"
                                                 << "var\n  n: Integer; { ü }\n"
                                                 << false << false;
        QTest::newRow("undo of typed text at the end") << "undo"
                                                       << "ab€" << false << false;
        QTest::newRow("typed letter at the top") << "type"
                                                 << "x" << true << false;
        QTest::newRow("typed letter after a new document is set") << "type"
                                                                  << "x" << false << true;
    }

    void editsNearTheEnd()
    {
        QFETCH(QString, action);
        QFETCH(QString, text);
        QFETCH(bool, atTop);
        QFETCH(bool, freshDocument);

        SlotEditor editor;
        editor.resize(600, 400);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        if (freshDocument) {
            // The document the editor was made with is replaced: offsets must
            // follow the new one.
            editor.loadUtf8(QByteArray("program old;\n"));
            editor.setDocument(QsciDocument());
        }
        editor.loadUtf8(m_text.toUtf8());
        editor.SendScintilla(atTop ? QsciScintillaBase::SCI_DOCUMENTSTART : QsciScintillaBase::SCI_DOCUMENTEND);
        editor.repaint();
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&editor);
        QVERIFY(accessible && accessible->textInterface());
        QAccessibleTextInterface* textInterface = accessible->textInterface();

        const int caretBefore = atTop ? 0 : characters(m_text);
        if (action == "undo") {
            editor.insert(text);
            const long typedEnd = editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)
                + long(text.toUtf8().size());
            editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(typedEnd));
            editor.repaint();
        }
        QSignalSpy changes(&editor, &QsciScintilla::textChanged);
        g_watched = &editor;
        g_events.clear();
        const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(recordEvent);

        QString expectedText = m_text;
        Event expectedChange;
        int expectedCaret = caretBefore;
        if (action == "type" || action == "compose") {
            if (action == "type") {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
                QApplication::sendEvent(&editor, &press);
            } else { // what an input method commits, as for characters no key gives
                QInputMethodEvent commit;
                commit.setCommitString(text);
                QApplication::sendEvent(&editor, &commit);
            }
            expectedText.insert(atTop ? 0 : m_text.size(), text);
            expectedChange = {QAccessible::TextInserted, caretBefore, text};
            expectedCaret = caretBefore + characters(text);
        } else if (action == "backspace") {
            QTest::keyClick(&editor, Qt::Key_Backspace);
            expectedText.chop(1);
            expectedChange = {QAccessible::TextRemoved, caretBefore - 1, m_text.right(1)};
            expectedCaret = caretBefore - 1;
        } else if (action == "paste") {
            QApplication::clipboard()->setText(text);
            editor.paste();
            expectedText += text;
            expectedChange = {QAccessible::TextInserted, caretBefore, text};
            expectedCaret = caretBefore + characters(text);
        } else if (action == "undo") {
            editor.undo();
            expectedChange = {QAccessible::TextRemoved, caretBefore, text};
        }
        editor.repaint(); // the caret's event comes with the next paint
        QAccessible::installUpdateHandler(previous);
        g_watched = nullptr;

        // The editor itself behaves as without a screen reader.
        QCOMPARE(editor.text(), expectedText);
        QVERIFY(!changes.isEmpty());

        // The events: the change where it happened, then the caret.
        QList<Event> changesSeen;
        for (const Event& event : g_events) {
            if (event.type != QAccessible::TextCaretMoved)
                changesSeen.append(event);
        }
        QCOMPARE(changesSeen.size(), 1);
        QCOMPARE(changesSeen.first().type, expectedChange.type);
        QCOMPARE(changesSeen.first().offset, expectedChange.offset);
        QCOMPARE(changesSeen.first().text, expectedChange.text);
        QVERIFY(!g_events.isEmpty());
        QCOMPARE(g_events.last().type, QAccessible::TextCaretMoved);
        QCOMPARE(g_events.last().offset, expectedCaret);

        // What a screen reader reads back.
        const int length = characters(expectedText);
        QCOMPARE(textInterface->characterCount(), length);
        QCOMPARE(textInterface->cursorPosition(), expectedCaret);
        const int from = qMax(0, expectedCaret - 60);
        const int to = qMin(length, expectedCaret + 60);
        QCOMPARE(textInterface->text(from, to), charactersBetween(expectedText, from, to));
        int lineStart = -1;
        int lineEnd = -1;
        const QString line = textInterface->textAtOffset(qMax(0, expectedCaret - 1), QAccessible::LineBoundary,
                                                         &lineStart, &lineEnd);
        QCOMPARE(line, charactersBetween(expectedText, lineStart, lineEnd));
        QVERIFY(lineStart <= qMax(0, expectedCaret - 1) && qMax(0, expectedCaret - 1) < lineEnd);
        QVERIFY(lineStart == 0 || charactersBetween(expectedText, lineStart - 1, lineStart) == "\n");

        // And the way back: a caret put at an offset lands on that character.
        textInterface->setCursorPosition(from);
        const long caret = editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        QCOMPARE(characters(QString::fromUtf8(editor.utf8Text().left(caret))), from);
    }

private:
    QString m_desktopError;
    QString m_text;
};

int main(int argc, char* argv[])
{
    AccessibilityDesktop desktop;
    const bool started = desktop.start();
    QApplication application(argc, argv);
    TestEditorAccessibility test(started ? QString() : desktop.error());
    return QTest::qExec(&test, argc, argv);
}

#include "tst_editoraccessibility.moc"
