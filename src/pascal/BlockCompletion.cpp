/*
 * Decides what Enter inserts at the caret. atEnter checks that only blanks follow the caret. It
 * scans the caret's line up to the caret, starting from that line's stored state, and takes the
 * innermost block still open there. It asks BlockMatcher whether that block already has a closer
 * at its own indentation or deeper. If not, it builds one insertion: a line break, an indented
 * empty line for the caret, and the closer under the opener's indentation, using the line's own
 * break style.
 */
#include "pascal/BlockCompletion.h"

#include "pascal/PascalBlocks.h"

#include <vector>

namespace BlockCompletion {

namespace {

using PascalBlocks::Word;

bool completes(Word word)
{
    // Only these openers get a closer written; any other open block gives no completion.
    return word == Word::Begin || word == Word::Repeat || word == Word::Case || word == Word::Record
        || word == Word::Try;
}

// The columns of the line's leading blanks, a tab counting as one.
qsizetype indentation(std::string_view line)
{
    // Counts bytes, so a tab widens the indentation by one, the same as a blank.
    qsizetype width = 0;
    while (width < qsizetype(line.size()) && (line[std::size_t(width)] == ' ' || line[std::size_t(width)] == '\t'))
        ++width;
    return width;
}

} // namespace

std::optional<Completion> atEnter(BlockSource& source, qsizetype caret, int indentWidth)
{
    const int lineNumber = source.lineOf(caret);
    // prepare must succeed before the line's text and styles are read.
    if (lineNumber < 0 || !source.prepare(lineNumber))
        return std::nullopt;
    const qsizetype lineStart = source.lineStart(lineNumber);
    const BlockSource::Line line = source.line(lineNumber);
    const qsizetype column = caret - lineStart;
    // Anything but blanks or the line break after the caret means Enter splits real text, so there
    // is no completion.
    for (qsizetype i = column; i < qsizetype(line.text.size()); ++i) {
        const char c = line.text[std::size_t(i)];
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return std::nullopt;
    }
    std::vector<PascalBlocks::Token> tokens;
    // Only the text before the caret is scanned, so blocks opened after the caret do not count.
    PascalBlocks::scanLine(line.text.substr(0, std::size_t(column)), line.styles, source.stateAt(lineNumber), &tokens);
    // The blocks the line opens and leaves open before the caret.
    std::vector<const PascalBlocks::Token*> open;
    // A stack: each closer cancels the latest opener, so the last entry left is the innermost
    // block still open at the caret.
    for (const PascalBlocks::Token& token : tokens) {
        if (token.effect == PascalBlocks::Effect::Open)
            open.push_back(&token);
        else if (token.effect == PascalBlocks::Effect::Close && !open.empty())
            open.pop_back();
    }
    if (open.empty() || !completes(open.back()->word))
        return std::nullopt;
    const PascalBlocks::Token& opener = *open.back();
    // Read before the matcher reads other lines, which ends `line`.
    const std::string indent(line.text.substr(0, std::size_t(indentation(line.text))));
    // The inserted line breaks copy the line's own ending.
    const bool crlf = line.text.size() >= 2 && line.text.substr(line.text.size() - 2) == "\r\n";

    // Asks the matcher about the opener's exact position. With no match at all, the block counts
    // as unclosed.
    if (const std::optional<BlockPair> pair = BlockMatcher::matchAt(source, lineStart + opener.offset)) {
        const int matchLine = source.lineOf(pair->match.start);
        // Closed when the match's line is indented no less than the opener's.
        if (source.prepare(matchLine) && indentation(source.line(matchLine).text) >= qsizetype(indent.size()))
            return std::nullopt;
    }

    const QByteArray lineBreak = crlf ? "\r\n" : "\n";
    // The caret's line is the opener's indentation plus indentWidth blanks: an indent of "  " with
    // width 2 gives four blanks.
    const QByteArray inner = QByteArray::fromStdString(indent) + QByteArray(indentWidth, ' ');
    const QByteArray closer = opener.word == Word::Repeat ? "until ;" : "end;";
    Completion completion;
    completion.change.range = TextRange{caret, caret};
    // With LF, indent "  " and width 2 this inserts "\n    \n  end;", and the caret lands 5 code
    // units past the old caret, at the end of the blank line.
    completion.change.text = lineBreak + inner + lineBreak + QByteArray::fromStdString(indent) + closer;
    completion.caret = caret + lineBreak.size() + inner.size();
    return completion;
}

} // namespace BlockCompletion
