// Code templates: short words that expand into the constructs a learner
// types all day. The table is a plain text file the user may edit: each
// template starts with a line "[word]" and its text runs to the next such
// line, "|" marking where the caret goes; whatever comes before the first
// "[word]" line is commentary. The built-in table is the default, and the
// text of the file written when the user has none.
#pragma once

#include "pascal/TextChange.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <string_view>

namespace CodeTemplates {

struct Template {
    QString word; // as written in the table; matched without regard to case
    QString text; // lines joined by "\n", "|" once at most
};

// The built-in table, in the file's own format.
QString builtInTable();

// The templates of a table's text, in order; a later template of the same
// word replaces an earlier one. Lines may end with "\r\n".
QList<Template> parse(const QString& table);

struct Expansion {
    TextChange change;   // the word replaced by the template's text
    qsizetype caret = 0; // where the caret goes after the change
};

// The expansion of the word that ends at `caret` in `text` (UTF-8): the
// template's lines after the first take the indentation of the caret's
// line. Nothing when no word ends there or no template has that word.
std::optional<Expansion> expand(const QList<Template>& templates, std::string_view text, qsizetype caret);

} // namespace CodeTemplates
