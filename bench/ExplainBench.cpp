// "compile-list FILE": the compile command through the real main window, from
// the key to the message list painted, with the explanation of compiler
// messages switched on against the same compile with it switched off. The
// explanation reads nothing while compiling, so the list must appear as fast
// as without it. Target: a median ratio of 1.05 or less.
#include "BenchCase.h"
#include "BenchIde.h"
#include "BenchSupport.h"

#include "compile/CompileController.h"
#include "platform/Preferences.h"

#include <QApplication>
#include <QListWidget>

#include <cstdio>

namespace {

int runCompileListBench(const QStringList& arguments, int runs)
{
    const QString path = Bench::largeFileArgument(arguments, "compile-list");
    if (path.isEmpty())
        return 2;
    BenchIde ide;
    const WindowProbe& window = ide.probe;
    if (!ide.open(path, "compile-list"))
        return 1;
    QListWidget* list = window.messageList();
    const auto compileWith = [&](bool explain) {
        window.preferences().setValue(Preference::ExplainMessages, explain);
        return Bench::timeMs([&] {
            window.action("Compiler1")->trigger();
            list->repaint();
            QApplication::processEvents();
        });
    };
    const Bench::Timings timings = Bench::alternateTimed(
        runs, [&] { return compileWith(true); }, [&] { return compileWith(false); });
    if (list->count() == 0) {
        std::fprintf(stderr, "quillforge-bench compile-list: no message list\n");
        return 1;
    }
    Bench::printClosingLine("compile-list", QStringLiteral("explanations off"), timings);
    return 0;
}

const BenchRegistration registration({"compile-list", "FILE", &runCompileListBench});

} // namespace
