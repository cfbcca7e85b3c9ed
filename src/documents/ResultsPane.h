// What the commands may do to the results pane at the bottom of the main
// window, without knowing its widgets: the main window implements it.
#pragma once

#include <QString>
#include <QStringList>

class ResultsPane {
public:
    enum class Tab { Compiler, Resource, Command };

    virtual ~ResultsPane() = default;

    // Expands it to show its pages, or collapses it to its tab strip; each
    // does nothing when the pane is already so.
    virtual void ShowResultsPane() = 0;
    virtual void HideResultsPane() = 0;
    virtual void selectTab(Tab tab) = 0;
    // Empties the compiler output, the message list and both texts.
    virtual void clearResults() = 0;
    // The compiler's output kept under the message list, and the list's lines.
    virtual void setCompilerOutput(const QString& output, const QStringList& messages) = 0;
    virtual void clearMessages() = 0;
    virtual void setResourceText(const QString& text) = 0;
    virtual void setCommandText(const QString& text) = 0;
    // The text of the message selected in the message list; empty when none.
    virtual QString selectedMessage() const = 0;
};
