// Typing into an editor as the user does, key by key: shared by the tests of
// the documents and of the whole window (header only: no library to link).
#pragma once

#include "documents/SlotEditor.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTest>

namespace Typing {

// Types `text` into `editor`; "\n" presses Return.
inline void type(SlotEditor* editor, const QString& text)
{
    editor->setFocus();
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(editor, Qt::Key_Return);
        const QString& line = lines[i];
        for (qsizetype k = 0; k < line.size(); ++k) {
            const QChar c = line.at(k);
            if (c.unicode() < 128) {
                QTest::keyClick(editor, c.toLatin1());
                continue;
            }
            // A character beyond the BMP comes as input-method text, the way
            // a compose key or an emoji picker delivers it.
            if (c.isHighSurrogate() && k + 1 < line.size()) {
                QInputMethodEvent input;
                input.setCommitString(line.mid(k, 2));
                QApplication::sendEvent(editor, &input);
                ++k;
                continue;
            }
            const QString character(c);
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, character);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, character);
            QApplication::sendEvent(editor, &press);
            QApplication::sendEvent(editor, &release);
        }
    }
}

} // namespace Typing
