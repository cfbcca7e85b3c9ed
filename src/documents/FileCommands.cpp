#include "documents/FileCommands.h"

#include "documents/DocumentSlots.h"
#include "documents/RecentFilesUpdate.h"
#include "documents/ResultsPane.h"
#include "documents/SlotEditor.h"
#include "i18n/TextTable.h"
#include "platform/Paths.h"

#include <QFileInfo>

namespace {

const QStringList OpenFilters = {
    QStringLiteral("Fichiers pascal *.dp; *.pas; *.pp; *.inc;*.rc (*.dp *.pas *.pp *.inc *.rc)"),
    QStringLiteral("Fichiers ini *.ini (*.ini)"),
    QStringLiteral("Fichiers de ressources *.rc (*.rc)"),
    QStringLiteral("Tous les fichiers *.* (*)"),
};
constexpr int AllFilesFilter = 4;

QString slotLabel(int slot)
{
    return QStringLiteral(" Edit %1 ").arg(slot);
}

} // namespace

FileCommands::FileCommands(DocumentSlots& documents, ResultsPane& results, RecentFilesUpdate& recentFiles,
                           Prompts& prompts, const TextTable& texts, QObject* parent)
    : QObject(parent)
    , m_slots(documents)
    , m_results(results)
    , m_recentFiles(recentFiles)
    , m_prompts(prompts)
    , m_texts(texts)
{
    m_openDialog.filters = OpenFilters;
    m_openDialog.filterIndex = 1;
}

// ---------------------------------------------------------------------------

void FileCommands::ClearSlot()
{
    m_slots.clearSlot(m_slots.CurrentSlot());
    m_results.clearResults();
    m_results.HideResultsPane();
}

void FileCommands::actnewExecute()
{
    if (!AskSaveAll())
        return;
    ClearSlot();
}

bool FileCommands::reopen(const QString& path)
{
    return load(path, false);
}

bool FileCommands::load(const QString& path, bool showWindow)
{
    const int slot = m_slots.shownSlot();
    m_slots.makeSlotCurrent(slot);
    // A file another slot holds is loaded again: each slot keeps a text of
    // its own.
    const DocumentSlots::FileLoad loaded = m_slots.loadFile(slot, path, DocumentSlots::OpenElsewhere::LoadAgain);
    if (!loaded.loaded()) {
        m_prompts.error(loaded.errorText);
        return false;
    }
    if (showWindow)
        emit windowNeeded();
    m_results.selectTab(IsResourceFile(path) ? ResultsPane::Tab::Resource : ResultsPane::Tab::Compiler);
    m_results.clearResults();
    SlotEditor* editor = m_slots.editor(slot);
    editor->show();
    editor->setFocus();
    m_results.HideResultsPane();
    return true;
}

void FileCommands::loadChosenFile(const QString& chosen, bool readOnly)
{
    if (!load(chosen, true))
        return;
    m_slots.ActiveEditor()->setReadOnly(readOnly);
    m_slots.refreshStatus();
    m_recentFiles.UpdateRecentFiles(chosen);
}

void FileCommands::actFileOpenExecute()
{
    // The unsaved text of the active slot is offered for saving first;
    // Cancel ends the command with nothing changed.
    if (!AskSaveCurrent())
        return;
    m_openDialog.title = m_texts.value({"Dialog", "open"});
    if (!m_prompts.openFile(m_openDialog))
        return;
    loadChosenFile(m_openDialog.fileName, m_openDialog.readOnly);
}

void FileCommands::OpenGivenFile(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        m_prompts.inform(m_texts.value({"Dialog", "filedontexist"}));
        return;
    }
    if (!AskSaveCurrent())
        return;
    m_openDialog.fileName = path;
    m_openDialog.title = m_texts.value({"Dialog", "DyouWant2Open"}) + QLatin1Char(' ') + Paths::fileNameOf(path)
        + QLatin1Char('?');
    m_openDialog.folder = Paths::folderOf(info.absoluteFilePath());
    m_openDialog.filterIndex = AllFilesFilter;
    const bool confirmed = m_prompts.openFile(m_openDialog);
    m_openDialog.filterIndex = 1;
    if (confirmed)
        loadChosenFile(m_openDialog.fileName, m_openDialog.readOnly);
}

