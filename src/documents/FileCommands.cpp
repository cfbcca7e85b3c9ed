// Documents subsystem: the five editor slots' files, the file commands and
// their save prompts, the recent-files list and the settings file.
#include "documents/FileCommands.h"

#include "app/MainForm.h"
#include "documents/RecentFiles.h"
#include "i18n/TextTable.h"
#include "platform/Paths.h"

#include <QFileInfo>
#include <QTabBar>
#include <QTabWidget>

namespace {

const QStringList OpenFilters = {
    QStringLiteral("Fichiers pascal *.dp; *.pas; *.pp; *.inc;*.rc (*.dp *.pas *.pp *.inc *.rc)"),
    QStringLiteral("Fichiers ini *.ini (*.ini)"),
    QStringLiteral("Fichiers de ressources *.rc (*.rc)"),
    QStringLiteral("Tous les fichiers *.* (*)"),
};
constexpr int AllFilesFilter = 4;

} // namespace

FileCommands::FileCommands(TMainForm& window)
    : QObject(&window)
    , m_window(window)
{
    m_openDialog.filters = OpenFilters;
    m_openDialog.filterIndex = 1;

    connect(m_window.action("actnew"), &QAction::triggered, this, &FileCommands::actnewExecute);
    connect(m_window.action("actFileClose"), &QAction::triggered, this, &FileCommands::actnewExecute);
    connect(m_window.action("SourceVide1"), &QAction::triggered, this, &FileCommands::actnewExecute);
    connect(m_window.action("actFileOpen"), &QAction::triggered, this, &FileCommands::actFileOpenExecute);
    connect(m_window.action("actFileSave"), &QAction::triggered, this, &FileCommands::actFileSaveExecute);
    connect(m_window.action("ActFileSaveAs"), &QAction::triggered, this, &FileCommands::ActFileSaveAsExecute);
    connect(m_window.action("actfilesaveall"), &QAction::triggered, this, &FileCommands::actfilesaveallExecute);
}

QString FileCommands::slotLabel(int slot) const
{
    return QStringLiteral(" Edit %1 ").arg(slot);
}

void FileCommands::makeSlotCurrent(int slot)
{
    m_window.setCurrentSlot(slot);
    m_window.setCurrentFileName(m_window.slotFile(slot));
}

// ---------------------------------------------------------------------------

void FileCommands::ClearSlot()
{
    SlotEditor* editor = m_window.ActiveEditor();
    editor->clearAll();
    m_formats[m_window.CurrentSlot()] = DocumentFormat{};
    m_window.setCurrentFileName(QString());
    m_window.setSlotFile(m_window.CurrentSlot(), QString());
    m_window.setSaveEnabled(false);
    m_window.setCompileEnabled(false);
    m_window.setCompileAndRunEnabled(false);
    m_window.clearResults();
    m_window.RefreshStatus();
    m_window.HideResultsPane();
}

void FileCommands::actnewExecute()
{
    if (!AskSaveAll())
        return;
    ClearSlot();
}

bool FileCommands::LoadIntoActiveSlot()
{
    const QString name = m_window.CurrentFileName();
    // Read first: a file that cannot be read leaves the slot as it was, so a
    // later Save can never write the slot's old text under the new name.
    LoadedDocument document;
    QString error;
    if (!DocumentFile::read(name, document, &error)) {
        m_window.setCurrentFileName(m_window.slotFile(m_window.CurrentSlot()));
        m_window.prompts().error(error);
        return false;
    }

    m_window.show();
    SlotEditor* editor = m_window.ActiveEditor();
    // Emptied first, so that a change of highlighter restyles no old text.
    editor->clearAll();
    if (IsResourceFile(name)) {
        m_window.resultsPane()->setCurrentWidget(m_window.resourceTab());
        m_window.setCompileEnabled(true);
        m_window.setCompileAndRunEnabled(false);
        editor->setHighlighter(SlotEditor::Highlighter::CSyntax);
    } else {
        m_window.resultsPane()->setCurrentWidget(m_window.compilerTab());
        m_window.setCompileEnabled(true);
        m_window.setCompileAndRunEnabled(true);
        editor->setHighlighter(SlotEditor::Highlighter::Pascal);
    }
    m_window.clearResults();
    // A freshly loaded document is not modified, whatever the slot held
    // before (the unsaved text was offered for saving before the load).
    editor->loadUtf8(document.editorText);
    const int slot = m_window.slotTabs()->currentIndex();
    m_formats[slot] = document.format;
    m_window.setSlotFile(slot, name);
    m_window.setCurrentSlot(slot);
    editor->show();
    editor->setFocus();
    m_window.RefreshStatus();
    m_window.HideResultsPane();
    return true;
}

