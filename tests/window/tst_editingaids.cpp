// The compile-fix loop and the editing keys on the real main window, driven
// by keys sent to the shown window: F6 and Shift+F6 through a real
// compilation's messages, the marks in the margin, Ctrl+G, Ctrl+B, Ctrl+E,
// Ctrl+Space, the switches the editors follow, saving before a compile and
// the last session's documents at start.
#include "support/TestFiles.h"
#include "support/WindowFixture.h"

#include "compile/CompileController.h"
#include "compile/CompilerOptions.h"
#include "documents/EditorBlocks.h"
#include "documents/MessageMarks.h"
#include "platform/Preferences.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

namespace {

using Kind = ScriptedPrompts::Kind;

// walk.pas uses myunit.pas. With the default options the compiler warns
// about the unit (line 9), hints about line 4 of the program, warns about
// lines 15 and 16 and stops at the error on line 17.
const QByteArray UnitSource = "unit myunit;\n"
                              "interface\n"
                              "procedure p;\n"
                              "implementation\n"
                              "procedure p;\n"
                              "var\n"
                              "  w: Integer;\n"
                              "begin\n"
                              "  writeln(w);\n"
                              "end;\n"
                              "end.\n";
const QByteArray WalkSource = "program walk;\n"
                              "uses myunit;\n"
                              "\n"
                              "procedure q(a: Integer);\n"
                              "var\n"
                              "  unused: Integer;\n"
                              "begin\n"
                              "  writeln('q');\n"
                              "end;\n"
                              "\n"
                              "var\n"
                              "  x: Integer;\n"
                              "  b: Byte;\n"
                              "begin\n"
                              "  b := 300;\n"
                              "  writeln(x);\n"
                              "  z := 1;\n"
                              "end.\n";

const QByteArray HelloSource = "program hello;\nbegin\n  writeln('x');\nend.\n";

// Queues the path as the open dialog's answer and then triggers File Open. takeAsked drains the
// prompt record, so a test's later check that nothing was asked starts from an empty list.
void loadDocument(WindowFixture& f, const QString& path)
{
    f.prompts().queueOpen(path);
    f.probe().action("actFileOpen")->trigger();
    f.prompts().takeAsked();
}

// Sends the key to whichever editor is active at the moment of the call, so after selectSlot the
// key reaches the newly selected slot's editor.
void press(WindowFixture& f, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(f.probe().ActiveEditor(), key, modifiers);
}

// Gives an empty string when no row is selected, which the tests read as the walk standing before
// the first message.
QString selectedMessage(const WindowProbe& w)
{
    const QList<QListWidgetItem*> selected = w.messageList()->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

std::pair<int, int> caret(const WindowProbe& w)
{
    return {w.ActiveEditor()->caretLine(), w.ActiveEditor()->caretColumn()};
}

// Opens walk.pas (beside myunit.pas) and compiles it with Ctrl+F9.
void compileWalk(WindowFixture& f)
{
    f.writeDocument(QStringLiteral("myunit.pas"), UnitSource);
    loadDocument(f, f.writeDocument(QStringLiteral("walk.pas"), WalkSource));
    press(f, Qt::Key_F9, Qt::ControlModifier);
}

// Mark lines are compared with source lines as written (4, 15, 16, 17), so MessageMark::line is
// 1-based.
QList<int> markLines(SlotEditor* editor)
{
    QList<int> lines;
    for (const MessageMark& mark : editor->messageMarks().marks())
        lines << mark.line;
    return lines;
}

// The setter's result tells whether the value was stored. The tests check the editors right after
// this call, so the change must reach every open editor at once.
void setPreference(WindowFixture& f, Preference id, bool on)
{
    QVERIFY(f.probe().preferences().setValue(id, on));
}

} // namespace

// Each slot builds its own WindowFixture, so no state carries from one test to the next. Inside a
// test, f.restart starts the window again over the same settings and files.
class tst_EditingAids : public QObject {
    Q_OBJECT

private slots:
    // F6 selects the next message that names a line of the active document, puts the caret on that
    // message's line and column, and leaves the keyboard in the editor. Shift+F6 does the same
    // going backwards.
    void nextAndPreviousMessage()
    {
        WindowFixture f;
        const WindowProbe w = f.probe();
        compileWalk(f);
        // The list holds more rows than the four places visited below, so F6 must skip rows that
        // name no line here. The unit's warning is one such row.
        QVERIFY(w.messageList()->count() > 5);
        QVERIFY(selectedMessage(w).isEmpty());

        // The unit's warning is skipped: a double-click does nothing there.
        const QList<std::pair<int, int>> places = {{4, 13}, {15, 8}, {16, 12}, {17, 3}};
        for (const auto& place : places) {
            press(f, Qt::Key_F6);
            QVERIFY2(selectedMessage(w).startsWith(
                         QStringLiteral("walk.pas(%1,%2)").arg(place.first).arg(place.second)),
                     qPrintable(selectedMessage(w)));
            QCOMPARE(caret(w), place);
            QCOMPARE(QApplication::focusWidget(), w.ActiveEditor());
        }
        // No wrap-around: the status bar says so and nothing moves.
        press(f, Qt::Key_F6);
        QVERIFY(selectedMessage(w).startsWith(QStringLiteral("walk.pas(17,3)")));
        QCOMPARE(caret(w), std::make_pair(17, 3));
        QCOMPARE(w.statusPanel(0)->text(), QStringLiteral("Pas d'autre message après celui-ci"));

        // One step back from the error lands on the warning at (16, 12). Status panel 0 then shows
        // the caret position, padded, in place of the end-of-list notice.
        press(f, Qt::Key_F6, Qt::ShiftModifier);
        QCOMPARE(caret(w), std::make_pair(16, 12));
        QVERIFY(selectedMessage(w).startsWith(QStringLiteral("walk.pas(16,12)")));
        QCOMPARE(w.statusPanel(0)->text(), QStringLiteral("   16 :  12"));

        // A new compilation starts again before the first message.
        press(f, Qt::Key_F9, Qt::ControlModifier);
        QVERIFY(selectedMessage(w).isEmpty());
        press(f, Qt::Key_F6, Qt::ShiftModifier);
        QCOMPARE(w.statusPanel(0)->text(), QStringLiteral("Pas d'autre message avant celui-ci"));
        press(f, Qt::Key_F6);
        QCOMPARE(caret(w), std::make_pair(4, 13));

        // The walk follows the list's selection, as a click makes it.
        w.messageList()->setCurrentRow(w.messageList()->count() - 1);
        // The walk starts from the selected row. With the last row selected, Shift+F6 moves to the
        // nearest message that names a line here, which is the error at (17, 3).
        press(f, Qt::Key_F6, Qt::ShiftModifier);
        QCOMPARE(caret(w), std::make_pair(17, 3));
        QVERIFY(f.prompts().asked().isEmpty());
    }

