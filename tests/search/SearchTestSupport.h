// What the search window tests share: a text table read from one of the
// shipped language files (copied into a temporary program folder), and
// helpers that play the user's part in a dialog run through ScriptedPrompts.
#pragma once

#include "i18n/ApplyLanguage.h"
#include "i18n/TextTable.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace SearchTest {

// "fr.lang" or "en.lang" from the source tree; any other name gives the
// French defaults (no such file in the program folder).
inline bool loadTexts(TextTable& table, const QString& languageFile)
{
    QTemporaryDir programDir;
    if (!programDir.isValid())
        return false;
    const QString dir = programDir.path() + QLatin1Char('/');
    const QString shipped = QStringLiteral(QF_SOURCE_DIR "lang/") + languageFile;
    if (QFile::exists(shipped) && !QFile::copy(shipped, dir + languageFile))
        return false;
    ApplyLanguage(nullptr, {}, table, dir, languageFile);
    return true;
}

// Clicks the dialog's button `name` as the user would and gives the
// dialog's result, as a modal run would return it.
inline int clickButton(QDialog& dialog, const char* name)
{
    auto* button = dialog.findChild<QAbstractButton*>(QLatin1String(name));
    if (!button) {
        qWarning("no button %s in %s", name, qPrintable(dialog.objectName()));
        return QDialog::Rejected;
    }
    button->click();
    return dialog.result();
}

} // namespace SearchTest
