/*
 * Reads the run-time library's ending from what a program wrote to standard error. readRunEnd
 * scans the decoded lines from the bottom for the last error or unhandled-exception line, checks
 * its number against the exit code, then collects the indented backtrace frames right under it.
 * userPlace walks those frames innermost first and resolves each printed file through userFile,
 * which tries the source folder, the open documents and a case-blind search in the folder.
 * RuntimeErrorTable and the TextTable turn a number into its meaning, and runEndMessages assembles
 * the separator and a line shaped like a compiler message.
 */
#include "compile/RunEnd.h"

#include "compile/CompilerMessages.h"
#include "i18n/TextTable.h"
#include "platform/FormatText.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

// One row of the table; several numbers may share the same key, as the device errors share
// "critique".
struct RuntimeErrorText {
    int number;
    MessageKey meaning;
};

// Every error number the run-time library of fpc 3.2 reports, with the key
// of its meaning in [erreur_exec]. The device errors of the old disk
// operating system share one text.
constexpr RuntimeErrorText RuntimeErrorTable[] = {
    {1, {"erreur_exec", "e1"}},         {2, {"erreur_exec", "e2"}},         {3, {"erreur_exec", "e3"}},
    {4, {"erreur_exec", "e4"}},         {5, {"erreur_exec", "e5"}},         {6, {"erreur_exec", "e6"}},
    {12, {"erreur_exec", "e12"}},       {15, {"erreur_exec", "e15"}},       {16, {"erreur_exec", "e16"}},
    {17, {"erreur_exec", "e17"}},       {18, {"erreur_exec", "e18"}},       {100, {"erreur_exec", "e100"}},
    {101, {"erreur_exec", "e101"}},     {102, {"erreur_exec", "e102"}},     {103, {"erreur_exec", "e103"}},
    {104, {"erreur_exec", "e104"}},     {105, {"erreur_exec", "e105"}},     {106, {"erreur_exec", "e106"}},
    {107, {"erreur_exec", "e107"}},     {150, {"erreur_exec", "critique"}}, {151, {"erreur_exec", "critique"}},
    {152, {"erreur_exec", "critique"}}, {154, {"erreur_exec", "critique"}}, {156, {"erreur_exec", "critique"}},
    {157, {"erreur_exec", "critique"}}, {158, {"erreur_exec", "critique"}}, {159, {"erreur_exec", "critique"}},
    {160, {"erreur_exec", "critique"}}, {161, {"erreur_exec", "critique"}}, {162, {"erreur_exec", "critique"}},
    {200, {"erreur_exec", "e200"}},     {201, {"erreur_exec", "e201"}},     {202, {"erreur_exec", "e202"}},
    {203, {"erreur_exec", "e203"}},     {204, {"erreur_exec", "e204"}},     {205, {"erreur_exec", "e205"}},
    {206, {"erreur_exec", "e206"}},     {207, {"erreur_exec", "e207"}},     {208, {"erreur_exec", "e208"}},
    {210, {"erreur_exec", "e210"}},     {211, {"erreur_exec", "e211"}},     {212, {"erreur_exec", "e212"}},
    {213, {"erreur_exec", "e213"}},     {214, {"erreur_exec", "e214"}},     {215, {"erreur_exec", "e215"}},
    {216, {"erreur_exec", "e216"}},     {217, {"erreur_exec", "e217"}},     {218, {"erreur_exec", "e218"}},
    {219, {"erreur_exec", "e219"}},     {220, {"erreur_exec", "e220"}},     {221, {"erreur_exec", "e221"}},
    {222, {"erreur_exec", "e222"}},     {223, {"erreur_exec", "e223"}},     {224, {"erreur_exec", "e224"}},
    {225, {"erreur_exec", "e225"}},     {227, {"erreur_exec", "e227"}},     {228, {"erreur_exec", "e228"}},
    {229, {"erreur_exec", "e229"}},     {230, {"erreur_exec", "e230"}},     {231, {"erreur_exec", "e231"}},
    {232, {"erreur_exec", "e232"}},     {233, {"erreur_exec", "e233"}},     {235, {"erreur_exec", "e235"}},
    {255, {"erreur_exec", "e255"}},
};

