#include "compile/CompileController.h"

#include "app/MainForm.h"
#include "app/OutputBuffer.h"
#include "compile/CompileRun.h"
#include "compile/CompilerMessages.h"
#include "compile/OptionsDialog.h"
#include "compile/ResourceCompile.h"
#include "compile/TerminalLauncher.h"
#include "documents/FileCommands.h"
#include "i18n/TextTable.h"
#include "platform/IniFile.h"
#include "platform/TextCodec.h"

#include <QFileInfo>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>

namespace {

// The bytes of a UTF-8 byte-order mark, which the compiler counts in the
// columns of a file's first line and the editor does not hold.
constexpr int ByteOrderMarkLength = 3;

// The editor's byte column on `lineText` (the editor's text of that line) for
// the compiler's `column`, which counts the line's bytes as stored on disk.
int editorByteColumn(const QString& lineText, int column, int lineNumber, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return column;
    case TextEncoding::Utf8WithBom:
        return lineNumber == 1 ? column - ByteOrderMarkLength : column;
    case TextEncoding::Windows1252:
        // One byte on disk is one character here: count as many characters
        // and measure them in the editor's UTF-8.
        if (column <= 1)
            return column;
        return int(lineText.left(column - 1).toUtf8().size()) + 1;
    }
    return column;
}

} // namespace

CompileController::CompileController(TMainForm& window)
    : QObject(&window)
    , m_window(window)
{
    m_dialog = std::make_unique<TFmOptPath>(
        Toolchain::locate(m_window.ProgramDir()), [this] { return m_window.settingsFile(); }, m_window.textTable(),
        m_window.prompts(), &m_window);
    m_dialog->hide();

    connect(m_window.action("Compiler1"), &QAction::triggered, this, &CompileController::Compiler1Click);
    connect(m_window.action("Compileretlancer1"), &QAction::triggered, this, &CompileController::Compileretlancer1Click);
    connect(m_window.action("Optionsdecompilation1"), &QAction::triggered, this,
            &CompileController::Optionsdecompilation1Click);
    if (auto* button = m_window.findChild<QToolButton*>(QStringLiteral("tbtcompile")))
        connect(button, &QToolButton::clicked, this, &CompileController::tbtcompileClick);
    if (auto* button = m_window.findChild<QToolButton*>(QStringLiteral("tbtcompandrun")))
        connect(button, &QToolButton::clicked, this, &CompileController::tbtcompandrunClick);

    QListWidget* list = m_window.messageList();
    connect(list, &QListWidget::itemDoubleClicked, this, &CompileController::ListBox1DblClick);
    connect(list, &QListWidget::activated, this, &CompileController::ListBox1DblClick);

    // Closing the main window by its close box: Cancel's reload, then OK's
    // write; a write that fails keeps the window open.
    m_window.setBeforeCloseQuery([this] {
        m_dialog->BtnCancelClick();
        return m_dialog->BtnOkClick();
    });
    m_window.setOptionsDialogRefresh([this] { m_dialog->Button1Click(); });
}

CompileController::~CompileController()
{
    m_window.setBeforeCloseQuery({});
    m_window.setOptionsDialogRefresh({});
}

CompilerOptions& CompileController::options()
{
    return m_dialog->options();
}

QString CompileController::terminalSetting() const
{
    const IniFile settings(m_window.settingsFile());
    return settings.readString(QLatin1String(TerminalSection), QLatin1String(TerminalKey), QString());
}

// ---------------------------------------------------------------------------
// Compiling