// ---------------------------------------------------------------------------

bool FileCommands::mayOverwrite(int slot, const QString& path)
{
    // Only the slot's own file has a known past; a file chosen in the save
    // dialog was asked about there.
    const FileFingerprint& known = m_slots.fingerprint(slot);
    if (path != m_slots.slotFile(slot) || known.isNull())
        return true;
    const DiskCheck check = checkDisk(known, path);
    if (check.state == DiskState::Same) {
        m_slots.refreshFingerprint(slot, check.disk);
        return true;
    }
    const MessageKey what = check.state == DiskState::Deleted ? MessageKey{"erreur", "disque_supprime"}
                                                              : MessageKey{"erreur", "disque_modifie"};
    const QString question = substitute(m_texts.value(what), {Paths::fileNameOf(path)}) + QStringLiteral("\r\n")
        + m_texts.value({"erreur", "ecraser"});
    return m_prompts.confirmYesNo(question) == Prompts::Answer::Yes;
}

FileCommands::SaveOutcome FileCommands::writeActiveEditor(const QString& path, bool askOverDiskChange)
{
    const int slot = m_slots.CurrentSlot();
    if (askOverDiskChange && !mayOverwrite(slot, path))
        return SaveOutcome::Declined;
    const QByteArray text = m_slots.ActiveEditor()->textForSaving();
    DocumentFormat format = m_slots.format(slot);
    // Never write a character the file's encoding cannot hold: the user
    // chooses UTF-8 for the document or nothing is written.
    if (format.encoding == TextEncoding::Windows1252 && !TextCodec::canEncodeWindows1252(QString::fromUtf8(text))) {
        const QString question = m_texts.value({"erreur", "enr_utf8"}) + QStringLiteral("\r\n")
            + Paths::fileNameOf(path);
        if (m_prompts.confirm(question) != Prompts::Answer::Yes)
            return SaveOutcome::Failed;
        format.encoding = TextEncoding::Utf8;
    }
    QString error;
    FileFingerprint written;
    if (!DocumentFile::write(path, DocumentFile::toFileBytes(text, format), &error, &written)) {
        m_prompts.error(error);
        return SaveOutcome::Failed;
    }
    m_slots.markWritten(slot, format, written);
    return SaveOutcome::Saved;
}

FileCommands::SaveOutcome FileCommands::save(bool askOverDiskChange)
{
    if (m_slots.CurrentFileName().isEmpty())
        return saveAs();
    const QString name = m_slots.CurrentFileName();
    if (const SaveOutcome written = writeActiveEditor(name, askOverDiskChange); written != SaveOutcome::Saved)
        return written;
    // A settings file that cannot be written stops here: the file is written
    // but the document stays marked modified.
    if (!m_recentFiles.UpdateRecentFiles(name))
        return SaveOutcome::Failed;
    m_slots.markSaved(m_slots.CurrentSlot());
    return SaveOutcome::Saved;
}

FileCommands::SaveOutcome FileCommands::saveAs()
{
    m_saveDialog.fileName = m_slots.CurrentFileName();
    m_saveDialog.title = m_texts.value({"Dialog", "saveastit"});
    const bool confirmed = m_prompts.saveFile(m_saveDialog);
    SaveOutcome outcome = SaveOutcome::DialogCancelled;
    if (confirmed) {
        // Over the slot's own file the question of a change on disk is asked
        // as by Save; the name and the modified mark stay as they were when
        // nothing is written.
        if (const SaveOutcome written = writeActiveEditor(m_saveDialog.fileName, true); written != SaveOutcome::Saved)
            return written;
        m_slots.renameSlot(m_slots.CurrentSlot(), m_saveDialog.fileName);
        m_slots.markSaved(m_slots.CurrentSlot());
        outcome = SaveOutcome::Saved;
    }
    // After a cancel the dialog still holds the preset name, so the name
    // stays as it was; either way it goes to the recent files.
    if (!m_recentFiles.UpdateRecentFiles(m_slots.CurrentFileName()))
        return SaveOutcome::Failed;
    return outcome;
}

