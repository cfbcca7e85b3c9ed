// "navigation FILE": finding one's way in a long program, on the main window
// that opened FILE (its whole text styled, and read for its symbols once it
// rested, as it is when the user has been working in it):
// - the routine list, from Ctrl+Shift+O to the dialog painted with every
//   routine listed, against the same dialog painted with an empty list;
// - F12 from identifiers spread all through the text to the declaration
//   painted, against moving the caret there directly; and once more right
//   after an edit, when the text must be read again first;
// - the caret moved between identifiers and down a line, up to the changed
//   pixels, with the identifier under the caret highlighted, against the
//   same moves with the highlight off (the block pair's highlight off in
//   both).
// Targets: the list shown within 100 ms, a jump within 20 ms, the highlight
// adding at most 1 ms to a caret move.
// Run it under Xvfb with QT_QPA_PLATFORM=xcb, as the edit case.
#include "BenchCase.h"
#include "BenchIde.h"
#include "BenchSupport.h"
#include "EditorTiming.h"

#include "documents/EditorBlocks.h"
#include "documents/EditorIdentifiers.h"
#include "documents/NavigationCommands.h"
#include "documents/RoutineListDialog.h"
#include "documents/SlotEditor.h"
#include "i18n/LanguageController.h"
#include "pascal/PascalTokenizer.h"

#include <QKeyEvent>
#include <QTest>

#include <cstdio>

namespace {

using Sci = QsciScintillaBase;

constexpr int Places = 121;
constexpr int LinesDown = 5;

// Identifier-styled words spread evenly over the text, not in the last line.
QList<long> identifierPlaces(SlotEditor& editor)
{
    const QByteArray text = editor.utf8Text();
    QList<long> candidates;
    for (long at = 1; at < text.size(); ++at) {
        const auto c = static_cast<unsigned char>(text[qsizetype(at)]);
        const auto before = static_cast<unsigned char>(text[qsizetype(at - 1)]);
        const bool starts = (std::isalpha(c) || c == '_') && !(std::isalnum(before) || before == '_');
        if (starts && editor.SendScintilla(Sci::SCI_GETSTYLEAT, at) == PascalTokenizer::Identifier)
            candidates << at;
    }
    QList<long> places;
    for (int i = 0; i < Places && !candidates.isEmpty(); ++i)
        places << candidates[qsizetype(i) * (candidates.size() - 1) / (Places - 1)];
    return places;
}

// The caret at `position`, its line the tenth shown, painted, nothing pending.
void placeCaret(SlotEditor& editor, long position)
{
    editor.SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(position));
    const long line = editor.SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    editor.SendScintilla(Sci::SCI_SETFIRSTVISIBLELINE, std::max(0L, line - 10));
    EditorTiming::paintToScreen(editor);
    QApplication::processEvents();
    EditorTiming::paintToScreen(editor);
}

// `step` up to the screen, with what it left for the event loop.
double timedStep(QWidget& painted, const std::function<void()>& step)
{
    return Bench::timeMs([&] {
        step();
        painted.repaint();
        QApplication::processEvents();
        QGuiApplication::sync();
    });
}

