// The results pane at the bottom of the main window: the page control
// "pagecontrol1" with the compiler's message list (over the output it takes
// its lines from), the resource compiler's report and the last command line,
// and the extras' pages, whose tabs show from their first use. It is the
// ResultsPane the controllers show their results through. The main window
// owns it, lays it out, follows its expanded state and paints the states of
// the two toolbar buttons that expand and collapse it, which it publishes.
#pragma once

#include "documents/ResultsPane.h"
#include "platform/CommandState.h"

#include <QTabWidget>

#include <array>
#include <functional>

class OutputBuffer;
class QFrame;
class QListWidget;
class QPushButton;
class QPlainTextEdit;

class ResultsPaneView : public QTabWidget, public ResultsPane {
    Q_OBJECT
public:
    // Starts expanded; the window collapses it during its creation.
    explicit ResultsPaneView(QWidget* parent = nullptr);

    bool isExpanded() const { return m_expanded; }
    // Takes `page` as the page of the extra `tab`, in its place among the
    // others, named after its row of ResultsPages (the name its caption's
    // language text is bound to). Its tab stays hidden until the page is
    // first selected.
    void addPage(Tab tab, QWidget* page);
    // Whether the tab of `tab` shows: always for the first three pages, from
    // its first selection for an extra's.
    bool isPageShown(Tab tab) const;
    // Signals the states of Show and Hide results, for a painter that starts
    // now.
    void publishCommandStates();

    // The explanation area under the message list: `text` (empty hides the
    // area) and one button per offer, in order; the list's lines stay as
    // they are.
    void showMessageHelp(const QString& text, const QStringList& offers);
    // What a message's tooltip says, asked when the pointer rests on it.
    void setMessageTooltip(std::function<QString(int row)> tooltipOf) { m_tooltipOf = std::move(tooltipOf); }

    // ResultsPane
    void ShowResultsPane() override;
    void HideResultsPane() override;
    void selectTab(Tab tab) override;
    void clearResults() override;
    void setCompilerOutput(const QString& output, const QStringList& messages) override;
    void clearMessages() override;
    void appendMessages(const QStringList& messages) override;
    void setResourceText(const QString& text) override;
    void setCommandText(const QString& text) override;
    int messageCount() const override;
    QString messageText(int index) const override;
    int currentMessage() const override;
    void selectMessage(int index) override;

signals:
    void expandedChanged(bool expanded);
    // Show results applies while the pane is collapsed, Hide results while
    // it is expanded.
    void commandStatesChanged(const CommandStates& states);
    // A message was double-clicked, or chosen with the keyboard.
    void messageActivated();
    // The selected row of the message list changed (-1: none).
    void messageSelected(int row);
    // The offer button at `index` of the explanation area was clicked.
    void messageOfferChosen(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setExpanded(bool expanded);

    bool m_expanded = true;
    std::array<QWidget*, TabCount> m_pages{};
    QListWidget* m_listBox1 = nullptr;
    OutputBuffer* m_compoutput = nullptr;
    QPlainTextEdit* m_resmemo = nullptr;
    QPlainTextEdit* m_comMemo = nullptr;
    QFrame* m_messageHelp = nullptr;
    QPlainTextEdit* m_messageHelpText = nullptr;
    QList<QPushButton*> m_messageOffers;
    std::function<QString(int row)> m_tooltipOf;
};
