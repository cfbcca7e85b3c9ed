/*
 * Builds a symbol index of one Pascal text and answers queries on it by byte offset. The
 * constructor first tokenizes: `PascalTokenizer` styles the text in pieces,
 * `PascalBlocks::scanLine` marks the block words that open or close and the conditional
 * directives, and tokens in branches that do not count are dropped, as are comments and blanks.
 * `parse` then walks the tokens once. It keeps its state in a `ParseState` that `m_parse` points
 * at only while it runs, and records scopes, declarations, routines with bodies and used units.
 * `declarationOf` and `exported` then resolve names against those vectors.
 */
#include "pascal/PascalSymbols.h"

#include "pascal/PascalBlocks.h"
#include "pascal/PascalTokenizer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace {

using Style = PascalTokenizer::Style;
using Word = PascalBlocks::Word;

// ASCII letters, digits and `_` make a word, and so does any byte from 0x80 up, so a UTF-8
// identifier stays one word.
bool isWordByte(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c >= 0x80;
}

// The reserved words that can never name anything, in alphabetical order;
// the tokenizer's other keywords (modifiers such as `index`, `name`,
// `read`) can.
constexpr std::string_view Reserved[] = {
    "and",
    "array",
    "as",
    "asm",
    "begin",
    "case",
    "class",
    "const",
    "constructor",
    "destructor",
    "dispinterface",
    "div",
    "do",
    "downto",
    "else",
    "end",
    "except",
    "exports",
    "file",
    "finalization",
    "finally",
    "for",
    "function",
    "goto",
    "if",
    "implementation",
    "in",
    "inherited",
    "initialization",
    "interface",
    "is",
    "label",
    "library",
    "mod",
    "nil",
    "not",
    "object",
    "of",
    "operator",
    "or",
    "packed",
    "procedure",
    "program",
    "property",
    "raise",
    "record",
    "repeat",
    "resourcestring",
    "set",
    "shl",
    "shr",
    "string",
    "then",
    "threadvar",
    "to",
    "try",
    "type",
    "unit",
    "until",
    "uses",
    "var",
    "while",
};
// `isReserved` looks words up with `std::binary_search`, which gives wrong answers on an unsorted
// table; this check fails the build instead.
static_assert(std::is_sorted(std::begin(Reserved), std::end(Reserved)), "Reserved: in alphabetical order");

// `word` in any case.
bool isReserved(std::string_view word)
{
    // The longest reserved words (`implementation`, `initialization`, `resourcestring`) have 14
    // letters, so a word longer than the buffer can never be reserved and is refused before any
    // copy.
    char lowered[16];
    if (word.size() > sizeof lowered)
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        lowered[i] = (word[i] >= 'A' && word[i] <= 'Z') ? char(word[i] | 0x20) : word[i];
    return std::binary_search(std::begin(Reserved), std::end(Reserved), std::string_view(lowered, word.size()));
}

// The words that may follow a routine's heading, each up to its `;`.
constexpr std::string_view HeadingDirectives[] = {
    "abstract",     "alias",        "assembler",     "cdecl",     "compilerproc", "cppdecl",        "deprecated",
    "dynamic",      "experimental", "export",        "external",  "far",          "final",          "forward",
    "inline",       "interrupt",    "iocheck",       "local",     "message",      "near",           "noreturn",
    "nostackframe", "overload",     "override",      "pascal",    "platform",     "public",         "register",
    "reintroduce",  "safecall",     "saveregisters", "softfloat", "static",       "stdcall",        "unimplemented",
    "syscall",      "varargs",      "virtual",       "winapi",    "mwpascal",     "ms_abi_default", "sysv_abi_default",
    "vectorcall",
};

// A linear search, because the table is not in alphabetical order (`syscall` follows
// `unimplemented`). The argument must already be lowercase.
bool isHeadingDirective(std::string_view lowered)
{
    return std::find(std::begin(HeadingDirectives), std::end(HeadingDirectives), lowered)
        != std::end(HeadingDirectives);
}

// The block words whose block holds fields and methods and so gets a type scope; `begin`, `case`,
// `try` and the rest do not.
bool opensTypeBody(Word word)
{
    return word == Word::Class || word == Word::Object || word == Word::Record || word == Word::Interface
        || word == Word::Helper;
}

// Blanks squeezed to one space, none after `(` nor before `)`, `,`, `;` or `:`.
QString squeezed(std::string_view text)
{
    // Example: "( a : Integer ; b )" gives "(a: Integer; b)". Leading blanks are dropped because
    // `out` is still empty, and trailing blanks are dropped because no byte follows them.
    std::string out;
    bool blank = false;
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            blank = true;
            continue;
        }
        if (blank && !out.empty() && out.back() != '(' && c != ')' && c != ',' && c != ';' && c != ':')
            out += ' ';
        blank = false;
        out += c;
    }
    return QString::fromUtf8(out.data(), qsizetype(out.size()));
}

} // namespace

