// What the debugger needs of the compile command to start a run: the save
// step every compilation begins with, and a build with debug information.
// The compile controller implements it; the debugger holds only this.
#pragma once

#include <QString>

class DebugBuild {
public:
    // When the preference asks for it, a modified active document is saved
    // first, an untitled one through the save dialog. False when it was not
    // saved (Cancel, a failed write): nothing starts.
    virtual bool saveBeforeCompiling() = 0;
    // Builds `name` for the debugger, its messages shown as any compile's.
    // Returns the executable's path when it produced one, else empty.
    virtual QString compileForDebugging(const QString& name) = 0;

protected:
    ~DebugBuild() = default;
};
