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
#include "BenchSupport.h"
#include "EditorTiming.h"

#include "app/MainForm.h"
#include "platform/Preferences.h"
#include "platform/ScriptedPrompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>

#include <cstdio>
#include <optional>

namespace {

// quillforge-bench-probe, started once with the same file and the size of the
// main window's editor; each request waits for its one-line answer.
class Probe {
public:
    bool start(const QString& path, QSize size)
    {
        const QString program = QDir(QCoreApplication::applicationDirPath())
                                    .filePath(QStringLiteral("quillforge-bench-probe"));
        if (!QFileInfo(program).isExecutable())
            return false;
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(program, {path, QString::number(size.width()), QString::number(size.height())});
        return m_process.waitForStarted() && answer() == "ready";
    }

    ~Probe()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.write("quit\n");
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
    }

    bool place(EditorTiming::Place place)
    {
        return request(place == EditorTiming::Place::End ? "place end" : "place top") == "ok";
    }
    double keystroke() { return request("key").toDouble(); }
    double scroll(int lines) { return request("scroll " + QByteArray::number(lines)).toDouble(); }

private:
    QByteArray request(const QByteArray& command)
    {
        m_process.write(command + '\n');
        return answer();
    }
    QByteArray answer()
    {
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(60000))
                return {};
        }
        return m_process.readLine().trimmed();
    }

    QProcess m_process;
};

void printWithoutBaseline(const char* caseName, const QList<double>& times)
{
#ifdef QF_PATCHED_QSCINTILLA
    const char* why = "no system QScintilla to compare with";
#else
    const char* why = "this build uses the system QScintilla";
#endif
    std::printf("%s: %.1f ms (median of %d, peak RSS %.0f MB; %s)\n", caseName, Bench::median(times),
                static_cast<int>(times.size()), Bench::peakRssMb(), why);
    std::fflush(stdout);
}

int runEditBench(const QStringList& arguments, int runs)
{
    const QString path = Bench::largeFileArgument(arguments, "edit");
    if (path.isEmpty())
        return 2;
    BenchIde ide;
    ScriptedPrompts& prompts = ide.prompts;
    const WindowProbe& window = ide.probe;
    prompts.queueOpen(path);
    window.action("actFileOpen")->trigger();
    if (window.CurrentFileName() != path) {
        std::fprintf(stderr, "quillforge-bench edit: the file did not open\n");
        return 1;
    }
    SlotEditor& editor = *window.ActiveEditor();

#ifdef QF_PATCHED_QSCINTILLA
    std::optional<Probe> probe(std::in_place);
    if (!probe->start(path, editor.size())) {
        std::fprintf(stderr, "quillforge-bench edit: quillforge-bench-probe did not start; timing without it\n");
        probe.reset();
    }
#else
    std::optional<Probe> probe; // this build is the system's QScintilla
#endif

    const QString baselineName = QStringLiteral("system QScintilla");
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
        if (probe) {
            Bench::printClosingLine(typingName.constData(), baselineName,
                                    Bench::alternateTimed(runs, ownKey, [&] { return probe->keystroke(); }));
            Bench::printClosingLine(scrollingName.constData(), baselineName,
                                    Bench::alternateTimed(runs, ownScroll,
                                                          [&] { return probe->scroll(lines(probeScrolls)); }));
        } else {
            QList<double> typing, scrolling;
            ownKey(); // warm-up, as with a baseline
            for (int i = 0; i < runs; ++i)
                typing << ownKey();
            ownScroll();
            for (int i = 0; i < runs; ++i)
                scrolling << ownScroll();
            printWithoutBaseline(typingName.constData(), typing);
            printWithoutBaseline(scrollingName.constData(), scrolling);
        }
    }

    for (const PreferenceRow& row : PreferenceRows)
        window.preferences().setValue(row.id, true);
    EditorTiming::placeCaret(editor, EditorTiming::Place::End);
    if (probe && !probe->place(EditorTiming::Place::End)) {
        std::fprintf(stderr, "quillforge-bench edit: quillforge-bench-probe stopped answering\n");
        return 1;
    }
    const char* allOnName = "edit, keystroke at the end, all preferences on";
    auto ownKey = [&] { return EditorTiming::keystroke(editor); };
    if (probe) {
        Bench::printClosingLine(allOnName, baselineName,
                                Bench::alternateTimed(runs, ownKey, [&] { return probe->keystroke(); }));
    } else {
        QList<double> typing;
        ownKey();
        for (int i = 0; i < runs; ++i)
            typing << ownKey();
        printWithoutBaseline(allOnName, typing);
    }
    return 0;
}

const BenchRegistration registration({"edit", "FILE", &runEditBench});

} // namespace
