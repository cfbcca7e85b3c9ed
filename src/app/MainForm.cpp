// Application shell (src/app): start-up and shutdown, the main window with
// its status display and results pane, the command set, the splash and About
// window, and the help commands. The handlers of every subsystem live in that
// subsystem's controller (documents/, compile/, i18n/, search/, output/);
// this file builds the window and wires the commands to them.
#include "app/MainForm.h"

#include "app/HelpCommands.h"
#include "app/HtmlForm.h"
#include "app/Icons.h"
#include "app/PreferencesDialog.h"
#include "app/ResultsPaneView.h"
#include "app/Splash.h"
#include "compile/CompileController.h"
#include "compile/ConsoleController.h"
#include "compile/ConsolePage.h"
#include "compile/MessageHelpController.h"
#include "debug/DebugController.h"
#include "debug/DebugView.h"
#include "documents/DiskChangeWatcher.h"
#include "documents/DocumentSlots.h"
#include "documents/EditingCommands.h"
#include "documents/FileCommands.h"
#include "documents/NavigationCommands.h"
#include "documents/RecentFiles.h"
#include "documents/Session.h"
#include "documents/SlotEditor.h"
#include "i18n/Hints.h"
#include "i18n/LanguageController.h"
#include "i18n/TextTable.h"
#include "output/OutputController.h"
#include "platform/DialogDesign.h"
#include "platform/Paths.h"
#include "platform/Preferences.h"
#include "recovery/DocumentBackup.h"
#include "search/SearchController.h"

#include <QActionEvent>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QThread>
#include <QToolBar>

namespace {

// Designed client area and the fixed distances of the layout.
constexpr int DesignClientWidth = 696;
constexpr int DesignClientHeight = 551;
// The window is never smaller than 704 x 400 outside; a client area of at
// least 696 x 400 keeps to that whatever the window manager's frame.
constexpr int MinimumClientHeight = 400;
constexpr int ToolBarHeight = 28;
constexpr int EditorTop = 28;
constexpr int StatusBarHeight = 20;
// SlotTabsLeft and BtnTabLeft are x positions in the 696-wide design client. layoutClient keeps
// each one's distance from the right edge, so the tabs always start 696 - 457 = 239 pixels from
// that edge, whatever the width.
constexpr int SlotTabsLeft = 457;
constexpr int SlotTabsWidth = 235;
constexpr int BtnTabLeft = 643;

// Places the results pane, its toggle button and the editors vertically. Each value is measured up
// from the client's bottom edge CH, so all three follow the window's height.
struct PaneGeometry {
    int paneTopFromBottom; // pane top = CH - this
    int paneHeight;
    int btnTopFromBottom;       // btntab top = CH - this
    int editorHeightFromBottom; // editor height = CH - this
};
// At the design height CH = 551, the pane top is 551 - 145 = 406 and the pane is 127 high, so it
// ends at 533. The editors are 551 - 172 = 379 high from y 28, so they end at 407. The button top
// is 551 - 142 = 409.
constexpr PaneGeometry Expanded{145, 127, 142, 172};
// Each offset is the Expanded one minus 100. At CH = 551 the pane top is 506 and the pane is 27
// high. The editors are 479 high and end at 507, and the button top is 509.
constexpr PaneGeometry Collapsed{45, 27, 42, 72};

using DialogDesign::dialogFont;

} // namespace

// Stores the hint on the button through Hints. actionEvent reads it back from Hints::HintProperty.
void CommandButton::setHint(const QString& hint)
{
    Hints::setWidgetHint(this, hint);
}

void CommandButton::actionEvent(QActionEvent* event)
{
    // The base class first applies the action's change, which includes copying the action's
    // tooltip onto the button.
    QToolButton::actionEvent(event);
    // The action just gave the button its own tooltip: put the button's back.
    const QVariant hint = property(Hints::HintProperty);
    // A button that never got a hint keeps the action's tooltip. Otherwise the short form of the
    // stored hint comes back, shown as plain text.
    if (hint.isValid())
        setToolTip(Hints::plainToolTip(Hints::shortHint(hint.toString())));
}

