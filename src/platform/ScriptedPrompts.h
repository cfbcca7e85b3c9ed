// A Prompts that answers from a script and records every question, for tests:
// a test queues the answers it wants and then checks what was asked, in order.
#pragma once

#include "platform/Prompts.h"

#include <functional>

#include <QList>
#include <QQueue>

class ScriptedPrompts : public Prompts {
public:
    enum class Kind { Confirm, YesNo, Inform, Error, Open, Save, Print, Dialog, Beep };

    struct Asked {
        Kind kind;
        QString text;           // message text, or the dialog's title
        QString title;          // message box title; for dialogs, the preset file name
        Icon icon = Icon::None; // a plain message's icon
        // For questions: what Enter answers.
        Answer defaultAnswer = Answer::Yes;
    };

    // One scripted answer. For dialogs, `fileName` is the file chosen (empty
    // keeps the preset), `accept` whether the user confirmed.
    struct Reply {
        Answer answer = Answer::Yes;
        bool accept = true;
        QString fileName;
        bool readOnly = false;
        PrintDialogState print;
        // For runDialog: acts on the dialog as the user would (fills fields,
        // presses a button) and returns the result code.
        std::function<int(QDialog&)> dialog;
    };

    void queueAnswer(Answer answer) { m_replies.enqueue(makeReply(answer, true, {}, false)); }
    void queueOpen(const QString& fileName, bool readOnly = false)
    {
        m_replies.enqueue(makeReply(Answer::Yes, true, fileName, readOnly));
    }
    void queueSave(const QString& fileName) { m_replies.enqueue(makeReply(Answer::Yes, true, fileName, false)); }
    void queueCancelDialog() { m_replies.enqueue(makeReply(Answer::Cancel, false, {}, false)); }
    // The print dialog confirmed with these pages and copies (pageRange false: all pages).
    void queuePrint(bool pageRange, int fromPage, int toPage, int copies);
    // A dialog run through runDialog: `act` plays the user's part.
    void queueDialog(std::function<int(QDialog&)> act);

    Answer confirm(const QString& text, Answer defaultAnswer = Answer::Yes) override;
    Answer confirmYesNo(const QString& text) override;
    void inform(const QString& text, const QString& title = QString(), Icon icon = Icon::None) override;
    void error(const QString& text) override;
    bool openFile(OpenDialogState& state) override;
    bool saveFile(SaveDialogState& state) override;
    bool print(QPrinter& printer, PrintDialogState& state) override;
    int runDialog(QDialog& dialog) override;
    void beep() override;

    const QList<Asked>& asked() const { return m_asked; }
    QList<Asked> takeAsked();
    // Replies not used yet; a test usually checks this is 0 at its end.
    int pendingReplies() const { return int(m_replies.size()); }
    // Last states seen by the dialogs, so a test can check presets.
    OpenDialogState lastOpenState;
    SaveDialogState lastSaveState;
    PrintDialogState lastPrintState;

private:
    static Reply makeReply(Answer answer, bool accept, const QString& fileName, bool readOnly)
    {
        Reply reply;
        reply.answer = answer;
        reply.accept = accept;
        reply.fileName = fileName;
        reply.readOnly = readOnly;
        return reply;
    }
    Reply nextReply(Kind kind);
    QQueue<Reply> m_replies;
    QList<Asked> m_asked;
};
