// The debugger on the real main window, the way a user reaches it: a program
// typed and saved, a breakpoint by F5 and by a click in the margin, Shift+F9,
// F8, a quit the user takes back, and Ctrl+F2 from the keyboard; the status
// bar, the "Débogage" page and the Outils menu's commands follow. The
// program's terminal is a pseudo-terminal the test holds instead of an xterm
// window.
#include "support/WindowFixture.h"

#include "debug/DebugController.h"
#include "debug/DebugSession.h"
#include "debug/DebugView.h"
#include "debug/ProgramTerminal.h"
#include "documents/EditorMarkers.h"
#include "platform/Preferences.h"

#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

QList<int> markedLines(SlotEditor* editor, int marker)
{
    QList<int> lines;
    for (int line = editor->markerFindNext(0, 1 << marker); line >= 0;
         line = editor->markerFindNext(line + 1, 1 << marker))
        lines.append(line + 1);
    return lines;
}

// A click in the symbol margin beside 1-based `line`.
void clickMargin(SlotEditor* editor, int line)
{
    const long position = editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, long(line - 1));
    const int y = int(editor->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, position))
        + editor->textLineHeight() / 2;
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, QPoint(editor->marginWidth(0) + 3, y));
}

bool processGone(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    return text.mid(text.lastIndexOf(')') + 2, 1) == "Z";
}

// Shows the window for a debugging session whose program's terminal is a
// pseudo-terminal; false when the window did not become active.
bool showForDebugging(const WindowProbe& w)
{
    w.part<DebugController>().setTerminalFactory([] { return std::make_unique<PtyTerminal>(); });
    w.window().show();
    return QTest::qWaitForWindowActive(&w.window());
}

QStringList linesOf(const QListWidget* list)
{
    QStringList lines;
    for (int row = 0; row < list->count(); ++row)
        lines << list->item(row)->text();
    return lines;
}

} // namespace

