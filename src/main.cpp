// Program entry: answers the conventional options, otherwise builds the
// application and hands over to the start-up sequence.
#include "app/CommandLine.h"
#include "app/Startup.h"

#include <cstdio>

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (const auto answer = CommandLine::conventionalAnswer(arguments)) {
        std::fputs(answer->toLocal8Bit().constData(), stdout);
        return 0;
    }
    return runQuillforge(argc, argv);
}