// What the parse keeps between tokens and headings.
struct PascalSymbols::ParseState {
    // Which declaration list the parse is in. `Fields` is the body of a class, record, object,
    // interface or helper.
    enum class Section { None, Var, Const, Type, Uses, Fields };
    // One entry per open block. `typeScope` is the index in `m_scopes` of the type scope this
    // block opened, or -1. `savedSection` is put back when the block closes.
    struct OpenBlock {
        int typeScope = -1;
        Section savedSection = Section::None;
    };
    // A routine heading that has a body to come. `routine` indexes `m_routines`, `scope` indexes
    // `m_scopes` and `declaration` indexes `m_declarations`. `inBody` turns true when its `begin`
    // or `asm` opens at `depth`.
    struct PendingRoutine {
        int routine = -1;
        int scope = -1;
        std::size_t depth = 0; // blocks open at its heading
        bool inBody = false;
        int declaration = -1;
        qsizetype column = 0; // of its heading's first word
    };
    // Innermost last; `currentScope` and the block handling read only the back of each vector.
    std::vector<OpenBlock> blocks;
    std::vector<PendingRoutine> pending;
    bool inInterface = false;
    Section section = Section::None;
    // The lowered first name of the last type declaration; the next type body takes it as its
    // scope's name.
    std::string lastTypeName;
};

// Lowers ASCII letters only; bytes from 0x80 up are left as they are.
std::string PascalSymbols::lower(std::string_view word)
{
    std::string out(word);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c | 0x20);
    return out;
}

// `parse` reads `m_tokens`, so the tokens must be built first.
PascalSymbols::PascalSymbols(std::string_view text)
    : m_text(text)
{
    tokenize(text);
    parse();
}

// Fills `m_lineStarts` and `m_tokens`. Tokens are appended in text order, which is what
// `tokenAt`'s binary search needs.
void PascalSymbols::tokenize(std::string_view text)
{
    const std::size_t n = text.size();
    // The first line starts at 0, and each '\n' adds the offset just after it. A text that ends in
    // '\n' therefore gets a last start equal to its size.
    m_lineStarts.push_back(0);
    for (const char* at = text.data();
         (at = static_cast<const char*>(std::memchr(at, '\n', std::size_t(text.data() + n - at))));)
        m_lineStarts.push_back(qsizetype(++at - text.data()));
    // Only a capacity guess of one token per four bytes.
    m_tokens.reserve(n / 4);

    // The text is styled and its block words read a piece at a time, each
    // cut at a line start and read from the state the piece before it left:
    // one small buffer of styles, whatever the text's size.
    constexpr std::size_t PieceSize = 256 * 1024;
    std::vector<unsigned char> styles;
    std::vector<PascalBlocks::Token> blocks;
    // Both states are carried from one piece to the next, so a comment or a block that spans a cut
    // is read as if the text were whole.
    PascalTokenizer::State styleState = PascalTokenizer::State::Code;
    PascalBlocks::State blockState;
    // 0 while the current branch counts. It becomes 1 at an `{$ELSE}` or `{$ELSEIF}` of a counting
    // conditional and grows by one for each conditional opened while skipping.
    int skip = 0; // conditional branches that do not count, nested
    auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    for (std::size_t base = 0; base < n;) {
        // Cut the piece at the last line start that lies after `base` and at or before `base +
        // PieceSize`. Example: `base` 0, `pieceEnd` 262144, line starts 262100 and 262200.
        // `upper_bound` finds 262200, the one before it is 262100, and the piece ends there. A
        // single line longer than the piece is cut at `PieceSize`.
        std::size_t pieceEnd = std::min(n, base + PieceSize);
        if (pieceEnd < n) {
            const auto lineStart = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), qsizetype(pieceEnd));
            if (lineStart != m_lineStarts.begin() && std::size_t(*(lineStart - 1)) > base)
                pieceEnd = std::size_t(*(lineStart - 1));
        }
        const std::string_view piece = text.substr(base, pieceEnd - base);
        styles.resize(piece.size());
        styleState = PascalTokenizer::style(piece, styleState, styles.data());
        blocks.clear();
        // The whole piece goes to `scanLine` in one call, and its block words and directives come
        // back with offsets relative to `base`.
        blockState = PascalBlocks::scanLine(piece, styles.data(), blockState, &blocks).end;
        // Styles are indexed from the piece's start, while `i` counts from the text's start.
        auto styleAt = [&](std::size_t i) { return styles[i - base]; };

        // `blocks` is walked in step with the bytes. Every entry at or before `i` is consumed, so
        // a directive inside a skipped run of bytes still updates `skip`.
        std::size_t nextBlock = 0;
        for (std::size_t i = base; i < pieceEnd;) {
            // Conditional directives before this byte decide whether it counts.
            PascalBlocks::Token blockHere{};
            bool isBlockWord = false;
            while (nextBlock < blocks.size() && base + blocks[nextBlock].offset <= i) {
                const PascalBlocks::Token& block = blocks[nextBlock++];
                switch (block.condition) {
                // An `{$IF...}` met while counting leaves `skip` at 0, because the first branch
                // counts. Met while skipping, it nests one deeper so that its `{$ENDIF}` does not
                // end the outer skip.
                case PascalBlocks::Condition::If:
                    if (skip > 0)
                        ++skip;
                    break;
                // Example: `{$IFDEF A} x {$ELSE} y {$ENDIF}`. The If keeps `skip` 0 and x is kept;
                // the Else sets 1 and y is dropped; the EndIf returns to 0. An Else met while
                // already skipping changes nothing.
                case PascalBlocks::Condition::Else:
                    if (skip == 0)
                        skip = 1;
                    break;
                case PascalBlocks::Condition::EndIf:
                    if (skip > 0)
                        --skip;
                    break;
                case PascalBlocks::Condition::None:
                    // A block word is tied to a token only when it starts exactly where the token
                    // starts.
                    if (base + block.offset == i) {
                        blockHere = block;
                        isBlockWord = true;
                    }
                    break;
                }
            }
            const unsigned char style = styleAt(i);
            std::size_t end = i + 1;
            Token token;
            token.offset = std::uint32_t(i);
            bool keep = true;
            switch (style) {
            case Style::Identifier:
            case Style::Keyword:
                // A byte styled as a word that is no word byte is dropped on its own, and the scan
                // moves on by one byte.
                if (!isWordByte(at(i))) {
                    keep = false;
                    break;
                }
                while (end < pieceEnd && styleAt(end) == style && isWordByte(at(end)))
                    ++end;
                // A keyword becomes `Reserved` only if the `Reserved` table has it, so modifiers
                // such as `read` or `name` stay `Word` and can name things.
                token.kind = style == Style::Keyword && isReserved(text.substr(i, end - i)) ? Token::Kind::Reserved
                                                                                            : Token::Kind::Word;
                // The effects are stored as 1 for open, 2 for close and 0 otherwise; `parse` and
                // `parseHeading` test these numbers. A block word that `PascalBlocks` marks as
                // skipped keeps effect 0.
                if (isBlockWord && blockHere.effect != PascalBlocks::Effect::Skipped) {
                    token.blockWord = static_cast<unsigned char>(blockHere.word);
                    token.blockEffect = blockHere.effect == PascalBlocks::Effect::Open ? 1
                        : blockHere.effect == PascalBlocks::Effect::Close              ? 2
                                                                                       : 0;
                }
                break;
            case Style::Operator: {
                token.kind = Token::Kind::Symbol;
                const char c = text[i];
                // Only `:=`, `..`, `<=`, `<>` and `>=` join two bytes, and only when the second
                // byte is also styled as an operator. Every other operator byte is its own
                // one-byte token, which is what `isSymbol` relies on.
                const char next = end < pieceEnd && styleAt(end) == Style::Operator ? text[end] : '\0';
                if ((c == ':' && next == '=') || (c == '.' && next == '.') || (c == '<' && (next == '=' || next == '>'))
                    || (c == '>' && next == '='))
                    ++end;
                break;
            }
            // A whole run of one literal style is one token; a string is one `Literal` however
            // long it is.
            case Style::Number:
            case Style::HexNumber:
            case Style::FloatNumber:
            case Style::String:
            case Style::Character:
            case Style::UnclosedString:
                token.kind = Token::Kind::Literal;
                while (end < pieceEnd && styleAt(end) == style)
                    ++end;
                break;
            // Comments, directives, blanks and any other style give no token; the run is passed
            // over whole.
            default:
                keep = false;
                while (end < pieceEnd && styleAt(end) == style)
                    ++end;
                break;
            }
            // Tokens in a branch that does not count are dropped here, so `parse` never sees a
            // name twice.
            if (keep && skip == 0) {
                token.length = std::uint32_t(end - i);
                m_tokens.push_back(token);
            }
            i = end;
        }
        base = pieceEnd;
    }
}

