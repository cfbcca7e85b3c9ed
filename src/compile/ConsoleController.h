// The run console: runs a compiled program on a pseudo-terminal and shows it
// in the "Exécution" page of the results pane, sends it what the user types,
// stops it, and ends the transcript with one line that says how it ended
// and how long it ran. Output is shown in batches at screen rate, however
// fast it comes. The main window owns it and the page; the compile command
// decides what runs here.
#pragma once

#include "compile/ConsoleRun.h"
#include "compile/ConsoleText.h"
#include "compile/RunEnd.h"

#include <QElapsedTimer>
#include <QObject>

#include <memory>

class ConsolePage;
class Prompts;
class ResultsPane;
class TextTable;
class QTimer;

class ConsoleController : public QObject {
    Q_OBJECT
public:
    // The shortest time between two refreshes of the page: about two screen
    // frames. Output after a quiet spell shows at once; output that keeps
    // coming is gathered until then. A refresh that takes long spaces the
    // next ones further.
    static constexpr int RefreshMs = 30;

    ConsoleController(ConsolePage& page, ResultsPane& results, Prompts& prompts, const TextTable& texts,
                      QObject* parent = nullptr);
    ~ConsoleController() override;

    // Runs `launch` in the page, its output decoded as `encoding`. When a
    // program runs already, asks first whether to end it; false when
    // nothing was started (the user kept the run, or it could not start:
    // then the reason has been shown).
    bool run(const ConsoleLaunch& launch, TextEncoding encoding);
    bool isRunning() const { return m_run.isRunning(); }
    // Ctrl+F2 and the page's Stop button.
    void stop();
    // The IDE is closing: while a program runs, asks whether to end it;
    // false keeps the IDE open. A yes ends it at once.
    bool closeQuery();
    // A language change: the page's texts.
    void applyLanguage();

    const ConsoleText& text() const { return m_text; }
    ConsoleRun& process() { return m_run; }
    // Brings the page up to date now rather than at the next refresh.
    void refreshNow();

signals:
    void runningChanged(bool running);
    // The run ended on a run-time error of the library.
    void runtimeError(const RuntimeErrorReport& report);
    // The page's end line was written (tests, benchmarks).
    void runEnded(const ConsoleEnd& end);

private:
    void onOutput(const QByteArray& bytes);
    void onFinished(const ConsoleEnd& end);
    void scheduleRefresh();
    QString endLine(const ConsoleEnd& end, const std::optional<RuntimeErrorReport>& error) const;
    QByteArray encodeInput(const QString& text) const;
    bool askToEnd();

    ConsolePage& m_page;
    ResultsPane& m_results;
    Prompts& m_prompts;
    const TextTable& m_texts;
    ConsoleRun m_run;
    ConsoleText m_text;
    TextEncoding m_encoding = TextEncoding::Utf8;
    QTimer* m_refresh = nullptr;
    int m_refreshInterval = RefreshMs;
    QElapsedTimer m_sinceRefresh;
    // The end of what the program wrote, where the run-time library's report
    // of an error is looked for.
    QByteArray m_tail;
};
