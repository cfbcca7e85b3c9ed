// "edit FILE": after the main window has opened FILE, a typed character and a
// 40-line scroll, each to the changed pixels on screen (EditorTiming.h says
// how), at the end and at the top of the text, against the same steps on the
// program's editor built with the system's QScintilla, run by
// quillforge-bench-probe in a process of its own (built beside this program
// when the patched component is in use and the system library is installed).
// The probe's editor is alone in its window, so the baseline does less than
// the main window, which also refreshes its status bar after each key.
// Then the keystroke at the end once more with every preference switched on
// (the pair's highlight, folding, automatic completion, the marks...).
// Target: at most 16 ms (a frame) for each of the five, whatever the ratio.
// Run it under Xvfb with QT_QPA_PLATFORM=xcb to include the transfer of the
// pixels to the X server; offscreen, the pixels end in an image in memory.
#include "BenchCase.h"
#include "BenchIde.h"
#include "BenchProbe.h"
#include "BenchSupport.h"
#include "EditorTiming.h"

#include "app/MainForm.h"
#include "platform/Preferences.h"
#include "platform/ScriptedPrompts.h"

#include <cstdio>
#include <memory>

namespace {

int runEditBench(const QStringList& arguments, int runs)
{
    const QString path = Bench::largeFileArgument(arguments, "edit");
    if (path.isEmpty())
        return 2;
    BenchIde ide;
    const WindowProbe& window = ide.probe;
    if (!ide.open(path, "edit"))
        return 1;
    SlotEditor& editor = *window.ActiveEditor();

    const std::unique_ptr<Bench::Probe> probe = Bench::Probe::start(path, editor.size(), "edit");

    for (const EditorTiming::Place place : {EditorTiming::Place::End, EditorTiming::Place::Top}) {
        const bool atEnd = place == EditorTiming::Place::End;
        EditorTiming::placeCaret(editor, place);
        if (probe && !probe->place(place)) {
            std::fprintf(stderr, "quillforge-bench edit: quillforge-bench-probe stopped answering\n");
            return 1;
        }
        // Scrolls go back and forth, first away from the end of the text the
        // view sits at, so each one moves by the full 40 lines.
        int ownScrolls = 0;
        int probeScrolls = 0;
        auto lines = [atEnd](int& count) { return (count++ % 2 == 0) == atEnd ? -40 : 40; };
        auto ownScroll = [&] { return EditorTiming::scroll(editor, lines(ownScrolls)); };
        auto ownKey = [&] { return EditorTiming::keystroke(editor); };

        const QByteArray typingName = atEnd ? "edit, keystroke at the end" : "edit, keystroke at the top";
        const QByteArray scrollingName = atEnd ? "edit, 40-line scroll at the end" : "edit, 40-line scroll at the top";
        Bench::timeAgainstProbe(typingName.constData(), probe != nullptr, runs, ownKey,
                                [&] { return probe->keystroke(); });
        Bench::timeAgainstProbe(scrollingName.constData(), probe != nullptr, runs, ownScroll,
                                [&] { return probe->scroll(lines(probeScrolls)); });
    }

    for (const PreferenceRow& row : PreferenceRows)
        window.preferences().setValue(row.id, true);
    EditorTiming::placeCaret(editor, EditorTiming::Place::End);
    if (probe && !probe->place(EditorTiming::Place::End)) {
        std::fprintf(stderr, "quillforge-bench edit: quillforge-bench-probe stopped answering\n");
        return 1;
    }
    const char* allOnName = "edit, keystroke at the end, all preferences on";
    Bench::timeAgainstProbe(
        allOnName, probe != nullptr, runs, [&] { return EditorTiming::keystroke(editor); },
        [&] { return probe->keystroke(); });
    return 0;
}

const BenchRegistration registration({"edit", "FILE", &runEditBench});

} // namespace
