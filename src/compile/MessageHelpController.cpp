/*
 * Produces the explanation of a compiler message line and carries out the fixes it offers. helpFor
 * loads the message catalogue lazily, finds the open document the line names and gathers the
 * folders where units are searched, then hands all of it to MessageExplainer. publish keeps the
 * result in m_shown and emits its text and offer captions. chooseOffer acts on one of those offers
 * by index, then explains the same line again. Switching the explain preference re-publishes the
 * current message.
 */
#include "compile/MessageHelpController.h"

#include "compile/CompilerOptions.h"
#include "documents/DocumentSlots.h"
#include "documents/ResultsPane.h"
#include "documents/SlotEditor.h"
#include "i18n/TextTable.h"
#include "platform/Paths.h"
#include "platform/Preferences.h"
#include "platform/Prompts.h"

#include <QFile>
#include <QFileInfo>

namespace {

// A text of the table with its "%s" filled.
QString filled(QString text, const QString& argument)
{
    // QString::replace changes every "%s", not just the first: filled("in %s", "lib") gives "in
    // lib".
    return text.replace(QLatin1String("%s"), argument);
}

} // namespace

MessageHelpController::MessageHelpController(DocumentSlots& documents, const ResultsPane& results, Prompts& prompts,
                                             const TextTable& texts, const Preferences& preferences,
                                             CompilerOptions& options, std::function<QString()> sourceDir,
                                             QObject* parent)
    : QObject(parent)
    , m_slots(documents)
    , m_results(results)
    , m_prompts(prompts)
    , m_texts(texts)
    , m_preferences(preferences)
    , m_options(options)
    , m_sourceDir(std::move(sourceDir))
{
    // A switch of the explain preference re-explains the selected row, so the area fills or
    // empties without a new selection; other preferences are ignored.
    connect(&m_preferences, &Preferences::changed, this, [this](Preference id, bool) {
        if (id == Preference::ExplainMessages)
            messageSelected(m_results.currentMessage());
    });
}

void MessageHelpController::setMessageFile(const QString& path)
{
    m_messageFile = path;
    // Dropping the loaded catalogue makes the next catalogue() call read the new file.
    m_catalogue.reset();
}

const MessageCatalogue& MessageHelpController::catalogue()
{
    if (!m_catalogue) {
        // With no file set, the file is located for the options' current toolchain; the loaded
        // catalogue is kept until setMessageFile clears it, so a toolchain change alone does not
        // reload it.
        const QString path = m_messageFile.isEmpty() ? MessageCatalogue::locate(m_options.toolchain()) : m_messageFile;
        m_catalogue = MessageCatalogue::load(path);
    }
    return *m_catalogue;
}

MessageSource MessageHelpController::sourceOf(const QString& line) const
{
    // The open document the message names: the active one first.
    for (int pass = 0; pass <= DocumentSlots::SlotCount; ++pass) {
        // Pass 0 tries the current slot and passes 1 to SlotCount try slots 0 to SlotCount-1, so
        // the first slot whose file the line names wins; with no match the source is empty.
        const int slot = pass == 0 ? m_slots.CurrentSlot() : pass - 1;
        const QString file = m_slots.slotFile(slot);
        if (!file.isEmpty() && parseMessageTarget(line, file))
            return {m_slots.editor(slot)->utf8Text(), m_slots.format(slot).encoding};
    }
    return {};
}

UnitSearch MessageHelpController::unitSearch() const
{
    UnitSearch search;
    // The folder from the callback wins; with no callback or an empty answer, the current
    // document's folder is used, and the folder stays empty when that document has no file either.
    search.sourceDir = m_sourceDir ? m_sourceDir() : QString();
    if (search.sourceDir.isEmpty() && !m_slots.CurrentFileName().isEmpty())
        search.sourceDir = QFileInfo(m_slots.CurrentFileName()).absolutePath();
    // One folder per open document that has a file, in slot order; documents sharing a folder add
    // it more than once.
    for (int slot = 0; slot < DocumentSlots::SlotCount; ++slot) {
        if (!m_slots.slotFile(slot).isEmpty())
            search.documentDirs << QFileInfo(m_slots.slotFile(slot)).absolutePath();
    }
    search.unitPath = m_options.text("unipath");
    return search;
}