// The build order matters. The commands exist before the toolbar that takes their actions, and the
// slots and results pane exist before the controllers that are given references to them. Every
// controller exists before wireCommands connects to it. The preferences are built from m_settings
// in the initialiser list, so m_settings must be declared before m_preferences.
TMainForm::TMainForm(const QString& programDir, Prompts& prompts, const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent)
    , m_programDir(programDir)
    , m_prompts(prompts)
    , m_arguments(arguments)
    , m_settings(SettingsFile::locate(programDir))
    , m_preferences(std::make_unique<Preferences>(m_settings, this))
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Quillforge IDE"));
    setFont(dialogFont());
    // Prompts opened from now on have this window as their parent.
    m_prompts.setParentWindow(this);

    // Every child sits on this client area at a fixed geometry set by layoutClient, not by a Qt
    // layout.
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(m_client);

    // Must run before buildToolBar, whose buttons take these actions through action(id).
    buildCommands();
    buildToolBar(m_client);
    buildSlotTabs(m_client);
    // Created after the tab bar and before the results pane. The editors' area is set later by
    // layoutClient.
    m_slots = std::make_unique<DocumentSlots>(m_client, this);
    buildResultsPane(m_client);
    buildStatusBar(m_client);
    // The client's own resize events reach eventFilter, which lays out every child again.
    m_client->installEventFilter(this);

    // The texts stay empty until FormCreate applies the language; the
    // controllers read them only when a command runs.
    m_languageController = std::make_unique<LanguageController>(this, WindowTexts, m_programDir, this);
    // This reference is handed to each controller below. Its texts are filled only when
    // applyLanguage runs in FormCreate.
    const TextTable& texts = m_languageController->texts();
    // Holds the separator, the clear item and the MaxEntries file actions. The file actions are
    // taken from ids consecutive from RecentFile1, so CommandId must keep those ids in order.
    RecentFiles::Items recentItems{action(CommandId::RecentSeparator), action(CommandId::ClearRecent), {}};
    for (int n = 0; n < RecentFiles::MaxEntries; ++n)
        recentItems.files[std::size_t(n)] = action(CommandId(int(CommandId::RecentFile1) + n));
    m_recentFiles = std::make_unique<RecentFiles>(m_settings, m_languageController->language(), *m_slots, m_prompts,
                                                  texts, recentItems, this);
    // Takes the results pane by reference, so buildResultsPane must already have run.
    m_fileCommands = std::make_unique<FileCommands>(*m_slots, *m_results, *m_recentFiles, m_prompts, texts, this);
    // Placed right after FileCommands exists, because wireDocuments also connects its windowNeeded
    // signal.
    wireDocuments();
    // Uses the default snapshot folder and the default BackupTiming.
    m_backup = std::make_unique<DocumentBackup>(*m_slots, *m_preferences, m_prompts, texts,
                                                SnapshotStore::defaultFolder(), BackupTiming{}, this);
    m_diskWatcher = std::make_unique<DiskChangeWatcher>(*m_slots, *m_fileCommands, *m_preferences, texts, this);

    // A first size from the menu bar's height as it is now. showEvent sizes the window again once
    // the menus have their titles.
    resize(DesignClientWidth, DesignClientHeight + menuBar()->sizeHint().height());
    // Places the children for that first size before FormCreate runs.
    layoutClient();

    // Runs before the compile, search, output, debug and console controllers exist. Everything it
    // uses must therefore be built above this point.
    FormCreate();
    // The compile commands and the options dialog come after the window's
    // creation: the dialog takes its texts from the TextTable just filled.
    CompileController::Hooks compileHooks;
    // Compiling first saves the active document through the same path as the Save command.
    compileHooks.saveActiveDocument = [this] { return m_fileCommands->actFileSaveExecute(); };
    // Captures this rather than the console controller. m_consoleController is created further
    // down, and it is read only when a run in the window starts.
    compileHooks.runInWindow = [this](const ConsoleLaunch& launch, TextEncoding encoding) {
        return m_consoleController->run(launch, encoding);
    };
    // Created before the debug controller, which is given a reference to it.
    m_compileController = std::make_unique<CompileController>(*m_slots, *m_results, m_prompts, texts, m_settings,
                                                              m_programDir, *m_preferences, compileHooks, this);
    SearchController::Hooks searchHooks;
    // Gives the client area in screen coordinates, worked out at call time so it follows moves and
    // resizes.
    searchHooks.clientArea = [this] { return QRect(m_client->mapToGlobal(QPoint()), m_client->size()); };
    m_searchController = std::make_unique<SearchController>(*m_slots, m_prompts, texts, searchHooks, this);
    // Takes FileCommands' save dialog state, so it must come after m_fileCommands.
    m_outputController = std::make_unique<OutputController>(*m_slots, m_prompts, texts,
                                                            m_fileCommands->saveDialogState(),
                                                            OutputController::Hooks{}, this);
    DebugController::Hooks debugHooks;
    // Needs m_debugView, made by buildResultsPane, and the compile controller made above.
    m_debugController = std::make_unique<DebugController>(*m_slots, *m_compileController, *m_results, m_prompts, texts,
                                                          *m_debugView, debugHooks, this);
    // Drives the console page that buildResultsPane added to the pane.
    m_consoleController = std::make_unique<ConsoleController>(*m_consolePage, *m_results, m_prompts, texts, this);
    m_editingCommands = std::make_unique<EditingCommands>(*m_slots, *m_preferences, this);
    // The templates file sits in the same folder as the settings file. The unipath option is read
    // each time the lambda is called, so later option changes apply.
    m_navigationCommands = std::make_unique<NavigationCommands>(
        *m_slots, m_prompts, texts, Paths::folderOf(m_settings.path()) + QStringLiteral("Templates.txt"),
        [this] { return m_compileController->options().text("unipath"); }, this);
    // Runs only now, once every controller above exists, because it takes their raw pointers.
    wireCommands();

    // The last session's documents come back before a command-line file is
    // offered, which then gets a slot of its own when one is free.
    if (m_preferences->value(Preference::ReopenSession))
        Session::restore(m_settings, *m_slots, *m_fileCommands, m_prompts, texts, !m_arguments.isEmpty());
}

// Defined here, where every member's full type is included, as the unique_ptr members need those
// types to delete their objects.
TMainForm::~TMainForm() = default;

