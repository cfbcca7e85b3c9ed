// The main window: builds the widgets (menus, actions and toolbar from the
// command table, the five editor slots through the documents model, the
// results pane, the status bar), holds the state the program shares, shows
// the status, and wires each command to the controller of its subsystem.
// The controllers are owned here and receive only the narrow things they
// use: the documents model, the prompts, the text table, the settings file
// and the results pane's interface.
#pragma once

#include "app/CommandTable.h"
#include "documents/ResultsPane.h"
#include "documents/SlotEditor.h"
#include "platform/Prompts.h"
#include "platform/SettingsFile.h"

#include <QAction>
#include <QMainWindow>
#include <QStringList>
#include <QToolButton>

#include <array>
#include <memory>

class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabBar;
class QTabWidget;
class QToolBar;
class CommandButton;
class CompileController;
class DocumentSlots;
class FileCommands;
class LanguageController;
class OutputBuffer;
class OutputController;
class RecentFiles;
class SearchController;
class TextTable;
class Thtmlform;
class Tsplash;
struct DocumentCommandStates;

class TMainForm : public QMainWindow, public ResultsPane {
    Q_OBJECT
public:
    // `programDir` ends with "/"; `arguments` are the command-line arguments
    // after the program's name (only the first counts). The window runs its
    // creation steps (FormCreate) in the constructor but for the command-line
    // file, which `openCommandLineFile` offers once the caller is ready.
    TMainForm(const QString& programDir, Prompts& prompts, const QStringList& arguments = {},
              QWidget* parent = nullptr);
    ~TMainForm() override;

    // Step 8 of the creation: waits `delayMs` then offers the first argument.
    void openCommandLineFile(int delayMs = 2000);

    // Shared state; the documents' state lives in the documents model.
    const QString& ProgramDir() const { return m_programDir; }
    DocumentSlots& documents() { return *m_slots; }
    int CurrentSlot() const;
    SlotEditor* ActiveEditor() const;
    SlotEditor* editor(int slot) const;
    const QString& CurrentFileName() const;
    QString slotFile(int slot) const;
    const QString& SourceDir() const;
    const QString& LanguageFile() const { return m_languageFile; }
    void setLanguageFile(const QString& name) { m_languageFile = name.left(255); }
    TextTable& textTable() { return *m_textTable; }
    Prompts& prompts() { return m_prompts; }
    QString settingsFile() const { return m_settings.path(); }
    const QStringList& arguments() const { return m_arguments; }

    // Status and results pane.
    void RefreshStatus();
    void ShowResultsPane() override;
    void HideResultsPane() override;
    bool resultsPaneExpanded() const;

    // Enabled states of the document commands, as the buttons show them.
    bool isSaveEnabled() const;
    bool isSaveAllEnabled() const;
    bool isCompileEnabled() const;
    bool isCompileAndRunEnabled() const;

    // The results pane's widgets and the slot tabs.
    QTabWidget* resultsPane() const { return m_pagecontrol1; }
    QListWidget* messageList() const { return m_listBox1; }
    OutputBuffer* compilerOutput() const { return m_compoutput; }
    QPlainTextEdit* resourceText() const { return m_resmemo; }
    QPlainTextEdit* commandText() const { return m_comMemo; }
    QWidget* compilerTab() const { return m_pages[0]; }
    QWidget* resourceTab() const { return m_pages[1]; }
    QWidget* commandTab() const { return m_pages[2]; }
    QTabBar* slotTabs() const { return m_tabfichiers; }
    QLabel* statusPanel(int index) const { return m_statusPanels[std::size_t(index)]; }
    QMenu* fileMenu() const;
    QMenu* languageMenu() const;
    // The action, menu item or menu's action named `objectName`.
    QAction* action(const char* objectName) const;

    FileCommands& fileCommands() { return *m_fileCommands; }
    RecentFiles& recentFiles() { return *m_recentFiles; }
    CompileController& compileController() { return *m_compileController; }
    SearchController& searchController() { return *m_searchController; }
    OutputController& outputController() { return *m_outputController; }
    LanguageController& languageController() { return *m_languageController; }