// False past the end, so callers may probe `i + 1` or `j` without a bound check.
bool PascalSymbols::isSymbol(std::size_t i, char c) const
{
    return i < m_tokens.size() && m_tokens[i].kind == Token::Kind::Symbol && m_tokens[i].length == 1
        && m_text[m_tokens[i].offset] == c;
}

// Both `Word` and `Reserved` tokens match. The length test comes first, so most tokens are turned
// down without lowering.
bool PascalSymbols::isWord(std::size_t i, std::string_view lowered) const
{
    if (i >= m_tokens.size() || m_tokens[i].kind == Token::Kind::Symbol || m_tokens[i].kind == Token::Kind::Literal
        || m_tokens[i].length != lowered.size())
        return false;
    return lower(text(m_tokens[i])) == lowered;
}

// Parentheses and brackets share one depth counter. Example: `( a [ 1 ] )` at `i` returns the
// index after `)`. An unclosed bracket returns `m_tokens.size()`.
std::size_t PascalSymbols::skipParens(std::size_t i) const
{
    // `i` is an opening bracket; returns the index after its closing one.
    int depth = 0;
    for (; i < m_tokens.size(); ++i) {
        if (isSymbol(i, '(') || isSymbol(i, '['))
            ++depth;
        else if ((isSymbol(i, ')') || isSymbol(i, ']')) && --depth == 0)
            return i + 1;
    }
    return i;
}

// Records the token's byte range and lowered name in `scope`. `inInterface` comes from the running
// parse and is false when no parse is running. Returns the new declaration's index, which
// `parseHeading` keeps to amend `hasBody` and the keys.
int PascalSymbols::declare(qsizetype tokenIndex, DeclarationKind kind, int scope)
{
    const Token& token = m_tokens[std::size_t(tokenIndex)];
    Declaration declaration;
    declaration.lowerName = lower(text(token));
    declaration.range = TextRange{token.offset, qsizetype(token.offset) + token.length};
    declaration.kind = kind;
    declaration.scope = scope;
    declaration.inInterface = m_parse && m_parse->inInterface;
    m_declarations.push_back(std::move(declaration));
    return int(m_declarations.size()) - 1;
}

