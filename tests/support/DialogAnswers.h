// Answers for the program's own dialogs run through ScriptedPrompts (header
// only: no library to link).
#pragma once

#include <QDialog>
#include <QPushButton>

#include <functional>

namespace DialogAnswers {

// Clicks the dialog's button named `objectName`, as the user would; -1 when
// the dialog has no such button.
inline std::function<int(QDialog&)> click(const QString& objectName)
{
    return [objectName](QDialog& dialog) {
        auto* button = dialog.findChild<QPushButton*>(objectName);
        if (!button)
            return -1;
        button->click();
        return dialog.result();
    };
}

} // namespace DialogAnswers
