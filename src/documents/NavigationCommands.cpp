/*
 * Carries out navigation on the active slot, using the parsed text and symbols DocumentSymbols
 * gives for each slot. A jump to a routine or a declaration first pushes the starting Place on
 * m_back; jump then switches slot, brings the line into view and selects the name. goBackExecute
 * pops places until one whose slot still holds the same file. A name not declared in the document
 * is looked for in the sources of the units it uses, found by UnitFiles in the document's folder
 * and the unit path, and opened into an empty slot by slotFor. Template expansion reads the user's
 * table file and writes the built-in table there when that file is missing.
 */
#include "documents/NavigationCommands.h"

#include "documents/DocumentSlots.h"
#include "documents/EditorBookmarks.h"
#include "documents/RoutineListDialog.h"
#include "documents/SlotEditor.h"
#include "i18n/TextTable.h"
#include "pascal/CodeTemplates.h"
#include "pascal/PascalSymbols.h"
#include "pascal/UnitFiles.h"
#include "platform/FormatText.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Places kept for going back; older ones are dropped.
constexpr int BackLimit = 50;

// These commands act only on editors highlighted as Pascal; in any other editor they do nothing.
bool isPascal(const SlotEditor& editor)
{
    return editor.highlighter() == SlotEditor::Highlighter::Pascal;
}

} // namespace

NavigationCommands::NavigationCommands(DocumentSlots& documents, Prompts& prompts, const TextTable& texts,
                                       QString templatesFile, std::function<QString()> unitPath, QObject* parent)
    : QObject(parent)
    , m_slots(documents)
    , m_symbols(documents)
    , m_prompts(prompts)
    , m_texts(texts)
    , m_templatesFile(std::move(templatesFile))
    , m_unitPath(std::move(unitPath))
{
}

// Looks the key up in the navigation section: an unknown key gives an empty string, and a text
// that fails to format falls back to the key's default text.
QString NavigationCommands::message(const char* key, const QStringList& arguments) const
{
    const std::optional<MessageKey> found = MessageKey::find("navigation", key);
    if (!found)
        return {};
    return formatText(m_texts.value(*found), arguments).value_or(TextTable::defaultValue(*found));
}

void NavigationCommands::routineListExecute()
{
    SlotEditor* editor = m_slots.ActiveEditor();
    if (!isPascal(*editor))
        return;
    const std::shared_ptr<const DocumentSymbols::Parsed> parsed = m_symbols.of(m_slots.CurrentSlot());
    const PascalSymbols& symbols = parsed->symbols;
    RoutineListDialog dialog(symbols.routines(), m_texts, m_prompts.parentWindow());
    // Cancel, or accepting with no routine chosen (-1), leaves the caret and the back list as they
    // were.
    if (m_prompts.runDialog(dialog) != QDialog::Accepted || dialog.chosen() < 0)
        return;
    const PascalSymbols::Routine& routine = symbols.routines()[std::size_t(dialog.chosen())];
    // Recorded before the jump, so going back returns to the caret as it was.
    m_back.append(Place{m_slots.CurrentSlot(), m_slots.slotFile(m_slots.CurrentSlot()), editor->caretPosition()});
    jump(m_slots.CurrentSlot(), routine.nameRange.start, routine.nameRange.length());
}