// Scope 0 is the whole text with no parent (-1); every other scope is appended after it, so a
// scope's parent always has a smaller index.
void PascalSymbols::parse()
{
    const qsizetype n = qsizetype(m_text.size());
    m_scopes.push_back(Scope{ScopeKind::Text, TextRange{0, n}, {}, -1});
    m_declarations.reserve(m_tokens.size() / 16);
    ParseState state;
    // Points at a local for this call only, and is cleared before returning, so `declare` and
    // `parseHeading` can reach the state while it is live.
    m_parse = &state;
    using Section = ParseState::Section;
    // The innermost type body when the innermost block is one; otherwise the scope of the
    // innermost routine with a body to come; otherwise the text scope 0.
    auto currentScope = [&] {
        if (!state.blocks.empty() && state.blocks.back().typeScope >= 0)
            return state.blocks.back().typeScope;
        return state.pending.empty() ? 0 : state.pending.back().scope;
    };
    // True when the next word may begin a declaration: after `;`, after a section keyword, after a
    // block opener, or after a visibility word.
    bool atStart = true;
    for (std::size_t i = 0; i < m_tokens.size(); ++i) {
        const Token& token = m_tokens[i];
        if (token.blockEffect == 1) {
            const auto word = static_cast<Word>(token.blockWord);
            // The section in force is saved now, so that the block's `end` puts it back; for
            // example, a record's fields end and the `type` list goes on.
            ParseState::OpenBlock block{-1, state.section};
            // A `begin` or `asm` at the same block depth as the innermost pending heading is that
            // routine's body. A `begin` nested in the body cannot match, because `inBody` is
            // already true.
            if ((word == Word::Begin || word == Word::Asm) && !state.pending.empty() && !state.pending.back().inBody
                && state.blocks.size() == state.pending.back().depth) {
                state.pending.back().inBody = true;
            }
            if (opensTypeBody(word)) {
                // The scope runs to the text's end until the block's `end` sets its real end. Its
                // parent is computed before this block is pushed, so it is the scope that encloses
                // the type.
                m_scopes.push_back(
                    Scope{ScopeKind::Type, TextRange{token.offset, n}, state.lastTypeName, currentScope()});
                block.typeScope = int(m_scopes.size()) - 1;
                state.section = Section::Fields;
                // An ancestor list such as `class(TBase, IFoo)` is jumped over, so its names are
                // not read as fields. The -1 makes up for the loop's `++i`.
                if (isSymbol(i + 1, '('))
                    i = skipParens(i + 1) - 1;
            } else {
                // `begin`, `case`, `try` and the other blocks end any declaration list.
                state.section = Section::None;
            }
            state.blocks.push_back(block);
            atStart = true;
            continue;
        }
        // An `end` or `until` with no open block still runs the routine check below, against the
        // block depth it left.
        if (token.blockEffect == 2) {
            if (!state.blocks.empty()) {
                const ParseState::OpenBlock block = state.blocks.back();
                state.blocks.pop_back();
                if (block.typeScope >= 0)
                    m_scopes[std::size_t(block.typeScope)].range.end = qsizetype(token.offset) + token.length;
                state.section = block.savedSection;
            }
            // When the innermost routine is in its body and the block count is back at its
            // heading's depth, this closes the body. Example: heading at depth 0, `begin` makes 1,
            // and this `end` makes 0 again, so the routine's scope ends after `end` and the
            // routine leaves `pending`.
            if (!state.pending.empty() && state.pending.back().inBody
                && state.blocks.size() == state.pending.back().depth) {
                m_scopes[std::size_t(state.pending.back().scope)].range.end = qsizetype(token.offset) + token.length;
                state.pending.pop_back();
                state.section = Section::None;
            }
            atStart = false;
            continue;
        }
        if (token.kind == Token::Kind::Symbol) {
            // Any other symbol, `:`, `=` or `,` included, means the next word is no declaration
            // start.
            atStart = isSymbol(i, ';');
            continue;
        }
        if (token.kind == Token::Kind::Literal) {
            atStart = false;
            continue;
        }
        const std::string word = lower(text(token));
        if (token.kind == Token::Kind::Reserved) {
            if (word == "procedure" || word == "function" || word == "constructor" || word == "destructor"
                || word == "operator") {
                // A procedural type (`= procedure`, `: function`, `of object`) is no heading.
                const bool typeUse = i > 0
                    && (isSymbol(i - 1, '=') || isSymbol(i - 1, ':') || isSymbol(i - 1, '(') || isSymbol(i - 1, ',')
                        || isWord(i - 1, "of") || isWord(i - 1, "to"));
                if (!typeUse) {
                    // A heading in a type body is a method declaration, so no body follows it
                    // there.
                    const bool inTypeBody = !state.blocks.empty() && state.blocks.back().typeScope >= 0;
                    // `parseHeading` returns the index after the heading and its directives; the
                    // -1 makes up for the loop's `++i`.
                    i = parseHeading(i, currentScope(), inTypeBody) - 1;
                    atStart = true;
                    continue;
                }
                atStart = false;
                continue;
            }
            if (word == "var" || word == "threadvar") {
                // Inside a type body `var` and `const` (for example `class var`) still declare
                // fields.
                state.section = state.section == Section::Fields ? Section::Fields : Section::Var;
                atStart = true;
            } else if (word == "const" || word == "resourcestring") {
                state.section = state.section == Section::Fields ? Section::Fields : Section::Const;
                atStart = true;
            } else if (word == "type") {
                state.section = Section::Type;
                atStart = true;
            } else if (word == "uses") {
                state.section = Section::Uses;
                atStart = true;
            } else if (word == "implementation") {
                // Declarations after this are not marked as in the interface part, which
                // `exported` depends on.
                state.inInterface = false;
                state.section = Section::None;
            } else if (word == "interface") {
                // `declare` copies this flag into each declaration until `implementation` clears
                // it.
                state.inInterface = true;
                state.section = Section::None;
            } else if (word == "label" || word == "initialization" || word == "finalization") {
                state.section = Section::None;
            } else if (word == "property" && state.section == Section::Fields && i + 1 < m_tokens.size()) {
                const int scope = currentScope();
                declare(qsizetype(i + 1), DeclarationKind::Property, scope);
                ++i;
                atStart = false;
            } else if (word == "class" && state.section == Section::Fields) {
                // Keeps `atStart` through `class`, so the field or method word after it is read as
                // if `class` were absent.
                atStart = true; // `class var`, `class procedure`
            } else {
                atStart = false;
            }
            continue;
        }
        // A word that names something.
        if (state.section == Section::Fields && atStart
            && (word == "private" || word == "protected" || word == "public" || word == "published"
                || word == "strict")) {
            continue;
        }
        // A word names something only at a declaration start inside a section; anything else, such
        // as statement text, is passed over.
        if (!atStart || state.section == Section::None) {
            atStart = false;
            continue;
        }
        // Example: `uses System.SysUtils in 'su.pas', Classes;` records `System.SysUtils` as one
        // range and name, skips `in 'su.pas'` up to the `,`, and then reads `Classes` because
        // `atStart` stays true after a comma. At `;` the list ends, and `i = j` lets the loop step
        // past it.
        if (state.section == Section::Uses) {
            // One unit, dotted or not, up to `,` or `;`; `in 'file'` may follow.
            const qsizetype start = token.offset;
            qsizetype end = start + token.length;
            std::size_t j = i + 1;
            while (isSymbol(j, '.') && j + 1 < m_tokens.size() && m_tokens[j + 1].kind == Token::Kind::Word) {
                end = qsizetype(m_tokens[j + 1].offset) + m_tokens[j + 1].length;
                j += 2;
            }
            m_unitNames.push_back(TextRange{start, end});
            m_usedUnits.push_back(QString::fromUtf8(m_text.data() + start, end - start));
            while (j < m_tokens.size() && !isSymbol(j, ',') && !isSymbol(j, ';'))
                ++j;
            atStart = isSymbol(j, ',');
            if (isSymbol(j, ';'))
                state.section = Section::None;
            i = j;
            continue;
        }
        // `a, b, c` then `:` or `=`.
        std::vector<std::size_t> names{i};
        std::size_t j = i + 1;
        while (isSymbol(j, ',') && j + 1 < m_tokens.size() && m_tokens[j + 1].kind == Token::Kind::Word) {
            names.push_back(j + 1);
            j += 2;
        }
        const bool colon = isSymbol(j, ':');
        const bool equals = isSymbol(j, '=');
        // Without `:` or `=` after the names this is no declaration, and nothing is recorded.
        if (!colon && !equals) {
            atStart = false;
            continue;
        }
        DeclarationKind kind = DeclarationKind::Variable;
        // In a `const` list both `X = 1` and `X: Integer = 1` give constants. In a `type` list
        // only `=` makes a type. Outside these lists and type bodies, names are variables.
        switch (state.section) {
        case Section::Const:
            kind = DeclarationKind::Constant;
            break;
        case Section::Type:
            kind = equals ? DeclarationKind::Type : DeclarationKind::Variable;
            break;
        case Section::Fields:
            kind = DeclarationKind::Field;
            break;
        default:
            break;
        }
        const int scope = currentScope();
        for (const std::size_t name : names)
            declare(qsizetype(name), kind, scope);
        if (kind == DeclarationKind::Type) {
            // The name is kept so that a class or record body opened after `=` becomes a type
            // scope called by it.
            state.lastTypeName = word;
            // An enumeration declares its values beside the type.
            if (isSymbol(j + 1, '(')) {
                const std::size_t close = skipParens(j + 1);
                for (std::size_t k = j + 2; k + 1 < close; ++k)
                    if (m_tokens[k].kind == Token::Kind::Word && (isSymbol(k - 1, '(') || isSymbol(k - 1, ',')))
                        declare(qsizetype(k), DeclarationKind::Constant, scope);
                j = close - 1;
            }
        }
        // The scan goes on after the `:` or `=`, with `atStart` false until the next `;`, so a
        // type name or a value is never taken for a declaration.
        i = j;
        atStart = false;
    }
    // Clears the pointer to the local state, so that a later `declare` records `inInterface` as
    // false.
    m_parse = nullptr;
}