const QRegularExpression& errorLinePattern()
{
    // Anchored at both ends, so a line with other text around the phrase does not count; capture 1
    // is the decimal number.
    static const QRegularExpression pattern(QStringLiteral("^Runtime error (\\d+) at \\$[0-9A-Fa-f]+\\s*$"));
    return pattern;
}

const QRegularExpression& exceptionLinePattern()
{
    // Captures no number: readRunEnd gives this line error 217.
    static const QRegularExpression pattern(
        QStringLiteral("^An unhandled exception occurred at \\$[0-9A-Fa-f]+:?\\s*$"));
    return pattern;
}

// "  $0000000000401234  FUNC,  line 5 of rng.pas", or the address alone.
const QRegularExpression& framePattern()
{
    // A frame must start with white space. With line information, capture 1 is the function, 2 the
    // line and 3 the file, so the example above gives "FUNC", "5" and "rng.pas", the lazy match
    // leaving the comma out; otherwise capture 4 holds whatever follows the address, possibly
    // nothing.
    static const QRegularExpression pattern(
        QStringLiteral("^\\s+\\$[0-9A-Fa-f]+(?:\\s+(.*?),?\\s+line (\\d+) of (.+?)|\\s+(.*?))?\\s*$"));
    return pattern;
}

// An existing file named `name` (compared without regard to letter case)
// in `folder`.
QString fileInFolderIgnoringCase(const QString& folder, const QString& name)
{
    // Empty when the folder does not exist; if several entries differ only in case, the first in
    // the listing wins.
    const QDir dir(folder);
    if (!dir.exists())
        return {};
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.absoluteFilePath(entry);
    }
    return {};
}

// Resolves a printed file name in order: as a file on disk, then as an open document, then by a
// case-blind search in its folder; empty when none matches.
QString userFile(const QString& printed, const QString& sourceDir, const QStringList& openFiles)
{
    if (printed.isEmpty())
        return {};
    // sourceDir ends in "/", so concatenation is enough; cleanPath drops "." and ".." so the
    // comparisons with the cleaned open paths line up.
    const QString absolute = QDir::cleanPath(QDir::isAbsolutePath(printed) ? printed : sourceDir + printed);
    if (QFileInfo(absolute).isFile())
        return absolute;
    // With sourceDir "/src/" and "rng.pas" printed but not on disk, an open document
    // "/tmp/RNG.PAS" still matches through its file name.
    const bool bare = !printed.contains(u'/');
    for (const QString& open : openFiles) {
        const QString cleaned = QDir::cleanPath(open);
        if (cleaned.compare(absolute, Qt::CaseInsensitive) == 0)
            return cleaned;
        if (bare && Paths::fileNameOf(cleaned).compare(printed, Qt::CaseInsensitive) == 0)
            return cleaned;
    }
    return fileInFolderIgnoringCase(Paths::folderOf(absolute), Paths::fileNameOf(absolute));
}

} // namespace

std::optional<RuntimeErrorReport> readRunEnd(const QByteArray& errorOutput, int exitCode)
{
    // The output is decoded and split into lines the same way as the compiler's output.
    const QStringList lines = splitOutputLines(decodeCompilerOutput(errorOutput));
    // The library writes its ending last: the last such line is the one.
    qsizetype start = -1;
    RuntimeErrorReport report;
    // Walks up from the last line and stops at the first ending found; start stays -1 when there
    // is none.
    for (qsizetype i = lines.size() - 1; i >= 0 && start < 0; --i) {
        const QRegularExpressionMatch error = errorLinePattern().match(lines.at(i));
        if (error.hasMatch()) {
            report.number = error.captured(1).toInt();
            // The backtrace begins on the line right after the ending.
            start = i + 1;
        } else if (exceptionLinePattern().match(lines.at(i)).hasMatch()) {
            report.number = 217;
            start = i + 1;
            // A non-indented line under the exception line is its message; the frames below it are
            // indented.
            if (start < lines.size() && !lines.at(start).startsWith(u' ')) {
                report.exceptionText = lines.at(start).trimmed();
                ++start;
            }
        }
    }
    // The exit code is the number, as the shell keeps it (the low byte).
    if (start < 0 || (report.number & 0xFF) != exitCode)
        return std::nullopt;
    // Frames are read until the first line that is not one, so text after the backtrace is
    // ignored.
    for (qsizetype i = start; i < lines.size(); ++i) {
        const QRegularExpressionMatch frame = framePattern().match(lines.at(i));
        if (!frame.hasMatch())
            break;
        if (frame.hasCaptured(2))
            report.frames.append({frame.captured(1).trimmed(), frame.captured(3), frame.captured(2).toInt()});
        else
            report.frames.append({frame.captured(4).trimmed(), QString(), 0});
    }
    return report;
}

