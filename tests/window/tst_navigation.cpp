// Finding one's way in a program on the real main window, by the keys a
// user presses: the routine list (Ctrl+Shift+O, driven by the keyboard
// alone), go to declaration (F12, Ctrl+click) into the document and into a
// unit beside it, and back (Alt+Left), the identifier under the caret
// highlighted, bookmarks (Ctrl+Shift+digit, Ctrl+digit), code templates
// (Ctrl+J) and block completion at Enter. The programs are real ones that
// the installed compiler builds.
#include "support/TestFiles.h"
#include "support/WindowFixture.h"

#include "documents/EditorBookmarks.h"
#include "documents/EditorIdentifiers.h"
#include "documents/RoutineListDialog.h"
#include "platform/Preferences.h"

#include <QDialog>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

namespace {

using Kind = ScriptedPrompts::Kind;

const QByteArray ShapesUnit = "unit shapes;\n"
                              "\n"
                              "interface\n"
                              "\n"
                              "const\n"
                              "  Sides = 4;\n"
                              "\n"
                              "function Area(w, h: Integer): Integer;\n"
                              "\n"
                              "implementation\n"
                              "\n"
                              "function Area(w, h: Integer): Integer;\n"
                              "begin\n"
                              "  Area := w * h;\n"
                              "end;\n"
                              "\n"
                              "end.\n";

// The trailing numbers are the 1-based lines that the data rows and caret checks refer to.
// Report's local total hides the global one, the nested Line reads Report's parameter count, and
// Fence assigns its result through its own name.
const QByteArray GardenProgram = "program garden;\n"                         // 1
                                 "\n"                                        // 2
                                 "uses shapes;\n"                            // 3
                                 "\n"                                        // 4
                                 "var\n"                                     // 5
                                 "  total: Integer;\n"                       // 6
                                 "\n"                                        // 7
                                 "procedure Report(count: Integer);\n"       // 8
                                 "var\n"                                     // 9
                                 "  total: Integer;\n"                       // 10
                                 "\n"                                        // 11
                                 "  procedure Line;\n"                       // 12
                                 "  begin\n"                                 // 13
                                 "    WriteLn('-- ', count, ' --');\n"       // 14
                                 "  end;\n"                                  // 15
                                 "\n"                                        // 16
                                 "begin\n"                                   // 17
                                 "  total := count * Sides;\n"               // 18
                                 "  Line;\n"                                 // 19
                                 "  WriteLn(total);\n"                       // 20
                                 "end;\n"                                    // 21
                                 "\n"                                        // 22
                                 "function Fence(a, b: Integer): Integer;\n" // 23
                                 "begin\n"                                   // 24
                                 "  Fence := 2 * (a + b);\n"                 // 25
                                 "end;\n"                                    // 26
                                 "\n"                                        // 27
                                 "begin\n"                                   // 28
                                 "  total := Area(3, 4);\n"                  // 29
                                 "  Report(total);\n"                        // 30
                                 "  WriteLn(Fence(3, 4));\n"                 // 31
                                 "end.\n";                                   // 32

// Looks up the active editor at each call, so after a jump into another slot the next key goes to
// that slot's editor.
void press(WindowFixture& f, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(f.probe().ActiveEditor(), key, modifiers);
}

// Both values are 1-based. For example, the caret before "Line" in "  procedure Line;" (0-based
// index 12) reads as column 13.
std::pair<int, int> caret(const WindowProbe& w)
{
    return {w.ActiveEditor()->caretLine(), w.ActiveEditor()->caretColumn()};
}

// Builds `program` (beside its units) with the installed compiler, as the
// learner's program the features read; the units' .ppu files are left
// beside them.
bool compiles(const QString& program)
{
    // The compiler's exit status alone decides. If fpc cannot be started, or has not finished
    // within 120000 ms (two minutes), waitForFinished returns false and so does this function.
    QProcess fpc;
    // Runs in the program's own folder so that fpc finds shapes.pas there by unit name and writes
    // shapes.ppu beside it.
    fpc.setWorkingDirectory(QFileInfo(program).absolutePath());
    fpc.start(QStringLiteral("fpc"), {QStringLiteral("-vw"), QFileInfo(program).fileName()});
    return fpc.waitForFinished(120000) && fpc.exitStatus() == QProcess::NormalExit && fpc.exitCode() == 0;
}

// Loads the garden program and its unit, compiled, into slot 0.
void openGarden(WindowFixture& f)
{
    // The unit is written before the program is compiled so that `uses shapes` resolves.
    f.writeDocument(QStringLiteral("shapes.pas"), ShapesUnit);
    const QString program = f.writeDocument(QStringLiteral("garden.pas"), GardenProgram);
    // A failing QVERIFY returns from this helper only; the calling test goes on, already marked
    // failed.
    QVERIFY(compiles(program));
    // The queued path answers the open prompt that the File Open action raises.
    f.prompts().queueOpen(program);
    f.probe().action("actFileOpen")->trigger();
    // Drops the prompts recorded while opening, so the tests' later checks of asked() start from
    // an empty record.
    f.prompts().takeAsked();
}

// Puts the caret on 1-based `line` before the first `word` there, plus `offset` characters.
void caretOn(SlotEditor* editor, int line, const QString& word, int offset = 1)
{
    // indexOf gives -1 when the word is absent, and the check then reports that word.
    const int column = int(editor->text(line - 1).indexOf(word));
    QVERIFY2(column >= 0, qPrintable(word));
    // Example: caretOn(editor, 18, "total") finds "total" at index 2 of "  total := count *
    // Sides;" and places the 0-based caret at column 3, one character inside the word.
    editor->setCursorPosition(line - 1, column + offset);
}

} // namespace