// `i` is the routine keyword. Returns the index after the heading, its result type and its known
// directives; `parse` resumes there.
std::size_t PascalSymbols::parseHeading(std::size_t i, int enclosingScope, bool inTypeBody)
{
    ParseState& state = *m_parse;
    const std::string keyword = lower(text(m_tokens[i]));
    RoutineKind kind = RoutineKind::Procedure;
    if (keyword == "function")
        kind = RoutineKind::Function;
    else if (keyword == "constructor")
        kind = RoutineKind::Constructor;
    else if (keyword == "destructor")
        kind = RoutineKind::Destructor;
    else if (keyword == "operator")
        kind = RoutineKind::Operator;

    std::size_t j = i + 1;
    // A keyword that is the last token gives no routine at all.
    if (j >= m_tokens.size())
        return j;
    // The name: `Bar`, `TFoo.Bar`, or an operator's symbol.
    std::vector<std::size_t> parts;
    // An operator's name may be a symbol such as `+`. `TFoo.Bar` gives the parts `TFoo` and `Bar`,
    // and only word parts may follow a dot.
    if (m_tokens[j].kind == Token::Kind::Word
        || (kind == RoutineKind::Operator && !isSymbol(j, '(') && m_tokens[j].kind != Token::Kind::Literal)) {
        parts.push_back(j++);
        while (isSymbol(j, '.') && j + 1 < m_tokens.size() && m_tokens[j + 1].kind == Token::Kind::Word) {
            parts.push_back(j + 1);
            j += 2;
        }
    }
    // Returning `i + 1` lets `parse` read on from the token after the keyword.
    if (parts.empty())
        return i + 1; // no name: a procedural type after all
    const Token& nameToken = m_tokens[parts.back()];
    // Example: `TOuter.TInner.Bar` gives the qualifier "touter.tinner" and the full name
    // "TOuter.TInner.Bar", which keeps the source's case.
    std::string qualifier;
    QString fullName;
    for (const std::size_t part : parts) {
        if (part != parts.back()) {
            if (!qualifier.empty())
                qualifier += '.';
            qualifier += lower(text(m_tokens[part]));
        }
        if (!fullName.isEmpty())
            fullName += u'.';
        const std::string_view piece = text(m_tokens[part]);
        fullName += QString::fromUtf8(piece.data(), qsizetype(piece.size()));
    }

    // Parameters.
    std::vector<std::size_t> parameters;
    QString parameterText;
    std::string parameterKey;
    // Example: `(const A, B: Integer; out C: string)` gives A, B and C. `const` and `var` are
    // `Reserved` and never match. A `:` ends the names until the next `;` at depth 0, so types and
    // default values are never taken. `out` and `constref` are modifiers, unless `out` itself is
    // followed by `:` or `,` and so is the name.
    if (isSymbol(j, '(')) {
        const std::size_t close = skipParens(j);
        bool expectName = true;
        int depth = 0;
        for (std::size_t k = j + 1; k + 1 < close; ++k) {
            if (isSymbol(k, '(') || isSymbol(k, '['))
                ++depth;
            else if (isSymbol(k, ')') || isSymbol(k, ']'))
                --depth;
            else if (depth == 0 && isSymbol(k, ';'))
                expectName = true;
            else if (depth == 0 && isSymbol(k, ':'))
                expectName = false;
            else if (expectName && m_tokens[k].kind == Token::Kind::Word && !isWord(k, "out") && !isWord(k, "constref"))
                parameters.push_back(k);
            else if (expectName && isWord(k, "out") && (isSymbol(k + 1, ':') || isSymbol(k + 1, ',')))
                parameters.push_back(k);
        }
        // The text from `(` to its `)`, squeezed. The key lowers it and drops blanks, for example
        // "(A: Integer; B)" becomes "(a:integer;b)", so that two headings of one overload can be
        // paired.
        const qsizetype from = m_tokens[j].offset;
        const qsizetype to = close > 0 && close - 1 < m_tokens.size()
            ? qsizetype(m_tokens[close - 1].offset) + m_tokens[close - 1].length
            : from;
        parameterText = squeezed(m_text.substr(std::size_t(from), std::size_t(to - from)));
        for (const QChar c : parameterText)
            if (!c.isSpace())
                parameterKey += char(c.toLower().unicode() & 0x7f);
        j = close;
    }
    // The result type and the directives, each up to its `;`.
    auto toSemicolon = [&](std::size_t k) {
        int depth = 0;
        for (; k < m_tokens.size(); ++k) {
            if (isSymbol(k, '(') || isSymbol(k, '['))
                ++depth;
            else if (isSymbol(k, ')') || isSymbol(k, ']'))
                --depth;
            else if (depth <= 0 && isSymbol(k, ';'))
                return k + 1;
            else if (depth <= 0 && m_tokens[k].blockEffect != 0)
                return k; // a heading cut short: never swallow a block
        }
        return k;
    };
    j = toSemicolon(j);
    // The end of the last token the heading used, and the end of the routine's scope when there is
    // no body.
    const qsizetype headingEnd = j > 0 && j - 1 < m_tokens.size()
        ? qsizetype(m_tokens[j - 1].offset) + m_tokens[j - 1].length
        : qsizetype(m_text.size());
    bool noBody = false;
    while (j < m_tokens.size()) {
        // A directive list in brackets: `[public, alias: 'name'];`.
        if (isSymbol(j, '[')) {
            j = toSemicolon(j);
            continue;
        }
        if (m_tokens[j].kind == Token::Kind::Symbol)
            break;
        const std::string directive = lower(text(m_tokens[j]));
        // The first word that is no known directive, such as `var` or `begin`, ends the heading.
        if (!isHeadingDirective(directive))
            break;
        // `public` in a type body starts a visibility section.
        if (directive == "public" && !isSymbol(j + 1, ';') && !isWord(j + 1, "name"))
            break;
        // These directives say the body is elsewhere or absent.
        if (directive == "forward" || directive == "external" || directive == "syscall")
            noBody = true;
        j = toSemicolon(j + 1);
    }
    // A body follows only outside type bodies and the interface part, and only when no bodyless
    // directive was seen.
    const bool hasBody = !inTypeBody && !state.inInterface && !noBody;
    // The keyword's column in bytes. Example: offset 105 on a line that starts at 100 gives 5.
    const qsizetype column = qsizetype(m_tokens[i].offset)
        - *(std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), qsizetype(m_tokens[i].offset)) - 1);
    // A routine still waiting for its body, with no routine nested in it, and
    // whose heading is no further left than this one had none after all (a
    // directive this reader does not know): a nested routine's heading is
    // indented past its parent's.
    bool dropped = false;
    // Each dropped routine leaves `m_routines`, is marked as having no body, and gets a scope that
    // ends where this heading starts. The `routine == size - 1` test makes sure `pop_back` removes
    // that same routine. The loop repeats for an outer routine that now meets the same test.
    while (!inTypeBody && !state.pending.empty() && !state.pending.back().inBody
           && state.pending.back().depth == state.blocks.size()
           && state.pending.back().routine == int(m_routines.size()) - 1 && state.pending.back().column >= column) {
        const ParseState::PendingRoutine bodiless = state.pending.back();
        state.pending.pop_back();
        m_routines.pop_back();
        m_declarations[std::size_t(bodiless.declaration)].hasBody = false;
        m_scopes[std::size_t(bodiless.scope)].range.end = m_tokens[i].offset;
        dropped = true;
    }
    // The scope passed in may have been a dropped routine's, so the enclosing scope is taken again
    // from what is still pending.
    if (dropped)
        enclosingScope = state.pending.empty() ? 0 : state.pending.back().scope;

    const int declaration = declare(qsizetype(parts.back()), DeclarationKind::Routine, enclosingScope);
    {
        Declaration& routine = m_declarations[std::size_t(declaration)];
        routine.hasBody = hasBody;
        routine.parameterKey = parameterKey;
        routine.inInterface = state.inInterface;
        const std::string name = lower(text(nameToken));
        // A method declared in a type body and its qualified implementation get one key, for
        // example "tfoo.bar", which `declarationOf` uses to pair them. A plain routine gets its
        // enclosing scope's index, for example "0:helper", so same-named routines in different
        // scopes never pair. A key with a dot marks a method for `visibleAt`.
        if (inTypeBody)
            routine.routineKey = m_scopes[std::size_t(enclosingScope)].lowerName + "." + name;
        else if (!qualifier.empty())
            routine.routineKey = qualifier + "." + name;
        else
            routine.routineKey = std::to_string(enclosingScope) + ":" + name;
    }

    // Its own scope: the parameters, and the locals of a routine with a body.
    const qsizetype scopeStart = m_tokens[i].offset;
    // The last part of the qualifier: "tinner" for `TOuter.TInner.Bar` and empty for a plain
    // routine. `visibleAt` matches it against type scope names, so that a method's body sees its
    // class's members.
    std::string scopeName = qualifier;
    if (const std::size_t dot = scopeName.rfind('.'); dot != std::string::npos)
        scopeName = scopeName.substr(dot + 1);
    // A routine with a body gets a scope to the text's end for now; the `end` that closes its body
    // sets the real end in `parse`.
    m_scopes.push_back(Scope{ScopeKind::Routine, TextRange{scopeStart, hasBody ? qsizetype(m_text.size()) : headingEnd},
                             scopeName, enclosingScope});
    const int scope = int(m_scopes.size()) - 1;
    for (const std::size_t parameter : parameters)
        declare(qsizetype(parameter), DeclarationKind::Parameter, scope);

    // Only routines with a body are recorded as routines and wait in `pending` for their `begin`
    // at the current block depth.
    if (hasBody) {
        Routine routine;
        routine.name = fullName;
        routine.parameters = parameterText;
        routine.kind = kind;
        routine.nameRange = TextRange{nameToken.offset, qsizetype(nameToken.offset) + nameToken.length};
        // The index of the line that holds the name: the last line start at or before its offset.
        routine.line = int(std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), qsizetype(nameToken.offset))
                           - m_lineStarts.begin())
            - 1;
        // The innermost routine still pending is the parent; -1 and depth 0 mean a top-level
        // routine.
        routine.parent = state.pending.empty() ? -1 : state.pending.back().routine;
        routine.depth = int(state.pending.size());
        m_routines.push_back(routine);
        state.pending.push_back(ParseState::PendingRoutine{int(m_routines.size()) - 1, scope, state.blocks.size(),
                                                           false, declaration, column});
        // A body's `var` or `const` list starts afresh after the heading.
        state.section = ParseState::Section::None;
    }
    return j;
}

