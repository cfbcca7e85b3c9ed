// The search dialog: the search text with its history, five option boxes,
// the direction, OK and Cancel. It keeps no state between uses: the search
// controller creates one for each opening, fills it through the accessors,
// runs it modally, reads it back on OK and destroys it. Its texts come from
// section "Dialog" of the text table each time it is shown; OK moves the
// search text to the top of its history.
#pragma once

#include "platform/DialogDesign.h"

#include <QDialog>
#include <QList>

#include <span>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TextTable;

namespace SearchHistory {
// An editable combo box whose list is a history: the dialog keeps the list
// by its own rule, and a typed text stays as typed (no completion).
QComboBox* makeBox(const char* objectName, QWidget* parent);
// How many entries a history hands back.
inline constexpr int Kept = 10;
// The first Kept entries of the combo box's list, in list order, joined by
// CR LF with no break after the last; an empty list gives the empty text.
QString read(const QComboBox* box);
// Replaces the list by the lines of `history` (split at CR LF, LF or CR; a
// final break adds no empty entry); the edit text stays as it was.
void write(QComboBox* box, const QString& history);
// The edit text, when not empty, goes to the top of the list: an entry equal
// to it when letter case is ignored is taken out first.
void addEditText(QComboBox* box);
} // namespace SearchHistory

class TTextSearchDialog : public QDialog {
    Q_OBJECT
public:
    // `texts` belongs to the main window and outlives the dialog.
    TTextSearchDialog(const TextTable& texts, QWidget* parent = nullptr);

    bool Backwards() const;
    void setBackwards(bool backwards);
    bool CaseSensitive() const;
    void setCaseSensitive(bool caseSensitive);
    bool WholeWords() const;
    void setWholeWords(bool wholeWords);
    bool FromCursor() const;
    void setFromCursor(bool fromCursor);
    bool SelectedOnly() const;
    void setSelectedOnly(bool selectedOnly);
    // No writer: the box is clear at every opening.
    bool RegularExpression() const;
    QString SearchText() const;
    void setSearchText(const QString& text);
    QString SearchHistory() const;
    void setSearchHistory(const QString& history);

    // Closes with `result`; OK first updates the histories (FormCloseQuery).
    void done(int result) override;

protected:
    // The replace dialog's layout: the same controls placed otherwise.
    TTextSearchDialog(const TextTable& texts, QWidget* parent, QSize client, std::span<const DesignPlace> places);

    void showEvent(QShowEvent* event) override;
    // Texts from the text table, then the layout fitted to them.
    virtual void FormShow();
    virtual void FormCloseQuery();
    void fitLayout();
    // Keyboard order: `fields`, the check boxes, the direction, OK, Cancel.
    void setKeyboardOrder(const QList<QWidget*>& fields);

    const TextTable& m_texts;
    QLabel* m_label1 = nullptr;
    QComboBox* m_cbSearchText = nullptr;
    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnCancel = nullptr;

private:
    void buildControls();

    QSize m_client;
    std::span<const DesignPlace> m_places;
    QGroupBox* m_gbSearchOptions = nullptr;
    QCheckBox* m_cbSearchCaseSensitive = nullptr;
    QCheckBox* m_cbSearchWholeWords = nullptr;
    QCheckBox* m_cbRegularExpression = nullptr;
    QCheckBox* m_cbSearchSelectedOnly = nullptr;
    QCheckBox* m_cbSearchFromCursor = nullptr;
    QGroupBox* m_rgSearchDirection = nullptr;
    QRadioButton* m_forward = nullptr;
    QRadioButton* m_backward = nullptr;
};
