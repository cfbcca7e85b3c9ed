// The Prompts that the running program uses: real Qt message boxes and file
// dialogs, with the platform's own button texts in the system's language.
#pragma once

#include "platform/Prompts.h"

#include <QByteArray>

class QtPrompts : public Prompts {
public:
    Answer confirm(const QString& text, Answer defaultAnswer = Answer::Yes) override;
    Answer confirmYesNo(const QString& text) override;
    void inform(const QString& text, const QString& title = QString(), Icon icon = Icon::None) override;
    void error(const QString& text) override;
    bool openFile(OpenDialogState& state) override;
    bool saveFile(SaveDialogState& state) override;
    bool print(QPrinter& printer, PrintDialogState& state) override;
    int runDialog(QDialog& dialog) override;
    void beep() override;

private:
    // The file dialogs keep their size and view from one use to the next.
    QByteArray m_openDialogLayout;
    QByteArray m_saveDialogLayout;
};
