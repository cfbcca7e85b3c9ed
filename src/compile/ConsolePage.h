// The "Exécution" page of the results pane: what the program run in the
// window writes (selectable, kept until the next run), a line that counts the
// oldest lines no longer kept, an entry line whose Enter sends the line to
// the program and whose Ctrl+D ends its input, and a Stop button. A passive
// widget: the run console fills it and follows its signals; the main window
// only puts it into the results pane.
#pragma once

#include <QWidget>

class ConsoleText;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TextTable;

class ConsolePage : public QWidget {
    Q_OBJECT
public:
    explicit ConsolePage(QWidget* parent = nullptr);

    void applyTexts(const TextTable& texts);
    // Empties the page for a new run of a program whose text keeps at most
    // `maxLines` complete lines.
    void clear(qsizetype maxLines);
    // Brings the page up to date with `text`, adding only what is new since
    // the last call.
    void showText(const ConsoleText& text);
    // While a program runs the entry line and Stop apply.
    void setRunning(bool running);

    QPlainTextEdit* output() const { return m_output; }
    QLineEdit* input() const { return m_input; }
    QPushButton* stopButton() const { return m_stop; }
    QString droppedText() const;

signals:
    void lineEntered(const QString& line);
    void inputEnded(const QString& pending);
    void stopClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_dropped = nullptr;
    QPlainTextEdit* m_output = nullptr;
    QLineEdit* m_input = nullptr;
    QPushButton* m_stop = nullptr;
    QString m_droppedPattern;
    qint64 m_shownCompleted = 0;
    qint64 m_shownDropped = -1;
};
