// The preferences dialog (Options, "&Préférences..."): one box per switch of
// PreferenceRows, in the rows' order, each captioned by the language file's
// [prefdialog] text of the switch's key. OK writes the switches whose box
// changed to the settings file's [Preferences] section through Preferences;
// "Annuler" and Escape write nothing. The main window runs it.
#pragma once

#include "platform/Preferences.h"

#include <QDialog>

class QCheckBox;
class Prompts;
class TextTable;

class PreferencesDialog : public QDialog {
    Q_OBJECT
public:
    // The boxes show the switches as `preferences` holds them now.
    PreferencesDialog(const Preferences& preferences, const TextTable& texts, QWidget* parent = nullptr);

    QCheckBox* box(Preference id) const;

    // Reads the switches again (another instance may have changed them),
    // shows the dialog through `prompts` and, on OK, writes what changed; a
    // settings file that cannot be written is said, and the switches not
    // written yet keep their values.
    static void run(Preferences& preferences, const TextTable& texts, Prompts& prompts);

private:
    std::array<QCheckBox*, std::size_t(Preference::Count)> m_boxes{};
};