void NavigationCommands::goToDeclarationExecute()
{
    SlotEditor* editor = m_slots.ActiveEditor();
    if (!isPascal(*editor))
        return;
    const int slot = m_slots.CurrentSlot();
    const std::shared_ptr<const DocumentSymbols::Parsed> parsed = m_symbols.of(slot);
    const QByteArray& text = parsed->text;
    const PascalSymbols& symbols = parsed->symbols;
    const qsizetype caret = editor->caretPosition();
    const std::optional<TextRange> word = symbols.identifierAt(caret);
    // No identifier under the caret: there is nothing to look up.
    if (!word)
        return;
    const Place from{slot, m_slots.slotFile(slot), caret};
    const std::optional<PascalSymbols::Target> target = symbols.declarationOf(caret);
    // An untitled document has no folder, and an empty string is passed to searchFolders in its
    // place.
    const QString documentFolder = m_slots.slotFile(slot).isEmpty() ? QString()
                                                                    : QFileInfo(m_slots.slotFile(slot)).absolutePath();
    if (target && target->kind == PascalSymbols::Target::Kind::Declaration) {
        // The declaration found is the identifier under the caret itself, so nothing moves and no
        // place is recorded.
        if (target->range.start == word->start)
            return; // on its only declaration
        m_back.append(from);
        jump(slot, target->range.start, target->range.length());
        return;
    }
    // The identifier names a unit: its source opens at its first byte.
    if (target && target->kind == PascalSymbols::Target::Kind::Unit) {
        const QStringList folders = UnitFiles::searchFolders(documentFolder, m_unitPath ? m_unitPath() : QString());
        const UnitFiles::Found found = UnitFiles::find(target->unitName, folders);
        // The message for a unit found only compiled includes that file's path.
        if (found.source.isEmpty()) {
            m_prompts.inform(
                found.compiled.isEmpty()
                    ? message("unite_introuvable", {target->unitName})
                    : message("unite_compilee", {target->unitName, QDir::toNativeSeparators(found.compiled)}));
            return;
        }
        const int unitSlot = slotFor(found.source);
        if (unitSlot < 0)
            return;
        m_back.append(from);
        jump(unitSlot, 0, 0);
        return;
    }
    // Neither a declaration in the document nor a unit name: the identifier's bytes are taken from
    // the parsed text and searched for among the used units' exports.
    const QString name = QString::fromUtf8(text.constData() + word->start, word->length());
    jumpInUnits(name, symbols.usedUnits(), documentFolder, from);
}

bool NavigationCommands::jumpInUnits(const QString& name, const QStringList& units, const QString& documentFolder,
                                     const Place& from)
{
    const std::string lowerName = PascalSymbols::lower(name.toStdString());
    const QStringList folders = UnitFiles::searchFolders(documentFolder, m_unitPath ? m_unitPath() : QString());
    QStringList compiledOnly;
    // A unit named later hides what an earlier one declares.
    for (auto unit = units.crbegin(); unit != units.crend(); ++unit) {
        const UnitFiles::Found found = UnitFiles::find(*unit, folders);
        if (found.source.isEmpty()) {
            // Prepending keeps compiledOnly in the order of the uses list despite the reverse
            // walk.
            if (!found.compiled.isEmpty())
                compiledOnly.prepend(*unit);
            continue;
        }
        QFile file(found.source);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        // A parse of the file's raw bytes decides whether this unit exports the name before any
        // slot is taken for it.
        if (!PascalSymbols(std::string_view(bytes.constData(), std::size_t(bytes.size()))).exported(lowerName))
            continue;
        const int slot = slotFor(found.source);
        // The unit could not be put in a slot, and the user has been told; the search ends here
        // rather than trying earlier units.
        if (slot < 0)
            return false;
        // Read again as the editor holds it: the file may not be UTF-8.
        const std::optional<TextRange> declaration = m_symbols.of(slot)->symbols.exported(lowerName);
        m_back.append(from);
        // If the slot's own parse does not find the export, the unit opens at its start.
        jump(slot, declaration ? declaration->start : 0, declaration ? declaration->length() : 0);
        return true;
    }
    // Reached when no unit with a source exports the name; units found only compiled are listed
    // after the message.
    QString text = message("decl_introuvable", {name});
    if (!compiledOnly.isEmpty())
        text += u' ' + message("unites_compilees", {compiledOnly.join(QStringLiteral(", "))});
    m_prompts.inform(text);
    return false;
}

