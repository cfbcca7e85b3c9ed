// The search cases, over a large file in a real editor with the search
// controller, the user's part in the dialogs played by a script. "find" and
// "replace-all" take any combination of plain|regex, case|nocase and
// forward|backward, the dialog's defaults (plain, nocase, forward) for the
// words left out:
//
// "find FILE [COMBINATION]": search next from the start to an identifier
// found only near the end (search previous from the end to one found only
// near the start), selection and repaint included, against a bare scan of
// the same text in a bare editor: memmem, a case-folded scan, or one PCRE2
// match with the same options. Target: 16 ms.
//
// "replace-all FILE [COMBINATION]": replace every "e" by "é", or every
// "([a-z])e" by "$1E" (several hundred thousand occurrences), answering "Oui
// pour &tous" at the first question, from OK to the repaint, against sed
// doing the same to the file. It checks the count against grep -o (-oi), the
// saved bytes against sed's output, and that one undo brings the text back.
// Target: 0.5 s.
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
#include <strings.h>

// PCRE2 needs the code unit width defined before its header; 8 selects the byte-oriented
// functions, so QByteArray UTF-8 data can be passed straight to pcre2_compile and pcre2_match.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace {

// What the script writes into the search or replace dialog. queueDialog maps each field to a named
// widget and always clears whole words and selected only.
struct DialogInput {
    QString pattern;
    QString replacement;
    bool regex = false;
    // Defaults to match case, unlike Combination; replace-step leaves it so, and so searches
    // "begin" with case matched.
    bool caseSensitive = true;
    // Only replace-step sets it, so that its search starts at the caret placed at 10%, 50% or 90%
    // of the file.
    bool fromCursor = false;
    bool backwards = false;
};

// One of the eight ways to search: plain or regular expression, with or
// without match case, forward or backward.
struct Combination {
    // The three defaults are the dialog's own (plain, nocase, forward), used for any word left
    // out.
    bool regex = false;
    bool caseSensitive = false;
    bool forward = true;

    // From the words after FILE; false on a word it does not know.
    bool read(const QStringList& words)
    {
        // Each word overrides its own setting, so a later word wins: "regex plain" gives plain. An
        // empty list keeps the defaults and returns true.
        for (const QString& word : words) {
            if (word == QLatin1String("plain") || word == QLatin1String("regex"))
                regex = word == QLatin1String("regex");
            else if (word == QLatin1String("case") || word == QLatin1String("nocase"))
                caseSensitive = word == QLatin1String("case");
            else if (word == QLatin1String("forward") || word == QLatin1String("backward"))
                forward = word == QLatin1String("forward");
            else
                return false;
        }
        return true;
    }
    QString name() const
    {
        // For example "regex nocase backward"; it is appended to the case name in every printed
        // line.
        return QStringLiteral("%1 %2 %3")
            .arg(regex ? "regex" : "plain", caseSensitive ? "case" : "nocase", forward ? "forward" : "backward");
    }
};

constexpr const char* CombinationUsage = "[plain|regex] [case|nocase] [forward|backward]";

