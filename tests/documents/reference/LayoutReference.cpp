// layout-reference: the program's editor built on the system's QScintilla, for
// tst_longlines to compare the patched editor's layout with. Started with the
// editor's WIDTH and HEIGHT, it shows the editor, writes "ready", then answers
// one line per request read on its standard input:
//   font FAMILY                 every style of the text in that font from now on
//   look TEXT OUT X-OFFSET...   a fresh editor loaded with the bytes of file
//                               TEXT; its EditorLook at those offsets written
//                               to file OUT; answers "ok"
// and ends at the end of its input.
#include "EditorLook.h"
#include "documents/SlotEditor.h"

#include <Qsci/qscilexer.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <memory>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const int width = arguments.value(1).toInt();
    const int height = arguments.value(2).toInt();
    if (arguments.size() != 3 || width < 1 || height < 1) {
        std::fprintf(stderr, "usage: layout-reference WIDTH HEIGHT\n");
        return 2;
    }
    QWidget window;
    window.resize(width, height);
    window.show();
    // Painting, which styles the text on screen, happens only once the window
    // is exposed.
    QElapsedTimer waited;
    waited.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    QString fontFamily;

    QTextStream input(stdin);
    std::printf("ready\n");
    std::fflush(stdout);
    QString request;
    while (input.readLineInto(&request)) {
        QStringList words = request.split(QLatin1Char(' '));
        const QString command = words.takeFirst();
        if (command == QLatin1String("font")) {
            fontFamily = words.join(QLatin1Char(' '));
            std::printf("ok\n");
        } else if (command == QLatin1String("look") && words.size() >= 2) {
            QFile text(words.takeFirst());
            QFile out(words.takeFirst());
            QList<int> xOffsets;
            for (const QString& word : words)
                xOffsets.append(word.toInt());
            const auto editor = std::make_unique<SlotEditor>(&window);
            editor->setGeometry(window.rect());
            EditorLook::prepare(*editor);
            if (!fontFamily.isEmpty())
                editor->lexer()->setFont(QFont(fontFamily, 10));
            if (!text.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) {
                std::printf("cannot read or write the files\n");
            } else {
                editor->loadUtf8(text.readAll());
                // Shown as tst_longlines shows its own.
                editor->show();
                QApplication::processEvents();
                editor->repaint();
                QDataStream stream(&out);
                stream << EditorLook::of(*editor, xOffsets);
                std::printf("ok\n");
            }
        } else {
            std::printf("unknown request\n");
        }
        std::fflush(stdout);
    }
    return 0;
}
