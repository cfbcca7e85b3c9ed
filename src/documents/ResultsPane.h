// What the commands may do to the results pane at the bottom of the main
// window, without knowing its widgets (app/ResultsPaneView in the program).
#pragma once

#include <QString>
#include <QStringList>

class ResultsPane {
public:
    // Every page, in its place from left to right. The compiler's messages,
    // the resource compiler's report and the command line are there from the
    // start; the page of an extra (the debugger's, then a run console, the
    // tests) joins them when its feature is first used in the session, in its
    // place among them. A new page is a value here, before TabCount.
    enum class Tab { Compiler, Resource, Command, Debug, Console };
    static constexpr int TabCount = int(Tab::Console) + 1;

    virtual ~ResultsPane() = default;

    // Expands it to show its pages, or collapses it to its tab strip; each
    // does nothing when the pane is already so.
    virtual void ShowResultsPane() = 0;
    virtual void HideResultsPane() = 0;
    // Brings `tab` to the front, revealing an extra's page not shown yet.
    virtual void selectTab(Tab tab) = 0;
    // What a feature does to be seen: its page revealed, brought to the
    // front, and the pane expanded.
    void showPage(Tab tab)
    {
        selectTab(tab);
        ShowResultsPane();
    }
    // Empties the compiler output, the message list and both texts.
    virtual void clearResults() = 0;
    // The compiler's output kept under the message list, and the list's lines.
    virtual void setCompilerOutput(const QString& output, const QStringList& messages) = 0;
    virtual void clearMessages() = 0;
    // Adds lines at the end of the message list; the output above stays.
    virtual void appendMessages(const QStringList& messages) = 0;
    virtual void setResourceText(const QString& text) = 0;
    virtual void setCommandText(const QString& text) = 0;

    // The message list's lines, and the one selected (-1 when none).
    virtual int messageCount() const = 0;
    virtual QString messageText(int index) const = 0;
    virtual int currentMessage() const = 0;
    // Selects line `index` and scrolls it into view; an index outside the
    // list clears the selection.
    virtual void selectMessage(int index) = 0;

    // The text of the message selected in the message list; empty when none.
    QString selectedMessage() const
    {
        const int index = currentMessage();
        return index < 0 ? QString() : messageText(index);
    }
    // Every line of the message list.
    QStringList messages() const
    {
        QStringList lines;
        const int count = messageCount();
        lines.reserve(count);
        for (int index = 0; index < count; ++index)
            lines << messageText(index);
        return lines;
    }
};
