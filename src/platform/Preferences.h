// The user's switches for what the program offers beyond its basic screen and
// behaviour, kept in the settings file's [Preferences] section. One row per
// switch (its key and default); the preferences dialog shows them in the
// rows' order, and each part of the program asks for the switch it follows.
// The main window owns the one Preferences object and hands it by reference
// to whoever follows a switch.
#pragma once

#include "platform/SettingsFile.h"

#include <QObject>

#include <array>
#include <cstddef>
#include <cstdint>

enum class Preference : std::uint8_t {
    WarnOnDiskChange,    // a notice bar when an open document's file changes on disk
    BackupUnsaved,       // crash-safe snapshots of unsaved documents
    MessageMarks,        // marks in the margin on the lines the compiler's messages name
    MatchBlock,          // highlight the bracket or block pair at the caret
    Folding,             // a fold margin for blocks and long comments
    AutoCompletion,      // the completion list opens by itself while typing
    ReopenSession,       // reopen the last session's documents at start
    SaveBeforeCompile,   // save the active document before compiling
    RuntimeChecks,       // compile in range, overflow, I/O and stack checks with line information
    RunInWindow,         // F9 runs the program in the results pane's console page, not a terminal
    ExplainMessages,     // explain the selected compiler message below the list
    HighlightIdentifier, // mark the identifier under the caret where it recurs
    BlockCompletion,     // Enter after an unclosed begin, repeat... writes its closer
    Count
};

struct PreferenceRow {
    Preference id;
    Setting setting; // [Preferences] key and default ("1" on, "0" off)
};

// Defaults: on when the switch changes nothing of the basic screen or
// behaviour, off when it does.
inline constexpr std::array<PreferenceRow, std::size_t(Preference::Count)> PreferenceRows{{
    {Preference::WarnOnDiskChange, {"Preferences", "WarnOnDiskChange", u"1"}},
    {Preference::BackupUnsaved, {"Preferences", "BackupUnsaved", u"1"}},
    {Preference::MessageMarks, {"Preferences", "MessageMarks", u"1"}},
    {Preference::MatchBlock, {"Preferences", "MatchBlock", u"1"}},
    {Preference::Folding, {"Preferences", "Folding", u"0"}},
    {Preference::AutoCompletion, {"Preferences", "AutoCompletion", u"0"}},
    {Preference::ReopenSession, {"Preferences", "ReopenSession", u"0"}},
    {Preference::SaveBeforeCompile, {"Preferences", "SaveBeforeCompile", u"0"}},
    {Preference::RuntimeChecks, {"Preferences", "RuntimeChecks", u"0"}},
    {Preference::RunInWindow, {"Preferences", "RunInWindow", u"0"}},
    {Preference::ExplainMessages, {"Preferences", "ExplainMessages", u"1"}},
    {Preference::HighlightIdentifier, {"Preferences", "HighlightIdentifier", u"1"}},
    {Preference::BlockCompletion, {"Preferences", "BlockCompletion", u"0"}},
}};

constexpr bool preferenceRowsInOrder()
{
    for (std::size_t i = 0; i < PreferenceRows.size(); ++i)
        if (std::size_t(PreferenceRows[i].id) != i)
            return false;
    return true;
}
static_assert(preferenceRowsInOrder(), "PreferenceRows: one row per Preference, in the enum's order");

class Preferences : public QObject {
    Q_OBJECT
public:
    // Reads every switch from `settings`, which must outlive this object.
    explicit Preferences(SettingsFile& settings, QObject* parent = nullptr);

    bool value(Preference id) const { return m_values[std::size_t(id)]; }
    // Reads the switches from the file again (another instance may have
    // written them), emitting `changed` for each that differs.
    void reload();
    // Writes the switch and emits `changed` when it differs; false with
    // `errorText` set when the file cannot be written (the value is then
    // left as it was).
    bool setValue(Preference id, bool on, QString* errorText = nullptr);

signals:
    void changed(Preference id, bool on);

private:
    SettingsFile& m_settings;
    std::array<bool, std::size_t(Preference::Count)> m_values{};
};
