// Compilation subsystem's commands: compile, compile and run, the message
// list's jump to an error and the walk from message to message, the marks
// messages put in the editor's margin, resource compilation and the compiler
// options dialog. The main window owns it; it acts on the active slot through
// the documents model, shows its results through the results pane's
// interface, follows the preference switches it is given, and owns the live
// compiler options and the dialog that edits them.
#pragma once

#include "compile/CompilerMessages.h"
#include "compile/CompilerOptions.h"
#include "compile/ConsoleRun.h"
#include "compile/DebugBuild.h"
#include "compile/RunEnd.h"
#include "compile/RunParameters.h"
#include "platform/SettingsFile.h"
#include "platform/TextCodec.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class DocumentSlots;
class MessageHelpController;
class Preferences;
class Prompts;
class ResultsPane;
class RunReports;
class TextTable;
class TFmOptPath;

class CompileController : public QObject, public DebugBuild {
    Q_OBJECT
public:
    // The terminal that compile-and-run starts programs in (empty: look for one).
    static constexpr Setting TerminalSetting{"Outils", "Terminal", u""};

    struct Hooks {
        // Saves the active document as the Save command does (Save As for an
        // untitled one); false when it was not saved.
        std::function<bool()> saveActiveDocument;
        // Runs the program in the window's console page; false when it did
        // not start.
        std::function<bool(const ConsoleLaunch&, TextEncoding)> runInWindow;
    };

    // `programDir` ends with "/". The options dialog is made at once, a child
    // of the prompts' parent window, and loads the stored options.
    CompileController(DocumentSlots& documents, ResultsPane& results, Prompts& prompts, const TextTable& texts,
                      SettingsFile& settings, const QString& programDir, const Preferences& preferences, Hooks hooks,
                      QObject* parent = nullptr);
    ~CompileController() override;

    TFmOptPath& optionsDialog() { return *m_dialog; }
    // The explanation of the selected message, and the place of its cause
    // that the jump goes to.
    MessageHelpController& messageHelp() { return *m_messageHelp; }
    // The live options, as the dialog shows them.
    CompilerOptions& options() { return m_options; }
    // Folder of the document last compiled, ending with "/"; empty before.
    const QString& SourceDir() const { return m_sourceDir; }

    // The compile command for the document stored at `name`. Returns the
    // compiler's captured output; empty when the compiler was not run (no
    // file, a resource script, a settings file, a locked executable, a
    // missing folder) or printed nothing.
    QByteArray CompileFile(const QString& name);
    // Compiles `name` and, when that produced an executable, starts it in a
    // terminal in the document's folder without waiting. Returns the output
    // of CompileFile.
    QByteArray CompileAndRun(const QString& name);
    // Compiles `name` and, when that produced an executable, runs it in the
    // window's console page; a program that drives the screen itself (a
    // `uses crt`) runs in a terminal instead, and the status bar says why.
    QByteArray CompileAndRunInWindow(const QString& name);

    // The active document's run parameters; none for a document that has no
    // file, and none once its slot holds another file.
    RunParameters runParameters() const override;
    void setRunParameters(const RunParameters& parameters);

    // What a debug build adds to the command line: debug information, no
    // optimisation (its code would not follow the lines), and every unit
    // built again, since units built before have no debug information.
    static inline const QStringList DebugSwitches = {QStringLiteral("-g"), QStringLiteral("-O-"), QStringLiteral("-B")};
    // What the run-time checks preference adds to every compile: range,
    // overflow, I/O and stack checks, the line information that lets a
    // run-time error name its line, and no optimisation: optimised code
    // names the line before the fault (a nil pointer's) and leaves no
    // backtrace through a stack overflow.
    static inline const QStringList RuntimeCheckSwitches = {QStringLiteral("-Cr"), QStringLiteral("-Co"),
                                                            QStringLiteral("-Ci"), QStringLiteral("-Ct"),
                                                            QStringLiteral("-gl"), QStringLiteral("-O-")};
    // The compile command with DebugSwitches added, shown like any compile.
    // Returns the executable's path when it produced one, else empty.
    QString compileForDebugging(const QString& name) override;
    // The step before a compilation starts (compile, compile and run, the
    // debugger's start): when the preference asks for it, a modified active
    // document is saved first, an untitled one through the save dialog.
    // False when it was not saved (Cancel, a failed write): nothing starts.
    bool saveBeforeCompiling() override;

