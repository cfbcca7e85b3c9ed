// The compiler's output under the message list. The list covers it and takes
// its lines from it, so it is a buffer first: its text is kept as given and
// laid out in the text control only if it is ever painted, which spares a
// second of work on a very long output.
#pragma once

#include <QPlainTextEdit>

class OutputBuffer : public QPlainTextEdit {
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;

    void setBufferText(const QString& text);
    QString bufferText() const;
    void clearBuffer();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void fillPending();

    QString m_pending;
    bool m_hasPending = false;
};
