#pragma once

// Pieces the salesman and cashier report windows share.

namespace report {
class TVR_Field;
}

// A printed data text of a return's row gets the underline, any other loses it again (the
// fields of the rows band serve every row). Other fields are left as they are.
void UnderlinePrintedRow(report::TVR_Field *Field, bool On);
