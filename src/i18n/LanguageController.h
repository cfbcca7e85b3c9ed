// Localisation subsystem (src/i18n): the table of replaceable texts and
// their French defaults (LanguageDefaults, TextTable), reading a language
// file into the program (ApplyLanguage), plain-text hints (Hints) and the
// language menu (BuildLanguageMenu, LanguageController).
//
// LanguageController handles the choice of a language from the "&Langues"
// menu. The main window creates and owns it; it keeps references to the main
// window's TextTable and reaches the rest of the window's state through the
// hooks below, which must stay callable for the controller's lifetime.
#pragma once

#include "i18n/ApplyLanguage.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <span>

class QAction;
class QMenu;
class QWidget;
class TextTable;

class LanguageController : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<QString()> languageFile;               // LanguageFile in force
        std::function<void(const QString&)> setLanguageFile; // stores a new LanguageFile
        std::function<void()> refreshStatus;                 // RefreshStatus
        // The options dialog's creation step: its texts from TextTable, then
        // the compiler options reloaded from the settings file.
        std::function<void()> applyOptionsDialogTexts;
    };

    // `windowTexts` says which object of `mainWindow` each window text goes
    // to; it must outlive the controller.
    LanguageController(QWidget* mainWindow, std::span<const WindowText> windowTexts, TextTable& table,
                       QString programDir, Hooks hooks, QObject* parent = nullptr);

    // BuildLanguageMenu with the LanguageFile in force, each item connected
    // to MnuLangueClick.
    QList<QAction*> buildLanguageMenu(QMenu* languageMenu);

    // ApplyLanguage with the LanguageFile in force.
    void applyLanguage();

public slots:
    // A language item was chosen: check it, make its file the LanguageFile,
    // apply it, refresh the status display and the options dialog. The
    // action of the "&Langues" menu itself, or no action, does nothing.
    void MnuLangueClick(QAction* item);

private:
    QWidget* m_mainWindow;
    std::span<const WindowText> m_windowTexts;
    TextTable& m_table;
    QString m_programDir;
    Hooks m_hooks;
};
