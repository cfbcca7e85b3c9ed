// The resource compiler front-end that the IDE runs on a resource script
// (".rc"): it prints a banner of exactly 110 characters, then compiles the
// script named by its one argument into "<script without extension>.res"
// beside it with GNU windres. After the banner it prints nothing when the
// script compiles and the failing step's messages when it does not; the IDE
// tells success from failure by the length of the output alone.
//
// windres runs its C preprocessor through a shell command line that holds the
// input file's name, so a name holding "$(...)" or a quote would run as a
// command. The script therefore never reaches windres by name: this program
// preprocesses it (argv, no shell) and hands windres the result on its
// standard input, with "cat" as its preprocessor.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>
#include <cstring>

namespace {

constexpr char Banner[] =
    "Quillforge Resource Compiler 1.0 - turns resource scripts (.rc) into binary resources (.res) with GNU windres\n";
static_assert(sizeof(Banner) - 1 == 110, "the IDE relies on a banner of exactly 110 characters");

void print(const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

void printLine(const QString& text)
{
    print(text.toLocal8Bit() + '\n');
}

struct Tool {
    QString program;
    QStringList leadingArguments;
};

// The first of `names` found on PATH.
QString findOnPath(const QStringList& names)
{
    for (const QString& name : names) {
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

// A C preprocessor reading the script as C, as resource compilers do.
Tool findPreprocessor()
{
    const QStringList common{QStringLiteral("-xc"), QStringLiteral("-DRC_INVOKED")};
    if (const QString cpp = findOnPath({QStringLiteral("cpp")}); !cpp.isEmpty())
        return {cpp, common};
    if (const QString cc = findOnPath({QStringLiteral("gcc"), QStringLiteral("clang"), QStringLiteral("cc")});
        !cc.isEmpty())
        return {cc, QStringList{QStringLiteral("-E")} + common};
    return {};
}

struct StepResult {
    bool ok = false;
    QByteArray output;   // standard output
    QByteArray messages; // standard error (or both, when merged)
};

StepResult runStep(const Tool& tool, const QStringList& arguments, const QString& workingDir, const QByteArray& input,
                   bool mergeChannels)
{
    QProcess process;
    process.setWorkingDirectory(workingDir);
    process.setProcessChannelMode(mergeChannels ? QProcess::MergedChannels : QProcess::SeparateChannels);
    if (input.isNull())
        process.setStandardInputFile(QProcess::nullDevice());
    process.start(tool.program, tool.leadingArguments + arguments);
    StepResult result;
    if (!process.waitForStarted(-1)) {
        result.messages = (QStringLiteral("brcc32: cannot start ") + tool.program + QLatin1Char('\n')).toLocal8Bit();
        return result;
    }
    if (!input.isNull()) {
        process.write(input);
        process.closeWriteChannel();
    }
    process.waitForFinished(-1);
    result.output = process.readAllStandardOutput();
    result.messages = mergeChannels ? result.output : process.readAllStandardError();
    result.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return result;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    print(QByteArray(Banner));

    if (argc != 2) {
        printLine(QStringLiteral("usage: brcc32 SCRIPT.rc"));
        return 2;
    }
    const QFileInfo scriptInfo(QFile::decodeName(argv[1]));
    const QString script = scriptInfo.absoluteFilePath();
    if (!scriptInfo.isFile()) {
        printLine(QStringLiteral("brcc32: cannot open ") + script);
        return 1;
    }
    const QString folder = scriptInfo.absolutePath();
    QString resFile = script;
    const qsizetype dot = resFile.lastIndexOf(QLatin1Char('.'));
    if (dot > resFile.lastIndexOf(QLatin1Char('/')))
        resFile.truncate(dot);
    resFile += QStringLiteral(".res");

    const QString windres = findOnPath({QStringLiteral("x86_64-w64-mingw32-windres"),
                                        QStringLiteral("i686-w64-mingw32-windres"), QStringLiteral("windres")});
    if (windres.isEmpty()) {
        printLine(QStringLiteral("brcc32: GNU windres was not found "
                                 "(Debian package binutils-mingw-w64-x86-64)"));
        return 1;
    }
    const Tool preprocessor = findPreprocessor();
    if (preprocessor.program.isEmpty()) {
        printLine(QStringLiteral("brcc32: no C preprocessor was found (cpp or gcc; Debian package cpp)"));
        return 1;
    }

    // Quoted includes are found beside the script by the preprocessor itself;
    // "-I" adds the script's folder for angle-bracket includes too. The paths
    // are absolute, so none of them can be taken for a switch.
    const StepResult preprocessed = runStep(preprocessor, {QStringLiteral("-I"), folder, script}, folder, {}, false);
    if (!preprocessed.ok) {
        print(preprocessed.messages);
        return 1;
    }

    // windres finds the files the script names (icons, bitmaps) from its
    // working folder, the script's. The line markers of the preprocessed
    // text make its messages name the script and its lines.
    const Tool compiler{windres, {}};
    const QByteArray input = preprocessed.output.isNull() ? QByteArray("") : preprocessed.output;
    const StepResult compiled = runStep(compiler,
                                        {QStringLiteral("--preprocessor=cat"), QStringLiteral("--input-format=rc"),
                                         QStringLiteral("--output-format=res"), QStringLiteral("-o"), resFile},
                                        folder, input, true);
    if (!compiled.ok) {
        print(compiled.messages);
        return 1;
    }
    return 0;
}