    // Two lists in which F6 finds nothing to jump to: one from a compiler that never ran, and one
    // about a document in another slot. In both cases the caret and the selection stay as they
    // are.
    void walkOverAListWithNothingToJumpTo()
    {
        WindowFixture f;
        const WindowProbe w = f.probe();
        loadDocument(f, f.writeDocument(QStringLiteral("hello.pas"), HelloSource));
        // A compiler that cannot be started: the list holds the size line only.
        w.compileController().options().setText(u"binpath", f.programDir() + QStringLiteral("nowhere/"));
        press(f, Qt::Key_F9, Qt::ControlModifier);
        QCOMPARE(w.messageList()->count(), 1);
        press(f, Qt::Key_F6);
        QCOMPARE(w.statusPanel(0)->text(), QStringLiteral("Aucun message ne désigne une ligne de ce document"));
        QVERIFY(selectedMessage(w).isEmpty());
        QCOMPARE(caret(w), std::make_pair(1, 1));

        // A list about another slot's document: nothing applies here.
        w.compileController().options().setText(u"binpath", QString());
        f.writeDocument(QStringLiteral("myunit.pas"), UnitSource);
        // walk.pas is compiled from slot 1, so every message names walk.pas or myunit.pas. None of
        // them names hello.pas, which stays in slot 0.
        w.selectSlot(1);
        loadDocument(f, f.writeDocument(QStringLiteral("walk.pas"), WalkSource));
        press(f, Qt::Key_F9, Qt::ControlModifier);
        QVERIFY(w.messageList()->count() > 5);
        w.selectSlot(0);
        press(f, Qt::Key_F6);
        QCOMPARE(w.statusPanel(0)->text(), QStringLiteral("Aucun message ne désigne une ligne de ce document"));
        QVERIFY(selectedMessage(w).isEmpty());
    }

