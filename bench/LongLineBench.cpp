// "longline FILE": a file on one long line (bench/make-long-line.sh makes one
// of 2 MB). First the main window's open command to the first paint, against
// a fresh editor of the system's QScintilla reading and loading the same file
// to its first paint; then a typed character at the end of the long line to
// the screen, against the same keystroke on that editor. The baseline is
// quillforge-bench-probe (BenchProbe.h), the program's editor built on the
// system's QScintilla, in a window of the same size. Targets: open in 1 s or
// less, the keystroke in 150 ms or less. Run it under Xvfb with
// QT_QPA_PLATFORM=xcb, as "edit".
#include "BenchCase.h"
#include "BenchIde.h"
#include "BenchProbe.h"
#include "BenchSupport.h"
#include "EditorTiming.h"

#include "platform/ScriptedPrompts.h"

#include <cstdio>
#include <functional>
#include <memory>

namespace {

int runLongLineBench(const QStringList& arguments, int runs)
{
    const QString path = Bench::largeFileArgument(arguments, "longline", "bench/make-long-line.sh");
    if (path.isEmpty())
        return 2;
    BenchIde ide;
    const WindowProbe& window = ide.probe;
    auto open = [&] {
        ide.prompts.queueOpen(path);
        window.action("actFileOpen")->trigger();
        EditorTiming::paintToScreen(*window.ActiveEditor());
    };
    open();
    if (window.CurrentFileName() != path) {
        std::fprintf(stderr, "quillforge-bench longline: the file did not open\n");
        return 1;
    }
    SlotEditor& editor = *window.ActiveEditor();
    const std::unique_ptr<Bench::Probe> probe = Bench::Probe::start(path, editor.size(), "longline");

    auto ownOpen = [&] { return Bench::timeMs(open); };
    Bench::timeAgainstProbe("longline, open", probe != nullptr, runs, ownOpen, [&] { return probe->open(); });

    EditorTiming::placeCaret(editor, EditorTiming::Place::FirstLineEnd);
    if (probe && !probe->place(EditorTiming::Place::FirstLineEnd)) {
        std::fprintf(stderr, "quillforge-bench longline: quillforge-bench-probe stopped answering\n");
        return 1;
    }
    auto ownKey = [&] { return EditorTiming::keystroke(editor); };
    Bench::timeAgainstProbe("longline, keystroke at the end of the line", probe != nullptr, runs, ownKey,
                            [&] { return probe->keystroke(); });
    return 0;
}

const BenchRegistration registration({"longline", "FILE", &runLongLineBench});

} // namespace
