#pragma once

#include "foundation/Money.h"

// Exact amount arithmetic of sales and purchases: every product and quotient is formed on the
// scaled integers and rounded to four decimals, ties to even. A division by 0 gives 0.
namespace trademoney {

// A x B / C.
Money MulDiv(Money A, Money B, Money C);
// A x B.
inline Money Mul(Money A, Money B) { return MulDiv(A, B, Money::fromRaw(Money::Scale)); }
// A / B.
inline Money Div(Money A, Money B) { return MulDiv(A, Money::fromRaw(Money::Scale), B); }
// P percent of A.
inline Money Percent(Money A, Money P) { return MulDiv(A, P, Money::fromRaw(100 * Money::Scale)); }
// Rounded to the currency's digits (the document helper's; two without one).
Money CurRound(Money Value);
// A whole amount.
inline Money Whole(qint64 N) { return Money::fromRaw(N * Money::Scale); }

} // namespace trademoney