    // The quit routine; returns false when the quit was stopped (a cancelled
    // prompt or a settings file that cannot be written).
    bool QuitProgram();

    // Switches to slot `slot` as a click on its tab does.
    void selectSlot(int slot);

    // The single windows created after the main window.
    void setHelpViewer(Thtmlform* viewer) { m_htmlform = viewer; }
    void setAboutWindow(Tsplash* about) { m_about = about; }

    // ResultsPane
    void selectTab(Tab tab) override;
    void clearResults() override;
    void setCompilerOutput(const QString& output, const QStringList& messages) override;
    void clearMessages() override;
    void setResourceText(const QString& text) override;
    void setCommandText(const QString& text) override;
    QString selectedMessage() const override;

public slots:
    void TabfichiersChange();
    void SynEdit0Change();
    void SynEdit0Click();
    void SynEdit0KeyUp();
    void btntabClick();
    void TbtntabupClick();
    void TbtntabdownClick();
    void EditRedo1Execute();
    void EditRedo1Update();
    void Quitter1Click();
    void handleDroppedUrls(const QList<QUrl>& urls);

signals:
    // Emitted when a quit has gone through, just before the message loop is
    // told to end.
    void quitRequested();

protected:
    void closeEvent(QCloseEvent* event) override; // FormCloseQuery
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void FormCreate();
    void setUpLanguage();
    void buildCommands();
    void buildToolBar(QWidget* client);
    void buildSlotTabs(QWidget* client);
    void buildEditors();
    void buildResultsPane(QWidget* client);
    void buildStatusBar(QWidget* client);
    void wireCommands();
    void layoutClient();
    void applyPaneState(bool expanded);
    void showCommandStates(const DocumentCommandStates& states);
    void runStandardEditAction(const char* which);
    QAction* command(CommandId id) const;
    QMenu* menu(CommandId id) const;
    QToolButton* toolButton(CommandId id) const;
    template <class Receiver, class Slot>
    void onTriggered(CommandId id, Receiver* receiver, Slot slot);

    QString m_programDir;
    Prompts& m_prompts;
    QStringList m_arguments;
    SettingsFile m_settings;
    QString m_languageFile;
    std::unique_ptr<TextTable> m_textTable;

    QWidget* m_client = nullptr;
    QToolBar* m_tbMain = nullptr;
    QTabBar* m_tabfichiers = nullptr;
    QTabWidget* m_pagecontrol1 = nullptr;
    std::array<QWidget*, 3> m_pages{};
    QListWidget* m_listBox1 = nullptr;
    OutputBuffer* m_compoutput = nullptr;
    QPlainTextEdit* m_resmemo = nullptr;
    QPlainTextEdit* m_comMemo = nullptr;
    QPushButton* m_btntab = nullptr;
    QStatusBar* m_statusbar = nullptr;
    std::array<QLabel*, 3> m_statusPanels{};

    bool m_selectingSlotInCode = false;
    bool m_placed = false;
    Thtmlform* m_htmlform = nullptr;
    Tsplash* m_about = nullptr;

    std::unique_ptr<DocumentSlots> m_slots;
    std::unique_ptr<RecentFiles> m_recentFiles;
    std::unique_ptr<FileCommands> m_fileCommands;
    std::unique_ptr<LanguageController> m_languageController;
    std::unique_ptr<CompileController> m_compileController;
    std::unique_ptr<SearchController> m_searchController;
    std::unique_ptr<OutputController> m_outputController;
};

// A toolbar button that keeps a hint of its own (the "qfHint" property) over
// the tooltip that its action would give it.
class CommandButton : public QToolButton {
    Q_OBJECT
public:
    using QToolButton::QToolButton;
    void setHint(const QString& hint);

protected:
    void actionEvent(QActionEvent* event) override;
};
