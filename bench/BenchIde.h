// The program's main window over a temporary program folder, shown and on
// the screen, with scripted prompts: what the cases that time the IDE itself
// start from.
#pragma once

#include "EditorTiming.h"

#include "app/MainForm.h"
#include "platform/ScriptedPrompts.h"
#include "support/WindowProbe.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

class BenchIde {
public:
    BenchIde()
        : window((setStateHome(), m_programDir.path() + QLatin1Char('/')), prompts)
    {
        window.show();
        EditorTiming::waitUntilExposed(window);
    }

    // Opens `path` into the active slot through the Open command; false,
    // with a line on stderr naming `caseName`, when it did not open.
    bool open(const QString& path, const char* caseName)
    {
        prompts.queueOpen(path);
        probe.action("actFileOpen")->trigger();
        if (probe.CurrentFileName() == path)
            return true;
        std::fprintf(stderr, "quillforge-bench %s: the file did not open\n", caseName);
        return false;
    }

private:
    // The snapshots of unsaved documents go to a folder of the run's own.
    void setStateHome() { qputenv("XDG_STATE_HOME", QFile::encodeName(m_stateHome.path())); }

    QTemporaryDir m_programDir; // made before the window, which reads it
    QTemporaryDir m_stateHome;

public:
    ScriptedPrompts prompts;
    TMainForm window;
    WindowProbe probe{window};
};
