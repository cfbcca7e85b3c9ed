// The "Débogage" page of the results pane: the variables of the frame shown
// (records and arrays expandable, values changed since the last stop in
// another colour), the watch expressions with an entry line to add one, and
// the call stack. A passive widget: the debug controller fills it and
// follows its signals; the main window only puts it into the results pane.
#pragma once

#include "debug/VariableRow.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

class QAction;
class QLabel;
class QLineEdit;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class TextTable;

// One frame of the call stack as the page lists it.
struct StackRow {
    QString routine;
    QString file; // file name without its folder; empty in the run-time library
    int line = 0;
    friend bool operator==(const StackRow&, const StackRow&) = default;
};

class DebugView : public QWidget {
    Q_OBJECT
public:
    explicit DebugView(QWidget* parent = nullptr);

    // The headers and the entry line's hint in the language in force.
    void applyTexts(const TextTable& texts);

    // Replaces the rows; what the user had expanded stays expanded.
    void setVariables(const QList<VariableRow>& rows);
    void setWatches(const QList<VariableRow>& rows);
    // The frames, innermost first; `current` is the one whose variables show.
    void setFrames(const QList<StackRow>& frames, int current);
    // Marks the frame at `current` as the one whose variables show.
    void setCurrentFrame(int current);
    // Why the program stands where it stands (a run-time error and its
    // meaning), above the lists; empty hides it.
    void setStopReason(const QString& text);
    // The program is gone: no variables, no stack and no reason; the
    // watches stay without values.
    void clearRun(const QStringList& watchExpressions);

    QTreeWidget* variables() const { return m_variables; }
    QTreeWidget* watches() const { return m_watches; }
    QTreeWidget* callStack() const { return m_stack; }
    QLineEdit* watchEntry() const { return m_watchEntry; }

signals:
    void watchAdded(const QString& expression);
    void watchRemoved(int index);
    // A frame of the stack chosen (double-click or Enter), by its position.
    void frameActivated(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillTree(QTreeWidget* tree, const QList<VariableRow>& rows, QSet<QString>& expanded);
    void addRow(QTreeWidget* tree, QTreeWidgetItem* parent, const VariableRow& row, const QString& path,
                const QSet<QString>& expanded);
    void removeSelectedWatch();

    QLabel* m_stopReason = nullptr;
    QSplitter* m_splitter = nullptr;
    QTreeWidget* m_variables = nullptr;
    QTreeWidget* m_watches = nullptr;
    QLineEdit* m_watchEntry = nullptr;
    QAction* m_removeWatch = nullptr;
    QTreeWidget* m_stack = nullptr;
    // Paths ("GREC/X") of the rows the user expanded, kept across stops.
    QSet<QString> m_expandedVariables;
    QSet<QString> m_expandedWatches;
    bool m_filling = false;
};
