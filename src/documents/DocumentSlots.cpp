/*
 * Holds the five editors and, per slot, the file name, text format and file fingerprint, with the
 * active slot, the shown slot, the command states and a status-line notice. Every operation that
 * changes what a slot holds ends in slotChanged. It updates CurrentFileName and the command states
 * only when that slot is the active one, then refreshStatus signals the status and the Redo state.
 * Command states move only through nextCommandStates, from the previous states, an event and the
 * active slot's facts. layoutEditors places every editor in the editor area, with the shown slot's
 * notice bar above its editor.
 */
#include "documents/DocumentSlots.h"

#include "documents/SlotEditor.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

DocumentSlots::DocumentSlots(QWidget* editorParent, QObject* parent)
    : QObject(parent)
{
    // Slot 0 is the only visible editor, matching the active and shown slots, which both start at
    // 0.
    for (int slot = 0; slot < SlotCount; ++slot) {
        auto* slotEditor = new SlotEditor(editorParent);
        slotEditor->setObjectName(QStringLiteral("SynEdit%1").arg(slot));
        slotEditor->setVisible(slot == 0);
        m_editors[std::size_t(slot)] = slotEditor;
        // The five editors share one handler per event, acting on the active
        // editor whatever the sender (edits only come from the active one).
        connect(slotEditor, &SlotEditor::userChanged, this, &DocumentSlots::activeDocumentChanged); // SynEdit0Change
        connect(slotEditor, &SlotEditor::clicked, this, &DocumentSlots::refreshStatus);             // SynEdit0Click
        connect(slotEditor, &SlotEditor::keyReleased, this, &DocumentSlots::refreshStatus);         // SynEdit0KeyUp
        connect(slotEditor, &QsciScintilla::selectionChanged, this, &DocumentSlots::refreshRedo);
        connect(slotEditor, &SlotEditor::filesDropped, this, &DocumentSlots::filesDropped);
    }
}

void DocumentSlots::setCurrentSlot(int slot)
{
    // Out-of-range values are pulled into range, so 7 becomes 4 and -1 becomes 0. This keeps every
    // array index taken through ActiveEditor in bounds.
    m_currentSlot = std::clamp(slot, 0, SlotCount - 1);
}

void DocumentSlots::makeSlotCurrent(int slot)
{
    setCurrentSlot(slot);
    // Read after the clamp, so the file name belongs to the slot actually made current.
    m_currentFileName = slotFile(m_currentSlot);
}

void DocumentSlots::switchToSlot(int slot)
{
    const int n = std::clamp(slot, 0, SlotCount - 1);
    // The editor about to be shown takes the window's current layout.
    if (!m_editorArea.isValid()) {
        // Without a valid area, layoutEditors gives no editor a geometry. Instead, the size of the
        // editor being left is copied to all five.
        const QSize size = ActiveEditor()->size();
        for (SlotEditor* each : m_editors)
            each->resize(size);
    }
    // Set before layoutEditors so that the old slot's notice bar is hidden and the new slot's bar,
    // if wanted, is placed and shown.
    m_shownSlot = n;
    layoutEditors();
    for (int s = 0; s < SlotCount; ++s)
        editor(s)->setVisible(s == n);
    // Made current before the signal and the refresh, so that the status and the command states
    // read the new slot.
    makeSlotCurrent(n);
    emit shownSlotChanged(n);
    refreshStatus();
    commandEvent(DocumentEvent::SlotSwitched);
    ActiveEditor()->setFocus();
}

void DocumentSlots::commandEvent(DocumentEvent event)
{
    // The facts are the active editor's modified mark and CurrentFileName, so the caller must have
    // updated both before applying the event.
    const DocumentCommandStates next = nextCommandStates(m_states, event,
                                                         ActiveSlotFacts{ActiveEditor()->isDocumentModified(),
                                                                         m_currentFileName});
    // Unchanged states are not signalled, so the frequent refreshes from clicks and key releases
    // cost no repaint of the commands.
    if (next == m_states)
        return;
    m_states = next;
    emit commandStatesChanged(toCommandStates(m_states));
}

void DocumentSlots::refreshStatus()
{
    // A command's status text lasts one refresh. A caret notice is dropped as soon as it stops
    // standing, so moving the caret back to the same place does not bring it back.
    if (m_notice.untilRefresh || !noticeStands())
        m_notice = {};
    commandEvent(DocumentEvent::Refresh);
    emit statusChanged(status());
    // Redo is not part of m_states, so it is signalled on its own after every refresh.
    refreshRedo();
}

DocumentStatus DocumentSlots::status() const
{
    const SlotEditor* active = ActiveEditor();
    return {active->caretLine(), active->caretColumn(), active->isDocumentModified(), m_currentFileName,
            noticeStands() ? m_notice.text : std::nullopt};
}

