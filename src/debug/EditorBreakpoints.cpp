/*
 * Keeps the breakpoints the user sets by clicking an editor's symbol margin, one marker each, and
 * mirrors them into the current run's BreakpointTarget. attach() sends every marked line, and each
 * answer comes back later to onPlaced. onPlaced records gdb's number, moves the marker when gdb
 * chose another line, or drops the breakpoint with a message when gdb refused. Markers follow
 * edits, so lines are always read back from the marker handle. m_attachment counts attach and
 * detach calls, and an answer tagged with an older count is ignored.
 */
#include "debug/EditorBreakpoints.h"

#include "debug/DebugCommandStates.h"
#include "documents/DocumentSlots.h"
#include "documents/EditorMarkers.h"
#include "documents/SlotEditor.h"
#include "i18n/TextTable.h"
#include "platform/Prompts.h"

#include <QTimer>

namespace {

const QColor BreakpointColour(220, 40, 40);
const QColor BreakpointEdge(140, 0, 0);

} // namespace

EditorBreakpoints::EditorBreakpoints(DocumentSlots& documents, Prompts& prompts, const TextTable& texts,
                                     QObject* parent)
    : QObject(parent)
    , m_slots(documents)
    , m_prompts(prompts)
    , m_texts(texts)
{
    for (int slot = 0; slot < DocumentSlots::SlotCount; ++slot)
        setUpEditor(m_slots.editor(slot));
}

void EditorBreakpoints::setUpEditor(SlotEditor* editor)
{
    editor->markerDefine(QsciScintilla::Circle, EditorMarker::Breakpoint);
    editor->setMarkerBackgroundColor(BreakpointColour, EditorMarker::Breakpoint);
    editor->setMarkerForegroundColor(BreakpointEdge, EditorMarker::Breakpoint);
    editor->setMarginSensitivity(SlotEditor::SymbolMargin, true);
    // A click toggles only in the symbol margin, and only when the slot holding this editor has a
    // file that isPascalDocument accepts.
    connect(editor, &QsciScintilla::marginClicked, this, [this, editor](int margin, int line, Qt::KeyboardModifiers) {
        if (margin != SlotEditor::SymbolMargin)
            return;
        for (int slot = 0; slot < DocumentSlots::SlotCount; ++slot) {
            if (m_slots.editor(slot) == editor && isPascalDocument(m_slots.slotFile(slot)))
                toggle(editor, line);
        }
    });
}

void EditorBreakpoints::toggle(SlotEditor* editor, int line)
{
    if (Breakpoint* breakpoint = breakpointAt(editor, line)) {
        remove(breakpoint);
        return;
    }
    auto breakpoint = std::make_shared<Breakpoint>();
    breakpoint->editor = editor;
    breakpoint->handle = editor->markerAdd(line, EditorMarker::Breakpoint);
    m_breakpoints.append(breakpoint);
    editor->updateSymbolMargin();
    place(breakpoint.get());
}

QList<int> EditorBreakpoints::lines(SlotEditor* editor)
{
    QList<int> found;
    for (Breakpoint* each : breakpointsOf(editor))
        found.append(editor->markerLine(each->handle));
    std::sort(found.begin(), found.end());
    return found;
}

void EditorBreakpoints::attach(BreakpointTarget& target)
{
    // Raising the count first makes answers still due from a former target fail their check in
    // place(), so they cannot write stale numbers onto breakpoints.
    ++m_attachment;
    m_target = &target;
    // Every breakpoint of every document, as the margins show them now.
    for (int slot = 0; slot < DocumentSlots::SlotCount; ++slot) {
        for (Breakpoint* breakpoint : breakpointsOf(m_slots.editor(slot)))
            place(breakpoint);
    }
}

void EditorBreakpoints::detach()
{
    ++m_attachment;
    m_target = nullptr;
    // -1 marks each breakpoint as not placed until the next attach.
    for (const std::shared_ptr<Breakpoint>& breakpoint : std::as_const(m_breakpoints))
        breakpoint->number = -1;
}

QList<EditorBreakpoints::Breakpoint*> EditorBreakpoints::breakpointsOf(SlotEditor* editor)
{
    // A document loaded or cleared took its markers with it.
    m_breakpoints.removeIf([](const std::shared_ptr<Breakpoint>& each) {
        // An entry is dropped when its editor is null or its marker handle no longer has a line.
        // Every lookup prunes first, and remove() erases its record, so a Breakpoint pointer is
        // only good until the next lookup or removal.
        return !each->editor || each->editor->markerLine(each->handle) < 0;
    });
    QList<Breakpoint*> found;
    for (const std::shared_ptr<Breakpoint>& each : std::as_const(m_breakpoints)) {
        if (each->editor == editor)
            found.append(each.get());
    }
    return found;
}

