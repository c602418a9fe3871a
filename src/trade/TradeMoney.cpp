/*
 * Works on raw integers, and rounds to two digits when no document helper is there.
 */
#include "trade/TradeMoney.h"

#include "documents/DocHelper.h"

namespace trademoney {

Money MulDiv(Money A, Money B, Money C)
{
    if (C.raw() == 0)
        return Money();
    // The 128-bit product keeps large amounts from overflowing before the division.
    return Money::fromRaw(divRoundHalfEven128(__int128(A.raw()) * __int128(B.raw()), __int128(C.raw())));
}

Money CurRound(Money Value)
{
    return FDocHelper ? FDocHelper->MyRound(Value) : Value.rounded(2);
}

} // namespace trademoney