// Called once, from the constructor, after the layout has been set.
void TMainForm::FormCreate()
{
    // 1. Files dropped on the window or its editors come to dropEvent.
    setAcceptDrops(true);
    // 2. ProgramDir was given by the creator.
    // 3. Slot 0 is active.
    m_slots->makeSlotCurrent(0);
    // Keeps the tab bar on slot 0 to match the slot just made current.
    m_tabfichiers->setCurrentIndex(0);
    // 4. The pane is designed expanded and collapsed here.
    m_results->HideResultsPane();
    m_slots->refreshRedo();
    // 5. Settings file: language and recent files.
    m_languageController->language().load(m_settings);
    // The recent files are read after the language has been loaded from the same settings file.
    m_recentFiles->LoadSettings();
    // 6.-7. Language menu and texts.
    m_languageController->buildLanguageMenu(command(CommandId::LanguageMenu).menu);
    // The language menu must be built first, because applyLanguage fills the texts and sets the
    // captions and hints of the actions and menus.
    m_languageController->applyLanguage();
}

// Opens only the first command-line argument. A positive delay blocks the calling thread before
// the file opens.
void TMainForm::openCommandLineFile(int delayMs)
{
    // value(0) gives an empty string when there are no arguments, so an empty list does nothing.
    const QString first = m_arguments.value(0);
    if (first.isEmpty())
        return;
    // The splash shows alone meanwhile; nothing is repainted.
    if (delayMs > 0)
        QThread::msleep(static_cast<unsigned long>(delayMs));
    m_fileCommands->OpenGivenFile(first);
}

// ---------------------------------------------------------------------------
// Enabled states

void TMainForm::paintCommandStates(const CommandStates& states)
{
    // For each state, the command's action takes precedence. The button is used only for rows that
    // have no action, such as ToolButton rows. An id with neither is ignored.
    for (const CommandState& state : states) {
        const CommandObjects& objects = command(state.id);
        if (objects.action)
            objects.action->setEnabled(state.enabled);
        else if (objects.button)
            objects.button->setEnabled(state.enabled);
    }
}

// Paints what `owner` publishes from now on, starting with where it stands.
template <class Owner>
void TMainForm::paintCommandStatesOf(Owner* owner)
{
    // The connection is made before the first publish, so the current states are painted and no
    // later change is missed.
    connect(owner, &Owner::commandStatesChanged, this, &TMainForm::paintCommandStates);
    owner->publishCommandStates();
}

// ---------------------------------------------------------------------------
// Building the window from the command table

void TMainForm::buildCommands()
{
    // The menu bar and every menu use an 8-point sans-serif font. Menus are created with empty
    // titles, which the language fills later.
    QMenuBar* bar = menuBar();
    QFont menuFont(QStringLiteral("Tahoma"));
    menuFont.setStyleHint(QFont::SansSerif);
    menuFont.setPointSize(8);
    bar->setFont(menuFont);

    // Finds an already built menu by its object name. A row's parent menu must therefore come
    // earlier in CommandTable than the row itself.
    auto menuNamed = [this](const char* name) { return findChild<QMenu*>(QLatin1String(name)); };
    for (const Command& row : CommandTable) {
        const QString name = QLatin1String(row.objectName);
        QMenu* parentMenu = row.menu ? menuNamed(row.menu) : nullptr;
        // A row without an id is only built; CommandId::None's place stays unused.
        CommandObjects unused;
        // Rows with CommandId::None write into this local, so their objects are built but not
        // recorded.
        CommandObjects& objects = row.id == CommandId::None ? unused : command(row.id);
        switch (row.kind) {
        case CommandKind::Menu: {
            // A row with a parent menu becomes a submenu of it; otherwise it becomes a top-level
            // menu on the bar.
            QMenu* m = parentMenu ? parentMenu->addMenu(QString()) : bar->addMenu(QString());
            m->setObjectName(name);
            // The menu's own action is named after the menu, with Item added.
            m->menuAction()->setObjectName(name + QLatin1String("Item"));
            m->setFont(menuFont);
            m->setToolTipsVisible(true);
            objects.menu = m;
            break;
        }
        case CommandKind::Separator: {
            // A separator row needs a parent menu. Whether it shows comes from the table.
            QAction* separator = parentMenu->addSeparator();
            separator->setObjectName(name);
            separator->setVisible(row.visible);
            objects.action = separator;
            break;
        }
        case CommandKind::Action:
        case CommandKind::MenuItem: {
            // Captions and hints that the language file replaces are set by
            // ApplyLanguage at creation; only the fixed ones are given here.
            auto* a = new QAction(row.designCaption ? QString::fromUtf16(row.designCaption) : QString(), this);
            a->setObjectName(name);
            if (row.designHint)
                Hints::setActionHint(a, QString::fromUtf16(row.designHint));
            // A negative icon index means no icon.
            if (row.icon >= 0)
                a->setIcon(Icons::toolbarIcon(row.icon));
            // An empty key combination means the action has no shortcut.
            if (row.shortcut != QKeyCombination())
                a->setShortcut(QKeySequence(row.shortcut));
            a->setEnabled(row.enabled);
            a->setVisible(row.visible);
            addAction(a); // shortcuts work also while the menu bar is hidden
            if (parentMenu)
                parentMenu->addAction(a);
            objects.action = a;
            break;
        }
        // These rows exist only on the toolbar and are built in buildToolBar.
        case CommandKind::ToolButton:
        case CommandKind::ToolSeparator:
            break;
        }
    }
    // The editors handle their own undo, redo and clipboard keys; the
    // actions serve the menu, the toolbar and the other text controls.
    for (CommandId id : {CommandId::Undo, CommandId::Redo, CommandId::Cut, CommandId::Copy, CommandId::Paste})
        action(id)->setShortcutContext(Qt::WidgetWithChildrenShortcut);
}