MessageHelp MessageHelpController::helpFor(const QString& line)
{
    // An empty line, or the preference off, yields an empty help whose text is empty, so the area
    // hides.
    if (line.isEmpty() || !m_preferences.value(Preference::ExplainMessages))
        return {};
    return MessageExplainer::explain(catalogue(), line, sourceOf(line), unitSearch(), m_texts);
}

QString MessageHelpController::tooltipFor(int row)
{
    // Goes through helpFor, so the tooltip is empty when the preference is off.
    return helpText(helpFor(m_results.messageText(row)));
}

QString MessageHelpController::helpText(const MessageHelp& help) const
{
    // What the source says first: it points at the cause.
    QStringList lines;
    if (!help.hint.isEmpty())
        lines << help.hint;
    // Only the first offer's path is named, through the "unite_ici" text.
    if (!help.offers.isEmpty())
        lines << filled(m_texts.value({"explication", "unite_ici"}), help.offers.first().path);
    if (!help.explanation.isEmpty())
        lines << help.explanation;
    // With nothing to show this is an empty string, which the signal reads as a hidden area.
    return lines.join(u'\n');
}

std::optional<MessageTarget> MessageHelpController::causeOf(const QString& line)
{
    return helpFor(line).cause;
}

void MessageHelpController::messageSelected(int row)
{
    // A row of -1 clears the shown line, so publish sends an empty help and no offers.
    m_shownLine = row < 0 ? QString() : m_results.messageText(row);
    publish(helpFor(m_shownLine));
}

void MessageHelpController::publish(const MessageHelp& help)
{
    // Kept so that chooseOffer's index refers to the same offers, in the same order, as the
    // captions emitted below.
    m_shown = help;
    QStringList offers;
    for (const UnitOffer& offer : help.offers) {
        offers << (offer.kind == UnitOffer::Kind::Rename
                       ? filled(m_texts.value({"explication", "renommer"}), offer.newName)
                       : m_texts.value({"explication", "ajouter_chemin"}));
    }
    emit helpChanged(helpText(help), offers);
}

void MessageHelpController::chooseOffer(int index)
{
    // An index outside the shown offers, as after the help changed, is ignored.
    if (index < 0 || index >= m_shown.offers.size())
        return;
    const UnitOffer offer = m_shown.offers[index];
    if (offer.kind == UnitOffer::Kind::Rename) {
        // A failed rename has already been reported, so the help shown is left as it was.
        if (!renameUnitFile(offer))
            return;
    } else {
        // Added to the live options, as an edit in the options dialog is.
        QString path = m_options.text("unipath");
        // Entries are joined with ';': "a;b" plus "c" becomes "a;b;c", an empty path gives just
        // "c", and "a;" keeps its single separator.
        if (!path.isEmpty() && !path.endsWith(u';'))
            path += u';';
        m_options.setText("unipath", path + offer.path);
    }
    // The offer is carried out: the help of the same message is read again.
    publish(helpFor(m_shownLine));
}

bool MessageHelpController::renameUnitFile(const UnitOffer& offer)
{
    const QFileInfo from(offer.path);
    // The new name is placed in the same folder as the old file.
    const QString to = from.absolutePath() + u'/' + offer.newName;
    // Never over another file.
    if (QFileInfo::exists(to)) {
        m_prompts.error(filled(m_texts.value({"explication", "renommer_echec"}), to));
        return false;
    }
    QFile file(offer.path);
    // Here the message carries the system's reason for the failure instead of the target name.
    if (!file.rename(to)) {
        m_prompts.error(filled(m_texts.value({"explication", "renommer_echec"}), file.errorString()));
        return false;
    }
    // An open document follows its file: its text, saved or not, stays.
    const int slot = m_slots.slotOfFile(from.absoluteFilePath());
    if (slot >= 0)
        m_slots.renameSlot(slot, to);
    return true;
}
