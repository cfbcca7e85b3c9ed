/*
 * Gives every byte of a Pascal text a style and returns the scanner state to resume in, so the
 * text can be styled in pieces. A Scanner walks one piece from a given State and writes one style
 * byte per text byte. The state it returns carries an open comment, directive or asm block into
 * the next piece. In code, each token is sorted first by the class of its first byte and then by
 * the exact character. Words go through isKeyword, which first rules most words out with a
 * compile-time table of keyword shapes and only then probes a compile-time hash table.
 */
#include "pascal/PascalTokenizer.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

// The reserved words of the Turbo Pascal, Object Pascal and Free Pascal
// modes and the modifiers, as the Free Pascal reference and user's guides
// list them, in lower case.
constexpr std::string_view Keywords[] = {
    "absolute",
    "abstract",
    "alias",
    "and",
    "array",
    "as",
    "asm",
    "assembler",
    "begin",
    "bitpacked",
    "break",
    "case",
    "cdecl",
    "class",
    "const",
    "constructor",
    "continue",
    "cppclass",
    "cppdecl",
    "cvar",
    "default",
    "deprecated",
    "destructor",
    "dispinterface",
    "div",
    "do",
    "downto",
    "dynamic",
    "else",
    "end",
    "enumerator",
    "except",
    "exit",
    "experimental",
    "export",
    "exports",
    "external",
    "fail",
    "false",
    "far",
    "far16",
    "file",
    "finalization",
    "finally",
    "for",
    "forward",
    "function",
    "generic",
    "goto",
    "helper",
    "if",
    "implementation",
    "implements",
    "in",
    "index",
    "inherited",
    "initialization",
    "inline",
    "interface",
    "interrupt",
    "iocheck",
    "is",
    "label",
    "library",
    "local",
    "message",
    "mod",
    "name",
    "near",
    "nil",
    "nodefault",
    "noreturn",
    "nostackframe",
    "not",
    "object",
    "of",
    "oldfpccall",
    "on",
    "operator",
    "or",
    "otherwise",
    "out",
    "overload",
    "override",
    "packed",
    "pascal",
    "platform",
    "popstack",
    "private",
    "procedure",
    "program",
    "property",
    "protected",
    "public",
    "published",
    "raise",
    "read",
    "record",
    "register",
    "reintroduce",
    "repeat",
    "resourcestring",
    "result",
    "safecall",
    "saveregisters",
    "self",
    "set",
    "shl",
    "shr",
    "softfloat",
    "specialize",
    "static",
    "stdcall",
    "stored",
    "strict",
    "string",
    "then",
    "threadvar",
    "to",
    "true",
    "try",
    "type",
    "unaligned",
    "unimplemented",
    "unit",
    "until",
    "uses",
    "var",
    "varargs",
    "virtual",
    "while",
    "winapi",
    "with",
    "write",
    "xor",
};

// Length of the longest entry, "resourcestring"; isKeyword turns longer words away at once, and
// its lowering buffer holds exactly this many bytes.
constexpr std::size_t MaxKeywordLength = 14;

// Keywords in an open-addressed hash table built at compile time: a word is
// looked up with one hash and, mostly, one comparison.
constexpr std::size_t KeywordSlots = 512;

