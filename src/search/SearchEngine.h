// The two search engines behind one interface, as plain code over a text
// snapshot (the editor's UTF-8 bytes) with no widget: PlainSearch finds the
// text as typed, RegexSearch a regular expression. Positions are byte offsets
// into the snapshot; an occurrence never spans a line break.
#pragma once

#include "documents/TextChange.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

enum class SearchDirection { Forward, Backward };

// What to look for and what to put in its place.
struct SearchRequest {
    QString pattern;
    QString replacement;
    bool caseSensitive = false;
    bool wholeWords = false; // the regular-expression engine ignores it
    bool regularExpression = false;
};

struct Occurrence {
    TextRange range;
    // Regular expressions: the range of each group, group 0 first (the
    // whole occurrence); a group that took no part is {-1, -1}.
    QList<TextRange> groups;
};

class SearchEngine {
public:
    // The engine for `request` over `text`, or nullptr with `errorText` set
    // when the pattern cannot be used (an invalid regular expression: the
    // text names the pattern and what is wrong with it).
    static std::unique_ptr<SearchEngine> create(const SearchRequest& request, QByteArray text, QString* errorText);

    virtual ~SearchEngine() = default;
    SearchEngine(const SearchEngine&) = delete;
    SearchEngine& operator=(const SearchEngine&) = delete;

    const QByteArray& text() const { return m_text; }

    // The first occurrence that lies wholly within `range` in the walking
    // direction: forward the one that starts first, backward the one that
    // starts last. An empty pattern has none. An empty occurrence (a regular
    // expression such as "^") may sit at range.end.
    std::optional<Occurrence> findNext(TextRange range, SearchDirection direction);

    // The bytes that take the place of `occurrence`: the replacement text as
    // it stands for plain text; for a regular expression with "$n", "${n}",
    // "$0" and "$&" expanded and a backslash taking the next character
    // literally.
    virtual QByteArray replacementFor(const Occurrence& occurrence) const = 0;

protected:
    explicit SearchEngine(QByteArray text)
        : m_text(std::move(text))
    {
    }

    // The occurrence that starts first at or after `from` and ends at or
    // before `to` (from <= to, both character boundaries).
    virtual std::optional<Occurrence> findForward(qsizetype from, qsizetype to) = 0;

    QByteArray m_text;

private:
    std::optional<Occurrence> findBackward(qsizetype from, qsizetype to);
};