void DocumentSlots::showNotice(const QString& text)
{
    // The notice records the caret position and the slot it was shown in; noticeStands compares
    // both later.
    m_notice = {text, ActiveEditor()->caretPosition(), m_currentSlot, false};
    emit statusChanged(status());
}

void DocumentSlots::showStatusText(const QString& text)
{
    // A caret of -1 and untilRefresh make it stand whatever the caret does, until the next
    // refreshStatus clears it.
    m_notice = {text, -1, m_currentSlot, true};
    emit statusChanged(status());
}

bool DocumentSlots::noticeStands() const
{
    if (!m_notice.text)
        return false;
    if (m_notice.untilRefresh)
        return true;
    // An empty caret notice never stands, which is how showNotice with an empty text removes it.
    // An empty status text does stand and blanks the panel.
    return !m_notice.text->isEmpty() && m_notice.slot == m_currentSlot
        && m_notice.caret == ActiveEditor()->caretPosition();
}

namespace {

CommandState redoState(const SlotEditor& active)
{
    // Redo is enabled only when the editor has something to redo and is not read-only.
    return {CommandId::Redo, !active.isReadOnly() && active.isRedoAvailable()};
}

} // namespace

void DocumentSlots::refreshRedo()
{
    emit commandStatesChanged({redoState(*ActiveEditor())});
}

void DocumentSlots::publishCommandStates()
{
    emit commandStatesChanged(toCommandStates(m_states) << redoState(*ActiveEditor()));
}

void DocumentSlots::activeDocumentChanged()
{
    // The mark is set before the Edit event so that nextCommandStates sees the document as
    // modified.
    ActiveEditor()->setDocumentModified(true);
    commandEvent(DocumentEvent::Edit);
    // One refresh, after the mark is set, shows "modifié" at once.
    emit activeDocumentEdited();
    refreshStatus();
}

int DocumentSlots::slotOfFile(const QString& path, int skippedSlot) const
{
    // An empty path matches nothing. Slots with empty names (untitled) are skipped below, so two
    // untitled slots never count as the same file.
    if (path.isEmpty())
        return -1;
    const QFileInfo wanted(path);
    const QString wantedCanonical = wanted.canonicalFilePath();
    for (int slot = 0; slot < SlotCount; ++slot) {
        const QString name = slotFile(slot);
        if (name.isEmpty() || slot == skippedSlot)
            continue;
        const QFileInfo held(name);
        const QString heldCanonical = held.canonicalFilePath();
        // canonicalFilePath is empty for a path that does not exist, and then the cleaned absolute
        // paths are compared. For example, "src/../a.pas" and "a.pas" in the same folder both
        // clean to the same path.
        const bool same = !wantedCanonical.isEmpty() && !heldCanonical.isEmpty()
            ? wantedCanonical == heldCanonical
            : QDir::cleanPath(wanted.absoluteFilePath()) == QDir::cleanPath(held.absoluteFilePath());
        if (same)
            return slot;
    }
    return -1;
}

void DocumentSlots::loadDocument(int slot, const QString& name, const QByteArray& utf8Text,
                                 const DocumentFormat& format, const FileFingerprint& fingerprint)
{
    SlotEditor* slotEditor = editor(slot);
    // Emptied first, so that a change of highlighter restyles no old text.
    slotEditor->clearAll();
    slotEditor->setHighlighter(IsResourceFile(name) ? SlotEditor::Highlighter::CSyntax
                                                    : SlotEditor::Highlighter::Pascal);
    slotEditor->loadUtf8(utf8Text);
    // Name, format and fingerprint are stored after the text is in, and slotChanged comes last
    // because it reads the new name.
    m_files[std::size_t(slot)] = name;
    m_formats[std::size_t(slot)] = format;
    setFingerprint(slot, fingerprint);
    slotChanged(slot, DocumentEvent::FileLoaded);
}

DocumentSlots::FileLoad DocumentSlots::loadFile(int slot, const QString& path, OpenElsewhere ifOpenElsewhere)
{
    FileLoad result;
    // Worked out even for LoadAgain, so that the caller also learns which other slot holds the
    // file.
    result.otherSlot = slotOfFile(path, slot);
    if (result.otherSlot >= 0 && ifOpenElsewhere == OpenElsewhere::Refuse) {
        result.outcome = FileLoad::Outcome::OpenElsewhere;
        return result;
    }
    LoadedDocument document;
    if (!DocumentFile::read(path, document, &result.errorText)) {
        // Told apart once the read failed: the reader's message names the
        // system's reason either way.
        result.outcome = QFileInfo::exists(path) ? FileLoad::Outcome::Unreadable : FileLoad::Outcome::Vanished;
        return result;
    }
    // The outcome stays at its default, Loaded. Every failure has returned before anything touched
    // the slot.
    loadDocument(slot, path, document.editorText, document.format, document.fingerprint);
    return result;
}

