#include "foundation/FlagsArray.h"

namespace {
// Mask of flag i; 0 outside 0..62, so index 63 and stray indexes never set anything.
qint64 mask(TFlagsIndex i)
{
    return (i >= 0 && i < 63) ? (qint64(1) << i) : 0;
}
} // namespace

bool TFlagsArray::GetFlags(TFlagsIndex i) const
{
    return (FFlags & mask(i)) != 0;
}

void TFlagsArray::SetFlags(TFlagsIndex i, bool Value)
{
    if (GetFlags(i) == Value)
        return;
    if (Value)
        SetFlage(i);
    else
        ClearFlage(i);
}

void TFlagsArray::SetFlage(TFlagsIndex i)
{
    FFlags |= mask(i);
}

void TFlagsArray::ClearFlage(TFlagsIndex i)
{
    FFlags &= ~mask(i);
}

void TFlagsArray::SetAllFlags(bool Value)
{
    FFlags = Value ? AllFlags : 0;
}
