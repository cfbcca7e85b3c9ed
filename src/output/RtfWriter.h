// The RTF export: a document that carries the text's font, a colour table,
// the background and the title in its information group. The file is plain
// ASCII: every character beyond it is written as a Unicode escape (a pair of
// escapes for one beyond the Basic Multilingual Plane). Each run of one look
// is one group with its colour and weight.
#pragma once

#include "documents/StyledText.h"

#include <QByteArray>
#include <QString>

class RtfWriter {
public:
    static QByteArray write(const StyledText& text, const QString& title);
};
