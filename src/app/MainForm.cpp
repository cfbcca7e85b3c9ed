// Application shell (src/app): start-up and shutdown, the main window with
// the state the program shares, its status display and results pane, the
// command set, the splash and About window, and the help commands. The
// handlers of every subsystem live in that subsystem's controller
// (documents/, compile/, i18n/, search/, output/); this file builds the
// window and wires the commands to them.
#include "app/MainForm.h"

#include "app/HelpCommands.h"
#include "app/HtmlForm.h"
#include "app/Icons.h"
#include "app/OutputBuffer.h"
#include "app/Splash.h"
#include "compile/CompileController.h"
#include "documents/DocumentSlots.h"
#include "documents/FileCommands.h"
#include "documents/RecentFiles.h"
#include "i18n/Hints.h"
#include "i18n/LanguageController.h"
#include "i18n/TextTable.h"
#include "output/OutputController.h"
#include "platform/DialogDesign.h"
#include "platform/Paths.h"
#include "search/SearchController.h"

#include <QActionEvent>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QToolBar>
#include <QVBoxLayout>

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
constexpr int SlotTabsLeft = 457;
constexpr int SlotTabsWidth = 235;
constexpr int BtnTabLeft = 643;

struct PaneGeometry {
    int paneTopFromBottom; // pane top = CH - this
    int paneHeight;
    int btnTopFromBottom;       // btntab top = CH - this
    int editorHeightFromBottom; // editor height = CH - this
};
constexpr PaneGeometry Expanded{145, 127, 142, 172};
constexpr PaneGeometry Collapsed{45, 27, 42, 72};

const QColor ResultsText(0, 0, 160);
const QColor ResultsBackground(255, 255, 234);
const QColor OutputBackground(245, 245, 245);

using DialogDesign::dialogFont;

void styleResultsWidget(QWidget* widget, const QColor& background)
{
    widget->setFont(dialogFont());
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Text, ResultsText);
    palette.setColor(QPalette::Base, background);
    widget->setPalette(palette);
}

template <typename TextControl = QPlainTextEdit>
TextControl* makeResultsText(const char* name, QWidget* parent, const QColor& background)
{
    auto* text = new TextControl(parent);
    text->setObjectName(QLatin1String(name));
    text->setReadOnly(true);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    styleResultsWidget(text, background);
    return text;
}

} // namespace

void CommandButton::setHint(const QString& hint)
{
    Hints::setWidgetHint(this, hint);
}

void CommandButton::actionEvent(QActionEvent* event)
{
    QToolButton::actionEvent(event);
    // The action just gave the button its own tooltip: put the button's back.
    const QVariant hint = property(Hints::HintProperty);
    if (hint.isValid())
        setToolTip(Hints::plainToolTip(Hints::shortHint(hint.toString())));
}

TMainForm::TMainForm(const QString& programDir, Prompts& prompts, const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent)
    , m_programDir(programDir)
    , m_prompts(prompts)
    , m_arguments(arguments)
    , m_settings(SettingsFile::locate(programDir))
    , m_textTable(std::make_unique<TextTable>())
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Quillforge IDE"));
    setFont(dialogFont());
    m_prompts.setParentWindow(this);

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(m_client);

    buildCommands();
    buildToolBar(m_client);
    buildSlotTabs(m_client);
    m_slots = std::make_unique<DocumentSlots>(m_client);
    buildEditors();
    buildResultsPane(m_client);
    buildStatusBar(m_client);
    m_client->installEventFilter(this);

    m_recentFiles = std::make_unique<RecentFiles>(m_settings, *m_slots, m_prompts, *m_textTable, *fileMenu(),
                                                  RecentFiles::LanguageHooks{[this] { return m_languageFile; },
                                                                             [this](const QString& name) {
                                                                                 setLanguageFile(name);
                                                                             }});
    m_fileCommands = std::make_unique<FileCommands>(*m_slots, *this, *m_recentFiles, m_prompts, *m_textTable,
                                                    [this] { show(); });

    resize(DesignClientWidth, DesignClientHeight + menuBar()->sizeHint().height());
    layoutClient();

    FormCreate();
    // The compile commands and the options dialog come after the window's
    // creation: the dialog takes its texts from the TextTable just filled.
    m_compileController = std::make_unique<CompileController>(*m_slots, *this, m_prompts, *m_textTable, m_settings,
                                                              m_programDir, this);
    SearchController::Hooks searchHooks;
    searchHooks.setStatusText = [this](const QString& text) { m_statusPanels[0]->setText(text); };
    searchHooks.clientArea = [this] { return QRect(m_client->mapToGlobal(QPoint()), m_client->size()); };
    searchHooks.dialogParent = [this] { return this; };
    m_searchController = std::make_unique<SearchController>(*m_slots, m_prompts, *m_textTable, searchHooks);
    OutputController::Hooks outputHooks;
    outputHooks.parentWidget = [this] { return this; };
    m_outputController = std::make_unique<OutputController>(*m_slots, m_prompts, *m_textTable,
                                                            m_fileCommands->saveDialogState(), outputHooks);
    wireCommands();
}

