// "open FILE": the whole open path of the main window — read, encoding and
// line-break detection, load into the editor, highlighter, first paint —
// against reading the same file and handing its raw bytes to a bare
// QsciScintilla (SCI_SETTEXT) painted once. Target: a median ratio of 1.5 or
// less. Afterwards it times going to the end of the freshly loaded text, which
// styles all of it once (and the Pascal tokenizer alone over the same bytes),
// then typing and scrolling at the end of the file.
#include "BenchCase.h"
#include "BenchSupport.h"

#include "app/MainForm.h"
#include "documents/DocumentFile.h"
#include "documents/FileCommands.h"
#include "documents/PascalTokenizer.h"
#include "platform/ScriptedPrompts.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

void rawEditorLoad(QsciScintilla& bare, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray bytes = file.readAll();
    bare.SendScintilla(QsciScintillaBase::SCI_SETTEXT, bytes.constData());
    bare.repaint();
}

int runOpenBench(const QStringList& arguments, int runs)
{
    if (arguments.size() != 1 || !QFileInfo(arguments.first()).isFile()) {
        std::fprintf(stderr, "usage: quillforge-bench open FILE [-n RUNS]   (bench/make-large-pascal.sh makes one)\n");
        return 2;
    }
    const QString path = QFileInfo(arguments.first()).absoluteFilePath();
    QTemporaryDir programDir;
    ScriptedPrompts prompts;
    TMainForm window(programDir.path() + QLatin1Char('/'), prompts);
    window.show();
    QApplication::processEvents();

    QsciScintilla bare;
    bare.setUtf8(true);
    bare.resize(window.ActiveEditor()->size());
    bare.show();
    QApplication::processEvents();

    auto open = [&] {
        prompts.queueOpen(path);
        window.action("actFileOpen")->trigger();
        window.ActiveEditor()->repaint();
    };
    const Bench::Timings timings = Bench::alternate(runs, open, [&] { rawEditorLoad(bare, path); });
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
            paint << Bench::timeMs([&] { editor->repaint(); });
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
        std::printf("going to the end: %.1f ms, styling the whole text and painting (the Pascal tokenizer alone %.1f ms)\n",
                    Bench::median(toEnd), Bench::median(tokenizer));
    }

    // Responsiveness at the end of the file: a keystroke and a page of
    // scrolling, each repainted.
    SlotEditor* editor = window.ActiveEditor();
    editor->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    QList<double> typing, scrolling;
    for (int i = 0; i < runs; ++i) {
        typing << Bench::timeMs([&] {
            editor->SendScintilla(QsciScintillaBase::SCI_ADDTEXT, 1, "x");
            editor->repaint();
        });
        scrolling << Bench::timeMs([&] {
            editor->SendScintilla(QsciScintillaBase::SCI_LINESCROLL, 0, i % 2 ? 40 : -40);
            editor->repaint();
        });
    }
    std::printf("after opening: a keystroke at the end %.1f ms, a 40-line scroll %.1f ms (medians of %d)\n",
                Bench::median(typing), Bench::median(scrolling), runs);
    Bench::printClosingLine("open", QStringLiteral("raw editor load"), timings);
    return 0;
}

const BenchRegistration registration({"open", "FILE", &runOpenBench});

} // namespace
