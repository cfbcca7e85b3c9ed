// Quillforge's application shell: the main window, its shared state, the
// status display and the results pane. Subsystem handlers live in their
// controllers (documents/, compile/, i18n/, search/, output/).
#include "app/MainForm.h"

#include "app/HelpCommands.h"
#include "app/HtmlForm.h"
#include "app/Icons.h"
#include "app/OutputBuffer.h"
#include "app/Splash.h"
#include "compile/CompileController.h"
#include "documents/FileCommands.h"
#include "documents/RecentFiles.h"
#include "i18n/ApplyLanguage.h"
#include "i18n/Hints.h"
#include "i18n/LanguageController.h"
#include "i18n/TextTable.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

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
    int paneTopFromBottom;    // pane top = CH - this
    int paneHeight;
    int btnTopFromBottom;     // btntab top = CH - this
    int editorHeightFromBottom; // editor height = CH - this
};
constexpr PaneGeometry Expanded{145, 127, 142, 172};
constexpr PaneGeometry Collapsed{45, 27, 42, 72};

const QColor ResultsText(0, 0, 160);
const QColor ResultsBackground(255, 255, 234);
const QColor OutputBackground(245, 245, 245);

QFont dialogFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    return font;
}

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
    , m_textTable(std::make_unique<TextTable>())
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Quillforge IDE"));
    setFont(dialogFont());
    m_prompts.setParentWindow(this);

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(m_client);

    buildActions();
    buildMenus();
    buildToolBar(m_client);
    buildEditors(m_client);
    buildResultsPane(m_client);
    buildStatusBar(m_client);
    m_client->installEventFilter(this);

    m_fileCommands = std::make_unique<FileCommands>(*this);
    m_recentFiles = std::make_unique<RecentFiles>(*this);

    resize(DesignClientWidth, DesignClientHeight + menuBar()->sizeHint().height());
    layoutClient();

    FormCreate();
    // The compile commands and the options dialog come after the window's
    // creation: the dialog takes its texts from the TextTable just filled.
    m_compileController = std::make_unique<CompileController>(*this);
}

TMainForm::~TMainForm() = default;

QString TMainForm::settingsFile() const
{
    return RecentFiles::settingsPath(m_programDir);
}

void TMainForm::FormCreate()
{
    // 1. Files dropped on the window or its editors come to dropEvent.
    setAcceptDrops(true);
    // 2. ProgramDir was given by the creator.
    // 3. Slot 0 is active.
    m_currentSlot = 0;
    m_currentFileName.clear();
    m_tabfichiers->setCurrentIndex(0);
    for (int slot = 0; slot < SlotCount; ++slot)
        m_editors[slot]->setVisible(slot == 0);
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
        if (m_optionsDialogRefresh)
            m_optionsDialogRefresh();
    };
    m_languageController = std::make_unique<LanguageController>(this, *m_textTable, m_programDir, hooks);
    m_languageController->buildLanguageMenu(m_mnuLangue);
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
// Building the window

QAction* TMainForm::makeAction(const char* name, const QString& caption, const QString& hint, int icon,
                               const QKeySequence& shortcut)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(QLatin1String(name));
    if (!hint.isEmpty())
        Hints::setActionHint(action, hint);
    if (icon >= 0)
        action->setIcon(Icons::toolbarIcon(icon));
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    addAction(action); // shortcuts work also while the menu bar is hidden
    return action;
}

QAction* TMainForm::action(const char* objectName) const
{
    return findChild<QAction*>(QLatin1String(objectName));
}

