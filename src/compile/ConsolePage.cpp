/*
 * Shows a ConsoleText transcript in a read-only, unwrapped, fixed-font view, with a label above it
 * that counts the old lines the transcript no longer keeps, and an entry line and Stop button
 * below it that answer the run. clear must come before a run's first showText, since it resets the
 * counts that showText compares with and caps the view's blocks. showText then updates the view
 * step by step: it uses the completed-line count shown last time, rewrites only the last block and
 * trims from the top, so the view holds what the text keeps. The entry line and Stop only emit
 * signals, and setRunning decides whether they can be used.
 */
#include "compile/ConsolePage.h"

#include "compile/ConsoleText.h"
#include "i18n/TextTable.h"
#include "platform/FormatText.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

ConsolePage::ConsolePage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ConsolePage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);

    m_dropped = new QLabel(this);
    m_dropped->setObjectName(QStringLiteral("ConsoleDropped"));
    m_dropped->setTextFormat(Qt::PlainText);
    m_dropped->hide();
    layout->addWidget(m_dropped);

    m_output = new QPlainTextEdit(this);
    m_output->setObjectName(QStringLiteral("ConsoleOutput"));
    m_output->setReadOnly(true);
    // With undo off, the many insertions showText makes build no undo stack.
    m_output->setUndoRedoEnabled(false);
    m_output->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_output->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_output->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    layout->addWidget(m_output, 1);

    auto* row = new QHBoxLayout;
    m_input = new QLineEdit(this);
    m_input->setObjectName(QStringLiteral("ConsoleInput"));
    m_input->setFont(m_output->font());
    // The filter sees Ctrl+D before the line edit can handle it.
    m_input->installEventFilter(this);
    row->addWidget(m_input, 1);
    m_stop = new QPushButton(this);
    m_stop->setObjectName(QStringLiteral("ConsoleStop"));
    row->addWidget(m_stop);
    layout->addLayout(row);

    // The text is read and cleared before the signal, so the signal carries the line without a
    // line end and the field is empty for the next line.
    connect(m_input, &QLineEdit::returnPressed, this, [this] {
        const QString line = m_input->text();
        m_input->clear();
        emit lineEntered(line);
    });
    connect(m_stop, &QPushButton::clicked, this, &ConsolePage::stopClicked);
    // The entry line and Stop stay disabled until a run calls setRunning(true).
    setRunning(false);
}

void ConsolePage::applyTexts(const TextTable& texts)
{
    m_stop->setText(texts.value({"console", "arreter"}));
    m_input->setPlaceholderText(texts.value({"console", "saisie"}));
    m_droppedPattern = texts.value({"console", "lignes_retirees"});
    // The drop count never falls below zero, so -1 makes the next showText rewrite the label with
    // the new pattern.
    m_shownDropped = -1;
}

void ConsolePage::clear(qsizetype maxLines)
{
    // The line being written takes one block more than the lines kept.
    m_output->setMaximumBlockCount(int(std::min<qsizetype>(maxLines + 1, INT_MAX)));
    m_output->clear();
    m_dropped->hide();
    m_shownCompleted = 0;
    // Zero leaves the label hidden and untouched until a line is actually dropped.
    m_shownDropped = 0;
}

QString ConsolePage::droppedText() const
{
    // A hidden label gives an empty string even though it may still hold old text.
    return m_dropped->isHidden() ? QString() : m_dropped->text();
}

void ConsolePage::showText(const ConsoleText& text)
{
    const qint64 completed = text.completedCount();
    const QStringList kept = text.lines();
    // The lines completed since the last call, kept or already dropped again.
    const qint64 fresh = completed - m_shownCompleted;
    QScrollBar* bar = m_output->verticalScrollBar();
    // Sampled before the edit, so the view follows new output only when the user was already at
    // the bottom.
    const bool atEnd = bar->value() == bar->maximum();
    // For example, 3 kept lines and 5 fresh ones: some fresh lines are gone, so the view is
    // rebuilt as the 3 kept lines plus the current line, with a joining line end only when there
    // are kept lines.
    if (fresh > kept.size()) {
        // More came than is kept: the page starts again from what is.
        m_output->setPlainText(kept.join(u'\n') + (kept.isEmpty() ? QString() : QStringLiteral("\n"))
                               + text.currentLine());
    } else {
        // The last block is the line that was being written: it is replaced
        // by its final form and the lines completed since.
        QTextCursor cursor(m_output->document());
        // Together with the next move this selects the last block, which held the current line at
        // the previous call.
        cursor.movePosition(QTextCursor::End);
        cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
        QString added;
        // For example, kept [a, b, c], fresh 2 and current line "x" give "b\nc\nx" in place of the
        // old last block; with fresh 0 only the current line is written.
        for (qsizetype i = kept.size() - fresh; i < kept.size(); ++i) {
            added += kept[i];
            added += u'\n';
        }
        added += text.currentLine();
        // An unchanged last block is left as it is, so a call that brings nothing new edits
        // nothing.
        if (cursor.selectedText() != added)
            cursor.insertText(added);
        // The text drops old lines by their characters too (a program that
        // writes long lines): the page holds no more than the text keeps.
        const int excess = m_output->document()->blockCount() - int(kept.size()) - 1;
        if (excess > 0) {
            QTextCursor top(m_output->document());
            // Moving by whole blocks from the document start selects the first `excess` blocks
            // with their line ends, so no empty block is left behind.
            top.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, excess);
            top.removeSelectedText();
        }
    }
    m_shownCompleted = completed;
    if (text.droppedCount() != m_shownDropped) {
        m_shownDropped = text.droppedCount();
        const QString count = QString::number(m_shownDropped);
        // When formatText gives no result for the pattern, the bare number is shown.
        m_dropped->setText(formatText(m_droppedPattern, {count}).value_or(count));
        m_dropped->setVisible(m_shownDropped > 0);
    }
    if (atEnd)
        bar->setValue(bar->maximum());
}

void ConsolePage::setRunning(bool running)
{
    m_input->setEnabled(running);
    m_stop->setEnabled(running);
    if (running)
        m_input->setFocus();
}

bool ConsolePage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_input && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The modifiers must be exactly Control, so Ctrl+Shift+D reaches the line edit as usual.
        if (key->key() == Qt::Key_D && key->modifiers() == Qt::ControlModifier) {
            const QString pending = m_input->text();
            m_input->clear();
            emit inputEnded(pending);
            // The event is consumed, so the line edit never handles this key.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
