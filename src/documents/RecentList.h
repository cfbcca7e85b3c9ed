// The list of recently used files as plain data, with its rules: nine
// entries at most, newest first, a name already listed (compared with regard
// to case) changes nothing, and the settings file's sections "Nombre" and
// "Recents" as its stored form.
#pragma once

#include "platform/SettingsFile.h"

#include <QString>

#include <array>

class RecentList {
public:
    static constexpr int MaxEntries = 9;

    // The settings of the list: the count, and entries r1 to r9.
    static constexpr Setting Count{"Nombre", "total", u"0"};
    static Setting entryKey(int n); // "Recents"/"r<n>", 1 to 9, default empty

    int count() const { return m_count; }
    // Entries 1 to 9; those above count() are empty.
    const QString& entry(int n) const { return m_entries[std::size_t(n - 1)]; }

    // Puts `name` at the head; false (nothing changed) when it is empty,
    // already listed, or cannot be stored (a line break or NUL in it).
    bool add(const QString& name);
    void clear();

    // Reads the count (brought into 0..9) and the entries it covers.
    void load(const SettingsFile& settings);
    // Writes the count and all nine entries.
    bool save(SettingsFile& settings, QString* errorText) const;

private:
    std::array<QString, MaxEntries> m_entries;
    int m_count = 0;
};
