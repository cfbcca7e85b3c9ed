/*
 * Tracks Pascal block nesting line by line over text already styled by PascalTokenizer. scanLine
 * runs a LineScanner over one line's bytes and styles, starting from the State passed in, and
 * returns the state at the line's end with the least depth reached on the line. The scanner sends
 * keyword runs through blockWord and decides whether each word opens, closes or is inert, from the
 * previous significant word or operator and the rest of the line. It keeps one bit per open block
 * to mark records. It also counts conditional directives, so that only the first branch of each
 * conditional changes the state. When given a vector, it records each block word and conditional
 * directive as a Token with the depths before and after it.
 */
#include "pascal/PascalBlocks.h"

#include "pascal/PascalTokenizer.h"

#include <algorithm>

namespace PascalBlocks {

namespace {

using Style = PascalTokenizer::Style;

// Depth and directive nesting are uint8_t values, and both stop at this cap.
constexpr std::uint8_t MaxDepth = 255;

bool isWordByte(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool equalsLower(std::string_view word, std::string_view lowered)
{
    if (word.size() != lowered.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const auto c = static_cast<unsigned char>(word[i]);
        const char lower = (c >= 'A' && c <= 'Z') ? char(c | 0x20) : char(c);
        if (lower != lowered[i])
            return false;
    }
    return true;
}

// Remembers the kind of the last plain keyword, so effectOf can tell "of object", "packed class"
// and "type helper" apart.
Previous previousOf(std::string_view word)
{
    if (equalsLower(word, "of"))
        return Previous::Of;
    if (equalsLower(word, "packed") || equalsLower(word, "bitpacked"))
        return Previous::Packed;
    if (equalsLower(word, "type"))
        return Previous::Type;
    return Previous::Other;
}

// Bytes that say nothing about the code: blanks, comments, directives and
// line breaks.
bool isQuiet(unsigned char style)
{
    switch (style) {
    case Style::Default:
    case Style::CommentBrace:
    case Style::CommentParen:
    case Style::CommentLine:
    case Style::DirectiveBrace:
    case Style::DirectiveParen:
    case Style::AsmCommentBrace:
    case Style::AsmCommentParen:
        return true;
    default:
        return false;
    }
}

bool isDirective(unsigned char style)
{
    return style == Style::DirectiveBrace || style == Style::DirectiveParen;
}

class LineScanner {
public:
    // The least depth starts at the line's start depth, and only pops lower it.
    LineScanner(std::string_view text, const unsigned char* styles, State start, std::vector<Token>* tokens)
        : m_text(text)
        , m_styles(styles)
        , m_state(start)
        , m_tokens(tokens)
        , m_minDepth(start.depth)
    {
    }

    LineResult run()
    {
        const std::size_t n = m_text.size();
        std::size_t i = 0;
        while (i < n) {
            const unsigned char style = m_styles[i];
            switch (style) {
            case Style::Keyword: {
                // A keyword-styled byte that is not a word byte is stepped over alone.
                if (!isWordByte(at(i))) {
                    ++i;
                    break;
                }
                std::size_t end = i + 1;
                while (end < n && m_styles[end] == Style::Keyword && isWordByte(at(end)))
                    ++end;
                word(i, end);
                i = end;
                break;
            }
            case Style::Operator:
                // An "=" marks a type declaration for `class` and `interface`, and any other
                // operator clears it. In a skipped branch, `previous` is left as it was.
                if (m_state.skip == 0)
                    m_state.previous = at(i) == '=' ? Previous::Equals : Previous::Other;
                ++i;
                break;
            case Style::DirectiveBrace:
            case Style::DirectiveParen:
                directiveAt(i);
                ++i;
                break;
            default: {
                // Identifiers, numbers and strings reset `previous`. Blanks, comments, directives
                // and asm-styled bytes do not, so "= {note} class" still reads as "= class".
                const bool counts = !isQuiet(style) && style != Style::Asm;
                std::size_t end = i + 1;
                while (end < n && m_styles[end] == style)
                    ++end;
                if (counts && m_state.skip == 0)
                    m_state.previous = Previous::Other;
                i = end;
                break;
            }
            }
        }
        return LineResult{m_state, m_minDepth};
    }

private:
    unsigned char at(std::size_t i) const { return static_cast<unsigned char>(m_text[i]); }

    // depthAfter is read after the word's push or pop: an opener at depth 2 records 2, then 3.
    void record(std::size_t begin, std::size_t end, Word word, Condition condition, Effect effect, std::uint8_t before)
    {
        if (!m_tokens)
            return;
        Token token;
        token.offset = std::uint32_t(begin);
        token.length = std::uint32_t(end - begin);
        token.word = word;
        token.condition = condition;
        token.effect = effect;
        token.depthBefore = before;
        token.depthAfter = m_state.depth;
        m_tokens->push_back(token);
    }

    void word(std::size_t begin, std::size_t end)
    {
        const std::string_view text = m_text.substr(begin, end - begin);
        const Word kind = blockWord(text);
        const std::uint8_t before = m_state.depth;
        // In a skipped branch, block words are recorded as Skipped and change neither the depth
        // nor `previous`.
        if (m_state.skip > 0) {
            if (kind != Word::None)
                record(begin, end, kind, Condition::None, Effect::Skipped, before);
            return;
        }
        if (kind == Word::None) {
            m_state.previous = previousOf(text);
            return;
        }
        const Effect effect = effectOf(kind, end);
        // Only a record pushes a 1 bit, which a later `case` checks.
        if (effect == Effect::Open)
            push(kind == Word::Record);
        else if (effect == Effect::Close)
            pop();
        m_state.previous = Previous::Other;
        record(begin, end, kind, Condition::None, effect, before);
    }

    Effect effectOf(Word kind, std::size_t end) const
    {
        const Previous previous = m_state.previous;
        switch (kind) {
        case Word::Begin:
        case Word::Try:
        case Word::Asm:
        case Word::Repeat:
        case Word::Record:
            return Effect::Open;
        case Word::Case:
            // Bit 0 is the innermost open block: a `case` directly inside a record is its variant
            // part and opens nothing. A `case` inside a `begin` within a record still opens.
            return (m_state.records & 1u) ? Effect::Inert : Effect::Open;
        case Word::Object:
            // "procedure of object" is a method pointer type, not an object body.
            return previous == Previous::Of ? Effect::Inert : Effect::Open;
        case Word::Class:
            // "TFoo = class;" and "TFoo = class of TBar" are inert, while "TFoo = class(TBase)" at
            // the end of the line opens.
            return (previous == Previous::Equals || previous == Previous::Packed) && hasBody(end) ? Effect::Open
                                                                                                  : Effect::Inert;
        case Word::Interface:
            return previous == Previous::Equals && hasBody(end) ? Effect::Open : Effect::Inert;
        case Word::Helper:
            // After `class` or `record`, `previous` is Other, so "record helper" is opened by
            // `record` alone and closed by one `end`.
            return previous == Previous::Type ? Effect::Open : Effect::Inert;
        case Word::End:
        case Word::Until:
            return Effect::Close;
        case Word::None:
            break;
        }
        return Effect::Inert;
    }

    // The next byte at or after `from` that counts; the text's size when none.
    std::size_t nextSignificant(std::size_t from) const
    {
        while (from < m_text.size() && isQuiet(m_styles[from]))
            ++from;
        return from;
    }

    // After `class` or `interface` in a type declaration: a declaration with
    // a body, unless `of`, `;` or an ancestor list and `;` follow on the line.
    bool hasBody(std::size_t from) const
    {
        // Looks only to the end of the line: when nothing significant follows on it, the
        // declaration counts as having a body.
        const std::size_t n = m_text.size();
        std::size_t p = nextSignificant(from);
        if (p >= n)
            return true;
        if (m_styles[p] == Style::Keyword) {
            std::size_t end = p;
            while (end < n && m_styles[end] == Style::Keyword && isWordByte(at(end)))
                ++end;
            return !equalsLower(m_text.substr(p, end - p), "of");
        }
        if (m_styles[p] != Style::Operator)
            return true;
        if (at(p) == ';')
            return false;
        if (at(p) != '(')
            return true;
        // Counts parentheses from the "(" itself, so nested ones in the ancestor list balance. A
        // list still unclosed at the line's end counts as a body.
        int nesting = 0;
        for (; p < n; ++p) {
            if (m_styles[p] != Style::Operator)
                continue;
            if (at(p) == '(')
                ++nesting;
            else if (at(p) == ')' && --nesting == 0)
                break;
        }
        if (p >= n)
            return true;
        p = nextSignificant(p + 1);
        return !(p < n && m_styles[p] == Style::Operator && at(p) == ';');
    }

    void push(bool isRecord)
    {
        // At the cap the open is dropped and `records` is left unchanged, so the depth and the
        // record bits stay in step.
        if (m_state.depth == MaxDepth)
            return;
        ++m_state.depth;
        // `records` holds one bit per open block, with the newest in bit 0.
        m_state.records = (m_state.records << 1) | (isRecord ? 1u : 0u);
    }

    void pop()
    {
        if (m_state.depth == 0)
            return; // an `end` that closes nothing stays unmatched
        --m_state.depth;
        m_state.records >>= 1;
        // The least depth reached on this line, which is never above the line's start depth.
        m_minDepth = std::min(m_minDepth, m_state.depth);
    }

    // A conditional directive starting at `i` ("{$" or "(*$"), if any.
    void directiveAt(std::size_t i)
    {
        const std::size_t n = m_text.size();
        std::size_t name = 0;
        // A directive-styled byte that does not start "{$" or "(*$" is skipped here without a
        // record.
        if (at(i) == '{' && i + 1 < n && at(i + 1) == '$')
            name = i + 2;
        else if (at(i) == '(' && i + 2 < n && at(i + 1) == '*' && at(i + 2) == '$')
            name = i + 3;
        else
            return;
        std::size_t end = name;
        // The name is the run of word bytes after the "$": "{$IFDEF DEBUG}" gives "IFDEF".
        while (end < n && isDirective(m_styles[end]) && isWordByte(at(end)))
            ++end;
        const std::string_view word = m_text.substr(name, end - name);
        Condition condition = Condition::None;
        if (equalsLower(word, "if") || equalsLower(word, "ifdef") || equalsLower(word, "ifndef")
            || equalsLower(word, "ifopt"))
            condition = Condition::If;
        else if (equalsLower(word, "else") || equalsLower(word, "elseif"))
            condition = Condition::Else;
        else if (equalsLower(word, "endif") || equalsLower(word, "ifend"))
            condition = Condition::EndIf;
        else
            return;

        const Effect effect = m_state.skip > 0 ? Effect::Skipped : Effect::Inert;
        switch (condition) {
        case Condition::If:
            // Outside skipping, an `if` directive leaves skip at 0 because its first branch
            // counts. Inside skipping, it deepens skip so that its own `endif` does not end the
            // outer skipping.
            if (m_state.skip > 0 && m_state.skip < MaxDepth)
                ++m_state.skip;
            break;
        // `elseif` counts as `else`. Once skipping has started, any further `else` leaves skip as
        // it is.
        case Condition::Else:
            // The end of the branch that counts: the others are skipped.
            if (m_state.skip == 0)
                m_state.skip = 1;
            break;
        case Condition::EndIf:
            // An `endif` with nothing skipped changes nothing.
            if (m_state.skip > 0)
                --m_state.skip;
            break;
        case Condition::None:
            break;
        }
        // The effect was taken before the switch, so the `else` that starts skipping is Inert and
        // the `endif` that ends it is Skipped.
        record(i, end, Word::None, condition, effect, m_state.depth);
    }

    std::string_view m_text;
    const unsigned char* m_styles;
    State m_state;
    std::vector<Token>* m_tokens;
    std::uint8_t m_minDepth;
};

} // namespace

LineResult scanLine(std::string_view text, const unsigned char* styles, State start, std::vector<Token>* tokens)
{
    return LineScanner(text, styles, start, tokens).run();
}

Word blockWord(std::string_view word)
{
    // No block word is shorter than three letters or longer than "dispinterface", which has 13.
    if (word.size() < 3 || word.size() > 13)
        return Word::None;
    // "| 0x20" lower-cases an ASCII letter, so the first byte picks the candidate words;
    // equalsLower then checks the whole word.
    switch (word.front() | 0x20) {
    case 'a':
        return equalsLower(word, "asm") ? Word::Asm : Word::None;
    case 'b':
        return equalsLower(word, "begin") ? Word::Begin : Word::None;
    case 'c':
        if (equalsLower(word, "case"))
            return Word::Case;
        return equalsLower(word, "class") ? Word::Class : Word::None;
    case 'd':
        // `dispinterface` counts as `interface`.
        return equalsLower(word, "dispinterface") ? Word::Interface : Word::None;
    case 'e':
        return equalsLower(word, "end") ? Word::End : Word::None;
    case 'h':
        return equalsLower(word, "helper") ? Word::Helper : Word::None;
    case 'i':
        return equalsLower(word, "interface") ? Word::Interface : Word::None;
    case 'o':
        return equalsLower(word, "object") ? Word::Object : Word::None;
    case 'r':
        if (equalsLower(word, "record"))
            return Word::Record;
        return equalsLower(word, "repeat") ? Word::Repeat : Word::None;
    case 't':
        return equalsLower(word, "try") ? Word::Try : Word::None;
    case 'u':
        return equalsLower(word, "until") ? Word::Until : Word::None;
    default:
        return Word::None;
    }
}

// `end` closes every opener except `repeat`, and `until` closes only `repeat`. None, End and Until
// open nothing, so closes(End, End) is false.
bool closes(Word closer, Word opener)
{
    if (opener == Word::None || opener == Word::End || opener == Word::Until)
        return false;
    if (closer == Word::Until)
        return opener == Word::Repeat;
    return closer == Word::End && opener != Word::Repeat;
}

} // namespace PascalBlocks
