#pragma once

#include "foundation/BiRecords.h"
#include "foundation/Money.h"
#include "foundation/ValueHelpers.h"
#include "foundation/db/AbstractRecordSet.h"

// Readers of one cell of the current row of a list's record set, shared by the cached
// lists: a missing column or a NULL reads as 0, false or an empty amount.
namespace reccells {

inline int cellInt(TAbstractRecordSet *Rs, int Col)
{
    return Rs->FieldsCount() > Col ? VarToInt(Rs->GetFieldValue(Col), 0) : 0;
}

inline bool cellBool(TAbstractRecordSet *Rs, int Col)
{
    const QString t = TBiRecord::CellText(Rs, Col);
    return !t.isEmpty() && t != QLatin1String("0");
}

// An amount with four decimals; text that is no number reads as 0.
inline Money cellMoney(TAbstractRecordSet *Rs, int Col)
{
    bool ok = false;
    const Money m = Money::fromString(TBiRecord::CellText(Rs, Col).trimmed(), &ok);
    return ok ? m : Money();
}

} // namespace reccells
