// The LaTeX export: an article for A4 paper in a typewriter font, compiled
// with pdflatex, each run of one look in a colour command, every blank and
// tab kept where it was laid out. The file is UTF-8. Characters that the
// typewriter font cannot show come out as a framed "?" whose text in the PDF
// is still the character, so that copying or extracting the text gives back
// the source.
#pragma once

#include "documents/StyledText.h"

#include <QByteArray>
#include <QString>

class LatexWriter {
public:
    static constexpr int TabWidth = 8;

    static QByteArray write(const StyledText& text, const QString& title);
};