// Buttons sit with no spacing between them and a 2-pixel left margin. Each is a fixed 23 x 22 with
// a 16 x 16 icon.
void TMainForm::buildToolBar(QWidget* client)
{
    m_tbMain = new QToolBar(client);
    m_tbMain->setObjectName(QStringLiteral("tbMain"));
    m_tbMain->setIconSize(QSize(16, 16));
    m_tbMain->setMovable(false);
    m_tbMain->setFloatable(false);
    m_tbMain->setContentsMargins(0, 0, 0, 0);
    m_tbMain->layout()->setSpacing(0);
    m_tbMain->layout()->setContentsMargins(2, 0, 0, 0);

    // Rows with a toolbarPosition of 0 or more are placed in that order. A negative position keeps
    // a row off the toolbar.
    std::vector<const Command*> onToolbar;
    for (const Command& row : CommandTable)
        if (row.toolbarPosition >= 0)
            onToolbar.push_back(&row);
    std::sort(onToolbar.begin(), onToolbar.end(),
              [](const Command* a, const Command* b) { return a->toolbarPosition < b->toolbarPosition; });
    for (const Command* row : onToolbar) {
        if (row->kind == CommandKind::ToolSeparator) {
            m_tbMain->addSeparator()->setObjectName(QLatin1String(row->objectName));
            continue;
        }
        // A ToolButton row gets a button with its own icon and enabled state and no action. Any
        // other row gets a button named by row->toolButton that follows the row's action through
        // setDefaultAction.
        const bool ownButton = row->kind == CommandKind::ToolButton;
        auto* button = new CommandButton(m_tbMain);
        button->setObjectName(QLatin1String(ownButton ? row->objectName : row->toolButton));
        button->setAutoRaise(true);
        // With no focus of its own, a click leaves the keyboard focus in the editor.
        button->setFocusPolicy(Qt::NoFocus);
        button->setIconSize(QSize(16, 16));
        button->setFixedSize(23, 22);
        if (ownButton) {
            button->setIcon(Icons::toolbarIcon(row->icon));
            button->setEnabled(row->enabled);
        } else {
            button->setDefaultAction(action(row->id));
        }
        m_tbMain->addWidget(button);
        // Recorded so that paintCommandStates and onTriggered can reach rows that have only a
        // button.
        if (row->id != CommandId::None)
            command(row->id).button = button;
    }
}

void TMainForm::buildSlotTabs(QWidget* client)
{
    m_tabfichiers = new QTabBar(client);
    m_tabfichiers->setObjectName(QStringLiteral("Tabfichiers"));
    m_tabfichiers->setDrawBase(false);
    m_tabfichiers->setExpanding(false);
    m_tabfichiers->setFocusPolicy(Qt::NoFocus);
    m_tabfichiers->setUsesScrollButtons(false);
    m_tabfichiers->setStyleSheet(
        QStringLiteral("QTabBar::tab { border: 1px solid #a8a8a8; border-bottom: none; border-top-left-radius: 3px;"
                       " border-top-right-radius: 3px; padding: 1px 6px; margin-right: 1px; background: #e4e4e4; }"
                       "QTabBar::tab:selected { background: #ffffff; }"
                       "QTabBar::tab:hover:!selected { background: #f0f0f0; }"));
    // Adds one tab per document slot, captioned edit0, edit1 and so on. A tab's index is its slot
    // number.
    for (int slot = 0; slot < DocumentSlots::SlotCount; ++slot)
        m_tabfichiers->addTab(QStringLiteral("edit%1").arg(slot));
    // tabBarClicked comes before the current tab changes. showSlotTab first moves the tab with the
    // guard set, so currentChanged does not switch a second time. TabfichiersChange then switches
    // to the new current index.
    connect(m_tabfichiers, &QTabBar::tabBarClicked, this, [this](int index) {
        // A click on the current tab changes nothing, as with the change event.
        if (index >= 0 && index != m_slots->shownSlot()) {
            showSlotTab(index);
            TabfichiersChange();
        }
    });
    // Ignored while showSlotTab sets the tab from code, and when the tab already matches the shown
    // slot.
    connect(m_tabfichiers, &QTabBar::currentChanged, this, [this](int index) {
        // Keyboard selection of a tab.
        if (index >= 0 && index != m_slots->shownSlot() && !m_selectingSlotInCode)
            TabfichiersChange();
    });
}

