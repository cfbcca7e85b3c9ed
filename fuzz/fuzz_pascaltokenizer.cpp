// libFuzzer target for the Pascal tokenizer. Any bytes must style without
// fault, every byte gets a known style, and styling line by line, each line
// resumed from the style of the line break before it as the editor does after
// an edit, must give what one pass over the whole text gives.
#include "pascal/PascalTokenizer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<unsigned char> whole(size);
    PascalTokenizer::style(text, PascalTokenizer::State::Code, whole.data());
    for (unsigned char style : whole) {
        if (style >= PascalTokenizer::StyleCount) {
            std::fprintf(stderr, "fuzz_pascaltokenizer: unknown style %d\n", style);
            std::abort();
        }
    }

    std::vector<unsigned char> byLine(size);
    std::size_t lineStart = 0;
    while (lineStart < size) {
        std::size_t lineEnd = lineStart;
        while (lineEnd < size && text[lineEnd] != '\n' && text[lineEnd] != '\r')
            ++lineEnd;
        if (lineEnd < size && text[lineEnd] == '\r' && lineEnd + 1 < size && text[lineEnd + 1] == '\n')
            ++lineEnd;
        if (lineEnd < size)
            ++lineEnd;
        const auto state = lineStart == 0 ? PascalTokenizer::State::Code
                                          : PascalTokenizer::stateAfterLineBreakStyled(byLine[lineStart - 1]);
        PascalTokenizer::style(text.substr(lineStart, lineEnd - lineStart), state, byLine.data() + lineStart);
        lineStart = lineEnd;
    }
    if (size && std::memcmp(whole.data(), byLine.data(), size) != 0) {
        std::fprintf(stderr, "fuzz_pascaltokenizer: line-by-line styles differ from a whole pass\n");
        std::abort();
    }
    return 0;
}
