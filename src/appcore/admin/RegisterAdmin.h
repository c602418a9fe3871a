#pragma once

// Installs the administration windows and services of the application core: the window
// classes by name, the long-query runner, the new-database routine, the settings saver
// and the About window.
void registerAdminCore();
