// "export-html FILE", "export-rtf FILE", "export-tex FILE": the export
// command of the output controller on an editor holding FILE, from a text
// whose colouring was cleared (so styling is part of each run) to the file
// written, against the floor of the same work without the writer: the same
// styling, then the editor's plain text written through the same save path.
// Targets: 2.5 s on the 10 MB file, 100 ms on a 3,600-line file.
//
// "pagecount FILE": the print command up to its dialog (styled text, page
// layout and page count for the printer), against the floor of styling the
// text and reading it out of the editor with its styles. Target: 0.5 s on
// the 3,600-line file.
#include "BenchCase.h"
#include "BenchSupport.h"

#include "documents/DocumentFile.h"
#include "documents/DocumentSlots.h"
#include "documents/SlotEditor.h"
#include "i18n/ApplyLanguage.h"
#include "i18n/TextTable.h"
#include "output/OutputController.h"
#include "platform/ScriptedPrompts.h"

#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>

#include <cstdio>

namespace {

struct Bed {
    QTemporaryDir dir;
    TextTable table;
    ScriptedPrompts prompts;
    Prompts::SaveDialogState saveDialog;
    QWidget window;
    DocumentSlots documents{&window};
    SlotEditor& editor = *documents.ActiveEditor();
    std::unique_ptr<OutputController> controller;

    bool load(const QString& path)
    {
        ApplyLanguage(nullptr, {}, table, dir.path() + u'/', QStringLiteral("fr.lang"));
        if (!documents.loadFile(0, path, DocumentSlots::OpenElsewhere::LoadAgain).loaded())
            return false;
        controller = std::make_unique<OutputController>(documents, prompts, table, saveDialog);
        return true;
    }

    void clearStyles() { editor.SendScintilla(QsciScintillaBase::SCI_CLEARDOCUMENTSTYLE); }
};

int runExport(const QStringList& arguments, int runs, const char* name, const char* extension,
              void (OutputController::*command)())
{
    const QString path = Bench::largeFileArgument(arguments, name);
    if (path.isEmpty())
        return 2;
    Bed bed;
    if (!bed.load(path))
        return 1;
    const QString target = bed.dir.filePath(QStringLiteral("export") + QLatin1StringView(extension));
    const QString plain = bed.dir.filePath(QStringLiteral("plain.txt"));
    auto exportOnce = [&] {
        bed.clearStyles();
        bed.prompts.queueSave(target);
        (bed.controller.get()->*command)();
    };
    auto floor = [&] {
        bed.clearStyles();
        bed.editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
        DocumentFile::replaceContents(plain, bed.editor.utf8Text(), nullptr);
    };
    const Bench::Timings timings = Bench::alternate(runs, exportOnce, floor);
    if (QFileInfo(target).size() <= QFileInfo(plain).size() || bed.prompts.asked().size() != qsizetype(runs + 1)) {
        std::fprintf(stderr, "quillforge-bench %s: the export was not written\n", name);
        return 1;
    }
    Bench::printClosingLine(name, QStringLiteral("styling and plain save"), timings);
    return 0;
}

int runExportHtml(const QStringList& arguments, int runs)
{
    return runExport(arguments, runs, "export-html", ".html", &OutputController::mnuhtmlClick);
}
int runExportRtf(const QStringList& arguments, int runs)
{
    return runExport(arguments, runs, "export-rtf", ".rtf", &OutputController::mnuRtfClick);
}
int runExportTex(const QStringList& arguments, int runs)
{
    return runExport(arguments, runs, "export-tex", ".tex", &OutputController::mnuTexClick);
}

int runPageCount(const QStringList& arguments, int runs)
{
    const QString path = Bench::largeFileArgument(arguments, "pagecount");
    if (path.isEmpty())
        return 2;
    Bed bed;
    if (!bed.load(path))
        return 1;
    QPrinter& printer = bed.controller->printer();
    printer.setOutputFileName(bed.dir.filePath(QStringLiteral("never.pdf")));
    auto countPages = [&] {
        bed.clearStyles();
        bed.prompts.queueCancelDialog(); // the run ends where the dialog would show
        bed.controller->mnuprintClick();
    };

    // The floor: the same styling and the styled text read out of the
    // editor, with no layout.
    auto styleAndRead = [&] {
        bed.clearStyles();
        bed.editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
        const long length = bed.editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        QByteArray cells(2 * length + 2, Qt::Uninitialized);
        bed.editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEDTEXT, 0L, length, cells.data());
    };
    const Bench::Timings timings = Bench::alternate(runs, countPages, styleAndRead);
    std::printf("pages: %d\n", bed.prompts.lastPrintState.maxPage);
    Bench::printClosingLine("pagecount", QStringLiteral("styling and styled-text read"), timings);
    return 0;
}

const BenchRegistration html({"export-html", "FILE", &runExportHtml});
const BenchRegistration rtf({"export-rtf", "FILE", &runExportRtf});
const BenchRegistration tex({"export-tex", "FILE", &runExportTex});
const BenchRegistration pagecount({"pagecount", "FILE", &runPageCount});

} // namespace
