#pragma once

// Called once by the program at start: fills the report engine's field-type registrar.
void registerReportEngine();
