// The block structure of Pascal source, read one line at a time from the
// styles PascalTokenizer gives: which words open a block that `end` closes
// (`until` for `repeat`), how deep the blocks are at each line start, and
// which branch of a conditional directive counts. The editor's lexer keeps
// the state at each line start, so that the block matcher and the fold
// margin can read any line again on its own.
//
// The rules. `begin`, `try`, `asm`, `repeat` and `record` always open a
// block; `case` does too, but not as the variant part of a record (the
// record's `end` closes both); `object` opens one unless it follows `of`
// (`procedure of object`); `class`, `interface` and `dispinterface` open one
// only in a type declaration (after `=`, or `packed` for `class`) and not in
// a forward declaration (`class;`, `class(TBase);`) nor in `class of`; a
// `helper` opens one after `type` (`type helper for`). Of a conditional
// directive ({$IF}, {$IFDEF}, {$IFNDEF}, {$IFOPT} with {$ELSE}, {$ELSEIF},
// {$ENDIF}, {$IFEND}) only the first branch counts: the others are skipped,
// so that two branches that each open a block do not count twice. Comments,
// strings, directives and assembler text never count.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace PascalBlocks {

enum class Word : std::uint8_t {
    None,
    Begin,
    Case,
    Record,
    Object,
    Class,
    Interface,
    Try,
    Asm,
    Repeat,
    Helper,
    End,
    Until,
};

// What the token before a word was, as far as the rules need to know.
enum class Previous : std::uint8_t { Other, Equals, Packed, Of, Type };

// The state at a line start.
struct State {
    std::uint8_t depth = 0;              // blocks open
    std::uint8_t skip = 0;               // inside a branch that does not count, at this conditional nesting
    Previous previous = Previous::Other; // the last token that counts
    std::uint32_t records = 0;           // bit 0: the innermost open block is a record; bit 1 the next...
    bool operator==(const State&) const = default;
};

enum class Effect : std::uint8_t {
    Open,    // opens a block
    Close,   // closes the innermost block (or none, at depth 0)
    Inert,   // a block word that opens nothing here (`class of`, a variant `case`...)
    Skipped, // in a branch that does not count
};

enum class Condition : std::uint8_t { None, If, Else, EndIf };

// A block word or a conditional directive of a line, as the scan met it.
struct Token {
    std::uint32_t offset = 0; // in the line's bytes
    std::uint32_t length = 0;
    Word word = Word::None; // None for a directive
    Condition condition = Condition::None;
    Effect effect = Effect::Inert;
    std::uint8_t depthBefore = 0;
    std::uint8_t depthAfter = 0;
};

struct LineResult {
    State end;                 // the state at the start of the next line
    std::uint8_t minDepth = 0; // the least depth anywhere on the line, its start included
};

// Reads one line (`text`, with or without its line break, and the style of
// each byte) from the state at its start. When `tokens` is given, the
// line's block words and conditional directives are appended to it.
LineResult scanLine(std::string_view text, const unsigned char* styles, State start,
                    std::vector<Token>* tokens = nullptr);

// The block word `word` is (in any case); None for any other word.
Word blockWord(std::string_view word);

// True when `opener` is closed by `closer`: `repeat` by `until`, the others by `end`.
bool closes(Word closer, Word opener);

} // namespace PascalBlocks