// Each slot builds its own WindowFixture, so no window, prompt queue or slot carries over from one
// test to the next.
class tst_Navigation : public QObject {
    Q_OBJECT

private slots:
    void routineListByKeyboard()
    {
        WindowFixture f;
        const WindowProbe w = f.probe();
        openGarden(f);
        // The list's contents are copied out inside the callback, because the modal dialog is gone
        // once the key press returns.
        QStringList shown;
        QStringList filtered;
        // The callback runs when the dialog shows, and its return value becomes the dialog's
        // result.
        f.prompts().queueDialog([&](QDialog& dialog) {
            auto* list = qobject_cast<RoutineListDialog*>(&dialog);
            auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("edFilter"));
            shown = list->listed();
            // "li" keeps only the nested "Line": matching ignores case, and neither "Report(…)"
            // nor "Fence(…)" contains the letters.
            QTest::keyClicks(field, QStringLiteral("li"));
            filtered = list->listed();
            // Return in the filter field accepts the entry that is selected.
            QTest::keyClick(field, Qt::Key_Return);
            return dialog.result();
        });
        press(f, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
        // Entries follow source order, and a nested routine is indented by four spaces. The main
        // block and the unit's Area are not listed.
        QCOMPARE(shown, (QStringList{"Report(count: Integer)", "    Line", "Fence(a, b: Integer)"}));
        QCOMPARE(filtered, QStringList{"    Line"});
        QCOMPARE(caret(w), std::make_pair(12, 13));
        QCOMPARE(w.ActiveEditor()->selectedText(), QStringLiteral("Line"));
        // Back where the list was asked for.
        press(f, Qt::Key_Left, Qt::AltModifier);
        // Opening left the caret at the start of the file, which is where the list was asked for.
        QCOMPARE(caret(w), std::make_pair(1, 1));

        // Down moves in the list while the field keeps the keys.
        f.prompts().queueDialog([&](QDialog& dialog) {
            auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("edFilter"));
            QTest::keyClick(field, Qt::Key_Down);
            QTest::keyClick(field, Qt::Key_Down);
            QTest::keyClick(field, Qt::Key_Return);
            return dialog.result();
        });
        press(f, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(caret(w).first, 23);

        // Escape leaves the caret alone.
        f.prompts().queueDialog([&](QDialog& dialog) {
            // Escape rejects the dialog, so the caret stays on Fence's line.
            QTest::keyClick(dialog.findChild<QLineEdit*>(QStringLiteral("edFilter")), Qt::Key_Escape);
            return dialog.result();
        });
        press(f, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(caret(w).first, 23);
        // All three queued dialog callbacks were used, one for each Ctrl+Shift+O.
        QCOMPARE(f.prompts().pendingReplies(), 0);
    }

    // Each row gives where the caret starts (a garden line and a word on it) and the line and word
    // that F12 must select.
    void goToDeclarationAndBack_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("declarationLine");
        QTest::addColumn<QString>("declarationWord");

        QTest::newRow("local variable hides the global") << 18 << "total" << 10 << "total";
        QTest::newRow("global variable in the main block") << 29 << "total" << 6 << "total";
        QTest::newRow("parameter") << 18 << "count" << 8 << "count";
        // From inside the nested Line, count still resolves to the enclosing Report's parameter.
        QTest::newRow("parameter seen from a nested routine") << 14 << "count" << 8 << "count";
        QTest::newRow("nested routine") << 19 << "Line" << 12 << "Line";
        QTest::newRow("routine") << 31 << "Fence" << 23 << "Fence";
        // Inside Fence, the result name resolves to the function's own heading.
        QTest::newRow("function result") << 25 << "Fence" << 23 << "Fence";
    }

