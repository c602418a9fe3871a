#pragma once

// Registers the administration windows: the settings window with its sheets, and the
// windows and sheets of the administration units that follow.
void registerAdmin();
