// The HTML export: a plain HTML document in UTF-8 with the title as its page
// title and the text in one preformatted block, in the text's font, with the
// body's colours from the text's colour and background. Each run of one look
// is one span whose class carries its colour and weight.
#pragma once

#include "documents/StyledText.h"

#include <QByteArray>
#include <QString>

class HtmlWriter {
public:
    static QByteArray write(const StyledText& text, const QString& title);
};
