// The benchmark cases of quillforge-bench and how each makes itself known: a
// case file defines its run function and registers it with a static
// BenchRegistration, so adding a case is adding one file to this folder.
#pragma once

#include <QStringList>

#include <vector>

struct BenchCase {
    const char* name;  // the subcommand, e.g. "compile"
    const char* usage; // its arguments, e.g. "FILE"
    // Runs the case `runs` times against its baseline and prints the closing
    // line; `arguments` are those after the subcommand, "-n RUNS" removed.
    // Returns the process exit code.
    int (*run)(const QStringList& arguments, int runs);
};

// Every registered case, in registration order.
const std::vector<BenchCase>& benchCases();

struct BenchRegistration {
    explicit BenchRegistration(const BenchCase& benchCase);
};
