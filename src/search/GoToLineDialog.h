// The go-to-line dialog: one field for a line number between 1 and the
// document's line count, which the dialog shows. OK with anything else keeps
// the dialog open with a message that says what is expected.
#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class TextTable;

// The line `text` names in a document of `lineCount` lines: decimal digits,
// blanks around them allowed, from 1 to `lineCount`; nothing otherwise.
std::optional<int> lineNumberFrom(const QString& text, int lineCount);

class TGoToLineDialog : public QDialog {
    Q_OBJECT
public:
    // The field starts with `currentLine`, selected.
    TGoToLineDialog(int lineCount, int currentLine, const TextTable& texts, QWidget* parent = nullptr);

    // The line chosen; valid once the dialog was accepted.
    int lineNumber() const { return m_lineNumber; }

public slots:
    void accept() override;

private:
    int m_lineCount;
    int m_lineNumber = 0;
    QString m_errorText;
    QLineEdit* m_field = nullptr;
    QLabel* m_error = nullptr;
};