void TMainForm::buildActions()
{
    // Captions and hints that the language file replaces are set by
    // ApplyLanguage at creation; only the fixed ones are given here.
    makeAction("actnew", QStringLiteral("Nouveau"), QStringLiteral("Nouveau document vierge (ctrl+N)"), 5);
    makeAction("actFileOpen", {}, {}, 4, QKeySequence(Qt::CTRL | Qt::Key_O));
    makeAction("actFileClose", {}, {}, 17);
    makeAction("actFileSave", {}, {}, 2, QKeySequence(Qt::CTRL | Qt::Key_S))->setEnabled(false);
    makeAction("ActFileSaveAs", {}, {}, 16);
    makeAction("actfilesaveall", {}, {}, 18, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S))->setEnabled(false);
    makeAction("EditUndo1", {}, {}, 10, QKeySequence(Qt::CTRL | Qt::Key_Z));
    makeAction("EditRedo1", {}, {}, 11, QKeySequence(Qt::CTRL | Qt::Key_Y));
    makeAction("EditCut1", {}, {}, 0, QKeySequence(Qt::CTRL | Qt::Key_X));
    makeAction("EditCopy1", {}, {}, 1, QKeySequence(Qt::CTRL | Qt::Key_C));
    makeAction("EditPaste1", {}, {}, 3, QKeySequence(Qt::CTRL | Qt::Key_V));
    makeAction("actSearch", {}, {}, 6, QKeySequence(Qt::CTRL | Qt::Key_F));
    makeAction("actSearchNext", {}, {}, 7, QKeySequence(Qt::Key_F3))->setEnabled(false);
    makeAction("actSearchPrev", {}, {}, 8, QKeySequence(Qt::CTRL | Qt::Key_F3))->setEnabled(false);
    makeAction("actSearchReplace", {}, {}, 9, QKeySequence(Qt::CTRL | Qt::Key_R));

    // The editors handle their own undo, redo and clipboard keys; the
    // actions serve the menu, the toolbar and the other text controls.
    for (const char* name : {"EditUndo1", "EditRedo1", "EditCut1", "EditCopy1", "EditPaste1"})
        action(name)->setShortcutContext(Qt::WidgetWithChildrenShortcut);

    connect(action("EditUndo1"), &QAction::triggered, this, [this] { runStandardEditAction("undo"); });
    connect(action("EditRedo1"), &QAction::triggered, this, &TMainForm::EditRedo1Execute);
    connect(action("EditCut1"), &QAction::triggered, this, [this] { runStandardEditAction("cut"); });
    connect(action("EditCopy1"), &QAction::triggered, this, [this] { runStandardEditAction("copy"); });
    connect(action("EditPaste1"), &QAction::triggered, this, [this] { runStandardEditAction("paste"); });
}

void TMainForm::buildMenus()
{
    QMenuBar* bar = menuBar();
    QFont menuFont(QStringLiteral("Tahoma"));
    menuFont.setStyleHint(QFont::SansSerif);
    menuFont.setPointSize(8);
    bar->setFont(menuFont);

    auto menu = [&](QMenu* parent, const char* name, const QString& title = {}) {
        QMenu* m = parent ? parent->addMenu(title) : bar->addMenu(title);
        m->setObjectName(QLatin1String(name));
        m->menuAction()->setObjectName(QLatin1String(name) + QLatin1String("Item"));
        m->setFont(menuFont);
        m->setToolTipsVisible(true);
        return m;
    };
    auto item = [&](QMenu* parent, const char* name, const QString& caption, const QKeySequence& shortcut = {},
                    int icon = -1) {
        QAction* a = makeAction(name, caption, {}, icon, shortcut);
        parent->addAction(a);
        return a;
    };
    auto separator = [&](QMenu* parent, const char* name) {
        QAction* a = parent->addSeparator();
        a->setObjectName(QLatin1String(name));
        return a;
    };

    // File menu: the recent-file code addresses items 11 to 21 by position.
    m_fichier1 = menu(nullptr, "Fichier1");
    QMenu* nouveau = menu(m_fichier1, "Nouveau1");
    QAction* sourceVide = item(nouveau, "SourceVide1", {}, {}, 5);
    Hints::setActionHint(sourceVide, QStringLiteral("Nouveau document vierge (ctrl+N)"));
    for (const char* name : {"actFileOpen", "actFileClose", "actFileSave", "ActFileSaveAs", "actfilesaveall"})
        m_fichier1->addAction(action(name));
    separator(m_fichier1, "N1");
    item(m_fichier1, "mnuprint", {}, QKeySequence(Qt::CTRL | Qt::Key_P));
    QMenu* exportMenu = menu(m_fichier1, "Export1");
    item(exportMenu, "mnuhtml", {});
    item(exportMenu, "mnuRtf", {});
    item(exportMenu, "mnuTex", {});
    separator(m_fichier1, "N2");
    QAction* quit = item(m_fichier1, "Quitter1", {}, QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quit, &QAction::triggered, this, &TMainForm::Quitter1Click);
    separator(m_fichier1, "N4")->setVisible(false);
    item(m_fichier1, "r0", {})->setVisible(false);
    for (int n = 1; n <= 9; ++n)
        item(m_fichier1, qPrintable(QStringLiteral("r%1").arg(n)), {})->setVisible(false);

    QMenu* edition = menu(nullptr, "edition1");
    edition->addAction(action("EditUndo1"));
    edition->addAction(action("EditRedo1"));
    separator(edition, "N3");
    edition->addAction(action("EditCut1"));
    edition->addAction(action("EditCopy1"));
    edition->addAction(action("EditPaste1"));

    QMenu* chercher = menu(nullptr, "Chercher1");
    for (const char* name : {"actSearch", "actSearchNext", "actSearchPrev", "actSearchReplace"})
        chercher->addAction(action(name));

    QMenu* outils = menu(nullptr, "outils1");
    m_compiler1 = item(outils, "Compiler1", {}, QKeySequence(Qt::CTRL | Qt::Key_F9), 12);
    m_compiler1->setEnabled(false);
    m_compileretlancer1 = item(outils, "Compileretlancer1", {}, QKeySequence(Qt::Key_F9), 13);
    m_compileretlancer1->setEnabled(false);

    QMenu* options = menu(nullptr, "MnuOptions");
    item(options, "Optionsdecompilation1", {});

    m_mnuLangue = menu(nullptr, "MnuLangue");

    QMenu* inserer = menu(nullptr, "MnuIns");
    item(inserer, "mnulice", {});

    QMenu* aide = menu(nullptr, "aide1");
    connect(item(aide, "APropos1", {}), &QAction::triggered, this, [this] {
        if (m_about)
            m_about->APropos1Click();
    });
    connect(item(aide, "aidewin321", {}, QKeySequence(Qt::Key_F1)), &QAction::triggered, this,
            [this] { HelpCommands::aidewin321Click(m_programDir, m_prompts); });
    connect(item(aide, "Aidefpc1", QStringLiteral("Aide fpc"), QKeySequence(Qt::Key_F2)), &QAction::triggered, this,
            [this] {
                if (m_htmlform)
                    HelpCommands::Aidefpc1Click(*m_htmlform, m_programDir, m_prompts);
            });
}