// A window with one editor holding FILE and the search controller over it.
class SearchSetup {
public:
    // Builds the window, the editor and the controller in dependency order: the text table first,
    // then the document read, the editor shown and filled, and the controller last, because it
    // takes the slots, the prompts and m_texts.
    bool open(const QString& path)
    {
        // Passes m_texts, the temporary program folder's path with a trailing slash and "fr.lang";
        // the same m_texts is later handed to the controller.
        ApplyLanguage(nullptr, {}, m_texts, m_programDir.path() + QLatin1Char('/'), QStringLiteral("fr.lang"));
        QString error;
        // On a read error the message goes to stderr and the caller exits with 1.
        if (!DocumentFile::read(path, document, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return false;
        }
        window.resize(1000, 700);
        documents = std::make_unique<DocumentSlots>(&window);
        editor = documents->ActiveEditor();
        // The editor fills the 1000 by 700 window, so each case paints the same visible area.
        editor->setGeometry(0, 0, 1000, 700);
        window.show();
        // The text is loaded after show(); processEvents lets the pending show and layout work run
        // before any timing starts.
        editor->loadUtf8(document.editorText);
        QApplication::processEvents();
        SearchController::Hooks hooks;
        // The controller asks for the client area in screen coordinates, so the window's origin is
        // mapped to global.
        hooks.clientArea = [this] { return QRect(window.mapToGlobal(QPoint()), window.size()); };
        prompts.setParentWindow(&window);
        controller = std::make_unique<SearchController>(*documents, prompts, m_texts, hooks);
        return true;
    }

    // The search or replace dialog confirmed with `input`; `confirmed` is
    // started when OK is pressed.
    void queueDialog(const DialogInput& input, QElapsedTimer* confirmed = nullptr)
    {
        // The reply captures `input` by value and `confirmed` as a pointer; it runs later, when
        // the controller shows its dialog, so the timer must outlive that call.
        prompts.queueDialog([input, confirmed](QDialog& dialog) {
            auto setText = [&](const char* name, const QString& text) {
                // A widget missing by that name is skipped silently; setEditText puts the text in
                // the combo box's editable field.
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
            // Whole words and selected only are always off, so occurrence counts match grep -o and
            // the bare scans.
            setBox("cbSearchWholeWords", false);
            setBox("cbSearchSelectedOnly", false);
            dialog
                .findChild<QAbstractButton*>(input.backwards ? QStringLiteral("rgSearchDirectionBackward")
                                                             : QStringLiteral("rgSearchDirectionForward"))
                ->setChecked(true);
            // Started just before OK, so the measured time covers everything the dialog's
            // confirmation sets off.
            if (confirmed)
                confirmed->start();
            dialog.findChild<QAbstractButton*>(QStringLiteral("btnOK"))->click();
            // The dialog's result after the OK click goes back to whoever showed it.
            return dialog.result();
        });
    }

    // Holds editorText, which seeds the editor and resets it between rounds, and format, which
    // replace-all uses to build the saved bytes.
    LoadedDocument document;
    QWidget window;
    std::unique_ptr<DocumentSlots> documents;
    SlotEditor* editor = nullptr;
    ScriptedPrompts prompts;
    // Declared after documents and prompts, so it is destroyed before the objects it was built
    // over.
    std::unique_ptr<SearchController> controller;

private:
    // The temporary folder passed to ApplyLanguage as the program folder; it lives as long as the
    // setup.
    QTemporaryDir m_programDir;
    TextTable m_texts;
};

// ASCII identifier bytes only; any byte of 0x80 or above, as in UTF-8 letters, counts as a
// boundary.
bool isWordByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool wholeWordAt(const QByteArray& text, qsizetype at, qsizetype length)
{
    // Both text edges count as boundaries. Example: in "xbegin y", at 1 with length 5 fails
    // because 'x' precedes it.
    return (at == 0 || !isWordByte(text[at - 1])) && (at + length >= text.size() || !isWordByte(text[at + length]));
}

// An identifier of eight or more characters whose first occurrence lies in
// the last 5% of the text (forward), or whose last one lies in the first 5%
// (backward), as a whole word there; without match case, occurrences in any
// case count.
QByteArray pickTarget(const QByteArray& text, bool forward, bool caseSensitive)
{
    // Static, so the expression is compiled once; it matches identifiers of eight characters or
    // more.
    static const QRegularExpression identifier(QStringLiteral("[A-Za-z_][A-Za-z0-9_]{7,}"));
    const QByteArray folded = caseSensitive ? text : text.toLower();
    const qsizetype size = text.size();
    // Candidates come from the last or first 2% (size / 50); acceptance allows the last or first
    // 5% (size / 20). For 1,000,000 bytes forward: region 980,000 to 1,000,000, accepted if the
    // first occurrence is at 950,000 or later.
    const qsizetype from = forward ? size - size / 50 : 0;
    const QString region = QString::fromUtf8(text.mid(from, size / 50));
    for (QRegularExpressionMatchIterator it = identifier.globalMatch(region); it.hasNext();) {
        const QByteArray word = it.next().captured().toUtf8();
        const QByteArray key = caseSensitive ? word : word.toLower();
        // Without match case both sides are lowered, so an earlier occurrence in other case
        // disqualifies the word. `at` is never -1 here, since the word was taken from the text
        // itself.
        const qsizetype at = forward ? folded.indexOf(key) : folded.lastIndexOf(key);
        // The spelling returned is the one at `at` in the text, which can differ in case from the
        // candidate found in the region.
        if ((forward ? at >= size - size / 20 : at <= size / 20) && wholeWordAt(text, at, word.size()))
            return text.mid(at, word.size());
    }
    // Empty when no candidate qualifies; runFindBench then fails with a message.
    return QByteArray();
}

// One compiled PCRE2 expression with the engine's options, for the bare
// scans the regular-expression cases are measured against.
class BareRegex {
public:
    // UCP gives \b Unicode word rules, MULTILINE matches the editor's line anchors, and
    // MATCH_INVALID_UTF lets a match run over text with invalid UTF-8 rather than reject it.
    BareRegex(const QByteArray& pattern, bool caseSensitive)
    {
        int error = 0;
        PCRE2_SIZE offset = 0;
        uint32_t options = PCRE2_UTF | PCRE2_UCP | PCRE2_MULTILINE | PCRE2_MATCH_INVALID_UTF;
        if (!caseSensitive)
            options |= PCRE2_CASELESS;
        m_code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.constData()), PCRE2_SIZE(pattern.size()), options,
                               &error, &offset, nullptr);
        // JIT compilation makes pcre2_match use the compiled machine code when it is available.
        pcre2_jit_compile(m_code, PCRE2_JIT_COMPLETE);
        // Match data sized for the pattern's groups, reused by every find.
        m_data = pcre2_match_data_create_from_pattern(m_code, nullptr);
    }
    ~BareRegex()
    {
        pcre2_match_data_free(m_data);
        pcre2_code_free(m_code);
    }
    // The first match at or after `from`, or -1.
    qsizetype find(const char* text, qsizetype size, qsizetype from)
    {
        // Starts at byte offset `from` with no extra options; any negative return, no match or
        // error, becomes -1. ovector[0] is the match start.
        if (pcre2_match(m_code, reinterpret_cast<PCRE2_SPTR>(text), PCRE2_SIZE(size), PCRE2_SIZE(from), 0, m_data,
                        nullptr)
            < 0)
            return -1;
        return qsizetype(pcre2_get_ovector_pointer(m_data)[0]);
    }
    // The end offset of the last successful find; meaningful only after find returned 0 or more.
    qsizetype end() const { return qsizetype(pcre2_get_ovector_pointer(m_data)[1]); }

private:
    pcre2_code* m_code = nullptr;
    pcre2_match_data* m_data = nullptr;
};

