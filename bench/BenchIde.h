// The program's main window over a temporary program folder, shown and on
// the screen, with scripted prompts: what the cases that time the IDE itself
// start from.
#pragma once

#include "EditorTiming.h"

#include "app/MainForm.h"
#include "platform/ScriptedPrompts.h"
#include "support/WindowProbe.h"

#include <QTemporaryDir>

class BenchIde {
public:
    BenchIde()
        : window(m_programDir.path() + QLatin1Char('/'), prompts)
    {
        window.show();
        EditorTiming::waitUntilExposed(window);
    }

private:
    QTemporaryDir m_programDir; // made before the window, which reads it

public:
    ScriptedPrompts prompts;
    TMainForm window;
    WindowProbe probe{window};
};
