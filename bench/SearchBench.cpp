// The search cases, over a large file in a real editor with the search
// controller, the user's part in the dialogs played by a script:
//
// "find FILE plain|regex forward|backward": search next from the start to
// an occurrence near the end (or search previous from the end to one near
// the start), selection and repaint included, against a bare scan of the
// same text (memmem, or one QRegularExpression over the whole text).
// Target: 16 ms.
//
// "replace-all FILE plain|regex": replace every "resultdef" by "resdef", or
// every "\$([0-9A-Fa-f]+)\b" by "0x$1", answering "Oui pour &tous" at the
// first question, from OK to the repaint, against sed doing the same to the
// file. It checks the count against grep -o, the saved bytes against sed's
// output, and that one undo brings the text back. Target: 0.5 s.
//
// "replace-step FILE": with the question at each occurrence of "begin",
// from three places in the file, the time from answering "replace" to the
// next question (the dialog's own showing left out), against the editor's
// own replace-target and search-in-target for the same steps. Target: 16 ms.
//
// Make FILE with: bench/make-large-pascal.sh FILE 10 "compiler rtl packages"
#include "BenchCase.h"
#include "BenchSupport.h"
#include "EditorTiming.h"

#include "documents/DocumentFile.h"
#include "documents/DocumentSlots.h"
#include "documents/SlotEditor.h"
#include "i18n/ApplyLanguage.h"
#include "i18n/TextTable.h"
#include "platform/ScriptedPrompts.h"
#include "search/ConfirmReplaceDialog.h"
#include "search/SearchController.h"
#include "search/TextReplaceDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWindow>

#include <cstdio>
#include <cstring>