// A multiply-xor hash over each byte; the table is built with it at compile time and isKeyword
// probes with it at run time, so both must hash the same lowered bytes.
constexpr std::uint32_t hashWord(std::string_view lowered)
{
    std::uint32_t hash = 2166136261u;
    for (char c : lowered)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

// Linear probing: a word that hashes to a taken slot goes to the next free one, wrapping at the
// end. The list has far fewer entries than slots, so free slots remain and every probe in
// isKeyword ends at an empty slot.
constexpr std::array<std::string_view, KeywordSlots> makeKeywordTable()
{
    std::array<std::string_view, KeywordSlots> slots{};
    for (std::string_view word : Keywords) {
        std::size_t slot = hashWord(word) % KeywordSlots;
        while (!slots[slot].empty())
            slot = (slot + 1) % KeywordSlots;
        slots[slot] = word;
    }
    return slots;
}

constexpr std::array<std::string_view, KeywordSlots> KeywordTable = makeKeywordTable();

// Most words are not keywords: a bit per (length, first letter, last letter)
// that some keyword has turns nearly all of them away before any hashing.
constexpr int letterIndex(unsigned char c)
{
    // Setting bit 0x20 folds A-Z onto a-z. Digits, '_' (which becomes 0x7f) and any other byte
    // land outside a-z and share index 26.
    c |= 0x20;
    return c >= 'a' && c <= 'z' ? c - 'a' : 26; // 26: digit or underscore
}

// For each (length, first letter) pair, a mask with one bit per last letter that some keyword has.
// For example, "end" sets bit 3 ('d') in entry 3*27+4. "foo" needs bit 14 ('o') in entry 3*27+5,
// where only "far" and "for" set bits, so it is rejected without hashing.
constexpr std::array<std::uint32_t, (MaxKeywordLength + 1) * 27> makeKeywordShapes()
{
    std::array<std::uint32_t, (MaxKeywordLength + 1) * 27> shapes{};
    for (std::string_view word : Keywords) {
        const auto first = static_cast<unsigned char>(word.front());
        const auto last = static_cast<unsigned char>(word.back());
        // Size is at most MaxKeywordLength and the letter index at most 26, so the index stays
        // inside the array and the shift inside 32 bits.
        shapes[word.size() * 27 + letterIndex(first)] |= 1u << letterIndex(last);
    }
    return shapes;
}

constexpr std::array<std::uint32_t, (MaxKeywordLength + 1)* 27> KeywordShapes = makeKeywordShapes();

enum CharClass : unsigned char {
    // Also covers DEL and every byte of 0x80 and above, so UTF-8 sequences are never taken as
    // letters.
    Other,  // control bytes, bytes of multi-byte characters
    Blank,  // space, tab, line breaks, form feed
    Letter, // A-Z, a-z, _
    Digit,
    Punctuation // every other printable ASCII character
};

constexpr std::array<CharClass, 256> makeCharClasses()
{
    std::array<CharClass, 256> classes{};
    for (int c = 0; c < 256; ++c) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v')
            classes[c] = Blank;
        else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_')
            classes[c] = Letter;
        else if (c >= '0' && c <= '9')
            classes[c] = Digit;
        else if (c > ' ' && c < 0x7f)
            classes[c] = Punctuation;
        else
            classes[c] = Other;
    }
    return classes;
}

constexpr std::array<CharClass, 256> CharClasses = makeCharClasses();

using Style = PascalTokenizer::Style;
using State = PascalTokenizer::State;

// Scans one piece of text; positions are byte offsets into it.
class Scanner {
public:
    // `styles` must have room for one byte per byte of `text`, since emit writes at the same
    // offsets.
    Scanner(std::string_view text, unsigned char* styles)
        : m_text(text.data())
        , m_size(text.size())
        , m_styles(styles)
    {
    }

    // Each handler consumes at least one byte and returns the state for what follows. The state
    // still open at the end of the piece is returned, so the caller can pass it back in for the
    // next piece.
    State run(State state)
    {
        while (m_pos < m_size) {
            switch (state) {
            case State::Code:
                state = codeToken();
                break;
            case State::InAsm:
                state = asmToken();
                break;
            case State::InCommentBrace:
                state = untilBrace(Style::CommentBrace, State::Code);
                break;
            case State::InDirectiveBrace:
                state = untilBrace(Style::DirectiveBrace, State::Code);
                break;
            case State::InAsmCommentBrace:
                state = untilBrace(Style::AsmCommentBrace, State::InAsm);
                break;
            case State::InCommentParen:
                state = untilParen(Style::CommentParen, State::Code);
                break;
            case State::InDirectiveParen:
                state = untilParen(Style::DirectiveParen, State::Code);
                break;
            case State::InAsmCommentParen:
                state = untilParen(Style::AsmCommentParen, State::InAsm);
                break;
            }
        }
        return state;
    }

private:
    // Returns 0 past the end, so lookahead such as at(m_pos + 1) on the last byte is harmless: 0
    // matches none of the characters tested.
    unsigned char at(std::size_t pos) const { return pos < m_size ? static_cast<unsigned char>(m_text[pos]) : 0; }
    CharClass classAt(std::size_t pos) const { return pos < m_size ? CharClasses[at(pos)] : Other; }
    static bool isLineBreak(unsigned char c) { return c == '\n' || c == '\r'; }
    static bool isHexDigit(unsigned char c)
    {
        return CharClasses[c] == Digit || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f');
    }
    static bool isOctalDigit(unsigned char c) { return c >= '0' && c <= '7'; }
    static bool isBinaryDigit(unsigned char c) { return c == '0' || c == '1'; }

