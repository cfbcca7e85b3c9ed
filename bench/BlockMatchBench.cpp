// "block-match FILE": after the main window has opened FILE (its whole text
// styled first, as it is once the user has been through it), the caret is
// moved onto block words (begin, end, case, record, try, repeat, until,
// class) and opening brackets spread all through the file, the last "end."
// included, each move from one place to the next to the changed pixels on
// screen with the pair at the caret worked out and highlighted, against the
// same moves with the highlight switched off. Then Ctrl+B's jump from each of those places to
// its other end, against moving the caret there directly. A third line gives
// the work of the pair alone (no paint), median and most.
// Targets: the highlight adds at most 5 ms to a caret move; a jump is within
// a frame (16 ms).
// Run it under Xvfb with QT_QPA_PLATFORM=xcb, as the edit case.
#include "BenchCase.h"
#include "BenchIde.h"
#include "BenchSupport.h"
#include "EditorTiming.h"

#include "documents/EditorBlocks.h"
#include "documents/SlotEditor.h"
#include "pascal/PascalTokenizer.h"

#include <QKeyEvent>
#include <QRegularExpression>

#include <cstdio>

namespace {

using Sci = QsciScintillaBase;

constexpr int Places = 241;
constexpr int LinesDown = 5;

// Keyword-styled block words and operator brackets, spread evenly over the
// text, and the text's last "end".
QList<long> caretPlaces(SlotEditor& editor)
{
    const QByteArray text = editor.utf8Text();
    static const QRegularExpression word(QStringLiteral("\\b(begin|end|case|record|try|repeat|until|class)\\b|\\("),
                                         QRegularExpression::CaseInsensitiveOption);
    QList<long> candidates;
    const QString latin = QString::fromLatin1(text);
    for (auto it = word.globalMatch(latin); it.hasNext();) {
        const long at = long(it.next().capturedStart());
        const int style = int(editor.SendScintilla(Sci::SCI_GETSTYLEAT, at));
        if (style == PascalTokenizer::Keyword || style == PascalTokenizer::Operator)
            candidates << at;
    }
    QList<long> places;
    if (candidates.isEmpty())
        return places;
    for (int i = 0; i < Places - 1; ++i)
        places << candidates[qsizetype(i) * (candidates.size() - 1) / (Places - 1)];
    places << long(text.lastIndexOf("end"));
    return places;
}

// The caret at `position`, its line the tenth shown, painted, and nothing
// left pending: whatever comes next starts from the same view.
void placeCaret(SlotEditor& editor, long position)
{
    editor.SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(position));
    const long line = editor.SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    editor.SendScintilla(Sci::SCI_SETFIRSTVISIBLELINE, std::max(0L, line - 10));
    EditorTiming::paintToScreen(editor);
    QApplication::processEvents();
    EditorTiming::paintToScreen(editor);
}

// Times `step` up to the screen, anything it left for the event loop (the
// highlight changes once a partial paint is over) included.
double timedStep(SlotEditor& editor, const std::function<void()>& step)
{
    return Bench::timeMs([&] {
        step();
        EditorTiming::paintToScreen(editor);
        QApplication::processEvents();
        QGuiApplication::sync();
    });
}

// From `from` (placed and painted first, outside the timing) to `to`.
double moveTo(SlotEditor& editor, long from, long to)
{
    placeCaret(editor, from);
    return timedStep(editor, [&] { editor.SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(to)); });
}

int runBlockMatchBench(const QStringList& arguments, int)
{
    const QString path = Bench::largeFileArgument(arguments, "block-match");
    if (path.isEmpty())
        return 2;
    BenchIde ide;
    if (!ide.open(path, "block-match"))
        return 1;
    SlotEditor& editor = *ide.probe.ActiveEditor();
    editor.SendScintilla(Sci::SCI_COLOURISE, 0UL, -1L);
    const QList<long> places = caretPlaces(editor);
    if (places.isEmpty()) {
        std::fprintf(stderr, "quillforge-bench block-match: no block word in the file\n");
        return 1;
    }
    EditorBlocks& blocks = editor.blocks();

    // Caret moves, with and without the highlight, from each place to the
    // next; both start from the same place, shown the same way.
    qsizetype own = 0;
    qsizetype bare = 0;
    auto step = [&](qsizetype& index, bool highlight) {
        blocks.setHighlight(highlight);
        const qsizetype i = index++ % (places.size() - 1);
        return moveTo(editor, places[i], places[i + 1]);
    };
    const Bench::Timings moves = Bench::alternateTimed(
        int(places.size() - 1), [&] { return step(own, true); }, [&] { return step(bare, false); });
    Bench::printClosingLine("block-match, caret move far with the pair highlighted",
                            QStringLiteral("without the highlight"), moves);

    // The caret moved down a line at a time, by the key, over the lines
    // after each place.
    own = 0;
    bare = 0;
    auto lineStep = [&](qsizetype& index, bool highlight) {
        blocks.setHighlight(highlight);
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
    Bench::printClosingLine("block-match, caret down a line with the pair highlighted",
                            QStringLiteral("without the highlight"), lineMoves);

    // Ctrl+B from each place, against a move to where it lands.
    blocks.setHighlight(true);
    Bench::Timings jumps;
    for (const long place : places) {
        placeCaret(editor, place);
        const double jump = timedStep(editor, [&] { blocks.goToMatch(); });
        const long landed = editor.SendScintilla(Sci::SCI_GETCURRENTPOS);
        jumps.operation << jump;
        jumps.baseline << moveTo(editor, place, landed);
    }
    Bench::printClosingLine("block-match, Ctrl+B", QStringLiteral("moving the caret there"), jumps);

    // The pair alone, as the highlight works it out.
    QList<double> alone;
    for (const long place : places) {
        editor.SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(place));
        alone << Bench::timeMs([&] { blocks.pairAtCaret(EditorBlocks::HighlightLexAhead); });
    }
    std::printf("block-match, the pair alone: %.3f ms, at most %.3f ms (median of %d caret places)\n",
                Bench::median(alone), *std::max_element(alone.begin(), alone.end()), int(alone.size()));
    std::fflush(stdout);
    return 0;
}

const BenchRegistration registration({"block-match", "FILE", &runBlockMatchBench});

} // namespace
