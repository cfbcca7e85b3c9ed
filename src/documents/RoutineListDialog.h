// The list of a document's routines (PascalSymbols::routines), nested ones
// indented under their parent, filtered as the user types: the field keeps
// the keyboard, Up and Down move in the list, Enter or a double click picks
// the routine selected.
#pragma once

#include "pascal/PascalSymbols.h"

#include <QDialog>

#include <vector>

class QLineEdit;
class QListWidget;
class TextTable;

class RoutineListDialog : public QDialog {
    Q_OBJECT
public:
    RoutineListDialog(std::vector<PascalSymbols::Routine> routines, const TextTable& texts, QWidget* parent = nullptr);

    // The routine picked, -1 when none; valid once the dialog was accepted.
    int chosen() const { return m_chosen; }
    // The routines the filter leaves, as listed.
    QStringList listed() const;

    // The words of `filter` that each must appear in a routine's name
    // (without regard to case) for it to stay listed.
    static bool matches(const QString& name, const QString& filter);

public slots:
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill();

    std::vector<PascalSymbols::Routine> m_routines;
    std::vector<int> m_rows; // the routine of each row listed
    int m_chosen = -1;
    QLineEdit* m_filter = nullptr;
    QListWidget* m_list = nullptr;
};