// LC_ALL=C.UTF-8 makes grep and sed read the file as UTF-8 whatever the user's locale. With
// outputFile set, standard output goes to that file and the returned bytes are empty. It waits
// without a timeout.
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

// Prints the reason and returns 1, the case's failure exit code.
int fail(const char* what)
{
    std::fprintf(stderr, "quillforge-bench: %s\n", what);
    return 1;
}

// ---------------------------------------------------------------------------

int runFindBench(const QStringList& arguments, int runs)
{
    Combination combination;
    // A missing or non-file FILE, or an unknown combination word, gives usage and exit code 2.
    if (arguments.isEmpty() || !QFileInfo(arguments[0]).isFile() || !combination.read(arguments.mid(1))) {
        std::fprintf(stderr, "usage: quillforge-bench find FILE %s [-n RUNS]\n", CombinationUsage);
        return 2;
    }
    const bool regex = combination.regex;
    const bool forward = combination.forward;
    SearchSetup setup;
    if (!setup.open(arguments[0]))
        return 1;
    // Positions are measured in the editor's UTF-8 bytes, the same bytes the controller searches.
    const QByteArray text = setup.editor->utf8Text();
    const QByteArray word = pickTarget(text, forward, combination.caseSensitive);
    if (word.isEmpty())
        return fail("no identifier of the file's end (start) occurs only there");
    // Equals pickTarget's `at`: the text holds this exact spelling there, and any earlier exact
    // copy would also have been an earlier folded one.
    const qsizetype expected = forward ? text.indexOf(word) : text.lastIndexOf(word);
    DialogInput input;
    // \b on both sides makes the regex find whole words only; identifier characters need no
    // escaping.
    input.pattern = regex ? QStringLiteral("\\b") + QString::fromUtf8(word) + QStringLiteral("\\b")
                          : QString::fromUtf8(word);
    input.regex = regex;
    input.caseSensitive = combination.caseSensitive;
    setup.queueDialog(input);
    // One search through the dialog records the pattern and options; the timed rounds use next or
    // previous, and the final check expects exactly this one dialog asked.
    setup.controller->actSearchExecute();
    const QString name = QStringLiteral("find ") + combination.name();
    std::printf("%s: \"%s\", %s at byte %lld of %lld\n", qPrintable(name), qPrintable(input.pattern),
                forward ? "first" : "last", static_cast<long long>(expected), static_cast<long long>(text.size()));

    // The floor: a bare editor holding the same text, scanned raw, selecting
    // and showing the same occurrence.
    const qsizetype size = text.size();
    // A bare editor of the same size and text, so the floor pays for the same selection, scroll
    // and paint.
    QsciScintilla bare;
    bare.setUtf8(true);
    bare.resize(setup.editor->size());
    bare.show();
    QApplication::processEvents();
    bare.SendScintilla(QsciScintillaBase::SCI_SETTEXT, text.constData());
    // Compiled outside the timing, like the program's own expression before the rounds.
    BareRegex bareRegex(input.pattern.toUtf8(), combination.caseSensitive);
    const QByteArray lowerWord = word.toLower();
    qsizetype baselineFound = -1;
    auto baseline = [&] {
        // The editor's buffer ends with a NUL byte.
        const char* data = reinterpret_cast<const char*>(
            bare.SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
        const auto n = std::size_t(word.size());
        baselineFound = -1;
        // Forward takes one match from 0. Backward walks every match, resuming at the end of each
        // and keeping the last, since PCRE2 has no reverse scan.
        if (regex) {
            for (qsizetype at = bareRegex.find(data, size, 0); at >= 0;
                 at = forward ? -1 : bareRegex.find(data, size, bareRegex.end())) {
                baselineFound = at;
            }
        } else if (forward && combination.caseSensitive) {
            // memmem returns the first exact occurrence or null.
            const void* at = memmem(data, std::size_t(size), word.constData(), n);
            baselineFound = at ? static_cast<const char*>(at) - data : -1;
        } else if (forward) {
            // strcasestr needs the text NUL-terminated, which the comment above provides, and
            // folds ASCII case.
            const char* at = strcasestr(data, word.constData());
            baselineFound = at ? at - data : -1;
        } else if (combination.caseSensitive) {
            // memrchr finds the last copy of the first byte before `end`; on a mismatch `end`
            // moves to it, so the next look is strictly earlier. Example: word "abc", a last 'a'
            // at 90 followed by "ax" retries below 90.
            for (qsizetype end = size; end > 0;) {
                const void* at = memrchr(data, word[0], std::size_t(end));
                if (!at)
                    break;
                end = static_cast<const char*>(at) - data;
                if (end + qsizetype(n) <= size && std::memcmp(data + end, word.constData(), n) == 0) {
                    baselineFound = end;
                    break;
                }
            }
        } else {
            // The first letter in either case, then the rest folded.
            const char first = lowerWord[0];
            // Starts at size - n so a whole word fits. Setting bit 0x20 folds an ASCII capital:
            // 'B' 0x42 becomes 'b' 0x62.
            for (qsizetype at = size - qsizetype(n); at >= 0; --at) {
                if ((data[at] | 0x20) == first && strncasecmp(data + at, lowerWord.constData(), n) == 0) {
                    baselineFound = at;
                    break;
                }
            }
        }
        // Select and scroll to the found occurrence, then repaint, the same visible work the
        // program does.
        const auto from = static_cast<unsigned long>(baselineFound);
        const long to = long(baselineFound + word.size());
        bare.SendScintilla(QsciScintillaBase::SCI_SETSEL, from, to);
        bare.SendScintilla(QsciScintillaBase::SCI_SCROLLRANGE, from, to);
        bare.repaint();
    };

    // The program's own search alone: snapshot and engine.
    QList<double> engineOnly;
    // Times only the engine: a fresh snapshot and one findNext over the whole text, its result not
    // used.
    SearchRequest request;
    request.pattern = input.pattern;
    request.regularExpression = regex;
    request.caseSensitive = combination.caseSensitive;
    for (int i = 0; i < runs; ++i) {
        engineOnly << Bench::timeMs([&] {
            std::unique_ptr<SearchEngine> engine = SearchEngine::create(request, setup.editor->utf8Text(), nullptr);
            engine->findNext(TextRange{0, size}, forward ? SearchDirection::Forward : SearchDirection::Backward);
        });
    }

    Bench::Timings timings;
    bool right = true;
    // Round -1 warms up caches and layout; only rounds 0 to runs - 1 are recorded.
    for (int i = -1; i < runs; ++i) {
        // The caret goes back to the start (end) each round, outside the timing, so every search
        // crosses the same span.
        setup.editor->setCaretPosition(forward ? 0 : size);
        setup.editor->repaint();
        const double operation = Bench::timeMs([&] {
            forward ? setup.controller->actSearchNextExecute() : setup.controller->actSearchPrevExecute();
            setup.editor->repaint();
        });
        // Once any round selects elsewhere, `right` stays false.
        right = right && setup.editor->selectionRange().start == expected;
        bare.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(forward ? 0 : size));
        bare.repaint();
        const double floor = Bench::timeMs(baseline);
        if (i >= 0) { // the first round warms up
            timings.operation << operation;
            timings.baseline << floor;
        }
    }
    // Fails unless every round selected the expected byte, the baseline found the same one, and
    // only one dialog was asked.
    if (!right || baselineFound != expected || setup.prompts.asked().size() != 1)
        return fail("the search did not select the expected occurrence");
    std::printf("%s: the search itself (snapshot and engine) %.1f ms, median of %d\n", qPrintable(name),
                Bench::median(engineOnly), runs);
    const QString floorName = regex ? QStringLiteral("bare editor, one PCRE2 match over the text")
        : combination.caseSensitive ? QStringLiteral("bare editor, memmem over the text")
                                    : QStringLiteral("bare editor, case-folded scan of the text");
    Bench::printClosingLine(qPrintable(name), floorName, timings);
    return 0;
}