// The last token that starts at or before `position`, provided `position` is no further than its
// end, so a caret just after a word still finds it. Returns -1 before the first token or in a gap,
// such as a comment.
int PascalSymbols::tokenAt(qsizetype position) const
{
    auto after = std::upper_bound(m_tokens.begin(), m_tokens.end(), position,
                                  [](qsizetype at, const Token& token) { return at < qsizetype(token.offset); });
    if (after == m_tokens.begin())
        return -1;
    const Token& token = *(after - 1);
    if (position > qsizetype(token.offset) + token.length)
        return -1;
    return int(after - m_tokens.begin()) - 1;
}

std::optional<TextRange> PascalSymbols::identifierAt(qsizetype position) const
{
    // Example: in "Foo(" at position 3, `tokenAt` gives the `(` (offset 3), and the word that ends
    // there is taken instead.
    int index = tokenAt(position);
    // At a word's end and a symbol's start, the word counts.
    if (index >= 0 && m_tokens[std::size_t(index)].kind != Token::Kind::Word && index > 0
        && qsizetype(m_tokens[std::size_t(index) - 1].offset) + m_tokens[std::size_t(index) - 1].length == position)
        --index;
    if (index < 0 || m_tokens[std::size_t(index)].kind != Token::Kind::Word)
        return std::nullopt;
    const Token& token = m_tokens[std::size_t(index)];
    return TextRange{token.offset, qsizetype(token.offset) + token.length};
}

