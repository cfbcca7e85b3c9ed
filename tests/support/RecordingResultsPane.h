// A results pane that keeps what the commands show in it, for the tests of
// the file commands, the compile controller and the debugger, which run
// without a window.
#pragma once

#include "documents/ResultsPane.h"

#include <QString>
#include <QStringList>

class RecordingResultsPane : public ResultsPane {
public:
    bool expanded = false;
    Tab tab = Tab::Compiler;
    QString compilerOutput; // what the message list takes its lines from
    QStringList messages;
    QString resourceText;
    QString commandText;
    int selected = -1;

    void ShowResultsPane() override { expanded = true; }
    void HideResultsPane() override { expanded = false; }
    void selectTab(Tab shown) override { tab = shown; }
    void clearResults() override
    {
        clearMessages();
        resourceText.clear();
        commandText.clear();
    }
    void setCompilerOutput(const QString& output, const QStringList& lines) override
    {
        compilerOutput = output;
        messages = lines;
        selected = -1;
    }
    void clearMessages() override
    {
        compilerOutput.clear();
        messages.clear();
        selected = -1;
    }
    void appendMessages(const QStringList& lines) override { messages += lines; }
    void setResourceText(const QString& text) override { resourceText = text; }
    void setCommandText(const QString& text) override { commandText = text; }
    int messageCount() const override { return int(messages.size()); }
    QString messageText(int index) const override { return messages.value(index); }
    int currentMessage() const override { return selected; }
    void selectMessage(int index) override { selected = index >= 0 && index < messages.size() ? index : -1; }
};
