// The recent files at the end of the File menu and the settings file's
// sections "Langue", "Nombre" and "Recents". The main window owns it; it
// keeps the list (RecentList) and the recent items of the File menu in step,
// and writes the settings file, with the language in force, whenever the
// list changes. Every operation opens the settings file anew: nothing is
// cached between operations.
#pragma once

#include "documents/RecentFilesUpdate.h"
#include "documents/RecentList.h"

#include <QObject>
#include <QString>

#include <array>

class DocumentSlots;
class LanguageChoice;
class Prompts;
class QAction;
class SettingsFile;
class TextTable;

class RecentFiles : public QObject, public RecentFilesUpdate {
    Q_OBJECT
public:
    static constexpr int MaxEntries = RecentList::MaxEntries;

    // The items of the File menu that show the list: a separator above them,
    // the command that clears the list, then one item per entry.
    struct Items {
        QAction* separator = nullptr;
        QAction* clear = nullptr;
        std::array<QAction*, MaxEntries> files{};
    };

    // Everything given must outlive the list; the items are connected here.
    RecentFiles(SettingsFile& settings, const LanguageChoice& language, DocumentSlots& documents, Prompts& prompts,
                const TextTable& texts, const Items& items, QObject* parent = nullptr);

    // The list as stored, shown in the items.
    void LoadSettings();
    // Writes the language in force and the list. False (after a message)
    // when the settings file cannot be written.
    bool SaveSettings();
    bool AddRecentFile(const QString& name);
    bool UpdateRecentFiles(const QString& name) override;
    bool ClearRecentFiles();

    int RecentCount() const { return m_list.count(); }
    // Entries 1 to 9.
    QString entry(int n) const { return m_list.entry(n); }

public slots:
    void r0Click();
    void r1Click(int n);

signals:
    // A recent item was chosen: its file is to be offered for opening.
    void openRequested(const QString& path);

private:
    void rebuildItems();
    QAction* fileItem(int n) const; // n from 1

    SettingsFile& m_settings;
    const LanguageChoice& m_language;
    DocumentSlots& m_slots;
    Prompts& m_prompts;
    const TextTable& m_texts;
    Items m_items;
    RecentList m_list;
};