void TMainForm::buildResultsPane(QWidget* client)
{
    m_results = new ResultsPaneView(client);
    // Each expand or collapse re-lays out the client and turns the toggle button's arrow.
    connect(m_results, &ResultsPaneView::expandedChanged, this, &TMainForm::applyPaneState);
    // The pane publishes command states too, and they are painted like the documents' states.
    paintCommandStatesOf(m_results);
    // The debugger's page, shown from the first start of the debugger.
    m_debugView = new DebugView;
    m_results->addPage(ResultsPane::Tab::Debug, m_debugView);
    // The run console's page, shown from the first run in the window.
    m_consolePage = new ConsolePage;
    m_results->addPage(ResultsPane::Tab::Console, m_consolePage);

    // The toggle button is a child of the client, not of the pane. layoutClient places it and
    // raises it above the pane.
    m_btntab = new QPushButton(client);
    m_btntab->setObjectName(QStringLiteral("btntab"));
    m_btntab->setFocusPolicy(Qt::NoFocus);
    m_btntab->setIconSize(QSize(16, 16));
    connect(m_btntab, &QPushButton::clicked, this, &TMainForm::btntabClick);
}

void TMainForm::buildStatusBar(QWidget* client)
{
    m_statusbar = new QStatusBar(client);
    m_statusbar->setObjectName(QStringLiteral("Statusbar"));
    m_statusbar->setSizeGripEnabled(false);
    // Panel 0 shows the caret position or a notice, panel 1 the modified text and panel 2 the file
    // name. A width of 0 makes that panel stretch over the rest, with a minimum width of 10.
    const int widths[] = {80, 60, 0};
    for (std::size_t i = 0; i < 3; ++i) {
        auto* panel = new QLabel(m_statusbar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setTextFormat(Qt::PlainText);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        // Only the file name panel is left-aligned; the other two are centred.
        panel->setAlignment(i == 2 ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter);
        if (widths[i] > 0) {
            panel->setFixedWidth(widths[i]);
            m_statusbar->addWidget(panel);
        } else {
            panel->setMinimumWidth(10);
            m_statusbar->addWidget(panel, 1);
        }
        m_statusPanels[i] = panel;
    }
    // What the debugger says (why the program stopped, its exit code),
    // shown only while there is something to say.
    m_debugStatus = new QLabel(m_statusbar);
    m_debugStatus->setObjectName(QStringLiteral("DebugStatus"));
    m_debugStatus->setTextFormat(Qt::PlainText);
    m_debugStatus->setFrameShape(QFrame::Panel);
    m_debugStatus->setFrameShadow(QFrame::Sunken);
    // Added as a permanent widget, so it stays to the right of the three panels.
    m_statusbar->addPermanentWidget(m_debugStatus);
    m_debugStatus->hide();
}

// The documents model decides the status and the commands' states; the
// window paints them.
void TMainForm::wireDocuments()
{
    connect(m_slots.get(), &DocumentSlots::statusChanged, this, &TMainForm::showStatus);
    paintCommandStatesOf(m_slots.get());
    connect(m_slots.get(), &DocumentSlots::shownSlotChanged, this, &TMainForm::showSlotTab);
    connect(m_slots.get(), &DocumentSlots::filesDropped, this, &TMainForm::handleDroppedUrls);
    // When FileCommands needs the window, the window is simply shown.
    connect(m_fileCommands.get(), &FileCommands::windowNeeded, this, &QWidget::show);
}

// Connects the action's triggered signal when the command has an action, else the button's clicked
// signal. With neither, nothing is connected. slot can be a member function or a lambda, with
// receiver as its context.
template <class Receiver, class Slot>
void TMainForm::onTriggered(CommandId id, Receiver* receiver, Slot slot)
{
    const CommandObjects& objects = command(id);
    if (objects.action)
        connect(objects.action, &QAction::triggered, receiver, slot);
    else if (objects.button)
        connect(objects.button, &QToolButton::clicked, receiver, slot);
}

void TMainForm::wireCommands()
{
    FileCommands* files = m_fileCommands.get();
    onTriggered(CommandId::New, files, &FileCommands::actnewExecute);
    onTriggered(CommandId::FileClose, files, &FileCommands::actnewExecute);
    onTriggered(CommandId::NewEmptySource, files, &FileCommands::actnewExecute);
    onTriggered(CommandId::FileOpen, files, &FileCommands::actFileOpenExecute);
    onTriggered(CommandId::FileSave, files, &FileCommands::actFileSaveExecute);
    onTriggered(CommandId::FileSaveAs, files, &FileCommands::ActFileSaveAsExecute);
    onTriggered(CommandId::FileSaveAll, files, &FileCommands::actfilesaveallExecute);
    // Choosing a recent file opens it like any file given by name.
    connect(m_recentFiles.get(), &RecentFiles::openRequested, files, &FileCommands::OpenGivenFile);
    onTriggered(CommandId::Quit, this, &TMainForm::Quitter1Click);

    // Undo, cut, copy and paste act on whichever text control has the focus. Redo always goes to
    // the active editor and then refreshes redo's state.
    onTriggered(CommandId::Undo, this, [this] { runStandardEditAction("undo"); });
    onTriggered(CommandId::Redo, this, [this] {
        m_slots->ActiveEditor()->redo(); // EditRedo1Execute
        m_slots->refreshRedo();
    });
    onTriggered(CommandId::Cut, this, [this] { runStandardEditAction("cut"); });
    onTriggered(CommandId::Copy, this, [this] { runStandardEditAction("copy"); });
    onTriggered(CommandId::Paste, this, [this] { runStandardEditAction("paste"); });

    CompileController* compile = m_compileController.get();
    onTriggered(CommandId::Compile, compile, &CompileController::Compiler1Click);
    onTriggered(CommandId::CompileAndRun, compile, &CompileController::Compileretlancer1Click);
    onTriggered(CommandId::CompilerOptions, compile, &CompileController::Optionsdecompilation1Click);
    onTriggered(CommandId::Preferences, this,
                [this] { PreferencesDialog::run(*m_preferences, m_languageController->texts(), m_prompts); });
    // Double-clicking a message is handled by the compile controller.
    connect(m_results, &ResultsPaneView::messageActivated, compile, &CompileController::ListBox1DblClick);
    // The selected message explained under the list, its tooltip, its offers.
    MessageHelpController* help = &compile->messageHelp();
    connect(m_results, &ResultsPaneView::messageSelected, help, &MessageHelpController::messageSelected);
    connect(m_results, &ResultsPaneView::messageOfferChosen, help, &MessageHelpController::chooseOffer);
    connect(help, &MessageHelpController::helpChanged, m_results, &ResultsPaneView::showMessageHelp);
    // The pane asks the help controller for a row's tooltip text each time that tooltip is needed.
    m_results->setMessageTooltip([help](int row) { return help->tooltipFor(row); });
    onTriggered(CommandId::NextMessage, compile, &CompileController::nextMessage);
    onTriggered(CommandId::PreviousMessage, compile, &CompileController::previousMessage);

    SearchController* search = m_searchController.get();
    onTriggered(CommandId::Search, search, &SearchController::actSearchExecute);
    onTriggered(CommandId::SearchNext, search, &SearchController::actSearchNextExecute);
    onTriggered(CommandId::SearchPrevious, search, &SearchController::actSearchPrevExecute);
    onTriggered(CommandId::Replace, search, &SearchController::actSearchReplaceExecute);
    onTriggered(CommandId::GoToLine, search, &SearchController::actGoToLineExecute);
    // Search publishes its own command states, painted here.
    paintCommandStatesOf(search);

    OutputController* output = m_outputController.get();
    onTriggered(CommandId::ExportHtml, output, &OutputController::mnuhtmlClick);
    onTriggered(CommandId::ExportRtf, output, &OutputController::mnuRtfClick);
    onTriggered(CommandId::ExportTex, output, &OutputController::mnuTexClick);
    onTriggered(CommandId::Print, output, &OutputController::mnuprintClick);
    onTriggered(CommandId::LicenceHeader, output, &OutputController::mnuliceClick);

    DebugController* debug = m_debugController.get();
    onTriggered(CommandId::Debug, debug, &DebugController::startOrContinue);
    onTriggered(CommandId::StepInto, debug, &DebugController::stepInto);
    onTriggered(CommandId::StepOver, debug, &DebugController::stepOver);
    onTriggered(CommandId::StepOut, debug, &DebugController::stepOut);
    onTriggered(CommandId::RunToCursor, debug, &DebugController::runToCursor);
    onTriggered(CommandId::ToggleBreakpoint, debug, &DebugController::toggleBreakpoint);
    wireRunConsole();
    // An empty text hides the debug status panel; any other text shows it.
    connect(debug, &DebugController::statusTextChanged, this, [this](const QString& text) {
        m_debugStatus->setText(text);
        m_debugStatus->setVisible(!text.isEmpty());
    });
    EditingCommands* editing = m_editingCommands.get();
    onTriggered(CommandId::ToggleComment, editing, &EditingCommands::toggleCommentExecute);
    onTriggered(CommandId::CompleteWord, editing, &EditingCommands::completeWordExecute);
    onTriggered(CommandId::MatchingBlock, editing, &EditingCommands::matchingBlockExecute);

    NavigationCommands* navigation = m_navigationCommands.get();
    onTriggered(CommandId::RoutineList, navigation, &NavigationCommands::routineListExecute);
    onTriggered(CommandId::GoToDeclaration, navigation, &NavigationCommands::goToDeclarationExecute);
    onTriggered(CommandId::GoBack, navigation, &NavigationCommands::goBackExecute);
    onTriggered(CommandId::ExpandTemplate, navigation, &NavigationCommands::expandTemplateExecute);
    // Wires bookmarks 1 to 9. The set and go-to ids must run consecutively from SetBookmark1 and
    // GoToBookmark1. n is captured by value, so each lambda keeps its own number.
    for (int n = 1; n <= 9; ++n) {
        onTriggered(CommandId(int(CommandId::SetBookmark1) + n - 1), navigation,
                    [navigation, n] { navigation->toggleBookmark(n); });
        onTriggered(CommandId(int(CommandId::GoToBookmark1) + n - 1), navigation,
                    [navigation, n] { navigation->goToBookmark(n); });
    }
    // A declaration click in any slot's editor behaves like the Go to declaration command.
    for (int slot = 0; slot < DocumentSlots::SlotCount; ++slot)
        connect(m_slots->editor(slot), &SlotEditor::declarationClicked, navigation,
                &NavigationCommands::goToDeclarationExecute);

    onTriggered(CommandId::ShowResults, m_results, &ResultsPaneView::ShowResultsPane); // TbtntabupClick
    onTriggered(CommandId::HideResults, m_results, &ResultsPaneView::HideResultsPane); // TbtntabdownClick

    onTriggered(CommandId::About, this, [this] {
        // About does nothing while m_about is null; compiler help does the same while m_htmlform
        // is null.
        if (m_about)
            m_about->APropos1Click();
    });
    onTriggered(CommandId::HelpWin32, this, [this] { HelpCommands::aidewin321Click(m_programDir, m_prompts); });
    onTriggered(CommandId::HelpCompiler, this, [this] {
        if (m_htmlform)
            HelpCommands::Aidefpc1Click(*m_htmlform, m_programDir, m_prompts);
    });

    // A new language's "modifié", and the options dialog's texts.
    connect(m_languageController.get(), &LanguageController::languageChanged, this, [this] {
        // Repaints the status so the modified text appears in the new language. The three
        // controllers then refresh their own texts.
        showStatus(m_slots->status());
        m_compileController->applyLanguage();
        m_debugController->applyLanguage();
        m_consoleController->applyLanguage();
    });
}

// Ctrl+F5, the run parameters, and Ctrl+F2, which ends the program run in
// the window as well as the debugged one: it applies while either runs.
void TMainForm::wireRunConsole()
{
    CompileController* compile = m_compileController.get();
    ConsoleController* console = m_consoleController.get();
    DebugController* debug = m_debugController.get();
    onTriggered(CommandId::RunInWindow, compile, &CompileController::compileAndRunInWindowClick);
    onTriggered(CommandId::RunParameters, compile, &CompileController::runParametersClick);
    // One command stops either program: the console's program if it is running, else the
    // debugger's.
    onTriggered(CommandId::StopProgram, this, [console, debug] {
        if (console->isRunning())
            console->stop();
        else
            debug->stopProgram();
    });
    // The debugger's own StopProgram state is saved in m_debugCanStop, then widened to stay
    // enabled while the console runs. The states arrive by value, so only this copy changes.
    connect(debug, &DebugController::commandStatesChanged, this, [this, console](CommandStates states) {
        for (CommandState& state : states) {
            if (state.id == CommandId::StopProgram) {
                m_debugCanStop = state.enabled;
                state.enabled = state.enabled || console->isRunning();
            }
        }
        paintCommandStates(states);
    });
    // Publishing after the connection sends the first states through the lambda above.
    debug->publishCommandStates();
    // Repaints only StopProgram. With m_debugCanStop false, StopProgram is enabled when a console
    // run starts and disabled when it ends. With m_debugCanStop true, it stays enabled either way.
    connect(console, &ConsoleController::runningChanged, this, [this](bool running) {
        paintCommandStates({{CommandId::StopProgram, running || m_debugCanStop}});
    });
    connect(console, &ConsoleController::runtimeError, compile, &CompileController::showWindowRunError);
}

// Places every child by hand for the current client size and pane state. It runs on each client
// resize and each pane change.
void TMainForm::layoutClient()
{
    const int width = m_client->width();
    const int CH = m_client->height();
    const PaneGeometry& g = m_results->isExpanded() ? Expanded : Collapsed;

    m_tbMain->setGeometry(0, 0, width, ToolBarHeight);
    // The tabs keep their 235 width but never exceed the client width minus 4, and never go below
    // 0.
    const int tabsWidth = std::min(SlotTabsWidth, std::max(0, width - 4));
    // The tabs are anchored to the right edge: at width 696 they start at 457, at width 800 at
    // 561. At y 8 they overlap the toolbar, so they are raised above it.
    m_tabfichiers->setGeometry(width - (DesignClientWidth - SlotTabsLeft), 8, tabsWidth, 21);
    m_tabfichiers->raise();
    // The editor height is clamped at 0 when the client is shorter than the offset.
    m_slots->setEditorArea(QRect(0, EditorTop, width, std::max(0, CH - g.editorHeightFromBottom)));
    m_results->setGeometry(0, CH - g.paneTopFromBottom, width, g.paneHeight);
    // Anchored to the right edge the same way. At width 696 the 49-wide button spans 643 to 692.
    m_btntab->setGeometry(width - (DesignClientWidth - BtnTabLeft), CH - g.btnTopFromBottom, 49, 19);
    m_btntab->raise();
    // The status bar fills the bottom 20 pixels.
    m_statusbar->setGeometry(0, CH - StatusBarHeight, width, StatusBarHeight);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    // Only the client's resizes matter here; every event still goes on to the base class.
    if (watched == m_client && event->type() == QEvent::Resize)
        layoutClient();
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Status and results pane

void TMainForm::showStatus(const DocumentStatus& status) // RefreshStatus
{
    // The modified text is looked up in the current language on each call, so calling this again
    // after a language change updates it.
    if (status.modified)
        m_statusPanels[1]->setText(m_languageController->texts().value({"status", "modif"}));
    else
        m_statusPanels[1]->clear();
    m_statusPanels[0]->setText(
        status.notice.value_or(QStringLiteral("   %1 :  %2").arg(status.caretLine).arg(status.caretColumn)));
    m_statusPanels[2]->setText(QStringLiteral("  ") + status.fileName);
    setWindowTitle(QStringLiteral("Quillforge IDE  ") + status.fileName);
}

void TMainForm::applyPaneState(bool expanded)
{
    layoutClient();
    // The arrow shows what a click will do: down collapses an expanded pane, up expands a
    // collapsed one.
    m_btntab->setIcon(QIcon(Icons::picture(expanded ? QStringLiteral("TABDOWN") : QStringLiteral("TABUP"))));
}

void TMainForm::btntabClick()
{
    if (m_results->isExpanded())
        m_results->HideResultsPane();
    else
        m_results->ShowResultsPane();
    // The focus goes back to the active editor after the toggle.
    m_slots->ActiveEditor()->setFocus();
}

// ---------------------------------------------------------------------------
// The edit commands act on the control that has the focus.

void TMainForm::runStandardEditAction(const char* which)
{
    // Acts by the focused widget's class: the QScintilla editor, a line edit or a plain text edit.
    // Any other widget, no focus at all, or an unknown operation name does nothing.
    QWidget* focused = QApplication::focusWidget();
    const QByteArray op(which);
    if (auto* sci = qobject_cast<QsciScintilla*>(focused)) {
        if (op == "undo")
            sci->undo();
        else if (op == "cut")
            sci->cut();
        else if (op == "copy")
            sci->copy();
        else if (op == "paste")
            sci->paste();
    } else if (auto* line = qobject_cast<QLineEdit*>(focused)) {
        if (op == "undo")
            line->undo();
        else if (op == "cut")
            line->cut();
        else if (op == "copy")
            line->copy();
        else if (op == "paste")
            line->paste();
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(focused)) {
        if (op == "undo")
            text->undo();
        else if (op == "cut")
            text->cut();
        else if (op == "copy")
            text->copy();
        else if (op == "paste")
            text->paste();
    }
    // Redo's state is refreshed in every case, since an undo changes what can be redone.
    m_slots->refreshRedo();
}

// ---------------------------------------------------------------------------
// Slot switching

void TMainForm::showSlotTab(int slot)
{
    // The flag makes the currentChanged handler ignore this change. A switch that the model made
    // does not come back as a new switch request.
    m_selectingSlotInCode = true;
    m_tabfichiers->setCurrentIndex(slot);
    m_selectingSlotInCode = false;
}

void TMainForm::TabfichiersChange()
{
    // Switches the model to whichever tab is current now.
    m_slots->switchToSlot(m_tabfichiers->currentIndex());
}

// ---------------------------------------------------------------------------
// Dropped files

void TMainForm::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drags that carry URLs are accepted. Local files are picked out later, on the drop.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasUrls())
        return;
    event->acceptProposedAction();
    handleDroppedUrls(event->mimeData()->urls());
}

