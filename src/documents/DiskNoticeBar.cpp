/*
 * Builds the notice bar: a word-wrapped plain-text label and two buttons in one row, coloured by a
 * style sheet, with the clicks passed on as the bar's own signals. Setting a notice also names the
 * bar for accessibility, and each showing raises an alert for screen readers.
 */
#include "documents/DiskNoticeBar.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// The pale yellow of information bars, with a darker line below.
const QColor Background(255, 244, 196);
const QColor Border(214, 190, 110);

} // namespace

DiskNoticeBar::DiskNoticeBar(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("DiskNotice"));
    // The selectors name the class, so the colours reach the bar and its direct child labels only.
    setStyleSheet(QStringLiteral("DiskNoticeBar { background: %1; border: none; border-bottom: 1px solid %2; }"
                                 "DiskNoticeBar > QLabel { color: black; }")
                      .arg(Background.name(), Border.name()));

    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("DiskNoticeText"));
    // Plain text, so a file name holding markup characters shows as written.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_action = new QPushButton(this);
    m_action->setObjectName(QStringLiteral("DiskNoticeAction"));
    m_ignore = new QPushButton(this);
    m_ignore->setObjectName(QStringLiteral("DiskNoticeIgnore"));
    for (QPushButton* button : {m_action, m_ignore})
        button->setAutoDefault(false);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 3, 4, 3);
    row->setSpacing(6);
    row->addWidget(m_text, 1);
    row->addWidget(m_action);
    row->addWidget(m_ignore);

    connect(m_action, &QPushButton::clicked, this, &DiskNoticeBar::actionClicked);
    connect(m_ignore, &QPushButton::clicked, this, &DiskNoticeBar::ignoreClicked);
}

void DiskNoticeBar::setNotice(const QString& message, const QString& actionCaption, const QString& ignoreCaption)
{
    m_text->setText(message);
    m_action->setText(actionCaption);
    m_ignore->setText(ignoreCaption);
    setAccessibleName(message);
    // A notice replaced while the bar is already visible raises no show event, so the alert is
    // sent by hand; the null event skips the base handler.
    if (isVisible())
        showEvent(nullptr);
}

QString DiskNoticeBar::message() const
{
    return m_text->text();
}

void DiskNoticeBar::showEvent(QShowEvent* event)
{
    if (event)
        QFrame::showEvent(event);
    // A screen reader says the message as it appears, as it would a
    // message box's, without taking the focus from the editor.
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}
