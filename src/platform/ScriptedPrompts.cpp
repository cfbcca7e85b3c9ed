/*
 * Test double for Prompts. Every question is recorded as an Asked entry, and each question that
 * needs an answer takes the next Reply from a queue the test fills, in the order of asking.
 * inform, error and beep only record. takeAsked hands the record over and clears it. When the
 * queue runs dry, a warning is logged and a Cancel reply is used.
 */
#include "platform/ScriptedPrompts.h"

#include <QDebug>
#include <QDialog>

ScriptedPrompts::Reply ScriptedPrompts::nextReply(Kind kind)
{
    // An empty queue answers Cancel after the warning, so a missing script shows up as failed
    // checks in the test.
    if (m_replies.isEmpty()) {
        // An unscripted question is a test fault; answer in the way that
        // changes the least so that the test fails on its checks, not here.
        qWarning("ScriptedPrompts: no scripted reply for prompt of kind %d", int(kind));
        return makeReply(Answer::Cancel, false, {}, false);
    }
    // Replies are not matched by kind: whatever prompt asks next takes the front reply, and kind
    // serves only the warning.
    return m_replies.dequeue();
}

Prompts::Answer ScriptedPrompts::confirm(const QString& text, Answer defaultAnswer)
{
    // The default answer is recorded so that a test can check which button Enter would have
    // pressed.
    m_asked.append({Kind::Confirm, text, {}, Icon::None, defaultAnswer});
    return nextReply(Kind::Confirm).answer;
}

Prompts::Answer ScriptedPrompts::confirmYesNo(const QString& text)
{
    m_asked.append({Kind::YesNo, text, {}, Icon::None, Answer::No});
    // An unscripted question gets the dialog's own default, No.
    const Answer answer = nextReply(Kind::YesNo).answer;
    // Any scripted answer other than Yes, Cancel included, becomes No, the only other result the
    // real two-button box can give.
    return answer == Answer::Yes ? Answer::Yes : Answer::No;
}

void ScriptedPrompts::inform(const QString& text, const QString& title, Icon icon)
{
    // Message boxes with only OK need no scripted reply.
    m_asked.append({Kind::Inform, text, title, icon});
}

void ScriptedPrompts::error(const QString& text)
{
    m_asked.append({Kind::Error, text, {}});
}

bool ScriptedPrompts::openFile(OpenDialogState& state)
{
    m_asked.append({Kind::Open, state.title, state.fileName});
    // A copy of the state as passed in, before the reply changes it.
    lastOpenState = state;
    const Reply reply = nextReply(Kind::Open);
    if (!reply.accept)
        return false;
    // An empty reply name keeps the preset name. readOnly always comes from the reply, while
    // folder and filterIndex are left unchanged.
    if (!reply.fileName.isEmpty())
        state.fileName = reply.fileName;
    state.readOnly = reply.readOnly;
    return true;
}

bool ScriptedPrompts::saveFile(SaveDialogState& state)
{
    m_asked.append({Kind::Save, state.title, state.fileName});
    lastSaveState = state;
    const Reply reply = nextReply(Kind::Save);
    if (!reply.accept)
        return false;
    if (!reply.fileName.isEmpty())
        state.fileName = reply.fileName;
    return true;
}

void ScriptedPrompts::queuePrint(bool pageRange, int fromPage, int toPage, int copies)
{
    Reply reply;
    reply.print.pageRange = pageRange;
    reply.print.fromPage = fromPage;
    reply.print.toPage = toPage;
    reply.print.copies = copies;
    m_replies.enqueue(reply);
}

void ScriptedPrompts::queueDialog(std::function<int(QDialog&)> act)
{
    Reply reply;
    reply.dialog = std::move(act);
    m_replies.enqueue(reply);
}

bool ScriptedPrompts::print(QPrinter&, PrintDialogState& state)
{
    m_asked.append({Kind::Print, {}, {}});
    lastPrintState = state;
    const Reply reply = nextReply(Kind::Print);
    if (!reply.accept)
        return false;
    state.pageRange = reply.print.pageRange;
    state.fromPage = reply.print.fromPage;
    state.toPage = reply.print.toPage;
    state.copies = reply.print.copies;
    return true;
}

int ScriptedPrompts::runDialog(QDialog& dialog)
{
    m_asked.append({Kind::Dialog, dialog.windowTitle(), {}});
    const Reply reply = nextReply(Kind::Dialog);
    // A reply without a dialog action, such as one queued by queuePrint, rejects the dialog.
    if (!reply.dialog)
        return QDialog::Rejected;
    return reply.dialog(dialog);
}

void ScriptedPrompts::beep()
{
    m_asked.append({Kind::Beep, {}, {}});
}

QList<ScriptedPrompts::Asked> ScriptedPrompts::takeAsked()
{
    // Copying and then clearing means each call returns only what was asked since the previous
    // one.
    QList<Asked> result = m_asked;
    m_asked.clear();
    return result;
}
