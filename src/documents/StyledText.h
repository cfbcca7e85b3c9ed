// A document with its colouring, as the exporters and the page layout take
// it: the text, one style number per UTF-16 code unit (both halves of a
// surrogate pair carry the style of their character), and how each style
// used looks. A plain value: it holds no widget, so the writers and the page
// layout run and are tested without an editor.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QString>

#include <array>

struct StyleFormat {
    QColor foreground = Qt::black;
    bool bold = false;
    bool italic = false;

    bool operator==(const StyleFormat& other) const
    {
        return foreground == other.foreground && bold == other.bold && italic == other.italic;
    }
};

struct StyledText {
    QString text;
    QByteArray styles; // styles.size() == text.size(); style numbers 0 to 255
    // Indexed by style number; styles that do not occur keep the default.
    std::array<StyleFormat, 256> formats;
    QFont font;                    // the font of the whole text; formats add bold and italic
    QColor foreground = Qt::black; // the text's colour outside any style, e.g. a page's body
    QColor background = Qt::white;

    int styleAt(qsizetype index) const { return static_cast<unsigned char>(styles.at(index)); }
    const StyleFormat& formatAt(qsizetype index) const { return formats[styleAt(index)]; }

    // Calls `visit(start, length, format)` for each maximal run of code units
    // that look alike: neighbouring styles with equal formats make one run,
    // so a writer emits one element per change of look, never one per
    // character.
    template <typename Visit>
    void forEachRun(Visit&& visit) const
    {
        const qsizetype size = text.size();
        const unsigned char* style = reinterpret_cast<const unsigned char*>(styles.constData());
        qsizetype start = 0;
        while (start < size) {
            const StyleFormat& format = formats[style[start]];
            qsizetype end = start + 1;
            while (end < size && (style[end] == style[start] || formats[style[end]] == format))
                ++end;
            visit(start, end - start, format);
            start = end;
        }
    }
};
