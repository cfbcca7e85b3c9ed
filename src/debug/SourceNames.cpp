/*
 * Builds the spelling tables behind SourceNames in one pass over Pascal tokens. The tokenizer
 * styles every byte of the source, and tokensOf groups equally styled bytes into identifier,
 * keyword and operator tokens, dropping everything else. The constructor then walks the tokens
 * once and records three things: each identifier's first spelling and offset, the name after the
 * first "program", and the dotted name after each routine header keyword. Each lookup upper-cases
 * gdb's name and falls back to that name unchanged when the source has no match.
 */
#include "debug/SourceNames.h"

#include "pascal/PascalTokenizer.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

struct Token {
    PascalTokenizer::Style style;
    QString text;
    qsizetype position;
};

// The identifiers, keywords and operators of `source`, in order.
std::vector<Token> tokensOf(const QByteArray& source)
{
    // One style byte per source byte. The tokenizer fills them starting in the plain code state.
    std::vector<unsigned char> styles(std::size_t(source.size()));
    PascalTokenizer::style(std::string_view(source.constData(), std::size_t(source.size())),
                           PascalTokenizer::State::Code, styles.data());
    std::vector<Token> tokens;
    qsizetype i = 0;
    while (i < source.size()) {
        const auto style = PascalTokenizer::Style(styles[std::size_t(i)]);
        qsizetype end = i + 1;
        // Operators are one character each ("." and ";" apart).
        if (style != PascalTokenizer::Operator) {
            while (end < source.size() && styles[std::size_t(end)] == style)
                ++end;
        }
        // Only these three styles are kept. Numbers, strings, comments and blanks are skipped, and
        // i moves past them all the same.
        if (style == PascalTokenizer::Identifier || style == PascalTokenizer::Keyword
            || style == PascalTokenizer::Operator)
            tokens.push_back({style, QString::fromUtf8(source.constData() + i, end - i), i});
        i = end;
    }
    return tokens;
}

bool isKeyword(const Token& token, const char* word)
{
    // Pascal keywords ignore case, so "Procedure" and "PROCEDURE" both match.
    return token.style == PascalTokenizer::Keyword && token.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

} // namespace

SourceNames::SourceNames(const QByteArray& source)
{
    const std::vector<Token> tokens = tokensOf(source);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        if (token.style == PascalTokenizer::Identifier) {
            const QString upper = token.text.toUpper();
            // Only the first occurrence is kept. For "gInt ... GINT", the key "GINT" maps to
            // "gInt" and its offset.
            if (!m_identifiers.contains(upper))
                m_identifiers.insert(upper, {token.text, token.position});
            continue;
        }
        const bool next = i + 1 < tokens.size() && tokens[i + 1].style == PascalTokenizer::Identifier;
        // Only the first "program" that is followed by an identifier sets the name.
        if (isKeyword(token, "program") && next && m_programName.isEmpty()) {
            m_programName = tokens[i + 1].text;
            continue;
        }
        const bool header = isKeyword(token, "procedure") || isKeyword(token, "function")
            || isKeyword(token, "constructor") || isKeyword(token, "destructor");
        if (!header || !next)
            continue;
        // "TFoo.Run": identifiers joined by dots.
        QString name = tokens[i + 1].text;
        std::size_t k = i + 2;
        // Stops at the first token that is not a "." followed by an identifier. For "procedure
        // TFoo.Run;", name becomes "TFoo.Run" and k ends on ";".
        while (k + 1 < tokens.size() && tokens[k].text == QLatin1String(".")
               && tokens[k + 1].style == PascalTokenizer::Identifier) {
            name += u'.' + tokens[k + 1].text;
            k += 2;
        }
        // The key is the last part upper-cased: "TFoo.Run" gives "RUN". A dotted name replaces any
        // earlier entry, so two classes' Run methods leave the later one; a plain name is kept
        // only when the key is new.
        const QString last = name.section(u'.', -1).toUpper();
        // The implementation, with its class, wins over the declaration
        // inside the class.
        if (!m_routines.contains(last) || name.contains(u'.'))
            m_routines.insert(last, name);
    }
}

QString SourceNames::routine(const QString& gdbName) const
{
    // With no matching header, gdbName comes back unchanged, case included.
    return m_routines.value(gdbName.toUpper(), gdbName);
}

QString SourceNames::identifier(const QString& gdbName) const
{
    const auto found = m_identifiers.constFind(gdbName.toUpper());
    // ->first is the spelling; ->second is the offset, which only inSourceOrder uses.
    return found == m_identifiers.constEnd() ? gdbName : found->first;
}

QStringList SourceNames::inSourceOrder(const QStringList& gdbNames) const
{
    QStringList ordered = gdbNames;
    // Names the source never spells sort at the largest position, and stable_sort keeps them last
    // in their given order. If the source spells B before A, the list ["A","X","B"] becomes
    // ["B","A","X"].
    std::stable_sort(ordered.begin(), ordered.end(), [this](const QString& a, const QString& b) {
        const auto positionOf = [this](const QString& name) {
            const auto found = m_identifiers.constFind(name.toUpper());
            return found == m_identifiers.constEnd() ? std::numeric_limits<qsizetype>::max() : found->second;
        };
        return positionOf(a) < positionOf(b);
    });
    return ordered;
}
