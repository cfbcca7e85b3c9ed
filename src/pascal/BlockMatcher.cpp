/*
 * Finds the partner of the Pascal keyword or bracket at a caret. Matcher::at picks a keyword token
 * touching the caret, or a bracket styled as an operator, and sends it to one search. closerOf
 * walks forward and openerOf walks back by block depth. withinBranch and pairInBranch rescan a
 * conditional branch on its own when the word lies in a skipped part. matchBracket counts brackets
 * of one kind. Each search gives up after lineLimit lines from its start. The source supplies line
 * text, styles, start states and minimum depths; PlainBlockSource computes them all in advance for
 * one string.
 */
#include "pascal/BlockMatcher.h"

#include "pascal/PascalTokenizer.h"

#include <algorithm>
#include <cstdlib>

using namespace PascalBlocks;

namespace {

using Style = PascalTokenizer::Style;

// ASCII letters, digits and underscore only.
bool isWordByte(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

struct LineTokens {
    qsizetype start = 0; // the line's first position
    std::vector<Token> tokens;
};

// Rescans the line from its stored start state, so token depths and effects match the line's place
// in the text.
LineTokens scanTokens(BlockSource& source, int line)
{
    LineTokens result;
    result.start = source.lineStart(line);
    const BlockSource::Line text = source.line(line);
    scanLine(text.text, text.styles, source.stateAt(line), &result.tokens);
    return result;
}

// Token offsets are relative to the line; adding the line's start gives positions in the whole
// text.
TextRange spanOf(const LineTokens& line, const Token& token)
{
    const qsizetype start = line.start + qsizetype(token.offset);
    return TextRange{start, start + qsizetype(token.length)};
}

class Matcher {
public:
    Matcher(BlockSource& source, int lineLimit)
        : m_source(source)
        , m_limit(lineLimit)
    {
    }

    std::optional<BlockPair> at(qsizetype caret)
    {
        // A negative caret or an empty source has nothing to match.
        if (caret < 0 || m_source.lineCount() == 0)
            return std::nullopt;
        const int line = m_source.lineOf(caret);
        if (!m_source.prepare(line))
            return std::nullopt;
        const qsizetype start = m_source.lineStart(line);
        const BlockSource::Line text = m_source.line(line);
        const auto offset = std::size_t(caret - start);
        // A caret past the line's end, break included, matches nothing.
        if (offset > text.text.size())
            return std::nullopt;

        // A keyword takes precedence; brackets are tried only when no keyword token starts where
        // wordAt found one.
        if (const std::optional<std::size_t> word = wordAt(text, offset)) {
            LineTokens tokens = scanTokens(m_source, line);
            for (std::size_t t = 0; t < tokens.tokens.size(); ++t) {
                // The token must start exactly at the word's first byte and be a block word;
                // otherwise the bracket test below runs.
                if (tokens.tokens[t].offset == *word && tokens.tokens[t].word != Word::None)
                    return matchWord(line, tokens, t);
            }
        }
        // Fetched again: the scan above may have read the line anew.
        const BlockSource::Line again = m_source.line(line);
        auto bracketAt = [&](std::size_t at) -> char {
            // Only brackets styled as operators count, so brackets inside strings or comments are
            // ignored.
            if (at >= again.text.size() || again.styles[at] != Style::Operator)
                return 0;
            const char c = again.text[at];
            return c == '(' || c == ')' || c == '[' || c == ']' ? c : 0;
        };
        // The bracket after the caret wins over the one before it.
        if (const char after = bracketAt(offset))
            return matchBracket(line, caret, after);
        if (offset > 0) {
            if (const char before = bracketAt(offset - 1))
                return matchBracket(line, caret - 1, before);
        }
        return std::nullopt;
    }

private:
    // The start of the keyword the caret touches on the line.
    static std::optional<std::size_t> wordAt(const BlockSource::Line& text, std::size_t offset)
    {
        const std::size_t n = text.text.size();
        auto isKeyword = [&](std::size_t i) {
            return i < n && text.styles[i] == Style::Keyword && isWordByte(static_cast<unsigned char>(text.text[i]));
        };
        std::size_t i = 0;
        // Touching includes the position just after the word: for "begin" at offsets 4 to 8, a
        // caret at 9 tests 8, which is a keyword byte, and then walks back to 4.
        if (isKeyword(offset))
            i = offset;
        else if (offset > 0 && isKeyword(offset - 1))
            i = offset - 1;
        else
            return std::nullopt;
        while (i > 0 && isKeyword(i - 1))
            --i;
        return i;
    }

    std::optional<BlockPair> matchWord(int line, const LineTokens& tokens, std::size_t index)
    {
        const Token& token = tokens.tokens[index];
        const TextRange here = spanOf(tokens, token);
        std::optional<TextRange> other;
        switch (token.effect) {
        case Effect::Open:
            other = closerOf(line, tokens, index);
            break;
        case Effect::Close:
            other = openerOf(line, tokens, index);
            break;
        // A word in a conditional branch that the scan skipped; its partner is sought inside that
        // branch alone.
        case Effect::Skipped:
            other = withinBranch(line, here.start, token.word);
            break;
        // Inert words have no partner.
        case Effect::Inert:
            break;
        }
        if (!other)
            return std::nullopt;
        return BlockPair{here, *other};
    }

    // The first `end` (or `until`) after the opener that brings the depth
    // back to what it was before it.
    std::optional<TextRange> closerOf(int line, const LineTokens& tokens, std::size_t index)
    {
        const Token& opener = tokens.tokens[index];
        const std::uint8_t outer = opener.depthBefore;
        if (opener.depthAfter != outer + 1)
            return std::nullopt; // the depth is saturated: no reliable count
        auto closerIn = [&](const LineTokens& in, std::size_t from) -> std::optional<TextRange> {
            for (std::size_t t = from; t < in.tokens.size(); ++t) {
                const Token& token = in.tokens[t];
                // The first closer back at the opener's depth is the only candidate; if it does
                // not close this opener's word there is no match, and the search does not go
                // further.
                if (token.effect == Effect::Close && token.depthBefore == outer + 1) {
                    if (!closes(token.word, opener.word))
                        return std::nullopt;
                    return spanOf(in, token);
                }
            }
            return std::nullopt;
        };
        // The opener's own line is searched first, after the opener.
        for (std::size_t t = index + 1; t < tokens.tokens.size(); ++t) {
            const Token& token = tokens.tokens[t];
            if (token.effect == Effect::Close && token.depthBefore == outer + 1)
                return closerIn(tokens, t);
        }
        const int lines = m_source.lineCount();
        // Looks at no more than m_limit lines after the opener's line.
        for (int next = line + 1; next < lines && next - line <= m_limit; ++next) {
            if (!m_source.prepare(next))
                return std::nullopt;
            // A line whose minimum depth stays above the opener's outer depth cannot hold the
            // closer, so it is skipped without a scan.
            if (m_source.minDepth(next) > outer)
                continue;
            // The first line that drops to the outer depth holds the closer, so only this line is
            // scanned.
            return closerIn(scanTokens(m_source, next), 0);
        }
        return std::nullopt;
    }

    // The last opener before the closer that raised the depth to what it is
    // just before it.
    std::optional<TextRange> openerOf(int line, const LineTokens& tokens, std::size_t index)
    {
        const Token& closer = tokens.tokens[index];
        if (closer.depthBefore == 0)
            return std::nullopt; // closes nothing
        const std::uint8_t outer = closer.depthBefore - 1;
        auto openerIn = [&](const LineTokens& in, std::size_t end) -> std::optional<TextRange> {
            // Searches backward from just before `end` for the latest opener at the outer depth.
            for (std::size_t t = end; t-- > 0;) {
                const Token& token = in.tokens[t];
                if (token.effect == Effect::Open && token.depthBefore == outer) {
                    if (!closes(closer.word, token.word))
                        return std::nullopt;
                    return spanOf(in, token);
                }
            }
            return std::nullopt;
        };
        for (std::size_t t = index; t-- > 0;) {
            const Token& token = tokens.tokens[t];
            if (token.effect == Effect::Open && token.depthBefore == outer)
                return openerIn(tokens, t + 1);
        }
        // Earlier lines, nearest first; the first whose depth reaches down to the outer depth is
        // scanned from its end back.
        for (int previous = line - 1; previous >= 0 && line - previous <= m_limit; --previous) {
            if (m_source.minDepth(previous) > outer)
                continue;
            const LineTokens in = scanTokens(m_source, previous);
            return openerIn(in, in.tokens.size());
        }
        return std::nullopt;
    }

    // A word in a branch that does not count: matched within its own branch,
    // read from the branch's start as if it counted, up to its end.
    std::optional<TextRange> withinBranch(int line, qsizetype wordStart, Word word)
    {
        // The line on which the skipping began.
        int first = line;
        // Steps back while the line starts inside a skipped part, and gives up once that reaches
        // m_limit lines.
        while (first > 0 && m_source.stateAt(first).skip > 0) {
            if (line - first >= m_limit)
                return std::nullopt;
            --first;
        }
        // The innermost branch holding the word starts after the last
        // directive before it that opens a branch at the word's nesting.
        std::vector<qsizetype> branchStarts;
        // Tokens are read from that line to the word's line, stopping at the word.
        for (int at = first; at <= line; ++at) {
            const LineTokens tokens = scanTokens(m_source, at);
            for (const Token& token : tokens.tokens) {
                const qsizetype position = tokens.start + qsizetype(token.offset);
                if (position >= wordStart)
                    break;
                const qsizetype after = position + qsizetype(token.length);
                if (token.condition == Condition::If) {
                    // An If opens a branch just after its directive; an Else replaces the
                    // innermost branch start with one after itself; an EndIf drops it.
                    branchStarts.push_back(after);
                } else if (token.condition == Condition::Else) {
                    // An Else with no If recorded since `first` starts a branch anyway.
                    if (branchStarts.empty())
                        branchStarts.push_back(after);
                    else
                        branchStarts.back() = after;
                } else if (token.condition == Condition::EndIf && !branchStarts.empty()) {
                    branchStarts.pop_back();
                }
            }
        }
        if (branchStarts.empty())
            return std::nullopt;
        return pairInBranch(branchStarts.back(), wordStart, word);
    }

    std::optional<TextRange> pairInBranch(qsizetype branchStart, qsizetype wordStart, Word word)
    {
        const int firstLine = m_source.lineOf(branchStart);
        // Default-constructed, not the line's stored state: the branch is read as though its
        // directives let it through.
        State state; // the branch read on its own
        int nesting = 0;
        struct Opened {
            TextRange span;
            Word word;
        };
        std::vector<Opened> open;
        std::optional<std::size_t> wordLevel; // the word's entry in `open`, once opened
        const int lines = m_source.lineCount();
        for (int at = firstLine; at < lines && at - firstLine <= m_limit; ++at) {
            if (!m_source.prepare(at))
                return std::nullopt;
            const qsizetype start = m_source.lineStart(at);
            const BlockSource::Line text = m_source.line(at);
            // On the branch's first line, scanning starts at the branch start; text and styles are
            // cut at the same offset.
            const std::size_t skip = at == firstLine ? std::size_t(branchStart - start) : 0;
            std::vector<Token> tokens;
            state = scanLine(text.text.substr(skip), text.styles + skip, state, &tokens).end;
            for (const Token& token : tokens) {
                const qsizetype at = start + qsizetype(skip + token.offset);
                const TextRange span{at, at + qsizetype(token.length)};
                switch (token.condition) {
                // A nested conditional only raises the count; the tokens inside it are still
                // counted as blocks.
                case Condition::If:
                    ++nesting;
                    continue;
                case Condition::Else:
                    // An Else at the branch's own level ends the branch without a partner.
                    if (nesting == 0)
                        return std::nullopt; // the branch's end
                    continue;
                case Condition::EndIf:
                    // An EndIf at level 0 ends the branch; a nested one just lowers the count.
                    if (nesting-- == 0)
                        return std::nullopt;
                    continue;
                case Condition::None:
                    break;
                }
                if (token.effect == Effect::Open) {
                    open.push_back({span, token.word});
                    // Marks the word's own entry so that the closer which would pop it can be
                    // recognised.
                    if (span.start == wordStart)
                        wordLevel = open.size() - 1;
                } else if (token.effect == Effect::Close) {
                    // The word is itself a closer: its partner is the innermost opener still open.
                    if (span.start == wordStart) {
                        if (open.empty() || !closes(word, open.back().word))
                            return std::nullopt;
                        return open.back().span;
                    }
                    if (open.empty())
                        continue;
                    // The closer that reaches the word's entry is its partner, provided it closes
                    // that word.
                    if (wordLevel && *wordLevel == open.size() - 1)
                        return closes(token.word, word) ? std::optional<TextRange>(span) : std::nullopt;
                    open.pop_back();
                }
            }
        }
        return std::nullopt;
    }

    std::optional<BlockPair> matchBracket(int line, qsizetype position, char bracket)
    {
        // Opening brackets search forward and closing ones backward; each kind pairs only with
        // itself.
        const bool forward = bracket == '(' || bracket == '[';
        const char open = bracket == '(' || bracket == ')' ? '(' : '[';
        const char close = open == '(' ? ')' : ']';
        int nesting = 0;
        const int lines = m_source.lineCount();
        for (int at = line; at >= 0 && at < lines && std::abs(at - line) <= m_limit; at += forward ? 1 : -1) {
            if (!m_source.prepare(at))
                return std::nullopt;
            const qsizetype start = m_source.lineStart(at);
            const BlockSource::Line text = m_source.line(at);
            const qsizetype size = qsizetype(text.text.size());
            // On the bracket's own line the scan starts at the bracket itself; other lines start
            // at their first or last byte, depending on direction.
            qsizetype i = at == line ? position - start : (forward ? 0 : size - 1);
            for (; i >= 0 && i < size; i += forward ? 1 : -1) {
                if (text.styles[i] != Style::Operator)
                    continue;
                const char c = text.text[std::size_t(i)];
                if (c != open && c != close)
                    continue;
                // A bracket that faces the search direction deepens the count, and the other kind
                // lowers it. Forward from 0 in "(a(b))" the count runs 1, 2, 1, 0, so the match is
                // at 5.
                nesting += (c == open) == forward ? 1 : -1;
                if (nesting == 0)
                    return BlockPair{TextRange{position, position + 1}, TextRange{start + i, start + i + 1}};
            }
        }
        return std::nullopt;
    }

    BlockSource& m_source;
    int m_limit;
};

} // namespace

std::optional<BlockPair> BlockMatcher::matchAt(BlockSource& source, qsizetype caret, int lineLimit)
{
    // A fresh Matcher for each call: it holds only the source and the limit.
    return Matcher(source, lineLimit).at(caret);
}

// ---------------------------------------------------------------------------

PlainBlockSource::PlainBlockSource(std::string text)
    : m_text(std::move(text))
    , m_styles(m_text.size())
{
    // Styles the whole text in one pass, starting in code.
    PascalTokenizer::style(m_text, PascalTokenizer::State::Code, m_styles.data());
    // Each line starts after an LF or a lone CR; the CR of a CR LF is skipped so the pair makes
    // one break. For "a\r\nb" the starts are 0 and 3.
    m_lineStarts.push_back(0);
    for (std::size_t i = 0; i < m_text.size(); ++i) {
        if (m_text[i] == '\r' && i + 1 < m_text.size() && m_text[i + 1] == '\n')
            continue;
        if (m_text[i] == '\n' || m_text[i] == '\r')
            m_lineStarts.push_back(qsizetype(i + 1));
    }
    // Records each line's start state, then carries its end state into the next line; the minimum
    // depths let the matcher skip lines without scanning them.
    State state;
    for (int line = 0; line < lineCount(); ++line) {
        m_states.push_back(state);
        const Line text = this->line(line);
        const LineResult result = scanLine(text.text, text.styles, state);
        m_minDepths.push_back(result.minDepth);
        state = result.end;
    }
}

int PlainBlockSource::lineOf(qsizetype position) const
{
    const auto after = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), position);
    return int(after - m_lineStarts.begin()) - 1;
}

BlockSource::Line PlainBlockSource::line(int line)
{
    const qsizetype start = lineStart(line);
    // A line runs up to the next line's start, so its text includes its break characters; the last
    // line runs to the end of the text.
    const qsizetype end = line + 1 < lineCount() ? lineStart(line + 1) : qsizetype(m_text.size());
    return Line{std::string_view(m_text).substr(std::size_t(start), std::size_t(end - start)), m_styles.data() + start};
}
