// The other end of the bracket or block at the caret: `(` and `)`, `[` and
// `]`, a block opener and its `end`, `repeat` and `until` (the rules are
// PascalBlocks'), from either end. The matcher reads the text line by line
// through a BlockSource, which also gives the block state at each line
// start: so it walks from line to line by their depths and reads only the
// lines where the match can be, however far apart the two ends are.
#pragma once

#include "pascal/PascalBlocks.h"
#include "pascal/TextChange.h"

#include <QtGlobal>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct BlockPair {
    TextRange atCaret; // the bracket or word the caret touches
    TextRange match;   // its other end
    friend bool operator==(const BlockPair&, const BlockPair&) = default;
};

// Lines of styled Pascal text with the block state at each line start.
// Positions are byte offsets into the text; lines are counted from 0 and
// hold their line break.
class BlockSource {
public:
    struct Line {
        std::string_view text;
        const unsigned char* styles = nullptr; // one per byte of `text`
    };

    virtual ~BlockSource() = default;
    virtual int lineCount() const = 0;
    virtual int lineOf(qsizetype position) const = 0;
    virtual qsizetype lineStart(int line) const = 0;
    // Makes the styles, the state and the least depth of every line up to
    // `line` known; false when the source will not go that far.
    virtual bool prepare(int line) = 0;
    // Valid until the next call of line() or prepare().
    virtual Line line(int line) = 0;
    virtual PascalBlocks::State stateAt(int line) const = 0;
    virtual std::uint8_t minDepth(int line) const = 0;
};

namespace BlockMatcher {

// No bound on how far apart the two ends may be.
constexpr int Unbounded = std::numeric_limits<int>::max();

// The pair at `caret`: the block word the caret touches (at its start, end
// or inside), otherwise the bracket just after the caret, otherwise the one
// just before it. Nothing when the caret touches none, or when its other end
// is missing or more than `lineLimit` lines away. A word that opens nothing
// where it stands (`class of`, a forward `class;`, a record's variant
// `case`) has no pair; a word in a branch of a conditional directive that
// does not count is matched within that branch.
std::optional<BlockPair> matchAt(BlockSource& source, qsizetype caret, int lineLimit = Unbounded);

} // namespace BlockMatcher

// A BlockSource over a text of its own, styled and read once when made.
class PlainBlockSource : public BlockSource {
public:
    explicit PlainBlockSource(std::string text);

    int lineCount() const override { return int(m_lineStarts.size()); }
    int lineOf(qsizetype position) const override;
    qsizetype lineStart(int line) const override { return m_lineStarts[std::size_t(line)]; }
    bool prepare(int) override { return true; }
    Line line(int line) override;
    PascalBlocks::State stateAt(int line) const override { return m_states[std::size_t(line)]; }
    std::uint8_t minDepth(int line) const override { return m_minDepths[std::size_t(line)]; }

private:
    std::string m_text;
    std::vector<unsigned char> m_styles;
    std::vector<qsizetype> m_lineStarts;
    std::vector<PascalBlocks::State> m_states;
    std::vector<std::uint8_t> m_minDepths;
};
