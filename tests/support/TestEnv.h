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

} // namespace testenv