namespace {

struct DialogInput {
    QString pattern;
    QString replacement;
    bool regex = false;
    bool caseSensitive = true;
    bool fromCursor = false;
};

// A window with one editor holding FILE and the search controller over it.
class SearchSetup {
public:
    bool open(const QString& path)
    {
        ApplyLanguage(nullptr, {}, m_texts, m_programDir.path() + QLatin1Char('/'), QStringLiteral("fr.lang"));
        QString error;
        if (!DocumentFile::read(path, document, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return false;
        }
        window.resize(1000, 700);
        documents = std::make_unique<DocumentSlots>(&window);
        editor = documents->ActiveEditor();
        editor->setGeometry(0, 0, 1000, 700);
        window.show();
        editor->loadUtf8(document.editorText);
        QApplication::processEvents();
        SearchController::Hooks hooks;
        hooks.setStatusText = [](const QString&) {};
        hooks.clientArea = [this] { return QRect(window.mapToGlobal(QPoint()), window.size()); };
        hooks.dialogParent = [this] { return &window; };
        controller = std::make_unique<SearchController>(*documents, prompts, m_texts, hooks);
        return true;
    }

    // The search or replace dialog confirmed with `input`; `confirmed` is
    // started when OK is pressed.
    void queueDialog(const DialogInput& input, QElapsedTimer* confirmed = nullptr)
    {
        prompts.queueDialog([input, confirmed](QDialog& dialog) {
            auto setText = [&](const char* name, const QString& text) {
                if (auto* box = dialog.findChild<QComboBox*>(QLatin1String(name)))
                    box->setEditText(text);
            };
            auto setBox = [&](const char* name, bool checked) {
                if (auto* box = dialog.findChild<QCheckBox*>(QLatin1String(name)))
                    box->setChecked(checked);
            };
            setText("cbSearchText", input.pattern);
            setText("cbReplaceText", input.replacement);
            setBox("cbRegularExpression", input.regex);
            setBox("cbSearchCaseSensitive", input.caseSensitive);
            setBox("cbSearchFromCursor", input.fromCursor);
            setBox("cbSearchWholeWords", false);
            setBox("cbSearchSelectedOnly", false);
            if (confirmed)
                confirmed->start();
            dialog.findChild<QAbstractButton*>(QStringLiteral("btnOK"))->click();
            return dialog.result();
        });
    }

    LoadedDocument document;
    QWidget window;
    std::unique_ptr<DocumentSlots> documents;
    SlotEditor* editor = nullptr;
    ScriptedPrompts prompts;
    std::unique_ptr<SearchController> controller;

private:
    QTemporaryDir m_programDir;
    TextTable m_texts;
};

bool isWordByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool wholeWordAt(const QByteArray& text, qsizetype at, qsizetype length)
{
    return (at == 0 || !isWordByte(text[at - 1])) && (at + length >= text.size() || !isWordByte(text[at + length]));
}

// An identifier of eight or more characters whose first occurrence lies in
// the last 5% of the text (forward), or whose last one lies in the first 5%
// (backward), as a whole word there.
QByteArray pickTarget(const QByteArray& text, bool forward)
{
    static const QRegularExpression identifier(QStringLiteral("[A-Za-z_][A-Za-z0-9_]{7,}"));
    const qsizetype size = text.size();
    const qsizetype from = forward ? size - size / 50 : 0;
    const QString region = QString::fromUtf8(text.mid(from, size / 50));
    for (QRegularExpressionMatchIterator it = identifier.globalMatch(region); it.hasNext();) {
        const QByteArray word = it.next().captured().toUtf8();
        const qsizetype at = forward ? text.indexOf(word) : text.lastIndexOf(word);
        if ((forward ? at >= size - size / 20 : at <= size / 20) && wholeWordAt(text, at, word.size()))
            return word;
    }
    return QByteArray();
}

QByteArray runTool(const QString& program, const QStringList& arguments, const QString& outputFile = QString())
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    process.start(program, arguments);
    process.waitForFinished(-1);
    return process.readAllStandardOutput();
}

int fail(const char* what)
{
    std::fprintf(stderr, "quillforge-bench: %s\n", what);
    return 1;
}

// ---------------------------------------------------------------------------

int runFindBench(const QStringList& arguments, int runs)
{
    if (arguments.size() != 3 || !QFileInfo(arguments[0]).isFile()
        || !QStringList{"plain", "regex"}.contains(arguments[1])
        || !QStringList{"forward", "backward"}.contains(arguments[2])) {
        std::fprintf(stderr, "usage: quillforge-bench find FILE plain|regex forward|backward [-n RUNS]\n");
        return 2;
    }
    const bool regex = arguments[1] == QLatin1String("regex");
    const bool forward = arguments[2] == QLatin1String("forward");
    SearchSetup setup;
    if (!setup.open(arguments[0]))
        return 1;
    const QByteArray text = setup.editor->utf8Text();
    const QByteArray word = pickTarget(text, forward);
    if (word.isEmpty())
        return fail("no identifier of the file's end (start) occurs only there");
    const qsizetype expected = forward ? text.indexOf(word) : text.lastIndexOf(word);
    DialogInput input;
    input.pattern = regex ? QStringLiteral("\\b") + QString::fromUtf8(word) + QStringLiteral("\\b")
                          : QString::fromUtf8(word);
    input.regex = regex;
    setup.queueDialog(input);
    setup.controller->actSearchExecute();
    std::printf("find %s %s: \"%s\", %s at byte %lld of %lld\n", qPrintable(arguments[1]), qPrintable(arguments[2]),
                qPrintable(input.pattern), forward ? "first" : "last", static_cast<long long>(expected),
                static_cast<long long>(text.size()));

    // The floor: a bare editor holding the same text, scanned raw, selecting
    // and showing the same occurrence.
    const qsizetype size = text.size();
    QsciScintilla bare;
    bare.setUtf8(true);
    bare.resize(setup.editor->size());
    bare.show();
    QApplication::processEvents();
    bare.SendScintilla(QsciScintillaBase::SCI_SETTEXT, text.constData());
    const QRegularExpression baselineRegex(input.pattern);
    qsizetype baselineFound = -1;
    auto baseline = [&] {
        const char* data = reinterpret_cast<const char*>(
            bare.SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
        if (!regex && forward) {
            const void* at = memmem(data, std::size_t(size), word.constData(), std::size_t(word.size()));
            baselineFound = at ? static_cast<const char*>(at) - data : -1;
        } else if (!regex) {
            baselineFound = -1;
            for (qsizetype end = size; end > 0;) {
                const void* at = memrchr(data, word[0], std::size_t(end));
                if (!at)
                    break;
                end = static_cast<const char*>(at) - data;
                if (end + word.size() <= size
                    && std::memcmp(data + end, word.constData(), std::size_t(word.size())) == 0) {
                    baselineFound = end;
                    break;
                }
            }
        } else {
            const QString whole = QString::fromUtf8(data, size);
            qsizetype found16 = -1;
            if (forward) {
                found16 = baselineRegex.match(whole).capturedStart();
            } else {
                for (QRegularExpressionMatchIterator it = baselineRegex.globalMatch(whole); it.hasNext();)
                    found16 = it.next().capturedStart();
            }
            baselineFound = found16 < 0 ? -1 : QStringView(whole).left(found16).toUtf8().size();
        }
        const auto from = static_cast<unsigned long>(baselineFound);
        const long to = long(baselineFound + word.size());
        bare.SendScintilla(QsciScintillaBase::SCI_SETSEL, from, to);
        bare.SendScintilla(QsciScintillaBase::SCI_SCROLLRANGE, from, to);
        bare.repaint();
    };

    // The program's own search alone: snapshot and engine.
    QList<double> engineOnly;
    SearchRequest request;
    request.pattern = input.pattern;
    request.regularExpression = regex;
    request.caseSensitive = true;
    for (int i = 0; i < runs; ++i) {
        engineOnly << Bench::timeMs([&] {
            std::unique_ptr<SearchEngine> engine = SearchEngine::create(request, setup.editor->utf8Text(), nullptr);
            engine->findNext(TextRange{0, size}, forward ? SearchDirection::Forward : SearchDirection::Backward);
        });
    }

    Bench::Timings timings;
    bool right = true;
    for (int i = -1; i < runs; ++i) {
        setup.editor->setCaretPosition(forward ? 0 : size);
        setup.editor->repaint();
        const double operation = Bench::timeMs([&] {
            forward ? setup.controller->actSearchNextExecute() : setup.controller->actSearchPrevExecute();
            setup.editor->repaint();
        });
        right = right && setup.editor->selectionRange().start == expected;
        bare.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(forward ? 0 : size));
        bare.repaint();
        const double floor = Bench::timeMs(baseline);
        if (i >= 0) { // the first round warms up
            timings.operation << operation;
            timings.baseline << floor;
        }
    }
    if (!right || baselineFound != expected || setup.prompts.asked().size() != 1)
        return fail("the search did not select the expected occurrence");
    std::printf("find %s %s: the search itself (snapshot and engine) %.1f ms, median of %d\n", qPrintable(arguments[1]),
                qPrintable(arguments[2]), Bench::median(engineOnly), runs);
    const QString name = QStringLiteral("find %1 %2").arg(arguments[1], arguments[2]);
    Bench::printClosingLine(qPrintable(name),
                            regex ? QStringLiteral("bare editor, one QRegularExpression over the text")
                                  : QStringLiteral("bare editor, memmem over the text"),
                            timings);
    return 0;
}

// ---------------------------------------------------------------------------

int runReplaceAllBench(const QStringList& arguments, int runs)
{
    if (arguments.size() != 2 || !QFileInfo(arguments[0]).isFile()
        || !QStringList{"plain", "regex"}.contains(arguments[1])) {
        std::fprintf(stderr, "usage: quillforge-bench replace-all FILE plain|regex [-n RUNS]\n");
        return 2;
    }
    const QString path = QFileInfo(arguments[0]).absoluteFilePath();
    const bool regex = arguments[1] == QLatin1String("regex");
    DialogInput input;
    input.regex = regex;
    input.pattern = regex ? QStringLiteral("\\$([0-9A-Fa-f]+)\\b") : QStringLiteral("resultdef");
    input.replacement = regex ? QStringLiteral("0x$1") : QStringLiteral("resdef");
    const QStringList grepArguments = regex ? QStringList{"-oE", "\\$([0-9A-Fa-f]+)\\b", path}
                                            : QStringList{"-o", "resultdef", path};
    const QStringList sedArguments = regex ? QStringList{"-E", "s/\\$([0-9A-Fa-f]+)\\b/0x\\1/g", path}
                                           : QStringList{"s/resultdef/resdef/g", path};

    SearchSetup setup;
    if (!setup.open(path))
        return 1;
    QTemporaryDir work;
    const QString sedOutput = work.filePath(QStringLiteral("sed.out"));
    const int grepCount = int(runTool(QStringLiteral("grep"), grepArguments).count('\n'));
    const QByteArray original = setup.document.editorText;

    Bench::Timings timings;
    for (int i = -1; i < runs; ++i) {
        setup.editor->loadUtf8(original);
        setup.editor->repaint();
        QElapsedTimer confirmed;
        setup.queueDialog(input, &confirmed);
        setup.prompts.queueDialog([](QDialog& dialog) {
            dialog.findChild<QAbstractButton*>(QStringLiteral("btnReplaceAll"))->click();
            return dialog.result();
        });
        setup.controller->actSearchReplaceExecute();
        setup.editor->repaint();
        const double operation = double(confirmed.nsecsElapsed()) / 1e6;
        const double floor = Bench::timeMs([&] { runTool(QStringLiteral("sed"), sedArguments, sedOutput); });
        if (i >= 0) {
            timings.operation << operation;
            timings.baseline << floor;
        }
    }

    // The result of the last run: the count, the saved bytes, one undo.
    const int reached = setup.controller->lastRunCount();
    QFile sedFile(sedOutput);
    const QByteArray sedBytes = sedFile.open(QIODevice::ReadOnly) ? sedFile.readAll() : QByteArray();
    const QByteArray saved = DocumentFile::toFileBytes(setup.editor->utf8Text(), setup.document.format);
    setup.editor->undo();
    const bool undone = setup.editor->utf8Text() == original;
    std::printf("replace-all %s: %d occurrences (grep -o: %d), saved file %s sed's output, one undo %s\n",
                qPrintable(arguments[1]), reached, grepCount, saved == sedBytes ? "identical to" : "DIFFERS from",
                undone ? "restores the text" : "DOES NOT restore the text");
    if (reached != grepCount || saved != sedBytes || !undone || setup.prompts.pendingReplies() != 0)
        return fail("replace-all does not match grep and sed");
    Bench::printClosingLine(qPrintable(QStringLiteral("replace-all ") + arguments[1]), QStringLiteral("sed"), timings);
    return 0;
}

// ---------------------------------------------------------------------------

int runReplaceStepBench(const QStringList& arguments, int runs)
{
    if (arguments.size() != 1 || !QFileInfo(arguments[0]).isFile()) {
        std::fprintf(stderr, "usage: quillforge-bench replace-step FILE [-n RUNS]\n");
        return 2;
    }
    const QByteArray word = "begin";
    const QByteArray replacement = "BEGIN";
    constexpr int StepsPerPlace = 20;
    const QList<double> places{0.1, 0.5, 0.9};

    SearchSetup setup;
    if (!setup.open(arguments[0]))
        return 1;
    const QByteArray original = setup.document.editorText;

    QList<double> steps;
    for (int round = 0; round < std::max(1, runs / 3); ++round) {
        for (double place : places) {
            setup.editor->loadUtf8(original);
            setup.editor->setCaretPosition(qsizetype(original.size() * place));
            setup.editor->repaint();
            DialogInput input;
            input.pattern = QString::fromLatin1(word);
            input.replacement = QString::fromLatin1(replacement);
            input.fromCursor = true;
            setup.queueDialog(input);
            auto timer = std::make_shared<QElapsedTimer>();
            for (int step = 0; step <= StepsPerPlace; ++step) {
                const bool last = step == StepsPerPlace;
                setup.prompts.queueDialog([&setup, &steps, timer, last](QDialog& dialog) {
                    EditorTiming::paintToScreen(*setup.editor);
                    if (timer->isValid())
                        steps << double(timer->nsecsElapsed()) / 1e6;
                    dialog
                        .findChild<QAbstractButton*>(last ? QStringLiteral("btnCancel") : QStringLiteral("btnReplace"))
                        ->click();
                    timer->start();
                    return dialog.result();
                });
            }
            setup.controller->actSearchReplaceExecute();
        }
    }
    if (setup.prompts.pendingReplies() != 0)
        return fail("the replace run asked fewer questions than expected");

    // The editor's own replace-target and search-in-target for the same steps.
    QsciScintilla bare;
    bare.setUtf8(true);
    bare.resize(setup.editor->size());
    bare.show();
    EditorTiming::waitUntilExposed(bare);
    QList<double> floor;
    for (int round = 0; round < std::max(1, runs / 3); ++round) {
        for (double place : places) {
            bare.SendScintilla(QsciScintillaBase::SCI_SETTEXT, original.constData());
            bare.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
            const long length = bare.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
            auto search = [&](long from) {
                bare.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(from), length);
                return bare.SendScintilla(QsciScintillaBase::SCI_SEARCHINTARGET,
                                          static_cast<unsigned long>(word.size()), word.constData());
            };
            long at = search(long(length * place));
            for (int step = 0; step < StepsPerPlace && at >= 0; ++step) {
                floor << Bench::timeMs([&] {
                    bare.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(at),
                                       at + long(word.size()));
                    bare.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET,
                                       static_cast<unsigned long>(replacement.size()), replacement.constData());
                    at = search(at + long(replacement.size()));
                    bare.SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(at),
                                       at + long(word.size()));
                    bare.SendScintilla(QsciScintillaBase::SCI_SCROLLRANGE, static_cast<unsigned long>(at),
                                       at + long(word.size()));
                    EditorTiming::paintToScreen(bare);
                });
            }
        }
    }
    std::printf("replace-step: %lld steps at 10%%, 50%% and 90%% of the file, slowest %.1f ms\n",
                static_cast<long long>(steps.size()), *std::max_element(steps.begin(), steps.end()));
    Bench::Timings timings{steps, floor};
    Bench::printClosingLine("replace-step", QStringLiteral("editor's own replace and search"), timings);
    return 0;
}

const BenchRegistration findRegistration({"find", "FILE plain|regex forward|backward", &runFindBench});
const BenchRegistration replaceAllRegistration({"replace-all", "FILE plain|regex", &runReplaceAllBench});
const BenchRegistration replaceStepRegistration({"replace-step", "FILE", &runReplaceStepBench});

} // namespace