CommandButton* TMainForm::addToolButton(const char* name, QAction* boundAction)
{
    auto* button = new CommandButton(m_tbMain);
    button->setObjectName(QLatin1String(name));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(QSize(16, 16));
    button->setFixedSize(23, 22);
    if (boundAction)
        button->setDefaultAction(boundAction);
    m_tbMain->addWidget(button);
    return button;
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

    auto divider = [this](const char* name) { m_tbMain->addSeparator()->setObjectName(QLatin1String(name)); };
    addToolButton("tbtnnew", action("actnew"));
    addToolButton("tbtnFileOpen", action("actFileOpen"));
    addToolButton("tbtnsave", action("actFileSave"));
    addToolButton("tbtnsaveall", action("actfilesaveall"));
    addToolButton("tbtnclose", action("actFileClose"));
    divider("tbtnSep1");
    addToolButton("tbtncut", action("EditCut1"));
    addToolButton("tbtncopy", action("EditCopy1"));
    addToolButton("tbtnpaste", action("EditPaste1"));
    divider("tbtnSep2");
    addToolButton("tbtnundo", action("EditUndo1"));
    addToolButton("tbtnredo", action("EditRedo1"));
    divider("tbtnSep3");
    addToolButton("tbtnSearch", action("actSearch"));
    addToolButton("tbtnsearchnext", action("actSearchNext"));
    addToolButton("tbtnsearchprevious", action("actSearchPrev"));
    addToolButton("tbtnreplace", action("actSearchReplace"));
    divider("tbtnSep4");
    m_tbtcompile = addToolButton("tbtcompile", nullptr);
    m_tbtcompile->setIcon(Icons::toolbarIcon(12));
    m_tbtcompile->setEnabled(false);
    m_tbtcompandrun = addToolButton("tbtcompandrun", nullptr);
    m_tbtcompandrun->setIcon(Icons::toolbarIcon(13));
    m_tbtcompandrun->setEnabled(false);
    divider("ToolButton2");
    m_tbtntabup = addToolButton("Tbtntabup", nullptr);
    m_tbtntabup->setIcon(Icons::toolbarIcon(14));
    m_tbtntabdown = addToolButton("Tbtntabdown", nullptr);
    m_tbtntabdown->setIcon(Icons::toolbarIcon(15));
    connect(m_tbtntabup, &QToolButton::clicked, this, &TMainForm::TbtntabupClick);
    connect(m_tbtntabdown, &QToolButton::clicked, this, &TMainForm::TbtntabdownClick);

    m_tabfichiers = new QTabBar(client);
    m_tabfichiers->setObjectName(QStringLiteral("Tabfichiers"));
    m_tabfichiers->setDrawBase(false);
    m_tabfichiers->setExpanding(false);
    m_tabfichiers->setFocusPolicy(Qt::NoFocus);
    m_tabfichiers->setUsesScrollButtons(false);
    m_tabfichiers->setStyleSheet(QStringLiteral(
        "QTabBar::tab { border: 1px solid #a8a8a8; border-bottom: none; border-top-left-radius: 3px;"
        " border-top-right-radius: 3px; padding: 1px 6px; margin-right: 1px; background: #e4e4e4; }"
        "QTabBar::tab:selected { background: #ffffff; }"
        "QTabBar::tab:hover:!selected { background: #f0f0f0; }"));
    for (int slot = 0; slot < SlotCount; ++slot)
        m_tabfichiers->addTab(QStringLiteral("edit%1").arg(slot));
    connect(m_tabfichiers, &QTabBar::tabBarClicked, this, [this](int index) {
        // A click on the current tab changes nothing, as with the change event.
        if (index >= 0 && index != m_currentSlot) {
            m_tabfichiers->setCurrentIndex(index);
            TabfichiersChange();
        }
    });
    connect(m_tabfichiers, &QTabBar::currentChanged, this, [this](int index) {
        // Keyboard selection of a tab.
        if (index >= 0 && index != m_currentSlot && !m_selectingSlotInCode)
            TabfichiersChange();
    });
}

