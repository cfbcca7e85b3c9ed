// Every command of the main window in one table: its object's name, where it
// sits in the menus and on the toolbar, its language keys, icon and shortcut.
// The main window builds its menus, actions and toolbar from it, the language
// code learns from it which object each window text goes to, and the tests
// read it too; a command's name is written here and nowhere else. A new
// command is one row (in menu order) with an id of its own, plus its wiring
// in the main window, which keeps each command's objects by their id.
#pragma once

#include "i18n/ApplyLanguage.h"
#include "i18n/LanguageDefaults.h"
#include "platform/CommandState.h"

#include <QKeyCombination>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

// Decides which fields of a row are read. forEachWindowText sends an Action's caption to the
// ActionCaption target and every other kind's caption to MenuCaption. It sends a button hint to an
// Action's toolButton object, but to the row's own objectName for any other kind.
enum class CommandKind : std::uint8_t {
    Menu,          // a menu of the menu bar, or a submenu of `menu`
    Action,        // shared by a menu item, a toolbar button and a shortcut
    MenuItem,      // a plain item of `menu`
    Separator,     // a line between items of `menu`
    ToolButton,    // a toolbar button with a click handler of its own
    ToolSeparator, // a divider on the toolbar
};

// Names one text of the language file by section and key. A null key means the row has no such
// text: forEachWindowText then skips it, and matches refuses it. Both pointers are compared by
// their characters, not by address.
struct TextKey {
    const char* section = nullptr;
    const char* key = nullptr;
};

// One row of CommandTable. Fields a designated initializer leaves out keep these defaults, so a
// separator row only needs objectName, kind and menu. Rows without an id, such as the "edition1"
// menu and every separator, keep CommandId::None.
struct Command {
    // findCommand and CommandIdCount read this field. findCommand returns the first row that
    // carries a given id.
    CommandId id = CommandId::None;
    const char* objectName = nullptr;
    CommandKind kind = CommandKind::MenuItem;
    // Null on a top-level menu, which sits directly in the menu bar, and on the toolbar-only rows
    // at the end of the table.
    const char* menu = nullptr;              // objectName of the menu it sits in
    // A null key means the row has no caption. languageTiedToCommands requires every non-null
    // caption, hint and button hint to have a LanguageDefaults entry with the same section, key
    // and target kind.
    TextKey caption = {};                    // its caption in the language file
    TextKey hint = {};                       // its hint in the language file
    // Rows without a caption key use this for their text: the bookmark items give "&1" to "&9",
    // where the ampersand marks Qt's mnemonic letter.
    const char16_t* designCaption = nullptr; // the caption a language never replaces
    const char16_t* designHint = nullptr;    // the hint a language never replaces
    // -1 means the row has no icon. Rows with the same picture share an index: actnew and
    // SourceVide1 both use 5, and Compiler1 and the tabcompiler page both use 12.
    int icon = -1;                           // index of the toolbar icons
    // An empty QKeyCombination means the row has no shortcut. Rows with modifiers combine them
    // with a key, as Qt::CTRL | Qt::Key_O. A lone key must be wrapped, as
    // QKeyCombination(Qt::Key_F3).
    QKeyCombination shortcut = QKeyCombination();
    // Read only for an Action: forEachWindowText sends that row's buttonHint to this object. A
    // ToolButton row gets its hint on its own objectName instead.
    const char* toolButton = nullptr; // objectName of the action's toolbar button
    // The table fills each position from 0 to 22 exactly once, with dividers at 5, 9, 12, 17 and
    // 20. Position order is not table order: actFileClose comes after actfilesaveall in the table
    // but takes 4, after that row's 3.
    int toolbarPosition = -1;         // left to right; -1: not on the toolbar
    // The button's hint can reuse a key the row already holds: EditUndo1 names EdUndoHint both as
    // hint and as button hint. The language check counts these as two targets, ActionHint and
    // ButtonHint, so LanguageDefaults needs one entry for each.
    TextKey buttonHint = {};          // the toolbar button's own hint
    // FileSave, FileSaveAll, Compile and a few others start disabled. The recent-file rows r0 to
    // r9 and their separator N4 start hidden.
    bool enabled = true;              // at start
    bool visible = true;              // at start
};