// ---------------------------------------------------------------------------

int runReplaceAllBench(const QStringList& arguments, int runs)
{
    Combination combination;
    if (arguments.isEmpty() || !QFileInfo(arguments[0]).isFile() || !combination.read(arguments.mid(1))) {
        std::fprintf(stderr, "usage: quillforge-bench replace-all FILE %s [-n RUNS]\n", CombinationUsage);
        return 2;
    }
    // An absolute path, so grep and sed get the same file whatever their working directory.
    const QString path = QFileInfo(arguments[0]).absoluteFilePath();
    const bool regex = combination.regex;
    DialogInput input;
    input.regex = regex;
    input.caseSensitive = combination.caseSensitive;
    input.backwards = !combination.forward;
    // Example: "begin" becomes "bEgin" with the regex, "bégin" in plain mode.
    input.pattern = regex ? QStringLiteral("([a-z])e") : QStringLiteral("e");
    input.replacement = regex ? QStringLiteral("$1E") : QStringLiteral("é");
    // -o prints each match on its own line, so counting newlines counts occurrences: "-oE" for
    // case regex, "-oiF" for nocase plain.
    const QString grepOptions = QStringLiteral("-o") + (combination.caseSensitive ? "" : "i") + (regex ? "E" : "F");
    const QString sedFlags = combination.caseSensitive ? QStringLiteral("g") : QStringLiteral("gI");
    const QStringList grepArguments{grepOptions, input.pattern, path};
    // Without -i, sed writes to standard output, which runTool sends to sed.out, leaving the input
    // file unchanged.
    const QStringList sedArguments = regex ? QStringList{"-E", "s/([a-z])e/\\1E/" + sedFlags, path}
                                           : QStringList{"s/e/é/" + sedFlags, path};

    SearchSetup setup;
    if (!setup.open(path))
        return 1;
    QTemporaryDir work;
    const QString sedOutput = work.filePath(QStringLiteral("sed.out"));
    // Counted once from the unchanged file; every round starts from the same text.
    const int grepCount = int(runTool(QStringLiteral("grep"), grepArguments).count('\n'));
    const QByteArray original = setup.document.editorText;

    Bench::Timings timings;
    for (int i = -1; i < runs; ++i) {
        // Each round starts from the original text, so every run replaces the same occurrences.
        setup.editor->loadUtf8(original);
        setup.editor->repaint();
        QElapsedTimer confirmed;
        setup.queueDialog(input, &confirmed);
        // The second reply answers the first confirmation question with replace all, the "Oui pour
        // &tous" button.
        setup.prompts.queueDialog([](QDialog& dialog) {
            dialog.findChild<QAbstractButton*>(QStringLiteral("btnReplaceAll"))->click();
            return dialog.result();
        });
        setup.controller->actSearchReplaceExecute();
        setup.editor->repaint();
        // Read after the repaint, so the time runs from OK to the pixels.
        const double operation = double(confirmed.nsecsElapsed()) / 1e6;
        // The floor includes sed's process start as well as its work.
        const double floor = Bench::timeMs([&] { runTool(QStringLiteral("sed"), sedArguments, sedOutput); });
        if (i >= 0) {
            timings.operation << operation;
            timings.baseline << floor;
        }
    }

    // The result of the last run: the count, the saved bytes, one undo.
    const QString name = QStringLiteral("replace-all ") + combination.name();
    // The count, saved bytes and undo checked below all come from the last round.
    const int reached = setup.controller->lastRunCount();
    QFile sedFile(sedOutput);
    const QByteArray sedBytes = sedFile.open(QIODevice::ReadOnly) ? sedFile.readAll() : QByteArray();
    // The editor's bytes turned back into file bytes with the loaded format, compared byte for
    // byte with sed's output.
    const QByteArray saved = DocumentFile::toFileBytes(setup.editor->utf8Text(), setup.document.format);
    // A single undo must restore the whole replacement, so replace all must be one undo step.
    setup.editor->undo();
    const bool undone = setup.editor->utf8Text() == original;
    std::printf("%s: \"%s\" by \"%s\", %d occurrences (grep %s: %d), saved file %s sed's output, one undo %s\n",
                qPrintable(name), qPrintable(input.pattern), qPrintable(input.replacement), reached,
                qPrintable(grepOptions), grepCount, saved == sedBytes ? "identical to" : "DIFFERS from",
                undone ? "restores the text" : "DOES NOT restore the text");
    // Leftover replies mean a round asked fewer questions than the two it was scripted for.
    if (reached != grepCount || saved != sedBytes || !undone || setup.prompts.pendingReplies() != 0)
        return fail("replace-all does not match grep and sed");
    Bench::printClosingLine(qPrintable(name), QStringLiteral("sed"), timings);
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
    // 21 replies per place: the first question is untimed, then 20 timed steps, the last answered
    // by Cancel.
    constexpr int StepsPerPlace = 20;
    const QList<double> places{0.1, 0.5, 0.9};

    SearchSetup setup;
    if (!setup.open(arguments[0]))
        return 1;
    const QByteArray original = setup.document.editorText;

    QList<double> steps;
    // max(1, runs / 3) rounds over three places; with runs 10, 3 rounds make 9 runs and 180 timed
    // steps.
    for (int round = 0; round < std::max(1, runs / 3); ++round) {
        for (double place : places) {
            setup.editor->loadUtf8(original);
            // Example: 2,000,000 bytes at 0.5 puts the caret at byte 1,000,000.
            setup.editor->setCaretPosition(qsizetype(original.size() * place));
            setup.editor->repaint();
            DialogInput input;
            input.pattern = QString::fromLatin1(word);
            input.replacement = QString::fromLatin1(replacement);
            input.fromCursor = true;
            setup.queueDialog(input);
            // Shared so every queued reply of this place uses one timer that outlives this scope;
            // it is invalid until the first reply starts it, so the first question is not timed.
            auto timer = std::make_shared<QElapsedTimer>();
            for (int step = 0; step <= StepsPerPlace; ++step) {
                const bool last = step == StepsPerPlace;
                setup.prompts.queueDialog([&setup, &steps, timer, last](QDialog& dialog) {
                    // Painting before reading the time makes the step end at the editor's pixels,
                    // not at the question's arrival.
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
            // Runs the whole chain: each reply answers one question, and the controller shows the
            // next.
            setup.controller->actSearchReplaceExecute();
        }
    }
    // Leftover replies mean fewer than 21 questions came, as when the file ran out of occurrences.
    if (setup.prompts.pendingReplies() != 0)
        return fail("the replace run asked fewer questions than expected");

    // The editor's own replace-target and search-in-target for the same steps.
    QsciScintilla bare;
    bare.setUtf8(true);
    bare.resize(setup.editor->size());
    bare.show();
    // Waits for the window to be exposed so the first paint counts like the others.
    EditorTiming::waitUntilExposed(bare);
    QList<double> floor;
    for (int round = 0; round < std::max(1, runs / 3); ++round) {
        for (double place : places) {
            bare.SendScintilla(QsciScintillaBase::SCI_SETTEXT, original.constData());
            // Each place drops the undo history, so undo growth does not carry over between
            // places.
            bare.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
            const long length = bare.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
            // Searches from `from` to the document's end with the editor's search flags left as
            // they are; the result is the match position or -1.
            auto search = [&](long from) {
                bare.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(from), length);
                return bare.SendScintilla(QsciScintillaBase::SCI_SEARCHINTARGET,
                                          static_cast<unsigned long>(word.size()), word.constData());
            };
            // The first occurrence at the place is found outside the timing, matching the untimed
            // first question.
            long at = search(long(length * place));
            // Stops early if no occurrence remains.
            for (int step = 0; step < StepsPerPlace && at >= 0; ++step) {
                floor << Bench::timeMs([&] {
                    bare.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(at),
                                       at + long(word.size()));
                    bare.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET,
                                       static_cast<unsigned long>(replacement.size()), replacement.constData());
                    // "BEGIN" is as long as "begin", so later positions do not move; with a match
                    // at 1000, the next search starts at 1005.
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

// Each registration pairs a case name and its argument text with the function that runs it.
const BenchRegistration findRegistration({"find", "FILE [plain|regex] [case|nocase] [forward|backward]",
                                          &runFindBench});
const BenchRegistration replaceAllRegistration({"replace-all", "FILE [plain|regex] [case|nocase] [forward|backward]",
                                                &runReplaceAllBench});
const BenchRegistration replaceStepRegistration({"replace-step", "FILE", &runReplaceStepBench});

} // namespace
