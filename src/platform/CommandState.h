// The ids of the main window's commands and the enabled state a subsystem
// publishes for them. The ids sit here, below every subsystem, so that each
// controller can say which of its commands apply without knowing the window;
// the window's command table (app/CommandTable.h) gives each id its objects,
// and its one painter shows every state it receives on them.
#pragma once

#include <QList>

#include <cstdint>

// The handle by which the main window wires a command to its handler and
// paints its enabled state.
enum class CommandId : std::uint8_t {
    None,
    FileMenu,
    LanguageMenu,
    New,
    NewEmptySource,
    FileOpen,
    FileClose,
    FileSave,
    FileSaveAs,
    FileSaveAll,
    Print,
    ExportHtml,
    ExportRtf,
    ExportTex,
    Quit,
    RecentSeparator,
    ClearRecent,
    RecentFile1, // to RecentFile9, in order
    RecentFile2,
    RecentFile3,
    RecentFile4,
    RecentFile5,
    RecentFile6,
    RecentFile7,
    RecentFile8,
    RecentFile9,
    Undo,
    Redo,
    Cut,
    Copy,
    Paste,
    Search,
    SearchNext,
    SearchPrevious,
    Replace,
    Compile,
    CompileAndRun,
    CompilerOptions,
    Debug,
    StepInto,
    StepOver,
    StepOut,
    RunToCursor,
    ToggleBreakpoint,
    StopProgram,
    Preferences,
    LicenceHeader,
    About,
    HelpWin32,
    HelpCompiler,
    ShowResults,
    HideResults,
    ToggleComment,
    CompleteWord,
    GoToLine,
    MatchingBlock,
    NextMessage,
    PreviousMessage,
    RunInWindow,
    RunParameters,
    // Finding one's way in a program.
    RoutineList,
    GoToDeclaration,
    GoBack,
    SetBookmarkMenu,
    SetBookmark1,
    SetBookmark2,
    SetBookmark3,
    SetBookmark4,
    SetBookmark5,
    SetBookmark6,
    SetBookmark7,
    SetBookmark8,
    SetBookmark9,
    GoToBookmarkMenu,
    GoToBookmark1,
    GoToBookmark2,
    GoToBookmark3,
    GoToBookmark4,
    GoToBookmark5,
    GoToBookmark6,
    GoToBookmark7,
    GoToBookmark8,
    GoToBookmark9,
    ExpandTemplate,
};

struct CommandState {
    CommandId id = CommandId::None;
    bool enabled = false;
    friend bool operator==(const CommandState&, const CommandState&) = default;
};

// What a subsystem signals: the states of some or all of the commands it
// owns. Each command has one owner, the only one that publishes its state.
using CommandStates = QList<CommandState>;
