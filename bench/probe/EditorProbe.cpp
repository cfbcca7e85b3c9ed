// quillforge-bench-probe: the program's editor (SlotEditor, with its settings
// and the Pascal highlighter) built against the system's QScintilla, in a
// process of its own, so that quillforge-bench can time the same steps on both
// libraries in turn (two builds of one library cannot share a process).
// quillforge-bench starts it; it is of no use on its own.
//
// Usage: quillforge-bench-probe FILE WIDTH HEIGHT
// Shows a window of WIDTH x HEIGHT holding an editor with FILE loaded as the
// program loads it, writes "ready", then answers one line per command read on
// its standard input:
//   open                    a fresh editor in the window (made before the
//                           clock starts), FILE read and loaded into it, to
//                           its first paint; answers its ms
//   place end | place top | place first-line-end
//                           caret there, shown and painted; answers "ok"
//   key                     one keystroke to the screen; answers its ms
//   scroll N                a scroll by N lines to the screen; answers its ms
// and ends at "quit" or at the end of its input.
#include "EditorTiming.h"
#include "documents/SlotEditor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QWidget>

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

    // The editor fills a window shown once, as the program's editor sits in
    // its shown main window.
    QWidget window;
    window.resize(width, height);
    auto makeEditor = [&] {
        auto* editor = new SlotEditor(&window);
        editor->setGeometry(window.rect());
        return editor;
    };
    SlotEditor* editor = makeEditor();
    editor->loadUtf8(file.readAll());
    file.close();
    window.show();
    EditorTiming::waitUntilExposed(window);
    EditorTiming::paintToScreen(*editor);
    std::printf("ready\n");
    std::fflush(stdout);

    std::string command;
    while (std::getline(std::cin, command) && command != "quit") {
        if (command == "open") {
            delete editor;
            editor = makeEditor();
            QElapsedTimer timer;
            timer.start();
            file.open(QIODevice::ReadOnly);
            editor->loadUtf8(file.readAll());
            file.close();
            editor->show();
            EditorTiming::paintToScreen(*editor);
            std::printf("%.4f\n", static_cast<double>(timer.nsecsElapsed()) / 1e6);
        } else if (command.rfind("place ", 0) == 0) {
            bool known = false;
            for (const EditorTiming::Place place :
                 {EditorTiming::Place::End, EditorTiming::Place::Top, EditorTiming::Place::FirstLineEnd}) {
                if (command.substr(6) == EditorTiming::placeName(place)) {
                    EditorTiming::placeCaret(*editor, place);
                    known = true;
                }
            }
            std::printf(known ? "ok\n" : "unknown place\n");
        } else if (command == "key") {
            std::printf("%.4f\n", EditorTiming::keystroke(*editor));
        } else if (command.rfind("scroll ", 0) == 0) {
            std::printf("%.4f\n", EditorTiming::scroll(*editor, std::stoi(command.substr(7))));
        } else {
            std::printf("unknown command\n");
        }
        std::fflush(stdout);
    }
    return 0;
}
