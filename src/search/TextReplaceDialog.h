// The replace dialog: the search dialog with a replacement field and its
// history, laid out a little larger. Same lifetime and rules as the search
// dialog; OK moves the search text, then the replacement, to the top of
// their histories.
#pragma once

#include "search/TextSearchDialog.h"

class TTextReplaceDialog : public TTextSearchDialog {
    Q_OBJECT
public:
    TTextReplaceDialog(const TextTable& texts, QWidget* parent = nullptr);

    QString ReplaceText() const;
    void setReplaceText(const QString& text);
    QString ReplaceHistory() const;
    void setReplaceHistory(const QString& history);

protected:
    void FormShow() override;
    void FormCloseQuery() override;

private:
    QLabel* m_label2 = nullptr;
    QComboBox* m_cbReplaceText = nullptr;
};
