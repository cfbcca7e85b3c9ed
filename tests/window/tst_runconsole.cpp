// The run console on the real main window, the way a user reaches it: the
// Outils menu's items, Ctrl+F5 on a saved program, a prompt answered in the
// "Exécution" page, Ctrl+F2 on a runaway program, the run parameters dialog
// reaching the program, F9 following the preference, a `uses crt` program
// sent to a terminal with the status line saying why, and a quit that asks
// while a program runs.
#include "support/WindowFixture.h"

#include "compile/CompileFixture.h"
#include "compile/ConsoleController.h"
#include "compile/ConsolePage.h"
#include "documents/DocumentSlots.h"
#include "platform/Preferences.h"

#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <csignal>

namespace {

// Writes its prompt without a newline and then waits in readln, so a test can wait for the page to
// end with the prompt and know the program wants input; answering 21 prints "Le double est 42".
const QString PromptProgram = QStringLiteral("program prompt;\nvar n: integer;\nbegin\n"
                                             "write('Entrez un nombre : ');\nreadln(n);\n"
                                             "writeln('Le double est ', 2 * n);\nend.\n");
// Never ends on its own: it prints numbered lines forever, so only a stop from the window ends it.
const QString LoopProgram = QStringLiteral("program loop;\nvar i: longint;\nbegin\ni := 0;\n"
                                           "while true do begin writeln('ligne ', i); inc(i); end;\nend.\n");
// Prints each parameter between brackets on its own line, so the test sees where the arguments
// were split and what reached the program unchanged.
const QString ArgsProgram = QStringLiteral("program args;\nvar i: integer;\nbegin\n"
                                           "for i := 1 to ParamCount do writeln('[', ParamStr(i), ']');\nend.\n");
// Uses the Crt unit, the case the window sends to a terminal instead of the Exécution page.
const QString CrtProgram = QStringLiteral("program screen;\nuses Crt;\nbegin\nwriteln('crt');\nend.\n");

// A typed program saved as `name`, ready to run.
void typeAndSave(WindowFixture& f, const QString& source, const QString& name)
{
    f.type(source);
    // Saving an untitled document asks for a file name through the scripted prompts, so the answer
    // must be queued before the action runs.
    f.prompts().queueSave(f.documentPath(name));
    f.probe().action("actFileSave")->trigger();
    // Clears the record of asked prompts, so the counts a test takes later see only its own
    // questions.
    f.prompts().takeAsked();
}

QString pageText(const WindowProbe& w)
{
    // The run's transcript: what the program printed and what the user typed in the input line.
    return w.child<QPlainTextEdit>("ConsoleOutput")->toPlainText();
}

} // namespace

// Each test builds its own window with the French language file, so menu texts and messages are
// compared as the French user sees them.
class TestRunConsole : public QObject {
    Q_OBJECT
private slots:
    void promptAnsweredInThePage()
    {
        WindowFixture f({QStringLiteral("fr.lang")});
        const WindowProbe w = f.probe();
        // Below the debugger's items, after a separator of their own.
        const QStringList items = WindowProbe::itemNames(w.menu("outils1"));
        // Taking the list from "Arreter1" to its end also checks that the run items come last in
        // the menu.
        QCOMPARE(items.mid(items.indexOf(QStringLiteral("Arreter1"))),
                 (QStringList{"Arreter1", "NRun", "mnuRunInWindow", "mnuRunParameters"}));
        QCOMPARE(w.action("mnuRunInWindow")->text(), QStringLiteral("Compiler et exécuter dans la &fenêtre"));
        QCOMPARE(w.action("mnuRunInWindow")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F5));
        // The console page stays hidden until something runs.
        QVERIFY(!w.resultsPane()->isPageShown(ResultsPane::Tab::Console));

        typeAndSave(f, PromptProgram, QStringLiteral("prompt.pas"));
        QVERIFY(w.action("mnuRunInWindow")->isEnabled());
        QVERIFY(!w.action("Arreter1")->isEnabled());
        // The key goes to the editor, as a user presses it, so the window's shortcut has to reach
        // the action.
        QTest::keyClick(w.ActiveEditor(), Qt::Key_F5, Qt::ControlModifier);

