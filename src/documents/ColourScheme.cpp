/*
 * Finds a style's look in a highlighter table, or plain black text when it has no row, and builds
 * the editor's font in that look.
 */
#include "documents/ColourScheme.h"

#include <algorithm>

namespace ColourScheme {

StyleLook lookOf(std::span<const StyleLook> looks, int style)
{
    const auto row = std::find_if(looks.begin(), looks.end(),
                                  [style](const StyleLook& look) { return look.style == style; });
    return row != looks.end() ? *row : StyleLook{style, Plain.foreground, Plain.bold, Plain.italic};
}

QFont fontOf(const StyleLook& look)
{
    QFont font(QString::fromLatin1(FontFamily));
    // The typewriter hint lets Qt fall back to a fixed-pitch font when the family is missing.
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(FontPointSize);
    font.setBold(look.bold);
    font.setItalic(look.italic);
    return font;
}

} // namespace ColourScheme