    void goToDeclarationAndBack()
    {
        QFETCH(int, line);
        QFETCH(QString, word);
        QFETCH(int, declarationLine);
        QFETCH(QString, declarationWord);
        WindowFixture f;
        const WindowProbe w = f.probe();
        openGarden(f);
        SlotEditor* editor = w.ActiveEditor();
        caretOn(editor, line, word);
        // Kept so that Alt+Left can be checked to return to the exact starting position.
        const auto start = caret(w);
        press(f, Qt::Key_F12);
        QCOMPARE(caret(w).first, declarationLine);
        QCOMPARE(editor->selectedText(), declarationWord);
        // The caret sits on the word's first character. Example: the "parameter" row finds count
        // at index 17 of "procedure Report(count: Integer);", so the column is 18.
        QCOMPARE(caret(w).second, int(editor->text(declarationLine - 1).indexOf(declarationWord)) + 1);
        press(f, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(caret(w), start);
        // No jump within the document may raise a prompt.
        QVERIFY(f.prompts().asked().isEmpty());
    }

    void ctrlClickGoesToTheDeclaration()
    {
        WindowFixture f;
        const WindowProbe w = f.probe();
        openGarden(f);
        SlotEditor* editor = w.ActiveEditor();
        // The window must be shown and exposed before the screen coordinates below mean anything
        // for a mouse click.
        f.window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window()));
        const int column = int(editor->text(29).indexOf(QStringLiteral("Report")));
        // Aims a few characters into "Report" and nudges the point 2 pixels right and down into
        // the glyph. The result is a screen point, mapped to viewport coordinates for the click.
        const QPoint at = editor->screenPointAt(editor->positionAt(30, column + 3)) + QPoint(2, 2);
        QTest::mouseClick(editor->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          editor->viewport()->mapFromGlobal(at));
        QCOMPARE(caret(w).first, 8);
        QCOMPARE(editor->selectedText(), QStringLiteral("Report"));
        press(f, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(caret(w).first, 30);
    }

    void goToDeclarationInAUnit()
    {
        WindowFixture f;
        const WindowProbe w = f.probe();
        openGarden(f);
        SlotEditor* program = w.ActiveEditor();
        // A name the unit declares: the unit opens in the next free slot at it.
        caretOn(program, 29, QStringLiteral("Area"));
        press(f, Qt::Key_F12);
        // Slot 0 holds the program, so slot 1 is the next free one.
        QCOMPARE(w.documents().CurrentSlot(), 1);
        QCOMPARE(QFileInfo(w.documents().slotFile(1)).fileName(), QStringLiteral("shapes.pas"));
        QCOMPARE(caret(w).first, 8);
        QCOMPARE(w.ActiveEditor()->selectedText(), QStringLiteral("Area"));
        press(f, Qt::Key_Left, Qt::AltModifier);
        // Going back crosses slots, returning to the program's slot and position.
        QCOMPARE(w.documents().CurrentSlot(), 0);
        QCOMPARE(caret(w).first, 29);

        // The unit's name in the uses clause: the slot that holds it already.
        caretOn(program, 3, QStringLiteral("shapes"));
        // The unit is already open, so its slot is reused and no further slot is filled.
        press(f, Qt::Key_F12);
        QCOMPARE(w.documents().CurrentSlot(), 1);
        // Needed before the next F12: press() goes to the active editor, which is still the
        // unit's.
        press(f, Qt::Key_Left, Qt::AltModifier);

        // A constant of the unit.
        caretOn(program, 18, QStringLiteral("Sides"));
        press(f, Qt::Key_F12);
        QCOMPARE(w.documents().CurrentSlot(), 1);
        QCOMPARE(caret(w).first, 6);
        QVERIFY(f.prompts().asked().isEmpty());
    }

