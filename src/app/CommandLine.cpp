/*
 * Compares only the first argument with fixed spellings and gives back the finished text to print,
 * or nothing. An empty list, as from a start without arguments, also gives nothing, so the IDE
 * starts.
 */
#include "app/CommandLine.h"

#ifndef QF_VERSION
#error "QF_VERSION (the project's version) is set by the build"
#endif

namespace CommandLine {

std::optional<QString> conventionalAnswer(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return std::nullopt;
    const QString& first = arguments.first();
    // QF_VERSION must expand to a string literal, because it is joined to the surrounding literals
    // at compile time; the #error above stops a build that lacks it.
    if (first == QLatin1String("--version"))
        return QStringLiteral("quillforge " QF_VERSION "\n");
    if (first == QLatin1String("--help") || first == QLatin1String("-h"))
        return QStringLiteral("Usage: quillforge [FILE]\n"
                              "A small IDE for Pascal: edit, compile with Free Pascal, run.\n"
                              "\n"
                              "FILE is offered in the open dialog once the IDE has started.\n"
                              "\n"
                              "Options:\n"
                              "  -h, --help  print this help and exit\n"
                              "  --version   print the version and exit\n");
    return std::nullopt;
}

} // namespace CommandLine