// `extent` is the size of the region where the name is visible; `declarationOf` prefers the
// smallest. Routine scopes count both ends as inside.
bool PascalSymbols::visibleAt(const Declaration& declaration, qsizetype position, qsizetype* extent) const
{
    const Scope& scope = m_scopes[std::size_t(declaration.scope)];
    const bool inside = position >= scope.range.start && position <= scope.range.end;
    switch (scope.kind) {
    case ScopeKind::Text:
        // A method's body declares no name of its own: its class does.
        if (declaration.kind == DeclarationKind::Routine && declaration.routineKey.find('.') != std::string::npos)
            return false;
        *extent = std::numeric_limits<qsizetype>::max();
        return true;
    case ScopeKind::Routine:
        if (declaration.kind == DeclarationKind::Routine && declaration.routineKey.find('.') != std::string::npos)
            return false;
        *extent = scope.range.length();
        return inside;
    case ScopeKind::Type:
        if (inside) {
            *extent = scope.range.length();
            return true;
        }
        // A method's body sees its class's members, just outside its own locals.
        for (const Scope& routine : m_scopes) {
            if (routine.kind == ScopeKind::Routine && !routine.lowerName.empty() && routine.lowerName == scope.lowerName
                && position >= routine.range.start && position <= routine.range.end) {
                *extent = routine.range.length() + 1;
                return true;
            }
        }
        return false;
    }
    return false;
}

