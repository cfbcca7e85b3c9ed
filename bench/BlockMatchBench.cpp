// "block-match FILE": after the main window has opened FILE (its whole text
// styled first, as it is once the user has been through it), the caret is
// moved onto block words (begin, end, case, record, try, repeat, until,
// class) and opening brackets spread all through the file, the last "end."
// included, each move to the changed pixels on screen with the pair at the
// caret worked out and highlighted, against the same moves with the
// highlight switched off. Then Ctrl+B's jump from each of those places to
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
#include "documents/PascalTokenizer.h"
#include "documents/SlotEditor.h"

#include <QRegularExpression>

#include <cstdio>

namespace {

using Sci = QsciScintillaBase;

constexpr int Places = 241;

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

double moveTo(SlotEditor& editor, long position)
{
    return Bench::timeMs([&] {
        editor.SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(position));
        EditorTiming::paintToScreen(editor);
    });
}

int runBlockMatchBench(const QStringList& arguments, int)
{
    const QString path = Bench::largeFileArgument(arguments, "block-match");
    if (path.isEmpty())
        return 2;
    BenchIde ide;
    ide.prompts.queueOpen(path);
    ide.window.action("actFileOpen")->trigger();
    if (ide.window.CurrentFileName() != path) {
        std::fprintf(stderr, "quillforge-bench block-match: the file did not open\n");
        return 1;
    }
    SlotEditor& editor = *ide.window.ActiveEditor();
    editor.SendScintilla(Sci::SCI_COLOURISE, 0UL, -1L);
    const QList<long> places = caretPlaces(editor);
    if (places.isEmpty()) {
        std::fprintf(stderr, "quillforge-bench block-match: no block word in the file\n");
        return 1;
    }
    EditorBlocks& blocks = editor.blocks();

    // Caret moves, with and without the highlight, place after place.
    qsizetype own = 0;
    qsizetype bare = 0;
    const Bench::Timings moves = Bench::alternateTimed(
        int(places.size()),
        [&] {
            blocks.setHighlight(true);
            return moveTo(editor, places[own++ % places.size()]);
        },
        [&] {
            blocks.setHighlight(false);
            return moveTo(editor, places[bare++ % places.size()]);
        });
    Bench::printClosingLine("block-match, caret move with the pair highlighted",
                            QStringLiteral("without the highlight"), moves);

    // Ctrl+B from each place, against a move to where it lands.
    blocks.setHighlight(true);
    Bench::Timings jumps;
    for (const long place : places) {
        editor.SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(place));
        EditorTiming::paintToScreen(editor);
        const double jump = Bench::timeMs([&] {
            blocks.goToMatch();
            EditorTiming::paintToScreen(editor);
        });
        const long landed = editor.SendScintilla(Sci::SCI_GETCURRENTPOS);
        editor.SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(place));
        EditorTiming::paintToScreen(editor);
        jumps.operation << jump;
        jumps.baseline << moveTo(editor, landed);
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