TMainForm::~TMainForm() = default;

void TMainForm::FormCreate()
{
    // 1. Files dropped on the window or its editors come to dropEvent.
    setAcceptDrops(true);
    // 2. ProgramDir was given by the creator.
    // 3. Slot 0 is active.
    m_slots->makeSlotCurrent(0);
    m_tabfichiers->setCurrentIndex(0);
    // 4. The pane is designed expanded and collapsed here.
    m_pagecontrol1->setProperty("Tag", 1);
    HideResultsPane();
    EditRedo1Update();
    // 5. Settings file: language and recent files.
    m_recentFiles->LoadSettings();
    // 6.-7. Language menu and texts.
    setUpLanguage();
}

void TMainForm::setUpLanguage()
{
    LanguageController::Hooks hooks;
    hooks.languageFile = [this] { return m_languageFile; };
    hooks.setLanguageFile = [this](const QString& name) { setLanguageFile(name); };
    hooks.refreshStatus = [this] { RefreshStatus(); };
    hooks.applyOptionsDialogTexts = [this] {
        if (m_compileController)
            m_compileController->applyLanguage();
    };
    m_languageController = std::make_unique<LanguageController>(this, WindowTexts, *m_textTable, m_programDir, hooks);
    m_languageController->buildLanguageMenu(languageMenu());
    m_languageController->applyLanguage();
}

void TMainForm::openCommandLineFile(int delayMs)
{
    const QString first = m_arguments.value(0);
    if (first.isEmpty())
        return;
    // The splash shows alone meanwhile; nothing is repainted.
    if (delayMs > 0)
        QThread::msleep(static_cast<unsigned long>(delayMs));
    m_fileCommands->OpenGivenFile(first);
}

// ---------------------------------------------------------------------------
// Building the window from the command table