EditorBreakpoints::Breakpoint* EditorBreakpoints::breakpointAt(SlotEditor* editor, int line)
{
    for (Breakpoint* each : breakpointsOf(editor)) {
        if (editor->markerLine(each->handle) == line)
            return each;
    }
    return nullptr;
}

void EditorBreakpoints::remove(Breakpoint* breakpoint)
{
    // Only a breakpoint that gdb has already numbered is deleted here. For one whose answer is
    // still due, onPlaced finds no record and deletes gdb's copy itself.
    if (m_target && breakpoint->number > 0)
        m_target->deleteBreakpoint(breakpoint->number);
    if (SlotEditor* editor = breakpoint->editor) {
        editor->markerDeleteHandle(breakpoint->handle);
        editor->updateSymbolMargin();
    }
    m_breakpoints.removeIf([breakpoint](const std::shared_ptr<Breakpoint>& each) { return each.get() == breakpoint; });
}

void EditorBreakpoints::place(Breakpoint* breakpoint)
{
    if (!m_target)
        return; // placed when a run's gdb is attached
    SlotEditor* editor = breakpoint->editor;
    QString file;
    for (int slot = 0; slot < DocumentSlots::SlotCount; ++slot) {
        if (m_slots.editor(slot) == editor)
            file = m_slots.slotFile(slot);
    }
    // gdb counts lines from 1 and the editor from 0, hence line + 1 below. A slot with no file
    // name, or a marker without a line, is not sent.
    const int line = editor ? editor->markerLine(breakpoint->handle) : -1;
    if (file.isEmpty() || line < 0)
        return;
    // The answer finds its record again by editor and marker handle, not by pointer, because the
    // record may be pruned or removed before gdb answers.
    BreakpointTarget* target = m_target;
    m_target->insertBreakpoint(sourcePath(file), line + 1, false,
                               [this, target, attachment = m_attachment, guarded = QPointer<SlotEditor>(editor),
                                handle = breakpoint->handle](const PlacedBreakpoint& placed, const QString& error) {
                                   if (attachment != m_attachment)
                                       return; // that run is over
                                   // With the editor gone nothing can show this breakpoint, so the
                                   // copy gdb made is deleted to keep the two in step.
                                   if (!guarded) {
                                       if (placed.number > 0)
                                           target->deleteBreakpoint(placed.number);
                                       return;
                                   }
                                   onPlaced(guarded, handle, placed, error);
                               });
}

void EditorBreakpoints::onPlaced(SlotEditor* editor, int handle, const PlacedBreakpoint& placed, const QString& error)
{
    Breakpoint* breakpoint = nullptr;
    for (const std::shared_ptr<Breakpoint>& each : std::as_const(m_breakpoints)) {
        if (each->editor == editor && each->handle == handle)
            breakpoint = each.get();
    }
    const int markerLine = breakpoint ? editor->markerLine(handle) : -1;
    if (!breakpoint || markerLine < 0) {
        // Taken off meanwhile.
        if (placed.number > 0)
            m_target->deleteBreakpoint(placed.number);
        return;
    }
    if (!error.isEmpty()) {
        remove(breakpoint);
        report(problem(markerLine + 1, error));
        return;
    }
    breakpoint->number = placed.number;
    // A line without code: gdb took the next one that has some.
    if (placed.line > 0 && placed.line - 1 != markerLine) {
        if (Breakpoint* there = breakpointAt(editor, placed.line - 1); there && there != breakpoint) {
            remove(breakpoint);
            return;
        }
        editor->markerDeleteHandle(handle);
        breakpoint->handle = editor->markerAdd(placed.line - 1, EditorMarker::Breakpoint);
        editor->updateSymbolMargin();
    }
}

QString EditorBreakpoints::problem(int line, const QString& error) const
{
    return m_texts.value({"debug", "bp_imp"}) + QStringLiteral(" %1 : %2").arg(line).arg(error);
}

void EditorBreakpoints::report(const QString& problem)
{
    m_problems.append(problem);
    // Only the first problem since the last message starts the timer. Later ones wait in the list,
    // so two refusals handled before the event loop runs give one message of two lines.
    if (m_problems.size() > 1)
        return;
    // After the answer being handled, and all such problems in one message.
    QTimer::singleShot(0, this, [this] {
        const QString message = m_problems.join(u'\n');
        m_problems.clear();
        m_prompts.inform(message);
    });
}
