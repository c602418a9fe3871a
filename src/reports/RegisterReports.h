#pragma once

// Called once by the program after every library below the reports registered: registers
// the report windows by class name (with their window rows and texts) and fills the hooks
// through which other windows open a report.
void registerReports();
