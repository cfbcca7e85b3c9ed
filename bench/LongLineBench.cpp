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

#include "app/MainForm.h"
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
    TMainForm& window = ide.window;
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

    // Without the probe each step is timed alone, after a warm-up as with it.
    const QString baselineName = QStringLiteral("system QScintilla");
    auto timeAlone = [runs](const std::function<double()>& step) {
        QList<double> times;
        step();
        for (int i = 0; i < runs; ++i)
            times << step();
        return times;
    };

    auto ownOpen = [&] { return Bench::timeMs(open); };
    const char* openName = "longline, open";
    if (probe)
        Bench::printClosingLine(openName, baselineName,
                                Bench::alternateTimed(runs, ownOpen, [&] { return probe->open(); }));
    else
        Bench::printWithoutBaseline(openName, timeAlone(ownOpen));

    EditorTiming::placeCaret(editor, EditorTiming::Place::FirstLineEnd);
    if (probe && !probe->place(EditorTiming::Place::FirstLineEnd)) {
        std::fprintf(stderr, "quillforge-bench longline: quillforge-bench-probe stopped answering\n");
        return 1;
    }
    auto ownKey = [&] { return EditorTiming::keystroke(editor); };
    const char* keyName = "longline, keystroke at the end of the line";
    if (probe)
        Bench::printClosingLine(keyName, baselineName,
                                Bench::alternateTimed(runs, ownKey, [&] { return probe->keystroke(); }));
    else
        Bench::printWithoutBaseline(keyName, timeAlone(ownKey));
    return 0;
}

const BenchRegistration registration({"longline", "FILE", &runLongLineBench});

} // namespace