int runNavigationBench(const QStringList& arguments, int runs)
{
    const QString path = Bench::largeFileArgument(arguments, "navigation");
    if (path.isEmpty())
        return 2;
    BenchIde ide;
    ide.prompts.queueOpen(path);
    ide.probe.action("actFileOpen")->trigger();
    if (ide.probe.CurrentFileName() != path) {
        std::fprintf(stderr, "quillforge-bench navigation: the file did not open\n");
        return 1;
    }
    SlotEditor& editor = *ide.probe.ActiveEditor();
    editor.SendScintilla(Sci::SCI_COLOURISE, 0UL, -1L);
    auto* navigation = ide.window.findChild<NavigationCommands*>();
    const int slot = ide.probe.CurrentSlot();
    // The reading once the text has rested, as it comes in the background.
    QTest::qWait(DocumentSymbols::IdleMs * 2);
    navigation->symbols().of(slot);
    const QList<long> places = identifierPlaces(editor);
    if (places.size() < 2) {
        std::fprintf(stderr, "quillforge-bench navigation: no identifiers in the file\n");
        return 1;
    }
    editor.blocks().setHighlight(false);
    editor.identifiers().setHighlight(false);

    // The routine list, painted with its routines, closed at once.
    const TextTable& texts = ide.probe.languageController().texts();
    auto showAndClose = [](QDialog& dialog) {
        dialog.show();
        dialog.repaint();
        QApplication::processEvents();
        QGuiApplication::sync();
        return int(QDialog::Rejected);
    };
    std::size_t listed = 0;
    const Bench::Timings list = Bench::alternate(
        runs,
        [&] {
            ide.prompts.queueDialog([&](QDialog& dialog) {
                listed = qobject_cast<RoutineListDialog*>(&dialog)->listed().size();
                return showAndClose(dialog);
            });
            ide.probe.action("mnuRoutineList")->trigger();
        },
        [&] {
            RoutineListDialog empty({}, texts, &ide.window);
            showAndClose(empty);
        });
    Bench::printClosingLine(qPrintable(QStringLiteral("navigation, routine list of %1 routines shown").arg(listed)),
                            QStringLiteral("the empty list shown"), list);

    // F12 from each place that has a declaration in the text, against a move there.
    QAction* goToDeclaration = ide.probe.action("mnuGoToDeclaration");
    Bench::Timings jumps;
    QList<long> jumpPlaces;
    for (const long place : places) {
        placeCaret(editor, place);
        const double jump = timedStep(editor, [&] { goToDeclaration->trigger(); });
        ide.prompts.takeAsked();
        const long landed = editor.SendScintilla(Sci::SCI_GETCURRENTPOS);
        if (ide.probe.CurrentSlot() != slot || landed == place)
            continue; // not declared in this text
        jumpPlaces << place;
        jumps.operation << jump;
        placeCaret(editor, place);
        jumps.baseline << timedStep(editor, [&] {
            editor.SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(landed));
        });
    }
    Bench::printClosingLine("navigation, F12 to a declaration in the text", QStringLiteral("moving the caret there"),
                            jumps);

    // Right after an edit, the text is read again before the jump.
    Bench::Timings afterEdit;
    for (int i = 0; i < runs && !jumpPlaces.isEmpty(); ++i) {
        const long place = jumpPlaces[i % jumpPlaces.size()];
        placeCaret(editor, place);
        editor.SendScintilla(Sci::SCI_INSERTTEXT, 0UL, " ");
        editor.SendScintilla(Sci::SCI_DELETERANGE, 0UL, 1L);
        editor.SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(place));
        afterEdit.operation << timedStep(editor, [&] { goToDeclaration->trigger(); });
        const long landed = editor.SendScintilla(Sci::SCI_GETCURRENTPOS);
        placeCaret(editor, place);
        afterEdit.baseline << timedStep(editor, [&] {
            editor.SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(landed));
        });
    }
    Bench::printClosingLine("navigation, F12 right after an edit (text read again)",
                            QStringLiteral("moving the caret there"), afterEdit);
    QTest::qWait(DocumentSymbols::IdleMs * 2);

    // Caret moves between identifiers, with and without the highlight.
    qsizetype own = 0;
    qsizetype bare = 0;
    auto step = [&](qsizetype& index, bool highlight) {
        editor.identifiers().setHighlight(highlight);
        const qsizetype i = index++ % (places.size() - 1);
        placeCaret(editor, places[i]);
        return timedStep(editor,
                         [&] { editor.SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(places[i + 1])); });
    };
    const Bench::Timings moves = Bench::alternateTimed(
        int(places.size() - 1), [&] { return step(own, true); }, [&] { return step(bare, false); });
    Bench::printClosingLine("navigation, caret move far with the identifier highlighted",
                            QStringLiteral("without the highlight"), moves);

    own = 0;
    bare = 0;
    auto lineStep = [&](qsizetype& index, bool highlight) {
        editor.identifiers().setHighlight(highlight);
        const long place = places[(index++ / LinesDown) % places.size()];
        const long line = editor.SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(place));
        const long from = editor.SendScintilla(Sci::SCI_POSITIONFROMLINE,
                                               static_cast<unsigned long>(line + (index - 1) % LinesDown));
        placeCaret(editor, from);
        return timedStep(editor, [&] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
            QApplication::sendEvent(&editor, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
            QApplication::sendEvent(&editor, &release);
        });
    };
    const Bench::Timings lineMoves = Bench::alternateTimed(
        int(places.size()) * LinesDown, [&] { return lineStep(own, true); }, [&] { return lineStep(bare, false); });
    Bench::printClosingLine("navigation, caret down a line with the identifier highlighted",
                            QStringLiteral("without the highlight"), lineMoves);
    return 0;
}

const BenchRegistration registration({"navigation", "FILE", &runNavigationBench});

} // namespace