int NavigationCommands::slotFor(const QString& path)
{
    // A slot that already holds the file is reused.
    const int open = m_slots.slotOfFile(path);
    if (open >= 0)
        return open;
    for (int slot = 0; slot < DocumentSlots::SlotCount; ++slot) {
        const SlotEditor* editor = m_slots.editor(slot);
        // A slot is free only when untitled, unmodified and empty; any text in an untitled slot
        // keeps it from being used.
        if (!m_slots.slotFile(slot).isEmpty() || editor->isDocumentModified() || editor->length() > 0)
            continue;
        const DocumentSlots::FileLoad loaded = m_slots.loadFile(slot, path, DocumentSlots::OpenElsewhere::Refuse);
        // A failed load ends the search with its error shown; later free slots are not tried.
        if (!loaded.loaded()) {
            m_prompts.error(loaded.errorText);
            return -1;
        }
        return slot;
    }
    // Every one of the SlotCount slots holds another document.
    m_prompts.inform(message("emplacements_pleins", {QDir::toNativeSeparators(path)}));
    return -1;
}

void NavigationCommands::jump(int slot, qsizetype position, qsizetype length)
{
    // Trimmed after the caller's append, so at most BackLimit places remain, the oldest dropped
    // first.
    while (m_back.size() > BackLimit)
        m_back.removeFirst();
    // The target slot is switched to unless it is both the current and the shown slot.
    if (slot != m_slots.CurrentSlot() || slot != m_slots.shownSlot())
        m_slots.switchToSlot(slot);
    SlotEditor* editor = m_slots.editor(slot);
    int line = 0;
    int column = 0;
    // The byte offset is turned into a line for goToLine before the caret is placed.
    editor->lineAndColumnAt(position, &line, &column);
    // The declaration's line opens out of a fold and comes into view.
    editor->goToLine(line);
    // With a length the name is selected; with none, only the caret moves.
    if (length > 0)
        editor->selectFromTo(position + length, position);
    else
        editor->setCaretPosition(position);
    m_slots.refreshStatus();
}

void NavigationCommands::goBackExecute()
{
    // If no place qualifies, the list empties and nothing moves.
    while (!m_back.isEmpty()) {
        const Place place = m_back.takeLast();
        // Only a slot that still holds the same document.
        if (m_slots.slotFile(place.slot) != place.file)
            continue;
        // The document may have shrunk since the place was recorded: a position of 900 in a
        // 600-byte text becomes 600.
        const qsizetype length = m_slots.editor(place.slot)->length();
        // jump records no place itself, so going back does not add to the list.
        jump(place.slot, std::min(place.position, length), 0);
        return;
    }
}

void NavigationCommands::toggleBookmark(int number)
{
    m_slots.ActiveEditor()->bookmarks().toggle(number);
}

void NavigationCommands::goToBookmark(int number)
{
    // The status is refreshed only when goTo reports success.
    if (m_slots.ActiveEditor()->bookmarks().goTo(number))
        m_slots.refreshStatus();
}

void NavigationCommands::expandTemplateExecute()
{
    SlotEditor* editor = m_slots.ActiveEditor();
    // Read-only editors and editors not highlighted as Pascal are left alone.
    if (editor->isReadOnly() || !isPascal(*editor))
        return;
    QString table;
    QFile file(m_templatesFile);
    // The user's table, read as UTF-8, takes precedence over the built-in one.
    if (file.open(QIODevice::ReadOnly)) {
        table = QString::fromUtf8(file.readAll());
    } else {
        table = CodeTemplates::builtInTable();
        // The user's copy to edit; without it the built-in table serves.
        if (!QFileInfo::exists(m_templatesFile)) {
            // QSaveFile writes to a temporary file and replaces the target only on commit, so a
            // failed write leaves no partial table.
            QSaveFile out(m_templatesFile);
            if (out.open(QIODevice::WriteOnly)) {
                out.write(table.toUtf8());
                out.commit();
            }
        }
    }
    const QByteArray text = editor->utf8Text();
    const std::optional<CodeTemplates::Expansion> expansion = CodeTemplates::expand(
        CodeTemplates::parse(table), std::string_view(text.constData(), std::size_t(text.size())),
        editor->caretPosition());
    // No template matches at the caret, or the editor refused the change: caret and status stay as
    // they were.
    if (!expansion || !editor->applyChanges({expansion->change}))
        return;
    // The caret moves to the position the expansion gives, once its change has been applied.
    editor->setCaretPosition(expansion->caret);
    m_slots.refreshStatus();
}
