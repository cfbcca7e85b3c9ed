// Names as the program's source spells them. gdb gives routines and
// variables in upper case ("SQUARE", "GINT") and the program's body as
// "main"; the pages show them as the user wrote them ("Square", "gInt", the
// program's own name). Comments and strings are not read as names.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class SourceNames {
public:
    SourceNames() = default;
    // `source` is the file's text (UTF-8).
    explicit SourceNames(const QByteArray& source);

    // The name after "program"; empty for a unit or a program without one.
    QString programName() const { return m_programName; }
    // The routine `gdbName` as its header spells it, with its class for a
    // method ("TFoo.Run" for "RUN"); `gdbName` itself when no header has it.
    QString routine(const QString& gdbName) const;
    // The first spelling of the name `gdbName` in the source; `gdbName`
    // itself when the source never spells it.
    QString identifier(const QString& gdbName) const;
    // `gdbNames` in the order the source first names them; names it never
    // spells come last, in their given order.
    QStringList inSourceOrder(const QStringList& gdbNames) const;

private:
    QString m_programName;
    // Upper-case name -> first spelling and its place.
    QHash<QString, std::pair<QString, qsizetype>> m_identifiers;
    // Upper-case last part of a routine header -> the header's name.
    QHash<QString, QString> m_routines;
};
