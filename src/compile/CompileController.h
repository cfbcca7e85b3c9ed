// Compilation subsystem's commands on the main window: compile, compile and
// run, the message list and its jump to an error, resource compilation and
// the compiler options dialog. Owned by the main window, which it receives by
// reference; it owns the options dialog and through it the live options.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class CompilerOptions;
class TFmOptPath;
class TMainForm;

class CompileController : public QObject {
    Q_OBJECT
public:
    // Section and key of the settings file naming the terminal that
    // compile-and-run starts programs in (empty: look for one).
    static constexpr char TerminalSection[] = "Outils";
    static constexpr char TerminalKey[] = "Terminal";

    explicit CompileController(TMainForm& window);
    ~CompileController() override;

    TFmOptPath& optionsDialog() { return *m_dialog; }
    CompilerOptions& options();

    // The compile command for the document stored at `name`. Returns the
    // compiler's captured output; empty when the compiler was not run (no
    // file, a resource script, a settings file, a locked executable, a
    // missing folder) or printed nothing.
    QByteArray CompileFile(const QString& name);
    // Compiles `name` and, when that produced an executable, starts it in a
    // terminal in the document's folder without waiting. Returns the output
    // of CompileFile.
    QByteArray CompileAndRun(const QString& name);

public slots:
    void tbtcompileClick();
    void Compiler1Click();
    void tbtcompandrunClick();
    void Compileretlancer1Click();
    // Moves the active editor's caret to the place the selected message names.
    void ListBox1DblClick();
    // Shows the options dialog, or brings it to the front when it is shown.
    void Optionsdecompilation1Click();

private:
    void CompileResource(const QString& script);
    void ReportExeLocked(const QString& exeName);
    QString terminalSetting() const;

    TMainForm& m_window;
    std::unique_ptr<TFmOptPath> m_dialog;
    // The executable the last compilation was to produce; empty when it ran
    // no compiler.
    QString m_lastExecutable;
};