void TMainForm::buildCommands()
{
    QMenuBar* bar = menuBar();
    QFont menuFont(QStringLiteral("Tahoma"));
    menuFont.setStyleHint(QFont::SansSerif);
    menuFont.setPointSize(8);
    bar->setFont(menuFont);

    auto menuNamed = [this](const char* name) { return findChild<QMenu*>(QLatin1String(name)); };
    for (const Command& row : CommandTable) {
        const QString name = QLatin1String(row.objectName);
        QMenu* parentMenu = row.menu ? menuNamed(row.menu) : nullptr;
        switch (row.kind) {
        case CommandKind::Menu: {
            QMenu* m = parentMenu ? parentMenu->addMenu(QString()) : bar->addMenu(QString());
            m->setObjectName(name);
            m->menuAction()->setObjectName(name + QLatin1String("Item"));
            m->setFont(menuFont);
            m->setToolTipsVisible(true);
            break;
        }
        case CommandKind::Separator:
            parentMenu->addSeparator()->setObjectName(name);
            parentMenu->actions().last()->setVisible(row.visible);
            break;
        case CommandKind::Action:
        case CommandKind::MenuItem: {
            // Captions and hints that the language file replaces are set by
            // ApplyLanguage at creation; only the fixed ones are given here.
            auto* a = new QAction(row.designCaption ? QString::fromUtf16(row.designCaption) : QString(), this);
            a->setObjectName(name);
            if (row.designHint)
                Hints::setActionHint(a, QString::fromUtf16(row.designHint));
            if (row.icon >= 0)
                a->setIcon(Icons::toolbarIcon(row.icon));
            if (row.shortcut != QKeyCombination())
                a->setShortcut(QKeySequence(row.shortcut));
            a->setEnabled(row.enabled);
            a->setVisible(row.visible);
            addAction(a); // shortcuts work also while the menu bar is hidden
            if (parentMenu)
                parentMenu->addAction(a);
            break;
        }
        case CommandKind::ToolButton:
        case CommandKind::ToolSeparator:
            break;
        }
    }

    // The editors handle their own undo, redo and clipboard keys; the
    // actions serve the menu, the toolbar and the other text controls.
    for (CommandId id : {CommandId::Undo, CommandId::Redo, CommandId::Cut, CommandId::Copy, CommandId::Paste})
        command(id)->setShortcutContext(Qt::WidgetWithChildrenShortcut);
}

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
        const bool ownButton = row->kind == CommandKind::ToolButton;
        auto* button = new CommandButton(m_tbMain);
        button->setObjectName(QLatin1String(ownButton ? row->objectName : row->toolButton));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setIconSize(QSize(16, 16));
        button->setFixedSize(23, 22);
        if (ownButton) {
            button->setIcon(Icons::toolbarIcon(row->icon));
            button->setEnabled(row->enabled);
        } else {
            button->setDefaultAction(action(row->objectName));
        }
        m_tbMain->addWidget(button);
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
    for (int slot = 0; slot < DocumentSlots::SlotCount; ++slot)
        m_tabfichiers->addTab(QStringLiteral("edit%1").arg(slot));
    connect(m_tabfichiers, &QTabBar::tabBarClicked, this, [this](int index) {
        // A click on the current tab changes nothing, as with the change event.
        if (index >= 0 && index != m_slots->shownSlot()) {
            m_selectingSlotInCode = true;
            m_tabfichiers->setCurrentIndex(index);
            m_selectingSlotInCode = false;
            TabfichiersChange();
        }
    });
    connect(m_tabfichiers, &QTabBar::currentChanged, this, [this](int index) {
        // Keyboard selection of a tab.
        if (index >= 0 && index != m_slots->shownSlot() && !m_selectingSlotInCode)
            TabfichiersChange();
    });
}

void TMainForm::buildEditors()
{
    for (int slot = 0; slot < DocumentSlots::SlotCount; ++slot) {
        SlotEditor* slotEditor = m_slots->editor(slot);
        connect(slotEditor, &SlotEditor::userChanged, this, &TMainForm::SynEdit0Change);
        connect(slotEditor, &SlotEditor::clicked, this, &TMainForm::SynEdit0Click);
        connect(slotEditor, &SlotEditor::keyReleased, this, &TMainForm::SynEdit0KeyUp);
        connect(slotEditor, &SlotEditor::filesDropped, this, &TMainForm::handleDroppedUrls);
        connect(slotEditor, &QsciScintilla::selectionChanged, this, &TMainForm::EditRedo1Update);
    }
    connect(m_slots.get(), &DocumentSlots::statusRefreshNeeded, this, &TMainForm::RefreshStatus);
    connect(m_slots.get(), &DocumentSlots::commandStatesChanged, this, &TMainForm::showCommandStates);
    connect(m_slots.get(), &DocumentSlots::shownSlotChanged, this, [this](int slot) {
        m_selectingSlotInCode = true;
        m_tabfichiers->setCurrentIndex(slot);
        m_selectingSlotInCode = false;
    });
}