void FileCommands::loadChosenFile(const QString& chosen, bool readOnly)
{
    m_window.setCurrentFileName(chosen);
    if (!LoadIntoActiveSlot())
        return;
    m_window.ActiveEditor()->setReadOnly(readOnly);
    m_window.EditRedo1Update();
    m_window.recentFiles().UpdateRecentFiles(chosen);
}

void FileCommands::actFileOpenExecute()
{
    // The unsaved text of the active slot is offered for saving first;
    // Cancel ends the command with nothing changed.
    if (!AskSaveCurrent())
        return;
    m_openDialog.title = m_window.textTable().value("Dialog", "open");
    if (!m_window.prompts().openFile(m_openDialog))
        return;
    loadChosenFile(m_openDialog.fileName, m_openDialog.readOnly);
}

void FileCommands::OpenGivenFile(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        m_window.prompts().inform(m_window.textTable().value("Dialog", "filedontexist"));
        return;
    }
    if (!AskSaveCurrent())
        return;
    m_openDialog.fileName = path;
    m_openDialog.title = m_window.textTable().value("Dialog", "DyouWant2Open") + QLatin1Char(' ')
                         + Paths::fileNameOf(path) + QLatin1Char('?');
    m_openDialog.folder = Paths::folderOf(info.absoluteFilePath());
    m_openDialog.filterIndex = AllFilesFilter;
    const bool confirmed = m_window.prompts().openFile(m_openDialog);
    m_openDialog.filterIndex = 1;
    if (confirmed)
        loadChosenFile(m_openDialog.fileName, m_openDialog.readOnly);
}

// ---------------------------------------------------------------------------

bool FileCommands::writeActiveEditor(const QString& path)
{
    const int slot = m_window.CurrentSlot();
    const QByteArray text = m_window.ActiveEditor()->textForSaving();
    DocumentFormat format = m_formats[slot];
    // Never write a character the file's encoding cannot hold: the user
    // chooses UTF-8 for the document or nothing is written.
    if (format.encoding == TextEncoding::Windows1252 && !TextCodec::canEncodeWindows1252(QString::fromUtf8(text))) {
        const QString question = m_window.textTable().value("erreur", "enr_utf8") + QStringLiteral("\r\n")
                                 + Paths::fileNameOf(path);
        if (m_window.prompts().confirm(question) != Prompts::Answer::Yes)
            return false;
        format.encoding = TextEncoding::Utf8;
    }
    QString error;
    if (!DocumentFile::write(path, DocumentFile::toFileBytes(text, format), &error)) {
        m_window.prompts().error(error);
        return false;
    }
    m_formats[slot] = format;
    return true;
}

FileCommands::SaveOutcome FileCommands::save()
{
    if (m_window.CurrentFileName().isEmpty())
        return saveAs();
    const QString name = m_window.CurrentFileName();
    if (!writeActiveEditor(name))
        return SaveOutcome::Failed;
    // A settings file that cannot be written stops here: the file is written
    // but the document stays marked modified.
    if (!m_window.recentFiles().UpdateRecentFiles(name))
        return SaveOutcome::Failed;
    m_window.setSaveEnabled(false);
    m_window.ActiveEditor()->setDocumentModified(false);
    m_window.RefreshStatus();
    return SaveOutcome::Saved;
}

