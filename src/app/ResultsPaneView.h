// The results pane at the bottom of the main window: the page control
// "pagecontrol1" with the compiler's message list (over the output it takes
// its lines from), the resource compiler's report and the last command line.
// It is the ResultsPane the controllers show their results through. The main
// window owns it, lays it out, and follows its expanded state.
#pragma once

#include "documents/ResultsPane.h"

#include <QTabWidget>

class OutputBuffer;
class QListWidget;
class QPlainTextEdit;

class ResultsPaneView : public QTabWidget, public ResultsPane {
    Q_OBJECT
public:
    // Starts expanded; the window collapses it during its creation.
    explicit ResultsPaneView(QWidget* parent = nullptr);

    bool isExpanded() const { return m_expanded; }
    // Adds a page after the others. `page` carries the object name its tab
    // caption's language text is bound to; its Tab value is its position.
    void addPage(QWidget* page, const QIcon& icon);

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
    // A message was double-clicked, or chosen with the keyboard.
    void messageActivated();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setExpanded(bool expanded);

    bool m_expanded = true;
    QListWidget* m_listBox1 = nullptr;
    OutputBuffer* m_compoutput = nullptr;
    QPlainTextEdit* m_resmemo = nullptr;
    QPlainTextEdit* m_comMemo = nullptr;
};
