#pragma once

// The list report of the single-table editor: the window's columns under the standard page
// header, shown in a preview.

class TFrmSingleTable;

namespace report {

// False when the window offers no columns or has no table.
bool PrintSingleTableList(TFrmSingleTable *Form);
// Makes the single-table editor print its list through this report.
void InstallListReport();

} // namespace report
