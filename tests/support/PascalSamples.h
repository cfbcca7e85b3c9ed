// Small Pascal programs that the compile tests hand to the real compiler.
#pragma once

#include <QByteArray>

namespace PascalSamples {

inline const QByteArray HelloProgram = "program hello;\n"
                                       "begin\n"
                                       "  writeln('Bonjour depuis Quillforge');\n"
                                       "end.\n";

// "x" is not declared: the compiler names its line and column.
inline const QByteArray OwnErrorProgram = "program hello;\n"
                                          "begin\n"
                                          "  writeln(x);\n"
                                          "end.\n";

} // namespace PascalSamples