class tst_Debug : public QObject {
    Q_OBJECT

private slots:
    void debuggingFromTheKeyboard()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("gdb")).isEmpty())
            QSKIP("gdb is not installed (Debian package gdb): the debugger cannot be tested");
        WindowFixture f({QStringLiteral("fr.lang")});
        const WindowProbe w = f.probe();
        QVERIFY(showForDebugging(w));
        DebugController& debug = w.part<DebugController>();
        auto* view = w.child<DebugView>("Debogage");
        auto* status = w.child<QLabel>("DebugStatus");
        QVERIFY(view && status);

        f.type(QStringLiteral("program typed;\nvar\nk: Integer;\nbegin\nk := 1;\nk := k + 1;\nwriteln(k);\nend.\n"));
        f.prompts().queueSave(f.documentPath(QStringLiteral("typed.pas")));
        w.action("actFileSave")->trigger();
        f.prompts().takeAsked();

        // Debugging commands sit in the Outils menu, below a separator.
        QCOMPARE(WindowProbe::itemNames(w.menu("outils1")),
                 (QStringList{"Compiler1", "Compileretlancer1", "N7", "mnuNextMessage", "mnuPrevMessage", "NDebug",
                              "Deboguer1", "Pasapasdetaille1", "Pasapas1", "Sortirdelaroutine1", "Jusquaucurseur1",
                              "Pointdarret1", "Arreter1", "NRun", "mnuRunInWindow", "mnuRunParameters"}));
        QVERIFY(w.action("NDebug")->isSeparator());
        QVERIFY(w.action("Deboguer1")->isEnabled());
        QVERIFY(!w.action("Sortirdelaroutine1")->isEnabled());
        QVERIFY(!w.action("Arreter1")->isEnabled());
        // The page shows from the debugger's first start.
        QVERIFY(!w.resultsPane()->isPageShown(ResultsPane::Tab::Debug));

        SlotEditor* editor = w.ActiveEditor();
        QCOMPARE(editor->marginWidth(1), 0);
        editor->setCaretLineAndByteColumn(5, 1);
        QTest::keyClick(editor, Qt::Key_F5);
        QCOMPARE(markedLines(editor, EditorMarker::Breakpoint), QList<int>{5});
        QVERIFY(editor->marginWidth(1) > 0);
        // The margin takes a click: on, then off again.
        clickMargin(editor, 6);
        QCOMPARE(markedLines(editor, EditorMarker::Breakpoint), (QList<int>{5, 6}));
        clickMargin(editor, 6);
        QCOMPARE(markedLines(editor, EditorMarker::Breakpoint), QList<int>{5});

        int shown = 0;
        connect(&debug, &DebugController::variablesShown, this, [&shown] { ++shown; });
        QTest::keyClick(editor, Qt::Key_F9, Qt::ShiftModifier);
        QTRY_VERIFY_WITH_TIMEOUT(shown == 1, 20000);
        const qint64 gdbPid = debug.session()->gdbProcessId();
        const qint64 programPid = debug.session()->programProcessId();
        QVERIFY(gdbPid > 0 && programPid > 0);
        QVERIFY(status->isVisible());
        QCOMPARE(status->text(), QStringLiteral("Point d'arrêt - typed.pas, ligne 5"));
        QVERIFY(w.resultsPaneExpanded());
        QVERIFY(w.resultsPane()->isPageShown(ResultsPane::Tab::Debug));
        QCOMPARE(w.resultsPane()->currentWidget(), view);
        QCOMPARE(w.resultsPane()->tabText(w.resultsPane()->indexOf(view)), QStringLiteral("Débogage"));
        QCOMPARE(markedLines(editor, EditorMarker::CurrentLine), QList<int>{5});
        QCOMPARE(view->variables()->topLevelItem(0)->text(0), QStringLiteral("k"));
        QVERIFY(w.action("Sortirdelaroutine1")->isEnabled());
        QVERIFY(w.action("Arreter1")->isEnabled());
        // The "Commande" tab shows the debug build's command line.
        QVERIFY(w.commandText()->toPlainText().endsWith(QLatin1String(" -g -O- -B")));

        QTest::keyClick(w.ActiveEditor(), Qt::Key_F8);
        QTRY_VERIFY_WITH_TIMEOUT(shown == 2, 20000);
        QCOMPARE(status->text(), QStringLiteral("Pas à pas - typed.pas, ligne 6"));
        QCOMPARE(view->variables()->topLevelItem(0)->text(1), QStringLiteral("1"));

        // Quitting asks first; kept, the program stays where it was.
        f.prompts().queueAnswer(Prompts::Answer::No);
        w.action("Quitter1")->trigger();
        QCOMPARE(f.prompts().takeAsked().size(), 1);
        QVERIFY(w.window().isVisible());
        QCOMPARE(debug.state(), DebugState::Stopped);

        QTest::keyClick(w.ActiveEditor(), Qt::Key_F2, Qt::ControlModifier);
        QTRY_COMPARE_WITH_TIMEOUT(debug.state(), DebugState::Idle, 10000);
        QCOMPARE(status->text(), QStringLiteral("Programme arrêté"));
        QVERIFY(markedLines(editor, EditorMarker::CurrentLine).isEmpty());
        QVERIFY(!w.action("Arreter1")->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(processGone(gdbPid) && processGone(programPid), 10000);
        QVERIFY(f.prompts().asked().isEmpty());
    }

    // A step into a unit that no slot holds loads it into a free slot: the
    // debug build's messages stay in the "Compilateur" list, and the pane
    // stays open on the "Débogage" page.
    void steppingIntoAUnitKeepsTheBuildMessages()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("gdb")).isEmpty())
            QSKIP("gdb is not installed (Debian package gdb): the debugger cannot be tested");
        WindowFixture f({QStringLiteral("fr.lang")});
        const WindowProbe w = f.probe();
        QVERIFY(showForDebugging(w));
        DebugController& debug = w.part<DebugController>();
        auto* view = w.child<DebugView>("Debogage");
        f.writeDocument(QStringLiteral("greet.pas"),
                        "unit greet;\n"
                        "interface\n"
                        "procedure Hello;\n"
                        "implementation\n"
                        "procedure Hello;\n"
                        "begin\n"
                        "  writeln('hello');\n" // 7
                        "end;\n"
                        "end.\n");
        const QString main = f.writeDocument(QStringLiteral("main.pas"),
                                             "program main;\n"
                                             "uses greet;\n"
                                             "begin\n"
                                             "  Hello;\n" // 4
                                             "end.\n");
        f.prompts().queueOpen(main);
        w.action("actFileOpen")->trigger();
        f.prompts().takeAsked();
        w.ActiveEditor()->setCaretLineAndByteColumn(4, 1);
        QTest::keyClick(w.ActiveEditor(), Qt::Key_F5);

        int shown = 0;
        connect(&debug, &DebugController::variablesShown, this, [&shown] { ++shown; });
        QTest::keyClick(w.ActiveEditor(), Qt::Key_F9, Qt::ShiftModifier);
        QTRY_VERIFY_WITH_TIMEOUT(shown == 1, 20000);
        const QStringList built = linesOf(w.messageList());
        QVERIFY2(built.join(u'\n').contains(QLatin1String("Compiling greet.pas")), qPrintable(built.join(u'\n')));

        QTest::keyClick(w.ActiveEditor(), Qt::Key_F7);
        QTRY_VERIFY_WITH_TIMEOUT(shown == 2, 20000);
        QCOMPARE(w.CurrentSlot(), 1);
        QCOMPARE(QFileInfo(w.slotFile(1)).fileName(), QStringLiteral("greet.pas"));
        QCOMPARE(markedLines(w.ActiveEditor(), EditorMarker::CurrentLine), QList<int>{7});
        QCOMPARE(linesOf(w.messageList()), built);
        QVERIFY(w.resultsPaneExpanded());
        QCOMPARE(w.resultsPane()->currentWidget(), view);
        QVERIFY(f.prompts().asked().isEmpty());

        QTest::keyClick(w.ActiveEditor(), Qt::Key_F2, Qt::ControlModifier);
        QTRY_COMPARE_WITH_TIMEOUT(debug.state(), DebugState::Idle, 10000);
    }

    // With "save before compiling" on, the debugger's start saves the
    // document first: an untitled one asks for a name, and Cancel starts
    // nothing.
    void startSavesTheDocumentFirstWhenAsked()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("gdb")).isEmpty())
            QSKIP("gdb is not installed (Debian package gdb): the debugger cannot be tested");
        WindowFixture f;
        const WindowProbe& w = f.probe();
        DebugController& debug = w.part<DebugController>();
        debug.setTerminalFactory([] { return std::make_unique<PtyTerminal>(); });
        QVERIFY(w.preferences().setValue(Preference::SaveBeforeCompile, true));
        f.type(QStringLiteral("program saved;\nbegin\nwriteln(1);\nend.\n"));

        f.prompts().queueCancelDialog();
        QTest::keyClick(w.ActiveEditor(), Qt::Key_F9, Qt::ShiftModifier);
        QCOMPARE(f.prompts().takeAsked().size(), 1);
        QCOMPARE(debug.state(), DebugState::Idle);
        QVERIFY(w.commandText()->toPlainText().isEmpty());
        QVERIFY(w.ActiveEditor()->isDocumentModified());

        const QString path = f.documentPath(QStringLiteral("saved.pas"));
        f.prompts().queueSave(path);
        QTest::keyClick(w.ActiveEditor(), Qt::Key_F9, Qt::ShiftModifier);
        QVERIFY(f.readFile(path).startsWith("program saved;"));
        QVERIFY(!w.ActiveEditor()->isDocumentModified());
        QVERIFY(w.commandText()->toPlainText().endsWith(QLatin1String(" -g -O- -B")));
        QTRY_COMPARE_WITH_TIMEOUT(debug.state(), DebugState::Idle, 20000);
    }
};

QTEST_MAIN(tst_Debug)
#include "tst_debug.moc"