// Shared by drops on the window and drops forwarded from the editors through filesDropped.
// Non-local URLs are skipped, and a list with no local file does nothing.
void TMainForm::handleDroppedUrls(const QList<QUrl>& urls)
{
    QStringList files;
    for (const QUrl& url : urls)
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    if (!files.isEmpty())
        m_fileCommands->HandleDroppedFiles(files);
}

// ---------------------------------------------------------------------------
// Quitting

bool TMainForm::QuitProgram()
{
    // A program under the debugger is ended first, when the user agrees.
    if (!m_debugController->closeQuery())
        return false;
    // So is a program running in the window.
    if (!m_consoleController->closeQuery())
        return false;
    // Each check can cancel the quit by returning false, and the steps after it then do not run.
    if (!m_fileCommands->AskSaveAll())
        return false;
    // A settings file that cannot be written is reported just below.
    if (m_preferences->value(Preference::ReopenSession))
        Session::save(m_settings, *m_slots);
    // A failed write cancels the quit. The session has already been saved above by then.
    if (!m_recentFiles->SaveSettings())
        return false;
    // The backup's end of run is marked only once quitting is certain.
    m_backup->endRun();
    emit quitRequested();
    // Ends the running loop only. QCoreApplication::quit() would first ask
    // every window to close, running the close-box path (its save prompts
    // and the compiler options' write) a second time.
    QCoreApplication::exit(0);
    // True means the event loop has been told to end. The window itself is not closed here.
    return true;
}