// Checks in this order: unit names, the declaration under the caret, a member after a dot, then
// the narrowest visible declaration.
std::optional<PascalSymbols::Target> PascalSymbols::declarationOf(qsizetype position) const
{
    const std::optional<TextRange> word = identifierAt(position);
    if (!word)
        return std::nullopt;
    // A word anywhere in a dotted unit name gives the whole unit name.
    for (const TextRange& unit : m_unitNames) {
        if (word->start >= unit.start && word->end <= unit.end) {
            Target target;
            target.kind = Target::Kind::Unit;
            target.range = unit;
            target.unitName = QString::fromUtf8(m_text.data() + unit.start, unit.length());
            return target;
        }
    }
    const std::string name = lower(m_text.substr(std::size_t(word->start), std::size_t(word->length())));
    auto found = [](TextRange range) {
        Target target;
        target.range = range;
        return target;
    };

    // On a declaration: a routine's other heading, or the declaration itself.
    for (const Declaration& declaration : m_declarations) {
        if (declaration.range != *word)
            continue;
        if (declaration.kind != DeclarationKind::Routine)
            return found(declaration.range);
        const Declaration* partner = nullptr;
        for (const Declaration& other : m_declarations) {
            if (&other == &declaration || other.kind != DeclarationKind::Routine
                || other.routineKey != declaration.routineKey || other.hasBody == declaration.hasBody)
                continue;
            if (!partner
                || (other.parameterKey == declaration.parameterKey
                    && partner->parameterKey != declaration.parameterKey))
                partner = &other;
        }
        return found(partner ? partner->range : declaration.range);
    }

    // After a dot: a member of a type, that of the type named before the dot first.
    const int index = tokenAt(word->start);
    if (index >= 2 && isSymbol(std::size_t(index) - 1, '.')) {
        const std::string owner = lower(text(m_tokens[std::size_t(index) - 2]));
        const Declaration* member = nullptr;
        for (const Declaration& declaration : m_declarations) {
            const Scope& scope = m_scopes[std::size_t(declaration.scope)];
            if (declaration.lowerName != name || scope.kind != ScopeKind::Type)
                continue;
            if (!member || scope.lowerName == owner)
                member = &declaration;
            if (scope.lowerName == owner)
                break;
        }
        if (member)
            return found(member->range);
    }

    // The smallest extent wins; with `<` a tie keeps the declaration that came first.
    const Declaration* best = nullptr;
    qsizetype bestExtent = 0;
    for (const Declaration& declaration : m_declarations) {
        if (declaration.lowerName != name)
            continue;
        qsizetype extent = 0;
        if (!visibleAt(declaration, word->start, &extent))
            continue;
        if (!best || extent < bestExtent) {
            best = &declaration;
            bestExtent = extent;
        }
    }
    if (best)
        return found(best->range);
    return std::nullopt;
}

// `lowerName` must be lowercase. Only declarations in the text scope 0 are searched.
std::optional<TextRange> PascalSymbols::exported(const std::string& lowerName) const
{
    // Text with any declaration in an interface part is read as a unit; only its interface names
    // are exported.
    const bool isUnit = std::any_of(m_declarations.begin(), m_declarations.end(),
                                    [](const Declaration& declaration) { return declaration.inInterface; });
    const Declaration* fallback = nullptr;
    for (const Declaration& declaration : m_declarations) {
        if (declaration.scope != 0 || declaration.lowerName != lowerName)
            continue;
        if (declaration.inInterface)
            return declaration.range;
        // In text that is no unit, such as a program, the first top-level declaration of the name
        // is used.
        if (!isUnit && !fallback)
            fallback = &declaration;
    }
    if (fallback)
        return fallback->range;
    return std::nullopt;
}
