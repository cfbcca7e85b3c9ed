// The two search engines behind one interface, as plain code over a text
// snapshot (the editor's UTF-8 bytes) with no widget: PlainSearch finds the
// text as typed, RegexSearch a regular expression. Positions are byte offsets
// into the snapshot; an occurrence never spans a line break.
//
// A search sees a subject: the whole text, or the selection when the search
// is limited to it. A regular expression takes the subject as its own ("\A",
// "\z" and look-behind stop at its edges); plain text is found within it.
//
// Every search is linear in the text it passes over: a forward search reads
// from its start to the occurrence, a backward one reads blocks of lines from
// its end, and a run of backward searches (a backward replace run) reads each
// block once.
#pragma once

#include "pascal/TextChange.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVarLengthArray>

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

// Regular expressions: the range of each group, group 0 first (the whole
// occurrence); a group that took no part is {-1, -1}. Held in place for a few
// groups: a replace all makes hundreds of thousands of occurrences.
using OccurrenceGroups = QVarLengthArray<TextRange, 4>;

struct Occurrence {
    TextRange range;
    OccurrenceGroups groups; // regular expressions only
};

// Why a regular expression cannot be used.
struct PatternError {
    QString reason;       // the expression library's own words
    qsizetype column = 0; // 1-based character of the pattern where it stopped
};

class SearchEngine {
public:
    // The engine for `request` over `subject` of `text` (the whole text when
    // `subject` is not given), or nullptr with `error` set when the pattern
    // cannot be used (an invalid regular expression).
    static std::unique_ptr<SearchEngine> create(const SearchRequest& request, QByteArray text, PatternError* error);
    static std::unique_ptr<SearchEngine> create(const SearchRequest& request, QByteArray text, TextRange subject,
                                                PatternError* error);

    virtual ~SearchEngine() = default;
    SearchEngine(const SearchEngine&) = delete;
    SearchEngine& operator=(const SearchEngine&) = delete;

    const QByteArray& text() const { return m_text; }
    TextRange subject() const { return m_subject; }

    // The occurrences of the subject in order, as a forward walk finds them:
    // after an occurrence the next one is looked for from its end, or one
    // character further after an empty one, and an empty occurrence right
    // where the one before it ended is not one ("x*" over "xa" gives two, not
    // three), so none is reached twice.
    struct Walk {
        qsizetype from = 0;      // where the next occurrence is looked for
        qsizetype touching = -1; // where the last non-empty occurrence ended
    };
    Walk walkFrom(qsizetype position) const { return Walk{position, -1}; }
    std::optional<Occurrence> walkNext(Walk& walk);

    // Forward: the occurrence that starts first at or after range.start and
    // ends by range.end. Backward: the last occurrence of the walk over the
    // subject from its start that ends by range.end and starts at or after
    // range.start, so that a backward run meets the occurrences of a forward
    // one in reverse order. An empty pattern has none. An empty occurrence (a
    // regular expression such as "^") may sit at range.end.
    std::optional<Occurrence> findNext(TextRange range, SearchDirection direction);

    // The bytes that take the place of `occurrence`: the replacement text as
    // it stands for plain text; for a regular expression with "$n", "${n}",
    // "$0" and "$&" expanded and a backslash taking the next character
    // literally.
    virtual QByteArray replacementFor(const Occurrence& occurrence) const = 0;

    // The lines (0-based, in text order) that searches so far had to pass
    // over because the expression was too complex to search them: the
    // expression library gave up there. Always empty for plain text.
    const QList<int>& skippedLines() const { return m_skippedLines; }

protected:
    SearchEngine(QByteArray text, TextRange subject);

    // The occurrence that starts first among those starting in [from,
    // startLimit] (subject.start <= from <= startLimit <= subject.end); it
    // may run on to the subject's end.
    virtual std::optional<Occurrence> findFirst(qsizetype from, qsizetype startLimit) = 0;
    // Notes that the line holding `position` could not be searched.
    void skipLineAt(qsizetype position);

    QByteArray m_text;
    TextRange m_subject;

private:
    // The walk's next occurrence among those starting by `startLimit`.
    std::optional<Occurrence> walkWithin(Walk& walk, qsizetype startLimit);
    std::optional<Occurrence> findForward(TextRange range);
    std::optional<Occurrence> findBackward(TextRange range);

    // The occurrences of the walk from a line start (or the subject's start)
    // that start by `end`: the walk is the same from any line start as from
    // the subject's start, since no occurrence spans a line break. A backward
    // search keeps the last block it read for the next one.
    struct Block {
        qsizetype start = -1;
        qsizetype end = -1;
        QList<Occurrence> occurrences;
        qsizetype lastAnswer = -1; // the index of the occurrence found last
    };
    void readBlock(qsizetype start, qsizetype end);

    Block m_block;
    QList<int> m_skippedLines;
};
