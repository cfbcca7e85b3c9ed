// The compile controller and its options dialog over a real documents model,
// without the main window: a temporary program folder (settings file and,
// when asked, one of the shipped language files), a second one for the
// user's documents, scripted prompts and a recording results pane.
#pragma once

#include "CompileTestSupport.h"
#include "support/RecordingResultsPane.h"

#include "compile/CompileController.h"
#include "compile/OptionsDialog.h"
#include "documents/DocumentSlots.h"
#include "documents/SlotEditor.h"
#include "i18n/ApplyLanguage.h"
#include "i18n/TextTable.h"
#include "platform/IniFile.h"
#include "platform/Preferences.h"
#include "platform/ScriptedPrompts.h"
#include "platform/SettingsFile.h"
#include "support/Typing.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

class CompileFixture {
public:
    // `language` is "fr.lang" or "en.lang" from the source tree; empty: the
    // French defaults.
    explicit CompileFixture(const QString& language = QString())
        : settings(programDir() + QString::fromLatin1(SettingsFile::FileName))
    {
        if (!language.isEmpty())
            QFile::copy(QStringLiteral(QF_SOURCE_DIR "lang/") + language, programDir() + language);
        applyLanguage(language.isEmpty() ? QStringLiteral("fr.lang") : language);
        window.resize(700, 500);
        window.show();
        prompts.setParentWindow(&window);
        restart();
    }

    // The controller made again, as a new run makes it: the options dialog
    // reads the settings file afresh.
    void restart()
    {
        controller.reset();
        controller = std::make_unique<CompileController>(documents, results, prompts, texts, settings, programDir(),
                                                         preferences, CompileController::Hooks{});
    }

    // The language file `name` of the program folder read into the texts, as
    // the language menu does before it tells the controller.
    void applyLanguage(const QString& name) { ApplyLanguage(nullptr, {}, texts, programDir(), name); }

    QString programDir() const { return m_programDir.path() + QLatin1Char('/'); }
    QString settingsFile() const { return settings.path(); }
    QString documentPath(const QString& name) const { return m_docs.path() + QLatin1Char('/') + name; }
    QString writeDocument(const QString& name, const QByteArray& bytes)
    {
        const QString path = documentPath(name);
        CompileTest::writeFile(path, bytes);
        return path;
    }
    QString ini(const char* section, const char* key) const
    {
        return IniFile(settingsFile())
            .readString(QLatin1String(section), QLatin1String(key), QStringLiteral("<missing>"));
    }

    SlotEditor* active() const { return documents.ActiveEditor(); }
    void type(const QString& text) { Typing::type(active(), text); }
    // `path` read into the active slot as a document, as Open leaves it.
    bool load(const QString& path)
    {
        return documents.loadFile(documents.CurrentSlot(), path, DocumentSlots::OpenElsewhere::LoadAgain).loaded();
    }

    TFmOptPath& dialog() const { return controller->optionsDialog(); }
    template <class T = QWidget>
    T* control(const char* name) const
    {
        return dialog().findChild<T*>(QLatin1String(name));
    }

private:
    QTemporaryDir m_programDir;
    QTemporaryDir m_docs;

public:
    SettingsFile settings;
    Preferences preferences{settings};
    QWidget window;
    DocumentSlots documents{&window};
    ScriptedPrompts prompts;
    TextTable texts;
    RecordingResultsPane results;
    std::unique_ptr<CompileController> controller;
};

namespace CompileTest {

inline const QFile::Permissions Executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
    | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

// A stand-in terminal: records each call (its folder and arguments) in
// calls.txt beside it, then runs what it was given after its "-e" with no
// input, its output going to out.txt, and writes "done".
inline QString writeFakeTerminal(const QString& folder)
{
    const QString script = folder + QStringLiteral("/term.sh");
    const QByteArray dir = QFile::encodeName(folder);
    writeFile(script,
              "#!/bin/sh\n"
              "log='"
                  + dir
                  + "/calls.txt'\n"
                    "{ echo call; printf 'pwd=%s\\n' \"$(pwd)\"; for a in \"$@\"; do printf 'arg=%s\\n' \"$a\"; done; "
                    "} >> \"$log\"\n"
                    "shift\n"
                    "\"$@\" < /dev/null > '"
                  + dir
                  + "/out.txt' 2>&1\n"
                    "echo done >> \"$log\"\n",
              Executable);
    return script;
}

inline void setTerminalSetting(CompileFixture& f, const QString& terminal)
{
    QFile settings(f.settingsFile());
    QVERIFY(settings.open(QIODevice::Append));
    settings.write("\n[Outils]\nTerminal=" + terminal.toUtf8() + "\n");
}

} // namespace CompileTest
