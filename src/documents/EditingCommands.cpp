/*
 * Pushes five preference switches into all five editors at construction and again on each change,
 * and runs three commands on the active editor. The commands that move the caret or change the
 * text without a click or a key refresh the status through the documents model.
 */
#include "documents/EditingCommands.h"

#include "documents/DocumentSlots.h"
#include "documents/EditorBlocks.h"
#include "documents/EditorIdentifiers.h"
#include "documents/SlotEditor.h"
#include "documents/WordCompletion.h"
#include "platform/Preferences.h"

EditingCommands::EditingCommands(DocumentSlots& documents, const Preferences& preferences, QObject* parent)
    : QObject(parent)
    , m_slots(documents)
{
    // The current values are applied once here, because `changed` only reports later changes.
    for (const Preference id : {Preference::MatchBlock, Preference::Folding, Preference::AutoCompletion,
                                Preference::HighlightIdentifier, Preference::BlockCompletion})
        apply(id, preferences.value(id));
    connect(&preferences, &Preferences::changed, this, &EditingCommands::apply);
}

void EditingCommands::apply(Preference id, bool on)
{
    for (int slot = 0; slot < DocumentSlots::SlotCount; ++slot) {
        SlotEditor* editor = m_slots.editor(slot);
        switch (id) {
        case Preference::MatchBlock:
            editor->blocks().setHighlight(on);
            break;
        case Preference::Folding:
            editor->setFolding(on);
            break;
        case Preference::AutoCompletion:
            editor->completion().setAutomatic(on);
            break;
        case Preference::HighlightIdentifier:
            editor->identifiers().setHighlight(on);
            break;
        case Preference::BlockCompletion:
            editor->setBlockCompletion(on);
            break;
        default:
            // Any other preference returns at the first slot, touching no editor.
            return;
        }
    }
}

void EditingCommands::toggleCommentExecute()
{
    // The change reaches the window's change handler as any edit does.
    m_slots.ActiveEditor()->toggleLineComments();
    // Refreshes the caret place and command states right after the toggle, which does not go
    // through a click or key release.
    m_slots.refreshStatus();
}

void EditingCommands::completeWordExecute()
{
    // No refresh here: completion goes through the editor like any other edit.
    m_slots.ActiveEditor()->completion().complete();
}

void EditingCommands::matchingBlockExecute()
{
    // The caret moved without a click or a key: the status bar follows it.
    if (m_slots.ActiveEditor()->blocks().goToMatch())
        m_slots.refreshStatus();
}