    void unitOnlyCompiledIsSaidSo()
    {
        WindowFixture f;
        const WindowProbe w = f.probe();
        openGarden(f);
        // The compiler left shapes.ppu; without its source there is nothing to open.
        QVERIFY(QFileInfo::exists(f.documentPath(QStringLiteral("shapes.ppu"))));
        // Only the compiled shapes.ppu remains for the unit.
        QVERIFY(QFile::remove(f.documentPath(QStringLiteral("shapes.pas"))));
        SlotEditor* program = w.ActiveEditor();
        caretOn(program, 3, QStringLiteral("shapes"));
        // The first F12 is on the unit name in the uses clause; the second, below, is on Area, a
        // name only that unit declares.
        press(f, Qt::Key_F12);
        caretOn(program, 29, QStringLiteral("Area"));
        press(f, Qt::Key_F12);
        const QList<ScriptedPrompts::Asked> asked = f.prompts().takeAsked();
        // Each press yields exactly one prompt, in the order of the presses.
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[0].kind, Kind::Inform);
        QCOMPARE(asked[0].text,
                 QStringLiteral("L'unité « shapes » n'est présente que compilée (%1) : pas de source "
                                "à ouvrir.")
                     .arg(f.documentPath(QStringLiteral("shapes.ppu"))));
        QCOMPARE(asked[1].text,
                 QStringLiteral("Déclaration de « Area » introuvable. Unités présentes seulement "
                                "compilées, sans source : shapes."));
        // Nothing opened, so focus stays on slot 0 and slot 1 holds no file.
        QCOMPARE(w.documents().CurrentSlot(), 0);
        QVERIFY(w.documents().slotFile(1).isEmpty());
    }

    void runTimeLibraryUnitIsOnlyCompiled()
    {
        // The installed compiler's units are .ppu files on the default unit path.
        WindowFixture f;
        const WindowProbe w = f.probe();
        // The program only has to name SysUtils, a unit that comes with the installed compiler.
        const QString program = f.writeDocument(
            QStringLiteral("clock.pas"), "program clock;\nuses SysUtils;\nbegin\n  WriteLn(DateToStr(Date));\nend.\n");
        QVERIFY(compiles(program));
        f.prompts().queueOpen(program);
        w.action("actFileOpen")->trigger();
        // Clears the prompts raised while opening, so that only the F12 prompt is counted.
        f.prompts().takeAsked();
        caretOn(w.ActiveEditor(), 2, QStringLiteral("SysUtils"));
        press(f, Qt::Key_F12);
        const QList<ScriptedPrompts::Asked> asked = f.prompts().takeAsked();
        QCOMPARE(asked.size(), 1);
        // Only the start of the message and the .ppu file name are checked, because the folder
        // depends on the installation.
        QVERIFY2(asked[0].text.startsWith(QStringLiteral("L'unité « SysUtils » n'est présente que compilée (")),
                 qPrintable(asked[0].text));
        QVERIFY2(asked[0].text.contains(QStringLiteral("sysutils.ppu")), qPrintable(asked[0].text));
    }

    void fiveSlotsFullAreSaidSo()
    {
        WindowFixture f;
        const WindowProbe w = f.probe();
        openGarden(f);
        // Typing one character marks each of slots 1 to 4 as in use; with the garden program in
        // slot 0, all five slots are taken.
        for (int slot = 1; slot < 5; ++slot) {
            w.documents().switchToSlot(slot);
            f.type(QStringLiteral("x"));
        }
        w.documents().switchToSlot(0);
        caretOn(w.ActiveEditor(), 29, QStringLiteral("Area"));
        press(f, Qt::Key_F12);
        const QList<ScriptedPrompts::Asked> asked = f.prompts().takeAsked();
        QCOMPARE(asked.size(), 1);
        // The message names the unit's source file that could not be opened.
        QCOMPARE(asked[0].text,
                 QStringLiteral("Les cinq emplacements sont occupés : fermez un document pour ouvrir %1.")
                     .arg(f.documentPath(QStringLiteral("shapes.pas"))));
        // When the open is refused, the caret does not move.
        QCOMPARE(w.documents().CurrentSlot(), 0);
        QCOMPARE(caret(w).first, 29);
    }

    void identifierHighlight()
    {
        WindowFixture f;
        const WindowProbe w = f.probe();
        SlotEditor* editor = w.ActiveEditor();
        // `i` inside `int`, in a comment and in a string is not the identifier.
        f.type(QStringLiteral("var i, int: Integer;\nbegin\n  I := int; { i }\n  WriteLn('i', i);\nend."));
        // An offset of 0 puts the caret right at the start of `i` in "var i, int".
        caretOn(editor, 1, QStringLiteral("i"), 0);
        // Highlight spans are offsets into these UTF-8 bytes.
        const QByteArray text = editor->utf8Text();
        // The highlight is checked with QTRY, which polls until the update arrives. Three spans
        // are expected: the declaration, "I" (case is ignored) and the last argument of WriteLn.
        QTRY_COMPARE(editor->identifiers().highlighted().size(), 3);
        for (const TextRange& span : editor->identifiers().highlighted())
            QCOMPARE(text.mid(span.start, span.length()).toLower(), QByteArray("i"));
        QCOMPARE(editor->identifiers().highlighted()[1].start, text.indexOf("I :="));
        // indexOf("i);") finds the i passed to WriteLn, not the one inside the string.
        QCOMPARE(editor->identifiers().highlighted()[2].start, text.indexOf("i);"));

        // A reserved word and a number mark nothing.
        caretOn(editor, 2, QStringLiteral("begin"));
        // The caret on the reserved word begin clears every span.
        QTRY_VERIFY(editor->identifiers().highlighted().isEmpty());

        // The switch takes it away.
        caretOn(editor, 3, QStringLiteral("int"));
        // int is marked in its declaration and in the assignment.
        QTRY_COMPARE(editor->identifiers().highlighted().size(), 2);
        QVERIFY(f.probe().preferences().setValue(Preference::HighlightIdentifier, false));
        // Switching the preference off clears the spans at once, with no event round.
        QVERIFY(editor->identifiers().highlighted().isEmpty());
        caretOn(editor, 1, QStringLiteral("int"));
        QCoreApplication::processEvents();
        // Even after events run with the caret on another identifier, nothing is marked while the
        // switch is off.
        QVERIFY(editor->identifiers().highlighted().isEmpty());
    }

    void bookmarks()
    {
        WindowFixture f;
        const WindowProbe w = f.probe();
        SlotEditor* editor = w.ActiveEditor();
        f.type(QStringLiteral("one\ntwo\nthree\nfour"));
        // The symbol margin takes no width while no bookmark is set.
        QCOMPARE(editor->marginWidth(SlotEditor::SymbolMargin), 0);
        // setCursorPosition is 0-based, so this is the line "two".
        editor->setCursorPosition(1, 2);
        press(f, Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
        // bookmarks().line is 0-based as well and gives the line holding bookmark 3.
        QCOMPARE(editor->bookmarks().line(3), 1);
        QVERIFY(editor->marginWidth(SlotEditor::SymbolMargin) > 0);
        editor->setCursorPosition(3, 1);
        press(f, Qt::Key_3, Qt::ControlModifier);
        // The jump lands at column 1 of the bookmarked line, not at the column where the bookmark
        // was set.
        QCOMPARE(caret(w), std::make_pair(2, 1));

        // It moves with its line.
        editor->setCursorPosition(0, 0);
        f.type(QStringLiteral("zero\n"));
        // Inserting a line above moves the bookmark down one line, onto "two".
        QCOMPARE(editor->bookmarks().line(3), 2);
        press(f, Qt::Key_3, Qt::ControlModifier);
        QCOMPARE(caret(w), std::make_pair(3, 1));

        // Set elsewhere, it leaves its old line; set again there, it goes.
        editor->setCursorPosition(4, 0);
        press(f, Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(editor->bookmarks().line(3), 4);
        press(f, Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
        // Setting a bookmark on the line that already holds it removes it, and line() then gives
        // -1.
        QCOMPARE(editor->bookmarks().line(3), -1);
        QCOMPARE(editor->marginWidth(SlotEditor::SymbolMargin), 0);
        // Going to a bookmark not set does nothing.
        press(f, Qt::Key_3, Qt::ControlModifier);
        // The caret stays at 1-based (5,1), the 0-based (4,0) set above.
        QCOMPARE(caret(w), std::make_pair(5, 1));
    }

    void codeTemplates()
    {
        WindowFixture f;
        const WindowProbe w = f.probe();
        SlotEditor* editor = w.ActiveEditor();
        f.type(QStringLiteral("begin\n  for"));
        // Ctrl+J expands the word just before the caret.
        press(f, Qt::Key_J, Qt::ControlModifier);
        // The template's lines take the indentation of the line the word was on, and the loop body
        // gets two more spaces.
        QCOMPARE(editor->text(), QStringLiteral("begin\n  for  := 1 to  do\n  begin\n    \n  end;"));
        // The caret waits in the gap for the loop variable: "  for " is 6 characters, so the
        // 1-based column is 7.
        QCOMPARE(caret(w), std::make_pair(2, 7));
        f.type(QStringLiteral("i"));
        // text(n) includes the line's trailing newline.
        QCOMPARE(editor->text(1), QStringLiteral("  for i := 1 to  do\n"));
        // One undo step takes the template back.
        press(f, Qt::Key_Z, Qt::ControlModifier);
        // The first undo removed the typed "i"; this one removes the whole expansion and leaves
        // the word "for".
        press(f, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editor->text(), QStringLiteral("begin\n  for"));

        // The table is the user's to edit, beside the settings.
        const QString table = f.programDir() + QStringLiteral("Templates.txt");
        // The default table sits in the program folder and contains an [ife] entry.
        QVERIFY(TestFiles::readFile(table).contains("[ife]"));
        // The table is replaced by a single [wl] entry whose | marks where the caret goes, and the
        // change takes effect without a restart.
        QVERIFY(TestFiles::writeFile(table, "mine\n[wl]\nWriteLn('|');\n"));
        press(f, Qt::Key_End);
        f.type(QStringLiteral("\nwl"));
        press(f, Qt::Key_J, Qt::ControlModifier);
        QCOMPARE(editor->text(2), QStringLiteral("  WriteLn('');"));
        // The | is removed, and the caret is left where it stood: "  WriteLn('" is 11 characters,
        // so the column is 12.
        QCOMPARE(caret(w), std::make_pair(3, 12));
        // A word the table lacks changes nothing.
        press(f, Qt::Key_End);
        f.type(QStringLiteral("\nfor"));
        press(f, Qt::Key_J, Qt::ControlModifier);
        // The replaced table no longer has [for], so the word stays as typed.
        QCOMPARE(editor->text(3), QStringLiteral("  for"));
    }

    void blockCompletion()
    {
        WindowFixture f;
        const WindowProbe w = f.probe();
        SlotEditor* editor = w.ActiveEditor();
        // Off by default: Enter is a plain line break.
        f.type(QStringLiteral("begin\n"));
        // With the option off, no closer is added.
        QCOMPARE(editor->text(), QStringLiteral("begin\n"));
        press(f, Qt::Key_Z, Qt::ControlModifier);
        press(f, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(editor->text().isEmpty());

        // setValue returns whether the change was stored, and it takes effect at once.
        QVERIFY(w.preferences().setValue(Preference::BlockCompletion, true));
        f.type(QStringLiteral("begin\n"));
        QCOMPARE(editor->text(), QStringLiteral("begin\n  \nend;"));
        // The caret lands on the indented empty line, after its two spaces.
        QCOMPARE(caret(w), std::make_pair(2, 3));
        f.type(QStringLiteral("repeat\n"));
        // The nested repeat is closed by "until ;", indented at repeat's own level.
        QCOMPARE(editor->text(), QStringLiteral("begin\n  repeat\n    \n  until ;\nend;"));
        // One undo step takes the closer and the line break back.
        press(f, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editor->text(), QStringLiteral("begin\n  repeat\nend;"));
        // Already closed: a plain Enter.
        editor->selectAll();
        press(f, Qt::Key_Delete);
        // Completion is kept off while the already closed block is typed, so typing it adds no
        // closer.
        QVERIFY(w.preferences().setValue(Preference::BlockCompletion, false));
        f.type(QStringLiteral("begin\n  x := 1;\nend."));
        QVERIFY(w.preferences().setValue(Preference::BlockCompletion, true));
        // 0-based column 5 is the end of "begin".
        editor->setCursorPosition(0, 5);
        press(f, Qt::Key_Return);
        // Only an empty line is added, since "end." already closes the begin.
        QCOMPARE(editor->text(), QStringLiteral("begin\n\n  x := 1;\n  end."));
    }
};

// Builds the application object that the window fixtures need, then runs every private slot in
// order.
QTEST_MAIN(tst_Navigation)
#include "tst_navigation.moc"