FileCommands::SaveOutcome FileCommands::saveAs()
{
    m_saveDialog.fileName = m_window.CurrentFileName();
    m_saveDialog.title = m_window.textTable().value("Dialog", "saveastit");
    const bool confirmed = m_window.prompts().saveFile(m_saveDialog);
    SaveOutcome outcome = SaveOutcome::DialogCancelled;
    if (confirmed) {
        if (!writeActiveEditor(m_saveDialog.fileName))
            return SaveOutcome::Failed; // name and modified mark unchanged
        m_window.setCurrentFileName(m_saveDialog.fileName);
        m_window.setSlotFile(m_window.CurrentSlot(), m_saveDialog.fileName);
        m_window.ActiveEditor()->setDocumentModified(false);
        m_window.RefreshStatus();
        outcome = SaveOutcome::Saved;
    }
    // After a cancel the dialog still holds the preset name, so the name
    // stays as it was; either way it goes to the recent files.
    if (!m_window.recentFiles().UpdateRecentFiles(m_window.CurrentFileName()))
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
    const int shown = m_window.slotTabs()->currentIndex();
    for (int n = 0; n < TMainForm::SlotCount; ++n) {
        m_window.selectSlot(n);
        if (m_window.editor(n)->isDocumentModified()) {
            makeSlotCurrent(n);
            save(); // a cancelled or failed save leaves the slot modified; go on
        }
    }
    makeSlotCurrent(shown);
    m_window.selectSlot(shown);
    m_window.setSaveAllEnabled(false);
    m_window.RefreshStatus();
}

// ---------------------------------------------------------------------------
// Save prompts

bool FileCommands::askAboutActiveSlot(const QString& question)
{
    switch (m_window.prompts().confirm(question)) {
    case Prompts::Answer::No:
        return true;
    case Prompts::Answer::Cancel:
        return false;
    case Prompts::Answer::Yes:
        break;
    }
    // The user asked for the text to be kept: a save that did not happen
    // (failed, or its save-as dialog cancelled) ends the command rather than
    // let it clear or quit over the unsaved text.
    return save() == SaveOutcome::Saved;
}

bool FileCommands::AskSaveAll()
{
    const int active = m_window.CurrentSlot();
    bool goOn = true;
    for (int n = 0; n < TMainForm::SlotCount && goOn; ++n) {
        if (!m_window.editor(n)->isDocumentModified())
            continue;
        makeSlotCurrent(n);
        const QString file = m_window.slotFile(n);
        const QString question = file.isEmpty()
            ? m_window.textTable().value("erreur", "enr_ce_nouv_fich") + QStringLiteral("\r\n") + slotLabel(n)
            : m_window.textTable().value("erreur", "enr_modif") + QLatin1Char(' ') + Paths::fileNameOf(file)
                  + QStringLiteral(" ?\r\n") + slotLabel(n);
        goOn = askAboutActiveSlot(question);
    }
    makeSlotCurrent(active);
    m_window.RefreshStatus();
    return goOn;
}

bool FileCommands::AskSaveCurrent()
{
    if (!m_window.ActiveEditor()->isDocumentModified())
        return true;
    const int slot = m_window.CurrentSlot();
    const QString file = m_window.CurrentFileName();
    const QString question = file.isEmpty()
        ? m_window.textTable().value("erreur", "enr_ce_nouv_fich") + QStringLiteral("\r\n")
              + m_window.textTable().value("erreur", "cont_dans") + QLatin1Char(' ') + QString::number(slot)
        : m_window.textTable().value("erreur", "enr_modif") + QLatin1Char(' ') + Paths::fileNameOf(file)
              + QStringLiteral(" ?\r\n") + slotLabel(slot);
    return askAboutActiveSlot(question);
}

void FileCommands::HandleDroppedFiles(const QStringList& paths)
{
    if (paths.isEmpty() || !AskSaveCurrent())
        return;
    ClearSlot();
    // Only the first dropped file is offered.
    OpenGivenFile(paths.first());
}