    // Styles [m_pos, end) and moves m_pos to end; end must not be before m_pos.
    void emit(std::size_t end, Style style)
    {
        // Most tokens are short: a plain loop beats a call.
        if (end - m_pos > 32) {
            std::memset(m_styles + m_pos, style, end - m_pos);
        } else {
            for (std::size_t i = m_pos; i < end; ++i)
                m_styles[i] = style;
        }
        m_pos = end;
    }

    template <typename Predicate>
    std::size_t skip(std::size_t pos, Predicate accept) const
    {
        while (pos < m_size && accept(at(pos)))
            ++pos;
        return pos;
    }

    std::size_t wordEnd(std::size_t pos) const
    {
        return skip(pos, [](unsigned char c) { return CharClasses[c] == Letter || CharClasses[c] == Digit; });
    }

    std::size_t lineEnd(std::size_t pos) const
    {
        return skip(pos, [](unsigned char c) { return !isLineBreak(c); });
    }

    bool isWord(std::size_t begin, std::size_t end, std::string_view lowered) const
    {
        if (end - begin != lowered.size())
            return false;
        for (std::size_t i = 0; i < lowered.size(); ++i) {
            if ((at(begin + i) | 0x20) != static_cast<unsigned char>(lowered[i]))
                return false;
        }
        return true;
    }

    // A comment or directive closed by "}": its text up to and including the
    // brace, or to the end when it stays open.
    State untilBrace(Style style, State after)
    {
        // The search starts at m_pos, after the opener that codeToken or asmToken already styled,
        // so "{}" closes on its own '}'.
        const void* close = std::memchr(m_text + m_pos, '}', m_size - m_pos);
        if (!close) {
            emit(m_size, style);
            // Unclosed: the whole rest of the piece is styled, and the state that resumes this
            // kind of comment or directive is returned.
            return stateOf(style);
        }
        emit(static_cast<const char*>(close) - m_text + 1, style);
        return after;
    }

    // A comment or directive closed by "*)"; the scan starts after the
    // opener, so "(*)" does not close itself.
    State untilParen(Style style, State after)
    {
        std::size_t pos = m_pos;
        while (pos < m_size) {
            const void* paren = std::memchr(m_text + pos, ')', m_size - pos);
            if (!paren)
                break;
            const std::size_t close = static_cast<const char*>(paren) - m_text;
            // The '*' must lie after m_pos, so the opener's own '*' never counts. In "(*)", m_pos
            // is at ')' and close equals m_pos, so the comment stays open. This also keeps close -
            // 1 from reading before the piece.
            if (close > m_pos && m_text[close - 1] == '*') {
                emit(close + 1, style);
                return after;
            }
            pos = close + 1;
        }
        emit(m_size, style);
        return stateOf(style);
    }

    static State stateOf(Style style) { return PascalTokenizer::stateAfterLineBreakStyled(style); }

    // A quoted run on one line, doubled quotes included; returns its end and
    // whether it was closed.
    std::size_t quotedEnd(std::size_t pos, unsigned char quote, bool& closed) const
    {
        // Skips the opening quote. A doubled quote, as in 'it''s', is stepped over as two bytes
        // and does not close the run.
        ++pos;
        while (pos < m_size) {
            const unsigned char c = at(pos);
            // A line break ends the run unclosed; the break itself is not included.
            if (isLineBreak(c))
                break;
            if (c == quote) {
                if (at(pos + 1) == quote) {
                    pos += 2;
                    continue;
                }
                closed = true;
                return pos + 1;
            }
            ++pos;
        }
        closed = false;
        return pos;
    }

    // Digits of an integer in a radix after a one-byte prefix ("$FF", "&17",
    // "%101", "#$0D"), or 0 when no digit follows the prefix.
    template <typename Predicate>
    std::size_t prefixedDigitsEnd(std::size_t prefix, Predicate isDigit) const
    {
        // 0 can mean "no digits" because any real result is at least prefix + 2.
        if (prefix + 1 >= m_size || !isDigit(at(prefix + 1)))
            return 0;
        return skip(prefix + 1, isDigit);
    }

    std::size_t decimalEnd(std::size_t pos) const
    {
        return skip(pos, [](unsigned char c) { return CharClasses[c] == Digit; });
    }

