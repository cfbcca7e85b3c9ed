// The recent files at the end of the File menu and the settings file's
// sections "Langue", "Nombre" and "Recents". The main window owns it; it
// keeps the list (RecentList) and the nine items of the File menu in step,
// and writes the settings file whenever the list changes. Every operation
// opens the settings file anew: nothing is cached between operations.
#pragma once

#include "documents/RecentList.h"

#include <QObject>
#include <QString>

#include <functional>

class DocumentSlots;
class Prompts;
class QMenu;
class SettingsFile;
class TextTable;

class RecentFiles : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxEntries = RecentList::MaxEntries;
    // Positions of the recent-file part of the File menu: the separator, then
    // the clear command, then the nine items.
    static constexpr int SeparatorPosition = 11;

    // The language file in force is the main window's state; this reads it
    // through `languageFile` and stores the one read at start-up through
    // `setLanguageFile`.
    struct LanguageHooks {
        std::function<QString()> languageFile;
        std::function<void(const QString&)> setLanguageFile;
    };
    static constexpr Setting LanguageSetting{"Langue", "LngEnCours", u"fr.lang"};

    RecentFiles(SettingsFile& settings, DocumentSlots& documents, Prompts& prompts, const TextTable& texts,
                QMenu& fileMenu, LanguageHooks language, QObject* parent = nullptr);

    void LoadSettings();
    // False (after a message) when the settings file cannot be written.
    bool SaveSettings();
    bool AddRecentFile(const QString& name);
    bool UpdateRecentFiles(const QString& name);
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

    SettingsFile& m_settings;
    DocumentSlots& m_slots;
    Prompts& m_prompts;
    const TextTable& m_texts;
    QMenu& m_fileMenu;
    LanguageHooks m_language;
    RecentList m_list;
};
