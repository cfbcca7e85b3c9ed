/*
 * Holds nine entry slots and a count, with the newest entry at index 0, and maps them to the
 * "Nombre" and "Recents" settings. add shifts every slot down by one and drops the last, so the
 * count stops at nine. load reads only the entries the count covers and empties the rest. save
 * writes the count and then all nine keys, stopping at the first write that fails.
 */
#include "documents/RecentList.h"

#include <algorithm>

namespace {

// The keys r1 to r9, kept alive for the Setting rows that point at them.
const std::array<QByteArray, RecentList::MaxEntries> EntryKeyNames = [] {
    std::array<QByteArray, RecentList::MaxEntries> names;
    for (int n = 1; n <= RecentList::MaxEntries; ++n)
        names[std::size_t(n - 1)] = "r" + QByteArray::number(n);
    return names;
}();

} // namespace

Setting RecentList::entryKey(int n)
{
    // An n outside 1..9 is clamped: entryKey(0) gives r1, and entryKey(12) gives r9.
    return Setting{"Recents", EntryKeyNames[std::size_t(std::clamp(n, 1, MaxEntries) - 1)].constData(), u""};
}

bool RecentList::add(const QString& name)
{
    if (name.isEmpty())
        return false;
    // A path holding a line break cannot be kept in the settings file.
    if (name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r')) || name.contains(QChar(0)))
        return false;
    // An exact match leaves the list as it is; the entry already listed is not moved to the head.
    if (std::find(m_entries.begin(), m_entries.end(), name) != m_entries.end())
        return false;
    // Slots 0 to 7 move to 1 to 8, and slot 8 is overwritten; with nine entries, the oldest is
    // lost.
    std::move_backward(m_entries.begin(), m_entries.end() - 1, m_entries.end());
    m_entries[0] = name;
    m_count = std::min(m_count + 1, MaxEntries);
    return true;
}

void RecentList::clear()
{
    for (QString& entry : m_entries)
        entry.clear();
    m_count = 0;
}

void RecentList::load(const SettingsFile& settings)
{
    const IniFile file = settings.open();
    // A hand-edited count outside 0..9 is brought into that range.
    m_count = std::clamp(file.readInteger(Count.sectionName(), Count.keyName(), 0), 0, MaxEntries);
    for (int n = 1; n <= MaxEntries; ++n) {
        const Setting key = entryKey(n);
        // Entries above the count are emptied, so values left under higher keys are never read.
        m_entries[std::size_t(n - 1)] = n <= m_count
            ? file.readString(key.sectionName(), key.keyName(), key.defaultText())
            : QString();
    }
}

bool RecentList::save(SettingsFile& settings, QString* errorText) const
{
    IniFile file = settings.open();
    bool ok = file.writeInteger(Count.sectionName(), Count.keyName(), m_count, errorText);
    // Keys above the count are written empty, which clears entries stored earlier; `ok` ends the
    // loop at the first failed write, leaving errorText with its message.
    for (int n = 1; ok && n <= MaxEntries; ++n) {
        const Setting key = entryKey(n);
        ok = file.writeString(key.sectionName(), key.keyName(), entry(n), errorText);
    }
    return ok;
}
