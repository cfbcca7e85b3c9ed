// Localisation subsystem (src/i18n): the table of replaceable texts and
// their French defaults (LanguageDefaults, TextTable), reading a language
// file into the program (ApplyLanguage), plain-text hints (Hints) and the
// language menu (BuildLanguageMenu, LanguageController).
//
// LanguageController owns the language in force (LanguageChoice) and the
// texts it gives the dialogs and messages (TextTable), applies the language
// file to the main window, and handles the choice of a language from the
// "&Langues" menu. The main window creates and owns it, hands its TextTable
// to the other controllers, and follows its change signal.
#pragma once

#include "i18n/ApplyLanguage.h"
#include "i18n/LanguageChoice.h"
#include "i18n/TextTable.h"

#include <QList>
#include <QObject>
#include <QString>

#include <span>

class QAction;
class QMenu;
class QWidget;

class LanguageController : public QObject {
    Q_OBJECT
public:
    // `windowTexts` says which object of `mainWindow` each window text goes
    // to; it must outlive the controller. The texts stay empty and the
    // language is the default until the first applyLanguage.
    LanguageController(QWidget* mainWindow, std::span<const WindowText> windowTexts, QString programDir,
                       QObject* parent = nullptr);

    const TextTable& texts() const { return m_table; }
    LanguageChoice& language() { return m_language; }
    const LanguageChoice& language() const { return m_language; }

    // BuildLanguageMenu with the LanguageFile in force, each item connected
    // to MnuLangueClick.
    QList<QAction*> buildLanguageMenu(QMenu* languageMenu);

    // ApplyLanguage with the LanguageFile in force.
    void applyLanguage();

public slots:
    // A language item was chosen: check it, make its file the LanguageFile,
    // apply it, and signal the change. The action of the "&Langues" menu
    // itself, or no action, does nothing.
    void MnuLangueClick(QAction* item);

signals:
    // A language was chosen and applied: texts shown outside the main
    // window's command objects (the status, the options dialog) follow.
    void languageChanged();

private:
    QWidget* m_mainWindow;
    std::span<const WindowText> m_windowTexts;
    QString m_programDir;
    TextTable m_table;
    LanguageChoice m_language;
};
