// One row of the variables or the watches of the "Débogage" page: what the
// variable reader makes of a value and the page shows.
#pragma once

#include <QList>
#include <QString>

// A value, its parts below it.
struct VariableRow {
    QString name;
    QString value;
    QString type;
    bool changed = false; // differs from the value shown at the last stop
    bool failed = false;  // `value` is gdb's reason for having none
    QList<VariableRow> children;

    // Not defaulted: QList's comparison cannot see through a type that holds
    // a list of itself.
    friend bool operator==(const VariableRow& a, const VariableRow& b)
    {
        return a.name == b.name && a.value == b.value && a.type == b.type && a.changed == b.changed
            && a.failed == b.failed && a.children == b.children;
    }
};
