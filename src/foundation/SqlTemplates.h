#pragma once

#include <QString>

#include "foundation/VarRec.h"

// Fills the named placeholders of a template. FmtIds lists the names comma-separated in
// the order of the values ("$Table,$Id"); each value's trimmed text replaces every
// occurrence of its name, matched without regard to case and as a whole word, so that
// "$Table" does not hit "$table_id". Names are replaced in value order; once the names
// run out, the last name takes the further values.
QString SFormat(const QString &FmtStr, const QString &FmtIds, const TConstArray &FmtVals);
