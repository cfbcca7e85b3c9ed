// The file commands and the recent files over a real documents model, without
// the main window: the French texts, scripted prompts, a recording results
// pane, a temporary program folder for the settings file, a second one for
// the user's documents, and the recent items of a File menu of their own.
#pragma once

#include "support/RecordingResultsPane.h"

#include "documents/DocumentSlots.h"
#include "documents/FileCommands.h"
#include "documents/RecentFiles.h"
#include "documents/SlotEditor.h"
#include "i18n/ApplyLanguage.h"
#include "i18n/LanguageChoice.h"
#include "i18n/TextTable.h"
#include "platform/IniFile.h"
#include "platform/ScriptedPrompts.h"
#include "platform/SettingsFile.h"
#include "support/TestFiles.h"
#include "support/Typing.h"

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

class FileCommandsFixture {
public:
    FileCommandsFixture()
        : settings(programDir() + QString::fromLatin1(SettingsFile::FileName))
    {
        // No language file in the folder: every text is its French default.
        ApplyLanguage(nullptr, {}, texts, programDir(), QStringLiteral("fr.lang"));
        window.resize(700, 500);
        window.show();
        prompts.setParentWindow(&window);
        fileMenu.addSeparator()->setObjectName(QStringLiteral("N4"));
        for (int n = 0; n <= RecentFiles::MaxEntries; ++n)
            fileMenu.addAction(QString())->setObjectName(QStringLiteral("r%1").arg(n));
        restart();
    }

    // The recent files and the file commands made again, as a new run makes
    // them; the documents stay.
    void restart()
    {
        commands.reset();
        recentFiles.reset();
        const QList<QAction*> menuItems = fileMenu.actions();
        for (QAction* item : menuItems)
            item->setVisible(false);
        RecentFiles::Items items{item("N4"), item("r0"), {}};
        for (int n = 1; n <= RecentFiles::MaxEntries; ++n)
            items.files[std::size_t(n - 1)] = item(qPrintable(QStringLiteral("r%1").arg(n)));
        language.load(settings);
        recentFiles = std::make_unique<RecentFiles>(settings, language, documents, prompts, texts, items);
        commands = std::make_unique<FileCommands>(documents, results, *recentFiles, prompts, texts);
        QObject::connect(recentFiles.get(), &RecentFiles::openRequested, commands.get(), &FileCommands::OpenGivenFile);
        recentFiles->LoadSettings();
    }

    QString programDir() const { return m_programDir.path() + QLatin1Char('/'); }
    QString settingsFile() const { return settings.path(); }
    QString documentPath(const QString& name) const { return m_docs.path() + QLatin1Char('/') + name; }
    QString writeDocument(const QString& name, const QByteArray& bytes)
    {
        const QString path = documentPath(name);
        TestFiles::writeFile(path, bytes);
        return path;
    }
    static QByteArray readFile(const QString& path) { return TestFiles::readFile(path); }
    QString ini(const char* section, const char* key) const
    {
        return IniFile(settingsFile())
            .readString(QLatin1String(section), QLatin1String(key), QStringLiteral("<missing>"));
    }

    SlotEditor* active() const { return documents.ActiveEditor(); }
    void type(const QString& text) { Typing::type(active(), text); }
    // Loads `path` into the active slot through the open dialog.
    void open(const QString& path, bool readOnly = false)
    {
        prompts.queueOpen(path, readOnly);
        commands->actFileOpenExecute();
    }
    QAction* item(const char* name) const { return fileMenu.findChild<QAction*>(QLatin1String(name)); }
    // The captions of the recent items shown, in menu order.
    QStringList visibleRecentCaptions() const
    {
        QStringList captions;
        for (int n = 1; n <= RecentFiles::MaxEntries; ++n) {
            const QAction* recent = item(qPrintable(QStringLiteral("r%1").arg(n)));
            if (recent->isVisible())
                captions << recent->text();
        }
        return captions;
    }

private:
    QTemporaryDir m_programDir;
    QTemporaryDir m_docs;

public:
    SettingsFile settings;
    QWidget window;
    DocumentSlots documents{&window};
    ScriptedPrompts prompts;
    TextTable texts;
    LanguageChoice language;
    RecordingResultsPane results;
    QMenu fileMenu;
    std::unique_ptr<RecentFiles> recentFiles;
    std::unique_ptr<FileCommands> commands;
};
