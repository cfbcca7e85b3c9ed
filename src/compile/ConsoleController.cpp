#include "compile/ConsoleController.h"

#include "compile/ConsolePage.h"
#include "documents/ResultsPane.h"
#include "i18n/TextTable.h"
#include "platform/FormatText.h"
#include "platform/Prompts.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

#include <cstring>

namespace {

// How much of the end of the output is kept for the run-time library's
// report (its backtrace is a few lines).
constexpr qsizetype TailBytes = 16 * 1024;

QString signalName(int number)
{
    const char* abbreviation = ::sigabbrev_np(number);
    return abbreviation ? QStringLiteral("SIG") + QLatin1String(abbreviation) : QString::number(number);
}

} // namespace

ConsoleController::ConsoleController(ConsolePage& page, ResultsPane& results, Prompts& prompts, const TextTable& texts,
                                     QObject* parent)
    : QObject(parent)
    , m_page(page)
    , m_results(results)
    , m_prompts(prompts)
    , m_texts(texts)
{
    m_refresh = new QTimer(this);
    m_refresh->setSingleShot(true);
    connect(m_refresh, &QTimer::timeout, this, &ConsoleController::refreshNow);
    connect(&m_run, &ConsoleRun::output, this, &ConsoleController::onOutput);
    connect(&m_run, &ConsoleRun::finished, this, &ConsoleController::onFinished);
    connect(&m_page, &ConsolePage::lineEntered, this,
            [this](const QString& line) { m_run.type(encodeInput(line) + '\n'); });
    connect(&m_page, &ConsolePage::inputEnded, this, [this](const QString& pending) {
        m_run.type(encodeInput(pending));
        m_run.endInput();
    });
    connect(&m_page, &ConsolePage::stopClicked, this, &ConsoleController::stop);
    applyLanguage();
}

ConsoleController::~ConsoleController()
{
    m_run.kill();
}

void ConsoleController::applyLanguage()
{
    m_page.applyTexts(m_texts);
}

bool ConsoleController::askToEnd()
{
    if (!isRunning())
        return true;
    if (m_prompts.confirmYesNo(m_texts.value({"console", "en_cours"})) != Prompts::Answer::Yes)
        return false;
    // The answer may have taken a while: the program may have ended meanwhile.
    if (isRunning())
        m_run.kill();
    return true;
}

bool ConsoleController::run(const ConsoleLaunch& launch, TextEncoding encoding)
{
    if (!askToEnd())
        return false;
    const auto refuse = [this](const MessageKey& key, const QString& detail) {
        m_prompts.error(formatText(m_texts.value(key), {detail}).value_or(detail));
        return false;
    };
    if (!QFileInfo(launch.program).isFile())
        return refuse({"console", "exe_absent"}, launch.program);
    if (!QFileInfo(launch.workingDir).isDir())
        return refuse({"console", "dossier_absent"}, launch.workingDir);
    if (!launch.inputFile.isEmpty() && !QFileInfo(launch.inputFile).isFile())
        return refuse({"console", "entree_absente"}, launch.inputFile);

    // The program starts first: it loads while the page is made ready (its
    // output is read from the event loop, after this returns).
    QString error;
    if (!m_run.start(launch, &error))
        return refuse({"console", "lancement"}, error);
    m_encoding = encoding;
    m_text = ConsoleText(encoding);
    m_tail.clear();
    m_refreshInterval = RefreshMs;
    m_sinceRefresh.invalidate();
    m_page.clear(ConsoleText::Limits{}.lines);
    m_results.showPage(ResultsPane::Tab::Console);
    m_page.setRunning(true);
    emit runningChanged(true);
    return true;
}

void ConsoleController::stop()
{
    m_run.stop();
}

bool ConsoleController::closeQuery()
{
    return askToEnd();
}

void ConsoleController::onOutput(const QByteArray& bytes)
{
    m_text.feed(bytes);
    m_tail.append(bytes);
    if (m_tail.size() > 2 * TailBytes)
        m_tail = m_tail.right(TailBytes);
    scheduleRefresh();
}

void ConsoleController::scheduleRefresh()
{
    if (m_refresh->isActive())
        return;
    const qint64 since = m_sinceRefresh.isValid() ? m_sinceRefresh.elapsed() : m_refreshInterval;
    m_refresh->start(int(std::max<qint64>(0, m_refreshInterval - since)));
}

void ConsoleController::refreshNow()
{
    m_refresh->stop();
    QElapsedTimer spent;
    spent.start();
    m_page.showText(m_text);
    m_sinceRefresh.start();
    // A page that takes long to bring up to date (a flood of short lines)
    // is refreshed less often, so the window keeps time for the user.
    m_refreshInterval = std::max<int>(RefreshMs, int(spent.elapsed() * 4));
}

void ConsoleController::onFinished(const ConsoleEnd& end)
{
    // The run-time library reports its errors on the terminal like the
    // rest; the report counts only when the exit code is its number.
    std::optional<RuntimeErrorReport> error;
    if (end.signal == 0)
        error = readRunEnd(m_tail, end.exitCode);
    m_text.appendLine(endLine(end, error));
    if (error)
        m_text.appendLine(runtimeErrorText(m_texts, error->number));
    refreshNow();
    m_page.setRunning(false);
    emit runningChanged(false);
    if (error)
        emit runtimeError(*error);
    emit runEnded(end);
}

QString ConsoleController::endLine(const ConsoleEnd& end, const std::optional<RuntimeErrorReport>&) const
{
    const QString seconds = QString::number(double(end.elapsedMs) / 1000.0, 'f', 2)
                                .replace(u'.', m_texts.value({"console", "virgule"}));
    if (end.signal != 0) {
        const QStringList arguments{signalName(end.signal), seconds};
        return formatText(m_texts.value({"console", "fin_signal"}), arguments).value_or(arguments.join(u' '));
    }
    const QStringList arguments{QString::number(end.exitCode), seconds};
    return formatText(m_texts.value({"console", "fin_code"}), arguments).value_or(arguments.join(u' '));
}

QByteArray ConsoleController::encodeInput(const QString& text) const
{
    return m_encoding == TextEncoding::Windows1252 ? TextCodec::encodeWindows1252(text) : text.toUtf8();
}