    State codeToken()
    {
        const unsigned char c = at(m_pos);
        switch (CharClasses[c]) {
        case Blank:
        case Other: {
            // Runs of blanks and of control or non-ASCII bytes are merged into one Default run.
            const std::size_t end = skip(m_pos + 1, [](unsigned char b) {
                return CharClasses[b] == Blank || CharClasses[b] == Other;
            });
            emit(end, Style::Default);
            return State::Code;
        }
        case Letter: {
            const std::size_t end = wordEnd(m_pos);
            if (!PascalTokenizer::isKeyword({m_text + m_pos, end - m_pos})) {
                emit(end, Style::Identifier);
                return State::Code;
            }
            // After "asm" (in any case) the scanner switches to assembler text. No other keyword
            // changes the state.
            const bool opensAsm = isWord(m_pos, end, "asm");
            emit(end, Style::Keyword);
            return opensAsm ? State::InAsm : State::Code;
        }
        case Digit:
            return number();
        case Punctuation:
            break;
        }
        switch (c) {
        case '\'': {
            bool closed = false;
            const std::size_t end = quotedEnd(m_pos, '\'', closed);
            emit(end, closed ? Style::String : Style::UnclosedString);
            return State::Code;
        }
        case '#': {
            // "#13", "#$0D", "#%1101" and "#&15" are character codes. A '#' followed by anything
            // else drops to the one-byte Operator below.
            std::size_t end = 0;
            if (CharClasses[at(m_pos + 1)] == Digit)
                end = decimalEnd(m_pos + 1);
            else if (at(m_pos + 1) == '$')
                end = prefixedDigitsEnd(m_pos + 1, isHexDigit);
            else if (at(m_pos + 1) == '%')
                end = prefixedDigitsEnd(m_pos + 1, isBinaryDigit);
            else if (at(m_pos + 1) == '&')
                end = prefixedDigitsEnd(m_pos + 1, isOctalDigit);
            if (end) {
                emit(end, Style::Character);
                return State::Code;
            }
            break;
        }
        case '$':
            if (const std::size_t end = prefixedDigitsEnd(m_pos, isHexDigit)) {
                emit(end, Style::HexNumber);
                return State::Code;
            }
            break;
        case '%':
            if (const std::size_t end = prefixedDigitsEnd(m_pos, isBinaryDigit)) {
                emit(end, Style::Number);
                return State::Code;
            }
            break;
        case '&':
            // "&17" is octal; "&begin" is an identifier escaped from being a
            // reserved word.
            if (const std::size_t end = prefixedDigitsEnd(m_pos, isOctalDigit)) {
                emit(end, Style::Number);
                return State::Code;
            }
            // The escaped word is styled Identifier even when it spells a keyword, because
            // isKeyword is not consulted here.
            if (classAt(m_pos + 1) == Letter) {
                emit(wordEnd(m_pos + 1), Style::Identifier);
                return State::Code;
            }
            break;
        case '{':
            // Only the opener is styled here, "{$" or "{". The rest is styled by untilBrace in the
            // state returned.
            if (at(m_pos + 1) == '$') {
                emit(m_pos + 2, Style::DirectiveBrace);
                return State::InDirectiveBrace;
            }
            emit(m_pos + 1, Style::CommentBrace);
            return State::InCommentBrace;
        case '(':
            if (at(m_pos + 1) == '*') {
                // "(*$" opens a directive and "(*" a comment. A lone '(' is an Operator.
                if (at(m_pos + 2) == '$') {
                    emit(m_pos + 3, Style::DirectiveParen);
                    return State::InDirectiveParen;
                }
                emit(m_pos + 2, Style::CommentParen);
                return State::InCommentParen;
            }
            break;
        case '/':
            if (at(m_pos + 1) == '/') {
                // Runs to the line break, not including it, so the next piece starts in Code.
                emit(lineEnd(m_pos), Style::CommentLine);
                return State::Code;
            }
            break;
        default:
            break;
        }
        // Every other printable byte, and any prefix above with nothing valid after it, becomes a
        // one-byte Operator.
        emit(m_pos + 1, Style::Operator);
        return State::Code;
    }

    // 12, 1.5, 2e10, 3.0E-2; "1..10" is an integer before a range.
    State number()
    {
        std::size_t end = decimalEnd(m_pos);
        bool isFloat = false;
        // A '.' is part of the number only if a digit follows. So in "1..10" the 1 ends before
        // "..".
        if (at(end) == '.' && classAt(end + 1) == Digit) {
            end = decimalEnd(end + 1);
            isFloat = true;
        }
        // The 'e' joins the number only if a digit follows it, after an optional sign. In "3e" the
        // number is just "3", and "e" is scanned next as a word.
        if ((at(end) | 0x20) == 'e') {
            std::size_t exponent = end + 1;
            if (at(exponent) == '+' || at(exponent) == '-')
                ++exponent;
            if (classAt(exponent) == Digit) {
                end = decimalEnd(exponent);
                isFloat = true;
            }
        }
        emit(end, isFloat ? Style::FloatNumber : Style::Number);
        return State::Code;
    }