void TMainForm::buildResultsPane(QWidget* client)
{
    m_pagecontrol1 = new QTabWidget(client);
    m_pagecontrol1->setObjectName(QStringLiteral("pagecontrol1"));
    m_pagecontrol1->setFocusPolicy(Qt::NoFocus);
    m_pagecontrol1->tabBar()->setFocusPolicy(Qt::NoFocus);
    m_pagecontrol1->setDocumentMode(false);
    m_pagecontrol1->setIconSize(QSize(16, 16));
    m_pagecontrol1->tabBar()->setAttribute(Qt::WA_Hover);

    for (std::size_t i = 0; i < std::size(ResultsPages); ++i) {
        auto* page = new QWidget;
        page->setObjectName(QLatin1String(ResultsPages[i].objectName));
        m_pages[i] = page;
    }
    // The output buffer lies under the message list, which covers it.
    m_compoutput = makeResultsText<OutputBuffer>("compoutput", compilerTab(), OutputBackground);
    m_listBox1 = new QListWidget(compilerTab());
    m_listBox1->setObjectName(QStringLiteral("ListBox1"));
    m_listBox1->setUniformItemSizes(true);
    m_listBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    styleResultsWidget(m_listBox1, ResultsBackground);
    auto* compilerLayout = new QGridLayout(compilerTab());
    compilerLayout->setContentsMargins(0, 0, 0, 0);
    compilerLayout->addWidget(m_compoutput, 0, 0);
    compilerLayout->addWidget(m_listBox1, 0, 0);
    m_listBox1->raise();

    m_resmemo = makeResultsText("resmemo", resourceTab(), ResultsBackground);
    auto* resourceLayout = new QVBoxLayout(resourceTab());
    resourceLayout->setContentsMargins(0, 0, 0, 0);
    resourceLayout->addWidget(m_resmemo);

    m_comMemo = makeResultsText("comMemo", commandTab(), ResultsBackground);
    auto* commandLayout = new QVBoxLayout(commandTab());
    commandLayout->setContentsMargins(0, 0, 0, 0);
    commandLayout->addWidget(m_comMemo);

    for (std::size_t i = 0; i < std::size(ResultsPages); ++i)
        m_pagecontrol1->addTab(m_pages[i], Icons::toolbarIcon(ResultsPages[i].icon), QString());

    // Any press on the pane, its tabs included, expands it.
    m_pagecontrol1->installEventFilter(this);
    m_pagecontrol1->tabBar()->installEventFilter(this);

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
    const int widths[] = {80, 60, 0};
    for (std::size_t i = 0; i < 3; ++i) {
        auto* panel = new QLabel(m_statusbar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setTextFormat(Qt::PlainText);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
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
}

template <class Receiver, class Slot>
void TMainForm::onTriggered(CommandId id, Receiver* receiver, Slot slot)
{
    if (QAction* a = command(id)) {
        connect(a, &QAction::triggered, receiver, slot);
    } else if (QToolButton* button = toolButton(id)) {
        connect(button, &QToolButton::clicked, receiver, slot);
    }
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
    connect(m_recentFiles.get(), &RecentFiles::openRequested, files, &FileCommands::OpenGivenFile);
    onTriggered(CommandId::Quit, this, &TMainForm::Quitter1Click);

    onTriggered(CommandId::Undo, this, [this] { runStandardEditAction("undo"); });
    onTriggered(CommandId::Redo, this, &TMainForm::EditRedo1Execute);
    onTriggered(CommandId::Cut, this, [this] { runStandardEditAction("cut"); });
    onTriggered(CommandId::Copy, this, [this] { runStandardEditAction("copy"); });
    onTriggered(CommandId::Paste, this, [this] { runStandardEditAction("paste"); });

    CompileController* compile = m_compileController.get();
    onTriggered(CommandId::Compile, compile, &CompileController::Compiler1Click);
    onTriggered(CommandId::CompileAndRun, compile, &CompileController::Compileretlancer1Click);
    onTriggered(CommandId::CompileButton, compile, &CompileController::tbtcompileClick);
    onTriggered(CommandId::CompileAndRunButton, compile, &CompileController::tbtcompandrunClick);
    onTriggered(CommandId::CompilerOptions, compile, &CompileController::Optionsdecompilation1Click);
    connect(m_listBox1, &QListWidget::itemDoubleClicked, compile, &CompileController::ListBox1DblClick);
    connect(m_listBox1, &QListWidget::activated, compile, &CompileController::ListBox1DblClick);

    SearchController* search = m_searchController.get();
    onTriggered(CommandId::Search, search, &SearchController::actSearchExecute);
    onTriggered(CommandId::SearchNext, search, &SearchController::actSearchNextExecute);
    onTriggered(CommandId::SearchPrevious, search, &SearchController::actSearchPrevExecute);
    onTriggered(CommandId::Replace, search, &SearchController::actSearchReplaceExecute);
    connect(search, &SearchController::searchNextEnabledChanged, this, [this](bool enabled) {
        command(CommandId::SearchNext)->setEnabled(enabled);
        command(CommandId::SearchPrevious)->setEnabled(enabled);
    });

    OutputController* output = m_outputController.get();
    onTriggered(CommandId::ExportHtml, output, &OutputController::mnuhtmlClick);
    onTriggered(CommandId::ExportRtf, output, &OutputController::mnuRtfClick);
    onTriggered(CommandId::ExportTex, output, &OutputController::mnuTexClick);
    onTriggered(CommandId::Print, output, &OutputController::mnuprintClick);
    onTriggered(CommandId::LicenceHeader, output, &OutputController::mnuliceClick);

    onTriggered(CommandId::ShowResults, this, &TMainForm::TbtntabupClick);
    onTriggered(CommandId::HideResults, this, &TMainForm::TbtntabdownClick);

    onTriggered(CommandId::About, this, [this] {
        if (m_about)
            m_about->APropos1Click();
    });
    onTriggered(CommandId::HelpWin32, this, [this] { HelpCommands::aidewin321Click(m_programDir, m_prompts); });
    onTriggered(CommandId::HelpCompiler, this, [this] {
        if (m_htmlform)
            HelpCommands::Aidefpc1Click(*m_htmlform, m_programDir, m_prompts);
    });
}

QAction* TMainForm::command(CommandId id) const
{
    const Command* row = findCommand(id);
    if (!row || (row->kind != CommandKind::Action && row->kind != CommandKind::MenuItem))
        return nullptr;
    return action(row->objectName);
}

QMenu* TMainForm::menu(CommandId id) const
{
    const Command* row = findCommand(id);
    return row ? findChild<QMenu*>(QLatin1String(row->objectName)) : nullptr;
}

QToolButton* TMainForm::toolButton(CommandId id) const
{
    const Command* row = findCommand(id);
    if (!row || row->kind != CommandKind::ToolButton)
        return nullptr;
    return findChild<QToolButton*>(QLatin1String(row->objectName));
}

QAction* TMainForm::action(const char* objectName) const
{
    return findChild<QAction*>(QLatin1String(objectName));
}

QMenu* TMainForm::fileMenu() const
{
    return menu(CommandId::FileMenu);
}

QMenu* TMainForm::languageMenu() const
{
    return menu(CommandId::LanguageMenu);
}

void TMainForm::layoutClient()
{
    const int width = m_client->width();
    const int CH = m_client->height();
    const PaneGeometry& g = resultsPaneExpanded() ? Expanded : Collapsed;

    m_tbMain->setGeometry(0, 0, width, ToolBarHeight);
    const int tabsWidth = std::min(SlotTabsWidth, std::max(0, width - 4));
    m_tabfichiers->setGeometry(width - (DesignClientWidth - SlotTabsLeft), 8, tabsWidth, 21);
    m_tabfichiers->raise();
    for (int slot = 0; slot < DocumentSlots::SlotCount; ++slot)
        editor(slot)->setGeometry(0, EditorTop, width, std::max(0, CH - g.editorHeightFromBottom));
    m_pagecontrol1->setGeometry(0, CH - g.paneTopFromBottom, width, g.paneHeight);
    m_btntab->setGeometry(width - (DesignClientWidth - BtnTabLeft), CH - g.btnTopFromBottom, 49, 19);
    m_btntab->raise();
    m_statusbar->setGeometry(0, CH - StatusBarHeight, width, StatusBarHeight);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_client && event->type() == QEvent::Resize)
        layoutClient();
    if ((watched == m_pagecontrol1 || watched == m_pagecontrol1->tabBar()) && event->type() == QEvent::MouseButtonPress)
        ShowResultsPane(); // pagecontrol1MouseDown
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Shared state and status

int TMainForm::CurrentSlot() const
{
    return m_slots->CurrentSlot();
}
SlotEditor* TMainForm::ActiveEditor() const
{
    return m_slots->ActiveEditor();
}
SlotEditor* TMainForm::editor(int slot) const
{
    return m_slots->editor(slot);
}
const QString& TMainForm::CurrentFileName() const
{
    return m_slots->CurrentFileName();
}
QString TMainForm::slotFile(int slot) const
{
    return m_slots->slotFile(slot);
}
const QString& TMainForm::SourceDir() const
{
    return m_compileController->SourceDir();
}

void TMainForm::RefreshStatus()
{
    SlotEditor* active = ActiveEditor();
    if (active->isDocumentModified())
        m_statusPanels[1]->setText(m_textTable->value({"status", "modif"}));
    else
        m_statusPanels[1]->clear();
    m_slots->commandEvent(DocumentEvent::Refresh);
    m_statusPanels[0]->setText(QStringLiteral("   %1 :  %2").arg(active->caretLine()).arg(active->caretColumn()));
    m_statusPanels[2]->setText(QStringLiteral("  ") + CurrentFileName());
    setWindowTitle(QStringLiteral("Quillforge IDE  ") + CurrentFileName());
    EditRedo1Update();
}

void TMainForm::showCommandStates(const DocumentCommandStates& states)
{
    command(CommandId::FileSave)->setEnabled(states.save);
    command(CommandId::FileSaveAll)->setEnabled(states.saveAll);
    command(CommandId::Compile)->setEnabled(states.compile);
    toolButton(CommandId::CompileButton)->setEnabled(states.compile);
    command(CommandId::CompileAndRun)->setEnabled(states.compileAndRun);
    toolButton(CommandId::CompileAndRunButton)->setEnabled(states.compileAndRun);
}

bool TMainForm::isSaveEnabled() const
{
    return command(CommandId::FileSave)->isEnabled();
}
bool TMainForm::isSaveAllEnabled() const
{
    return command(CommandId::FileSaveAll)->isEnabled();
}
bool TMainForm::isCompileEnabled() const
{
    return command(CommandId::Compile)->isEnabled();
}
bool TMainForm::isCompileAndRunEnabled() const
{
    return command(CommandId::CompileAndRun)->isEnabled();
}

bool TMainForm::resultsPaneExpanded() const
{
    return m_pagecontrol1->property("Tag").toInt() == 1;
}

void TMainForm::applyPaneState(bool expanded)
{
    m_pagecontrol1->setProperty("Tag", expanded ? 1 : 0);
    layoutClient();
    m_btntab->setIcon(QIcon(Icons::picture(expanded ? QStringLiteral("TABDOWN") : QStringLiteral("TABUP"))));
    toolButton(CommandId::ShowResults)->setEnabled(!expanded);
    toolButton(CommandId::HideResults)->setEnabled(expanded);
}

void TMainForm::HideResultsPane()
{
    if (resultsPaneExpanded())
        applyPaneState(false);
}

void TMainForm::ShowResultsPane()
{
    if (!resultsPaneExpanded())
        applyPaneState(true);
}

void TMainForm::btntabClick()
{
    if (resultsPaneExpanded())
        HideResultsPane();
    else
        ShowResultsPane();
    ActiveEditor()->setFocus();
}

void TMainForm::TbtntabupClick()
{
    ShowResultsPane();
}

void TMainForm::TbtntabdownClick()
{
    HideResultsPane();
}

// ---------------------------------------------------------------------------
// The results pane's interface

void TMainForm::selectTab(Tab tab)
{
    m_pagecontrol1->setCurrentWidget(m_pages[std::size_t(tab)]);
}

void TMainForm::clearResults()
{
    m_compoutput->clearBuffer();
    m_listBox1->clear();
    m_resmemo->clear();
    m_comMemo->clear();
}

void TMainForm::setCompilerOutput(const QString& output, const QStringList& messages)
{
    m_compoutput->setBufferText(output);
    // One insertion, so that a very long output stays quick.
    m_listBox1->clear();
    m_listBox1->addItems(messages);
}

void TMainForm::clearMessages()
{
    m_compoutput->clearBuffer();
    m_listBox1->clear();
}

void TMainForm::setResourceText(const QString& text)
{
    m_resmemo->setPlainText(text);
}

void TMainForm::setCommandText(const QString& text)
{
    m_comMemo->setPlainText(text);
}

QString TMainForm::selectedMessage() const
{
    const QList<QListWidgetItem*> selected = m_listBox1->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

// ---------------------------------------------------------------------------
// Editor handlers, shared by the five editors; they act on ActiveEditor.

void TMainForm::SynEdit0Change()
{
    // Edits only come from the active editor, but the handler acts on
    // ActiveEditor whatever the sender. One refresh, after the mark is set,
    // shows "modifié" at once.
    m_slots->activeDocumentChanged();
}

void TMainForm::SynEdit0Click()
{
    RefreshStatus();
}

void TMainForm::SynEdit0KeyUp()
{
    RefreshStatus();
}

void TMainForm::EditRedo1Update()
{
    SlotEditor* active = ActiveEditor();
    command(CommandId::Redo)->setEnabled(!active->isReadOnly() && active->isRedoAvailable());
}

void TMainForm::EditRedo1Execute()
{
    ActiveEditor()->redo();
    EditRedo1Update();
}

void TMainForm::runStandardEditAction(const char* which)
{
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
    EditRedo1Update();
}

// ---------------------------------------------------------------------------
// Slot switching

void TMainForm::selectSlot(int slot)
{
    m_selectingSlotInCode = true;
    m_tabfichiers->setCurrentIndex(slot);
    m_selectingSlotInCode = false;
    TabfichiersChange();
}

void TMainForm::TabfichiersChange()
{
    m_slots->switchToSlot(m_tabfichiers->currentIndex());
}

// ---------------------------------------------------------------------------
// Dropped files

void TMainForm::dragEnterEvent(QDragEnterEvent* event)
{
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
    if (!m_fileCommands->AskSaveAll())
        return false;
    if (!m_recentFiles->SaveSettings())
        return false;
    emit quitRequested();
    // Ends the running loop only. QCoreApplication::quit() would first ask
    // every window to close, running the close-box path (its save prompts
    // and the compiler options' write) a second time.
    QCoreApplication::exit(0);
    return true;
}

void TMainForm::Quitter1Click()
{
    QuitProgram();
}

void TMainForm::showEvent(QShowEvent* event)
{
    // Sized to the designed client area (the menu bar's height is known only
    // once its menus have their titles) and centred on the desktop when first
    // shown.
    if (!m_placed) {
        m_placed = true;
        const int menuHeight = menuBar()->sizeHint().height();
        setMinimumSize(DesignClientWidth, MinimumClientHeight + menuHeight);
        resize(DesignClientWidth, DesignClientHeight + menuHeight);
        if (QScreen* screen = this->screen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
        ActiveEditor()->setFocus();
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
    event->accept();
}