    void marksInTheMargin()
    {
        WindowFixture f;
        const WindowProbe w = f.probe();
        compileWalk(f);
        SlotEditor* editor = w.ActiveEditor();
        QCOMPARE(markLines(editor), (QList<int>{4, 15, 16, 17}));
        const QList<MessageMark> marks = editor->messageMarks().marks();
        QCOMPARE(marks[0].kind, MarkKind::Note); // a hint
        QCOMPARE(marks[1].kind, MarkKind::Warning);
        QCOMPARE(marks[3].kind, MarkKind::Error);
        QVERIFY(marks[3].text.startsWith(QStringLiteral("walk.pas(17,3) Error: ")));
        QVERIFY(editor->SendScintilla(QsciScintilla::SCI_GETMARGINWIDTHN, SlotEditor::SymbolMargin) > 0);

        // They follow their lines as the user types.
        editor->setCursorPosition(0, 0);
        // A new line typed at the very top pushes every mark down by one, so 4, 15, 16 and 17
        // become 5, 16, 17 and 18.
        press(f, Qt::Key_Return);
        QCOMPARE(markLines(editor), (QList<int>{5, 16, 17, 18}));

        // The switch takes them away and brings them back.
        setPreference(f, Preference::MessageMarks, false);
        QVERIFY(editor->messageMarks().marks().isEmpty());
        QCOMPARE(editor->SendScintilla(QsciScintilla::SCI_GETMARGINWIDTHN, SlotEditor::SymbolMargin), 0L);
        setPreference(f, Preference::MessageMarks, true);
        QCOMPARE(markLines(editor), (QList<int>{4, 15, 16, 17}));

        // The next compilation clears them, here with nothing to mark.
        editor->setText(QString::fromUtf8(HelloSource).replace(QStringLiteral("hello"), QStringLiteral("walk")));
        press(f, Qt::Key_S, Qt::ControlModifier);
        press(f, Qt::Key_F9, Qt::ControlModifier);
        QVERIFY(editor->messageMarks().marks().isEmpty());

        // And so does another file loaded, or the slot cleared.
        f.writeDocument(QStringLiteral("walk.pas"), WalkSource);
        loadDocument(f, f.documentPath(QStringLiteral("walk.pas")));
        press(f, Qt::Key_F9, Qt::ControlModifier);
        QVERIFY(!editor->messageMarks().marks().isEmpty());
        // actnew empties the active slot, and the slot's marks go with its text.
        w.action("actnew")->trigger();
        QVERIFY(editor->messageMarks().marks().isEmpty());

        // Switched off, a compilation marks nothing.
        setPreference(f, Preference::MessageMarks, false);
        loadDocument(f, f.documentPath(QStringLiteral("walk.pas")));
        press(f, Qt::Key_F9, Qt::ControlModifier);
        QVERIFY(editor->messageMarks().marks().isEmpty());
    }