// clang-format off
inline constexpr Command CommandTable[] = {
    {.id = CommandId::New, .objectName = "actnew", .kind = CommandKind::Action,
     .designCaption = u"Nouveau", .designHint = u"Nouveau document vierge (ctrl+N)", .icon = 5,
     .toolButton = "tbtnnew", .toolbarPosition = 0, .buttonHint = {"menus", "boutnouvcapt"}},

    // The File menu; the recent files take its last items.
    {.id = CommandId::FileMenu, .objectName = "Fichier1", .kind = CommandKind::Menu, .caption = {"menus", "MenFichier"}},
    {.objectName = "Nouveau1", .kind = CommandKind::Menu, .menu = "Fichier1", .caption = {"menus", "MenFicNouv"}},
    {.id = CommandId::NewEmptySource, .objectName = "SourceVide1", .menu = "Nouveau1", .caption = {"menus", "MenSVide"},
     .designHint = u"Nouveau document vierge (ctrl+N)", .icon = 5},
    {.id = CommandId::FileOpen, .objectName = "actFileOpen", .kind = CommandKind::Action, .menu = "Fichier1",
     .caption = {"menus", "actopencapt"}, .hint = {"menus", "actopenhint"}, .icon = 4,
     .shortcut = Qt::CTRL | Qt::Key_O, .toolButton = "tbtnFileOpen", .toolbarPosition = 1},
    {.id = CommandId::FileClose, .objectName = "actFileClose", .kind = CommandKind::Action, .menu = "Fichier1",
     .caption = {"menus", "actfclosecapt"}, .hint = {"menus", "actfclosehint"}, .icon = 17,
     .toolButton = "tbtnclose", .toolbarPosition = 4},
    {.id = CommandId::FileSave, .objectName = "actFileSave", .kind = CommandKind::Action, .menu = "Fichier1",
     .caption = {"menus", "actfSavecapt"}, .hint = {"menus", "actfSavehint"}, .icon = 2,
     .shortcut = Qt::CTRL | Qt::Key_S, .toolButton = "tbtnsave", .toolbarPosition = 2, .enabled = false},
    {.id = CommandId::FileSaveAs, .objectName = "ActFileSaveAs", .kind = CommandKind::Action, .menu = "Fichier1",
     .caption = {"menus", "actfSaveAscapt"}, .hint = {"menus", "actfSaveAshint"}, .icon = 16},
    {.id = CommandId::FileSaveAll, .objectName = "actfilesaveall", .kind = CommandKind::Action, .menu = "Fichier1",
     .caption = {"menus", "actfSaveAllcapt"}, .hint = {"menus", "actfSaveAllhint"}, .icon = 18,
     .shortcut = Qt::CTRL | Qt::SHIFT | Qt::Key_S, .toolButton = "tbtnsaveall", .toolbarPosition = 3,
     .enabled = false},
    {.objectName = "N1", .kind = CommandKind::Separator, .menu = "Fichier1"},
    {.id = CommandId::Print, .objectName = "mnuprint", .menu = "Fichier1", .caption = {"menus", "menprint"},
     .shortcut = Qt::CTRL | Qt::Key_P},
    {.objectName = "Export1", .kind = CommandKind::Menu, .menu = "Fichier1", .caption = {"menus", "menexp"}},
    {.id = CommandId::ExportHtml, .objectName = "mnuhtml", .menu = "Export1", .caption = {"menus", "menhtml"}},
    {.id = CommandId::ExportRtf, .objectName = "mnuRtf", .menu = "Export1", .caption = {"menus", "menRtf"}},
    {.id = CommandId::ExportTex, .objectName = "mnuTex", .menu = "Export1", .caption = {"menus", "menTex"}},
    {.objectName = "N2", .kind = CommandKind::Separator, .menu = "Fichier1"},
    {.id = CommandId::Quit, .objectName = "Quitter1", .menu = "Fichier1", .caption = {"menus", "MenQuitCapt"},
     .shortcut = Qt::CTRL | Qt::Key_Q},
    {.id = CommandId::RecentSeparator, .objectName = "N4", .kind = CommandKind::Separator, .menu = "Fichier1",
     .visible = false},
    {.id = CommandId::ClearRecent, .objectName = "r0", .menu = "Fichier1", .caption = {"menus", "MenEffHistCapt"},
     .visible = false},
    {.id = CommandId::RecentFile1, .objectName = "r1", .menu = "Fichier1", .visible = false},
    {.id = CommandId::RecentFile2, .objectName = "r2", .menu = "Fichier1", .visible = false},
    {.id = CommandId::RecentFile3, .objectName = "r3", .menu = "Fichier1", .visible = false},
    {.id = CommandId::RecentFile4, .objectName = "r4", .menu = "Fichier1", .visible = false},
    {.id = CommandId::RecentFile5, .objectName = "r5", .menu = "Fichier1", .visible = false},
    {.id = CommandId::RecentFile6, .objectName = "r6", .menu = "Fichier1", .visible = false},
    {.id = CommandId::RecentFile7, .objectName = "r7", .menu = "Fichier1", .visible = false},
    {.id = CommandId::RecentFile8, .objectName = "r8", .menu = "Fichier1", .visible = false},
    {.id = CommandId::RecentFile9, .objectName = "r9", .menu = "Fichier1", .visible = false},

    {.objectName = "edition1", .kind = CommandKind::Menu, .caption = {"menus", "MenEdit"}},
    {.id = CommandId::Undo, .objectName = "EditUndo1", .kind = CommandKind::Action, .menu = "edition1",
     .caption = {"menus", "EdUndoCapt"}, .hint = {"menus", "EdUndoHint"}, .icon = 10,
     .shortcut = Qt::CTRL | Qt::Key_Z, .toolButton = "tbtnundo", .toolbarPosition = 10,
     .buttonHint = {"menus", "EdUndoHint"}},
    {.id = CommandId::Redo, .objectName = "EditRedo1", .kind = CommandKind::Action, .menu = "edition1",
     .caption = {"menus", "EdRedoCapt"}, .hint = {"menus", "EdRedoHint"}, .icon = 11,
     .shortcut = Qt::CTRL | Qt::Key_Y, .toolButton = "tbtnredo", .toolbarPosition = 11},
    {.objectName = "N3", .kind = CommandKind::Separator, .menu = "edition1"},
    {.id = CommandId::Cut, .objectName = "EditCut1", .kind = CommandKind::Action, .menu = "edition1",
     .caption = {"menus", "EdCutCapt"}, .hint = {"menus", "EdCutHint"}, .icon = 0,
     .shortcut = Qt::CTRL | Qt::Key_X, .toolButton = "tbtncut", .toolbarPosition = 6},
    {.id = CommandId::Copy, .objectName = "EditCopy1", .kind = CommandKind::Action, .menu = "edition1",
     .caption = {"menus", "EdCopyCapt"}, .hint = {"menus", "EdCopyHint"}, .icon = 1,
     .shortcut = Qt::CTRL | Qt::Key_C, .toolButton = "tbtncopy", .toolbarPosition = 7},
    {.id = CommandId::Paste, .objectName = "EditPaste1", .kind = CommandKind::Action, .menu = "edition1",
     .caption = {"menus", "EdPasteCapt"}, .hint = {"menus", "EdPasteHint"}, .icon = 3,
     .shortcut = Qt::CTRL | Qt::Key_V, .toolButton = "tbtnpaste", .toolbarPosition = 8},
    {.objectName = "N5", .kind = CommandKind::Separator, .menu = "edition1"},
    {.id = CommandId::ToggleComment, .objectName = "mnuComment", .menu = "edition1",
     .caption = {"menus", "MenCommCapt"}, .shortcut = Qt::CTRL | Qt::Key_E},
    {.id = CommandId::CompleteWord, .objectName = "mnuComplete", .menu = "edition1",
     .caption = {"menus", "MenComplCapt"}, .shortcut = Qt::CTRL | Qt::Key_Space},
    {.id = CommandId::ExpandTemplate, .objectName = "mnuExpandTemplate", .menu = "edition1",
     .caption = {"menus", "MenModeleCapt"}, .shortcut = Qt::CTRL | Qt::Key_J},

    {.objectName = "Chercher1", .kind = CommandKind::Menu, .caption = {"menus", "MenSearch"}},
    {.id = CommandId::Search, .objectName = "actSearch", .kind = CommandKind::Action, .menu = "Chercher1",
     .caption = {"menus", "actsearchcapt"}, .hint = {"menus", "actsearchhint"}, .icon = 6,
     .shortcut = Qt::CTRL | Qt::Key_F, .toolButton = "tbtnSearch", .toolbarPosition = 13},
    {.id = CommandId::SearchNext, .objectName = "actSearchNext", .kind = CommandKind::Action, .menu = "Chercher1",
     .caption = {"menus", "actsearchNcapt"}, .hint = {"menus", "actsearchNhint"}, .icon = 7,
     .shortcut = QKeyCombination(Qt::Key_F3), .toolButton = "tbtnsearchnext", .toolbarPosition = 14,
     .enabled = false},
    {.id = CommandId::SearchPrevious, .objectName = "actSearchPrev", .kind = CommandKind::Action,
     .menu = "Chercher1", .caption = {"menus", "actsearchPcapt"}, .hint = {"menus", "actsearchPhint"}, .icon = 8,
     .shortcut = Qt::CTRL | Qt::Key_F3, .toolButton = "tbtnsearchprevious", .toolbarPosition = 15,
     .enabled = false},
    {.id = CommandId::Replace, .objectName = "actSearchReplace", .kind = CommandKind::Action, .menu = "Chercher1",
     .caption = {"menus", "actsearchRcapt"}, .hint = {"menus", "actsearchRhint"}, .icon = 9,
     .shortcut = Qt::CTRL | Qt::Key_R, .toolButton = "tbtnreplace", .toolbarPosition = 16},
    {.objectName = "N6", .kind = CommandKind::Separator, .menu = "Chercher1"},
    {.id = CommandId::GoToLine, .objectName = "mnuGoToLine", .menu = "Chercher1", .caption = {"menus", "MenLigneCapt"},
     .shortcut = Qt::CTRL | Qt::Key_G},
    {.id = CommandId::MatchingBlock, .objectName = "mnuMatchingBlock", .menu = "Chercher1",
     .caption = {"menus", "MenBlocCapt"}, .shortcut = Qt::CTRL | Qt::Key_B},
    // Finding one's way in a program: routines, declarations, bookmarks.
    {.id = CommandId::RoutineList, .objectName = "mnuRoutineList", .menu = "Chercher1",
     .caption = {"menus", "MenRoutinesCapt"}, .shortcut = Qt::CTRL | Qt::SHIFT | Qt::Key_O},
    {.id = CommandId::GoToDeclaration, .objectName = "mnuGoToDeclaration", .menu = "Chercher1",
     .caption = {"menus", "MenDeclCapt"}, .shortcut = QKeyCombination(Qt::Key_F12)},
    {.id = CommandId::GoBack, .objectName = "mnuGoBack", .menu = "Chercher1", .caption = {"menus", "MenRetourCapt"},
     .shortcut = Qt::ALT | Qt::Key_Left},
    {.id = CommandId::SetBookmarkMenu, .objectName = "mnuSetBookmark", .kind = CommandKind::Menu, .menu = "Chercher1",
     .caption = {"menus", "MenSignetPoserCapt"}},
    {.id = CommandId::SetBookmark1, .objectName = "mnuSetBookmark1", .menu = "mnuSetBookmark", .designCaption = u"&1",
     .shortcut = Qt::CTRL | Qt::SHIFT | Qt::Key_1},
    {.id = CommandId::SetBookmark2, .objectName = "mnuSetBookmark2", .menu = "mnuSetBookmark", .designCaption = u"&2",
     .shortcut = Qt::CTRL | Qt::SHIFT | Qt::Key_2},
    {.id = CommandId::SetBookmark3, .objectName = "mnuSetBookmark3", .menu = "mnuSetBookmark", .designCaption = u"&3",
     .shortcut = Qt::CTRL | Qt::SHIFT | Qt::Key_3},
    {.id = CommandId::SetBookmark4, .objectName = "mnuSetBookmark4", .menu = "mnuSetBookmark", .designCaption = u"&4",
     .shortcut = Qt::CTRL | Qt::SHIFT | Qt::Key_4},
    {.id = CommandId::SetBookmark5, .objectName = "mnuSetBookmark5", .menu = "mnuSetBookmark", .designCaption = u"&5",
     .shortcut = Qt::CTRL | Qt::SHIFT | Qt::Key_5},
    {.id = CommandId::SetBookmark6, .objectName = "mnuSetBookmark6", .menu = "mnuSetBookmark", .designCaption = u"&6",
     .shortcut = Qt::CTRL | Qt::SHIFT | Qt::Key_6},
    {.id = CommandId::SetBookmark7, .objectName = "mnuSetBookmark7", .menu = "mnuSetBookmark", .designCaption = u"&7",
     .shortcut = Qt::CTRL | Qt::SHIFT | Qt::Key_7},
    {.id = CommandId::SetBookmark8, .objectName = "mnuSetBookmark8", .menu = "mnuSetBookmark", .designCaption = u"&8",
     .shortcut = Qt::CTRL | Qt::SHIFT | Qt::Key_8},
    {.id = CommandId::SetBookmark9, .objectName = "mnuSetBookmark9", .menu = "mnuSetBookmark", .designCaption = u"&9",
     .shortcut = Qt::CTRL | Qt::SHIFT | Qt::Key_9},
    {.id = CommandId::GoToBookmarkMenu, .objectName = "mnuGoToBookmark", .kind = CommandKind::Menu,
     .menu = "Chercher1", .caption = {"menus", "MenSignetAllerCapt"}},
    {.id = CommandId::GoToBookmark1, .objectName = "mnuGoToBookmark1", .menu = "mnuGoToBookmark", .designCaption = u"&1",
     .shortcut = Qt::CTRL | Qt::Key_1},
    {.id = CommandId::GoToBookmark2, .objectName = "mnuGoToBookmark2", .menu = "mnuGoToBookmark", .designCaption = u"&2",
     .shortcut = Qt::CTRL | Qt::Key_2},
    {.id = CommandId::GoToBookmark3, .objectName = "mnuGoToBookmark3", .menu = "mnuGoToBookmark", .designCaption = u"&3",
     .shortcut = Qt::CTRL | Qt::Key_3},
    {.id = CommandId::GoToBookmark4, .objectName = "mnuGoToBookmark4", .menu = "mnuGoToBookmark", .designCaption = u"&4",
     .shortcut = Qt::CTRL | Qt::Key_4},
    {.id = CommandId::GoToBookmark5, .objectName = "mnuGoToBookmark5", .menu = "mnuGoToBookmark", .designCaption = u"&5",
     .shortcut = Qt::CTRL | Qt::Key_5},
    {.id = CommandId::GoToBookmark6, .objectName = "mnuGoToBookmark6", .menu = "mnuGoToBookmark", .designCaption = u"&6",
     .shortcut = Qt::CTRL | Qt::Key_6},
    {.id = CommandId::GoToBookmark7, .objectName = "mnuGoToBookmark7", .menu = "mnuGoToBookmark", .designCaption = u"&7",
     .shortcut = Qt::CTRL | Qt::Key_7},
    {.id = CommandId::GoToBookmark8, .objectName = "mnuGoToBookmark8", .menu = "mnuGoToBookmark", .designCaption = u"&8",
     .shortcut = Qt::CTRL | Qt::Key_8},
    {.id = CommandId::GoToBookmark9, .objectName = "mnuGoToBookmark9", .menu = "mnuGoToBookmark", .designCaption = u"&9",
     .shortcut = Qt::CTRL | Qt::Key_9},

    {.objectName = "outils1", .kind = CommandKind::Menu, .caption = {"menus", "MenOutCaption"}},
    {.id = CommandId::Compile, .objectName = "Compiler1", .kind = CommandKind::Action, .menu = "outils1",
     .caption = {"menus", "MenCompCapt"}, .icon = 12, .shortcut = Qt::CTRL | Qt::Key_F9, .toolButton = "tbtcompile",
     .toolbarPosition = 18, .buttonHint = {"menus", "MenCompHint"}, .enabled = false},
    {.id = CommandId::CompileAndRun, .objectName = "Compileretlancer1", .kind = CommandKind::Action,
     .menu = "outils1", .caption = {"menus", "MenCompRCapt"}, .icon = 13, .shortcut = QKeyCombination(Qt::Key_F9),
     .toolButton = "tbtcompandrun", .toolbarPosition = 19, .buttonHint = {"menus", "MenCompRHint"},
     .enabled = false},
    // Walking the compiler's messages.
    {.objectName = "N7", .kind = CommandKind::Separator, .menu = "outils1"},
    {.id = CommandId::NextMessage, .objectName = "mnuNextMessage", .menu = "outils1",
     .caption = {"menus", "MenMsgSuivCapt"}, .shortcut = QKeyCombination(Qt::Key_F6)},
    {.id = CommandId::PreviousMessage, .objectName = "mnuPrevMessage", .menu = "outils1",
     .caption = {"menus", "MenMsgPrecCapt"}, .shortcut = Qt::SHIFT | Qt::Key_F6},
    // The debugger; the controller enables each command when it applies.
    {.objectName = "NDebug", .kind = CommandKind::Separator, .menu = "outils1"},
    {.id = CommandId::Debug, .objectName = "Deboguer1", .menu = "outils1", .caption = {"menus", "MenDebugCapt"},
     .shortcut = Qt::SHIFT | Qt::Key_F9},
    {.id = CommandId::StepInto, .objectName = "Pasapasdetaille1", .menu = "outils1",
     .caption = {"menus", "MenStepIntoCapt"}, .shortcut = QKeyCombination(Qt::Key_F7)},
    {.id = CommandId::StepOver, .objectName = "Pasapas1", .menu = "outils1", .caption = {"menus", "MenStepOverCapt"},
     .shortcut = QKeyCombination(Qt::Key_F8)},
    {.id = CommandId::StepOut, .objectName = "Sortirdelaroutine1", .menu = "outils1",
     .caption = {"menus", "MenStepOutCapt"}, .shortcut = Qt::SHIFT | Qt::Key_F8, .enabled = false},
    {.id = CommandId::RunToCursor, .objectName = "Jusquaucurseur1", .menu = "outils1",
     .caption = {"menus", "MenRunCursorCapt"}, .shortcut = QKeyCombination(Qt::Key_F4)},
    {.id = CommandId::ToggleBreakpoint, .objectName = "Pointdarret1", .menu = "outils1",
     .caption = {"menus", "MenBreakCapt"}, .shortcut = QKeyCombination(Qt::Key_F5)},
    {.id = CommandId::StopProgram, .objectName = "Arreter1", .menu = "outils1", .caption = {"menus", "MenStopCapt"},
     .shortcut = Qt::CTRL | Qt::Key_F2, .enabled = false},
    // The run console in the results pane, and what a run is given.
    {.objectName = "NRun", .kind = CommandKind::Separator, .menu = "outils1"},
    {.id = CommandId::RunInWindow, .objectName = "mnuRunInWindow", .menu = "outils1",
     .caption = {"menus", "MenRunWinCapt"}, .shortcut = Qt::CTRL | Qt::Key_F5, .enabled = false},
    {.id = CommandId::RunParameters, .objectName = "mnuRunParameters", .menu = "outils1",
     .caption = {"menus", "MenRunParamsCapt"}},
    {.objectName = "MnuOptions", .kind = CommandKind::Menu, .caption = {"menus", "menOptCapt"}},
    {.id = CommandId::CompilerOptions, .objectName = "Optionsdecompilation1", .menu = "MnuOptions",
     .caption = {"menus", "menoptCCapt"}},
    {.objectName = "NOptions1", .kind = CommandKind::Separator, .menu = "MnuOptions"},
    {.id = CommandId::Preferences, .objectName = "Preferences1", .menu = "MnuOptions",
     .caption = {"menus", "menPrefCapt"}},
    // Its items are one per language file, made at start-up.
    {.id = CommandId::LanguageMenu, .objectName = "MnuLangue", .kind = CommandKind::Menu,
     .caption = {"menus", "menLngCapt"}},
    {.objectName = "MnuIns", .kind = CommandKind::Menu, .caption = {"menus", "menInsCapt"}},
    {.id = CommandId::LicenceHeader, .objectName = "mnulice", .menu = "MnuIns", .caption = {"menus", "menlicGPL"}},

    {.objectName = "aide1", .kind = CommandKind::Menu, .caption = {"menus", "MenAideCapt"}},
    {.id = CommandId::About, .objectName = "APropos1", .menu = "aide1", .caption = {"menus", "MenAPropCapt"}},
    {.id = CommandId::HelpWin32, .objectName = "aidewin321", .menu = "aide1", .caption = {"menus", "MenAWinCapt"},
     .shortcut = QKeyCombination(Qt::Key_F1)},
    {.id = CommandId::HelpCompiler, .objectName = "Aidefpc1", .menu = "aide1", .designCaption = u"Aide fpc",
     .shortcut = QKeyCombination(Qt::Key_F2)},

    // Toolbar-only buttons and dividers.
    {.objectName = "tbtnSep1", .kind = CommandKind::ToolSeparator, .toolbarPosition = 5},
    {.objectName = "tbtnSep2", .kind = CommandKind::ToolSeparator, .toolbarPosition = 9},
    {.objectName = "tbtnSep3", .kind = CommandKind::ToolSeparator, .toolbarPosition = 12},
    {.objectName = "tbtnSep4", .kind = CommandKind::ToolSeparator, .toolbarPosition = 17},
    {.objectName = "ToolButton2", .kind = CommandKind::ToolSeparator, .toolbarPosition = 20},
    {.id = CommandId::ShowResults, .objectName = "Tbtntabup", .kind = CommandKind::ToolButton, .icon = 14,
     .toolbarPosition = 21, .buttonHint = {"menus", "boutTabupHint"}},
    {.id = CommandId::HideResults, .objectName = "Tbtntabdown", .kind = CommandKind::ToolButton, .icon = 15,
     .toolbarPosition = 22, .buttonHint = {"menus", "boutTabdownHint"}},
};
// clang-format on

