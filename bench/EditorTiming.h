// What a user waits for in an editor, timed from the input to the changed
// pixels on screen: a keystroke and a scroll. Shared by quillforge-bench and
// the probe built with the system's QScintilla (bench/probe/), so that both
// sides of a comparison time exactly the same steps.
//
// Method. The key goes in as a press and a release sent to the editor, the
// path of a real key: QsciScintillaBase::keyPressEvent, Scintilla's insertion,
// its change notifications and every slot connected to them. A scroll is
// SCI_LINESCROLL, what the scroll bar and the wheel end in. Then the editor is
// repainted at once (QWidget::repaint paints its region into the window's
// backing store and flushes that to the window system), and
// QGuiApplication::sync() delivers whatever the step posted and, on xcb,
// waits for the X server to have handled every request sent, the pixel
// transfer included: under Xvfb, the changed pixels are then in the screen's
// frame buffer. Under the offscreen platform the flush is a copy into the
// window's image. Run under Xvfb (QT_QPA_PLATFORM=xcb) to time the real thing.
#pragma once

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWindow>

namespace EditorTiming {

// The end or the start of the text, or the end of its first line (before its
// line break).
enum class Place { End, Top, FirstLineEnd };

// Processes events until `window` is on the screen (painting reaches the
// screen only then), five seconds at the most.
inline void waitUntilExposed(QWidget& window)
{
    QElapsedTimer waited;
    waited.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

// Repaints the editor now and waits until the window system has the pixels.
inline void paintToScreen(QsciScintilla& editor)
{
    editor.repaint();
    QGuiApplication::sync();
}

// Caret at `place`, shown and painted, outside any timing.
inline void placeCaret(QsciScintilla& editor, Place place)
{
    if (place == Place::FirstLineEnd)
        editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS,
                             editor.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, 0UL));
    else
        editor.SendScintilla(place == Place::End ? QsciScintillaBase::SCI_DOCUMENTEND
                                                 : QsciScintillaBase::SCI_DOCUMENTSTART);
    editor.SendScintilla(QsciScintillaBase::SCI_SCROLLCARET);
    paintToScreen(editor);
}

// The probe's name of a place, the request's argument.
inline const char* placeName(Place place)
{
    switch (place) {
    case Place::End:
        return "end";
    case Place::Top:
        return "top";
    case Place::FirstLineEnd:
        return "first-line-end";
    }
    return "";
}

// One typed character at the caret, to the screen, in milliseconds.
inline double keystroke(QsciScintilla& editor)
{
    QElapsedTimer timer;
    timer.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(&editor, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(&editor, &release);
    paintToScreen(editor);
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// A scroll by `lines` (negative: up), to the screen, in milliseconds.
inline double scroll(QsciScintilla& editor, int lines)
{
    QElapsedTimer timer;
    timer.start();
    editor.SendScintilla(QsciScintillaBase::SCI_LINESCROLL, 0, static_cast<long>(lines));
    paintToScreen(editor);
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

} // namespace EditorTiming
