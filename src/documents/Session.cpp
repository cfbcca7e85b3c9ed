/*
 * Saves and restores the five document slots through fixed settings of the [Session] section, one
 * File and one Line setting per slot. save writes every slot's file and caret line and keeps going
 * after a failed write, combining the results. restore reads each slot, reloads into its own slot
 * each file that still exists, puts its caret line back, and then chooses the slot to show. Files
 * that have gone are collected and reported together in one message.
 */
#include "documents/Session.h"

#include "documents/DocumentSlots.h"
#include "documents/FileCommands.h"
#include "documents/SlotEditor.h"
#include "i18n/TextTable.h"
#include "platform/Prompts.h"
#include "platform/SettingsFile.h"

#include <QFileInfo>

#include <array>

namespace {

constexpr Setting ActiveSetting{"Session", "Active", u"0"};
constexpr std::array<Setting, DocumentSlots::SlotCount> FileSettings{{
    {"Session", "File0", u""},
    {"Session", "File1", u""},
    {"Session", "File2", u""},
    {"Session", "File3", u""},
    {"Session", "File4", u""},
}};
constexpr std::array<Setting, DocumentSlots::SlotCount> LineSettings{{
    {"Session", "Line0", u"1"},
    {"Session", "Line1", u"1"},
    {"Session", "Line2", u"1"},
    {"Session", "Line3", u"1"},
    {"Session", "Line4", u"1"},
}};

// Lines shown above a reopened document's caret line.
constexpr int LinesAboveCaret = 3;

} // namespace

namespace Session {

bool save(SettingsFile& settings, const DocumentSlots& documents)
{
    bool written = true;
    for (int slot = 0; slot < DocumentSlots::SlotCount; ++slot) {
        const QString file = documents.slotFile(slot);
        // The write comes before `&& written`, so each write is attempted even after an earlier
        // one has failed.
        written = settings.writeString(FileSettings[std::size_t(slot)], file) && written;
        const int line = file.isEmpty() ? 1 : documents.editor(slot)->caretLine();
        written = settings.writeInteger(LineSettings[std::size_t(slot)], line) && written;
    }
    return settings.writeInteger(ActiveSetting, documents.shownSlot()) && written;
}

QStringList restore(SettingsFile& settings, DocumentSlots& documents, FileCommands& files, Prompts& prompts,
                    const TextTable& texts, bool freeSlotWanted)
{
    QStringList missing;
    bool restored = false;
    for (int slot = 0; slot < DocumentSlots::SlotCount; ++slot) {
        const QString file = settings.readString(FileSettings[std::size_t(slot)]);
        if (file.isEmpty())
            continue;
        // A path that is no longer a regular file is listed as missing and its slot is left
        // untouched.
        if (!QFileInfo(file).isFile()) {
            missing << file;
            continue;
        }
        // The slot is made current first, so that the reopened file loads into that slot.
        documents.switchToSlot(slot);
        // A file that exists but fails to reopen is skipped here without being counted as missing.
        if (!files.reopen(file))
            continue;
        const int line = settings.readInteger(LineSettings[std::size_t(slot)]);
        SlotEditor* editor = documents.editor(slot);
        editor->goToLine(line);
        // The window may not be laid out yet: the caret's line is put near
        // the top rather than scrolled to.
        editor->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE,
                              std::max(0, editor->caretLine() - 1 - LinesAboveCaret));
        restored = true;
    }
    // A slot to show is chosen only when at least one file came back.
    if (restored) {
        // A hand-edited Active value of 7 shows slot 4, and a negative one shows slot 0.
        int shown = std::clamp(settings.readInteger(ActiveSetting), 0, DocumentSlots::SlotCount - 1);
        // If no slot is untitled, the stored slot is shown anyway.
        if (freeSlotWanted && !documents.slotFile(shown).isEmpty()) {
            for (int slot = 0; slot < DocumentSlots::SlotCount; ++slot) {
                if (documents.slotFile(slot).isEmpty()) {
                    shown = slot;
                    break;
                }
            }
        }
        documents.switchToSlot(shown);
    }
    // The files that have gone are listed in one message, one per line, below the text.
    if (!missing.isEmpty())
        prompts.inform(texts.value({"erreur", "session_manque"}) + QStringLiteral("\n\n")
                       + missing.join(QLatin1Char('\n')));
    return missing;
}

} // namespace Session
