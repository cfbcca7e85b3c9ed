// The regular-expression engine: PCRE2 over the snapshot's UTF-8 bytes, in
// its own syntax, with Unicode properties, "^" and "$" at every line start
// and end (CR LF, LF or CR), case folded unless match case is asked for. It
// ignores whole words.
//
// The subject is the whole text (or the selection), so "\A", "\z" and
// look-behind see its real edges wherever a search starts. An occurrence
// never spans a line break: at the end of every match the library asks the
// engine, which refuses one that holds a break, and the library goes on with
// the next way to match, as if the break were not there to be taken. When the
// library gives up on a start (too much backtracking), the search goes on
// line by line past that line, which it notes as skipped.
#pragma once

#include "search/SearchEngine.h"

#include <variant>
#include <vector>

struct pcre2_real_code_8;
struct pcre2_real_match_data_8;
struct pcre2_real_match_context_8;
struct pcre2_real_jit_stack_8;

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
    QByteArray expand(const QByteArray& text, const OccurrenceGroups& groups) const;

private:
    std::vector<std::variant<QByteArray, int>> m_pieces; // literal UTF-8 bytes or a group number
};

class RegexSearch : public SearchEngine {
public:
    RegexSearch(const SearchRequest& request, QByteArray text, TextRange subject);
    ~RegexSearch() override;

    bool isValid() const { return m_code != nullptr; }
    // For an invalid expression: what is wrong with it, and where.
    PatternError error() const { return m_error; }

    QByteArray replacementFor(const Occurrence& occurrence) const override;

protected:
    std::optional<Occurrence> findFirst(qsizetype from, qsizetype startLimit) override;

private:
    // One call of the library over the subject up to `subjectEnd` (its end
    // when -1): the PCRE2 result code, with the match (if any) in m_matchData.
    int match(qsizetype from, qsizetype startLimit, qsizetype subjectEnd = -1);
    std::optional<Occurrence> occurrence() const;
    // After the library gave up somewhere at or after `from`: the search line
    // by line, skipping each line it gives up on.
    std::optional<Occurrence> findLineByLine(qsizetype from, qsizetype startLimit);

    struct Free {
        void operator()(pcre2_real_code_8* code) const;
        void operator()(pcre2_real_match_data_8* data) const;
        void operator()(pcre2_real_match_context_8* context) const;
        void operator()(pcre2_real_jit_stack_8* stack) const;
    };
    std::unique_ptr<pcre2_real_code_8, Free> m_code;
    // The same, trying every start position (see match()).
    std::unique_ptr<pcre2_real_code_8, Free> m_everyStartCode;
    bool m_refused = false; // the last call of the library refused a match
    int m_restGivenUp = 0;  // times the library gave up on the rest of the text
    bool lineByLineOnly() const { return m_restGivenUp >= 2; }
    std::unique_ptr<pcre2_real_match_data_8, Free> m_matchData;
    std::unique_ptr<pcre2_real_match_context_8, Free> m_matchContext;
    std::unique_ptr<pcre2_real_jit_stack_8, Free> m_jitStack;
    int m_groupCount = 0;
    RegexReplacement m_replacement;
    bool m_searchable = false;
    PatternError m_error;
};