    void goToLine()
    {
        WindowFixture f;
        const WindowProbe w = f.probe();
        f.type(QStringLiteral("a\nb\nc\n  d"));
        QString shownError;
        f.prompts().queueDialog([&](QDialog& dialog) {
            auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("edLine"));
            auto* ok = dialog.findChild<QAbstractButton*>(QStringLiteral("btnOK"));
            // Each of these values is out of range for a 4-line document or is not a number, so
            // each click on OK must leave the dialog open. If any of them is accepted, the handler
            // returns at once and the error label is never read.
            for (const char* bad : {"0", "-1", "x", "5"}) {
                field->setText(QLatin1String(bad));
                ok->click();
                if (dialog.result() == QDialog::Accepted)
                    return int(QDialog::Accepted);
            }
            shownError = dialog.findChild<QLabel*>(QStringLiteral("lbError"))->text();
            field->setText(QStringLiteral("4"));
            ok->click();
            return dialog.result();
        });
        press(f, Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(shownError, QStringLiteral("Le numéro de ligne doit être un nombre entier de 1 à 4."));
        QCOMPARE(caret(w), std::make_pair(4, 1));
        QCOMPARE(w.statusPanel(0)->text(), QStringLiteral("   4 :  1"));
        // The dialog itself is the only prompt recorded, and its recorded text is the dialog's
        // title.
        QCOMPARE(f.prompts().asked().size(), 1);
        QCOMPARE(f.prompts().asked().first().text, QStringLiteral("Aller à la ligne"));

        // Cancel leaves the caret where it was.
        f.prompts().queueCancelDialog();
        press(f, Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(caret(w), std::make_pair(4, 1));
    }

    void matchingBlock()
    {
        WindowFixture f;
        const WindowProbe w = f.probe();
        SlotEditor* editor = w.ActiveEditor();
        f.type(QStringLiteral("begin\nx := (1 + 2);\nend."));
        // The caret is inside begin, so the highlighted pair is begin and its end. QTRY waits
        // because the highlight does not update in the same event as the caret move.
        editor->setCursorPosition(0, 2);
        // The pair at the caret is highlighted (the switch is on by default).
        QTRY_COMPARE(editor->blocks().highlighted().size(), 2);

        press(f, Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(caret(w), std::make_pair(3, 1));
        QCOMPARE(w.statusPanel(0)->text(), QStringLiteral("   3 :  1"));
        press(f, Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(caret(w), std::make_pair(1, 1));

        editor->setCursorPosition(1, 5); // before "("
        press(f, Qt::Key_B, Qt::ControlModifier);
        // On "x := (1 + 2);" the matching ) is at column 12, so the caret lands just before it.
        QCOMPARE(caret(w), std::make_pair(2, 12));

        // Inside a comment nothing happens.
        press(f, Qt::Key_End);
        f.type(QStringLiteral(" { begin }"));
        editor->setCursorPosition(1, 20);
        press(f, Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(caret(w), std::make_pair(2, 21));

        setPreference(f, Preference::MatchBlock, false);
        editor->setCursorPosition(0, 0);
        // The highlight is cleared when pending events run, so the check must come after
        // processEvents.
        QCoreApplication::processEvents();
        QVERIFY(editor->blocks().highlighted().isEmpty());
    }

    void toggleComment()
    {
        WindowFixture f;
        const WindowProbe w = f.probe();
        SlotEditor* editor = w.ActiveEditor();
        f.type(QStringLiteral("a;\nb;\nc;"));
        editor->setSelection(0, 1, 1, 1);
        press(f, Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(editor->text(), QStringLiteral("// a;\n// b;\nc;"));
        QVERIFY(editor->isDocumentModified());
        press(f, Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(editor->text(), QStringLiteral("a;\nb;\nc;"));
        press(f, Qt::Key_E, Qt::ControlModifier);
        // A single Ctrl+Z undoes the whole comment toggle, so the toggle is recorded as one undo
        // step.
        press(f, Qt::Key_Z, Qt::ControlModifier); // one step back
        QCOMPARE(editor->text(), QStringLiteral("a;\nb;\nc;"));
    }

    void completion()
    {
        WindowFixture f;
        SlotEditor* editor = f.probe().ActiveEditor();
        f.type(QStringLiteral("var Counter: Integer;\nbegin\n  Cou"));
        // Only one word in the document starts with Cou, so Ctrl+Space completes it in place and
        // no list is left open.
        press(f, Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(editor->text(), QStringLiteral("var Counter: Integer;\nbegin\n  Counter"));

        // Switched on, the list opens by itself on the third character.
        setPreference(f, Preference::AutoCompletion, true);
        f.type(QStringLiteral(" := Cou"));
        // SCI_AUTOCACTIVE is non-zero while the completion list is open. Here the list opened by
        // itself after the three characters Cou.
        QVERIFY(editor->SendScintilla(QsciScintilla::SCI_AUTOCACTIVE));
    }

    void foldingFollowsItsSwitch()
    {
        WindowFixture f;
        const WindowProbe w = f.probe();
        // Folding is off by default, so every slot's fold margin has zero width. Turning the
        // switch on widens the margin in every slot, not only in the active one.
        for (int slot = 0; slot < DocumentSlots::SlotCount; ++slot)
            QCOMPARE(w.editor(slot)->SendScintilla(QsciScintilla::SCI_GETMARGINWIDTHN, SlotEditor::FoldMargin), 0L);
        setPreference(f, Preference::Folding, true);
        for (int slot = 0; slot < DocumentSlots::SlotCount; ++slot)
            QVERIFY(w.editor(slot)->SendScintilla(QsciScintilla::SCI_GETMARGINWIDTHN, SlotEditor::FoldMargin) > 0);
        // The switch is kept for the next start.
        f.restart();
        // Slot 3 is checked after the restart to show that the stored switch applies to every
        // editor, and not only to the slot that was active.
        QVERIFY(f.probe().editor(3)->folding());
    }

    void saveBeforeCompiling()
    {
        WindowFixture f;
        const WindowProbe w = f.probe();
        const QString source = f.writeDocument(QStringLiteral("hello.pas"), HelloSource);
        loadDocument(f, source);
        SlotEditor* editor = w.ActiveEditor();
        editor->setCursorPosition(2, 12);
        f.type(QStringLiteral("y"));

        // Off, as shipped: the file on disk is compiled, the text stays unsaved.
        press(f, Qt::Key_F9, Qt::ControlModifier);
        QCOMPARE(f.readFile(source), HelloSource);
        QVERIFY(editor->isDocumentModified());
        QVERIFY(f.prompts().asked().isEmpty());

        setPreference(f, Preference::SaveBeforeCompile, true);
        press(f, Qt::Key_F9, Qt::ControlModifier);
        QVERIFY(f.readFile(source).contains("writeln('xy')"));
        QVERIFY(!editor->isDocumentModified());
        QVERIFY(w.commandText()->toPlainText().contains(QStringLiteral("hello.pas")));
        QVERIFY(f.prompts().asked().isEmpty());

        // An untitled document asks for a name; Cancel starts nothing.
        w.selectSlot(1);
        f.type(QStringLiteral("program p; begin end."));
        // The Commande tab is cleared first, so an empty tab afterwards proves that no compilation
        // started.
        w.commandText()->clear();
        f.prompts().queueCancelDialog();
        // The untitled document is first saved through the save-as dialog, so it is the only
        // prompt. Cancelling that dialog stops the key before any compile begins, and the text
        // stays modified.
        press(f, Qt::Key_F9);
        QCOMPARE(f.prompts().takeAsked().size(), 1);
        QVERIFY(w.commandText()->toPlainText().isEmpty());
        QVERIFY(w.ActiveEditor()->isDocumentModified());

        // Given a name, the document is saved there and compiled.
        const QString named = f.documentPath(QStringLiteral("named.pas"));
        f.prompts().queueSave(named);
        press(f, Qt::Key_F9, Qt::ControlModifier);
        QVERIFY(f.readFile(named).startsWith("program p; begin end."));
        // The untitled slot takes the chosen name, so it now belongs to the file that was
        // compiled.
        QCOMPARE(w.CurrentFileName(), named);
        QVERIFY(w.commandText()->toPlainText().contains(QStringLiteral("named.pas")));
    }

    void lastSessionReopens()
    {
        WindowFixture f;
        setPreference(f, Preference::ReopenSession, true);
        const QString first = f.writeDocument(QStringLiteral("first.pas"), HelloSource);
        const QString third = f.writeDocument(QStringLiteral("third.pas"), "a\nb\nc\nd\ne\nf\n");
        const QString gone = f.writeDocument(QStringLiteral("gone.pas"), HelloSource);
        loadDocument(f, first);
        f.probe().ActiveEditor()->setCursorPosition(2, 0);
        f.probe().selectSlot(2);
        loadDocument(f, third);
        f.probe().ActiveEditor()->setCursorPosition(4, 0);
        f.probe().selectSlot(3);
        loadDocument(f, gone);
        f.probe().selectSlot(2);
        QVERIFY(f.window().QuitProgram());
        // The file is removed only after the quit, so the stored session still names it. At the
        // next start it cannot be opened, which gives the one Inform message and leaves slot 3
        // untitled.
        QFile::remove(gone);

        f.restart();
        const WindowProbe w = f.probe();
        QCOMPARE(w.slotFile(0), first);
        QCOMPARE(w.slotFile(2), third);
        QCOMPARE(w.slotFile(3), QString());
        QCOMPARE(w.editor(0)->caretLine(), 3);
        QCOMPARE(w.editor(2)->caretLine(), 5);
        // The slot that was active at the quit is active again, in the window's slot state and in
        // the tab bar alike.
        QCOMPARE(w.CurrentSlot(), 2);
        QCOMPARE(w.slotTabs()->currentIndex(), 2);
        QCOMPARE(w.editor(2)->text(), QStringLiteral("a\nb\nc\nd\ne\nf\n"));
        // One message lists the file that is gone.
        QCOMPARE(f.prompts().asked().size(), 1);
        QCOMPARE(f.prompts().asked().first().kind, Kind::Inform);
        QVERIFY(f.prompts().asked().first().text.endsWith(gone));
        f.prompts().takeAsked();

        // Switched off, the next start opens nothing.
        setPreference(f, Preference::ReopenSession, false);
        QVERIFY(w.window().QuitProgram());
        f.restart();
        QCOMPARE(f.probe().slotFile(0), QString());
        QCOMPARE(f.probe().slotFile(2), QString());
        QVERIFY(f.prompts().asked().isEmpty());
    }
};

// QTEST_MAIN creates the application object before the tests run, which the real window and its
// widgets need.
QTEST_MAIN(tst_EditingAids)
#include "tst_editingaids.moc"
