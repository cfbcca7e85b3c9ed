// A real main window over a temporary program folder, with scripted prompts:
// the common ground of the window tests.
#pragma once

#include "app/MainForm.h"
#include "platform/ScriptedPrompts.h"
#include "support/WindowProbe.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class WindowFixture {
public:
    // `languageFiles` names files of the build's program folder (such as
    // "fr.lang") to copy into the temporary program folder first.
    explicit WindowFixture(const QStringList& languageFiles = {}, const QStringList& arguments = {});
    ~WindowFixture();

    TMainForm& window() { return *m_window; }
    // The parts of the window as it stands; a restart makes a new one.
    WindowProbe probe() { return WindowProbe(*m_window); }
    ScriptedPrompts& prompts() { return m_prompts; }
    // The temporary program folder, ending with "/".
    QString programDir() const { return m_dir.path() + QLatin1Char('/'); }
    QString settingsFile() const { return programDir() + QStringLiteral("Quillforge.Ini"); }

    // A file in a second temporary folder (the user's documents).
    QString writeDocument(const QString& name, const QByteArray& bytes);
    QString documentPath(const QString& name) const { return m_docs.path() + QLatin1Char('/') + name; }
    // $XDG_STATE_HOME of the window, without a trailing "/".
    QString stateHome() const { return m_state.path(); }
    static QByteArray readFile(const QString& path);

    // Builds a window again over the same program folder, as a new run would.
    void restart(const QStringList& arguments = {});

    // Types `text` into the active editor as the user would.
    void type(const QString& text);

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_docs;
    QTemporaryDir m_state; // $XDG_STATE_HOME: the snapshots of unsaved documents
    ScriptedPrompts m_prompts;
    std::unique_ptr<TMainForm> m_window;
};
