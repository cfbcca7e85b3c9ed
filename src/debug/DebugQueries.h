// The questions the variables page asks the debugger at a stop: a frame's
// variables, the program's globals, an expression's value, types in C terms.
// DebugSession answers them from gdb; the variable reader asks only through
// this, so that it can be tried on recorded answers.
//
// Contract: every `done` is called exactly once, from the event loop and
// never inside the call that asked, though not always in the order asked.
// A debugger that has gone still answers what is asked and what was pending:
// empty lists and types, an evaluation that failed.
#pragma once

#include "debug/DebugEvents.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class DebugQueries {
public:
    // What the debugger says of an expression: its value, or why it has none.
    struct Evaluation {
        QString value;
        QString error;
        bool ok() const { return error.isEmpty(); }
    };
    // A global variable as the symbol table lists it: gdb's (upper-case) name
    // and its type in C terms.
    using GlobalVariable = std::pair<QString, QString>;

    // The arguments and locals of the frame at `frameLevel`, which runs
    // `function` (gdb's name).
    virtual void listVariables(int frameLevel, const QString& function,
                               std::function<void(const QList<FrameVariable>& variables)> done) = 0;
    // The global variables defined in `sourceFile` (an absolute path).
    virtual void globalVariables(const QString& sourceFile,
                                 std::function<void(const QList<GlobalVariable>& globals)> done) = 0;
    virtual void evaluate(const QString& expression, int frameLevel,
                          std::function<void(const Evaluation& evaluation)> done) = 0;
    // The types of `expressions` in the frame at `frameLevel`, written in C
    // terms (gdb's Pascal type printer crashes on arrays without a type
    // name), in the order asked; an empty text for one gdb cannot type.
    virtual void cTypes(const QStringList& expressions, int frameLevel,
                        std::function<void(const QStringList& types)> done) = 0;

protected:
    ~DebugQueries() = default;
};
