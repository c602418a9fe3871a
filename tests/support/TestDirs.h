#pragma once

// The folders of the build that made the test programs, compiled into one small file of
// their own: every other file of the test support then reads the same in every clone, and
// the compiler cache serves a fresh clone at another path for all of them.
namespace testdirs {
const char *testDbDir();
const char *sharedDir();
const char *buildDir();
const char *sourceDir();
const char *sqlLibraryFile();
} // namespace testdirs
