/*
 * Builds the status bar's sentence for a stop. The event's reason selects a phrase from the text
 * table, and some reasons add details: a return value, a signal's meaning and the run-time error
 * the library makes of it. When a frame is shown, its file name and line follow.
 */
#include "debug/StopStatus.h"

#include "compile/RunEnd.h"
#include "debug/GdbValue.h"
#include "i18n/TextTable.h"
#include "platform/Paths.h"

QString stopStatus(const StopEvent& event, const SourceFrame* frame, const TextTable& texts)
{
    QString reason;
    switch (event.reason) {
    case StopEvent::Reason::Breakpoint:
        reason = texts.value({"debug", "arret_point"});
        break;
    case StopEvent::Reason::Step:
        reason = texts.value({"debug", "arret_pas"});
        break;
    case StopEvent::Reason::RoutineEnd:
        reason = texts.value({"debug", "arret_sortie"});
        // The result part appears only when gdb gave a return value. It uses the "resultat" text
        // and the value in readable form.
        if (!event.returnValue.isEmpty())
            reason += QStringLiteral(" (%1 = %2)")
                          .arg(texts.value({"debug", "resultat"}), readableString(event.returnValue));
        break;
    case StopEvent::Reason::Location:
        reason = texts.value({"debug", "arret_curseur"});
        break;
    case StopEvent::Reason::Signal:
        reason = texts.value({"debug", "arret_signal"}) + u' ' + event.signalName;
        if (!event.signalMeaning.isEmpty())
            reason += QStringLiteral(" (%1)").arg(event.signalMeaning);
        // The run-time error the library makes of it, with its meaning.
        if (const int number = runtimeErrorOfSignal(event.signalName))
            reason += QStringLiteral(" - ") + runtimeErrorText(texts, number);
        break;
    case StopEvent::Reason::RuntimeError:
        reason = runtimeErrorText(texts, event.runtimeError);
        break;
    case StopEvent::Reason::Exited:
    // A program that exited gets the same generic text as any other stop.
    case StopEvent::Reason::Other:
        reason = texts.value({"debug", "arret_autre"});
        break;
    }
    if (frame)
        reason += QStringLiteral(" - %1, %2 %3")
                      .arg(Paths::fileNameOf(frame->file), texts.value({"debug", "ligne"}))
                      .arg(frame->line);
    return reason;
}