bool FileCommands::actFileSaveExecute()
{
    return save() == SaveOutcome::Saved;
}

bool FileCommands::ActFileSaveAsExecute()
{
    return saveAs() == SaveOutcome::Saved;
}

void FileCommands::actfilesaveallExecute()
{
    const int shown = m_slots.shownSlot();
    for (int n = 0; n < DocumentSlots::SlotCount; ++n) {
        m_slots.switchToSlot(n);
        if (m_slots.editor(n)->isDocumentModified()) {
            m_slots.makeSlotCurrent(n);
            // A cancelled or failed save leaves the slot modified and the
            // walk goes on; a file the user would not overwrite ends it, as a
            // Cancel would, with Save all still available.
            if (save() == SaveOutcome::Declined) {
                m_slots.switchToSlot(shown);
                return;
            }
        }
    }
    m_slots.switchToSlot(shown);
    m_slots.commandEvent(DocumentEvent::SaveAllDone);
    m_slots.refreshStatus();
}

bool FileCommands::saveOverDiskChange()
{
    return save(false) == SaveOutcome::Saved;
}

bool FileCommands::reloadFromDisk(int slot)
{
    SlotEditor* editor = m_slots.editor(slot);
    const QString name = m_slots.slotFile(slot);
    if (name.isEmpty())
        return false;
    if (editor->isDocumentModified()) {
        const QString question = substitute(m_texts.value({"erreur", "recharger_modif"}), {Paths::fileNameOf(name)});
        if (m_prompts.confirmYesNo(question) != Prompts::Answer::Yes)
            return false;
    }
    LoadedDocument document;
    QString error;
    if (!DocumentFile::read(name, document, &error)) {
        m_prompts.error(error);
        return false;
    }
    m_slots.reloadDocument(slot, document.editorText, document.format, document.fingerprint);
    return true;
}

// ---------------------------------------------------------------------------
// Save prompts

bool FileCommands::askAboutActiveSlot(const QString& untitledPlace)
{
    const QString file = m_slots.CurrentFileName();
    const QString question = file.isEmpty()
        ? m_texts.value({"erreur", "enr_ce_nouv_fich"}) + QStringLiteral("\r\n") + untitledPlace
        : m_texts.value({"erreur", "enr_modif"}) + QLatin1Char(' ') + Paths::fileNameOf(file) + QStringLiteral(" ?\r\n")
            + slotLabel(m_slots.CurrentSlot());
    switch (m_prompts.confirm(question)) {
    case Prompts::Answer::No:
        return true;
    case Prompts::Answer::Cancel:
        return false;
    case Prompts::Answer::Yes:
        break;
    }
    // The user asked for the text to be kept: a save that did not happen
    // (failed, declined over a change on disk, or its save-as dialog
    // cancelled) ends the command rather than let it clear or quit over the
    // unsaved text. For a quit this departs on purpose from the usual order,
    // in which a save-as dialog cancelled after "Yes" let the quit go on and
    // threw away the text the user had just asked to keep.
    return save() == SaveOutcome::Saved;
}

bool FileCommands::AskSaveAll()
{
    const int active = m_slots.CurrentSlot();
    bool goOn = true;
    for (int n = 0; n < DocumentSlots::SlotCount && goOn; ++n) {
        if (!m_slots.editor(n)->isDocumentModified())
            continue;
        m_slots.makeSlotCurrent(n);
        goOn = askAboutActiveSlot(slotLabel(n));
    }
    m_slots.makeSlotCurrent(active);
    m_slots.refreshStatus();
    return goOn;
}

bool FileCommands::AskSaveCurrent()
{
    if (!m_slots.ActiveEditor()->isDocumentModified())
        return true;
    return askAboutActiveSlot(m_texts.value({"erreur", "cont_dans"}) + QLatin1Char(' ')
                              + QString::number(m_slots.CurrentSlot()));
}

void FileCommands::HandleDroppedFiles(const QStringList& paths)
{
    if (paths.isEmpty() || !AskSaveCurrent())
        return;
    ClearSlot();
    // Only the first dropped file is offered.
    OpenGivenFile(paths.first());
}
