// quillforge-bench-probe: the program's editor (SlotEditor, with its settings
// and the Pascal highlighter) built against the system's QScintilla, in a
// process of its own, so that quillforge-bench can time the same keystrokes
// and scrolls on both libraries in turn (two builds of one library cannot share
// a process). quillforge-bench starts it; it is of no use on its own.
//
// Usage: quillforge-bench-probe FILE WIDTH HEIGHT
// Loads FILE as the program does, shows the editor at WIDTH x HEIGHT, writes
// "ready", then answers one line per command read on its standard input:
//   place end | place top   caret there, shown and painted; answers "ok"
//   key                     one keystroke to the screen; answers its ms
//   scroll N                a scroll by N lines to the screen; answers its ms
// and ends at "quit" or at the end of its input.
#include "EditorTiming.h"
#include "documents/SlotEditor.h"

#include <QApplication>
#include <QFile>
#include <QWindow>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    QFile file(arguments.value(1));
    const int width = arguments.value(2).toInt();
    const int height = arguments.value(3).toInt();
    if (arguments.size() != 4 || width < 1 || height < 1 || !file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "usage: quillforge-bench-probe FILE WIDTH HEIGHT\n");
        return 2;
    }

    SlotEditor editor;
    editor.loadUtf8(file.readAll());
    editor.resize(width, height);
    editor.show();
    QElapsedTimer waited;
    waited.start();
    while (!editor.windowHandle()->isExposed() && waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    EditorTiming::paintToScreen(editor);
    std::printf("ready\n");
    std::fflush(stdout);

    std::string command;
    while (std::getline(std::cin, command) && command != "quit") {
        if (command == "place end" || command == "place top") {
            EditorTiming::placeCaret(editor,
                                     command == "place end" ? EditorTiming::Place::End : EditorTiming::Place::Top);
            std::printf("ok\n");
        } else if (command == "key") {
            std::printf("%.4f\n", EditorTiming::keystroke(editor));
        } else if (command.rfind("scroll ", 0) == 0) {
            std::printf("%.4f\n", EditorTiming::scroll(editor, std::stoi(command.substr(7))));
        } else {
            std::printf("unknown command\n");
        }
        std::fflush(stdout);
    }
    return 0;
}