    // Inside "asm ... end": everything is assembler text but comments, and
    // the first "end" outside a comment or a quoted string closes the block.
    State asmToken()
    {
        const unsigned char c = at(m_pos);
        // Comments inside asm use their own styles and states, so that when they close the scanner
        // goes back to InAsm, not Code.
        if (c == '{') {
            emit(m_pos + 1, Style::AsmCommentBrace);
            return State::InAsmCommentBrace;
        }
        if (c == '(' && at(m_pos + 1) == '*') {
            emit(m_pos + 2, Style::AsmCommentParen);
            return State::InAsmCommentParen;
        }
        if (c == '/' && at(m_pos + 1) == '/') {
            emit(lineEnd(m_pos), Style::CommentLine);
            return State::InAsm;
        }
        // Quoted runs are consumed whole, so an "end" inside quotes cannot close the block. An
        // unclosed quote still stops at the line break.
        if (c == '\'' || c == '"') {
            bool closed = false;
            emit(quotedEnd(m_pos, c, closed), Style::Asm);
            return State::InAsm;
        }
        const CharClass charClass = CharClasses[c];
        // Letters, digits and '@' form one run, so "@end" or "end1" is not the closing word; only
        // a run that is exactly "end", in any case, returns to Code.
        if (charClass == Letter || charClass == Digit || c == '@') {
            const std::size_t end = skip(m_pos, [](unsigned char b) {
                return CharClasses[b] == Letter || CharClasses[b] == Digit || b == '@';
            });
            if (isWord(m_pos, end, "end")) {
                emit(end, Style::Keyword);
                return State::Code;
            }
            emit(end, Style::Asm);
            return State::InAsm;
        }
        emit(m_pos + 1, Style::Asm);
        return State::InAsm;
    }

    const char* m_text;
    std::size_t m_size;
    unsigned char* m_styles;
    std::size_t m_pos = 0;
};

} // namespace

// Maps the style of the last byte before a line break to the state the next line starts in.
// Comment, directive and asm styles reopen their state; every other style, including CommentLine
// and UnclosedString, resumes in Code.
PascalTokenizer::State PascalTokenizer::stateAfterLineBreakStyled(unsigned char style)
{
    switch (style) {
    case CommentBrace:
        return State::InCommentBrace;
    case CommentParen:
        return State::InCommentParen;
    case DirectiveBrace:
        return State::InDirectiveBrace;
    case DirectiveParen:
        return State::InDirectiveParen;
    case Asm:
        return State::InAsm;
    case AsmCommentBrace:
        return State::InAsmCommentBrace;
    case AsmCommentParen:
        return State::InAsmCommentParen;
    default:
        return State::Code;
    }
}

// Styles `text` starting from `state`, which for a later piece is the state returned for the piece
// before it.
PascalTokenizer::State PascalTokenizer::style(std::string_view text, State state, unsigned char* styles)
{
    return Scanner(text, styles).run(state);
}

std::span<const std::string_view> PascalTokenizer::keywords()
{
    return Keywords;
}

bool PascalTokenizer::isKeyword(std::string_view word)
{
    // Checks that cost nothing come first: the length bound, then the shape bit, which turns most
    // identifiers away before any lowering or hashing.
    if (word.empty() || word.size() > MaxKeywordLength)
        return false;
    const auto first = static_cast<unsigned char>(word.front());
    const auto last = static_cast<unsigned char>(word.back());
    if (!(KeywordShapes[word.size() * 27 + letterIndex(first)] & (1u << letterIndex(last))))
        return false;
    // Only ASCII A-Z are lowered; any other byte is kept, so a word holding such a byte never
    // matches a keyword.
    char lowered[MaxKeywordLength];
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = word[i];
        lowered[i] = (c >= 'A' && c <= 'Z') ? char(c | 0x20) : c;
    }
    const std::string_view key(lowered, word.size());
    // The probe follows the same path makeKeywordTable used to place the word. It stops at the
    // first empty slot, which means the word is not in the table.
    for (std::size_t slot = hashWord(key) % KeywordSlots; !KeywordTable[slot].empty();
         slot = (slot + 1) % KeywordSlots) {
        if (KeywordTable[slot] == key)
            return true;
    }
    return false;
}