bool hasLineInformation(const RuntimeErrorReport& report)
{
    // False for a report with no frames.
    return std::any_of(report.frames.cbegin(), report.frames.cend(),
                       [](const BacktraceFrame& frame) { return frame.line > 0; });
}

std::optional<RunErrorPlace> userPlace(const RuntimeErrorReport& report, const QString& sourceDir,
                                       const QStringList& openFiles)
{
    // Frames are innermost first, so the deepest frame in a user file wins; frames of the library
    // resolve to no file and are skipped.
    for (const BacktraceFrame& frame : report.frames) {
        if (frame.line <= 0)
            continue;
        const QString path = userFile(frame.file, sourceDir, openFiles);
        if (!path.isEmpty())
            return RunErrorPlace{path, frame.line};
    }
    return std::nullopt;
}

bool isKnownRuntimeError(int number)
{
    // A linear scan of the table.
    return std::any_of(std::begin(RuntimeErrorTable), std::end(RuntimeErrorTable),
                       [number](const RuntimeErrorText& row) { return row.number == number; });
}

QString runtimeErrorMeaning(const TextTable& texts, int number)
{
    // The first row with the number gives the key; a number not in the table gets the "inconnue"
    // text.
    for (const RuntimeErrorText& row : RuntimeErrorTable) {
        if (row.number == number)
            return texts.value(row.meaning);
    }
    return texts.value({"erreur_exec", "inconnue"});
}

namespace {

QString errorText(const TextTable& texts, int number, const QString& meaning)
{
    // A translator's pattern that does not take two texts still shows both.
    return formatText(texts.value({"erreur_exec", "ligne"}), {QString::number(number), meaning})
        .value_or(QString::number(number) + QStringLiteral(" : ") + meaning);
}

} // namespace

QString runtimeErrorText(const TextTable& texts, int number)
{
    return errorText(texts, number, runtimeErrorMeaning(texts, number));
}

int runtimeErrorOfSignal(const QString& signalName)
{
    // Exact, case-sensitive names: SIGSEGV, SIGBUS and SIGILL all become 216.
    if (signalName == QLatin1String("SIGSEGV") || signalName == QLatin1String("SIGBUS")
        || signalName == QLatin1String("SIGILL"))
        return 216;
    if (signalName == QLatin1String("SIGFPE"))
        return 200;
    return 0;
}

QStringList runEndMessages(const TextTable& texts, const RuntimeErrorReport& report,
                           const std::optional<RunErrorPlace>& place)
{
    QString meaning = runtimeErrorMeaning(texts, report.number);
    // With exceptionText "E: msg" the meaning becomes "<meaning> (E: msg)".
    if (!report.exceptionText.isEmpty())
        meaning += QStringLiteral(" (%1)").arg(report.exceptionText);
    const QString error = errorText(texts, report.number, meaning);
    QString line;
    if (place)
        line = QStringLiteral("%1(%2,1) Error: %3").arg(Paths::fileNameOf(place->path)).arg(place->line).arg(error);
    else if (!hasLineInformation(report))
        line = error + u' ' + texts.value({"erreur_exec", "sans_ligne"});
    else
        line = error;
    // The separator comes first, then the single error line.
    return {texts.value({"erreur_exec", "separateur"}), line};
}