        QVERIFY(w.resultsPane()->isPageShown(ResultsPane::Tab::Console));
        QCOMPARE(w.resultsPane()->currentWidget(), w.child<ConsolePage>("Execution"));
        QVERIFY(w.resultsPaneExpanded());
        QCOMPARE(w.resultsPane()->tabText(w.resultsPane()->currentIndex()), QStringLiteral("Exécution"));
        // The long timeout covers the compile that happens before the program starts.
        QTRY_VERIFY_WITH_TIMEOUT(pageText(w).endsWith(QStringLiteral("Entrez un nombre : ")), 60000);
        QVERIFY(w.action("Arreter1")->isEnabled());

        auto* input = w.child<QLineEdit>("ConsoleInput");
        QTest::keyClicks(input, QStringLiteral("21"));
        QTest::keyClick(input, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(pageText(w).contains(QStringLiteral("Programme terminé (code 0) en ")), 20000);
        // The page echoes the typed answer after the prompt, so the transcript reads as a terminal
        // would show it.
        QVERIFY(pageText(w).startsWith(QStringLiteral("Entrez un nombre : 21\nLe double est 42\n")));
        QVERIFY(!w.action("Arreter1")->isEnabled());

        // The transcript stays, and the Copy command copies it.
        auto* output = w.child<QPlainTextEdit>("ConsoleOutput");
        // The window must be active and the output focused for the Copy command to act on the
        // transcript rather than the editor.
        QApplication::setActiveWindow(&f.window());
        output->setFocus();
        output->selectAll();
        w.action("EditCopy1")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), output->toPlainText());
    }

    void ctrlF2StopsARunawayProgram()
    {
        WindowFixture f({QStringLiteral("fr.lang")});
        const WindowProbe w = f.probe();
        typeAndSave(f, LoopProgram, QStringLiteral("loop.pas"));
        w.action("mnuRunInWindow")->trigger();
        // The controller that owns the running process; isRunning stays true until the program
        // ends.
        ConsoleController& console = w.part<ConsoleController>();
        QTRY_VERIFY_WITH_TIMEOUT(pageText(w).contains(QStringLiteral("ligne ")), 60000);
        QVERIFY(console.isRunning());
        QTest::keyClick(w.ActiveEditor(), Qt::Key_F2, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!console.isRunning(), 5000);
        // The stop ends the program with SIGTERM, and the page says so.
        QTRY_VERIFY_WITH_TIMEOUT(pageText(w).contains(QStringLiteral("Programme terminé par le signal SIGTERM")), 5000);
        QVERIFY(!w.action("Arreter1")->isEnabled());
    }

    void runParametersReachTheProgramAndF9FollowsThePreference()
    {
        WindowFixture f({QStringLiteral("fr.lang")});
        const WindowProbe w = f.probe();
        typeAndSave(f, ArgsProgram, QStringLiteral("args.pas"));
        // Scripts the run parameters dialog: the arguments mix quotes, a $(...) and a semicolon,
        // and are accepted.
        f.prompts().queueDialog([](QDialog& dialog) {
            dialog.findChild<QLineEdit*>(QStringLiteral("RunArguments"))
                ->setText(QStringLiteral("un 'deux mots' $(x) ;"));
            return int(QDialog::Accepted);
        });
        w.action("mnuRunParameters")->trigger();
        QCOMPARE(f.prompts().takeAsked().size(), 1);

        // With the preference on, F9 runs in the page as Ctrl+F5 does; setValue reports whether
        // the value was stored.
        QVERIFY(w.preferences().setValue(Preference::RunInWindow, true));
        QTest::keyClick(w.ActiveEditor(), Qt::Key_F9);
        QTRY_VERIFY_WITH_TIMEOUT(pageText(w).contains(QStringLiteral("Programme terminé (code 0)")), 60000);
        // Four bracketed lines: the quoted pair arrives as one argument, and $(x) and ; arrive as
        // plain text.
        QVERIFY2(pageText(w).startsWith(QStringLiteral("[un]\n[deux mots]\n[$(x)]\n[;]\n")), qPrintable(pageText(w)));

        // Kept for the document: the dialog shows them again.
        QString shown;
        // The dialog is cancelled, so the field only shows what was kept from the accepted one.
        f.prompts().queueDialog([&shown](QDialog& dialog) {
            shown = dialog.findChild<QLineEdit*>(QStringLiteral("RunArguments"))->text();
            return int(QDialog::Rejected);
        });
        w.action("mnuRunParameters")->trigger();
        QCOMPARE(shown, QStringLiteral("un 'deux mots' $(x) ;"));
    }

    void crtProgramRunsInATerminal()
    {
        WindowFixture f({QStringLiteral("fr.lang")});
        const WindowProbe w = f.probe();
        QTemporaryDir terminalDir;
        QFile settings(f.settingsFile());
        QVERIFY(settings.open(QIODevice::Append));
        // Appends an [Outils] section whose Terminal entry points at a fake terminal; the test
        // then waits for "done" in its calls.txt.
        settings.write("\n[Outils]\nTerminal=" + CompileTest::writeFakeTerminal(terminalDir.path()).toUtf8() + "\n");
        settings.close();
        typeAndSave(f, CrtProgram, QStringLiteral("screen.pas"));
        // The spy must exist before the run, or the notice could come and go unseen.
        QSignalSpy status(&w.documents(), &DocumentSlots::statusChanged);
        QTest::keyClick(w.ActiveEditor(), Qt::Key_F5, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(
            CompileTest::readFile(terminalDir.path() + QStringLiteral("/calls.txt")).contains("done"), 60000);
        // No process under the controller and no page shown: the program went to the terminal, not
        // the window.
        QVERIFY(!w.part<ConsoleController>().isRunning());
        QVERIFY(!w.resultsPane()->isPageShown(ResultsPane::Tab::Console));
        bool said = false;
        // Any change carrying the notice counts, since later status changes can replace it.
        for (const QList<QVariant>& change : status)
            said = said
                || change.first().value<DocumentStatus>().notice
                    == std::optional<QString>(QStringLiteral(
                        "Exécution dans un terminal : le programme utilise l'unité Crt, qui pilote l'écran."));
        QVERIFY(said);
    }

    void quitWhileARunAsks()
    {
        WindowFixture f({QStringLiteral("fr.lang")});
        const WindowProbe w = f.probe();
        typeAndSave(f, PromptProgram, QStringLiteral("prompt.pas"));
        w.action("mnuRunInWindow")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(pageText(w).endsWith(QStringLiteral("Entrez un nombre : ")), 60000);
        // The process id is taken while the program runs, to check afterwards that it is gone.
        const qint64 pid = w.part<ConsoleController>().process().processId();
        // With No, the program keeps running and the window stays open.
        f.prompts().queueAnswer(Prompts::Answer::No);
        w.action("Quitter1")->trigger();
        QVERIFY(w.part<ConsoleController>().isRunning());
        f.prompts().queueAnswer(Prompts::Answer::Yes);
        w.action("Quitter1")->trigger();
        QVERIFY(!w.part<ConsoleController>().isRunning());
        // Signal 0 is not sent; kill only checks that the process exists, and fails once it is
        // gone.
        QVERIFY(::kill(pid_t(pid), 0) != 0);
        const QList<ScriptedPrompts::Asked> asked = f.prompts().takeAsked();
        // Both quits asked the same question, once each.
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked.first().text, QStringLiteral("Un programme s'exécute dans la fenêtre. L'arrêter ?"));
    }
};

// Builds the test's main, which creates the application and runs each private slot in turn.
QTEST_MAIN(TestRunConsole)
#include "tst_runconsole.moc"
