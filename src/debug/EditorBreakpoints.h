// The breakpoints the user sets in the editors: a red disc in the symbol
// margin (EditorMarker::Breakpoint), toggled by F5 or a click in that margin
// of a Pascal document, moving with its line as the text is edited, and gone
// with the text when the slot loads another. While a run's gdb is attached,
// every breakpoint is placed in it, and one gdb moves to the next line with
// code moves its disc there; one gdb refuses goes, and the reasons of all
// refused at once are told in one message.
//
// The debug controller owns it; the markers belong to the editors, gdb's
// numbers of the current run to this class.
#pragma once

#include "debug/BreakpointTarget.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class DocumentSlots;
class Prompts;
class SlotEditor;
class TextTable;

class EditorBreakpoints : public QObject {
    Q_OBJECT
public:
    EditorBreakpoints(DocumentSlots& documents, Prompts& prompts, const TextTable& texts, QObject* parent = nullptr);

    // Sets or clears the breakpoint on 0-based `line` of `editor`.
    void toggle(SlotEditor* editor, int line);
    // The 0-based lines of `editor`'s breakpoints, as they stand now.
    QList<int> lines(SlotEditor* editor);

    // A run's gdb has the program: every breakpoint goes to it now, and
    // each one set later at once. `target` must stay until detach().
    void attach(BreakpointTarget& target);
    // The run is over: gdb's numbers are forgotten, the discs stay.
    void detach();

    // "Point d'arrêt impossible à la ligne N : gdb's reason".
    QString problem(int line, const QString& error) const;
    // Tells `problem` in a message, with any others found while handling
    // the same answers.
    void report(const QString& problem);

private:
    struct Breakpoint {
        QPointer<SlotEditor> editor;
        int handle = -1;
        int number = -1; // gdb's, once placed
    };

    void setUpEditor(SlotEditor* editor);
    QList<Breakpoint*> breakpointsOf(SlotEditor* editor);
    Breakpoint* breakpointAt(SlotEditor* editor, int line);
    void remove(Breakpoint* breakpoint);
    void place(Breakpoint* breakpoint);
    void onPlaced(SlotEditor* editor, int handle, const PlacedBreakpoint& placed, const QString& error);

    DocumentSlots& m_slots;
    Prompts& m_prompts;
    const TextTable& m_texts;
    BreakpointTarget* m_target = nullptr;
    int m_attachment = 0; // counts attach() and detach(): answers of an older target are ignored
    QList<std::shared_ptr<Breakpoint>> m_breakpoints;
    QStringList m_problems;
};
