// The main window: builds the widgets (menus, toolbar, five editor slots,
// results pane, status bar), holds the program's shared state and routes
// each command to the controller of its subsystem. The controllers are owned
// by this window and receive it by reference.
#pragma once

#include "documents/SlotEditor.h"
#include "platform/Prompts.h"

#include <QAction>
#include <QMainWindow>
#include <QStringList>
#include <QToolButton>

#include <array>
#include <functional>
#include <memory>

class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QStatusBar;
class QTabBar;
class QTabWidget;
class QToolBar;
class QPushButton;
class FileCommands;
class RecentFiles;
class TextTable;
class CommandButton;
class OutputBuffer;
class CompileController;
class LanguageController;
class Thtmlform;
class Tsplash;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int SlotCount = 5;

    // `programDir` ends with "/"; `arguments` are the command-line arguments
    // after the program's name (only the first counts). The window runs its
    // creation steps (FormCreate) in the constructor but for the command-line
    // file, which `openCommandLineFile` offers once the caller is ready.
    TMainForm(const QString& programDir, Prompts& prompts, const QStringList& arguments = {},
              QWidget* parent = nullptr);
    ~TMainForm() override;

    // Step 8 of the creation: waits `delayMs` then offers the first argument.
    void openCommandLineFile(int delayMs = 2000);

    // Shared state.
    const QString& ProgramDir() const { return m_programDir; }
    int CurrentSlot() const { return m_currentSlot; }
    void setCurrentSlot(int slot);
    SlotEditor* ActiveEditor() const { return m_editors[m_currentSlot]; }
    SlotEditor* editor(int slot) const { return m_editors[slot]; }
    const QString& CurrentFileName() const { return m_currentFileName; }
    void setCurrentFileName(const QString& name) { m_currentFileName = name; }
    QString slotFile(int slot) const { return m_slotFiles[slot]; }
    void setSlotFile(int slot, const QString& name) { m_slotFiles[slot] = name; }
    const QString& SourceDir() const { return m_sourceDir; }
    void setSourceDir(const QString& dir) { m_sourceDir = dir; }
    const QString& LanguageFile() const { return m_languageFile; }
    void setLanguageFile(const QString& name) { m_languageFile = name.left(255); }
    TextTable& textTable() { return *m_textTable; }
    Prompts& prompts() { return m_prompts; }
    QString settingsFile() const;
    const QStringList& arguments() const { return m_arguments; }

    // Status and results pane.
    void RefreshStatus();
    void ShowResultsPane();
    void HideResultsPane();
    bool resultsPaneExpanded() const;

    // Enabled states of the document commands; each sets the toolbar button and
    // the menu item together.
    void setSaveEnabled(bool enabled);
    void setSaveAllEnabled(bool enabled);
    void setCompileEnabled(bool enabled);
    void setCompileAndRunEnabled(bool enabled);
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
    QWidget* compilerTab() const { return m_tabcompiler; }
    QWidget* resourceTab() const { return m_resourceTab; }
    QWidget* commandTab() const { return m_tabcom; }
    void clearResults();
    QTabBar* slotTabs() const { return m_tabfichiers; }
    QLabel* statusPanel(int index) const { return m_statusPanels[index]; }
    QMenu* fileMenu() const { return m_fichier1; }
    QMenu* languageMenu() const { return m_mnuLangue; }
    QAction* action(const char* objectName) const;

    FileCommands& fileCommands() { return *m_fileCommands; }
    RecentFiles& recentFiles() { return *m_recentFiles; }
    CompileController& compileController() { return *m_compileController; }

    // The quit routine; returns false when the quit was stopped (a cancelled
    // prompt or a settings file that cannot be written).
    bool QuitProgram();

    // Switches to slot `slot` as a click on its tab does.
    void selectSlot(int slot);

    // Run first when the window is closed by its close box; returning false
    // keeps the window open (the options dialog writes its options here).
    void setBeforeCloseQuery(std::function<bool()> step) { m_beforeCloseQuery = std::move(step); }
    // Run at a language change, after the main window's texts (the options
    // dialog takes its texts and reloads its options).
    void setOptionsDialogRefresh(std::function<void()> step) { m_optionsDialogRefresh = std::move(step); }

    // The single windows created after the main window.
    void setHelpViewer(Thtmlform* viewer) { m_htmlform = viewer; }
    void setAboutWindow(Tsplash* about) { m_about = about; }
    LanguageController& languageController() { return *m_languageController; }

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
    void buildActions();
    void buildMenus();
    void buildToolBar(QWidget* client);
    void buildEditors(QWidget* client);
    void buildResultsPane(QWidget* client);
    void buildStatusBar(QWidget* client);
    void layoutClient();
    void applyPaneState(bool expanded);
    void runStandardEditAction(const char* which);
    QAction* makeAction(const char* name, const QString& caption, const QString& hint, int icon,
                        const QKeySequence& shortcut = {});
    CommandButton* addToolButton(const char* name, QAction* action);

    QString m_programDir;
    Prompts& m_prompts;
    QStringList m_arguments;

    int m_currentSlot = 0;
    QString m_currentFileName;
    std::array<QString, SlotCount> m_slotFiles;
    QString m_sourceDir;
    QString m_languageFile;
    std::unique_ptr<TextTable> m_textTable;

    std::array<SlotEditor*, SlotCount> m_editors{};
    QWidget* m_client = nullptr;
    QToolBar* m_tbMain = nullptr;
    QTabBar* m_tabfichiers = nullptr;
    QTabWidget* m_pagecontrol1 = nullptr;
    QWidget* m_tabcompiler = nullptr;
    QWidget* m_resourceTab = nullptr;
    QWidget* m_tabcom = nullptr;
    QListWidget* m_listBox1 = nullptr;
    OutputBuffer* m_compoutput = nullptr;
    QPlainTextEdit* m_resmemo = nullptr;
    QPlainTextEdit* m_comMemo = nullptr;
    QPushButton* m_btntab = nullptr;
    QStatusBar* m_statusbar = nullptr;
    std::array<QLabel*, 3> m_statusPanels{};
    QMenu* m_fichier1 = nullptr;
    QMenu* m_mnuLangue = nullptr;

    QAction* m_compiler1 = nullptr;
    QAction* m_compileretlancer1 = nullptr;
    CommandButton* m_tbtcompile = nullptr;
    CommandButton* m_tbtcompandrun = nullptr;
    CommandButton* m_tbtntabup = nullptr;
    CommandButton* m_tbtntabdown = nullptr;

    bool m_selectingSlotInCode = false;
    bool m_placed = false;
    std::function<bool()> m_beforeCloseQuery;
    std::function<void()> m_optionsDialogRefresh;
    Thtmlform* m_htmlform = nullptr;
    Tsplash* m_about = nullptr;

    std::unique_ptr<FileCommands> m_fileCommands;
    std::unique_ptr<RecentFiles> m_recentFiles;
    std::unique_ptr<LanguageController> m_languageController;
    std::unique_ptr<CompileController> m_compileController;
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