void TMainForm::buildEditors(QWidget* client)
{
    for (int slot = 0; slot < SlotCount; ++slot) {
        auto* editor = new SlotEditor(client);
        editor->setObjectName(QStringLiteral("SynEdit%1").arg(slot));
        editor->setVisible(slot == 0);
        connect(editor, &SlotEditor::userChanged, this, &TMainForm::SynEdit0Change);
        connect(editor, &SlotEditor::clicked, this, &TMainForm::SynEdit0Click);
        connect(editor, &SlotEditor::keyReleased, this, &TMainForm::SynEdit0KeyUp);
        connect(editor, &SlotEditor::filesDropped, this, &TMainForm::handleDroppedUrls);
        connect(editor, &QsciScintilla::selectionChanged, this, &TMainForm::EditRedo1Update);
        m_editors[slot] = editor;
    }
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

    m_tabcompiler = new QWidget;
    m_tabcompiler->setObjectName(QStringLiteral("tabcompiler"));
    // The output buffer lies under the message list, which covers it.
    m_compoutput = makeResultsText<OutputBuffer>("compoutput", m_tabcompiler, OutputBackground);
    m_listBox1 = new QListWidget(m_tabcompiler);
    m_listBox1->setObjectName(QStringLiteral("ListBox1"));
    m_listBox1->setUniformItemSizes(true);
    m_listBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    styleResultsWidget(m_listBox1, ResultsBackground);
    auto* compilerLayout = new QGridLayout(m_tabcompiler);
    compilerLayout->setContentsMargins(0, 0, 0, 0);
    compilerLayout->addWidget(m_compoutput, 0, 0);
    compilerLayout->addWidget(m_listBox1, 0, 0);
    m_listBox1->raise();

    m_resourceTab = new QWidget;
    m_resourceTab->setObjectName(QStringLiteral("Resource"));
    m_resmemo = makeResultsText("resmemo", m_resourceTab, ResultsBackground);
    auto* resourceLayout = new QVBoxLayout(m_resourceTab);
    resourceLayout->setContentsMargins(0, 0, 0, 0);
    resourceLayout->addWidget(m_resmemo);

    m_tabcom = new QWidget;
    m_tabcom->setObjectName(QStringLiteral("Tabcom"));
    m_comMemo = makeResultsText("comMemo", m_tabcom, ResultsBackground);
    auto* commandLayout = new QVBoxLayout(m_tabcom);
    commandLayout->setContentsMargins(0, 0, 0, 0);
    commandLayout->addWidget(m_comMemo);

    m_pagecontrol1->addTab(m_tabcompiler, Icons::toolbarIcon(12), QString());
    m_pagecontrol1->addTab(m_resourceTab, Icons::toolbarIcon(1), QString());
    m_pagecontrol1->addTab(m_tabcom, Icons::toolbarIcon(12), QString());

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
    for (int i = 0; i < 3; ++i) {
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

void TMainForm::layoutClient()
{
    const int width = m_client->width();
    const int CH = m_client->height();
    const PaneGeometry& g = resultsPaneExpanded() ? Expanded : Collapsed;

    m_tbMain->setGeometry(0, 0, width, ToolBarHeight);
    const int tabsWidth = std::min(SlotTabsWidth, std::max(0, width - 4));
    m_tabfichiers->setGeometry(width - (DesignClientWidth - SlotTabsLeft), 8, tabsWidth, 21);
    m_tabfichiers->raise();
    for (SlotEditor* editor : m_editors)
        editor->setGeometry(0, EditorTop, width, std::max(0, CH - g.editorHeightFromBottom));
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

void TMainForm::setCurrentSlot(int slot)
{
    m_currentSlot = std::clamp(slot, 0, SlotCount - 1);
}

void TMainForm::RefreshStatus()
{
    SlotEditor* editor = ActiveEditor();
    if (editor->isDocumentModified()) {
        setSaveAllEnabled(true);
        m_statusPanels[1]->setText(m_textTable->value("status", "modif"));
        setSaveEnabled(true);
    } else {
        m_statusPanels[1]->clear();
        setSaveEnabled(false);
    }
    m_statusPanels[0]->setText(QStringLiteral("   %1 :  %2").arg(editor->caretLine()).arg(editor->caretColumn()));
    m_statusPanels[2]->setText(QStringLiteral("  ") + m_currentFileName);
    setWindowTitle(QStringLiteral("Quillforge IDE  ") + m_currentFileName);
    EditRedo1Update();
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
    m_tbtntabup->setEnabled(!expanded);
    m_tbtntabdown->setEnabled(expanded);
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

void TMainForm::clearResults()
{
    m_compoutput->clearBuffer();
    m_listBox1->clear();
    m_resmemo->clear();
    m_comMemo->clear();
}

void TMainForm::setSaveEnabled(bool enabled)
{
    action("actFileSave")->setEnabled(enabled);
}

void TMainForm::setSaveAllEnabled(bool enabled)
{
    action("actfilesaveall")->setEnabled(enabled);
}

void TMainForm::setCompileEnabled(bool enabled)
{
    m_tbtcompile->setEnabled(enabled);
    m_compiler1->setEnabled(enabled);
}

void TMainForm::setCompileAndRunEnabled(bool enabled)
{
    m_tbtcompandrun->setEnabled(enabled);
    m_compileretlancer1->setEnabled(enabled);
}

bool TMainForm::isSaveEnabled() const { return action("actFileSave")->isEnabled(); }
bool TMainForm::isSaveAllEnabled() const { return action("actfilesaveall")->isEnabled(); }
bool TMainForm::isCompileEnabled() const { return m_compiler1->isEnabled(); }
bool TMainForm::isCompileAndRunEnabled() const { return m_compileretlancer1->isEnabled(); }

// ---------------------------------------------------------------------------
// Editor handlers, shared by the five editors; they act on ActiveEditor.

void TMainForm::SynEdit0Change()
{
    // Edits only come from the active editor, but the handler acts on
    // ActiveEditor whatever the sender. One refresh, after the mark is set,
    // shows "modifié" at once.
    setCompileEnabled(true);
    setCompileAndRunEnabled(true);
    ActiveEditor()->setDocumentModified(true);
    setSaveAllEnabled(true);
    RefreshStatus();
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
    SlotEditor* editor = ActiveEditor();
    action("EditRedo1")->setEnabled(!editor->isReadOnly() && editor->isRedoAvailable());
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
        if (op == "undo") sci->undo();
        else if (op == "cut") sci->cut();
        else if (op == "copy") sci->copy();
        else if (op == "paste") sci->paste();
    } else if (auto* line = qobject_cast<QLineEdit*>(focused)) {
        if (op == "undo") line->undo();
        else if (op == "cut") line->cut();
        else if (op == "copy") line->copy();
        else if (op == "paste") line->paste();
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(focused)) {
        if (op == "undo") text->undo();
        else if (op == "cut") text->cut();
        else if (op == "copy") text->copy();
        else if (op == "paste") text->paste();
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
    const int n = m_tabfichiers->currentIndex();
    for (int slot = 0; slot < SlotCount; ++slot)
        m_editors[slot]->setVisible(slot == n);
    m_currentSlot = n;
    m_currentFileName = m_slotFiles[n];
    RefreshStatus();
    if (!m_currentFileName.isEmpty()) {
        setCompileEnabled(true);
        setCompileAndRunEnabled(true);
    }
    setCompileAndRunEnabled(!IsResourceFile(m_currentFileName));
    if (m_currentFileName.isEmpty()) {
        setCompileEnabled(false);
        setCompileAndRunEnabled(false);
    }
    ActiveEditor()->setFocus();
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
    if ((m_beforeCloseQuery && !m_beforeCloseQuery()) || !QuitProgram()) {
        event->ignore();
        return;
    }
    event->accept();
}