// The pages of the results pane, in their order (ResultsPane::Tab), with
// their captions' keys. A page that is not there from the start is an
// extra's: the pane holds it with its caption from the start, and shows its
// tab when its feature is first used.
struct ResultsPage {
    // The tab's object. forEachWindowText sends the page's caption there with the TabCaption
    // target.
    const char* objectName;
    TextKey caption;
    // An index into the same toolbar icon set as Command::icon.
    int icon;
    bool fromStart = true;
};
// Array order is tab order. Every page has a caption key, and forEachWindowText passes them all
// after the commands' texts.
inline constexpr ResultsPage ResultsPages[] = {
    {"tabcompiler", {"menus", "TabcompCapt"}, 12},     {"Resource", {"menus", "TabResCapt"}, 1},
    {"Tabcom", {"menus", "TabComCapt"}, 12},           {"Debogage", {"menus", "TabDebugCapt"}, 13, false},
    {"Execution", {"menus", "TabRunCapt"}, 13, false},
};

namespace CommandTableDetail {

// Compares two C strings by their characters in a constant expression. Two nulls are equal, and
// one null differs from anything. Otherwise it walks while the characters agree and compares where
// it stopped: for "menu" against "menus", it stops at the terminating zero facing 's' and answers
// false.
constexpr bool same(const char* a, const char* b)
{
    if (!a || !b)
        return a == b;
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// A TextKey whose key is null never matches, even a LanguageText whose key is null too, although
// same would call two nulls equal. Without that test, every empty caption of the table would match
// such an entry.
constexpr bool matches(const TextKey& key, const LanguageText& text)
{
    return key.key && same(key.section, text.section) && same(key.key, text.key);
}

// Calls `each(section, key, target, objectName)` for every window text of the
// table, in table order.
template <class Each>
constexpr void forEachWindowText(Each each)
{
    // The commands come first, then the results pages. This order fixes each text's position in
    // WindowTexts.
    for (const Command& command : CommandTable) {
        const bool isAction = command.kind == CommandKind::Action;
        // Only non-null keys are passed, so a row gives zero to three texts. actFileOpen gives a
        // caption and a hint; Compiler1 gives a caption and a button hint; a separator gives none.
        if (command.caption.key)
            each(command.caption, isAction ? TextTarget::ActionCaption : TextTarget::MenuCaption, command.objectName);
        if (command.hint.key)
            each(command.hint, TextTarget::ActionHint, command.objectName);
        // For EditUndo1 this hint goes to tbtnundo, its toolbar button. For the ToolButton row
        // Tbtntabup it goes to Tbtntabup itself.
        if (command.buttonHint.key)
            each(command.buttonHint, TextTarget::ButtonHint, isAction ? command.toolButton : command.objectName);
    }
    for (const ResultsPage& page : ResultsPages)
        each(page.caption, TextTarget::TabCaption, page.objectName);
}

// Counts by running the same walk with a callback that only counts. The size of WindowTexts
// therefore always equals the number of texts its filling walk writes.
constexpr std::size_t windowTextCount()
{
    std::size_t count = 0;
    forEachWindowText([&](const TextKey&, TextTarget, const char*) { ++count; });
    return count;
}

// Every window text of the language table goes to exactly one object, and
// every key the command table names is a window text of the language table
// with the same kind of target.
constexpr bool languageTiedToCommands()
{
    // For each window text of LanguageDefaults, counts the table's entries that have the same
    // section, key and target; TextTable entries are skipped. A count of zero means the text
    // reaches no object, and two means it reaches two objects; both make the check fail.
    for (const LanguageText& text : LanguageDefaults) {
        if (text.target == TextTarget::TextTable)
            continue;
        int bound = 0;
        forEachWindowText([&](const TextKey& key, TextTarget target, const char*) {
            if (matches(key, text) && target == text.target)
                ++bound;
        });
        if (bound != 1)
            return false;
    }
    // Then the reverse direction: every key the command table names must have a LanguageDefaults
    // entry with the same target. Both directions are nested loops over the two tables, evaluated
    // once while compiling.
    bool allKnown = true;
    forEachWindowText([&](const TextKey& key, TextTarget target, const char*) {
        bool known = false;
        for (const LanguageText& text : LanguageDefaults)
            known = known || (matches(key, text) && text.target == target);
        allKnown = allKnown && known;
    });
    return allKnown;
}

} // namespace CommandTableDetail

// Turns a mismatch into a build failure rather than a fault at start-up. It fires when a text is
// added to only one of the two tables, or is given another kind of target on each side.
static_assert(CommandTableDetail::languageTiedToCommands(),
              "every caption and hint of the language table belongs to one command, and no command names a key "
              "the language table lacks");

// The objects the language's window texts go to, for ApplyLanguage.
inline constexpr auto WindowTexts = [] {
    // Sized by windowTextCount and filled by the same walk, so i ends exactly at the array's size.
    // In constant evaluation, an index past the end would stop compilation instead of writing past
    // the array.
    std::array<WindowText, CommandTableDetail::windowTextCount()> texts{};
    std::size_t i = 0;
    CommandTableDetail::forEachWindowText([&](const TextKey& key, TextTarget target, const char* objectName) {
        // Copies only the pointers, which point at string literals of the tables and so live as
        // long as the program.
        texts[i++] = WindowText{key.section, key.key, target, objectName};
    });
    return texts;
}();

// One more than the highest id of the table: the size of an array indexed by
// CommandId.
inline constexpr std::size_t CommandIdCount = [] {
    // Takes the largest id plus one rather than counting rows, since many rows share
    // CommandId::None. Rows without an id still raise the count to at least
    // std::size_t(CommandId::None) + 1.
    std::size_t count = 0;
    for (const Command& command : CommandTable)
        count = std::max(count, std::size_t(command.id) + 1);
    return count;
}();

// The row of `id`; nullptr for an id no row has.
constexpr const Command* findCommand(CommandId id)
{
    // A linear scan that returns the first row with `id`. For CommandId::None that is the first
    // row the table leaves without an id, the Nouveau1 submenu.
    for (const Command& command : CommandTable)
        if (command.id == id)
            return &command;
    return nullptr;
}
