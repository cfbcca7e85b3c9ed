// "open FILE": the whole open path of the main window — read, encoding and
// line-break detection, load into the editor, highlighter — to the first
// paint of the shown window, against the floor: reading the same file and
// handing its bytes to a fresh bare QsciScintilla with the same lexer, loaded
// the fastest way (no undo collection) and shown in a window of the same size,
// to its first paint. The bare editor is made before its run's clock starts
// and thrown away after it, so no run inherits text or history from the one
// before; the window's document is closed before each of its runs. Paints reach the screen as EditorTiming.h says. Target: a median
// ratio of 1.5 or less.
// Afterwards it times going to the end of the freshly loaded text, which
// styles all of it once (and the Pascal tokenizer alone over the same bytes).
#include "BenchCase.h"
#include "BenchIde.h"
#include "BenchSupport.h"
#include "EditorTiming.h"

#include "app/MainForm.h"
#include "documents/DocumentFile.h"
#include "documents/FileCommands.h"
#include "documents/PascalLexer.h"
#include "pascal/PascalTokenizer.h"
#include "platform/ScriptedPrompts.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWindow>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// A bare editor with the program's own Pascal lexer.
std::unique_ptr<QsciScintilla> makeBareEditor(QWidget& host)
{
    auto bare = std::make_unique<QsciScintilla>(&host);
    bare->setGeometry(host.rect());
    bare->setUtf8(true);
    bare->setLexer(new PascalLexer(bare.get()));
    return bare;
}

void rawEditorLoad(QsciScintilla& bare, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    bare.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0L);
    bare.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(bytes.size()), bytes.constData());
    bare.show();
    EditorTiming::paintToScreen(bare);
}

int runOpenBench(const QStringList& arguments, int runs)
{
    const QString path = Bench::largeFileArgument(arguments, "open");
    if (path.isEmpty())
        return 2;
    BenchIde ide;
    ScriptedPrompts& prompts = ide.prompts;
    const WindowProbe& window = ide.probe;

    // The bare editors live in a window of their own, of the editor's size.
    QWidget host;
    host.resize(window.ActiveEditor()->size());
    host.show();
    EditorTiming::waitUntilExposed(host);

    auto open = [&] {
        prompts.queueOpen(path);
        window.action("actFileOpen")->trigger();
        EditorTiming::paintToScreen(*window.ActiveEditor());
    };
    // What either side leaves queued after its first paint runs before the
    // other side's clock starts, not inside it.
    auto settle = [] {
        QElapsedTimer settling;
        settling.start();
        while (settling.elapsed() < 100)
            QApplication::processEvents();
    };
    // Each baseline run is timed from the read of the file; its editor is made
    // before and replaced after.
    std::unique_ptr<QsciScintilla> bare = makeBareEditor(host);
    auto baseline = [&] {
        const double ms = Bench::timeMs([&] { rawEditorLoad(*bare, path); });
        settle();
        bare = makeBareEditor(host);
        return ms;
    };
    // Each run opens into an empty slot, as the floor loads into a fresh
    // editor: the document of the run before is closed first, untimed (a
    // user opening a file does not wait for another 10 MB to be cleared).
    auto openIntoEmptySlot = [&] {
        window.action("actFileClose")->trigger();
        const double ms = Bench::timeMs(open);
        settle();
        return ms;
    };
    const Bench::Timings timings = Bench::alternateTimed(runs, openIntoEmptySlot, baseline);
    bare.reset();
    if (prompts.asked().size() < 2 || window.CurrentFileName() != path) {
        std::fprintf(stderr, "quillforge-bench open: the file did not open\n");
        return 1;
    }

    // Where the time goes, step by step, on the same editor.
    {
        SlotEditor* editor = window.ActiveEditor();
        QList<double> read, highlighter, load, paint;
        for (int i = 0; i < runs; ++i) {
            LoadedDocument document;
            read << Bench::timeMs([&] { DocumentFile::read(path, document, nullptr); });
            highlighter << Bench::timeMs([&] { editor->setHighlighter(SlotEditor::Highlighter::Pascal); });
            load << Bench::timeMs([&] { editor->loadUtf8(document.editorText); });
            paint << Bench::timeMs([&] { EditorTiming::paintToScreen(*editor); });
        }
        std::printf("steps: read and decode %.1f ms, highlighter %.1f ms, editor load %.1f ms, first paint %.1f ms\n",
                    Bench::median(read), Bench::median(highlighter), Bench::median(load), Bench::median(paint));
    }

    // Going to the end of a freshly loaded text styles the whole of it once.
    {
        SlotEditor* editor = window.ActiveEditor();
        LoadedDocument document;
        DocumentFile::read(path, document, nullptr);
        const QByteArray& bytes = document.editorText;
        std::vector<unsigned char> styles(std::size_t(bytes.size()));
        QList<double> toEnd, tokenizer;
        for (int i = 0; i < runs; ++i) {
            editor->loadUtf8(bytes);
            editor->repaint();
            toEnd << Bench::timeMs([&] {
                editor->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
                editor->repaint();
            });
            tokenizer << Bench::timeMs([&] {
                PascalTokenizer::style({bytes.constData(), std::size_t(bytes.size())}, PascalTokenizer::State::Code,
                                       styles.data());
            });
        }
        std::printf(
            "going to the end: %.1f ms, styling the whole text and painting (the Pascal tokenizer alone %.1f ms)\n",
            Bench::median(toEnd), Bench::median(tokenizer));
    }

    Bench::printClosingLine("open", QStringLiteral("raw editor load"), timings);
    return 0;
}

const BenchRegistration registration({"open", "FILE", &runOpenBench});

} // namespace
