/*
 * Reads gdb's machine-interface values into plain structs: a frame, a stop event, a placed
 * breakpoint and a frame's variable list. readStopEvent takes the frame first, then maps the
 * reason text to a Reason and fills only the fields that reason uses; an unknown reason stays
 * Other. readFrameVariables works in two passes, first collecting every entry and the names of the
 * arguments, then dropping hidden names and renaming the result and `this`. sourcePath gives the
 * one path a file is compared by.
 */
#include "debug/DebugEvents.h"

#include <QFileInfo>
#include <QSet>

SourceFrame readFrame(const MiValue& frame)
{
    SourceFrame result;
    // A missing level or line reads as 0, and a line of 0 makes hasSource() false.
    result.level = frame.number("level", 0);
    result.function = frame.text("func");
    result.file = frame.text("fullname");
    result.line = frame.number("line", 0);
    return result;
}

StopEvent readStopEvent(const MiValue& results)
{
    StopEvent event;
    const QString reason = results.text("reason");
    // Without a "frame" field the event keeps an empty frame, which has no source.
    if (const MiValue* frame = results.field("frame"))
        event.frame = readFrame(*frame);

    if (reason == QLatin1String("breakpoint-hit")) {
        event.reason = StopEvent::Reason::Breakpoint;
        event.breakpoint = results.number("bkptno");
        event.temporary = results.text("disp") == QLatin1String("del");
    } else if (reason == QLatin1String("end-stepping-range")) {
        event.reason = StopEvent::Reason::Step;
    } else if (reason == QLatin1String("function-finished")) {
        event.reason = StopEvent::Reason::RoutineEnd;
        event.returnValue = results.text("return-value");
    } else if (reason == QLatin1String("location-reached")) {
        event.reason = StopEvent::Reason::Location;
    } else if (reason == QLatin1String("signal-received")) {
        event.reason = StopEvent::Reason::Signal;
        event.signalName = results.text("signal-name");
        event.signalMeaning = results.text("signal-meaning");
    } else if (reason == QLatin1String("exited-normally")) {
        event.reason = StopEvent::Reason::Exited;
    } else if (reason == QLatin1String("exited")) {
        event.reason = StopEvent::Reason::Exited;
        bool ok = false;
        // Read in octal, so "012" gives 10. An absent or unreadable "exit-code" gives -1, while
        // "exited-normally" keeps the default of 0.
        const int code = results.text("exit-code").toInt(&ok, 8);
        event.exitCode = ok ? code : -1;
    } else if (reason == QLatin1String("exited-signalled")) {
        event.reason = StopEvent::Reason::Exited;
        // Ended by a signal, so there is no exit code; -1 marks that.
        event.exitCode = -1;
        event.signalName = results.text("signal-name");
        event.signalMeaning = results.text("signal-meaning");
    }
    return event;
}

PlacedBreakpoint readPlacedBreakpoint(const MiValue& results)
{
    PlacedBreakpoint placed;
    const MiValue* bkpt = results.field("bkpt");
    if (!bkpt)
        return placed;
    placed.number = bkpt->number("number");
    placed.file = bkpt->text("fullname");
    placed.line = bkpt->number("line", 0);
    // A breakpoint with several places lists them under "locations"; the
    // first one with a line is where the marker goes.
    if (placed.line <= 0) {
        if (const MiValue* locations = bkpt->field("locations")) {
            for (const MiResult& location : locations->entries()) {
                if (location.value.number("line", 0) > 0) {
                    placed.file = location.value.text("fullname");
                    placed.line = location.value.number("line", 0);
                    break;
                }
            }
        }
    }
    return placed;
}

QList<FrameVariable> readFrameVariables(const MiValue& results, const QString& function)
{
    QList<FrameVariable> all;
    const MiValue* variables = results.field("variables");
    if (!variables)
        return all;
    // The argument names are gathered first so that the filter below can match a "highX" against
    // an argument wherever it stands in the list.
    QSet<QString> arguments;
    for (const MiResult& entry : variables->entries()) {
        FrameVariable variable;
        variable.name = entry.value.text("name");
        variable.value = entry.value.text("value");
        variable.argument = entry.value.text("arg") == QLatin1String("1");
        if (variable.argument)
            arguments.insert(variable.name);
        all.append(variable);
    }

    QList<FrameVariable> shown;
    bool resultShown = false;
    // Taken by value, so the renaming below leaves `all` as it is.
    for (FrameVariable variable : all) {
        const QString& name = variable.name;
        if (name.compare(QLatin1String("parentfp"), Qt::CaseInsensitive) == 0)
            continue;
        // An open array's hidden high bound, "highA" beside "A".
        if (name.startsWith(QLatin1String("high")) && arguments.contains(name.mid(4)))
            continue;
        // In function "SQUARE", the locals "RESULT" and "SQUARE" both count as the result, and
        // only the first is kept, as "Result". An argument with the function's name is not the
        // result.
        const bool isResult = name == QLatin1String("result") || name == QLatin1String("RESULT")
            || (!function.isEmpty() && name == function && !variable.argument);
        if (isResult) {
            if (resultShown)
                continue;
            resultShown = true;
            variable.name = QStringLiteral("Result");
        } else if (name == QLatin1String("this")) {
            variable.name = QStringLiteral("Self");
        }
        shown.append(variable);
    }
    return shown;
}

QString sourcePath(const QString& path)
{
    // canonicalFilePath resolves links and is empty for a file that does not exist; in that case
    // the absolute path is used.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}