QByteArray CompileController::CompileFile(const QString& name)
{
    m_lastExecutable.clear();
    if (name.isEmpty()) {
        m_window.prompts().inform(m_window.textTable().value("erreur", "pas_fich_comp"));
        return {};
    }

    // Options as they stand in the dialog, confirmed or not.
    CompileRunResult run = compileRun(name, options());
    switch (run.kind) {
    case CompileOutcome::NoFile:
    case CompileOutcome::SettingsFile:
        return {};
    case CompileOutcome::Resource:
        m_window.setSourceDir(run.sourceDir);
        CompileResource(name);
        return {};
    case CompileOutcome::ExeLocked:
        m_window.setSourceDir(run.sourceDir);
        ReportExeLocked(run.exeName);
        return {};
    case CompileOutcome::FolderMissing:
        m_window.setSourceDir(run.sourceDir);
        m_window.prompts().error(QStringLiteral("Fichier introuvable"));
        return {};
    case CompileOutcome::Compiled:
        break;
    }

    m_window.setSourceDir(run.sourceDir);
    m_lastExecutable = run.exePath;
    m_window.commandText()->setPlainText(run.commandText);
    m_window.resultsPane()->setCurrentWidget(m_window.compilerTab());

    OutputBuffer* output = m_window.compilerOutput();
    QListWidget* list = m_window.messageList();
    output->clearBuffer();
    list->clear();
    m_window.ShowResultsPane();
    output->setBufferText(run.messagesText);
    // The list takes its lines from the buffer, in one insertion so that a
    // very long output stays quick.
    list->addItems(splitOutputLines(output->bufferText()));

    m_window.RefreshStatus();
    return run.output;
}

void CompileController::CompileResource(const QString& script)
{
    const ResourceResult result = ::CompileResource(m_window.ProgramDir(), options().toolchain().target, script);
    m_window.commandText()->setPlainText(result.commandText);
    m_window.resultsPane()->setCurrentWidget(m_window.resourceTab());
    m_window.ShowResultsPane();
    m_window.resourceText()->setPlainText(result.report);
}

void CompileController::ReportExeLocked(const QString& exeName)
{
    m_window.prompts().inform(m_window.textTable().value("erreur", "imp_acc_fich") + QLatin1Char(' ') + exeName);
    m_window.messageList()->clear();
}

QByteArray CompileController::CompileAndRun(const QString& name)
{
    const QByteArray output = CompileFile(name);
    // Nothing to start after a script, a settings file, no file or a locked
    // executable; nor when the compilation produced no executable.
    if (output.isEmpty() || m_lastExecutable.isEmpty() || !QFileInfo(m_lastExecutable).isFile())
        return output;
    TerminalLauncher(terminalSetting()).start(m_lastExecutable, m_window.SourceDir());
    return output;
}

void CompileController::tbtcompileClick()
{
    CompileFile(m_window.CurrentFileName());
}

void CompileController::Compiler1Click()
{
    CompileFile(m_window.CurrentFileName());
}

void CompileController::tbtcompandrunClick()
{
    CompileAndRun(m_window.CurrentFileName());
}

void CompileController::Compileretlancer1Click()
{
    CompileAndRun(m_window.CurrentFileName());
}

// ---------------------------------------------------------------------------
// Messages

void CompileController::ListBox1DblClick()
{
    QListWidget* list = m_window.messageList();
    const QList<QListWidgetItem*> selected = list->selectedItems();
    if (selected.isEmpty())
        return;
    const std::optional<MessageTarget> target = parseMessageTarget(selected.first()->text(), m_window.CurrentFileName());
    if (!target)
        return;

    SlotEditor* editor = m_window.ActiveEditor();
    const int lineIndex = std::clamp(target->line, 1, std::max(1, editor->lines())) - 1;
    const TextEncoding encoding = m_window.fileCommands().slotFormat(m_window.CurrentSlot()).encoding;
    const int byteColumn = editorByteColumn(editor->text(lineIndex), target->column, target->line, encoding);
    editor->setCaretLineAndByteColumn(target->line, byteColumn);
    editor->setFocus();
    // The caret moved without a click or a key: the status bar follows it.
    m_window.RefreshStatus();
}

// ---------------------------------------------------------------------------
// Options dialog

void CompileController::Optionsdecompilation1Click()
{
    // Already shown: it only comes to the front, nothing is reloaded.
    if (!m_dialog->isVisible())
        m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
}
