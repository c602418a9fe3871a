/*
 * Answers each path with a macro the build must define; without one of them this file does not
 * compile.
 */
#include "support/TestDirs.h"

namespace testdirs {
const char *testDbDir() { return DUKANOR_DEFAULT_TEST_DB_DIR; }
const char *sharedDir() { return DUKANOR_DEFAULT_SHARED_DIR; }
const char *buildDir() { return DUKANOR_DEFAULT_BUILD_DIR; }
const char *sourceDir() { return DUKANOR_DEFAULT_SOURCE_DIR; }
const char *sqlLibraryFile() { return DUKANOR_SQL_LIB; }
} // namespace testdirs
