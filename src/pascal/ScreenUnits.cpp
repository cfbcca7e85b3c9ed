#include "pascal/ScreenUnits.h"

#include "pascal/PascalTokenizer.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Units of the compiler's packages that take the terminal over: raw
// keyboard, cursor addressing, a full-screen or graphics screen.
constexpr std::array<std::string_view, 10> ScreenUnits = {
    "crt", "ncrt", "ocrt", "ptccrt", "video", "keyboard", "mouse", "graph", "ptcgraph", "ncurses",
};

bool sameWord(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

bool isScreenUnit(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos)
        name = name.substr(dot + 1);
    return std::any_of(ScreenUnits.begin(), ScreenUnits.end(),
                       [name](std::string_view unit) { return sameWord(unit, name); });
}

} // namespace

QString screenUnitUsed(std::string_view text)
{
    std::vector<unsigned char> styles(text.size());
    PascalTokenizer::style(text, PascalTokenizer::State::Code, styles.data());

    // Walks the tokens: after the keyword `uses`, identifiers (joined across
    // dots) are unit names up to the `;` that ends the clause; `in 'file'`
    // and comments between them are skipped by their styles.
    bool inUses = false;
    std::string_view name;
    std::size_t pos = 0;
    const auto flush = [&]() -> bool {
        const bool screen = !name.empty() && isScreenUnit(name);
        if (!screen)
            name = {};
        return screen;
    };
    while (pos < text.size()) {
        const unsigned char style = styles[pos];
        std::size_t end = pos + 1;
        while (end < text.size() && styles[end] == style && style != PascalTokenizer::Operator)
            ++end;
        const std::string_view token = text.substr(pos, end - pos);
        if (style == PascalTokenizer::Keyword && sameWord(token, "uses")) {
            inUses = true;
            name = {};
        } else if (inUses && (style == PascalTokenizer::Identifier || style == PascalTokenizer::Keyword)) {
            // A dotted name continues the one before; a keyword ("in") ends it.
            if (style == PascalTokenizer::Keyword) {
                if (flush())
                    return QString::fromUtf8(QByteArray(name.data(), qsizetype(name.size())));
            } else if (!name.empty() && name.data() + name.size() + 1 == token.data()
                       && name.data()[name.size()] == '.') {
                name = std::string_view(name.data(), name.size() + 1 + token.size());
            } else {
                name = token;
            }
        } else if (inUses && style == PascalTokenizer::Operator && (token == "," || token == ";")) {
            if (flush())
                return QString::fromUtf8(QByteArray(name.data(), qsizetype(name.size())));
            if (token == ";")
                inUses = false;
        }
        pos = end;
    }
    return {};
}
