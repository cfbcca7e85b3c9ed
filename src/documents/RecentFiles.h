// The settings file's language and recent-files sections, and the recent
// items at the end of the File menu. Owned by the main window, which it
// receives by reference. Every operation opens the settings file, reads or
// writes it and lets it go: nothing is cached between operations.
#pragma once

#include <QObject>
#include <QString>

#include <array>

class TMainForm;

class RecentFiles : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxEntries = 9;
    // Positions of the recent-file part of the File menu.
    static constexpr int SeparatorPosition = 11;

    explicit RecentFiles(TMainForm& window);

    // "Quillforge.Ini" in the program's folder when that folder is writable,
    // else in the per-user configuration folder.
    static QString settingsPath(const QString& programDir);

    void LoadSettings();
    // False (after a message) when the settings file cannot be written.
    bool SaveSettings();
    bool AddRecentFile(const QString& name);
    bool UpdateRecentFiles(const QString& name);
    bool ClearRecentFiles();

    int RecentCount() const { return m_recentCount; }
    // Entries 1 to 9.
    QString entry(int n) const { return m_entries[n - 1]; }

public slots:
    void r0Click();
    void r1Click(int n);

private:
    void rebuildItems();

    TMainForm& m_window;
    std::array<QString, MaxEntries> m_entries;
    int m_recentCount = 0;
};
