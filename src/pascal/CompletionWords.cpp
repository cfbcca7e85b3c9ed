/*
 * Gathers the distinct identifiers of a text and filters them, together with the reserved words,
 * by a typed prefix. For Pascal, identifiers styles the text with PascalTokenizer and takes the
 * runs styled Identifier; for C syntax it takes runs of word bytes that do not start with a digit.
 * A WordSet keeps the first spelling of each word in order of appearance, comparing without case.
 * candidates merges those words with reservedWords() into one list, sorted without regard to case.
 */
#include "pascal/CompletionWords.h"

#include "pascal/PascalTokenizer.h"

#include <QMap>

#include <memory>
#include <unordered_set>

namespace CompletionWords {

namespace {

bool isWordByte(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

unsigned char lower(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? c | 0x20 : c;
}

// Lower-cases each byte before mixing it in, so spellings that differ only in ASCII case hash
// alike, as CaselessEqual requires.
struct CaselessHash {
    std::size_t operator()(std::string_view word) const
    {
        std::size_t hash = 14695981039346656037u;
        for (const char c : word)
            hash = (hash ^ lower(static_cast<unsigned char>(c))) * 1099511628211u;
        return hash;
    }
};

struct CaselessEqual {
    bool operator()(std::string_view a, std::string_view b) const
    {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i])))
                return false;
        return true;
    }
};

class WordSet {
public:
    void add(std::string_view word)
    {
        // Empty words are ignored, and a word seen before in any case keeps its first spelling.
        if (!word.empty() && m_seen.insert(word).second)
            m_words.append(QString::fromLatin1(word.data(), qsizetype(word.size())));
    }
    QStringList take() { return std::move(m_words); }

private:
    // The views point into the text given to identifiers, which outlives the set.
    std::unordered_set<std::string_view, CaselessHash, CaselessEqual> m_seen;
    QStringList m_words;
};

} // namespace

QStringList identifiers(std::string_view text, Syntax syntax, TextRange skip)
{
    WordSet words;
    // True when the run [start, end) overlaps the skipped range; an empty skip range skips
    // nothing.
    auto skipped = [&](std::size_t start, std::size_t end) {
        return qsizetype(start) < skip.end && skip.start < qsizetype(end) && !skip.isEmpty();
    };
    const std::size_t n = text.size();
    if (syntax == Syntax::Pascal) {
        // One style byte per text byte, with the text styled from the tokenizer's Code state.
        const std::unique_ptr<unsigned char[]> styles(new unsigned char[n]);
        PascalTokenizer::style(text, PascalTokenizer::State::Code, styles.get());
        for (std::size_t i = 0; i < n;) {
            if (styles[i] != PascalTokenizer::Identifier) {
                ++i;
                continue;
            }
            std::size_t end = i + 1;
            while (end < n && styles[end] == PascalTokenizer::Identifier)
                ++end;
            // A run may start with "&" for an escaped word; the "&" is left out of the word, but
            // the overlap test uses the whole run.
            const std::size_t start = text[i] == '&' ? i + 1 : i;
            if (!skipped(i, end))
                words.add(text.substr(start, end - start));
            i = end;
        }
        return words.take();
    }
    for (std::size_t i = 0; i < n;) {
        if (!isWordByte(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < n && isWordByte(static_cast<unsigned char>(text[end])))
            ++end;
        // Runs that start with a digit, such as "10" or "0x1F", are numbers and never words.
        const bool number = text[i] >= '0' && text[i] <= '9';
        if (!number && !skipped(i, end))
            words.add(text.substr(i, end - i));
        i = end;
    }
    return words.take();
}

QStringList candidates(const QString& prefix, const QStringList& words, const QStringList& reserved)
{
    // Keyed by lower case, so the first spelling wins and values() comes out in case-insensitive
    // order. Words come before reserved, so a reserved word the text spells "Begin" keeps that
    // spelling.
    QMap<QString, QString> byLowerCase; // sorted, one spelling per word
    for (const QStringList* list : {&words, &reserved}) {
        for (const QString& word : *list) {
            if (!word.startsWith(prefix, Qt::CaseInsensitive))
                continue;
            const QString key = word.toLower();
            if (!byLowerCase.contains(key))
                byLowerCase.insert(key, word);
        }
    }
    return byLowerCase.values();
}

const QStringList& reservedWords()
{
    // Built once on the first call and then shared, in the tokenizer's keyword order.
    static const QStringList words = [] {
        QStringList list;
        for (const std::string_view word : PascalTokenizer::keywords())
            list.append(QString::fromLatin1(word.data(), qsizetype(word.size())));
        return list;
    }();
    return words;
}

} // namespace CompletionWords
