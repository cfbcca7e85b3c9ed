// The regular-expression engine: QRegularExpression (PCRE2 syntax) with
// Unicode properties, "^" and "$" at every line start and end (CR LF, LF or
// CR), case folded unless match case is asked for. It ignores whole words.
//
// The snapshot is decoded to UTF-16 one window of whole lines at a time and
// each window is searched as one subject; a match that runs over a line break
// is tried again within its own line alone, so occurrences never span one.
#pragma once

#include "search/SearchEngine.h"

#include <QRegularExpression>

#include <variant>
#include <vector>

// The replacement text of a regular-expression search, read once: "$n" and
// "${n}" stand for group n, "$0" and "$&" for the whole occurrence, and a
// backslash takes the next character literally. Of the digits after "$" the
// longest run that names an existing group is taken; "$" before anything
// else, and a group the expression does not have, stay as written.
class RegexReplacement {
public:
    RegexReplacement() = default;
    RegexReplacement(const QString& replacement, int groupCount);

    // The replacement for an occurrence of `text` with these group ranges.
    QByteArray expand(const QByteArray& text, const QList<TextRange>& groups) const;

private:
    std::vector<std::variant<QByteArray, int>> m_pieces; // literal UTF-8 bytes or a group number
};

class RegexSearch : public SearchEngine {
public:
    RegexSearch(const SearchRequest& request, QByteArray text);

    bool isValid() const { return m_valid; }
    // For an invalid expression: the pattern and what is wrong with it.
    QString errorText() const { return m_errorText; }

    QByteArray replacementFor(const Occurrence& occurrence) const override;

protected:
    std::optional<Occurrence> findForward(qsizetype from, qsizetype to) override;

private:
    // Whole lines of the snapshot decoded to UTF-16, with the points where
    // byte and UTF-16 offsets stop running in step (after each non-ASCII
    // character).
    struct Window {
        qsizetype start = -1; // byte offsets of the lines held
        qsizetype end = -1;
        QString text;
        struct Anchor {
            qsizetype utf16;
            qsizetype byte;
        };
        std::vector<Anchor> anchors;

        qsizetype byteAt(qsizetype utf16) const;
        qsizetype utf16At(qsizetype byte) const;
    };

    void ensureWindow(qsizetype pos, qsizetype to);
    Occurrence occurrenceOf(const QRegularExpressionMatch& match, qsizetype utf16Base) const;

    QRegularExpression m_regex;
    RegexReplacement m_replacement;
    bool m_searchable = false;
    bool m_valid = false;
    QString m_errorText;
    Window m_window;
};
