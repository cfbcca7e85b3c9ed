/*
 * Keeps given text pending and moves it into the control only after a paint: setBufferText stores
 * it and requests a repaint, paintEvent queues fillPending, and bufferText reads whichever holds
 * the text.
 */
#include "app/OutputBuffer.h"

#include <QMetaObject>

void OutputBuffer::setBufferText(const QString& text)
{
    QPlainTextEdit::clear();
    m_pending = text;
    m_hasPending = true;
    viewport()->update();
}

QString OutputBuffer::bufferText() const
{
    return m_hasPending ? m_pending : toPlainText();
}

void OutputBuffer::clearBuffer()
{
    m_pending.clear();
    m_hasPending = false;
    QPlainTextEdit::clear();
}

void OutputBuffer::paintEvent(QPaintEvent* event)
{
    // The text goes in after this paint, never during it.
    if (m_hasPending)
        QMetaObject::invokeMethod(this, &OutputBuffer::fillPending, Qt::QueuedConnection);
    QPlainTextEdit::paintEvent(event);
}

void OutputBuffer::fillPending()
{
    // Several paints may each queue a call before the first runs, so only the first call fills and
    // the rest return here.
    if (!m_hasPending)
        return;
    m_hasPending = false;
    setPlainText(std::exchange(m_pending, QString()));
}
