// The main window: builds the widgets (menus, actions and toolbar from the
// command table, the five editor slots through the documents model, the
// results pane, the status bar), paints what the documents model decides
// (caption, status panels) and the enabled states every owner of commands
// publishes, and wires each command to the controller of its subsystem. The
// controllers are owned here and receive only the narrow things they use:
// the documents model, the prompts, the text table, the settings file and the
// results pane's interface.
#pragma once

#include "app/CommandTable.h"
#include "platform/Prompts.h"
#include "platform/SettingsFile.h"

#include <QMainWindow>
#include <QStringList>
#include <QToolButton>

#include <array>
#include <memory>

class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class QTabBar;
class QToolBar;
class CompileController;
class ConsoleController;
class ConsolePage;
class DebugController;
class DebugView;
class DiskChangeWatcher;
class DocumentBackup;
class DocumentSlots;
class EditingCommands;
class FileCommands;
class LanguageController;
class NavigationCommands;
class OutputController;
class Preferences;
class RecentFiles;
class ResultsPaneView;
class SearchController;
class Thtmlform;
class Tsplash;
struct DocumentStatus;

class TMainForm : public QMainWindow {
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

    // Offers the unsaved documents of runs that ended without a quit; run
    // once the window shows.
    void offerRecovery();
    // The quit routine; returns false when the quit was stopped (a cancelled
    // prompt or a settings file that cannot be written).
    bool QuitProgram();

    // The single windows created after the main window.
    void setHelpViewer(Thtmlform* viewer) { m_htmlform = viewer; }
    void setAboutWindow(Tsplash* about) { m_about = about; }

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
    // What the window keeps of one command of the table: its action (menu
    // item, shortcut, toolbar button's action) or separator, its menu, or
    // its toolbar button.
    struct CommandObjects {
        QAction* action = nullptr;
        QMenu* menu = nullptr;
        QToolButton* button = nullptr;
    };

    void FormCreate();
    void buildCommands();
    void buildToolBar(QWidget* client);
    void buildSlotTabs(QWidget* client);
    void buildResultsPane(QWidget* client);
    void buildStatusBar(QWidget* client);
    void wireDocuments();
    void wireCommands();
    void layoutClient();
    void applyPaneState(bool expanded);
    void showStatus(const DocumentStatus& status);
    // The one painter of enabled states: every owner's commandStatesChanged
    // comes here, and each command has one owner.
    void paintCommandStates(const CommandStates& states);
    template <class Owner>
    void paintCommandStatesOf(Owner* owner);
    void runStandardEditAction(const char* which);
    void btntabClick();
    void TabfichiersChange();
    void showSlotTab(int slot);
    void handleDroppedUrls(const QList<QUrl>& urls);
    void wireRunConsole();
    void Quitter1Click();

    CommandObjects& command(CommandId id) { return m_commands[std::size_t(id)]; }
    QAction* action(CommandId id) { return command(id).action; }
    template <class Receiver, class Slot>
    void onTriggered(CommandId id, Receiver* receiver, Slot slot);

    QString m_programDir;
    Prompts& m_prompts;
    QStringList m_arguments;
    SettingsFile m_settings;
    std::unique_ptr<Preferences> m_preferences;

    QWidget* m_client = nullptr;
    QToolBar* m_tbMain = nullptr;
    QTabBar* m_tabfichiers = nullptr;
    ResultsPaneView* m_results = nullptr;
    DebugView* m_debugView = nullptr;
    ConsolePage* m_consolePage = nullptr;
    QLabel* m_debugStatus = nullptr;
    QPushButton* m_btntab = nullptr;
    QStatusBar* m_statusbar = nullptr;
    std::array<QLabel*, 3> m_statusPanels{};
    std::array<CommandObjects, CommandIdCount> m_commands{};

    bool m_selectingSlotInCode = false;
    bool m_placed = false;
    Thtmlform* m_htmlform = nullptr;
    Tsplash* m_about = nullptr;

    // Children of the window as well, so that the window tests find them.
    std::unique_ptr<LanguageController> m_languageController;
    std::unique_ptr<DocumentSlots> m_slots;
    std::unique_ptr<RecentFiles> m_recentFiles;
    std::unique_ptr<FileCommands> m_fileCommands;
    std::unique_ptr<DocumentBackup> m_backup;
    std::unique_ptr<DiskChangeWatcher> m_diskWatcher;
    std::unique_ptr<CompileController> m_compileController;
    std::unique_ptr<SearchController> m_searchController;
    std::unique_ptr<OutputController> m_outputController;
    std::unique_ptr<DebugController> m_debugController;
    std::unique_ptr<ConsoleController> m_consoleController;
    // Whether the debugger says Ctrl+F2 applies; it applies as well while a
    // program runs in the window.
    bool m_debugCanStop = false;
    std::unique_ptr<EditingCommands> m_editingCommands;
    std::unique_ptr<NavigationCommands> m_navigationCommands;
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