void TMainForm::offerRecovery()
{
    m_backup->offerRecovery();
}

void TMainForm::Quitter1Click()
{
    // The result is not needed: a cancelled quit just leaves the window open.
    QuitProgram();
}

void TMainForm::showEvent(QShowEvent* event)
{
    // Sized to the designed client area (the menu bar's height is known only
    // once its menus have their titles) and centred on the desktop when first
    // shown.
    if (!m_placed) {
        // Runs on the first show only; later shows keep the window's size and position.
        m_placed = true;
        const int menuHeight = menuBar()->sizeHint().height();
        // The minimum outside height follows the menu bar. For example, with a 22-pixel menu bar
        // the window is at least 696 x 422.
        setMinimumSize(DesignClientWidth, MinimumClientHeight + menuHeight);
        resize(DesignClientWidth, DesignClientHeight + menuHeight);
        if (QScreen* screen = this->screen()) {
            QRect frame = frameGeometry();
            // Centres the window on the available area of the screen it is on.
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
        m_slots->ActiveEditor()->setFocus();
    }
    QMainWindow::showEvent(event);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // FormCloseQuery: the options dialog reloads and writes back the stored
    // options first, then the shared quit routine runs.
    if (!m_compileController->closeQuery() || !QuitProgram()) {
        event->ignore();
        return;
    }
    // Accepted after QuitProgram has already told the event loop to end.
    event->accept();
}
