#include "debug/DebugSession.h"

#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <memory>
#include <sys/types.h>
#include <utility>

namespace {

// The run-time library's entry for range, I/O and other run-time errors,
// whose first argument is the error's number. Under gdb these errors would
// otherwise only end the program.
const QByteArray RuntimeErrorEntry = QByteArrayLiteral("SYSTEM_$$_HANDLEERRORADDRFRAME$LONGINT$POINTER$POINTER");

// How long gdb may take to answer its first commands, and to leave when
// asked, before it counts as lost.
constexpr int StartTimeoutMs = 20000;
constexpr int ExitTimeoutMs = 3000;
constexpr int LogLinesKept = 12;

QByteArray frameOptions(int frameLevel)
{
    return QByteArrayLiteral(" --thread 1 --frame ") + QByteArray::number(frameLevel);
}

QString errorMessage(const MiRecord& result)
{
    return result.results.text("msg");
}

bool isDone(const MiRecord& result)
{
    return result.className == "done" || result.className == "running" || result.className == "connected";
}

// The answer to a question gdb can no longer answer.
MiRecord goneRecord()
{
    MiRecord record;
    readMiRecord(R"(^error,msg="gdb has ended")", record);
    return record;
}

QString samePath(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

} // namespace

DebugSession::DebugSession(QObject* parent)
    : QObject(parent)
{
}

DebugSession::~DebugSession()
{
    m_finished = true;
    if (m_gdb) {
        m_gdb->disconnect(this);
        if (m_gdb->state() != QProcess::NotRunning) {
            m_gdb->kill();
            m_gdb->waitForFinished(2000);
        }
    }
    killProgram();
}

bool DebugSession::isGdbRunning() const
{
    return m_gdb && m_gdb->state() != QProcess::NotRunning;
}

void DebugSession::start(const StartOptions& options)
{
    m_executable = options.executable;
    m_gdb = new QProcess(this);
    m_gdb->setProgram(options.gdbProgram);
    // No start-up files of the user's, no questions about downloading debug
    // information, and the machine interface.
    m_gdb->setArguments({QStringLiteral("-q"), QStringLiteral("-nx"), QStringLiteral("-iex"),
                         QStringLiteral("set debuginfod enabled off"), QStringLiteral("--interpreter=mi3")});
    m_gdb->setWorkingDirectory(options.workingDir);
    m_gdb->setProcessChannelMode(QProcess::SeparateChannels);

    connect(m_gdb, &QProcess::started, this, [this] { m_gdbPid = m_gdb->processId(); });
    connect(m_gdb, &QProcess::readyReadStandardOutput, this, &DebugSession::readOutput);
    connect(m_gdb, &QProcess::readyReadStandardError, this, [this] {
        const QStringList lines = QString::fromUtf8(m_gdb->readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
        m_log.append(lines);
        while (m_log.size() > LogLinesKept)
            m_log.removeFirst();
    });
    connect(m_gdb, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish(EndReason::NotFound, m_gdb->errorString());
    });
    connect(m_gdb, &QProcess::finished, this, [this] {
        readOutput();
        if (m_ending)
            finish(EndReason::AsAsked);
        else
            finish(EndReason::Died, m_log.join(QString()).trimmed());
    });

    m_startTimer = new QTimer(this);
    m_startTimer->setSingleShot(true);
    connect(m_startTimer, &QTimer::timeout, this, [this] {
        if (!m_ready)
            finish(EndReason::NoAnswer);
    });
    m_exitTimer = new QTimer(this);
    m_exitTimer->setSingleShot(true);
    connect(m_exitTimer, &QTimer::timeout, this, [this] {
        if (isGdbRunning())
            m_gdb->kill();
    });

    m_gdb->start();
    m_startTimer->start(StartTimeoutMs);

    // Written at once; the process takes them when it runs. Questions are
    // answered before they are asked, and nothing pauses or wraps output.
    for (const char* setting : {"confirm off", "pagination off", "width 0", "height 0", "breakpoint pending off",
                                "print elements 1000", "print repeats unlimited", "print address on"})
        execute(QByteArrayLiteral("-gdb-set ") + setting);
    // Without asynchronous mode nothing could be asked of gdb while the
    // program runs, not even to stop it; it must be set before running.
    execute(QByteArrayLiteral("-gdb-set mi-async on"));
    send(QByteArrayLiteral("-file-exec-and-symbols ") + miQuoted(options.executable),
         [this](const MiRecord& result, const QString&) {
             if (!isDone(result))
                 finish(EndReason::NoProgram, errorMessage(result));
         });
    if (!options.terminal.isEmpty())
        execute(QByteArrayLiteral("-inferior-tty-set ") + miQuoted(options.terminal));
    // gdb starts the program through a shell unless told otherwise; without
    // one it splits the argument line at blanks and takes every other
    // character as it is. So words without blanks go that way, and only
    // words that hold a blank (or are empty) need the shell, each in single
    // quotes, where the shell reads nothing but the quotes.
    const QStringList& arguments = options.arguments;
    const bool needsQuotes = std::any_of(arguments.cbegin(), arguments.cend(), [](const QString& argument) {
        return argument.isEmpty()
            || std::any_of(argument.cbegin(), argument.cend(), [](QChar c) { return c.isSpace(); });
    });
    if (!arguments.isEmpty() && !needsQuotes)
        execute(QByteArrayLiteral("-gdb-set startup-with-shell off"));
    if (!arguments.isEmpty()) {
        // gdb takes this command's text as it stands, without reading MI
        // quotes in it.
        QByteArray command = QByteArrayLiteral("-exec-arguments");
        for (const QString& argument : arguments) {
            QByteArray word = argument.toLocal8Bit();
            if (needsQuotes)
                word = '\'' + word.replace('\'', "'\\''") + '\'';
            command += ' ' + word;
        }
        execute(command);
    }
    send(QByteArrayLiteral("-break-insert ") + RuntimeErrorEntry, [this](const MiRecord& result, const QString&) {
        // A run-time library without that entry only means such errors are
        // not caught: nothing to tell.
        if (isDone(result))
            m_runtimeErrorBreakpoint = readPlacedBreakpoint(result.results).number;
    });
    send(QByteArrayLiteral("-gdb-show version"), [this](const MiRecord&, const QString&) {
        if (m_finished)
            return;
        m_ready = true;
        m_startTimer->stop();
        emit ready();
    });
}

void DebugSession::execute(const QByteArray& command)
{
    send(command);
}

int DebugSession::send(const QByteArray& command, Reply reply)
{
    const int token = m_nextToken++;
    if (!m_gdb || m_finished || m_ending)
        return token;
    m_replies.emplace(token, Awaited{std::move(reply), false});
    m_gdb->write(QByteArray::number(token) + command + '\n');
    return token;
}

void DebugSession::ask(const QByteArray& command, Reply reply)
{
    if (!m_gdb || m_finished || m_ending) {
        QTimer::singleShot(0, this, [reply = std::move(reply)] { reply(goneRecord(), QString()); });
        return;
    }
    const int token = send(command);
    m_replies[token] = Awaited{std::move(reply), true};
}

void DebugSession::dropReplies()
{
    std::vector<Reply> questions;
    for (auto& [token, awaited] : m_replies) {
        if (awaited.isQuestion && awaited.reply)
            questions.push_back(std::move(awaited.reply));
    }
    m_replies.clear();
    if (questions.empty())
        return;
    QTimer::singleShot(0, this, [questions = std::move(questions)] {
        const MiRecord gone = goneRecord();
        for (const Reply& reply : questions)
            reply(gone, QString());
    });
}

void DebugSession::readOutput()
{
    if (!m_gdb)
        return;
    while (!m_finished && m_gdb->canReadLine()) {
        QByteArray line = m_gdb->readLine();
        line.chop(line.endsWith('\n') ? 1 : 0);
        if (line.trimmed().isEmpty())
            continue;
        MiRecord record;
        if (!readMiRecord(line, record)) {
            finish(EndReason::Garbage, QString::fromUtf8(line.left(200)));
            return;
        }
        handleRecord(record);
    }
}

void DebugSession::handleRecord(const MiRecord& record)
{
    switch (record.type) {
    case MiRecord::Type::Result: {
        const auto found = m_replies.find(int(record.token));
        if (record.className == "running")
            m_programRunning = true;
        if (found == m_replies.end()) {
            m_console.clear();
            return;
        }
        Reply reply = std::move(found->second.reply);
        m_replies.erase(found);
        const QString console = std::exchange(m_console, QString());
        if (reply)
            reply(record, console);
        return;
    }
    case MiRecord::Type::ConsoleStream:
        m_console += QString::fromUtf8(record.stream);
        return;
    case MiRecord::Type::LogStream:
        m_log.append(QString::fromUtf8(record.stream));
        while (m_log.size() > LogLinesKept)
            m_log.removeFirst();
        return;
    case MiRecord::Type::TargetStream:
    case MiRecord::Type::StatusAsync:
    case MiRecord::Type::Prompt:
        return;
    case MiRecord::Type::ExecAsync:
        if (record.className == "running") {
            m_programRunning = true;
            emit running();
        } else if (record.className == "stopped") {
            handleStopped(record);
        }
        return;
    case MiRecord::Type::NotifyAsync:
        if (record.className == "thread-group-started") {
            m_programPid = record.results.text("pid").toLongLong();
            m_programExited = false;
        } else if (record.className == "thread-group-exited") {
            m_programExited = true;
            m_programRunning = false;
        }
        return;
    }
}

void DebugSession::handleStopped(const MiRecord& record)
{
    m_programRunning = false;
    StopEvent event = readStopEvent(record.results);
    if (event.reason == StopEvent::Reason::Exited)
        m_programExited = true;
    if (event.reason != StopEvent::Reason::Breakpoint || event.breakpoint != m_runtimeErrorBreakpoint
        || m_runtimeErrorBreakpoint < 0) {
        emit stopped(event);
        return;
    }
    // Stopped in the run-time library's error entry: its first argument,
    // still in its register, is the error's number.
    send(QByteArrayLiteral("-data-evaluate-expression --thread 1 --frame 0 $edi"),
         [this, event](const MiRecord& result, const QString&) mutable {
             event.reason = StopEvent::Reason::RuntimeError;
             event.breakpoint = -1;
             event.runtimeError = isDone(result) ? result.results.text("value").toInt() : 0;
             emit stopped(event);
         });
}

void DebugSession::insertBreakpoint(const QString& file, int line, bool temporary,
                                    std::function<void(const PlacedBreakpoint&, const QString&)> done)
{
    const QString location = file + u':' + QString::number(line);
    QByteArray command = QByteArrayLiteral("-break-insert ");
    if (temporary)
        command += "-t ";
    send(command + miQuoted(location), [done = std::move(done)](const MiRecord& result, const QString&) {
        if (!done)
            return;
        if (isDone(result))
            done(readPlacedBreakpoint(result.results), QString());
        else
            done(PlacedBreakpoint{}, errorMessage(result));
    });
}

void DebugSession::deleteBreakpoint(int number)
{
    if (number > 0)
        execute(QByteArrayLiteral("-break-delete ") + QByteArray::number(number));
}

void DebugSession::run(bool stopAtStart)
{
    send(stopAtStart ? QByteArrayLiteral("-exec-run --start") : QByteArrayLiteral("-exec-run"), reportFailure());
}

DebugSession::Reply DebugSession::reportFailure()
{
    return [this](const MiRecord& result, const QString&) {
        if (!isDone(result))
            emit commandFailed(errorMessage(result));
    };
}

void DebugSession::resume()
{
    send(QByteArrayLiteral("-exec-continue"), reportFailure());
}

void DebugSession::stepInto()
{
    send(QByteArrayLiteral("-exec-step"), reportFailure());
}

void DebugSession::stepOver()
{
    send(QByteArrayLiteral("-exec-next"), reportFailure());
}

void DebugSession::stepOut()
{
    send(QByteArrayLiteral("-exec-finish"), reportFailure());
}

void DebugSession::interrupt()
{
    execute(QByteArrayLiteral("-exec-interrupt"));
}

void DebugSession::listFrames(std::function<void(const QList<SourceFrame>&)> done)
{
    send(QByteArrayLiteral("-stack-list-frames --thread 1"),
         [done = std::move(done)](const MiRecord& result, const QString&) {
             QList<SourceFrame> frames;
             if (const MiValue* stack = result.results.field("stack")) {
                 for (const MiResult& entry : stack->entries())
                     frames.append(readFrame(entry.value));
             }
             done(frames);
         });
}

void DebugSession::listVariables(int frameLevel, const QString& function,
                                 std::function<void(const QList<FrameVariable>&)> done)
{
    // Values in full: asking for the simple ones makes gdb print the types
    // of arrays, which crashes it for arrays without a type name.
    ask(QByteArrayLiteral("-stack-list-variables") + frameOptions(frameLevel) + " --all-values",
        [done = std::move(done), function](const MiRecord& result, const QString&) {
            done(readFrameVariables(result.results, function));
        });
}

void DebugSession::evaluate(const QString& expression, int frameLevel, std::function<void(const Evaluation&)> done)
{
    ask(QByteArrayLiteral("-data-evaluate-expression") + frameOptions(frameLevel) + ' ' + miQuoted(expression),
        [done = std::move(done)](const MiRecord& result, const QString&) {
            Evaluation evaluation;
            if (isDone(result))
                evaluation.value = result.results.text("value");
            else
                evaluation.error = errorMessage(result);
            done(evaluation);
        });
}

void DebugSession::cTypes(const QStringList& expressions, int frameLevel, std::function<void(const QStringList&)> done)
{
    auto types = std::make_shared<QStringList>();
    execute(QByteArrayLiteral("-gdb-set language c"));
    for (const QString& expression : expressions) {
        send(QByteArrayLiteral("-interpreter-exec") + frameOptions(frameLevel) + " console "
                 + miQuoted(QStringLiteral("whatis ") + expression),
             [types](const MiRecord& result, const QString& console) {
                 QString type;
                 if (isDone(result)) {
                     for (const QString& line : console.split(u'\n')) {
                         if (line.startsWith(QLatin1String("type = ")))
                             type = line.mid(7).trimmed();
                     }
                 }
                 types->append(type);
             });
    }
    ask(QByteArrayLiteral("-gdb-set language auto"),
        [types, done = std::move(done)](const MiRecord&, const QString&) { done(*types); });
}

void DebugSession::globalVariables(const QString& sourceFile, std::function<void(const QList<GlobalVariable>&)> done)
{
    // Listed in C terms: listing them as Pascal prints the types of arrays,
    // which crashes gdb for arrays without a type name.
    execute(QByteArrayLiteral("-gdb-set language c"));
    auto symbols = std::make_shared<QList<GlobalVariable>>();
    send(QByteArrayLiteral("-symbol-info-variables"),
         [symbols, wanted = samePath(sourceFile)](const MiRecord& result, const QString&) {
             const MiValue* all = result.results.field("symbols");
             const MiValue* debug = all ? all->field("debug") : nullptr;
             if (!debug)
                 return;
             for (const MiResult& file : debug->entries()) {
                 if (samePath(file.value.text("fullname")) != wanted)
                     continue;
                 if (const MiValue* list = file.value.field("symbols")) {
                     for (const MiResult& symbol : list->entries()) {
                         // The compiler's own symbols (typed constants' data,
                         // class tables) have a "$" in their names.
                         const QString name = symbol.value.text("name");
                         if (!name.contains(u'$'))
                             symbols->append({name, symbol.value.text("type")});
                     }
                 }
             }
         });
    ask(QByteArrayLiteral("-gdb-set language auto"),
        [symbols, done = std::move(done)](const MiRecord&, const QString&) { done(*symbols); });
}

void DebugSession::end()
{
    if (m_finished)
        return;
    if (!isGdbRunning()) {
        m_ending = true;
        finish(EndReason::AsAsked);
        return;
    }
    if (m_ending)
        return;
    m_ending = true;
    dropReplies();
    // gdb kills the program as it leaves.
    m_gdb->write(QByteArrayLiteral("-gdb-exit\n"));
    m_exitTimer->start(ExitTimeoutMs);
}

void DebugSession::kill()
{
    m_ending = true;
    if (isGdbRunning()) {
        m_gdb->kill();
        m_gdb->waitForFinished(2000);
    }
    finish(EndReason::AsAsked);
}

void DebugSession::killProgram()
{
    if (m_programPid <= 0 || m_programExited)
        return;
    // Only the program this session started: a number the system has given
    // to another process since is left alone.
    const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(m_programPid)).symLinkTarget();
    if (!exe.isEmpty() && samePath(exe) == samePath(m_executable))
        ::kill(pid_t(m_programPid), SIGKILL);
    m_programExited = true;
}

void DebugSession::finish(EndReason reason, const QString& detail)
{
    if (m_finished)
        return;
    m_finished = true;
    m_ready = false;
    m_programRunning = false;
    dropReplies();
    if (m_startTimer)
        m_startTimer->stop();
    if (m_exitTimer)
        m_exitTimer->stop();
    if (isGdbRunning()) {
        m_gdb->disconnect(this);
        m_gdb->kill();
        // Reaped by the process object when the session goes; nothing here
        // waits for it.
    }
    killProgram();
    // Always from the event loop, so that a caller of start() or send()
    // never sees the session end inside its own call.
    QTimer::singleShot(0, this, [this, reason, detail] { emit ended(reason, detail); });
}
