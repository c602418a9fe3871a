#pragma once

#include <QString>
#include <QTemporaryDir>

namespace testenv {

// The shared folder beside the checkout (outside reference files, shipped data).
QString sharedDir();
// The build tree, for artefacts such as screenshots.
QString buildDir();
// The source tree of the project.
QString sourceDir();
// The named-SQL library built beside the program (packed from sql/ by the build).
QString sqlLibraryFile();

// Prepares a process-wide scratch area: DUKANOR_HOME and XDG_CONFIG_HOME point into a
// temporary folder that lives until the program ends. Called by the test mains.
void prepareScratchArea();
QString scratchDir();

// How CTest runs the cases of a test program: each test suite is one CTest test whose cases
// run one after the other in one process (named after the suite; its filter
// "--gtest_filter=Suite.*"). A suite whose cases each need a process of their own says so
// with DUKANOR_EACH_CASE_IN_OWN_PROCESS(Suite) in its file; CTest then lists its cases one
// by one (a parameterised suite by its own name, whatever its instantiations are called).
// One case of a suite, in any case: GTEST_FILTER='Suite.Case' ctest -R Suite.
bool runEachCaseAlone(const char *Suite);

// Called by the test mains after InitGoogleTest. With --dukanor_list_batches it prints the
// CTest tests of the program, one a line ("<name> TAB <gtest filter>"), and answers true
// (the program then ends). Otherwise it narrows the filter given on the command line to
// the cases that also match the filter in the environment variable GTEST_FILTER.
bool handleBatchOptions(int argc, char **argv);

} // namespace testenv

#define DUKANOR_EACH_CASE_IN_OWN_PROCESS(Suite)                                                                        \
    [[maybe_unused]] static const bool dukanor_alone_##Suite = testenv::runEachCaseAlone(#Suite)
