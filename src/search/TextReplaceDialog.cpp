/*
 * Extends the search dialog with a replacement field and its history. The constructor hands a
 * larger client size and its own place table to the base constructor, which builds the shared
 * controls and fits them. The derived part then adds the replacement box and its label, rebuilds
 * the keyboard order with both fields first, and fits again. FormShow and FormCloseQuery run the
 * base step first, so on OK the search text reaches its history before the replacement does.
 */
#include "search/TextReplaceDialog.h"

#include "i18n/TextTable.h"

#include <QComboBox>
#include <QLabel>

namespace {

// Five pixels wider and 30 taller than the search dialog's 326 by 181, which leaves room for the
// replacement row.
constexpr QSize ReplaceClient(331, 211);

constexpr DesignPlace ReplacePlaces[] = {
    {"Label1", QRect(8, 12, 84, 13)},
    {"cbSearchText", QRect(96, 8, 228, 21)},
    {"Label2", QRect(8, 41, 84, 13)},
    {"cbReplaceText", QRect(96, 37, 228, 21)},
    {"gbSearchOptions", QRect(8, 70, 154, 127)},
    {"cbSearchCaseSensitive", QRect(8, 17, 140, 17)},
    {"cbSearchWholeWords", QRect(8, 39, 140, 17)},
    {"cbRegularExpression", QRect(8, 61, 140, 17)},
    {"cbSearchSelectedOnly", QRect(8, 83, 140, 17)},
    {"cbSearchFromCursor", QRect(8, 104, 140, 17)},
    {"rgSearchDirection", QRect(170, 70, 154, 65)},
    {"rgSearchDirectionForward", QRect(8, 18, 140, 17)},
    {"rgSearchDirectionBackward", QRect(8, 40, 140, 17)},
    {"btnOK", QRect(170, 179, 75, 23)},
    {"btnCancel", QRect(249, 179, 75, 23)},
};

} // namespace

TTextReplaceDialog::TTextReplaceDialog(const TextTable& texts, QWidget* parent)
    : TTextSearchDialog(texts, parent, ReplaceClient, ReplacePlaces)
{
    setObjectName(QStringLiteral("TextReplaceDialog"));
    m_label1->setText(QStringLiteral("&Chercher :"));
    // Built by the same helper as the search box, so its list is a history kept only by write and
    // addEditText.
    m_cbReplaceText = SearchHistory::makeBox("cbReplaceText", this);
    m_label2 = new QLabel(QStringLiteral("&Remplacer par:"), this);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_label2->setTextFormat(Qt::PlainText);
    m_label2->setBuddy(m_cbReplaceText);
    setKeyboardOrder({m_cbSearchText, m_cbReplaceText});
    // Runs again because the base constructor fitted before this box and its label existed.
    fitLayout();
}

QString TTextReplaceDialog::ReplaceText() const
{
    return m_cbReplaceText->currentText();
}

void TTextReplaceDialog::setReplaceText(const QString& text)
{
    m_cbReplaceText->setEditText(text);
}

QString TTextReplaceDialog::ReplaceHistory() const
{
    return SearchHistory::read(m_cbReplaceText);
}

void TTextReplaceDialog::setReplaceHistory(const QString& history)
{
    SearchHistory::write(m_cbReplaceText, history);
}

void TTextReplaceDialog::FormShow()
{
    TTextSearchDialog::FormShow();
    // Overrides the base's "Rech" text with the table's "Chercher" entry.
    m_label1->setText(m_texts.value({"Dialog", "Chercher"}));
    m_label2->setText(m_texts.value({"Dialog", "RempPar"}));
}

void TTextReplaceDialog::FormCloseQuery()
{
    TTextSearchDialog::FormCloseQuery();
    // Runs after the base step, so on OK the search history is updated before the replacement
    // history.
    SearchHistory::addEditText(m_cbReplaceText);
}