void DocumentSlots::reloadDocument(int slot, const QByteArray& utf8Text, const DocumentFormat& format,
                                   const FileFingerprint& fingerprint)
{
    // The file name is kept; only the text, the format and the fingerprint change.
    editor(slot)->reloadUtf8(utf8Text);
    m_formats[std::size_t(slot)] = format;
    setFingerprint(slot, fingerprint);
    slotChanged(slot, DocumentEvent::Refresh);
}

void DocumentSlots::clearSlot(int slot)
{
    editor(slot)->clearAll();
    m_files[std::size_t(slot)].clear();
    // A cleared slot returns to the defaults: UTF-8, "\n" line breaks and a null fingerprint.
    m_formats[std::size_t(slot)] = DocumentFormat{};
    setFingerprint(slot, FileFingerprint{});
    slotChanged(slot, DocumentEvent::SlotCleared);
}

void DocumentSlots::renameSlot(int slot, const QString& name)
{
    // Only the name changes here; the format and fingerprint of the new file come from
    // markWritten.
    m_files[std::size_t(slot)] = name;
    slotChanged(slot, DocumentEvent::Refresh);
}

void DocumentSlots::markWritten(int slot, const DocumentFormat& format, const FileFingerprint& fingerprint)
{
    // This does not signal the status and does not touch the modified mark, so a failing save can
    // still leave the document marked modified.
    m_formats[std::size_t(slot)] = format;
    setFingerprint(slot, fingerprint);
}

void DocumentSlots::markSaved(int slot)
{
    editor(slot)->setDocumentModified(false);
    slotChanged(slot, DocumentEvent::Refresh);
}

void DocumentSlots::slotChanged(int slot, DocumentEvent event)
{
    if (slot == m_currentSlot) {
        m_currentFileName = slotFile(slot);
        // The command states follow the active slot only.
        commandEvent(event);
    }
    refreshStatus();
}

void DocumentSlots::markModified(int slot)
{
    // The program itself wrote the file: what is there now is known, so
    // neither the next save nor the return to the window takes it for
    // another program's change.
    if (const std::optional<FileFingerprint> written = FileFingerprint::ofFile(slotFile(slot)))
        setFingerprint(slot, *written);
    editor(slot)->setDocumentModified(true);
    commandEvent(DocumentEvent::SlotMarkedModified);
    refreshStatus();
}

void DocumentSlots::setFingerprint(int slot, const FileFingerprint& fingerprint)
{
    m_fingerprints[std::size_t(slot)] = fingerprint;
    // Every change through here is signalled; only refreshFingerprint stores one quietly.
    emit fileFingerprintChanged(slot);
}

void DocumentSlots::setEditorArea(const QRect& area)
{
    m_editorArea = area;
    layoutEditors();
}

void DocumentSlots::setNoticeBar(int slot, QWidget* bar)
{
    m_noticeBars[std::size_t(slot)] = bar;
    // A new bar starts hidden; layoutEditors shows it only when it is wanted and its slot is
    // shown.
    if (bar)
        bar->hide();
    layoutEditors();
}

void DocumentSlots::showNotice(int slot, bool show)
{
    // An unchanged wish causes no new layout.
    if (m_noticeWanted[std::size_t(slot)] == show)
        return;
    m_noticeWanted[std::size_t(slot)] = show;
    layoutEditors();
}

void DocumentSlots::layoutEditors()
{
    for (int slot = 0; slot < SlotCount; ++slot) {
        QWidget* bar = m_noticeBars[std::size_t(slot)];
        const bool barShown = bar && m_noticeWanted[std::size_t(slot)] && slot == m_shownSlot;
        if (bar && !barShown)
            bar->hide();
        // Without a valid area, bars that should not show are still hidden, but no geometry is
        // set.
        if (!m_editorArea.isValid())
            continue;
        QRect area = m_editorArea;
        if (barShown) {
            // The bar never exceeds the area. A hint of 40 in an area 30 high gives a 30-high bar
            // and leaves the editor 0 high.
            const int height = std::min(bar->sizeHint().height(), area.height());
            bar->setGeometry(area.x(), area.y(), area.width(), height);
            area.setTop(area.top() + height);
        }
        editor(slot)->setGeometry(area);
    }
    // Shown last, once in place.
    QWidget* shownBar = m_noticeBars[std::size_t(m_shownSlot)];
    if (shownBar && m_noticeWanted[std::size_t(m_shownSlot)]) {
        shownBar->show();
        shownBar->raise();
    }
}
