/*
 * Asks for a line number between 1 and the document's line count, starting with the current line
 * selected. accept checks the entry through lineNumberFrom: a bad entry shows a red message under
 * the field and keeps the dialog open with the text selected, while a good one is stored in
 * m_lineNumber before the dialog closes. Any edit hides the message again.
 */
#include "search/GoToLineDialog.h"

#include "i18n/TextTable.h"
#include "platform/DialogDesign.h"
#include "search/SearchMessages.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Only plain digits after trimming count. For example, with 100 lines " 42 " gives 42, while "0",
// "101", "+5" and a number too large for int give nullopt.
std::optional<int> lineNumberFrom(const QString& text, int lineCount)
{
    const QString digits = text.trimmed();
    if (digits.isEmpty())
        return std::nullopt;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const int line = digits.toInt(&ok);
    if (!ok || line < 1 || line > lineCount)
        return std::nullopt;
    return line;
}

TGoToLineDialog::TGoToLineDialog(int lineCount, int currentLine, const TextTable& texts, QWidget* parent)
    : QDialog(parent)
    , m_lineCount(lineCount)
{
    setObjectName(QStringLiteral("GoToLineDialog"));
    setWindowTitle(texts.value({"Dialog", "allerligne_tit"}));
    setFont(DialogDesign::dialogFont());
    const QString count = QString::number(lineCount);

    auto* label = new QLabel(searchMessage(texts, {"Dialog", "allerligne_lab"}, {count}), this);
    label->setObjectName(QStringLiteral("lbLine"));
    m_field = new QLineEdit(QString::number(currentLine), this);
    m_field->setObjectName(QStringLiteral("edLine"));
    m_field->selectAll();
    label->setBuddy(m_field);
    // Built once, because the line count stays the same for the dialog's whole life.
    m_errorText = searchMessage(texts, {"Dialog", "allerligne_err"}, {count});
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("lbError"));
    m_error->setWordWrap(true);
    QPalette palette = m_error->palette();
    palette.setColor(QPalette::WindowText, QColor(180, 0, 0));
    m_error->setPalette(palette);
    m_error->hide();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The buttons speak the language of the program's other dialogs.
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    buttons->button(QDialogButtonBox::Ok)->setText(texts.value({"Dialog", "Ok"}));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    buttons->button(QDialogButtonBox::Cancel)->setText(texts.value({"Dialog", "Annuler"}));
    // OK goes through the overridden accept, which validates before closing.
    connect(buttons, &QDialogButtonBox::accepted, this, &TGoToLineDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TGoToLineDialog::reject);
    // A new attempt clears the message about the last one.
    connect(m_field, &QLineEdit::textEdited, m_error, &QWidget::hide);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_field);
    layout->addWidget(m_error);
    layout->addWidget(buttons);
    // The dialog keeps the layout's size and grows when the error message is shown.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_field->setMinimumWidth(240);
}

void TGoToLineDialog::accept()
{
    const std::optional<int> line = lineNumberFrom(m_field->text(), m_lineCount);
    if (!line) {
        m_error->setText(m_errorText);
        m_error->show();
        m_field->setFocus();
        m_field->selectAll();
        return;
    }
    m_lineNumber = *line;
    QDialog::accept();
}

#include "moc_GoToLineDialog.cpp"
