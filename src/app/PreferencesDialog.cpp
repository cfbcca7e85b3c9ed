/*
 * Builds one check box per PreferenceRow, captioned from the [prefdialog] section, and run
 * compares each box with the reloaded switches after OK, writing only those that differ. The
 * compile-time check below requires a caption for every row, so the constructor can dereference
 * captionOf without testing it.
 */
#include "app/PreferencesDialog.h"

#include "i18n/LanguageDefaults.h"
#include "i18n/TextTable.h"
#include "platform/DialogDesign.h"
#include "platform/Prompts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace {

constexpr const char* CaptionSection = "prefdialog";

// The caption of a switch: the [prefdialog] text under the switch's own key.
constexpr std::optional<MessageKey> captionOf(const PreferenceRow& row)
{
    return MessageKey::find(CaptionSection, row.setting.key);
}

constexpr bool everyPreferenceCaptioned()
{
    for (const PreferenceRow& row : PreferenceRows)
        if (!captionOf(row))
            return false;
    return true;
}
// Evaluated at compile time, so a row added to PreferenceRows without its caption key stops the
// build instead of reaching the dereference in the constructor.
static_assert(everyPreferenceCaptioned(), "every row of PreferenceRows needs a [prefdialog] text of its key");

} // namespace

PreferencesDialog::PreferencesDialog(const Preferences& preferences, const TextTable& texts, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PreferencesDialog"));
    setWindowTitle(texts.value({"prefdialog", "titre"}));
    setFont(DialogDesign::dialogFont());

    auto* layout = new QVBoxLayout(this);
    for (const PreferenceRow& row : PreferenceRows) {
        auto* box = new QCheckBox(texts.value(*captionOf(row)), this);
        box->setObjectName(row.setting.keyName());
        box->setChecked(preferences.value(row.id));
        layout->addWidget(box);
        // Stored by the switch's id, not by row order, so box(id) finds a switch wherever its row
        // sits in PreferenceRows.
        m_boxes[std::size_t(row.id)] = box;
    }
    layout->addSpacing(8);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(texts.value({"Dialog", "Ok"}), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("BtnOk"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(texts.value({"Dialog", "Annuler"}), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("BtnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Focus goes to m_boxes[0], the box of the Preference whose id is zero, which is the first row
    // shown only if the rows follow id order.
    m_boxes.front()->setFocus();
}

QCheckBox* PreferencesDialog::box(Preference id) const
{
    return m_boxes[std::size_t(id)];
}

void PreferencesDialog::run(Preferences& preferences, const TextTable& texts, Prompts& prompts)
{
    // Reloaded before the dialog is built, so both the boxes' initial states and the comparison
    // after OK use the file's current values.
    preferences.reload();
    PreferencesDialog dialog(preferences, texts, prompts.parentWindow());
    if (prompts.runDialog(dialog) != QDialog::Accepted)
        return;
    for (const PreferenceRow& row : PreferenceRows) {
        const bool on = dialog.box(row.id)->isChecked();
        // An unchanged switch is skipped, so OK with nothing toggled writes nothing.
        if (on == preferences.value(row.id))
            continue;
        QString error;
        if (!preferences.setValue(row.id, on, &error)) {
            prompts.error(error);
            // Stops at the first failed write: later rows are not tried and switches already
            // written stay written.
            return;
        }
    }
}