    // A run of the program compiled from `sourceDir` (ending in "/") ended on
    // the run-time error `report`: its line goes below a separator at the
    // end of the message list, where double-click, F6 and the margin marks
    // treat it as a compiler message naming the innermost place in the
    // user's files. The page shown stays as it is.
    void showRunEnd(const RuntimeErrorReport& report, const QString& sourceDir);
    // The debugged program's run-time error, for the sources of the last
    // compile.
    void showRuntimeError(const RuntimeErrorReport& report) override { showRunEnd(report, m_sourceDir); }
    // The program run in the window's console stopped on `report`.
    void showWindowRunError(const RuntimeErrorReport& report) { showRunEnd(report, m_runSourceDir); }

    // The main window's close box: the options dialog's Cancel (reload) then
    // OK (write back); false when the write failed, which keeps the window open.
    bool closeQuery();
    // A language change: the options dialog takes its texts and reloads.
    void applyLanguage();

public slots:
    // The compile command, from its menu item, toolbar button or key.
    void Compiler1Click();
    void Compileretlancer1Click();
    // Ctrl+F5: compile and run in the window, whatever the preference says.
    void compileAndRunInWindowClick();
    // Outils, "Paramètres d'exécution...": the dialog for the active document.
    void runParametersClick();
    // Moves the active editor's caret to the place the selected message names.
    void ListBox1DblClick();
    // From the selected message (before the first when none), selects the
    // next (previous) one that names a place in the active document and
    // jumps there; at the end, the status bar says so and nothing moves.
    void nextMessage();
    void previousMessage();
    // Shows the options dialog, or brings it to the front when it is shown.
    void Optionsdecompilation1Click();

private:
    QByteArray compile(const QString& name, const QStringList& extraSwitches);
    enum class RunPlace { Terminal, Window };
    QByteArray compileAndRunIn(const QString& name, RunPlace place);
    void runInTerminal(const RunParameters& parameters);
    void CompileResource(const QString& script);
    void ReportExeLocked(const QString& exeName);
    void jumpToMessage(const QString& message);
    // Brings the document at `path` to the front: its slot, else a free slot
    // it is loaded into. False when it cannot be shown.
    bool showDocument(const QString& path);
    bool isJumpable(const QString& message) const;
    void onRunEnded(const QString& report, int exitCode, const QByteArray& errorOutput);
    void walkMessages(WalkDirection direction);
    // The marks of the active document from the message list `lines`, when
    // the preference shows them; the marks of every other editor go.
    void placeMessageMarks(const QStringList& lines);
    void clearMessageMarks();

    DocumentSlots& m_slots;
    ResultsPane& m_results;
    Prompts& m_prompts;
    const TextTable& m_texts;
    SettingsFile& m_settings;
    const Preferences& m_preferences;
    Hooks m_hooks;
    QString m_programDir;
    QString m_sourceDir;
    CompilerOptions m_options;
    std::unique_ptr<TFmOptPath> m_dialog;
    // The executable the last compilation was to produce; empty when it ran
    // no compiler.
    QString m_lastExecutable;
    std::unique_ptr<RunReports> m_runReports;
    std::unique_ptr<MessageHelpController> m_messageHelp;
    // The report of the last program started in a terminal and the folder
    // it was compiled in; empty once it is read or a compile makes it moot.
    QString m_runReport;
    QString m_runSourceDir;
    // The run-time error lines of the message list and the file each names.
    QHash<QString, QString> m_runErrorFiles;
    // Each slot's run parameters and the file they were given for.
    struct SlotRunParameters {
        QString file;
        RunParameters parameters;
    };
    QHash<int, SlotRunParameters> m_runParameters;
};
